// The Report page's views with a result of many findings: the issues list
// is filled once per change of what it shows, never for a switch of view or
// page, and reads its rows from the window's lines; the text and JSON views
// get a text only when they show it and it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FindItem;
using qorvex::testing::SelectNavItem;

constexpr std::uint32_t kFindings = 12;

using Row = std::array<std::wstring, 3>;

// A cell as anyone reading the list gets it: into a buffer of `capacity` characters.
std::wstring Cell(HWND list, int row, int column, int capacity = 512) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'#');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  item.cchTextMax = capacity;
  const LRESULT copied = ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return std::wstring(buffer.data(), static_cast<std::size_t>(copied));
}

std::vector<Row> Rows(const MainDialogSession& session) {
  HWND list = FindItem(session.dialog(), IDC_ISSUE_LIST);
  std::vector<Row> rows(static_cast<std::size_t>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int column = 0; column < 3; ++column) rows[i][column] = Cell(list, static_cast<int>(i), column);
  }
  return rows;
}

std::wstring ColumnTitle(const MainDialogSession& session, int column) {
  wchar_t title[64] = {};
  LVCOLUMNW header{};
  header.mask = LVCF_TEXT;
  header.pszText = title;
  header.cchTextMax = 64;
  ::SendMessageW(FindItem(session.dialog(), IDC_ISSUE_LIST), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&header));
  return title;
}

std::size_t OrphanRows(const std::vector<Row>& rows) {
  std::size_t count = 0;
  for (const Row& row : rows) count += row[1] == L"OrphanLfn" && row[2].find(L"lost000") != std::wstring::npos;
  return count;
}

CSorvadeDlg::ReportViewWork Work(const MainDialogSession& session) {
  return session.OnUi([](CSorvadeDlg& d) { return d.GetReportViewWork(); });
}

void Analyze(const MainDialogSession& session) {
  session.Click(IDC_ANALYZE);
  ASSERT_TRUE(session.WaitIdle());
  ASSERT_TRUE(session.OnUi([](CSorvadeDlg& d) { return d.HasResult(); }));
}

TEST(MainDialogReportViews, TheListIsFilledOncePerChangeOfContentAndTheViewsOnlyWhenShown) {
  TempImage image(L"views_orphans.img", app_testing::OrphanedLongNamesVolume(kFindings));
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    const auto page = [&](int bar, int item) {
      SelectNavItem(session.dialog(), bar, item);
      session.Settle();
    };
    struct Step {
      const char* action;
      std::function<void()> run;
      std::uint64_t fills;
      std::uint64_t text_sets;
      std::uint64_t json_sets;
    };
    const Step steps[] = {
        // On the Analysis page the text and JSON views are hidden.
        {"a result arrives", [&] { Analyze(session); }, 1, 0, 0},
        {"View full report", [&] { session.Click(IDC_VIEW_REPORT); }, 0, 0, 0},
        {"Issues view", [&] { session.Click(IDC_VIEW_ISSUES); }, 0, 0, 0},
        {"Summary view", [&] { session.Click(IDC_VIEW_SUMMARY); }, 0, 0, 0},
        {"Text report view", [&] { session.Click(IDC_VIEW_TEXT); }, 0, 1, 0},
        {"JSON view", [&] { session.Click(IDC_VIEW_JSON); }, 0, 0, 1},
        {"Text report view again", [&] { session.Click(IDC_VIEW_TEXT); }, 0, 0, 0},
        {"JSON view again", [&] { session.Click(IDC_VIEW_JSON); }, 0, 0, 0},
        {"Issues view again", [&] { session.Click(IDC_VIEW_ISSUES); }, 0, 0, 0},
        // The help text takes the text view, which gets the report back when it shows it.
        {"Help page", [&] { page(IDC_NAV_SECONDARY, 4); }, 0, 1, 0},
        {"Report page", [&] { page(IDC_NAV_PRIMARY, 2); }, 0, 0, 0},
        {"Text report view after Help", [&] { session.Click(IDC_VIEW_TEXT); }, 0, 1, 0},
        // A new report language: new documents, the view back at the summary.
        {"report language Bilingual", [&] { session.Select(IDC_REPORT_LANGUAGE, 2); }, 1, 0, 0},
        {"Settings page", [&] { page(IDC_NAV_SECONDARY, 3); }, 0, 0, 0},
        {"interface language English", [&] { session.Select(IDC_UI_LANGUAGE, 1); }, 1, 0, 0},
        {"interface language Chinese", [&] { session.Select(IDC_UI_LANGUAGE, 0); }, 1, 0, 0},
        {"Analysis page", [&] { page(IDC_NAV_PRIMARY, 0); }, 0, 0, 0},
        {"Report page again", [&] { page(IDC_NAV_PRIMARY, 2); }, 0, 0, 0},
        {"Text report view in Bilingual", [&] { session.Click(IDC_VIEW_TEXT); }, 0, 1, 0},
        {"JSON view in Bilingual", [&] { session.Click(IDC_VIEW_JSON); }, 0, 0, 1},
        // A new run empties the list, its result fills it.
        {"Start analysis", [&] { page(IDC_NAV_PRIMARY, 0); Analyze(session); }, 2, 0, 0},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.action);
      const CSorvadeDlg::ReportViewWork before = Work(session);
      step.run();
      const CSorvadeDlg::ReportViewWork after = Work(session);
      EXPECT_EQ(after.issue_list_fills - before.issue_list_fills, step.fills);
      EXPECT_EQ(after.text_view_sets - before.text_view_sets, step.text_sets);
      EXPECT_EQ(after.json_view_sets - before.json_view_sets, step.json_sets);
    }
    // Hidden, the views hold nothing to lay out.
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), L"");
    EXPECT_EQ(session.Text(IDC_JSON_REPORT), L"");
    session.PressEscape();
  });
}

