// The pages of the real window as they are placed: at every width breakpoint
// and at 96 and 144 DPI, in Chinese and in English, on every page, empty,
// after an analysis and after a screening, no shown control overlaps another
// or leaves its page, and no text is shortened where it has room; the wheel
// scrolls the content 64 DIP a notch over the host only; the keyboard focus
// scrolls its control into view; a control that a page change hides gives
// the focus to the navigation.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "controls/button/button.h"
#include "controls/button/button_look.h"
#include "controls/check_box/check_box.h"
#include "controls/check_box/check_box_look.h"
#include "controls/label/label_look.h"
#include "controls/label/static.h"
#include "controls/navbar/nav_bar.h"
#include "controls/navbar/nav_bar_model.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"
#include "tests/controls/support/theme_scope.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FindItem;

constexpr int kWidths[] = {519, 520, 899, 900, 999, 1000, 1100};

// The sweep sizes the window below its minimum track size.
LRESULT CALLBACK AnySize(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
  if (message == WM_GETMINMAXINFO) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize = {1, 1};
    info->ptMaxTrackSize = {8000, 8000};
  }
  return result;
}

struct Placed {
  int id;
  RECT rect;  // in the parent's client coordinates
};

std::vector<Placed> VisibleChildren(HWND parent) {
  std::vector<Placed> shown;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    shown.push_back({::GetDlgCtrlID(child), rect});
  }
  return shown;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A text's width in a window's own font, in pixels.
int TextWidth(HWND window, const std::wstring& text) {
  HDC dc = ::GetDC(window);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, previous);
  ::ReleaseDC(window, dc);
  return size.cx;
}

// The height a wrapped text takes in a width, in a window's own font.
int WrappedHeight(HWND window, const std::wstring& text, RECT area) {
  HDC dc = ::GetDC(window);
  HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
  ::DrawTextW(dc, text.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, previous);
  ::ReleaseDC(window, dc);
  return area.bottom - area.top;
}

// Labels whose texts name the target (its name and path): a long one is
// shortened by design, the badge and the size beside it keep their places.
bool NamesTheTarget(int id) { return id == 1232 || id == 1202 || id == 1223; }

// The texts that the shown buttons, check boxes, navigation items and (with
// `labels`) labels of a window shorten: wider than the room the control's
// own layout leaves them (a one-line text then ends in an ellipsis), or, for
// a wrapped label, taller than the label.  Read on the UI thread.
std::vector<std::string> CutTexts(HWND parent, UINT dpi, bool labels) {
  std::vector<std::string> cut;
  auto report = [&](HWND window, const std::wstring& text, int needs, int room) {
    std::string narrow;
    for (wchar_t ch : text) narrow += ch < 0x80 ? (ch == L'\n' ? '|' : static_cast<char>(ch)) : '?';
    cut.push_back(std::to_string(::GetDlgCtrlID(window)) + " \"" + narrow + "\" needs " + std::to_string(needs) +
                  " px, has " + std::to_string(room));
  };
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!::IsWindowVisible(child)) continue;
    RECT client{};
    ::GetClientRect(child, &client);
    const std::wstring text = qorvex::testing::WindowText(child);
    CWnd* object = CWnd::FromHandlePermanent(child);
    if (auto* button = dynamic_cast<Veltkit::CVeltButton*>(object)) {
      if (text.empty()) continue;
      const int width = TextWidth(child, text);
      const Veltkit::ButtonStyle& style = button->button_style();
      int room = 0;
      RECT plain{};
      if (Veltkit::UsesPlainTextContent(style)) {
        if (Veltkit::PlainTextRect(client, dpi, &plain)) room = plain.right - plain.left;
      } else {
        const Veltkit::ButtonContentLayout layout = Veltkit::LayoutButtonContent(style, client, dpi, true, width);
        room = layout.hasText ? layout.text.right - layout.text.left : 0;
      }
      if (width > room) report(child, text, width, room);
    } else if (dynamic_cast<Veltkit::CVeltCheckBox*>(object) != nullptr) {
      const Veltkit::CheckBoxGeometry geometry =
          Veltkit::ComputeCheckBoxGeometry(client, static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE)), dpi);
      const int width = TextWidth(child, text);
      const int room = geometry.text.right - geometry.text.left;
      if (width > room) report(child, text, width, room);
    } else if (auto* bar = dynamic_cast<Veltkit::CVeltNavBar*>(object)) {
      for (int i = 0; i < bar->GetItemCount(); ++i) {
        RECT item{};
        if (!bar->GetItemRect(i, &item)) continue;
        const Veltkit::NavBarMetrics& metrics = bar->metrics();
        const RECT room = Veltkit::NavTextRect(item, Veltkit::NavIconRect(item, dpi, metrics), dpi, metrics);
        // The rail of a narrow window shows the icons alone.
        if (room.right <= room.left) continue;
        const int width = TextWidth(child, bar->GetItem(i)->text);
        if (width > room.right - room.left) report(child, bar->GetItem(i)->text, width, room.right - room.left);
      }
    } else if (auto* label = dynamic_cast<Veltkit::CVeltStatic*>(object)) {
      if (!labels || text.empty() || NamesTheTarget(::GetDlgCtrlID(child))) continue;
      const RECT area = Veltkit::LabelTextRect(client, dpi);
      if ((label->layout_flags() & SS_ENDELLIPSIS) != 0) {
        const int width = TextWidth(child, text);
        if (width > area.right - area.left) report(child, text, width, area.right - area.left);
      } else {
        const int height = WrappedHeight(child, text, area);
        if (height > client.bottom) report(child, text, height, client.bottom);
      }
    }
  }
  return cut;
}

