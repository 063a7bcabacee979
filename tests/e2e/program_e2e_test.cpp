// The real program started with no arguments and used from outside through
// its windows: an image chosen in the open dialog, an analysis exported as
// TXT, JSON and CSV through the save dialog; a screening of an image whose
// halves repeat; Esc while busy; the program's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/app/export_checks.h"
#include "tests/app/test_images.h"
#include "tests/e2e/program_run.h"
#include "tests/support/window_driver.h"

namespace {

using app_testing::ExpectBomAndCrLf;
using app_testing::ExpectJsonReport;
using app_testing::FileText;
using app_testing::TempFile;
using app_testing::TempImage;
using namespace qorvex::testing;

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

// Presses `command` and answers the file dialog it opens with `path`.
bool ChooseFile(const e2e::ProgramRun& run, int command, const std::wstring& path) {
  PostButtonClick(run.window(), command);
  HWND file_dialog = WaitForPopup(run.ui_thread(), run.window());
  return file_dialog != nullptr && AnswerFileDialog(file_dialog, path) && WaitUntilClosed(file_dialog);
}

// Waits until the status line starts with `start`.
bool WaitForStatus(const e2e::ProgramRun& run, const std::wstring& start, DWORD timeoutMs = 30000) {
  return WaitFor([&] { return StartsWith(ItemText(run.window(), IDC_STATUS), start); }, timeoutMs);
}

TEST(Program, AnalysesAnImageAndExportsTheThreeFiles) {
  TempImage image(L"e2e_fat32.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  TempFile txt(L"e2e_report.txt");
  TempFile json(L"e2e_report.json");
  TempFile csv(L"e2e_inventory.csv");
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";

  ASSERT_TRUE(ChooseFile(run, IDC_OPEN_IMAGE, image.path));
  ASSERT_TRUE(WaitFor([&] { return ItemText(run.window(), IDC_IMAGE_PATH) == L"镜像: " + image.path; }));
  SendButtonPress(FindItem(run.window(), IDC_COLLECT_FILE_LIST));
  PostButtonClick(run.window(), IDC_ANALYZE);
  ASSERT_TRUE(WaitForStatus(run, L"检测完成：1 个分区完成")) << ItemText(run.window(), IDC_STATUS).size();
  EXPECT_TRUE(ItemEnabled(run.window(), IDC_EXPORT_CSV));

  ASSERT_TRUE(ChooseFile(run, IDC_EXPORT_TXT, txt.path));
  ASSERT_TRUE(WaitForStatus(run, L"已导出 TXT"));
  ASSERT_TRUE(ChooseFile(run, IDC_EXPORT_JSON, json.path));
  ASSERT_TRUE(WaitForStatus(run, L"已导出 JSON"));
  ASSERT_TRUE(ChooseFile(run, IDC_EXPORT_CSV, csv.path));
  ASSERT_TRUE(WaitForStatus(run, L"已导出 CSV"));

  // Idle, Esc ends the program.
  ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(run.WaitForExit());

  ExpectBomAndCrLf(FileText(txt.path));
  ExpectJsonReport(FileText(json.path));
  const std::string inventory = FileText(csv.path);
  ExpectBomAndCrLf(inventory);
  EXPECT_NE(inventory.find("=formula.csv"), std::string::npos);
}

TEST(Program, ScreensRepeatingHalvesAndKeepsItsWindowWhileBusy) {
  TempImage image(L"e2e_halves.img", app_testing::RepeatingHalves());
  ASSERT_TRUE(image.written);
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";

  ASSERT_TRUE(ChooseFile(run, IDC_OPEN_IMAGE, image.path));
  PostButtonClick(run.window(), IDC_SCREEN_CAPACITY);
  ASSERT_TRUE(WaitForStatus(run, L"只读筛查发现疑似扩容迹象"));
  // An image never offers the whole-disk write test.
  PostButtonClick(run.window(), IDC_WRITE_VERIFICATION);
  EXPECT_EQ(WaitForPopup(run.ui_thread(), run.window(), 800), nullptr);

  // Esc while a run is busy only cancels it, pressed twice too.  (The close
  // box comes back as a posted IDCANCEL, which could arrive after the result.)
  PostButtonClick(run.window(), IDC_ANALYZE);
  ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ::PostMessageW(run.window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForStatus(run, L"已取消：")) << ItemText(run.window(), IDC_STATUS).size();
  EXPECT_FALSE(run.WaitForExit(300));
  EXPECT_TRUE(::IsWindow(run.window()));

  ::PostMessageW(run.window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

}  // namespace
