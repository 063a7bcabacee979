/*
 * Checks which DWM calls the window effects make on different Windows versions and settings, in
 * which order, and what they return. A fixture swaps the system facts and the DWM entry points for
 * a fake that logs calls as short strings, while the windows are real. A fake failure has to be
 * set after Use, which clears both the log and the failure settings. Later tests open a dialog and
 * look for its requests in the same log, and the last one examines the entry points loaded from
 * dwmapi.dll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/dialog/dwm_effects.h"
#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"
#include "tests/controls/support/test_dialog.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using internal::DwmEntryPoints;
using internal::ScopedSystemFacts;
using internal::SystemFacts;
using Calls = std::vector<std::string>;

// A recording stand-in for dwmapi.dll.
struct FakeDwm {
  // The state is static because the DWM entry points are plain function pointers with no object to
  // carry it. It therefore outlives a test, and Reset has to clear it.
  static inline Calls calls;
  static inline DWORD failing_attribute = 0;  // this attribute answers E_FAIL
  static inline HRESULT extend_result = S_OK;
  static inline BOOL composition = TRUE;

  static HRESULT WINAPI SetAttribute(HWND, DWORD attribute, LPCVOID value, DWORD size) {
    // A value of another size is not read; it is logged as 4294967295, so it matches no expected
    // call.
    const DWORD number = size == sizeof(DWORD) ? *static_cast<const DWORD*>(value) : 0xFFFFFFFF;
    // Logging comes before the result is chosen, so a failed attempt still shows among the calls.
    calls.push_back("set " + std::to_string(attribute) + "=" + std::to_string(number));
    return attribute == failing_attribute ? E_FAIL : S_OK;
  }
  static HRESULT WINAPI Extend(HWND, const MARGINS* margins) {
    // Margins are written left, right, top, bottom, so "extend 0 0 0 1" is one pixel at the
    // bottom.
    calls.push_back("extend " + std::to_string(margins->cxLeftWidth) + " " + std::to_string(margins->cxRightWidth) +
                    " " + std::to_string(margins->cyTopHeight) + " " + std::to_string(margins->cyBottomHeight));
    return extend_result;
  }
  static HRESULT WINAPI Composition(BOOL* enabled) {
    *enabled = composition;
    return S_OK;
  }
  static void Reset() {
    calls.clear();
    failing_attribute = 0;
    extend_result = S_OK;
    composition = TRUE;
  }
};

// The cases fill this by position, so the field order matters: {kWin11, false, false} is Windows
// 11 without high contrast and without DwmSetWindowAttribute. Fields left out keep these defaults.
struct Machine {
  OsVersion version{10, 0, 19045};
  bool high_contrast = false;
  bool has_set = true;
  bool has_extend = true;
  bool has_composition = true;
  bool dark_apps = false;  // the user's app theme
};

// One effect asked of one window, and what it should answer and call.
using Effect = HRESULT (*)(HWND window);
struct EffectCase {
  const char* name;
  Machine machine;
  Effect effect;
  HRESULT result;
  Calls calls;
};

class DwmEffects : public ::testing::Test {
 protected:
  // Facts for one case; the fake table replaces dwmapi.dll and answers S_OK
  // until a case sets a failure.
  void Use(const Machine& setup) {
    SystemFacts facts;
    facts.os_version = setup.version;
    facts.high_contrast = setup.high_contrast;
    // The last number is inverted: dark_apps gives 0, light gives 1.
    facts.app_theme = internal::AppThemeValue{true, true, REG_DWORD, 4, setup.dark_apps ? 0u : 1u};
    DwmEntryPoints dwm;
    if (setup.has_set) dwm.set_window_attribute = &FakeDwm::SetAttribute;
    if (setup.has_extend) dwm.extend_frame_into_client_area = &FakeDwm::Extend;
    if (setup.has_composition) dwm.is_composition_enabled = &FakeDwm::Composition;
    facts.dwm = dwm;
    // The old override has to end before the new one starts. A plain assignment would build the
    // new object first and destroy the old one after it, so the old destructor would run with the
    // new facts already in place.
    scoped_.reset();
    scoped_ = std::make_unique<ScopedSystemFacts>(facts);
    FakeDwm::Reset();
  }

  void Expect(const std::vector<EffectCase>& cases);

  qorvex::testing::HostWindow window_{200, 100, WS_OVERLAPPEDWINDOW};
  std::unique_ptr<ScopedSystemFacts> scoped_;
};

constexpr OsVersion kWin10_1803{10, 0, 17134};
constexpr OsVersion kWin10_1809{10, 0, 17763};
constexpr OsVersion kWin10_1909{10, 0, 18363};
constexpr OsVersion kWin10_1910{10, 0, 19000};
constexpr OsVersion kWin10_2004{10, 0, 19041};
constexpr OsVersion kWin10_last{10, 0, 21999};
constexpr OsVersion kWin11{10, 0, 22000};
constexpr OsVersion kWin11_22H2{10, 0, 22621};
constexpr OsVersion kWin7{6, 1, 7601};
constexpr OsVersion kWin8{6, 2, 9200};

HRESULT Dark(HWND window) { return SetDarkTitleBar(window, true); }
HRESULT Light(HWND window) { return SetDarkTitleBar(window, false); }
// The value is a template parameter so that Corners<2> has the plain Effect signature and can
// stand in a case table.
template <int preference>
HRESULT Corners(HWND window) {
  return SetCornerPreference(window, preference);
}
template <int type>
HRESULT Backdrop(HWND window) {
  return SetBackdrop(window, type);
}

void DwmEffects::Expect(const std::vector<EffectCase>& cases) {
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.machine);
    EXPECT_EQ(c.effect(window_.hwnd()), c.result);
    EXPECT_EQ(FakeDwm::calls, c.calls);
  }
}

TEST_F(DwmEffects, DarkTitleBarAttributeByVersion) {
  // Attribute 19 serves builds 17763 and 18363, and 20 serves the listed builds from 19041 on.
  // Build 19000 lies between them and gets no call at all.
  Expect({
      {"1803 has none", {kWin10_1803}, Dark, E_NOTIMPL, {}},
      {"1809 uses 19", {kWin10_1809}, Dark, S_OK, {"set 19=1"}},
      {"1909 uses 19", {kWin10_1909}, Light, S_OK, {"set 19=0"}},
      {"between 1909 and 2004 none", {kWin10_1910}, Dark, E_NOTIMPL, {}},
      {"2004 uses 20", {kWin10_2004}, Dark, S_OK, {"set 20=1"}},
      {"21999 uses 20", {kWin10_last}, Dark, S_OK, {"set 20=1"}},
      {"Windows 11 uses 20", {kWin11}, Light, S_OK, {"set 20=0"}},
      {"high contrast", {kWin11, true}, Dark, E_NOTIMPL, {}},
      {"no DwmSetWindowAttribute", {kWin11, false, false}, Dark, E_NOTIMPL, {}},
      {"the composition query is not needed on 10", {kWin11, false, true, true, false}, Dark, S_OK, {"set 20=1"}},
  });
}

TEST_F(DwmEffects, DarkTitleBarFallsBackTo19WhenTwentyFails) {
  Use({kWin10_2004});
  // On 19041 a failing 20 is followed by a try with 19, whose result is returned. On 17763 the
  // first try is already 19, so its failure is the answer.
  FakeDwm::failing_attribute = 20;
  EXPECT_EQ(SetDarkTitleBar(window_.hwnd(), true), S_OK);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 20=1", "set 19=1"}));
  Use({kWin10_1809});
  FakeDwm::failing_attribute = 19;
  EXPECT_EQ(SetDarkTitleBar(window_.hwnd(), true), E_FAIL);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 19=1"}));
}

TEST_F(DwmEffects, MissingWindowIsInvalidWhereTheEffectExists) {
  // A null window is refused before DWM is called, hence the empty log. Build 17134 lacks the
  // effect, so there the same null gives E_NOTIMPL instead.
  Use({kWin11_22H2});
  EXPECT_EQ(SetDarkTitleBar(nullptr, true), E_INVALIDARG);
  EXPECT_EQ(SetCornerPreference(nullptr, 2), E_INVALIDARG);
  EXPECT_EQ(SetBackdrop(nullptr, 2), E_INVALIDARG);
  EXPECT_EQ(SetCustomFrame(nullptr, true), E_INVALIDARG);
  EXPECT_TRUE(FakeDwm::calls.empty());
  Use({kWin10_1803});
  EXPECT_EQ(SetDarkTitleBar(nullptr, true), E_NOTIMPL) << "unavailable is said first";
}

TEST_F(DwmEffects, CornerPreferenceOnWindows11Only) {
  // Preferences 1 to 3 go through unchanged, while 7 and -1 are sent as 0 instead of being
  // refused.
  Expect({
      {"Windows 10", {kWin10_2004}, Corners<2>, E_NOTIMPL, {}},
      {"round", {kWin11}, Corners<2>, S_OK, {"set 33=2"}},
      {"square", {kWin11}, Corners<1>, S_OK, {"set 33=1"}},
      {"small round", {kWin11}, Corners<3>, S_OK, {"set 33=3"}},
      {"other values are the default", {kWin11}, Corners<7>, S_OK, {"set 33=0"}},
      {"negative", {kWin11}, Corners<-1>, S_OK, {"set 33=0"}},
      {"high contrast", {kWin11, true}, Corners<2>, E_NOTIMPL, {}},
      {"no DwmSetWindowAttribute", {kWin11, false, false}, Corners<2>, E_NOTIMPL, {}},
  });
}

TEST_F(DwmEffects, BackdropOnWindows11_22H2) {
  // Types 2 to 4 extend the frame by one pixel before the backdrop is set; 0 and 1 set the
  // attribute first and clear the margins after it. Type 9 is sent as 0 but makes no margin call.
  Expect({
      {"Windows 11 21H2", {kWin11}, Backdrop<2>, E_NOTIMPL, {}},
      {"main window: frame first", {kWin11_22H2}, Backdrop<2>, S_OK, {"extend 0 0 0 1", "set 38=2"}},
      {"transient", {kWin11_22H2}, Backdrop<3>, S_OK, {"extend 0 0 0 1", "set 38=3"}},
      {"tabbed", {kWin11_22H2}, Backdrop<4>, S_OK, {"extend 0 0 0 1", "set 38=4"}},
      {"none: margins reset after", {kWin11_22H2}, Backdrop<1>, S_OK, {"set 38=1", "extend 0 0 0 0"}},
      {"automatic", {kWin11_22H2}, Backdrop<0>, S_OK, {"set 38=0", "extend 0 0 0 0"}},
      {"unknown type is automatic, margins kept", {kWin11_22H2}, Backdrop<9>, S_OK, {"set 38=0"}},
      {"no DwmExtendFrameIntoClientArea", {kWin11_22H2, false, true, false}, Backdrop<2>, E_NOTIMPL, {}},
      {"high contrast", {kWin11_22H2, true}, Backdrop<2>, E_NOTIMPL, {}},
  });
}

TEST_F(DwmEffects, BackdropReturnsTheFirstFailure) {
  Use({kWin11_22H2});
  // A failed step ends the sequence: here the margins fail, so attribute 38 is not set, and below
  // a failed attribute leaves the margins alone. In the third case the attribute succeeds and the
  // later margin reset supplies the error.
  FakeDwm::extend_result = E_ACCESSDENIED;
  EXPECT_EQ(SetBackdrop(window_.hwnd(), 2), E_ACCESSDENIED);
  EXPECT_EQ(FakeDwm::calls, (Calls{"extend 0 0 0 1"}));
  Use({kWin11_22H2});
  FakeDwm::failing_attribute = 38;
  EXPECT_EQ(SetBackdrop(window_.hwnd(), 1), E_FAIL);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 38=1"}));
  Use({kWin11_22H2});
  FakeDwm::extend_result = E_ACCESSDENIED;
  EXPECT_EQ(SetBackdrop(window_.hwnd(), 1), E_ACCESSDENIED) << "the reset's result is the answer";
}

TEST_F(DwmEffects, CustomFrame) {
  Use({kWin10_2004});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), S_OK);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 2=2", "set 4=1", "extend 0 0 0 1"}));
  Use({kWin10_2004});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), false), S_OK);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 2=0", "set 4=0", "extend 0 0 0 0"}));
  // Unlike the title bar, corner and backdrop effects, this one still succeeds in high contrast:
  // attribute 2 is sent as 0 and the margins are zero, but attribute 4 stays 1.
  Use({kWin10_2004, true});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), S_OK) << "high contrast keeps the system's frame";
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 2=0", "set 4=1", "extend 0 0 0 0"}));
  Use({kWin10_2004});
  FakeDwm::failing_attribute = 2;
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), E_FAIL);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 2=2"}));
  Use({kWin10_2004, false, true, false});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), E_NOTIMPL);

  ::ShowWindow(window_.hwnd(), SW_MAXIMIZE);
  // The maximized case comes last because the window stays maximized for the rest of the test.
  // Compared with the normal window, the margin is the one thing that changes.
  Use({kWin10_2004});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), S_OK);
  EXPECT_EQ(FakeDwm::calls, (Calls{"set 2=2", "set 4=1", "extend 0 0 0 0"})) << "no margin while maximized";
}

TEST_F(DwmEffects, CustomFrameNeverOnAChild) {
  Use({kWin10_2004});
  HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, window_.hwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  // Turning the frame on is refused for a child, but turning it off succeeds.
  EXPECT_EQ(SetCustomFrame(child, true), E_INVALIDARG);
  EXPECT_EQ(SetCustomFrame(child, false), S_OK);
  ::DestroyWindow(child);
}

TEST_F(DwmEffects, CompositionCountsFromWindows8) {
  Use({kWin7});
  // On version 6.1 the answer to the composition query decides, and a missing query counts as a
  // no. From 6.2 a missing query no longer stands in the way.
  FakeDwm::composition = FALSE;
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), E_NOTIMPL);
  FakeDwm::composition = TRUE;
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), S_OK);
  Use({kWin7, false, true, true, false});
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), E_NOTIMPL) << "no query: no composition before 8";
  Use({kWin8, false, true, true, false});
  FakeDwm::composition = FALSE;
  EXPECT_EQ(SetCustomFrame(window_.hwnd(), true), S_OK) << "always on from 6.2";
}

bool Asked(const std::string& call) {
  // Order and repeats are ignored, since a dialog may make other calls around the one looked for.
  for (const std::string& made : FakeDwm::calls) {
    if (made == call) return true;
  }
  return false;
}

TEST_F(DwmEffects, TheDialogAsksForItsEffects) {
  Use({kWin11_22H2});
  DialogOptions options = veltkit_testing::CustomFrameOptions(ThemeMode::Dark);
  options.roundedCorners = false;
  options.cornerPreference = 3;
  options.backdrop = true;
  options.backdropType = 3;
  veltkit_testing::TestDialog dialog(options);
  ASSERT_TRUE(dialog.Open());
  EXPECT_TRUE(Asked("set 20=1"));
  EXPECT_TRUE(Asked("set 33=1")) << "square corners whatever the preference";
  EXPECT_TRUE(Asked("set 38=3"));
  EXPECT_FALSE(Asked("set 2=2")) << "Windows 11 draws the thin border itself";
  EXPECT_TRUE(dialog.IsBackdropApplied());

  // Use empties the log while the dialog stays open, so the "set 2=2" found below comes from after
  // this point and not from Open.
  Use({kWin10_2004});
  options.backdrop = false;
  dialog.ApplyOptions(options);
  EXPECT_TRUE(Asked("set 2=2")) << "the custom frame's own border before Windows 11";
  EXPECT_FALSE(dialog.IsBackdropApplied());
}

TEST_F(DwmEffects, TheTitleBarTurnsDarkWithTheAppTheme) {
  CThemeManager& manager = CThemeManager::Instance();
  const ThemeMode stored = manager.GetThemeMode();
  // The manager is a shared instance, so its mode is saved above and put back at the end. Refresh
  // has to follow Use, so that the manager works from the fake facts.
  manager.SetThemeMode(ThemeMode::System);
  Use({kWin10_2004});
  manager.Refresh();
  veltkit_testing::TestDialog dialog(veltkit_testing::CustomFrameOptions(ThemeMode::System));
  ASSERT_TRUE(dialog.Open());
  EXPECT_TRUE(Asked("set 20=0"));
  Machine dark{kWin10_2004};
  dark.dark_apps = true;
  Use(dark);
  // The system announces the change to every top-level window.
  ::SendMessageW(dialog.hwnd(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
  EXPECT_EQ(dialog.GetTheme(), Theme::Dark);
  // One entry means that the dialog was told of the change once, and that its starting theme was
  // not reported.
  EXPECT_EQ(dialog.themes, (std::vector<Theme>{Theme::Dark}));
  EXPECT_TRUE(Asked("set 20=1"));
  dialog.Close();
  // The dialog is closed first, so the return to light facts and the stored mode happens without
  // it.
  Use({kWin10_2004});
  manager.Refresh();
  manager.SetThemeMode(stored);
}

TEST(DwmApi, LoadedOnceFromDwmapi) {
  const DwmEntryPoints& api = DwmApi();
  EXPECT_EQ(&DwmApi(), &api);
  HMODULE dwmapi = ::GetModuleHandleW(L"dwmapi.dll");
  ASSERT_NE(dwmapi, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(api.set_window_attribute),
            reinterpret_cast<void*>(::GetProcAddress(dwmapi, "DwmSetWindowAttribute")));
  EXPECT_EQ(&internal::CurrentDwmEntryPoints(), &api) << "no test table set";
}

}  // namespace
}  // namespace Veltkit