// The content scroll bar's range and position: content height - 1 and the offset, in DIP.
SCROLLINFO ContentScroll(HWND dialog) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::SendMessageW(FindItem(dialog, IDC_CONTENT_SCROLLBAR), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

class LayoutSweep {
 public:
  LayoutSweep(const MainDialogSession& session, UINT dpi) : session_(session), dpi_(dpi) {}

  int Scale(int dip) const { return ::MulDiv(dip, static_cast<int>(dpi_), 96); }

  void SetClientSize(int width_dip, int height_dip) const {
    session_.OnUi([&](CSorvadeDlg& dialog) {
      CRect window;
      CRect client;
      dialog.GetWindowRect(&window);
      dialog.GetClientRect(&client);
      dialog.SetWindowPos(nullptr, 0, 0, Scale(width_dip) + window.Width() - client.Width(),
                          Scale(height_dip) + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
      return 0;
    });
  }

  // Every page, the Report page in each view, at every width.
  void Sweep(const std::string& state) const {
    for (int width : kWidths) {
      SetClientSize(width, 760);
      for (int page = 0; page < 5; ++page) {
        qorvex::testing::SelectNavItem(session_.dialog(), page < 3 ? IDC_NAV_PRIMARY : IDC_NAV_SECONDARY, page);
        session_.Settle();
        for (int view = 0; view < (page == 2 ? 4 : 1); ++view) {
          if (page == 2) session_.Click(IDC_VIEW_SUMMARY + view);
          Check(width, state + ", " + std::to_string(width) + " DIP at " + std::to_string(dpi_) + ", page " +
                std::to_string(page) + ", view " + std::to_string(view));
        }
      }
    }
  }

 private:
  void Check(int width_dip, const std::string& name) const {
    SCOPED_TRACE(name);
    HWND dialog = session_.dialog();
    HWND host = FindItem(dialog, IDC_CONTENT_HOST);
    RECT client{};
    RECT host_client{};
    const SCROLLINFO scroll = ContentScroll(dialog);
    std::vector<Placed> frame;
    std::vector<Placed> content;
    session_.OnUi([&](CSorvadeDlg&) {
      ::GetClientRect(dialog, &client);
      ::GetClientRect(host, &host_client);
      frame = VisibleChildren(dialog);
      content = VisibleChildren(host);
      return 0;
    });

    // The window's own controls: inside the client, none over another.
    for (const Placed& p : frame) {
      EXPECT_GE(p.rect.left, 0) << p.id;
      EXPECT_LE(p.rect.right, client.right) << p.id;
      EXPECT_LE(p.rect.bottom, client.bottom) << p.id;
    }
    ExpectNoOverlap(frame, {});

    // The page: inside the host's width and the content's height, none
    // smaller than a pixel, none over another.  The right-aligned read-only
    // note sits on the full-width section heading by design.
    const int offset = Scale(scroll.nPos);
    const int content_bottom = Scale(scroll.nMax + 1);
    for (const Placed& p : content) {
      EXPECT_GT(p.rect.right - p.rect.left, 0) << p.id;
      EXPECT_GT(p.rect.bottom - p.rect.top, 0) << p.id;
      EXPECT_GE(p.rect.left, 0) << p.id;
      EXPECT_LE(p.rect.right, host_client.right) << p.id;
      EXPECT_GE(p.rect.top + offset, -1) << p.id;
      EXPECT_LE(p.rect.bottom + offset, content_bottom + 1) << p.id;
    }
    ExpectNoOverlap(content, {{1205, 1242}});

    // No text is shortened where the page has room for it.  Labels are
    // held to it from the window's smallest width (900 DIP) up; below it,
    // where the sweep goes only for the arithmetic, a long status line or
    // tile caption may wrap out of its label.
    const bool labels = width_dip >= 900;
    std::vector<std::string> cut;
    session_.OnUi([&](CSorvadeDlg&) {
      cut = CutTexts(dialog, dpi_, labels);
      const std::vector<std::string> inside = CutTexts(host, dpi_, labels);
      cut.insert(cut.end(), inside.begin(), inside.end());
      return 0;
    });
    for (const std::string& text : cut) ADD_FAILURE() << "shortened: " << text;
  }

  static void ExpectNoOverlap(const std::vector<Placed>& shown, const std::set<std::pair<int, int>>& allowed) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const int a = std::min(shown[i].id, shown[j].id);
        const int b = std::max(shown[i].id, shown[j].id);
        if (allowed.count({a, b}) != 0) continue;
        EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect)) << a << " and " << b;
      }
    }
  }

  const MainDialogSession& session_;
  UINT dpi_;
};

