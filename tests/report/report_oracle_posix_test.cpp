// Python's json and csv modules as oracles that no one here wrote: every
// JSON document must parse, re-serialize to the same bytes (compact and
// indented), and the CSV must read back to the same fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "report/csv_inventory.h"
#include "report/grid_rendering.h"
#include "report/json_report.h"
#include "report/volume_rows.h"
#include "tests/report/csv_samples.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

// Mode "json": argv = compact file, indented file.  Checks strict UTF-8 and
// that json reproduces both documents byte for byte.
// Mode "rows": argv = compact file, indented file; the documents use the
// grid's escapes, so only the values are compared: each row is printed as
// hex fields.
// Mode "csv": argv = csv file; prints each record as hex fields.
constexpr char kOracle[] = R"PY(
import csv, json, sys

def fail(message):
    print(message)
    sys.exit(1)

mode = sys.argv[1]
if mode in ("json", "rows"):
    compact = open(sys.argv[2], "rb").read()
    pretty = open(sys.argv[3], "rb").read()
    text = compact.decode("utf-8")  # strict: invalid UTF-8 raises
    pretty.decode("utf-8")
    value = json.loads(text)
    if json.loads(pretty.decode("utf-8")) != value:
        fail("indented document differs in value")
    if mode == "json":
        again = json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
        if again != compact:
            fail("compact differs:\n%r\n%r" % (again, compact))
        indented = json.dumps(value, indent=4, ensure_ascii=False).encode("utf-8")
        if indented != pretty:
            fail("indented differs:\n%r\n%r" % (indented, pretty))
        print("ok")
    else:
        for row in value:
            if list(row.keys()) != ["key", "group", "item", "result", "state"]:
                fail("row keys %r" % list(row.keys()))
            print(" ".join(row[k].encode("utf-8").hex() for k in ("key", "group", "item", "result", "state")))
elif mode == "csv":
    with open(sys.argv[2], newline="", encoding="utf-8-sig") as f:
        for record in csv.reader(f):
            print(" ".join(field.encode("utf-8").hex() for field in record))
)PY";

// Yields two lowercase digits per byte, the same form as Python's bytes.hex(), so the two sides
// can be compared as text. Hex also keeps spaces and newlines inside a field from looking like
// separators in the oracle's output.
std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char ch : bytes) {
    // Without the cast, a byte such as 0xE6 is negative where char is signed, and the shift would
    // give a negative index.
    hex.push_back(kDigits[static_cast<unsigned char>(ch) >> 4]);
    hex.push_back(kDigits[static_cast<unsigned char>(ch) & 0x0F]);
  }
  return hex;
}

// Returns the path in UTF-8 for use in shell commands and std::remove; the caller deletes the
// file. A failed write is reported without stopping, because a fatal gtest assertion needs a void
// function.
std::string Write(const std::wstring& name, const std::string& bytes) {
  const std::wstring path = testing::TempPath(name);
  EXPECT_TRUE(testing::WriteFileBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  return WideToUtf8(path);
}

// Runs the oracle; returns its output, or fails the test when it exits non-zero.
std::string RunOracle(const std::string& arguments) {
  const std::string script = Write(L"oracle.py", kOracle);
  // The single quotes keep a path with spaces as one argument, so no path may contain a single
  // quote itself. Standard error joins the output, which puts a Python traceback into the failure
  // message below.
  const std::string command = "python3 '" + script + "' " + arguments + " 2>&1";
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe) {
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // The pipe has been read to its end by now, so the message holds the full output. pclose gives
    // the wait status, which is 0 only for a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0) << output;
  } else {
    // Records the failure but does not return, so the script file is still removed and the caller
    // gets an empty string.
    ADD_FAILURE() << "cannot run python3";
  }
  std::remove(script.c_str());
  return output;
}

// The name only has to tell the temporary files apart. The compact text must already be in
// Python's own layout, because the oracle serializes the parsed value again and demands the same
// bytes, escapes included.
void ExpectJsonRoundTrip(const std::string& compact, const std::wstring& name) {
  const std::string compact_file = Write(name + L".json", compact);
  const std::string pretty_file = Write(name + L".pretty.json", PrettyPrintJson(compact));
  EXPECT_EQ(RunOracle("json '" + compact_file + "' '" + pretty_file + "'"), "ok\n") << WideToUtf8(name);
  std::remove(compact_file.c_str());
  std::remove(pretty_file.c_str());
}

// Puts one awkward text into fields at several levels, from the run and disk down to a file path
// and a sample error. It relies on the sample run having at least four partitions and the first
// one at least two capacity samples.
PartitionAnalysisReport TrickyRun() {
  PartitionAnalysisReport run = testing::SampleRun();
  const std::wstring tricky = testing::TrickyText();
  run.error = tricky;
  run.disk.device_path = tricky;
  AnalysisReport& fat = run.partitions[0].analysis;
  fat.disk.serial = tricky;
  fat.volume.volume_label = tricky;
  fat.extensions.push_back({tricky, 1, 2});
  FileEntry file;
  file.path = tricky + L"\b\f\r";
  fat.largest_files.push_back(file);
  fat.issues.push_back({IssueCode::Generic, Severity::Error, tricky});
  fat.capacity.detail = tricky;
  fat.capacity.samples[1].error = tricky;
  run.partitions[3].error = tricky;
  return run;
}

