// The owner-drawn pages over the template: the content host holds the page
// controls and passes their commands, notifications, owner-draw and colour
// requests to the dialog, so that every handler and every surface works as
// before the move; fonts follow the window's DPI; the brand picture must be
// a 32-bit one or the window does not come up.
#include <gtest/gtest.h>

#include <string>

#include "app/pages/png_resource.h"
#include "controls/system/system_facts.h"
#include "controls/theme/surface_color.h"
#include "controls/theme/theme_manager.h"
#include "controls/typography/typography.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/controls/support/test_dialog.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/framework/error_recorder.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using qorvex::testing::FindItem;
using Veltkit::ColorRole;

HWND Host(const MainDialogSession& session) { return FindItem(session.dialog(), IDC_CONTENT_HOST); }

// The middle of a control's left end, on the screen: its body, clear of the
// centred text and of the rounded corners.
COLORREF BodyPixel(HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  return veltkit_testing::ScreenPixel(rect.left + 6, (rect.top + rect.bottom) / 2);
}

// The test build of the program's resources with a 24-bit brand picture
// (tests/app_bad_logo), beside the test program.
std::wstring BadLogoModule() {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring path(self);
  return path.substr(0, path.find_last_of(L'\\') + 1) + L"app_bad_logo.dll";
}

int Luminance(COLORREF color) { return (GetRValue(color) * 3 + GetGValue(color) * 6 + GetBValue(color)) / 10; }

TEST(MainDialogPages, TheHostTakesThePageControlsAndTheSelectByRowStaysHidden) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND host = Host(session);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(::GetParent(host), session.dialog());
    EXPECT_EQ(qorvex::testing::WindowText(host), L"检测内容");
    EXPECT_NE(::GetWindowLongPtrW(host, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
    for (int id : {IDC_TARGET, IDC_UI_LANGUAGE, IDC_REPORT_LANGUAGE, IDC_TIMEOUT, IDC_CAPACITY_CHECK,
                   IDC_INTEGRITY_CHECK, IDC_COLLECT_FILE_LIST, IDC_REFRESH, IDC_OPEN_IMAGE, IDC_ANALYZE,
                   IDC_SCREEN_CAPACITY, IDC_CANCEL_TASK, IDC_PROGRESS, IDC_IMAGE_PATH, IDC_REPORT_TABS, IDC_TEXT_REPORT,
                   IDC_COPY, IDC_EXPORT_TXT, IDC_EXPORT_JSON, IDC_EXPORT_CSV, IDC_STATUS, IDC_JSON_REPORT,
                   IDC_SUMMARY_TEXT, IDC_CHOOSE_TARGET, IDC_ISSUE_LIST, 1200, 1253}) {
      EXPECT_EQ(::GetParent(FindItem(session.dialog(), id)), host) << id;
    }
    for (int id : {IDC_NAV_PRIMARY, IDC_NAV_SECONDARY, IDC_PROMOTION_CARD, IDC_BRAND, IDC_CONTENT_SCROLLBAR, 1217,
                   1218}) {
      EXPECT_EQ(::GetParent(FindItem(session.dialog(), id)), session.dialog()) << id;
    }
    for (int id : {IDC_SELECT_BY_LABEL, IDC_SELECT_BY, IDC_TARGET_LABEL, IDC_UI_LANGUAGE_LABEL,
                   IDC_REPORT_LANGUAGE_LABEL, IDC_TIMEOUT_LABEL, IDC_REPORT_TABS}) {
      EXPECT_FALSE(::IsWindowVisible(FindItem(session.dialog(), id))) << id;
    }
    session.PressEscape();
  });
}

