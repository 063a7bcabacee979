#include "tests/support/pointer_watch.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/window_driver.h"
#include "tests/support/window_harness.h"

namespace qorvex::testing {

namespace {

PointerWatch* g_watch = nullptr;

LRESULT CALLBACK TakeMessage(int code, WPARAM removal, LPARAM message) {
  // Only what leaves the queue: a message peeked and left there comes again.
  if (code == HC_ACTION && removal == PM_REMOVE && g_watch != nullptr) {
    g_watch->Took(*reinterpret_cast<const MSG*>(message));
  }
  return ::CallNextHookEx(nullptr, code, removal, message);
}

bool IsMove(UINT message) { return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE; }
bool IsPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN ||
         message == WM_NCLBUTTONDBLCLK;
}
bool IsRelease(UINT message) { return message == WM_LBUTTONUP || message == WM_NCLBUTTONUP; }

// One event of the mouse at an absolute place of the screen: a move there,
// and with it a button's press or release.  Each event carries its place, so
// that a press lands where the test moved to even if the pointer's position
// changed in between.
bool SendMouseAt(POINT screen, DWORD button) {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | button;
  // Normalised coordinates that land on the pixel's centre.
  input.mi.dx = static_cast<LONG>(((screen.x - left) * 65536LL + 32768) / width);
  input.mi.dy = static_cast<LONG>(((screen.y - top) * 65536LL + 32768) / height);
  return ::SendInput(1, &input, sizeof(input)) == 1;
}

// The absolute coordinates of an input event are fractions of the screen:
// the place they come out at may be a pixel off the one aimed at.
bool Near(POINT a, POINT b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

POINT CursorNow() {
  POINT point{};
  ::GetCursorPos(&point);
  return point;
}

}  // namespace

PointerWatch::PointerWatch(DWORD uiThread) : thread_(uiThread) {
  EXPECT_EQ(g_watch, nullptr) << "one pointer watch at a time";
  g_watch = this;
  hook_ = ::SetWindowsHookExW(WH_GETMESSAGE, &TakeMessage, nullptr, thread_);
  EXPECT_NE(hook_, nullptr) << "the message hook could not be set";
}

PointerWatch::~PointerWatch() {
  ::ClipCursor(nullptr);
  if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
  g_watch = nullptr;
}

void PointerWatch::Took(const MSG& message) {
  if (!IsMove(message.message) && !IsPress(message.message) && !IsRelease(message.message)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  taken_.push_back({message.message, message.hwnd, message.pt});
}

std::size_t PointerWatch::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_.size();
}

HWND PointerWatch::Await(Step step, POINT screen, std::size_t since) {
  HWND window = nullptr;
  const auto arrived = [&] {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t k = since; k < taken_.size(); ++k) {
      const Taken& taken = taken_[k];
      const bool kind = step == Step::Move ? IsMove(taken.message)
                        : step == Step::Press ? IsPress(taken.message)
                                              : IsRelease(taken.message);
      if (kind && Near(taken.screen, screen)) {
        window = taken.window;
        return true;
      }
    }
    return false;
  };
  if (::GetCurrentThreadId() == thread_) {
    // PumpUntil looks after each round of dispatching: taken means handled.
    if (!PumpUntil(arrived)) return nullptr;
    return window;
  }
  if (!WaitFor(arrived)) return nullptr;
  // A sent message reaches the UI thread when it next looks at its queue,
  // after the handler of the message it took.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored);
  return window;
}

bool PointerWatch::Delivers(POINT screen) const {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (::GetGUIThreadInfo(thread_, &info) && info.hwndCapture != nullptr) return true;
  HWND under = ::WindowFromPoint(screen);
  return under != nullptr && ::GetWindowThreadProcessId(under, nullptr) == thread_;
}

