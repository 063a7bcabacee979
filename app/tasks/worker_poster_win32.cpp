/*
 * Carries records to the window as raw pointers in lParam, and takes back those it never read. The
 * message number is the only sign of a record's type, so posting and draining must agree on it.
 */
#include <chrono>
#include <thread>

#include "app/tasks/worker_poster.h"

namespace {

// A queue that refuses a post is full (10,000 messages) or gone; give the
// window's thread time to drain it.
constexpr auto kRetryPause = std::chrono::milliseconds(20);

}  // namespace

bool WindowPoster::PostResult(WorkerResult* result) noexcept {
  return ::PostMessageW(window_, WM_WORKER_RESULT, 0, reinterpret_cast<LPARAM>(result)) != FALSE;
}

bool WindowPoster::PostStatus(StatusUpdate* status) noexcept {
  return ::PostMessageW(window_, WM_WORKER_STATUS, 0, reinterpret_cast<LPARAM>(status)) != FALSE;
}

bool WindowPoster::WindowClosing() const noexcept {
  if (closing_ != nullptr && closing_->load()) return true;
  return ::IsWindow(window_) == FALSE;
}

void WindowPoster::WaitBeforeRetry() noexcept { std::this_thread::sleep_for(kRetryPause); }

// PeekMessageW sees only the calling thread's windows, so this must run on the thread that owns
// the window.
int DrainWorkerMessages(HWND window) noexcept {
  int removed = 0;
  MSG message;
  while (::PeekMessageW(&message, window, WM_WORKER_RESULT, WM_WORKER_RESULT, PM_REMOVE)) {
    // A result-less record has a null lParam: deleting it does nothing, but it still counts.
    delete reinterpret_cast<WorkerResult*>(message.lParam);
    ++removed;
  }
  while (::PeekMessageW(&message, window, WM_WORKER_STATUS, WM_WORKER_STATUS, PM_REMOVE)) {
    delete reinterpret_cast<StatusUpdate*>(message.lParam);
    ++removed;
  }
  return removed;
}
