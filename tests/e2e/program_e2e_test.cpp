// The real program started with no arguments and used from outside through
// its windows: an image chosen in the open dialog, a FAT32 analysis exported
// as TXT, JSON and CSV through the save dialog and read back (the text byte
// by byte, the JSON by a JSON parser, the CSV by a CSV reader); an NTFS
// analysis, and one of a volume whose names hold NUL and other control
// characters; a screening of an image whose halves repeat, which offers no
// write test; Cancel and Esc while busy; the program's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "resources/resource.h"
#include "tests/app/export_checks.h"
#include "tests/app/test_images.h"
#include "tests/e2e/program_run.h"
#include "tests/support/control_name_volumes.h"
#include "tests/support/csv_reader.h"
#include "tests/support/window_driver.h"

namespace {

using app_testing::ExpectBomAndCrLf;
using app_testing::FileText;
using app_testing::TempFile;
using app_testing::TempImage;
using nlohmann::ordered_json;
using qorvex::WideToUtf8;
using namespace qorvex::testing;

// The text's lines without their CR LF; the text must end with one.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line ends with CR LF";
  return lines;
}

// Every expected line appears, in this order (other lines may come between).
void ExpectLinesInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  std::size_t at = 0;
  for (const std::string& line : expected) {
    while (at < lines.size() && lines[at] != line) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << line;
    ++at;
  }
}

// The JSON report as a parser reads it: one object, no byte-order mark, LF
// line ends, "display_results" (an array of rows) its last member.
ordered_json ParseJsonReport(const std::string& bytes) {
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(0, 1), "{") << "no byte-order mark";
  EXPECT_EQ(bytes.find('\r'), std::string::npos) << "LF line ends";
  ordered_json report = ordered_json::parse(bytes, nullptr, false);
  EXPECT_FALSE(report.is_discarded()) << "not JSON";
  if (report.is_discarded() || !report.is_object() || report.empty()) return {};
  EXPECT_EQ((--report.end()).key(), "display_results");
  const ordered_json& rows = report["display_results"];
  EXPECT_TRUE(rows.is_array());
  EXPECT_FALSE(rows.empty());
  for (const ordered_json& row : rows) {
    for (const char* key : {"key", "group", "item", "result", "state"}) EXPECT_TRUE(row[key].is_string()) << key;
  }
  return report;
}

// The result of the display row with `key`; empty when there is none.
std::string DisplayResult(const ordered_json& report, const std::string& key) {
  for (const ordered_json& row : report["display_results"]) {
    if (row["key"] == key) return row["result"].get<std::string>();
  }
  return {};
}

// Chooses the image in the open dialog, presses `command` and waits for the
// status that starts with `done`.
void RunOnImage(const e2e::ProgramRun& run, const TempImage& image, int command, const std::wstring& done) {
  ASSERT_TRUE(image.written);
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  ASSERT_TRUE(run.OpenImage(image.path));
  PostButtonClick(run.window(), command);
  ASSERT_TRUE(run.WaitForStatus(done)) << run.Status().size();
}

// Presses `command`, saves to `path` and waits for the status that says so.
void Export(const e2e::ProgramRun& run, int command, const std::wstring& path, const std::wstring& done) {
  ASSERT_TRUE(run.ChooseFile(command, path));
  ASSERT_TRUE(run.WaitForStatus(done));
}

