// Names with control characters, read by the engine from volumes built
// here, through every rendering: the text report, the result rows, the CSV
// inventory and the JSON report.  The engine's records keep the names
// exactly, the shown texts hold U+FFFD in place of each control character,
// and the JSON report keeps the exact characters.  Native only: the JSON is
// read back by the host's nlohmann-json (the window's tests under Wine read
// the same volume's exports, tests/e2e).
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/analyzer/analyzer.h"
#include "engine/core/text.h"
#include "engine/paths/protection_markers.h"
#include "report/csv_inventory.h"
#include "report/disk_text.h"
#include "report/grid_rendering.h"
#include "report/json_report.h"
#include "report/text_report.h"
#include "report/volume_rows.h"
#include "tests/support/control_name_volumes.h"
#include "tests/support/csv_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using nlohmann::json;
using testing::ControlFileName;
using testing::ControlLabel;
using testing::NulFileName;

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// A control character other than the line feeds the writers put in themselves.
bool HasControlBesidesLineFeed(const std::wstring& text) {
  // Tab and carriage return count as control characters here, so a text holding L'\t' (0x09) gives
  // true. Units 0x80 to 0x9F do not count, which matches the range that ShownDiskText replaces.
  return std::any_of(text.begin(), text.end(),
                     [](wchar_t unit) { return unit != L'\n' && (unit < 0x20 || unit == 0x7F); });
}

// A failed analysis is recorded with EXPECT_TRUE, since gtest's ASSERT macros cannot be used in a
// function that returns a value. The report comes back either way, so the callers' own checks run
// on whatever it then holds.
PartitionAnalysisReport Analyze(const std::vector<std::uint8_t>& image) {
  testing::MemoryReader reader(image);
  AnalyzeOptions options;
  options.collect_file_list = true;
  options.capacity_screening = false;
  PartitionAnalysisReport report;
  std::wstring error;
  EXPECT_TRUE(AnalyzePartitionsOn(&reader, options, nullptr, &report, &error)) << WideToUtf8(error);
  return report;
}

// The result refers into the report, so the caller has to keep the report in a variable for as
// long as it uses the volume. The report must hold at least one partition.
const AnalysisReport& OnlyVolume(const PartitionAnalysisReport& report) {
  EXPECT_EQ(report.partitions.size(), 1u);
  return report.partitions.front().analysis;
}

// Compares whole paths by length and units, so a name with a NUL in it matches only when the part
// after the NUL is the same too.
bool Listed(const AnalysisReport& analysis, const std::wstring& path) {
  return std::any_of(analysis.file_list.begin(), analysis.file_list.end(),
                     [&](const FileEntry& file) { return file.path == path; });
}

TEST(ShownDiskText, EveryControlCharacterAndOnlyThoseBecomeTheReplacementCharacter) {
  // The count-and-unit constructor makes a string of length one even for unit 0. A plain literal
  // L"\0" would convert to an empty string, and the NUL case would test nothing.
  for (unsigned unit = 0; unit < 0x20; ++unit) {
    EXPECT_EQ(ShownDiskText(std::wstring(1, static_cast<wchar_t>(unit))), L"\xFFFD") << unit;
  }
  EXPECT_EQ(ShownDiskText(L"\x7F"), L"\xFFFD");
  // Texts that must pass through unchanged. They include the direct neighbours of the replaced
  // ranges (space at 0x20, ~ at 0x7E, 0x80), the replacement character itself, a surrogate pair
  // and a lone surrogate.
  struct Kept {
    std::wstring text;
  } kept[] = {{L""}, {L" ~!\"#"}, {L"\x80\x9F\xA0"}, {L"文件名.txt"}, {L"\xFFFD"}, {L"\xD83D\xDE00"}, {L"\xD800"}};
  for (const Kept& k : kept) EXPECT_EQ(ShownDiskText(k.text), k.text) << WideToUtf8(k.text);
  EXPECT_EQ(ShownDiskText(ControlLabel()), testing::ShownControlLabel());
  EXPECT_EQ(ShownDiskText(ControlFileName()), testing::ShownControlFileName());
}

