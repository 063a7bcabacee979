// Made-up records of a worker, for handing to the window as a worker would
// (posted with WM_WORKER_RESULT, which passes their ownership).
#pragma once

#include <cstdint>
#include <string>

#include "app/tasks/task_records.h"
#include "tests/app/sample_target.h"

namespace app_testing {

// A screening of the made-up USB stick on `disk_number` that ended
// suspected, complete, with its identity re-validated: one that offers the
// whole-disk write verification.  The caller owns it until it is posted.
inline WorkerResult* SuspectedScreeningRecord(std::uint32_t disk_number) {
  auto* record = new WorkerResult;
  record->operation = RunOperation::ScreenCapacity;
  record->success = true;
  record->identity_revalidated = true;
  record->target_description = L"磁盘 " + std::to_wstring(disk_number) + L": Example Stick  59.626 GiB [可移动]";
  record->target = SampleUsbTarget(disk_number);
  record->mount_paths_text = L"\\\\?\\Volume{a}\\\n    E:\\\n";
  record->screening.status = qorvex::CapacityScreenStatus::Suspected;
  record->screening.completed = true;
  record->screening.fake_capacity_suspected = true;
  record->screening.declared_bytes = record->target.declared_bytes;
  record->disk.disk_number = disk_number;
  record->disk.device_path = L"\\\\.\\PhysicalDrive" + std::to_wstring(disk_number);
  return record;
}

}  // namespace app_testing