TEST(MainDialogPages, CommandsAndNotificationsOfTheMovedControlsReachTheirHandlers) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND host = Host(session);
    // A button's BN_CLICKED, sent to its parent the host as the button sends it.
    HWND settings = FindItem(session.dialog(), IDC_SCAN_SETTINGS);
    ::SendMessageW(host, WM_COMMAND, MAKEWPARAM(IDC_SCAN_SETTINGS, BN_CLICKED), reinterpret_cast<LPARAM>(settings));
    session.Settle();
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), IDC_THEME_MODE)));
    EXPECT_EQ(session.Text(1200), L"设置");

    // A combo's CBN_SELCHANGE: the theme combo switches the program to dark.
    qorvex::testing::SelectComboEntry(session.dialog(), IDC_THEME_MODE, 2);
    session.Settle();
    EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetTheme(); }), Veltkit::Theme::Dark);
    qorvex::testing::SelectComboEntry(session.dialog(), IDC_THEME_MODE, 1);
    session.Settle();
    EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) { return d.GetTheme(); }), Veltkit::Theme::Light);

    // The hidden tab's TCN_SELCHANGE: the Report page shows the JSON view.
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 2);
    session.Settle();
    HWND tabs = FindItem(session.dialog(), IDC_REPORT_TABS);
    ::SendMessageW(tabs, TCM_SETCURSEL, 3, 0);
    NMHDR change{tabs, static_cast<UINT_PTR>(IDC_REPORT_TABS), TCN_SELCHANGE};
    ::SendMessageW(host, WM_NOTIFY, IDC_REPORT_TABS, reinterpret_cast<LPARAM>(&change));
    session.Settle();
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), IDC_JSON_REPORT)));
    EXPECT_FALSE(::IsWindowVisible(FindItem(session.dialog(), IDC_ISSUE_LIST)));
    session.PressEscape();
  });
}

// A click of the mouse in the middle of a control, its messages as the
// control takes them from its queue: the control itself turns them into its
// notification.  (Not through the real pointer: what this test is after is
// the control's notification reaching its handler through the host.)
void ClickCentre(const MainDialogSession& session, HWND control) {
  ASSERT_NE(control, nullptr);
  RECT rect{};
  ::GetClientRect(control, &rect);
  qorvex::testing::PostClick(control, {rect.right / 2, rect.bottom / 2});
  session.Settle();
}

// The moved controls driven the way a user drives them, each sending its own
// notification from inside the host: every handler still answers.
TEST(MainDialogPages, TheMovedControlsDrivenByMouseAndKeysReachTheirHandlers) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  app_testing::TempImage fat32(L"driven_fat32.img", app_testing::Fat32Volume());
  ASSERT_TRUE(fat32.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    // A click on the "Image file" segment opens the file dialog; the image
    // chosen there becomes the target.
    ASSERT_NO_FATAL_FAILURE(ClickCentre(session, FindItem(session.dialog(), IDC_OPEN_IMAGE)));
    HWND file_dialog = session.Popup();
    ASSERT_NE(file_dialog, nullptr);
    ASSERT_TRUE(qorvex::testing::AnswerFileDialog(file_dialog, fat32.path));
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(file_dialog));
    session.Settle();
    EXPECT_EQ(session.Text(1223), fat32.path);
    EXPECT_EQ(session.Text(1233), L"只读镜像");

    // "Start analysis" clicked as the button itself reports a click: the
    // button notifies the host, which hands it on.
    ::SendMessageW(FindItem(session.dialog(), IDC_ANALYZE), BM_CLICK, 0, 0);
    ASSERT_TRUE(qorvex::testing::WaitFor(
        [&] { return session.OnUi([](CSorvadeDlg& d) { return d.HasResult() && !d.IsBusy(); }); }));
    EXPECT_EQ(session.Text(1210), L"检测完成");

    // A click on "Scan settings" opens the Settings page, where the arrow
    // key in the interface-language list switches the window to English.
    ASSERT_NO_FATAL_FAILURE(ClickCentre(session, FindItem(session.dialog(), IDC_SCAN_SETTINGS)));
    EXPECT_EQ(session.Text(1200), L"设置");
    HWND language = FindItem(session.dialog(), IDC_UI_LANGUAGE);
    ASSERT_TRUE(::IsWindowVisible(language));
    ::SendMessageW(language, WM_KEYDOWN, VK_DOWN, 0);
    session.Settle();
    EXPECT_EQ(session.Text(1200), L"Settings");

    // On the Report page the arrow key in the report-view tabs turns from the
    // summary to the issues list.
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 2);
    session.Settle();
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), 1212)));
    ::SendMessageW(FindItem(session.dialog(), IDC_REPORT_TABS), WM_KEYDOWN, VK_RIGHT, 0);
    session.Settle();
    EXPECT_TRUE(::IsWindowVisible(FindItem(session.dialog(), IDC_ISSUE_LIST)));
    EXPECT_FALSE(::IsWindowVisible(FindItem(session.dialog(), 1212)));
    // A click on the "Text report" segment shows the text view with the report.
    ASSERT_NO_FATAL_FAILURE(ClickCentre(session, FindItem(session.dialog(), IDC_VIEW_TEXT)));
    HWND text = FindItem(session.dialog(), IDC_TEXT_REPORT);
    EXPECT_TRUE(::IsWindowVisible(text));
    EXPECT_NE(qorvex::testing::WindowText(text).find(L"FAT32"), std::wstring::npos);
    session.PressEscape();
  });
}

