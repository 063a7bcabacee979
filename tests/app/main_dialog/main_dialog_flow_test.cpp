// The main dialog's roads on small images made here: an image chosen in the
// open dialog, an analysis, the report views and languages, copy, and the
// three exports through the save dialog; names with control characters in
// the views; exports to a device that fails half-way; a failed analysis,
// which has no inventory to export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/text.h"
#include "tests/app/export_checks.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/support/control_name_volumes.h"
#include "tests/support/filling_export_files.h"

namespace {

using app_testing::ClipboardText;
using app_testing::ExpectBomAndCrLf;
using app_testing::ExpectJsonReport;
using app_testing::FileText;
using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempFile;
using app_testing::TempImage;

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// The text report as the text view shows it and Copy copies it.
std::wstring TextReport(const MainDialogSession& session) {
  return ToCrLf(session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); }));
}

// Chooses the image in the open dialog by typing its path.
void OpenImage(const MainDialogSession& session, const std::wstring& path) {
  ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, path));
  EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: " + path);
  EXPECT_FALSE(session.Enabled(IDC_TARGET));
  EXPECT_FALSE(session.Enabled(IDC_SELECT_BY));
  EXPECT_TRUE(session.Enabled(IDC_ANALYZE));
}

// Opens the image, ticks "Collect file list" and analyses it to the end.
void AnalyzeWithFileList(const MainDialogSession& session, const std::wstring& path) {
  OpenImage(session, path);
  qorvex::testing::SendButtonPress(qorvex::testing::FindItem(session.dialog(), IDC_COLLECT_FILE_LIST));
  session.Click(IDC_ANALYZE);
  ASSERT_TRUE(session.WaitIdle());
}

TEST(MainDialogFlow, Fat32AnalysisToCopyViewsAndAllThreeExports) {
  TempImage image(L"flow_fat32.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  TempFile txt(L"flow_report.txt");
  TempFile json(L"flow_report.json");
  TempFile csv(L"flow_inventory.csv");
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_NO_FATAL_FAILURE(AnalyzeWithFileList(session, image.path));
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
    EXPECT_EQ(session.Text(IDC_STATUS), L"检测完成：1 个分区完成，0 个跳过；详见分区报告");
    for (int id : {IDC_COPY, IDC_EXPORT_TXT, IDC_EXPORT_JSON, IDC_EXPORT_CSV}) EXPECT_TRUE(session.Enabled(id)) << id;
    EXPECT_FALSE(session.Enabled(IDC_CANCEL_TASK));

    // The summary view copies the text report, CR LF.  The text view is
    // hidden and gets the report only when it is shown.
    const std::wstring text_view = TextReport(session);
    EXPECT_TRUE(Contains(text_view, L"FAT32"));
    EXPECT_TRUE(Contains(text_view, L"\r\n"));
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), L"");
    session.Click(IDC_COPY);
    EXPECT_EQ(ClipboardText(), text_view);

    // "View full report" opens the Report page; its JSON segment shows, and
    // copies, the indented JSON in the JSON view.
    session.Click(IDC_VIEW_REPORT);
    EXPECT_TRUE(::IsWindowVisible(qorvex::testing::FindItem(session.dialog(), IDC_ISSUE_LIST)));
    HWND tabs = qorvex::testing::FindItem(session.dialog(), IDC_REPORT_TABS);
    session.Click(IDC_VIEW_JSON);
    EXPECT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(::IsWindowVisible(qorvex::testing::FindItem(session.dialog(), IDC_JSON_REPORT)));
    const std::wstring json_view = session.Text(IDC_JSON_REPORT);
    EXPECT_EQ(json_view.rfind(L"{\r\n", 0), 0u) << qorvex::WideToUtf8(json_view.substr(0, 40));
    session.Click(IDC_COPY);
    EXPECT_EQ(ClipboardText(), json_view);
    // The text segment shows the text report again.
    session.Click(IDC_VIEW_TEXT);
    EXPECT_TRUE(::IsWindowVisible(qorvex::testing::FindItem(session.dialog(), IDC_TEXT_REPORT)));
    EXPECT_FALSE(::IsWindowVisible(qorvex::testing::FindItem(session.dialog(), IDC_JSON_REPORT)));
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), text_view);

    // A new report language rebuilds both reports and returns to the summary view.
    session.Select(IDC_REPORT_LANGUAGE, 2);
    EXPECT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    const std::wstring bilingual = TextReport(session);
    EXPECT_NE(bilingual, text_view);
    session.Click(IDC_VIEW_TEXT);
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), bilingual);
    session.Select(IDC_REPORT_LANGUAGE, 1);

    ASSERT_TRUE(session.ChooseFile(IDC_EXPORT_TXT, txt.path));
    EXPECT_EQ(session.Text(IDC_STATUS), L"已导出 TXT");
    ASSERT_TRUE(session.ChooseFile(IDC_EXPORT_JSON, json.path));
    EXPECT_EQ(session.Text(IDC_STATUS), L"已导出 JSON");
    ASSERT_TRUE(session.ChooseFile(IDC_EXPORT_CSV, csv.path));
    EXPECT_EQ(session.Text(IDC_STATUS), L"已导出 CSV");
    session.PressEscape();
  });

  const std::string text = FileText(txt.path);
  ExpectBomAndCrLf(text);
  EXPECT_NE(text.find("FAT32"), std::string::npos);
  ExpectJsonReport(FileText(json.path));
  const std::string inventory = FileText(csv.path);
  ExpectBomAndCrLf(inventory);
  EXPECT_NE(inventory.find("report, final.txt"), std::string::npos);
}

