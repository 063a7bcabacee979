// image_report IMAGE [--capacity] [--files] [--summary]
//
// Developer tool: opens a disk image as the engine does, runs the analysis of
// every partition (or, with --capacity, the whole-image capacity screening)
// with the default options, masks protected paths as the read worker does,
// and prints the indented JSON report of the result; with --summary a plain
// summary instead.  With --files the file inventory is collected too.  Exit
// status: 0 when the engine reported success, 1 when it reported failure, 2
// for a usage error or an image that does not open.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/paths/protected_paths.h"
#include "engine/sorvader.h"
#include "report/grid_rendering.h"
#include "report/json_report.h"

namespace {

using qorvex::ReportLanguage;

void PrintJson(const std::string& compact) {
  const std::string text = qorvex::PrettyPrintJson(compact);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// Converts to UTF-8 and writes bytes by length, so the output does not depend on the C locale's
// handling of wide characters.
void Print(const std::wstring& text) {
  const std::string bytes = qorvex::WideToUtf8(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fputc('\n', stdout);
}

std::wstring Dec(std::uint64_t value) { return qorvex::ToWideDecimal(value); }

// Pads to at least two digits: 7 prints as 0x07, 0x1234 stays as it is. The longest result, "0x"
// with 16 digits and the terminator, takes 19 of the 24 characters.
std::wstring Hex(std::uint64_t value) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "0x%02llX", static_cast<unsigned long long>(value));
  return qorvex::Utf8ToWide(digits);
}

const wchar_t* StatusName(qorvex::PartitionStatus status) {
  switch (status) {
    case qorvex::PartitionStatus::NotRun: return L"NotRun";
    case qorvex::PartitionStatus::Completed: return L"Completed";
    case qorvex::PartitionStatus::Skipped: return L"Skipped";
    case qorvex::PartitionStatus::Failed: return L"Failed";
    case qorvex::PartitionStatus::Cancelled: return L"Cancelled";
  }
  // Reached by a value with no case above, so a new status prints as "?" until it is given a name
  // here.
  return L"?";
}

// These words are part of the printed summary and are spelled in lower case with underscores,
// unlike those of StatusName.
const wchar_t* VerdictName(qorvex::CapacityScreenStatus status) {
  switch (status) {
    case qorvex::CapacityScreenStatus::NotRun: return L"not_run";
    case qorvex::CapacityScreenStatus::NoEvidence: return L"no_evidence";
    case qorvex::CapacityScreenStatus::Suspected: return L"suspected";
    case qorvex::CapacityScreenStatus::Inconclusive: return L"inconclusive";
    case qorvex::CapacityScreenStatus::ReadError: return L"read_error";
    case qorvex::CapacityScreenStatus::Cancelled: return L"cancelled";
  }
  return L"?";
}

// The detail and its colon are printed only when there is a detail.
void PrintIssues(const std::vector<qorvex::Issue>& issues, const std::wstring& indent) {
  for (const qorvex::Issue& issue : issues) {
    Print(indent + L"issue [" + qorvex::SeverityName(issue.severity, ReportLanguage::English) + L"] " +
          qorvex::IssueCodeName(issue.code) + (issue.detail.empty() ? L"" : L": " + issue.detail));
  }
}

// The indent doubles as a label: a partition passes "  capacity ", which then starts each line,
// while the whole-image screening passes an empty string.
void PrintCapacity(const qorvex::CapacityScreenResult& result, const std::wstring& indent) {
  Print(indent + L"verdict: " + VerdictName(result.status) + L", declared " + Dec(result.declared_bytes) +
        L" bytes from " + Dec(result.scope_start_bytes) + L", " + Dec(result.samples.size()) + L" samples, " +
        Dec(result.bytes_read) + L" bytes read" + (result.completed ? L", complete" : L", incomplete"));
  // The period and the offset are printed only when the result reports a suspicion.
  if (result.fake_capacity_suspected) {
    Print(indent + L"repeat period " + Dec(result.estimated_real_bytes) + L" bytes, first duplicate at " +
          Dec(result.first_duplicate_offset));
  }
  if (!result.detail.empty()) Print(indent + L"detail: " + result.detail);
}

void PrintPartition(const qorvex::PartitionAnalysis& partition, bool files) {
  const qorvex::AnalysisReport& analysis = partition.analysis;
  const qorvex::PartitionEntry& entry = analysis.partition;
  Print(L"partition #" + Dec(entry.index) + L" type " + Hex(entry.type) + L" start " + Dec(entry.start_offset_bytes) +
        L" size " + Dec(entry.size_bytes) + L": " + qorvex::FileSystemName(analysis.volume.type, ReportLanguage::English) +
        L" " + StatusName(partition.status));
  if (!partition.error.empty()) Print(L"  error: " + partition.error);
  // A partition that was not analysed ends after its heading and any error, as the fields below
  // describe an analysis.
  if (partition.status == qorvex::PartitionStatus::NotRun) return;
  const qorvex::VolumeInfo& volume = analysis.volume;
  if (volume.structurally_valid) {
    Print(L"  volume \"" + volume.volume_label + L"\" " + Dec(volume.volume_bytes) + L" bytes, cluster " +
          Dec(volume.cluster_bytes) + L" bytes, serial " + Hex(volume.volume_serial));
  }
  // The counts and the capacity lines need a completed analysis. Issues, largest files and the
  // file list are printed for skipped, failed and cancelled partitions too, with whatever was
  // collected.
  if (partition.status == qorvex::PartitionStatus::Completed) {
    Print(L"  files " + Dec(analysis.file_count) + L", directories " + Dec(analysis.dir_count) + L", " +
          Dec(analysis.total_bytes) + L" bytes in files, " + Dec(analysis.allocated_bytes) + L" allocated");
    const qorvex::IntegrityStats& integrity = analysis.integrity;
    Print(L"  clusters used " + Dec(integrity.used_clusters) + L", free " + Dec(integrity.free_clusters) + L", bad " +
          Dec(integrity.bad_clusters) + L"; truncated " + Dec(integrity.truncated) + L", over-allocated " +
          Dec(integrity.over_allocated) + L", cross-links " + Dec(integrity.cross_links));
    PrintCapacity(analysis.capacity, L"  capacity ");
  }
  PrintIssues(analysis.issues, L"  ");
  for (const qorvex::FileEntry& file : analysis.largest_files) {
    Print(L"  largest " + file.path + L" " + Dec(file.size_bytes));
  }
  // The list can be long, so it depends on --files, the same switch that makes the engine collect
  // it.
  if (files) {
    for (const qorvex::FileEntry& file : analysis.file_list) {
      Print(L"  file " + file.path + L" " + Dec(file.size_bytes) + (file.is_directory ? L" (directory)" : L""));
    }
  }
}

int Usage() {
  std::fputs("usage: image_report IMAGE [--capacity] [--files] [--summary]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::wstring image;
  bool capacity = false;
  bool files = false;
  bool summary = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--capacity") == 0) {
      capacity = true;
    } else if (std::strcmp(argv[i], "--files") == 0) {
      files = true;
    } else if (std::strcmp(argv[i], "--summary") == 0) {
      summary = true;
    } else if (argv[i][0] == '-' || !image.empty()) {
      // An unknown option or a second image path ends here with status 2. Options may stand before
      // or after the path.
      return Usage();
    } else {
      image = qorvex::Utf8ToWide(argv[i]);
    }
  }
  if (image.empty()) return Usage();