TEST(Program, AnalysesAnImageAndExportsTheThreeFiles) {
  const std::vector<std::uint8_t> volume = app_testing::Fat32Volume();
  TempImage image(L"e2e_fat32.img", volume);
  ASSERT_TRUE(image.written);
  TempFile txt(L"e2e_report.txt");
  TempFile json(L"e2e_report.json");
  TempFile csv(L"e2e_inventory.csv");
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";

  ASSERT_TRUE(run.OpenImage(image.path));
  EXPECT_EQ(ItemText(run.window(), IDC_IMAGE_PATH), L"镜像: " + image.path);
  SendButtonPress(FindItem(run.window(), IDC_COLLECT_FILE_LIST));
  PostButtonClick(run.window(), IDC_ANALYZE);
  ASSERT_TRUE(run.WaitForStatus(L"检测完成：1 个分区完成")) << run.Status().size();
  EXPECT_TRUE(ItemEnabled(run.window(), IDC_EXPORT_CSV));

  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_TXT, txt.path, L"已导出 TXT"));
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_JSON, json.path, L"已导出 JSON"));
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_CSV, csv.path, L"已导出 CSV"));

  // Idle, Esc ends the program.
  ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(run.WaitForExit());

  // The text report: a byte-order mark, CR LF only, and the lines the image
  // makes: its size, three files in one folder with their sizes, clusters of
  // 512 bytes (1 + 2 + 3 of them), two extensions, the largest files.
  const std::string path = WideToUtf8(image.path);
  const std::string size = std::to_string(volume.size());
  const std::string report = FileText(txt.path);
  ExpectBomAndCrLf(report);
  const std::vector<std::string> lines = CrLfLines(report.substr(3));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "磁盘 / 镜像: " + path);
  ExpectLinesInOrder(lines, {
                                "========== 分区 #0 ==========",
                                "分区起点: 0 bytes",
                                "分区大小: 0.000 GiB (" + size + " bytes)",
                                "设备: " + path,
                                "型号: Image " + path,
                                "文件系统: FAT32",
                                "FAT 表数量: 2",
                                "文件数: 3",
                                "目录数: 1",
                                "逻辑总大小: 0.000 GiB (2210 bytes)",
                                "分配总大小: 0.000 GiB (3072 bytes)",
                                "扩展名统计:",
                                "  txt: 2 个, 0.000 GiB (2200 bytes)",
                                "  csv: 1 个, 0.000 GiB (10 bytes)",
                                "最大文件:",
                                "  0.000 GiB (1500 bytes)  Documents\\report, final.txt",
                                "  0.000 GiB (700 bytes)  说明.txt",
                                "  0.000 GiB (10 bytes)  =formula.csv",
                                "检查文件数: 3",
                                "--- 分区 #0 · 文件系统信息 ---",
                                "文件系统：FAT32",
                            });

  // The JSON report, read by a JSON parser.
  const ordered_json parsed = ParseJsonReport(FileText(json.path));
  ASSERT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["completed"], true);
  EXPECT_EQ(parsed["cancelled"], false);
  EXPECT_EQ(parsed["device_path"], path);
  ASSERT_EQ(parsed["partitions"].size(), 1u);
  const ordered_json& partition = parsed["partitions"][0];
  EXPECT_EQ(partition["status"], "Completed");
  EXPECT_EQ(partition["size_bytes"], volume.size());
  const ordered_json& analysis = partition["analysis"];
  EXPECT_EQ(analysis["disk"]["vendor"], "Image");
  EXPECT_EQ(analysis["disk"]["product"], path);
  EXPECT_EQ(analysis["disk"]["size_bytes"], volume.size());
  EXPECT_EQ(analysis["volume"]["type"], "FAT32");
  EXPECT_EQ(analysis["volume"]["cluster_bytes"], 512);
  EXPECT_EQ(analysis["scan"]["file_count"], 3);
  EXPECT_EQ(analysis["scan"]["dir_count"], 1);
  EXPECT_EQ(analysis["scan"]["total_bytes"], 2210);
  const ordered_json& largest = analysis["scan"]["largest_files"];
  ASSERT_EQ(largest.size(), 3u);
  EXPECT_EQ(largest[0]["path"], "Documents\\report, final.txt");
  EXPECT_EQ(largest[0]["size_bytes"], 1500);
  EXPECT_EQ(largest[1]["path"], "说明.txt");
  EXPECT_EQ(largest[2]["path"], "=formula.csv");
  EXPECT_EQ(DisplayResult(parsed, "device.path"), path);

  // The inventory, read by a CSV reader: the header and one record per file,
  // the name that would start a formula guarded by an apostrophe.
  const std::string inventory = FileText(csv.path);
  ExpectBomAndCrLf(inventory);
  std::vector<CsvRecord> records;
  std::string error;
  ASSERT_TRUE(ReadCsv(inventory.substr(3), &records, &error)) << error;
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].size(), 22u);
  EXPECT_EQ(records[0][0], "分区索引");
  EXPECT_EQ(records[0][3], "路径");
  std::map<std::string, std::string> sizes;
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_EQ(records[i].size(), 22u);
    EXPECT_EQ(records[i][0], "0");
    EXPECT_EQ(records[i][2], "已完成");
    sizes[records[i][3]] = records[i][4];
  }
  const std::map<std::string, std::string> expected = {
      {"'=formula.csv", "10"}, {"说明.txt", "700"}, {"Documents\\report, final.txt", "1500"}};
  EXPECT_EQ(sizes, expected);
}

