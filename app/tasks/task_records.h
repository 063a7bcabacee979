// The records that cross the thread boundary between the main window and its
// worker: what a worker is given (ReadTaskParams, WriteTaskParams) and what
// it posts back (WorkerResult with WM_WORKER_RESULT, StatusUpdate with
// WM_WORKER_STATUS).  A posted record belongs to the window once the post
// succeeded; the sender deletes it when the post failed.
//
// The kind of run is RunOperation (app/common/run_operation.h), which the
// dialog aliases as its nested Operation, so that the workers and their tests
// need no dialog.
//
// The `dialog` fields name the window for whoever reads the parameters; the
// worker bodies never touch it: they post through an IWorkerPoster
// (worker_poster.h), which holds the window handle.
#pragma once

#include <cstdint>
#include <string>

#include "app/common/run_operation.h"
#include "engine/core/records.h"
#include "framework/core/platform.h"

class CSorvadeDlg;

// Worker messages.  wParam is 0, lParam the record (or null: a result-less
// record, see PostWorkerResult).
inline constexpr UINT WM_WORKER_RESULT = WM_APP + 1;
inline constexpr UINT WM_WORKER_STATUS = WM_APP + 2;

// Built on the UI thread and moved into the read worker, which destroys it
// when its body returns.
struct ReadTaskParams {
  CSorvadeDlg* dialog = nullptr;
  // The run's options; the worker body installs the status callback itself
  // (every engine status text is posted with no percentage).
  qorvex::AnalyzeOptions options;
  bool is_image = false;
  std::wstring image_path;
  std::uint32_t disk_number = 0;
  std::wstring target_description;
  qorvex::DiskInfo disk;
  RunOperation operation = RunOperation::Analyze;
  // The interface language when the run started; picks the worker's own texts.
  bool english = false;
  bool drive_letter_mode = false;
  qorvex::VolumeListItem volume;
};

struct WriteTaskParams {
  CSorvadeDlg* dialog = nullptr;
  qorvex::CapacityTestTarget target;
  std::wstring mount_paths_text;
  // The worker body installs the throttled progress callback itself.
  qorvex::CapacityWriteOptions options;
  bool english = false;
};

struct WorkerResult {
  RunOperation operation = RunOperation::Analyze;
  bool success = false;
  // The cancel flag as the worker read it just before posting.
  bool cancelled = false;
  bool is_image = false;
  // A suspected device was inspected again after the screening and found identical.
  bool identity_revalidated = false;
  std::wstring error;
  std::wstring target_description;
  // Why the write verification is not offered: an inspection failure, the
  // device-changed text, or a text the engine returned with a successful run.
  std::wstring notice;
  std::wstring mount_paths_text;
  // Screening: the re-inspected identity; write verification: the confirmed target.
  qorvex::CapacityTestTarget target;
  qorvex::PartitionAnalysisReport partition_report;
  qorvex::CapacityScreenResult screening;
  qorvex::CapacityWriteResult write_result;
  qorvex::DiskInfo disk;
};

struct StatusUpdate {
  std::wstring text;
  std::int32_t percent = -1;  // -1: no percentage
};
