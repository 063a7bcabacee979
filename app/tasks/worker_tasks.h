// The worker bodies: one run each, on the worker thread.  They touch no
// window: everything they need is in the parameters, the engine calls go
// through an ITaskEngine and the reports go out through an IWorkerPoster.
// Each body is caught as a whole, the allocation of its record included:
// whatever happens, one WM_WORKER_RESULT is posted (a result-less one when no
// record could be made), and no exception leaves the thread.
//
// The dialog starts them as
//   StartWorkerThread(m_worker, [params = std::move(params), poster = WindowPoster(m_hWnd, &m_closing),
//                                engine = m_taskEngine]() mutable { RunReadTask(params, poster, *engine); });
// with the system's engine unless a test gave its own (CSorvadeDlg::UseTaskEngine).
#pragma once

#include "app/tasks/task_engine.h"
#include "app/tasks/task_records.h"
#include "app/tasks/worker_poster.h"

// Identity snapshot of a physical disk, open, re-validation of a drive letter,
// analysis or screening, re-inspection of a suspected device, SanitizeReport,
// post.  Replaces the options' status callback by one that posts every
// engine status text with no percentage.
void RunReadTask(ReadTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) noexcept;
void RunReadTask(ReadTaskParams& params, IWorkerPoster& poster) noexcept;

// The write verification on the confirmed target, post.  Replaces the
// options' progress callback by the throttled one of write_progress.h.
void RunWriteTask(WriteTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) noexcept;
void RunWriteTask(WriteTaskParams& params, IWorkerPoster& poster) noexcept;