TEST(MainDialogReportViews, TheListShowsTheRowsOfEachViewInTheInterfaceLanguage) {
  TempImage image(L"views_rows.img", app_testing::OrphanedLongNamesVolume(kFindings));
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    EXPECT_EQ(Rows(session), (std::vector<Row>{{L"说明", L"尚无报告", L"请先完成一次检测。"}}));
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    Analyze(session);
    session.Click(IDC_VIEW_REPORT);

    // The summary: every result row, the findings among them.
    const std::vector<Row> summary = Rows(session);
    EXPECT_EQ(OrphanRows(summary), kFindings);
    EXPECT_EQ(ColumnTitle(session, 0), L"类别");
    // Looking for a line, as typing in the list does, finds it by its category.
    const std::wstring details = summary.back()[0];
    const auto first_details =
        std::find_if(summary.begin(), summary.end(), [&](const Row& row) { return row[0] == details; }) - summary.begin();
    ASSERT_GT(first_details, 0);
    LVFINDINFOW find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.psz = details.c_str();
    EXPECT_EQ(::SendMessageW(FindItem(session.dialog(), IDC_ISSUE_LIST), LVM_FINDITEMW, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(&find)),
              first_details);
    // The issues view: the findings and the other problem rows only.
    session.Click(IDC_VIEW_ISSUES);
    const std::vector<Row> issues = Rows(session);
    EXPECT_EQ(OrphanRows(issues), kFindings);
    EXPECT_LT(issues.size(), summary.size());
    for (const Row& row : issues) EXPECT_NE(std::find(summary.begin(), summary.end(), row), summary.end());

    // A reader with a small buffer gets the cell cut to it.
    HWND list = FindItem(session.dialog(), IDC_ISSUE_LIST);
    const std::wstring result = Cell(list, 0, 2);
    ASSERT_GT(result.size(), 5u);
    EXPECT_EQ(Cell(list, 0, 2, 6), result.substr(0, 5));

    // The titles follow the interface language, the rows the report language.
    SelectNavItem(session.dialog(), IDC_NAV_SECONDARY, 3);
    session.Select(IDC_UI_LANGUAGE, 1);
    SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 2);
    session.Settle();
    EXPECT_EQ(ColumnTitle(session, 0), L"Category");
    EXPECT_EQ(ColumnTitle(session, 1), L"Item");
    EXPECT_EQ(ColumnTitle(session, 2), L"Result / explanation");
    EXPECT_EQ(Rows(session), summary);
    session.PressEscape();
  });
}

}  // namespace
