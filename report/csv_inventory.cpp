/*
 * Turns the file lists of an analysis run into CSV text and hands it to WriteExportFile line by
 * line. ExportFileListCsv pairs each partition with its status text, WriteFileListCsv picks the
 * header and walks partitions and files, and FileLine builds one row, passing disk text through
 * ShownDiskText and then CsvQuote. HoldsFileInventory is a separate test on the same report and
 * writes nothing.
 */
#include "report/csv_inventory.h"

#include "engine/core/text.h"
#include "report/disk_text.h"
#include "report/text_report.h"

namespace qorvex {
namespace {

// Ends in a comma because the file header is appended directly to it.
constexpr wchar_t kPartitionHeaderEnglish[] = L"partition_index,partition_start_bytes,partition_status,";
// The 19 columns must keep the order in which FileLine emits them: path, five numbers, eleven
// flags, two counts. A change here needs the same change in the Chinese header and in FileLine.
constexpr wchar_t kFileHeaderEnglish[] =
    L"path,size_bytes,allocated_bytes,first_cluster,chain_clusters,expected_clusters,is_directory,resident,"
    L"truncated,over_allocated,bad_cluster,no_eoc,cross_linked,compressed,encrypted,sparse,reparse,hard_links,"
    L"ads_count";
constexpr wchar_t kPartitionHeaderChinese[] = L"分区索引,分区起点(字节),分区检测状态,";
constexpr wchar_t kFileHeaderChinese[] =
    L"路径,大小(字节),分配(字节),首簇,链簇数,期望簇数,是否目录,常驻,截断,过分配,坏簇,无EOC,交叉链接,压缩,加密,"
    L"稀疏,重解析点,硬链接数,ADS数";

// The CSV's language value as a report language: 0 Chinese, 1 English,
// 2 both; any other value picks Chinese texts like every report writer.
ReportLanguage CsvLanguage(std::int32_t language) {
  if (language == 1) return ReportLanguage::English;
  if (language == 2) return ReportLanguage::Bilingual;
  return ReportLanguage::Chinese;
}

const wchar_t* Flag(bool value) { return value ? L"1" : L"0"; }

std::wstring FileLine(const CsvPartition& partition, const FileEntry& file, bool partition_columns) {
  std::wstring line;
  if (partition_columns) {
    const PartitionEntry& entry = partition.first->analysis.partition;
    line += ToWideDecimal(entry.index) + L"," + ToWideDecimal(entry.start_offset_bytes) + L"," +
            CsvQuote(partition.second) + L",";
  }
  // Control characters are replaced before quoting, so a CR or LF in a name cannot split the row.
  line += CsvQuote(ShownDiskText(file.path));
  // The braces give every element the same type, which the loop's initializer list requires.
  for (const std::uint64_t number : {file.size_bytes, file.allocated_bytes, std::uint64_t{file.first_cluster},
                                     std::uint64_t{file.chain_clusters}, std::uint64_t{file.expected_clusters}}) {
    line += L"," + ToWideDecimal(number);
  }
  for (const bool flag : {file.is_directory, file.resident, file.truncated, file.over_allocated, file.bad_cluster,
                          file.no_eoc, file.cross_linked, file.compressed, file.encrypted, file.sparse,
                          file.reparse}) {
    line += L",";
    line += Flag(flag);
  }
  line += L"," + ToWideDecimal(file.hard_links) + L"," + ToWideDecimal(file.ads_count) + L"\r\n";
  return line;
}

std::wstring FailureText(ExportStep step, const std::wstring& path) {
  switch (step) {
    case ExportStep::Create: return L"无法创建 CSV 文件: " + path;
    case ExportStep::Replace: return L"无法替换 CSV 文件: " + path;
    case ExportStep::Write:
    case ExportStep::Done: break;
  }
  // Reached for Write; callers ask only after a failure, so Done does not occur.
  return L"写入 CSV 失败: " + path;
}

}  // namespace

std::wstring CsvQuote(const std::wstring& field) {
  std::wstring text = field;
  if (!text.empty()) {
    // The apostrophe goes in before the quoting test so that it ends up inside the quotes: =1,2
    // becomes "'=1,2", while -5 becomes '-5 without quotes.
    const wchar_t first = text.front();
    if (first == L'=' || first == L'+' || first == L'-' || first == L'@' || first == L'\t' || first == L'\r') {
      text.insert(text.begin(), L'\'');
    }
  }
  if (text.find_first_of(L",\"\r\n") == std::wstring::npos) return text;
  std::wstring quoted = L"\"";
  for (const wchar_t ch : text) {
    // A double quote inside the field is doubled: a"b becomes "a""b".
    if (ch == L'"') quoted.push_back(L'"');
    quoted.push_back(ch);
  }
  quoted.push_back(L'"');
  return quoted;
}

bool WriteFileListCsv(const std::wstring& path, const CsvExportOptions& options,
                      const std::vector<CsvPartition>& partitions, bool partitionColumns, std::wstring* error,
                      ExportFiles& files) {
  // Value 2 also gets the English header, although CsvLanguage makes its status texts bilingual.
  const bool english = options.language != 0;
  std::wstring header;
  if (partitionColumns) header = english ? kPartitionHeaderEnglish : kPartitionHeaderChinese;
  header += english ? kFileHeaderEnglish : kFileHeaderChinese;
  header += L"\r\n";

  // Returning false from the lambda makes WriteExportFile drop the temporary file and keep the
  // target.
  const ExportOutcome outcome = WriteExportFile(files, path, [&](ExportSink& sink) {
    // The mark must be the very first bytes of the file, ahead of the header.
    if (options.writeUtf8Bom && !sink.Write("\xEF\xBB\xBF")) return false;
    if (!sink.Write(WideToUtf8(header))) return false;
    for (const CsvPartition& partition : partitions) {
      for (const FileEntry& entry : partition.first->analysis.file_list) {
        if (!sink.Write(WideToUtf8(FileLine(partition, entry, partitionColumns)))) return false;
      }
    }
    return true;
  });
  // On success *error is left untouched.
  if (!outcome.ok() && error) *error = FailureText(outcome.step, path) + L"\n" + ExportAftermathText(outcome);
  return outcome.ok();
}

bool HoldsFileInventory(const PartitionAnalysisReport& report) {
  for (const PartitionAnalysis& partition : report.partitions) {
    // A completed partition counts even with an empty list; a stopped one needs at least one file.
    if (partition.status == PartitionStatus::Completed || !partition.analysis.file_list.empty()) return true;
  }
  return false;
}

bool ExportFileListCsv(const PartitionAnalysisReport& report, const std::wstring& path,
                       const CsvExportOptions& options, std::wstring* error, ExportFiles& files) {
  const ReportLanguage language = CsvLanguage(options.language);
  std::vector<CsvPartition> partitions;
  partitions.reserve(report.partitions.size());
  for (const PartitionAnalysis& partition : report.partitions) {
    // Stores a pointer into `report`, which therefore has to outlive the write.
    partitions.emplace_back(&partition, PartitionStatusText(partition.status, language));
  }
  return WriteFileListCsv(path, options, partitions, true, error, files);
}

}  // namespace qorvex