  std::wstring error;
  std::unique_ptr<qorvex::Sorvader> engine = qorvex::Sorvader::OpenImage(image, &error);
  // The message goes to standard output like the report; only the usage text goes to standard
  // error.
  if (!engine) {
    Print(L"error: " + error);
    return 2;
  }

  qorvex::AnalyzeOptions options;
  // Set before the two modes part, so both receive the same options object.
  options.collect_file_list = files;

  if (capacity) {
    options.capacity_screening = true;
    qorvex::CapacityScreenResult result;
    std::vector<qorvex::Issue> issues;
    const bool ok = engine->CheckCapacity(options, &result, &issues, &error);
    // The result is printed whether or not the check succeeded; success shows only in the exit
    // status. The issues and the error text are printed with --summary only.
    if (!summary) {
      PrintJson(qorvex::CapacityScreenResultToJson(result));
      return ok ? 0 : 1;
    }
    Print(L"image: " + image);
    PrintCapacity(result, L"");
    PrintIssues(issues, L"");
    if (!ok) Print(L"error: " + error);
    return ok ? 0 : 1;
  }

  qorvex::PartitionAnalysisReport report;
  const bool ok = engine->AnalyzePartitions(options, nullptr, &report, &error);
  // Has to stay ahead of both outputs below, because the JSON and the summary are made from this
  // same report. It runs after a failed analysis too, since that report is also printed.
  qorvex::SanitizeReport(&report, &error);
  if (!summary) {
    PrintJson(qorvex::PartitionAnalysisReportToJson(report));
    return ok ? 0 : 1;
  }
  Print(L"image: " + image + L" (" + Dec(report.disk.size_bytes) + L" bytes)");
  for (const qorvex::PartitionAnalysis& partition : report.partitions) PrintPartition(partition, files);
  // Cancellation is tested first, so a cancelled run is never shown as completed; a run that is
  // neither counts as failed.
  Print(std::wstring(L"run: ") + (report.cancelled ? L"cancelled" : report.completed ? L"completed" : L"failed"));
  if (!report.error.empty()) Print(L"error: " + report.error);
  return ok ? 0 : 1;
}