TEST(Program, AnalysesAnNtfsImage) {
  TempImage image(L"e2e_ntfs.img", app_testing::NtfsVolume());
  TempFile json(L"e2e_ntfs.json");
  e2e::ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(RunOnImage(run, image, IDC_ANALYZE, L"检测完成：1 个分区完成"));
  // No file list was collected: the inventory is not offered.
  EXPECT_FALSE(ItemEnabled(run.window(), IDC_EXPORT_CSV));
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_JSON, json.path, L"已导出 JSON"));
  ::PostMessageW(run.window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());

  // The volume in MBR slot 0 from 1 MiB on, with its two files.
  const ordered_json parsed = ParseJsonReport(FileText(json.path));
  ASSERT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["completed"], true);
  ASSERT_EQ(parsed["partitions"].size(), 1u);
  const ordered_json& partition = parsed["partitions"][0];
  EXPECT_EQ(partition["status"], "Completed");
  EXPECT_EQ(partition["start_offset_bytes"], 1048576);
  EXPECT_EQ(partition["analysis"]["partitions"][0]["type"], 7);
  EXPECT_EQ(partition["analysis"]["volume"]["type"], "NTFS");
  std::vector<std::string> largest;
  for (const ordered_json& file : partition["analysis"]["scan"]["largest_files"]) {
    largest.push_back(file["path"].get<std::string>());
  }
  EXPECT_EQ(largest, (std::vector<std::string>{"archive.bin", "note.txt"}));
}

TEST(Program, ShowsCopiesAndExportsNamesWithControlCharactersWhole) {
  TempImage image(L"e2e_control_names.img", NtfsControlNameVolume());
  TempFile txt(L"e2e_control_names.txt");
  TempFile json(L"e2e_control_names.json");
  TempFile csv(L"e2e_control_names.csv");
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  ASSERT_TRUE(run.OpenImage(image.path));
  SendButtonPress(FindItem(run.window(), IDC_COLLECT_FILE_LIST));
  PostButtonClick(run.window(), IDC_ANALYZE);
  ASSERT_TRUE(run.WaitForStatus(L"检测完成：1 个分区完成")) << run.Status().size();

  // The text view and the clipboard: the whole report, the label's NUL shown
  // as U+FFFD, the file after the NUL-named one still there.
  // The text view holds its text once it is shown: the Report page's Text view.
  SendButtonPress(FindItem(run.window(), IDC_VIEW_REPORT));
  SendButtonPress(FindItem(run.window(), IDC_VIEW_TEXT));
  ASSERT_TRUE(run.Settle());
  const std::wstring view = ItemText(run.window(), IDC_TEXT_REPORT);
  EXPECT_NE(view.find(L"\r\n卷标: " + ShownControlLabel() + L"\r\n"), std::wstring::npos) << view.size();
  EXPECT_NE(view.find(L"  0.000 GiB (6000 bytes)  " + ShownNulFileName() + L"\r\n"), std::wstring::npos);
  EXPECT_NE(view.find(L"plain.txt"), std::wstring::npos);
  // Sent, not posted: the copy is over when the click returns, so the test
  // never holds the clipboard open while the program opens it.
  SendButtonPress(FindItem(run.window(), IDC_COPY));
  EXPECT_TRUE(WaitFor([&] { return app_testing::ClipboardText() == view; })) << app_testing::ClipboardText().size();

  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_TXT, txt.path, L"已导出 TXT"));
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_JSON, json.path, L"已导出 JSON"));
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_CSV, csv.path, L"已导出 CSV"));
  ::PostMessageW(run.window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());

  // The text file is the view, without a control byte besides CR LF.
  const std::string report = FileText(txt.path);
  ExpectBomAndCrLf(report);
  EXPECT_EQ(report.substr(3), WideToUtf8(view));
  for (const char byte : report) {
    EXPECT_TRUE(byte == '\r' || byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F))
        << static_cast<int>(byte);
  }

  // The inventory holds the names as shown.
  std::vector<CsvRecord> records;
  std::string error;
  const std::string inventory = FileText(csv.path);
  ExpectBomAndCrLf(inventory);
  ASSERT_TRUE(ReadCsv(inventory.substr(3), &records, &error)) << error;
  std::vector<std::string> names;
  for (std::size_t i = 1; i < records.size(); ++i) names.push_back(records[i][3]);
  for (const std::wstring& name : {ShownNulFileName(), ShownControlFileName(), std::wstring(L"plain.txt")}) {
    EXPECT_NE(std::find(names.begin(), names.end(), WideToUtf8(name)), names.end()) << WideToUtf8(name);
  }

  // The JSON report, read by a JSON parser, keeps the exact characters; its
  // rows are the shown ones.
  const ordered_json parsed = ParseJsonReport(FileText(json.path));
  ASSERT_TRUE(parsed.is_object());
  const ordered_json& analysis = parsed["partitions"][0]["analysis"];
  EXPECT_EQ(analysis["volume"]["volume_label"].get<std::string>(), WideToUtf8(ControlLabel()));
  std::vector<std::string> largest;
  for (const ordered_json& file : analysis["scan"]["largest_files"]) largest.push_back(file["path"].get<std::string>());
  EXPECT_EQ(largest, (std::vector<std::string>{WideToUtf8(NulFileName()), WideToUtf8(ControlFileName()), "plain.txt"}));
  EXPECT_EQ(DisplayResult(parsed, "partition.0.volume.label"), WideToUtf8(ShownControlLabel()));
}