// At a DPI, in Chinese or in English.
class MainDialogLayout : public ::testing::TestWithParam<std::tuple<UINT, bool>> {};

TEST_P(MainDialogLayout, NoControlOverlapsAnotherOrLeavesItsPage) {
  const auto [dpi, english] = GetParam();
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light,
                                    veltkit_testing::KnownSystemWith([dpi = dpi](auto& facts) { facts.dpi = dpi; }));
  TempImage fat32(L"layout_fat32.img", app_testing::Fat32Volume());
  TempImage halves(L"layout_halves.img", app_testing::RepeatingHalves());
  ASSERT_TRUE(fat32.written && halves.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    session.OnUi([](CSorvadeDlg& d) { return ::SetWindowSubclass(d.GetSafeHwnd(), AnySize, 1, 0); });
    if (english) session.Select(IDC_UI_LANGUAGE, 1);
    const LayoutSweep sweep(session, dpi);
    sweep.Sweep("empty");

    sweep.SetClientSize(1100, 760);
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 0);
    session.Settle();
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, fat32.path));
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(session.WaitIdle());
    sweep.Sweep("after an analysis");

    sweep.SetClientSize(1100, 760);
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, halves.path));
    session.Click(IDC_SCREEN_CAPACITY);
    ASSERT_TRUE(session.WaitIdle());
    sweep.Sweep("after a screening");

    if (english) session.Select(IDC_UI_LANGUAGE, 0);
    session.OnUi([](CSorvadeDlg& d) { return ::RemoveWindowSubclass(d.GetSafeHwnd(), AnySize, 1); });
    session.PressEscape();
  });
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainDialogLayout, ::testing::Combine(::testing::Values(96u, 144u), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<UINT, bool>>& info) {
                           return std::to_string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_english" : "_chinese");
                         });

