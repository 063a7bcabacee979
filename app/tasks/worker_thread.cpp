/*
 * Joins and starts the worker, turning thread exceptions into a false return.
 */
#include "app/tasks/worker_thread.h"

#include <system_error>

bool JoinWorkerThread(std::thread& worker) noexcept {
  // An object that never ran a thread, or was already joined, counts as success, so a first start
  // passes straight through.
  if (!worker.joinable()) return true;
  // Joining itself would deadlock (the standard object refuses it).
  if (worker.get_id() == std::this_thread::get_id()) return false;
  try {
    worker.join();
  } catch (const std::system_error&) {
    return false;
  }
  return !worker.joinable();
}

bool StartWorkerThread(std::thread& worker, std::function<void()> body) noexcept {
  if (!JoinWorkerThread(worker)) return false;
  try {
    worker = std::thread(std::move(body));
  } catch (...) {
    return false;
  }
  return true;
}
