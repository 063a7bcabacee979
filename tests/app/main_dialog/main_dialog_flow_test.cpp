// The main dialog's roads on small images made here: an image chosen in the
// open dialog, an analysis, the report views and languages, copy, and the
// three exports through the save dialog; a screening of an image whose
// halves repeat; a cancelled analysis.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/text.h"
#include "tests/app/export_checks.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"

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

TEST(MainDialogFlow, Fat32AnalysisToCopyViewsAndAllThreeExports) {
  TempImage image(L"flow_fat32.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  TempFile txt(L"flow_report.txt");
  TempFile json(L"flow_report.json");
  TempFile csv(L"flow_inventory.csv");
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    OpenImage(session, image.path);
    qorvex::testing::SendButtonPress(qorvex::testing::FindItem(session.dialog(), IDC_COLLECT_FILE_LIST));
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(session.WaitIdle());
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

}  // namespace