// Every line of the issues list as its three column texts.  The list lives
// in this process, so its texts can be read into the test's own buffer.
std::vector<std::vector<std::wstring>> IssueListLines(HWND dialog) {
  HWND list = qorvex::testing::FindItem(dialog, IDC_ISSUE_LIST);
  std::vector<std::vector<std::wstring>> lines;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int line = 0; line < count; ++line) {
    std::vector<std::wstring> columns;
    for (int column = 0; column < 3; ++column) {
      wchar_t text[2048] = {};
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 2048;
      const LRESULT length = ::SendMessageW(list, LVM_GETITEMTEXTW, line, reinterpret_cast<LPARAM>(&item));
      columns.emplace_back(text, static_cast<std::size_t>(length));
    }
    lines.push_back(std::move(columns));
  }
  return lines;
}

bool HasControlCharacter(const std::wstring& text) {
  for (const wchar_t unit : text) {
    if ((unit < 0x20 && unit != L'\r' && unit != L'\n') || unit == 0x7F) return true;
  }
  return false;
}

TEST(MainDialogFlow, NamesWithControlCharactersAreShownWholeInEveryView) {
  TempImage image(L"flow_control_names.img", qorvex::testing::NtfsControlNameVolume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_NO_FATAL_FAILURE(AnalyzeWithFileList(session, image.path));
    EXPECT_TRUE(session.Enabled(IDC_EXPORT_CSV));
    const std::wstring report = session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); });
    ASSERT_TRUE(Contains(report, L"卷标: " + qorvex::testing::ShownControlLabel() + L"\n"));

    // The text view (shown: a hidden one holds nothing) and the clipboard
    // hold the whole report, to its last row.
    session.Click(IDC_VIEW_REPORT);
    session.Click(IDC_VIEW_TEXT);
    const std::wstring text_view = session.Text(IDC_TEXT_REPORT);
    EXPECT_EQ(text_view, ToCrLf(report)) << text_view.size() << " of " << ToCrLf(report).size();
    EXPECT_FALSE(HasControlCharacter(text_view));
    EXPECT_TRUE(Contains(text_view, L"plain.txt"));
    session.Click(IDC_COPY);
    EXPECT_EQ(ClipboardText(), text_view);

    // The issues list of the summary view: every row, the label replaced.
    session.Click(IDC_VIEW_REPORT);
    session.Click(IDC_VIEW_SUMMARY);
    bool label = false;
    for (const std::vector<std::wstring>& line : IssueListLines(session.dialog())) {
      for (const std::wstring& column : line) EXPECT_FALSE(HasControlCharacter(column)) << qorvex::WideToUtf8(column);
      label = label || (line[1] == L"卷标" && line[2] == qorvex::testing::ShownControlLabel());
    }
    EXPECT_TRUE(label);
    session.PressEscape();
  });
}