TEST(MainDialogPages, OwnerDrawnControlsOfTheHostPaintThroughTheDialog) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    // WM_DRAWITEM: the accent button and the combo field are the library's.
    const COLORREF accent = Veltkit::GetThemeColor(ColorRole::AccentFill, Veltkit::Theme::Light, nullptr);
    EXPECT_EQ(BodyPixel(FindItem(session.dialog(), IDC_ANALYZE)), accent);
    // WM_MEASUREITEM: the rows of a combo made inside the host have the library's height.
    HWND theme_combo = FindItem(session.dialog(), IDC_THEME_MODE);
    EXPECT_EQ(::SendMessageW(theme_combo, CB_GETITEMHEIGHT, 0, 0), 32);

    // WM_CTLCOLORSTATIC of a read-only view: the Help text sits on the dark
    // reading surface in the dark theme, not on the system's white.
    qorvex::testing::SelectComboEntry(session.dialog(), IDC_THEME_MODE, 2);
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_SECONDARY, 4);
    session.Settle();
    HWND help = FindItem(session.dialog(), IDC_TEXT_REPORT);
    ASSERT_TRUE(::IsWindowVisible(help));
    RECT rect{};
    ::GetWindowRect(help, &rect);
    EXPECT_LT(Luminance(veltkit_testing::ScreenPixel(rect.left + 4, rect.bottom - 4)), 96);
    qorvex::testing::SelectComboEntry(session.dialog(), IDC_THEME_MODE, 1);
    session.Settle();
    session.PressEscape();
  });
}

TEST(MainDialogPages, TheSurfaceUnderEachControlIsItsPagesColour) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    const UINT message = Veltkit::GetSurfaceColorMessage();
    ASSERT_NE(message, 0u);
    struct Case {
      int id;
      ColorRole role;
    };
    const Case cases[] = {
        {IDC_TARGET, ColorRole::ControlFill},           {IDC_ANALYZE, ColorRole::ControlFill},
        {IDC_TEXT_REPORT, ColorRole::ControlFill},      {IDC_JSON_REPORT, ColorRole::ControlFill},
        {IDC_CHOOSE_TARGET, ColorRole::ControlFill},    {IDC_THEME_MODE, ColorRole::ControlFill},
        {IDC_VIEW_JSON, ColorRole::ControlFill},        {IDC_REPORT_LANGUAGE, ColorRole::LayerBackground},
        {IDC_COPY, ColorRole::LayerBackground},         {IDC_EXPORT_CSV, ColorRole::LayerBackground},
        {IDC_WRITE_VERIFICATION, ColorRole::LayerBackground}, {IDC_MODE_PHYSICAL_DISK, ColorRole::WindowBackground},
        {IDC_OPEN_IMAGE, ColorRole::WindowBackground},  {IDC_BRAND, ColorRole::WindowBackground},
    };
    for (const Case& c : cases) {
      HWND control = FindItem(session.dialog(), c.id);
      // Asked of the control's parent, as the control asks it.
      const LRESULT reply = ::SendMessageW(::GetParent(control), message, reinterpret_cast<WPARAM>(control), 0);
      COLORREF color = 0;
      ASSERT_TRUE(Veltkit::DecodeSurfaceColorReply(reply, &color)) << c.id;
      const COLORREF expected = session.OnUi([&](CSorvadeDlg& d) { return d.GetPalette().GetColor(c.role, d.GetTheme()); });
      EXPECT_EQ(color, expected) << c.id;
    }
    session.PressEscape();
  });
}

