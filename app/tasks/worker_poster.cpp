/*
 * Posts heap records, giving up ownership only after a successful post.
 */
#include "app/tasks/worker_poster.h"

#include <new>

bool PostWorkerResult(IWorkerPoster& poster, std::unique_ptr<WorkerResult> result) noexcept {
  for (;;) {
    // The unique_ptr keeps the record during the attempt, so a failed post leaves it for the next
    // try or for deletion on return.
    if (poster.PostResult(result.get())) {
      result.release();
      return true;
    }
    if (poster.WindowClosing()) return false;
    poster.WaitBeforeRetry();
  }
}

void PostWorkerStatus(IWorkerPoster& poster, const std::wstring& text, std::int32_t percent) noexcept {
  try {
    auto status = std::make_unique<StatusUpdate>();
    status->text = text;
    status->percent = percent;
    if (poster.PostStatus(status.get())) status.release();
  } catch (...) {
    // Out of memory for a status text: the result still follows.
  }
}
