// The write worker: one whole-disk write verification of a confirmed target.
#include <exception>
#include <memory>

#include "app/tasks/task_texts.h"
#include "app/tasks/worker_tasks.h"
#include "app/tasks/write_progress.h"
#include "engine/core/text.h"

using qorvex::CapacityWriteStatus;

namespace {

// Milliseconds since the system started; the throttle uses only differences between two readings.
std::uint64_t NowMs() { return ::GetTickCount64(); }

std::unique_ptr<WorkerResult> WriteTaskResult(WriteTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) {
  auto result = std::make_unique<WorkerResult>();
  result->operation = RunOperation::WriteVerification;
  result->target = params.target;
  result->mount_paths_text = params.mount_paths_text;
  // std::function needs a copyable callable, and copies of it must share one throttle state; the
  // shared pointer gives both.
  auto throttle = std::make_shared<WriteProgressThrottle>(params.english);
  params.options.progress = [throttle, &poster](const qorvex::CapacityWriteProgress& progress) {
    if (auto status = throttle->Next(progress, NowMs())) PostWorkerStatus(poster, status->text, status->percent);
  };

  // Caught here rather than in RunWriteTask so that the record survives with its target and
  // whatever the engine had already put in write_result.
  try {
    result->success = engine.RunWriteVerification(params.target, params.options, &result->write_result, &result->error);
  } catch (const std::exception& exception) {
    result->error = task_texts::kWriteExceptionPrefix.Text(params.english) + qorvex::Utf8ToWide(exception.what());
  } catch (...) {
    result->error = task_texts::kWriteUnexpectedException.Text(params.english);
  }
  // The callback refers to the poster, so it is dropped as soon as the engine call is over and
  // cannot outlive it in params.
  params.options.progress = nullptr;

  qorvex::CapacityWriteResult& write = result->write_result;
  // A run that never reached a verdict: once a write has started the disk's
  // contents are lost, so it must not read as "nothing happened".
  if (write.status == CapacityWriteStatus::NotRun) {
    write.status = write.destructive_write_started ? CapacityWriteStatus::WriteError : CapacityWriteStatus::Rejected;
  }
  // A detail the engine gave is kept; otherwise the error text, an exception's included, fills it.
  if (write.detail.empty()) write.detail = result->error;
  const std::atomic<bool>* cancel = params.options.cancel;
  // Read after the run, so a cancel that arrives late still marks a run that had finished.
  result->cancelled = cancel != nullptr && cancel->load();
  return result;
}

}  // namespace

void RunWriteTask(WriteTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) noexcept {
  std::unique_ptr<WorkerResult> result;
  try {
    result = WriteTaskResult(params, poster, engine);
  } catch (...) {
    // The null pointer is posted all the same, as the result-less record that ends the window's
    // busy state.
    result.reset();
  }
  PostWorkerResult(poster, std::move(result));
}

void RunWriteTask(WriteTaskParams& params, IWorkerPoster& poster) noexcept {
  SystemTaskEngine engine;
  RunWriteTask(params, poster, engine);
}
