// What the framework keeps per UI thread: the map from window handles to
// their objects, the windows that carry the framework's procedure, the
// creation hook and the message being handled.  Internal to the framework.
#pragma once

#include <unordered_map>

#include "framework/core/platform.h"

class CWnd;

namespace afx_detail {

struct ThreadState {
  std::unordered_map<HWND, CWnd*> permanent;
  // Windows whose procedure is AfxWndProc, with the procedure it replaced.
  // A record outlives its object when another subclass was stacked on top,
  // so that the framework's procedure keeps passing messages on.
  std::unordered_map<HWND, WNDPROC> installed;
  HHOOK cbtHook = nullptr;
  CWnd* windowInit = nullptr;      // the object to attach to the next window created
  CWnd* windowCreating = nullptr;  // the object whose CreateWindowEx is under way
  MSG lastMessage{};               // the message now being handled (for Default)
  int modalDepth = 0;              // nested modal loops now running

  ThreadState() = default;
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;
  ~ThreadState();
};

ThreadState& State();

// Arms the creation hook: the next window created on this thread is attached
// to `window` before its first message.
void HookWindowCreate(CWnd* window);
// Disarms it when the creation did not consume it.
void UnhookWindowCreate(CWnd* window);

}  // namespace afx_detail
