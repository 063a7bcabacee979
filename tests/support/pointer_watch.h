// The real pointer, moved and pressed through the system's input (the
// messages of the window under it, hover tracking, capture, the system's
// move and size loops), with a wait that ends when the UI thread has taken
// the message a step became from its queue: the next step, or a look at what
// the step did, never races the input that is still on its way.
#pragma once

#include <windows.h>

#include <mutex>
#include <vector>

namespace qorvex::testing {

class PointerWatch {
 public:
  // Watches the mouse messages that `uiThread` takes from its queue (a
  // thread of this process; by default the calling one), and holds the
  // pointer in a clip rectangle of all but the screen's last column and row
  // while it lives (see the .cpp).  One watch at a time.
  explicit PointerWatch(DWORD uiThread = ::GetCurrentThreadId());
  ~PointerWatch();
  PointerWatch(const PointerWatch&) = delete;
  PointerWatch& operator=(const PointerWatch&) = delete;

  // Each step returns the window that took its message (a move, or a press or
  // release of the left button at the point of the last move), null when
  // none came within the bound.  A move onto a place where no
  // window of the thread takes it waits only for the pointer to be there and
  // returns the window under it.  From the UI thread itself the
  // wait pumps; from a driver thread it also waits until the UI thread has
  // dispatched the message.
  HWND MoveTo(POINT screen);
  HWND Press();
  HWND Release();
  // Moves to the screen's far corner, away from every test window.
  HWND MoveAway();

  // Called by the message hook.
  void Took(const MSG& message);

 private:
  enum class Step { Move, Press, Release };
  HWND Await(Step step, POINT screen, std::size_t since);
  HWND Button(Step step);
  // The window that took the last move, when that move was at `screen`.
  HWND LastMoveAt(POINT screen);
  // Whether a pointer message at `screen` goes to the thread: a window of
  // its under the point, or one of its windows holding the capture.
  bool Delivers(POINT screen) const;
  std::size_t Count();

  struct Taken {
    UINT message;
    HWND window;
    POINT screen;
  };
  DWORD thread_;
  POINT target_{};  // where the last move went: the buttons act there
  HHOOK hook_ = nullptr;
  std::mutex mutex_;
  std::vector<Taken> taken_;
};

}  // namespace qorvex::testing
