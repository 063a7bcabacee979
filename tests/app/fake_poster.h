// A stand-in for the window a worker posts to: it keeps every record the
// worker hands over, can refuse posts, and can act on a status text (to
// cancel a run in the middle, for example).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/tasks/worker_poster.h"

namespace app_testing {

class FakePoster : public IWorkerPoster {
 public:
  bool PostResult(WorkerResult* result) noexcept override {
    ++result_attempts;
    if (refuse_results > 0) {
      --refuse_results;
      return false;
    }
    ++results_received;
    results.emplace_back(result);
    return true;
  }
  bool PostStatus(StatusUpdate* status) noexcept override {
    statuses.push_back(*status);
    delete status;
    if (on_status) on_status(statuses.back());
    return true;
  }
  bool WindowClosing() const noexcept override { return closing; }
  void WaitBeforeRetry() noexcept override {
    ++waits;
    if (close_after_waits > 0 && waits >= close_after_waits) closing = true;
  }

  // The one result of a run (null for a result-less record).
  WorkerResult* Result() const { return results.empty() ? nullptr : results.back().get(); }

  std::vector<std::unique_ptr<WorkerResult>> results;
  std::vector<StatusUpdate> statuses;
  std::function<void(const StatusUpdate&)> on_status;
  int refuse_results = 0;
  int result_attempts = 0;
  int results_received = 0;
  int waits = 0;
  int close_after_waits = 0;
  bool closing = false;
};

}  // namespace app_testing
