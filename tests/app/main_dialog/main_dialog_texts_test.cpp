// Every text of the window follows the interface language at the moment it
// is shown: after switching to English no label, button, navigation item or
// card on any page shows Chinese, before a run, after an analysis and after
// a screening; the report views keep the report language; switching back
// brings the Chinese texts back; the Help text changes with the language
// while it is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pages/page_texts.h"
#include "app/promotion/disk_promotion_card.h"
#include "controls/navbar/nav_bar.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/controls/support/theme_scope.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FindItem;

bool HasChinese(const std::wstring& text) {
  for (wchar_t ch : text) {
    if ((ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xF900 && ch <= 0xFAFF) || (ch >= 0xFF00 && ch <= 0xFFEF) ||
        (ch >= 0x2460 && ch <= 0x24FF)) {
      return true;
    }
  }
  return false;
}

// The views that show a report in the report language, not in the window's.
bool ShowsAReport(int id) {
  return id == IDC_TEXT_REPORT || id == IDC_JSON_REPORT || id == IDC_SUMMARY_TEXT || id == IDC_ISSUE_LIST;
}

struct Found {
  int id;
  std::wstring text;
};

BOOL CALLBACK Collect(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<std::vector<Found>*>(context);
  const int id = ::GetDlgCtrlID(window);
  HWND parent = ::GetParent(window);
  // Inside a report view or a list (its header), the report language rules.
  if (ShowsAReport(id) || (parent != nullptr && ShowsAReport(::GetDlgCtrlID(parent)))) return TRUE;
  found->push_back({id, qorvex::testing::WindowText(window)});
  return TRUE;
}

// Every window text of the dialog (shown or not), the navigation items and
// the promotion card's language; read on the UI thread.
std::vector<Found> Texts(const MainDialogSession& session) {
  return session.OnUi([&](CSorvadeDlg& dialog) {
    std::vector<Found> found;
    found.push_back({0, qorvex::testing::WindowText(dialog.GetSafeHwnd())});
    ::EnumChildWindows(dialog.GetSafeHwnd(), Collect, reinterpret_cast<LPARAM>(&found));
    for (int bar : {IDC_NAV_PRIMARY, IDC_NAV_SECONDARY}) {
      auto* nav = static_cast<Veltkit::CVeltNavBar*>(CWnd::FromHandlePermanent(FindItem(dialog.GetSafeHwnd(), bar)));
      for (int k = 0; nav != nullptr && k < nav->GetItemCount(); ++k) found.push_back({bar, nav->GetItem(k)->text});
    }
    return found;
  });
}

void ExpectNoChinese(const MainDialogSession& session, const std::string& where) {
  SCOPED_TRACE(where);
  for (const Found& found : Texts(session)) {
    EXPECT_FALSE(HasChinese(found.text)) << "control " << found.id;
  }
}

void EveryPageInEnglish(const MainDialogSession& session, const std::string& state) {
  static const char* const kPages[] = {"analysis", "screening", "report", "settings", "help"};
  for (int page = 0; page < 5; ++page) {
    qorvex::testing::SelectNavItem(session.dialog(), page < 3 ? IDC_NAV_PRIMARY : IDC_NAV_SECONDARY, page);
    session.Settle();
    ExpectNoChinese(session, state + ", " + kPages[page] + " page");
  }
}

TEST(MainDialogTexts, InEnglishNoWindowTextIsChineseOnAnyPageBeforeOrAfterARun) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  TempImage fat32(L"texts_fat32.img", app_testing::Fat32Volume());
  TempImage halves(L"texts_halves.img", app_testing::RepeatingHalves());
  ASSERT_TRUE(fat32.written && halves.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    // The report language stays Chinese: the views are not the window's texts.
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_TRUE(session.OnUi([](CSorvadeDlg& d) {
      auto* card = static_cast<DiskPromotionCard*>(CWnd::FromHandlePermanent(FindItem(d.GetSafeHwnd(), IDC_PROMOTION_CARD)));
      return card != nullptr && card->english();
    }));
    EveryPageInEnglish(session, "no run");

    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, fat32.path));
    qorvex::testing::SendButtonPress(FindItem(session.dialog(), IDC_COLLECT_FILE_LIST));
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(session.WaitIdle());
    EveryPageInEnglish(session, "after an analysis");
    EXPECT_TRUE(HasChinese(session.OnUi([](CSorvadeDlg& d) { return d.GetTextReport(); })))
        << "the report stays in the report language";

    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, halves.path));
    session.Click(IDC_SCREEN_CAPACITY);
    ASSERT_TRUE(session.WaitIdle());
    EveryPageInEnglish(session, "after a screening");

    // Back to Chinese on the Help page: its text changes with it, and so does the rest.
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), HelpText(true));
    session.Select(IDC_UI_LANGUAGE, 0);
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), HelpText(false));
    EXPECT_EQ(session.Text(1200), L"帮助与说明");
    EXPECT_EQ(session.Text(IDC_ANALYZE), L"开始检测");
    EXPECT_EQ(session.Text(1253), L"整盘写入验证");
    EXPECT_EQ(qorvex::testing::WindowText(session.dialog()), L"Sorvader 免费版");
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_EQ(session.Text(IDC_TEXT_REPORT), HelpText(true));
    session.PressEscape();
  });
}

TEST(MainDialogTexts, PageTitlesButtonsAndTheBudgetLineInBothLanguages) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    struct Expected {
      int page;
      const wchar_t* chinese;
      const wchar_t* english;
    };
    const Expected titles[] = {{0, L"磁盘检测", L"Disk analysis"},
                               {1, L"容量筛查", L"Capacity screening"},
                               {2, L"检测报告", L"Analysis report"},
                               {3, L"设置", L"Settings"},
                               {4, L"帮助与说明", L"Help"}};
    for (int language = 0; language < 2; ++language) {
      session.Select(IDC_UI_LANGUAGE, language);
      for (const Expected& title : titles) {
        qorvex::testing::SelectNavItem(session.dialog(), title.page < 3 ? IDC_NAV_PRIMARY : IDC_NAV_SECONDARY,
                                       title.page);
        session.Settle();
        EXPECT_EQ(session.Text(1200), language == 1 ? title.english : title.chinese) << title.page;
      }
    }
    // English now.
    EXPECT_EQ(session.Text(1246), L"Default read budget: 64 MiB; time budget: 30 s. Faulty devices may respond late.");
    EXPECT_EQ(session.Text(IDC_SCREEN_CAPACITY), L"Screen capacity");
    EXPECT_EQ(session.Text(IDC_BRAND), L"Website  www.example.com");
    EXPECT_EQ(session.Text(1217), L"S O R V A D E R");
    // The theme choices keep the one made across a language change.
    session.Select(IDC_THEME_MODE, 1);
    session.Select(IDC_UI_LANGUAGE, 0);
    EXPECT_EQ(::SendMessageW(FindItem(session.dialog(), IDC_THEME_MODE), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(session.Text(IDC_THEME_MODE), L"浅色");
    EXPECT_EQ(session.Text(1246), L"默认最多请求读取 64 MiB，耗时预算 30 秒。故障设备可能延迟返回。");
    session.PressEscape();
  });
}

}  // namespace