TEST(ControlNames, NtfsLabelAndNamesAreExactInTheRecordsAndReplacedInEveryText) {
  const PartitionAnalysisReport report = Analyze(testing::NtfsControlNameVolume());
  const AnalysisReport& volume = OnlyVolume(report);
  // The engine keeps what the volume holds, NUL included.
  ASSERT_EQ(volume.volume.volume_label, ControlLabel());
  // The comparison above would also hold if both sides had been cut short at a NUL. The fixed
  // length rules that out.
  ASSERT_EQ(volume.volume.volume_label.size(), 6u);
  EXPECT_TRUE(Listed(volume, NulFileName()));
  EXPECT_TRUE(Listed(volume, ControlFileName()));

  for (const ReportLanguage language : {ReportLanguage::Chinese, ReportLanguage::English, ReportLanguage::Bilingual}) {
    const std::wstring text = PartitionAnalysisReportToText(report, language);
    EXPECT_FALSE(HasControlBesidesLineFeed(text)) << static_cast<int>(language);
    // The caption before the label depends on the language, so only the colon after it is matched
    // here. The line feed at the end shows that nothing follows the label on its line.
    EXPECT_TRUE(Contains(text, L": " + testing::ShownControlLabel() + L"\n")) << static_cast<int>(language);
    // 6000 bytes are about 0.0000056 GiB, hence 0.000 at three decimals. The exact byte count is
    // what ties the line to this file.
    EXPECT_TRUE(Contains(text, L"  0.000 GiB (6000 bytes)  " + testing::ShownNulFileName() + L"\n"));
    EXPECT_TRUE(Contains(text, L"  0.000 GiB (3000 bytes)  " + testing::ShownControlFileName() + L"\n"));
    EXPECT_TRUE(Contains(text, L"plain.txt"));
  }
  EXPECT_TRUE(Contains(PartitionAnalysisReportToText(report, ReportLanguage::Chinese),
                       L"卷标: " + testing::ShownControlLabel() + L"\n"));

  const ResultRunFlags flags{true, true, true};
  const std::vector<ResultRow> rows = BuildAnalysisRows(report, &flags, ReportLanguage::English);
  // Set when the label's row turns up. Without it the loop would pass just as well if the rows
  // held no label at all.
  bool label_row = false;
  for (const ResultRow& row : rows) {
    // Goes over pointers to the row's four texts, so that each field is checked without being
    // copied.
    for (const std::wstring* field : {&row.key, &row.group, &row.item, &row.result}) {
      EXPECT_FALSE(HasControlBesidesLineFeed(*field)) << WideToUtf8(row.key);
    }
    if (row.key == L"partition.0.volume.label") {
      label_row = true;
      EXPECT_EQ(row.result, testing::ShownControlLabel());
    }
  }
  EXPECT_TRUE(label_row);
  EXPECT_FALSE(HasControlBesidesLineFeed(RowsToText(rows)));

  // The JSON report, read by a JSON parser: the exact characters.
  const json parsed = json::parse(PartitionAnalysisReportToJson(report));
  const json& analysis = parsed["partitions"][0]["analysis"];
  // JSON does not allow raw control characters inside a string, and the parser throws on them.
  // Getting here therefore shows that they were written as escapes, and the comparison shows that
  // the escapes decode to the right characters.
  EXPECT_EQ(analysis["volume"]["volume_label"].get<std::string>(), WideToUtf8(ControlLabel()));
  // Six units that take six bytes in UTF-8 are one byte each. A replaced character would show up
  // here, because U+FFFD takes three bytes.
  EXPECT_EQ(analysis["volume"]["volume_label"].get<std::string>().size(), 6u);
  std::vector<std::string> paths;
  for (const json& file : analysis["scan"]["largest_files"]) paths.push_back(file["path"].get<std::string>());
  // Comparing the vectors fixes the order and the number of entries as well: the 6000-byte file,
  // then the 3000-byte one, then plain.txt.
  EXPECT_EQ(paths, (std::vector<std::string>{WideToUtf8(NulFileName()), WideToUtf8(ControlFileName()), "plain.txt"}));
  // The rows appended to the JSON report are the shown ones.
  const json shown_rows = json::parse(RowsToJson(rows));
  EXPECT_NE(std::find_if(shown_rows.begin(), shown_rows.end(),
                         [](const json& row) {
                           return row["result"].get<std::string>() == WideToUtf8(testing::ShownControlLabel());
                         }),
            shown_rows.end());
}

