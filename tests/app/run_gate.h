// A gate that a worker waits at until the test opens it: the test holds a
// run busy in the engine for as long as it needs (for a Cancel or an Esc to
// arrive while the run is still going) and knows when the worker got there.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/window_harness.h"

namespace app_testing {

class RunGate {
 public:
  RunGate() = default;
  RunGate(const RunGate&) = delete;
  RunGate& operator=(const RunGate&) = delete;
  ~RunGate() { Open(); }

  // On the worker: tells the test it has arrived and waits until the gate is
  // opened (a test that never opens it lets the worker go at the bound).
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, Bound(), [&] { return open_; });
  }
  // On the test: true once a worker waits at the gate.
  bool WaitArrived() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, Bound(), [&] { return arrived_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  static std::chrono::milliseconds Bound() { return std::chrono::milliseconds(qorvex::testing::kPatienceMs); }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool arrived_ = false;
  bool open_ = false;
};

}  // namespace app_testing