// The top of label 1200 (the page title) in the host, in pixels.
int TitleTop(const MainDialogSession& session) {
  HWND host = FindItem(session.dialog(), IDC_CONTENT_HOST);
  RECT rect{};
  ::GetWindowRect(FindItem(session.dialog(), 1200), &rect);
  ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
  return rect.top;
}

// A wheel turn at the screen point, as the dialog hears it.
void Wheel(const MainDialogSession& session, POINT at, int delta) {
  ::SendMessageW(session.dialog(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(at.x, at.y));
  session.Settle();
}

POINT CentreOf(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST(MainDialogScrolling, TheWheelScrolls64DipANotchOverTheHostOnly) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND host = FindItem(session.dialog(), IDC_CONTENT_HOST);
    // The Analysis page is taller than the view of a 600-DIP window.
    session.OnUi([](CSorvadeDlg& d) {
      return d.SetWindowPos(nullptr, 0, 0, 1000, 600, SWP_NOMOVE | SWP_NOZORDER);
    });
    session.Settle();
    const int top = TitleTop(session);
    Wheel(session, CentreOf(host), -WHEEL_DELTA);
    EXPECT_EQ(TitleTop(session), top - 64);
    EXPECT_EQ(ContentScroll(session.dialog()).nPos, 64);
    // Half a notch is half the way; back up to the top, and never above it.
    Wheel(session, CentreOf(host), WHEEL_DELTA / 2);
    EXPECT_EQ(TitleTop(session), top - 32);
    Wheel(session, CentreOf(host), 3 * WHEEL_DELTA);
    EXPECT_EQ(TitleTop(session), top);
    // Over the navigation the content stays.
    Wheel(session, CentreOf(FindItem(session.dialog(), IDC_NAV_PRIMARY)), -WHEEL_DELTA);
    EXPECT_EQ(TitleTop(session), top);

    // The Settings page fits a tall window: nothing scrolls, and the bar goes.
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_SECONDARY, 3);
    session.OnUi([](CSorvadeDlg& d) {
      return d.SetWindowPos(nullptr, 0, 0, 1000, 900, SWP_NOMOVE | SWP_NOZORDER);
    });
    session.Settle();
    const int settings_top = TitleTop(session);
    Wheel(session, CentreOf(host), -WHEEL_DELTA);
    EXPECT_EQ(TitleTop(session), settings_top);
    EXPECT_FALSE(::IsWindowVisible(FindItem(session.dialog(), IDC_CONTENT_SCROLLBAR)));
    session.PressEscape();
  });
}

// A window of 1000 x 400 pixels at 96 DPI (below the minimum track size),
// whose view is 322 DIP high.
void SmallWindow(const MainDialogSession& session) {
  session.OnUi([](CSorvadeDlg& d) {
    ::SetWindowSubclass(d.GetSafeHwnd(), AnySize, 1, 0);
    return d.SetWindowPos(nullptr, 0, 0, 1000, 400, SWP_NOMOVE | SWP_NOZORDER);
  });
  session.Settle();
}

TEST(MainDialogScrolling, TheScrollBarStepsPagesAndEnds) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    SmallWindow(session);
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 1);
    session.Settle();
    HWND bar = FindItem(session.dialog(), IDC_CONTENT_SCROLLBAR);
    ASSERT_TRUE(::IsWindowVisible(bar));
    const SCROLLINFO start = ContentScroll(session.dialog());
    const int view = static_cast<int>(start.nPage);
    const int last = start.nMax + 1 - view;
    ASSERT_GT(last, 32 + view - 40);
    auto scroll = [&](UINT code) {
      ::SendMessageW(session.dialog(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(bar));
      session.Settle();
      return ContentScroll(session.dialog()).nPos;
    };
    EXPECT_EQ(scroll(SB_LINEDOWN), 32);
    EXPECT_EQ(scroll(SB_PAGEDOWN), 32 + view - 40);
    EXPECT_EQ(scroll(SB_PAGEUP), 32);
    EXPECT_EQ(scroll(SB_BOTTOM), last);
    EXPECT_EQ(scroll(SB_LINEDOWN), last);
    EXPECT_EQ(scroll(SB_ENDSCROLL), last);
    EXPECT_EQ(scroll(SB_TOP), 0);
    EXPECT_EQ(scroll(SB_LINEUP), 0);
    session.OnUi([](CSorvadeDlg& d) { return ::RemoveWindowSubclass(d.GetSafeHwnd(), AnySize, 1); });
    session.PressEscape();
  });
}