TEST(JsonOracle, AnalysisRunRoundTripsThroughPython) {
  ExpectJsonRoundTrip(PartitionAnalysisReportToJson(testing::SampleRun()), L"run");
  ExpectJsonRoundTrip(PartitionAnalysisReportToJson(TrickyRun()), L"tricky_run");
  ExpectJsonRoundTrip(PartitionAnalysisReportToJson(PartitionAnalysisReport{}), L"empty_run");
  ExpectJsonRoundTrip(AnalysisReportToJson(testing::SampleNtfsReport()), L"ntfs");
}

TEST(JsonOracle, CapacityAndWriteResultsRoundTripThroughPython) {
  CapacityScreenResult screening = testing::SampleScreening();
  screening.detail = testing::TrickyText();
  ExpectJsonRoundTrip(CapacityScreenResultToJson(screening), L"screening");
  ExpectJsonRoundTrip(CapacityScreenResultToJson(CapacityScreenResult{}), L"screening_default");
  CapacityWriteResult write = testing::SampleWriteResult();
  write.detail = testing::TrickyText();
  ExpectJsonRoundTrip(CapacityWriteResultToJson(write), L"write");
}

TEST(JsonOracle, GridRowsParseToTheSameTexts) {
  const ResultRunFlags flags{true, true, true};
  std::vector<ResultRow> rows = BuildAnalysisRows(TrickyRun(), &flags, ReportLanguage::Bilingual);
  // State 42 is outside the enumeration. The expected side takes its name from
  // ResultRowStateJsonName, so this checks that both agree, while the name itself is pinned by the
  // StateNames test.
  rows.push_back({testing::TrickyText(), L"g", L"i", L"r\x1f", static_cast<ResultRowState>(42), Severity::Error});
  const std::string compact_file = Write(L"rows.json", RowsToJson(rows));
  const std::string pretty_file = Write(L"rows.pretty.json", PrettyPrintJson(RowsToJson(rows)));
  std::string expected;
  // One line per row, with fields in the order the oracle prints them. An empty field gives an
  // empty string between two spaces on both sides.
  for (const ResultRow& row : rows) {
    expected += Hex(WideToUtf8(row.key)) + " " + Hex(WideToUtf8(row.group)) + " " + Hex(WideToUtf8(row.item)) + " " +
                Hex(WideToUtf8(row.result)) + " " + Hex(ResultRowStateJsonName(row.state)) + "\n";
  }
  EXPECT_EQ(RunOracle("rows '" + compact_file + "' '" + pretty_file + "'"), expected);
  std::remove(compact_file.c_str());
  std::remove(pretty_file.c_str());
}

TEST(CsvOracle, PythonReadsBackEveryField) {
  const std::wstring path = testing::TempPath(L"oracle.csv");
  ASSERT_TRUE(ExportFileListCsv(testing::CsvSampleRun(), path, {1, true}, nullptr));
  const std::string output = RunOracle("csv '" + WideToUtf8(path) + "'");
  // Deleted before the next ASSERT, which would leave the function early on failure.
  testing::RemoveFile(path);

  std::vector<std::string> lines;
  // Stores one entry per record; hex keeps line breaks inside fields out of the way. A final
  // newline adds no empty entry: for 61\n62\n the start becomes 6, the size, and the loop stops
  // after two.
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    lines.push_back(output.substr(start, end - start));
    start = end == std::string::npos ? output.size() : end + 1;
  }
  const std::vector<std::string> paths = testing::CsvSampleReadBackPaths();
  ASSERT_EQ(lines.size(), paths.size() + 1) << output;
  // The utf-8-sig codec drops one byte-order mark; a second one would show up as efbbbf in front
  // of this field. The added space makes the match cover the whole field, not just its start.
  const std::string first_header_field = Hex("partition_index") + " ";
  EXPECT_EQ(lines[0].substr(0, first_header_field.size()), first_header_field)
      << "the byte-order mark is not part of the header";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::string> fields;
    // Has no end condition because the last field, which may be empty, must be stored before
    // leaving. Empty fields in the middle are kept too: 61, two spaces and 62 split into 61, an
    // empty string and 62, so column numbers stay right.
    for (std::size_t start = 0;;) {
      const std::size_t end = lines[i + 1].find(' ', start);
      fields.push_back(lines[i + 1].substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    ASSERT_EQ(fields.size(), 22u) << i;
    EXPECT_EQ(fields[3], Hex(paths[i])) << i;
  }
  const std::string partition_fields = Hex("0") + " " + Hex("1048576") + " " + Hex("Completed") + " ";
  EXPECT_EQ(lines[1].substr(0, partition_fields.size()), partition_fields);
}

}  // namespace
}  // namespace qorvex
