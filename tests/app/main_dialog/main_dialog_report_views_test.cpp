// The Report page's views with a result of many findings: the issues list
// is filled once per change of what it shows, never for a switch of view or
// page, and reads its rows from the window's lines; the text and JSON views
// get a text only when they show it and it changed.  A long text comes into
// its view in slices while the window answers: the tests hold the views'
// timers and let the slices come when they choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/pages/disk_text_view.h"
#include "app/pages/text_fill.h"
#include "app/reports/report_documents.h"
#include "engine/core/text.h"
#include "report/grid_rendering.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FindItem;
using qorvex::testing::SelectNavItem;

constexpr std::uint32_t kFindings = 12;
// Enough for a summary, a text report and a JSON report too long to go into
// their views at once.
constexpr std::uint32_t kManyFindings = 600;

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

bool Filling(const MainDialogSession& session) {
  return session.OnUi([](CSorvadeDlg& d) { return d.ViewsFilling(); });
}

void HoldFills(const MainDialogSession& session, bool hold) {
  session.OnUi([hold](CSorvadeDlg& d) {
    d.HoldViewFills(hold);
    return true;
  });
}

// The name of the orphaned entry of finding `i` (OrphanedLongNamesVolume).
std::wstring OrphanName(std::uint32_t i) {
  std::wstring number = std::to_wstring(i);
  return L"lost" + std::wstring(5 - number.size(), L'0') + number + L".dat";
}

std::size_t Occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// One detail line for each finding, which names its entry; the names of
// the others only there: no slice came twice or went missing.  (The check's
// own line names the first entry too.)
void ExpectEachFindingOnce(const std::wstring& summary, std::uint32_t findings) {
  EXPECT_EQ(Occurrences(summary, L"OrphanLfn"), findings);
  for (std::uint32_t i = 1; i < findings; ++i) ASSERT_EQ(Occurrences(summary, OrphanName(i)), 1u) << i;
  EXPECT_EQ(Occurrences(summary, OrphanName(findings)), 0u);
}

// Gives the summary view its slices one by one, `check` after each, until
// the views are filled; a fill takes fewer slices than its text has lines.
void TickSummaryUntilFilled(const MainDialogSession& session, const std::function<void(const std::wstring&)>& check) {
  HWND summary = FindItem(session.dialog(), IDC_SUMMARY_TEXT);
  for (int slice = 0; slice < 10000 && Filling(session); ++slice) {
    ::SendMessageW(summary, WM_TIMER, DiskTextView::kFillTimer, 0);
    check(session.Text(IDC_SUMMARY_TEXT));
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_FALSE(Filling(session)) << "the fill did not end";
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

TEST(MainDialogReportViews, TheWindowAnswersWhileALongTextComesIntoItsView) {
  TempImage image(L"views_long.img", app_testing::OrphanedLongNamesVolume(kManyFindings));
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    HoldFills(session, true);
    Analyze(session);
    // The summary on the Analysis page has its first screens.
    ASSERT_TRUE(Filling(session));
    EXPECT_NE(session.Text(IDC_SUMMARY_TEXT).find(OrphanName(0)), std::wstring::npos);
    EXPECT_EQ(session.Text(IDC_SUMMARY_TEXT).find(OrphanName(kManyFindings - 1)), std::wstring::npos);

    // Meanwhile the window takes the user's clicks: the Report page, its
    // text view, which gets one text however many slices it comes in.
    const CSorvadeDlg::ReportViewWork before = Work(session);
    session.Click(IDC_VIEW_REPORT);
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), IDC_ISSUE_LIST)));
    session.Click(IDC_VIEW_TEXT);
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), IDC_TEXT_REPORT)));
    const std::wstring text_report = ToCrLf(session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); }));
    ASSERT_GT(static_cast<std::size_t>(std::count(text_report.begin(), text_report.end(), L'\n')), kTextFillAtOnceLines);
    const std::size_t shown = session.Text(IDC_TEXT_REPORT).size();
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, text_report.size());
    session.Click(IDC_VIEW_TEXT);
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT).size(), shown);
    EXPECT_EQ(Work(session).text_view_sets - before.text_view_sets, 1u);

    // Let go, the views end with their whole texts.
    HoldFills(session, false);
    ASSERT_TRUE(qorvex::testing::WaitFor([&] { return !Filling(session); }, qorvex::testing::kPatienceMs));
    EXPECT_TRUE(session.Text(IDC_TEXT_REPORT) == text_report);
    ExpectEachFindingOnce(session.Text(IDC_SUMMARY_TEXT), kManyFindings);
    session.Click(IDC_VIEW_JSON);
    ASSERT_TRUE(qorvex::testing::WaitFor([&] { return !Filling(session); }, qorvex::testing::kPatienceMs));
    const std::wstring json = session.OnUi([](CSorvadeDlg& d) {
      return ToCrLf(qorvex::Utf8ToWide(qorvex::PrettyPrintJson(d.GetJsonReport())));
    });
    EXPECT_TRUE(session.Text(IDC_JSON_REPORT) == json);
    EXPECT_EQ(Work(session).json_view_sets - before.json_view_sets, 1u);
    session.PressEscape();
  });
}

TEST(MainDialogReportViews, ANewTextForAViewWinsOverTheOneStillComing) {
  TempImage many(L"views_new_many.img", app_testing::OrphanedLongNamesVolume(kManyFindings));
  constexpr std::uint32_t kFewer = kManyFindings - 150;
  TempImage fewer(L"views_new_fewer.img", app_testing::OrphanedLongNamesVolume(kFewer));
  ASSERT_TRUE(many.written && fewer.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    HoldFills(session, true);
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, many.path));
    Analyze(session);
    ASSERT_TRUE(Filling(session));
    ASSERT_NE(session.Text(IDC_SUMMARY_TEXT).find(L"[警告]"), std::wstring::npos);

    // Another interface language: the summary comes in English from its start.
    SelectNavItem(session.dialog(), IDC_NAV_SECONDARY, 3);
    session.Settle();
    session.Select(IDC_UI_LANGUAGE, 1);
    SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 0);
    session.Settle();
    ASSERT_TRUE(Filling(session));
    TickSummaryUntilFilled(session, [](const std::wstring& summary) {
      ASSERT_EQ(summary.find(L"[警告]"), std::wstring::npos);
      ASSERT_NE(summary.find(L"[Warning]"), std::wstring::npos);
    });
    ExpectEachFindingOnce(session.Text(IDC_SUMMARY_TEXT), kManyFindings);

    // Another result while the summary of the last one still comes.
    Analyze(session);
    ASSERT_TRUE(Filling(session));
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, fewer.path));
    Analyze(session);
    TickSummaryUntilFilled(session, [&](const std::wstring& summary) {
      ASSERT_EQ(summary.find(OrphanName(kFewer)), std::wstring::npos);
    });
    ExpectEachFindingOnce(session.Text(IDC_SUMMARY_TEXT), kFewer);
    session.PressEscape();
  });
}

TEST(MainDialogReportViews, EscapeWhileATextStillComesClosesTheWindow) {
  TempImage image(L"views_close.img", app_testing::OrphanedLongNamesVolume(kManyFindings));
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  const INT_PTR result = RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    HoldFills(session, true);
    Analyze(session);
    session.Click(IDC_VIEW_REPORT);
    session.Click(IDC_VIEW_JSON);
    ASSERT_TRUE(Filling(session));
    session.PressEscape();
    EXPECT_TRUE(session.Closed());
  });
  EXPECT_EQ(result, IDCANCEL);
}

}  // namespace