// The window rectangle of a control in the host, in pixels.
RECT InHost(const MainDialogSession& session, int id) {
  RECT rect{};
  ::GetWindowRect(FindItem(session.dialog(), id), &rect);
  ::MapWindowPoints(nullptr, FindItem(session.dialog(), IDC_CONTENT_HOST), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The focus is put on the control and the Tab key released, as at the end
// of a Tab press that landed on it.
void TabOnto(const MainDialogSession& session, int id) {
  HWND control = FindItem(session.dialog(), id);
  session.OnUi([control](CSorvadeDlg&) { return ::SetFocus(control) != nullptr; });
  ::PostMessageW(control, WM_KEYUP, VK_TAB, 0xC00F0001);
  session.Settle();
}

TEST(MainDialogScrolling, TheFocusedControlScrollsIntoViewWithAMargin) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    SmallWindow(session);
    qorvex::testing::SelectNavItem(session.dialog(), IDC_NAV_PRIMARY, 2);
    session.Settle();
    RECT host{};
    ::GetClientRect(FindItem(session.dialog(), IDC_CONTENT_HOST), &host);
    // The Issues segment lies below the view: it comes up to 12 DIP above its bottom.
    ASSERT_GT(InHost(session, IDC_VIEW_ISSUES).top, host.bottom);
    TabOnto(session, IDC_VIEW_ISSUES);
    EXPECT_EQ(InHost(session, IDC_VIEW_ISSUES).bottom, host.bottom - 12);
    // At the end of the page the refresh button at its top is above the
    // view: it comes down to 12 DIP below the view's top.
    ::SendMessageW(session.dialog(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0),
                   reinterpret_cast<LPARAM>(FindItem(session.dialog(), IDC_CONTENT_SCROLLBAR)));
    session.Settle();
    ASSERT_LT(InHost(session, IDC_REFRESH).top, 0);
    TabOnto(session, IDC_REFRESH);
    EXPECT_EQ(InHost(session, IDC_REFRESH).top, 12);
    // A control in full view moves nothing.
    const int offset = ContentScroll(session.dialog()).nPos;
    TabOnto(session, IDC_MODE_DRIVE_LETTER);
    EXPECT_EQ(ContentScroll(session.dialog()).nPos, offset);
    session.OnUi([](CSorvadeDlg& d) { return ::RemoveWindowSubclass(d.GetSafeHwnd(), AnySize, 1); });
    session.PressEscape();
  });
}

TEST(MainDialogScrolling, AFocusThatAPageChangeHidesGoesToTheNavigation) {
  veltkit_testing::ThemeScope theme(Veltkit::ThemeMode::Light);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND settings = FindItem(session.dialog(), IDC_SCAN_SETTINGS);
    session.OnUi([settings](CSorvadeDlg&) { return ::SetFocus(settings) != nullptr; });
    // "Scan settings" opens the Settings page, which has no such button.
    qorvex::testing::SendButtonPress(settings);
    session.Settle();
    EXPECT_FALSE(::IsWindowVisible(settings));
    const HWND focus = session.OnUi([](CSorvadeDlg&) { return ::GetFocus(); });
    EXPECT_EQ(focus, FindItem(session.dialog(), IDC_NAV_PRIMARY));
    session.PressEscape();
  });
}

}  // namespace
