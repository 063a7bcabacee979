/*
 * Sends messages straight to hidden windows and checks what the framework's message maps make of
 * them. The probes record the arguments or answer with marked numbers, so a test can tell which
 * handler ran and whether its result came back through SendMessage. Later groups follow the link
 * between a CWnd object and its window handle: subclassing, release, ownership by thread and
 * temporary objects. The last group checks that an exception in a handler ends up as a recorded
 * error.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/framework.h"
#include "tests/framework/error_recorder.h"
#include "tests/support/window_harness.h"

namespace {

// The system assigns this number at run time, so it cannot be a compile-time constant like the one
// below.
const UINT kRegisteredMessage = ::RegisterWindowMessageW(L"Sorvader.Test.Registered");
constexpr UINT kCustomMessage = WM_APP + 7;
constexpr UINT kNotifyCode = 0xFFFFFA00;  // a negative code, as controls use them

// A window whose handlers record the arguments the map cracked for them.
class MapProbe : public CWnd {
public:
  std::vector<std::wstring> calls;
  UINT sizeType = 0;
  int sizeX = 0, sizeY = 0;
  UINT mouseFlags = 0;
  CPoint mouse;
  short wheelDelta = 0;
  CPoint wheelPoint;
  UINT keyChar = 0, keyRepeat = 0, keyFlags = 0;
  UINT_PTR timerId = 0;
  std::wstring settingSection;
  UINT rangeId = 0;
  // Only the address is kept. It is good for comparing with the sender's header while that header
  // still exists.
  NMHDR* notified = nullptr;
  HWND focusFrom = nullptr;

  // The window is not made visible. SendMessage reaches the handlers without it, and no real mouse
  // or keyboard input is needed.
  BOOL CreateProbe() {
    return CreateEx(0, AfxRegisterWndClass(0), L"probe", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr);
  }

protected:
  afx_msg void OnSize(UINT type, int cx, int cy) {
    calls.push_back(L"size");
    sizeType = type;
    sizeX = cx;
    sizeY = cy;
  }
  afx_msg void OnMouseMove(UINT flags, CPoint point) {
    calls.push_back(L"mousemove");
    mouseFlags = flags;
    mouse = point;
  }
  afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint point) {
    wheelDelta = delta;
    wheelPoint = point;
    return TRUE;
  }
  afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    keyChar = ch;
    keyRepeat = repeat;
    keyFlags = flags;
  }
  afx_msg void OnTimer(UINT_PTR id) { timerId = id; }
  // A std::wstring must not be assigned a null pointer, so a missing section is recorded as a text
  // of its own.
  afx_msg void OnSettingChange(UINT, LPCWSTR section) { settingSection = section != nullptr ? section : L"(null)"; }
  afx_msg void OnSetFocus(CWnd* old) { focusFrom = old != nullptr ? old->GetSafeHwnd() : nullptr; }
  // The sum depends on both parameters: 40 and 2 must come back as 42, which also proves that the
  // result is passed on.
  afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
  afx_msg LRESULT OnRegistered(WPARAM, LPARAM) { return 991; }
  afx_msg void OnButtonClicked() { calls.push_back(L"clicked"); }
  afx_msg void OnComboChanged() { calls.push_back(L"selchange"); }
  afx_msg void OnCommandRange(UINT id) {
    calls.push_back(L"command-range");
    rangeId = id;
  }
  afx_msg void OnEditRange(UINT id) {
    calls.push_back(L"edit-range");
    rangeId = id;
  }
  // The handler returns nothing; its answer travels through result and has to become the return
  // value of SendMessage.
  afx_msg void OnItemNotify(NMHDR* header, LRESULT* result) {
    notified = header;
    *result = 77;
  }
  DECLARE_MESSAGE_MAP()
};

// The ids 100 and 101 lie outside both ranges, so no command sent by the tests can match two
// entries.
BEGIN_MESSAGE_MAP(MapProbe, CWnd)
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_SETTINGCHANGE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(kCustomMessage, OnCustom)
  ON_REGISTERED_MESSAGE(kRegisteredMessage, OnRegistered)
  ON_BN_CLICKED(100, OnButtonClicked)
  ON_CBN_SELCHANGE(101, OnComboChanged)
  ON_COMMAND_RANGE(200, 210, OnCommandRange)
  ON_CONTROL_RANGE(EN_CHANGE, 300, 310, OnEditRange)
  ON_NOTIFY(kNotifyCode, 400, OnItemNotify)
END_MESSAGE_MAP()

// Overrides one entry of its base and adds one; the rest comes from the base map.
class DerivedProbe : public MapProbe {
protected:
  // OnSize is not virtual. It wins because the derived map is searched before the base map, and
  // since it does not call the base handler, one message leaves one entry in calls.
  afx_msg void OnSize(UINT, int, int) { calls.push_back(L"derived-size"); }
  afx_msg LRESULT OnOwn(WPARAM, LPARAM) { return 5; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedProbe, MapProbe)
  ON_WM_SIZE()
  ON_MESSAGE(WM_APP + 8, OnOwn)
END_MESSAGE_MAP()

HWND MakeChild(HWND parent, int id) {
  // For a child window the menu argument carries the control id. The child needs no cleanup of its
  // own, as it is destroyed together with its parent.
  return ::CreateWindowExW(0, L"BUTTON", L"child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

TEST(MessageMap, WindowMessagesReachTheirHandlersWithCrackedArguments) {
  // Stays in place for the whole test, so an exception caught on the way to a handler would show
  // up in the check at the end.
  qorvex::testing::ErrorRecorder errors;
  MapProbe probe;
  ASSERT_TRUE(probe.CreateProbe());
  HWND window = probe.GetSafeHwnd();

  ::SendMessageW(window, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
  EXPECT_EQ(probe.sizeType, static_cast<UINT>(SIZE_MAXIMIZED));
  EXPECT_EQ(probe.sizeX, 640);
  EXPECT_EQ(probe.sizeY, 480);
  // Sizes are unsigned words: a width above 32767 stays positive.
  ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 33000));
  // Read as a signed word, 40000 would arrive as -25536 and 33000 as -32536.
  EXPECT_EQ(probe.sizeX, 40000);
  EXPECT_EQ(probe.sizeY, 33000);

  // Mouse coordinates are signed: a point left of and above the client area.
  ::SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, -7));
  EXPECT_EQ(probe.mouseFlags, static_cast<UINT>(MK_LBUTTON | MK_SHIFT));
  // MAKELPARAM keeps the low 16 bits of -5, which is 65531. The map has to extend the sign again
  // to give -5.
  EXPECT_EQ(probe.mouse.x, -5);
  EXPECT_EQ(probe.mouse.y, -7);

  // The delta sits in the high word of wParam and is signed: -240 is two wheel steps of 120
  // towards the user.
  EXPECT_EQ(::SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), MAKELPARAM(100, 200)), TRUE);
  EXPECT_EQ(probe.wheelDelta, -240);
  EXPECT_EQ(probe.wheelPoint, CPoint(100, 200));

  ::SendMessageW(window, WM_KEYDOWN, VK_DOWN, 3 | (0x150 << 16));
  EXPECT_EQ(probe.keyChar, static_cast<UINT>(VK_DOWN));
  // The low word of lParam is the repeat count, 3, and the high word holds the key flags, 0x150.
  EXPECT_EQ(probe.keyRepeat, 3u);
  EXPECT_EQ(probe.keyFlags, 0x150u);

  ::SendMessageW(window, WM_TIMER, 42, 0);
  EXPECT_EQ(probe.timerId, 42u);

  ::SendMessageW(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
  EXPECT_EQ(probe.settingSection, L"ImmersiveColorSet");

  HWND other = MakeChild(window, 9);
  ::SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0);
  // The handle arrives in wParam, and the map turns it into a CWnd pointer before the handler sees
  // it.
  EXPECT_EQ(probe.focusFrom, other);

  EXPECT_EQ(::SendMessageW(window, kCustomMessage, 40, 2), 42);
  EXPECT_EQ(::SendMessageW(window, kRegisteredMessage, 0, 0), 991);
  EXPECT_TRUE(errors.Reports().empty());
}

TEST(MessageMap, CommandsAndNotificationsMatchCodeAndIdRange) {
  MapProbe probe;
  ASSERT_TRUE(probe.CreateProbe());
  HWND window = probe.GetSafeHwnd();
  // The same button handle goes along with all the commands below, whatever id they name. The
  // entry is chosen by the id and code in wParam.
  HWND button = MakeChild(window, 100);

  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), reinterpret_cast<LPARAM>(button));
  // Another code for the same id finds no entry.
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(101, CBN_DROPDOWN), reinterpret_cast<LPARAM>(button));
  // Three commands were sent but only two are recorded, because CBN_DROPDOWN has no entry for 101.
  ASSERT_EQ(probe.calls.size(), 2u);
  EXPECT_EQ(probe.calls[0], L"clicked");
  EXPECT_EQ(probe.calls[1], L"selchange");

  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(205, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // ON_COMMAND_RANGE takes BN_CLICKED because that code is 0, the same as for a plain command. 205
  // lies within 200 to 210.
  EXPECT_EQ(probe.calls.back(), L"command-range");
  EXPECT_EQ(probe.rangeId, 205u);
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(310, EN_CHANGE), reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(probe.calls.back(), L"edit-range");
  // 310 is the last id of its range, so this shows that the upper bound is included.
  EXPECT_EQ(probe.rangeId, 310u);
  const size_t before = probe.calls.size();
  ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(211, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  EXPECT_EQ(probe.calls.size(), before) << "211 lies outside the range";

  HWND sender = MakeChild(window, 400);
  // The fields are the sending window, its id and the code. The code is what sets this entry apart
  // from other notifications of the same control.
  NMHDR header{sender, 400, kNotifyCode};
  EXPECT_EQ(::SendMessageW(window, WM_NOTIFY, 400, reinterpret_cast<LPARAM>(&header)), 77);
  EXPECT_EQ(probe.notified, &header);
}

TEST(MessageMap, DerivedMapOverridesItsBaseAndChainsToIt) {
  DerivedProbe probe;
  ASSERT_TRUE(probe.CreateProbe());
  HWND window = probe.GetSafeHwnd();
  // Drops anything recorded during creation, so that the indexes below count from the first
  // message sent here.
  probe.calls.clear();
  ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1, 2));
  ::SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  ASSERT_EQ(probe.calls.size(), 2u);
  EXPECT_EQ(probe.calls[0], L"derived-size");
  EXPECT_EQ(probe.calls[1], L"mousemove");
  EXPECT_EQ(::SendMessageW(window, WM_APP + 8, 0, 0), 5);
  // The derived map has no entry for this message. The answer 1 + 1 = 2 comes from OnCustom in the
  // base map.
  EXPECT_EQ(::SendMessageW(window, kCustomMessage, 1, 1), 2);
}

// --- Default() and subclassing -------------------------------------------

constexpr UINT kAskOriginal = WM_APP + 9;

// Stands for the procedure a window had before it was subclassed. Its answer of 4242 shows that a
// message really got this far.
LRESULT CALLBACK OriginalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAskOriginal) return 4242;
  return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakePlainWindow() {
  // A class name can be registered only once in a process, so the static makes the first call do
  // it for all later ones. If registration failed, the window creation below would return null.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &OriginalProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SorvaderTestOriginal";
    return ::RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return ::CreateWindowExW(0, L"SorvaderTestOriginal", L"plain", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

class DefaultProbe : public CWnd {
public:
  bool preSubclassed = false;
  HWND windowAtPreSubclass = nullptr;

protected:
  void PreSubclassWindow() override {
    preSubclassed = true;
    // Keeps the handle as it was during the call, which lets the test check that the object was
    // already attached when the hook ran.
    windowAtPreSubclass = m_hWnd;
  }
  // Default passes the current message on to the earlier procedure. Adding 1 to its 4242 gives
  // 4243, so the test sees that both were involved.
  afx_msg LRESULT OnAsk(WPARAM, LPARAM) { return Default() + 1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DefaultProbe, CWnd)
  ON_MESSAGE(kAskOriginal, OnAsk)
END_MESSAGE_MAP()

TEST(CWndSubclass, DefaultReachesTheOriginalProcedure) {
  HWND window = MakePlainWindow();
  ASSERT_NE(window, nullptr);
  // Taken before subclassing, to compare with the procedure found after UnsubclassWindow.
  const LONG_PTR original = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
  {
    DefaultProbe probe;
    ASSERT_TRUE(probe.SubclassWindow(window));
    EXPECT_TRUE(probe.preSubclassed);
    EXPECT_EQ(probe.windowAtPreSubclass, window);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &probe);
    EXPECT_EQ(::SendMessageW(window, kAskOriginal, 0, 0), 4243);
    // Messages without an entry go to the original procedure unchanged.
    ::SetWindowTextW(window, L"through");
    wchar_t text[16] = {};
    ::GetWindowTextW(window, text, 16);
    EXPECT_STREQ(text, L"through");
    // Must happen before probe leaves its scope. A CWnd that still holds a window destroys it in
    // its destructor, and the checks below need the window alive.
    EXPECT_EQ(probe.UnsubclassWindow(), window);
  }
  EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), original);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  EXPECT_EQ(::SendMessageW(window, kAskOriginal, 0, 0), 4242);
  ::DestroyWindow(window);
}

TEST(CWndSubclass, ObjectLetsGoAtWindowDestruction) {
  HWND window = MakePlainWindow();
  DefaultProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(window));
  ::DestroyWindow(window);
  // The window was destroyed through the system call and not through probe, so the object can have
  // learned of it only from the window's messages.
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST(CWndHandles, AnAttachedWindowLeavesTheMapWithItsObject) {
  HWND window = MakePlainWindow();
  {
    CWnd attached;
    ASSERT_TRUE(attached.Attach(window));
    EXPECT_EQ(CWnd::FromHandlePermanent(window), &attached);
  }
  EXPECT_FALSE(::IsWindow(window)) << "an object takes its window with it";
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr) << "the handle must not lead to the destroyed object";
}

TEST(CWndHandles, TheMapBelongsToTheWindowsThread) {
  HWND window = MakePlainWindow();
  DefaultProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(window));
  // Both results start with the opposite of what is expected. If the thread failed to write them,
  // the checks would not pass by accident.
  CWnd* seenElsewhere = &probe;
  BOOL subclassedElsewhere = TRUE;
  std::thread other([&] {
    seenElsewhere = CWnd::FromHandlePermanent(window);
    DefaultProbe stranger;
    subclassedElsewhere = stranger.SubclassWindow(window);
  });
  // The thread writes to locals of this function without a lock, so they may be read only after
  // the join.
  other.join();
  EXPECT_EQ(seenElsewhere, nullptr);
  EXPECT_FALSE(subclassedElsewhere) << "the framework's procedure serves only windows of its own thread";
  // Runs on the thread that created the window, since Windows lets no other thread destroy it.
  probe.DestroyWindow();
}

TEST(CWndHandles, TemporaryObjectsForWindowsWithoutOne) {
  HWND window = MakePlainWindow();
  CWnd* first = CWnd::FromHandle(window);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSafeHwnd(), window);
  // A second lookup gives the same temporary object, and the next check shows that it does not
  // count as a permanent one.
  EXPECT_EQ(CWnd::FromHandle(window), first);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // Frees the temporary objects, so first must not be used from here on.
  AfxDeleteTemporaryObjects();
  ::DestroyWindow(window);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// --- exceptions inside handlers -------------------------------------------

class ThrowingProbe : public CWnd {
protected:
  // Needs no return value, because the call leaves by throwing.
  afx_msg LRESULT OnThrow(WPARAM, LPARAM) { AfxThrowResourceException(); }
  afx_msg int OnCreate(LPCREATESTRUCT) {
    if (failCreate) throw std::runtime_error("creation failed");
    return 0;
  }
  DECLARE_MESSAGE_MAP()

public:
  bool failCreate = false;
};

BEGIN_MESSAGE_MAP(ThrowingProbe, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_APP + 11, OnThrow)
END_MESSAGE_MAP()

TEST(CWndExceptions, NoExceptionLeavesTheWindowProcedure) {
  qorvex::testing::ErrorRecorder errors;
  ThrowingProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  // The exception stops at the window procedure: the sender gets 0 and one error is reported.
  EXPECT_EQ(::SendMessageW(probe.GetSafeHwnd(), WM_APP + 11, 0, 0), 0);
  ASSERT_EQ(errors.Reports().size(), 1u);

  // An exception out of OnCreate fails the creation (WM_CREATE answers -1).
  ThrowingProbe failing;
  failing.failCreate = true;
  EXPECT_FALSE(failing.CreateEx(0, AfxRegisterWndClass(0), L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(failing.GetSafeHwnd(), nullptr);
  // The recorder is still the first one, so this counts both exceptions: one from OnThrow, one
  // from OnCreate.
  EXPECT_EQ(errors.Reports().size(), 2u);
}

}  // namespace