TEST(ControlNames, BothFileSystemsShowTheReplacedNamesInTheTextAndTheCsv) {
  for (const auto& image : {testing::NtfsControlNameVolume(), testing::Fat32ControlNameVolume()}) {
    const PartitionAnalysisReport report = Analyze(image);
    ASSERT_TRUE(Listed(OnlyVolume(report), ControlFileName())) << "FAT keeps the long name's control units";
    const std::wstring report_text = PartitionAnalysisReportToText(report, ReportLanguage::Bilingual);
    EXPECT_FALSE(HasControlBesidesLineFeed(report_text));
    EXPECT_TRUE(Contains(report_text, L"  " + testing::ShownControlFileName() + L"\n"));
    const std::wstring path = testing::TempPath(L"control_names.csv");
    ASSERT_TRUE(ExportFileListCsv(report, path, {1, true}, nullptr));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(testing::ReadFileBytes(path, &bytes));
    // Removed before the content is checked, so a failing assertion further down leaves no file
    // behind.
    testing::RemoveFile(path);
    // Drops the three bytes of the byte-order mark that the true in the options asked for. They
    // would otherwise become part of the first header field.
    const std::string text(bytes.begin() + 3, bytes.end());
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Where plain char is signed, a UTF-8 byte such as 0xEF is negative and would fail the >=
      // 0x20 check, so the comparison is made on the unsigned value.
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\r' || byte == '\n') continue;
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "control byte " << static_cast<int>(byte) << " at " << i;
    }
    std::vector<testing::CsvRecord> records;
    std::string error;
    ASSERT_TRUE(testing::ReadCsv(text, &records, &error)) << error;
    std::vector<std::string> names;
    // Record 0 is the header. Field 3 is the path, after the partition's index, start and status.
    for (std::size_t i = 1; i < records.size(); ++i) names.push_back(records[i][3]);
    EXPECT_NE(std::find(names.begin(), names.end(), WideToUtf8(testing::ShownControlFileName())), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "plain.txt"), names.end());
  }
}

TEST(ControlNames, AFolderProtectedByItsControlCharactersIsMaskedBeforeAnythingIsReplaced) {
  // The filter matches the exact name; the shown replacement comes after it
  // and must not reveal the folder in another form.
  const std::wstring folder = std::wstring(3, L'\x0001') + L"x..";
  ProtectionMarkers markers = BuiltInProtectionMarkers();
  markers.control_character_names = {folder};
  // Has to stand before Analyze: the masked path is already in the engine's records, so markers
  // set only for the rendering would come too late.
  const ScopedProtectionMarkers scoped(markers);

  const PartitionAnalysisReport report = Analyze(testing::NtfsControlNameVolume(folder));
  const AnalysisReport& volume = OnlyVolume(report);
  // Masking changes the record itself, unlike the replacement of control characters, which leaves
  // the record exact and changes only the shown texts.
  EXPECT_TRUE(Listed(volume, L"[protected path 0:000001]")) << "the folder";
  EXPECT_TRUE(Listed(volume, NulFileName())) << "unprotected names stay exact";
  const std::wstring shown_folder = ShownDiskText(folder);
  const std::wstring text = PartitionAnalysisReportToText(report, ReportLanguage::English);
  EXPECT_TRUE(Contains(text, L"[protected path 0:"));
  EXPECT_FALSE(Contains(text, shown_folder));
  // The file inside the folder must vanish too, since its path would otherwise give away what the
  // folder holds.
  EXPECT_FALSE(Contains(text, L"inside.txt"));
  EXPECT_TRUE(Contains(text, testing::ShownNulFileName()));
  const std::wstring path = testing::TempPath(L"protected_control.csv");
  ASSERT_TRUE(ExportFileListCsv(report, path, {1, true}, nullptr));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(testing::ReadFileBytes(path, &bytes));
  testing::RemoveFile(path);
  // The byte-order mark can stay in, because the text is only searched for parts.
  const std::wstring csv = Utf8ToWide(std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(Contains(csv, shown_folder));
  EXPECT_FALSE(Contains(csv, L"inside.txt"));
}

}  // namespace
}  // namespace qorvex