TEST(Program, ScreensRepeatingHalvesAndKeepsItsWindowWhileBusy) {
  TempImage image(L"e2e_halves.img", app_testing::RepeatingHalves());
  TempFile json(L"e2e_screening.json");
  e2e::ProgramRun run;
  ASSERT_NO_FATAL_FAILURE(RunOnImage(run, image, IDC_SCREEN_CAPACITY, L"只读筛查发现疑似扩容迹象"));
  // An image never offers the whole-disk write test: "Review conditions"
  // stays off, and pressed anyway it opens nothing.
  EXPECT_FALSE(ItemEnabled(run.window(), IDC_WRITE_VERIFICATION));
  PostButtonClick(run.window(), IDC_WRITE_VERIFICATION);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Popup(0), nullptr);

  // The screening's JSON: the image as target, the verdict with its period.
  ASSERT_NO_FATAL_FAILURE(Export(run, IDC_EXPORT_JSON, json.path, L"已导出 JSON"));
  const ordered_json parsed = ParseJsonReport(FileText(json.path));
  ASSERT_TRUE(parsed.is_object());
  EXPECT_EQ(parsed["target"], WideToUtf8(L"镜像: " + image.path));
  const ordered_json& screening = parsed["read_only_capacity"];
  EXPECT_EQ(screening["status"], "suspected");
  EXPECT_EQ(screening["fake_capacity_suspected"], true);
  EXPECT_EQ(screening["declared_bytes"], 16u << 20);

  // Cancel while a run is busy: the run ends as cancelled, the window stays.
  run.PostAtOnce([&] {
    PostButtonClick(run.window(), IDC_ANALYZE);
    PostButtonClick(run.window(), IDC_CANCEL_TASK);
  });
  ASSERT_TRUE(run.WaitForStatus(L"已取消")) << run.Status().size();
  EXPECT_FALSE(ItemEnabled(run.window(), IDC_CANCEL_TASK));
  // A run to its end puts another status in place.
  PostButtonClick(run.window(), IDC_SCREEN_CAPACITY);
  ASSERT_TRUE(run.WaitForStatus(L"只读筛查发现疑似扩容迹象"));

  // Esc while busy only cancels, pressed twice too.  (The close box comes
  // back as a posted IDCANCEL, which could arrive after the result.)  Both
  // were taken in before the result, queued behind them: had either closed
  // the window, it would be gone by the time the status shows.
  run.PostAtOnce([&] {
    PostButtonClick(run.window(), IDC_ANALYZE);
    ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  ASSERT_TRUE(run.WaitForStatus(L"已取消：")) << run.Status().size();
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.Running());
  EXPECT_TRUE(::IsWindow(run.window()));

  ::PostMessageW(run.window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

}  // namespace
