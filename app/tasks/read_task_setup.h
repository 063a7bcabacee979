// What the window prepares before a read task starts: the run's options from
// the check boxes and the time-out, and the description of the target that
// the window shows until the result arrives.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tasks/task_records.h"
#include "engine/core/records.h"

struct ReadTaskChoices {
  RunOperation operation = RunOperation::Analyze;
  bool collect_file_list = false;  // IDC_COLLECT_FILE_LIST
  bool capacity_check = true;      // IDC_CAPACITY_CHECK
  bool integrity_check = true;     // IDC_INTEGRITY_CHECK
  std::uint32_t timeout_ms = 5000;
  const std::atomic<bool>* cancel = nullptr;
};

// The engine's defaults, changed only where the window has a say; a
// screening always samples capacity.  The status callback is left to the
// worker body.
qorvex::AnalyzeOptions BuildReadTaskOptions(const ReadTaskChoices& choices);

// "\\.\PhysicalDrive" and the decimal number.
std::wstring PhysicalDrivePath(std::uint32_t disk_number);

// The shown target of an image run: both sector sizes start at 0, then the
// path, vendor "Image", a logical sector of 512 and the file's size.
qorvex::DiskInfo ShownDiskForImage(const std::wstring& image_path, std::uint64_t file_size);

// The shown target of a disk run, from the disk list's entry of that number
// when there is one.
qorvex::DiskInfo ShownDiskForPhysicalDisk(std::uint32_t disk_number, const std::vector<qorvex::DiskListItem>& disks);

// "镜像: " / "Image: " and the path.
std::wstring ImageTargetDescription(const std::wstring& image_path, bool english);

// The size of a file (GetFileAttributesExW); 0 when it cannot be read.
std::uint64_t ImageFileSize(const std::wstring& image_path);
