// The read worker: one analysis or read-only capacity screening.
#include <exception>
#include <memory>

#include "app/tasks/mount_paths.h"
#include "app/tasks/task_checks.h"
#include "app/tasks/task_texts.h"
#include "app/tasks/worker_tasks.h"
#include "engine/core/text.h"
#include "engine/paths/protected_paths.h"

using qorvex::CapacityScreenStatus;
using qorvex::CapacityTestTarget;

namespace {

// A null flag means that the task cannot be cancelled.
bool CancelSet(const std::atomic<bool>* cancel) { return cancel != nullptr && cancel->load(); }

// The drive letter still names the same single-extent volume at the same place.
bool VolumeStillMapped(ITaskEngine& engine, const qorvex::VolumeListItem& selected) {
  // Disk number and starting offset describe one extent, so a volume spread over several cannot be
  // confirmed by them.
  if (selected.multi_extent) return false;
  std::vector<qorvex::VolumeListItem> volumes;
  std::wstring ignored;
  if (!engine.EnumerateVolumes(&volumes, &ignored)) return false;
  for (const qorvex::VolumeListItem& volume : volumes) {
    if (volume.letter == selected.letter && volume.disk_number == selected.disk_number &&
        volume.starting_offset == selected.starting_offset) {
      // The first match decides: a volume that has become multi-extent since it was selected no
      // longer counts as the same.
      return !volume.multi_extent;
    }
  }
  return false;
}

// Steps that may throw: snapshot, open, run, re-inspection.
void RunEngineSteps(ReadTaskParams& params, ITaskEngine& engine, WorkerResult& result, std::wstring& error) {
  const bool screening = params.operation == RunOperation::ScreenCapacity;

  CapacityTestTarget first_snapshot;
  bool have_snapshot = false;
  if (!params.is_image) {
    // A failed inspection does not stop the run. The result keeps the disk details passed in by
    // the caller, and a suspected capacity is not followed by the second inspection.
    have_snapshot = engine.InspectDisk(params.disk_number, &first_snapshot, &result.notice);
    if (have_snapshot) {
      result.disk.product = first_snapshot.model;
      result.disk.serial = first_snapshot.serial;
      result.disk.size_bytes = first_snapshot.declared_bytes;
      result.disk.logical_sector_size = first_snapshot.logical_sector_size;
      result.disk.physical_sector_size = first_snapshot.physical_sector_size;
    }
  }

  {
    // The enclosing block ends the life of this object, and so of what it holds open, before the
    // disk is inspected again below.
    std::unique_ptr<qorvex::Sorvader> sorvader = params.is_image ? engine.OpenImage(params.image_path, &error)
                                                                 : engine.OpenPhysicalDrive(params.disk_number, &error);
    if (!sorvader) return;
    if (screening) {
      std::vector<qorvex::Issue> discarded;
      result.success = sorvader->CheckCapacity(params.options, &result.screening, &discarded, &error);
    } else if (params.drive_letter_mode && !VolumeStillMapped(engine, params.volume)) {
      error = task_texts::kVolumeMappingChanged.Text(params.english);
    } else {
      result.success = sorvader->AnalyzePartitions(params.options, params.drive_letter_mode ? &params.volume : nullptr,
                                                   &result.partition_report, &error);
    }
  }

  // Only a completed, uncancelled screening that suspects the capacity goes on to name a target.
  // Images never get here, since they have no first snapshot.
  if (screening && result.success && !CancelSet(params.options.cancel) && have_snapshot &&
      result.screening.status == CapacityScreenStatus::Suspected) {
    CapacityTestTarget second_snapshot;
    if (engine.InspectDisk(params.disk_number, &second_snapshot, &result.notice)) {
      // The disk could have been swapped during the screening. The target is filled only when both
      // snapshots describe the same one; otherwise the screening result stands with a notice.
      if (IsSameTestTarget(first_snapshot, second_snapshot)) {
        result.target = std::move(second_snapshot);
        result.mount_paths_text = engine.FormatMountPaths(result.target);
        // Set last, so that an exception while the mount paths are being formatted leaves it unset
        // even though target is already filled.
        result.identity_revalidated = true;
      } else {
        result.notice = task_texts::kDeviceChanged.Text(params.english);
      }
    }
  }
}

std::unique_ptr<WorkerResult> ReadTaskResult(ReadTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) {
  auto result = std::make_unique<WorkerResult>();
  result->operation = params.operation;
  result->is_image = params.is_image;
  result->target_description = params.target_description;
  result->disk = params.disk;
  result->partition_report.selected_volume = params.drive_letter_mode;
  // The callback refers to poster, so it is removed from params again after the run; the catch
  // clauses below make sure that this line is reached.
  params.options.progress = [&poster](const std::wstring& text) { PostWorkerStatus(poster, text, -1); };

  std::wstring error;
  try {
    RunEngineSteps(params, engine, *result, error);
  } catch (const std::exception& exception) {
    error = task_texts::kReadExceptionPrefix.Text(params.english) + qorvex::Utf8ToWide(exception.what());
  } catch (...) {
    error = task_texts::kReadUnexpectedException.Text(params.english);
  }
  params.options.progress = nullptr;
  // The engine's texts may name protected places; mask them on every path.
  qorvex::SanitizeReport(&result->partition_report, &error);
  // Read after the run, so a cancel request that arrives late marks even a successful result as
  // cancelled.
  result->cancelled = CancelSet(params.options.cancel);
  if (result->success) {
    // Success with an error text is possible: when the second inspection throws, the screening has
    // already succeeded. The text then becomes the notice, replacing an earlier one, and the
    // result is kept.
    if (!error.empty()) result->notice = error;
  } else {
    result->error = error;
  }
  return result;
}

}  // namespace

// Nothing may escape a noexcept function, as that would end the process. Exceptions from the
// engine steps already became error texts in ReadTaskResult; this catch covers the rest, such as
// creating the result itself.
void RunReadTask(ReadTaskParams& params, IWorkerPoster& poster, ITaskEngine& engine) noexcept {
  std::unique_ptr<WorkerResult> result;
  try {
    result = ReadTaskResult(params, poster, engine);
  } catch (...) {
    // No record could be made (out of memory): a result-less one still ends
    // the window's busy state.
    result.reset();
  }
  PostWorkerResult(poster, std::move(result));
}

void RunReadTask(ReadTaskParams& params, IWorkerPoster& poster) noexcept {
  SystemTaskEngine engine;
  RunReadTask(params, poster, engine);
}