// Answers the save dialog that `command` opens with the existing `path` and
// agrees to replace the file when the dialog asks.
bool ChooseExistingFile(const MainDialogSession& session, int command, const std::wstring& path) {
  qorvex::testing::PostButtonClick(session.dialog(), command);
  HWND file_dialog = session.Popup();
  if (file_dialog == nullptr || !qorvex::testing::AnswerFileDialog(file_dialog, path)) return false;
  HWND prompt = qorvex::testing::WaitForPopup(session.ui_thread(), file_dialog);
  if (prompt == nullptr) return false;
  ::PostMessageW(prompt, WM_COMMAND, IDYES, 0);
  const bool closed = qorvex::testing::WaitUntilClosed(file_dialog);
  session.Settle();
  return closed;
}

TEST(MainDialogFlow, AnExportToADeviceThatFailsHalfWayKeepsTheOldFileAndSaysSo) {
  TempImage image(L"flow_failing_export.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  TempFile txt(L"flow_old_report.txt");
  TempFile csv(L"flow_old_inventory.csv");
  const std::string old_bytes = "yesterday's export, byte for byte\r\n";
  for (const TempFile* file : {&txt, &csv}) {
    ASSERT_TRUE(qorvex::testing::WriteFileBytes(file->path, {old_bytes.begin(), old_bytes.end()}));
  }
  qorvex::testing::FillingExportFiles device(200);
  CSorvadeDlg dialog;
  dialog.UseExportFiles(device);
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_NO_FATAL_FAILURE(AnalyzeWithFileList(session, image.path));
    const std::wstring status = session.Text(IDC_STATUS);

    ASSERT_TRUE(ChooseExistingFile(session, IDC_EXPORT_TXT, txt.path));
    EXPECT_EQ(session.DismissMessageBox(), L"写入文件失败\n目标文件未改动，临时文件已删除。");
    ASSERT_TRUE(ChooseExistingFile(session, IDC_EXPORT_CSV, csv.path));
    EXPECT_EQ(session.DismissMessageBox(), L"写入 CSV 失败: " + csv.path + L"\n目标文件未改动，临时文件已删除。");
    EXPECT_EQ(session.Text(IDC_STATUS), status) << "a failed export is not reported as done";
    session.PressEscape();
  });
  ASSERT_EQ(device.created.size(), 2u) << "both exports reached the device";
  for (const TempFile* file : {&txt, &csv}) {
    EXPECT_EQ(FileText(file->path), old_bytes);
    EXPECT_TRUE(qorvex::testing::FilesBesideNamedAfter(file->path).empty());
  }
}

TEST(MainDialogFlow, AFailedAnalysisWithTheFileListOnOffersNoInventory) {
  // No partition table and no file system: the analysis fails before any listing.
  TempImage image(L"flow_blank.img", std::vector<std::uint8_t>(1u << 20, 0));
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_NO_FATAL_FAILURE(AnalyzeWithFileList(session, image.path));
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
    EXPECT_TRUE(session.Enabled(IDC_EXPORT_TXT));
    EXPECT_TRUE(session.Enabled(IDC_EXPORT_JSON));
    EXPECT_FALSE(session.Enabled(IDC_EXPORT_CSV));
    // Clicked anyway, it opens no save dialog.
    qorvex::testing::PostButtonClick(session.dialog(), IDC_EXPORT_CSV);
    EXPECT_EQ(session.Popup(600), nullptr);
    session.PressEscape();
  });
}

}  // namespace