TEST(MainDialogPages, ANewDpiRemakesTheFixedPitchFontAndEveryFont) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND json = FindItem(session.dialog(), IDC_JSON_REPORT);
    auto json_font = [&] {
      LOGFONTW font{};
      ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(json, WM_GETFONT, 0, 0)), sizeof font, &font);
      return font;
    };
    const LOGFONTW before = json_font();
    EXPECT_EQ(std::wstring(before.lfFaceName), L"Consolas");
    EXPECT_EQ(before.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    session.OnUi([](CSorvadeDlg& d) {
      Veltkit::internal::TestSystemFacts().dpi = 144;
      RECT window{};
      d.GetWindowRect(&window);
      return d.SendMessage(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&window));
    });
    session.Settle();
    const LOGFONTW after = json_font();
    EXPECT_EQ(std::wstring(after.lfFaceName), L"Consolas");
    EXPECT_EQ(after.lfHeight, ::MulDiv(before.lfHeight, 144, 96));
    const HFONT title = session.OnUi([](CSorvadeDlg&) { return Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Title, 144); });
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(FindItem(session.dialog(), 1200), WM_GETFONT, 0, 0)), title);
    const HFONT caption = session.OnUi([](CSorvadeDlg&) { return Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, 144); });
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(FindItem(session.dialog(), IDC_STATUS), WM_GETFONT, 0, 0)), caption);
    session.PressEscape();
  });
}

TEST(MainDialogPages, ThePngLoaderTakesOnly32BitPictures) {
  CImage image;
  EXPECT_TRUE(LoadPngResource(image, ::GetModuleHandleW(nullptr), IDB_BRAND));
  EXPECT_EQ(image.GetBPP(), 32);
  EXPECT_EQ(image.GetWidth(), 1254);
  // Missing: nothing, and whatever the image held is gone.
  EXPECT_FALSE(LoadPngResource(image, ::GetModuleHandleW(nullptr), 4711));
  EXPECT_TRUE(image.IsNull());

  HMODULE bad =
      ::LoadLibraryExW(BadLogoModule().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(bad, nullptr) << "app_bad_logo.dll must lie beside the tests";
  EXPECT_FALSE(LoadPngResource(image, bad, IDB_BRAND));
  EXPECT_TRUE(image.IsNull());
  ::FreeLibrary(bad);
}

// The resources of the program with a brand picture of 24 bits a pixel:
// the window does not come up, and says why.
TEST(MainDialogPages, ALogoThatIsNot32BitFailsTheStartUp) {
  HMODULE bad = ::LoadLibraryW(BadLogoModule().c_str());
  ASSERT_NE(bad, nullptr) << "app_bad_logo.dll must lie beside the tests";
  qorvex::testing::ErrorRecorder errors;
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(bad);
  INT_PTR result = 0;
  {
    CSorvadeDlg dialog;
    result = dialog.DoModal();
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  }
  AfxSetResourceHandle(previous == ::GetModuleHandleW(nullptr) ? nullptr : previous);
  ::FreeLibrary(bad);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(errors.Reports().size(), 1u);
  // No window of the dialog is left behind.
  EXPECT_EQ(::FindWindowW(L"#32770", L"Sorvader 免费版"), nullptr);
  EXPECT_EQ(::FindWindowW(L"#32770", L"Sorvader"), nullptr);
}

}  // namespace
