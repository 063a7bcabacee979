// How a worker reports to the window: by posting records, never by touching
// it.  Worker bodies take the small interface IWorkerPoster; the program uses
// WindowPoster (posts WM_WORKER_RESULT / WM_WORKER_STATUS to the dialog's
// handle), tests use a fake.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/tasks/task_records.h"

class IWorkerPoster {
 public:
  virtual ~IWorkerPoster() = default;
  // One post attempt.  True: the window owns the record now (a null result
  // included).  False: the record is still the caller's.
  virtual bool PostResult(WorkerResult* result) noexcept = 0;
  virtual bool PostStatus(StatusUpdate* status) noexcept = 0;
  // The window is being destroyed: it will not read its queue again until
  // the worker has ended, so retrying a post is pointless.
  virtual bool WindowClosing() const noexcept = 0;
  // The pause between two attempts of a result post.
  virtual void WaitBeforeRetry() noexcept = 0;
};

// Posts to a window.  `closing` is a flag of the window's that it sets (before
// joining the worker) when it is destroyed; it may be null.
class WindowPoster final : public IWorkerPoster {
 public:
  WindowPoster(HWND window, const std::atomic<bool>* closing) : window_(window), closing_(closing) {}

  bool PostResult(WorkerResult* result) noexcept override;
  bool PostStatus(StatusUpdate* status) noexcept override;
  bool WindowClosing() const noexcept override;
  void WaitBeforeRetry() noexcept override;

 private:
  HWND window_;
  const std::atomic<bool>* closing_;
};

// Hands the result to the window.  A failed post is retried until it succeeds
// or the window is closing, so that the window never stays busy for want of a
// result; when the window is closing the record is deleted.  A null result is
// a result-less record: the window ends its busy state and shows the run as
// failed.  True when the window received it.
bool PostWorkerResult(IWorkerPoster& poster, std::unique_ptr<WorkerResult> result) noexcept;

// One status post (no retry: a lost status text costs nothing); the record is
// deleted when the post fails.
void PostWorkerStatus(IWorkerPoster& poster, const std::wstring& text, std::int32_t percent) noexcept;

// Removes every WM_WORKER_RESULT and WM_WORKER_STATUS still queued for the
// window and deletes their records (the window's end, after the worker has
// been joined).  Returns how many messages it removed.
int DrainWorkerMessages(HWND window) noexcept;