// Under Wine the desktop window belongs to another process, which turns the
// X server's crossing events into pointer input of its own.  A move of the
// pointer (SetCursorPos, SendInput) warps the X pointer, and unless the
// program holds the X pointer the warp makes crossing events; the desktop,
// handling one late on a busy machine, puts the pointer back where an earlier
// move had sent it.  A clip rectangle makes Wine hold the X pointer for the
// program: warps then cross no window.  The whole screen but its last column
// and row confines nothing the tests use.  (A system move or size loop sets a
// clip of its own and lifts it at its end; the next step holds it again.)
namespace {

void HoldThePointer() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const RECT held{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
                  top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1};
  RECT clip{};
  if (::GetClipCursor(&clip) && ::EqualRect(&clip, &held)) return;
  ::ClipCursor(&held);
}

}  // namespace

HWND PointerWatch::MoveTo(POINT screen) {
  target_ = screen;
  const bool on_ui_thread = ::GetCurrentThreadId() == thread_;
  const ULONGLONG deadline = ::GetTickCount64() + kPatienceMs;
  while (::GetTickCount64() < deadline) {
    const bool delivered = Delivers(screen);
    if (delivered && Near(CursorNow(), screen)) {
      if (on_ui_thread) PumpPending();
      if (HWND there = LastMoveAt(screen)) return there;
      // There, but no window of the thread was told: a step aside first, so
      // that a move to the point comes.
      const POINT aside{screen.x > 2 ? screen.x - 3 : screen.x + 3, screen.y};
      HoldThePointer();
      SendMouseAt(aside, 0);
      if (on_ui_thread) PumpPending();
    }
    HoldThePointer();
    const std::size_t since = Count();
    if (!SendMouseAt(screen, 0)) return nullptr;
    if (!delivered) {
      // Over no window of the thread (another program's, the desktop): no
      // message comes to wait for, only the pointer's new place.
      if (on_ui_thread) PumpPending();
      if (Near(CursorNow(), screen)) return ::WindowFromPoint(screen);
      continue;
    }
    // The move is in the queue: the last one taken says where the pointer is.
    HWND took = nullptr;
    const auto moved = [&] {
      std::lock_guard<std::mutex> lock(mutex_);
      for (std::size_t k = taken_.size(); k > since; --k) {
        if (IsMove(taken_[k - 1].message)) {
          took = Near(taken_[k - 1].screen, screen) ? taken_[k - 1].window : nullptr;
          return true;
        }
      }
      return false;
    };
    if (!(on_ui_thread ? PumpUntil(moved) : WaitFor(moved))) return nullptr;
    if (on_ui_thread) {
      PumpPending();
      moved();
    } else if (took != nullptr) {
      // Handled, not only taken: the UI thread answers a sent message once
      // it looks at its queue again.
      DWORD_PTR ignored = 0;
      ::SendMessageTimeoutW(took, WM_NULL, 0, 0, SMTO_NORMAL, kPatienceMs, &ignored);
    }
    if (took != nullptr) return took;
  }
  return nullptr;
}

HWND PointerWatch::LastMoveAt(POINT screen) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
    if (IsMove(it->message)) return Near(it->screen, screen) ? it->window : nullptr;
  }
  return nullptr;
}

HWND PointerWatch::Button(Step step) {
  // The press or release carries its place; the pointer goes there first
  // when it is elsewhere, so that the step itself moves nothing.
  if (!Near(CursorNow(), target_) && MoveTo(target_) == nullptr) return nullptr;
  const bool delivered = Delivers(target_);
  HoldThePointer();
  const std::size_t since = Count();
  if (!SendMouseAt(target_, step == Step::Press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP)) return nullptr;
  return delivered ? Await(step, target_, since) : ::WindowFromPoint(target_);
}

HWND PointerWatch::Press() { return Button(Step::Press); }

HWND PointerWatch::Release() { return Button(Step::Release); }

HWND PointerWatch::MoveAway() {
  return MoveTo({::GetSystemMetrics(SM_CXSCREEN) - 20, ::GetSystemMetrics(SM_CYSCREEN) - 20});
}

}  // namespace qorvex::testing
