/*
 * Prepares a read task: the user's choices become engine options, and the chosen image or disk
 * becomes the details and description to show. Nothing here opens a device; disk details come from
 * the list passed in.
 */
#include "app/tasks/read_task_setup.h"

#include "app/tasks/task_texts.h"
#include "engine/core/text.h"

qorvex::AnalyzeOptions BuildReadTaskOptions(const ReadTaskChoices& choices) {
  qorvex::AnalyzeOptions options;
  options.collect_file_list = choices.collect_file_list;
  // A screening run needs this option even when the user left the capacity check off.
  options.capacity_screening = choices.operation == RunOperation::ScreenCapacity || choices.capacity_check;
  options.check_integrity = choices.integrity_check;
  options.read_timeout_ms = choices.timeout_ms;
  options.cancel = choices.cancel;
  return options;
}

std::wstring PhysicalDrivePath(std::uint32_t disk_number) {
  return L"\\\\.\\PhysicalDrive" + qorvex::ToWideDecimal(disk_number);
}

qorvex::DiskInfo ShownDiskForImage(const std::wstring& image_path, std::uint64_t file_size) {
  qorvex::DiskInfo disk;
  disk.logical_sector_size = 0;
  disk.physical_sector_size = 0;
  disk.device_path = image_path;
  disk.product = image_path;
  disk.vendor = L"Image";
  // Replaces the zero set above; the physical sector size stays 0 for an image.
  disk.logical_sector_size = 512;
  disk.size_bytes = file_size;
  return disk;
}

qorvex::DiskInfo ShownDiskForPhysicalDisk(std::uint32_t disk_number, const std::vector<qorvex::DiskListItem>& disks) {
  qorvex::DiskInfo disk;
  disk.logical_sector_size = 0;
  disk.physical_sector_size = 0;
  disk.disk_number = disk_number;
  disk.device_path = PhysicalDrivePath(disk_number);
  for (const qorvex::DiskListItem& item : disks) {
    // The first item with this number supplies the details. If none has it, only the number and
    // the path are filled in, for example 1 and \\.\PhysicalDrive1.
    if (item.disk_number != disk_number) continue;
    disk.product = item.name;
    disk.serial = item.serial;
    disk.size_bytes = item.size_bytes;
    disk.removable = item.removable;
    break;
  }
  return disk;
}

std::wstring ImageTargetDescription(const std::wstring& image_path, bool english) {
  return task_texts::kImageTargetPrefix.Text(english) + image_path;
}
