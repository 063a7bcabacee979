// Made-up targets: the identity of a USB stick as an identity snapshot would
// give it, and entries of the disk and drive-letter lists.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"

namespace app_testing {

// A disk of the device list (512-byte sectors, on USB).
inline qorvex::DiskListItem SampleDisk(std::uint32_t number, const wchar_t* name, std::uint64_t size, bool removable) {
  qorvex::DiskListItem disk;
  disk.disk_number = number;
  disk.name = name;
  disk.size_bytes = size;
  disk.removable = removable;
  disk.sector_size = 512;
  disk.bus_type = 7;
  return disk;
}

// A drive letter of the volume list.
inline qorvex::VolumeListItem SampleVolume(wchar_t letter, std::uint32_t disk, const wchar_t* label, const wchar_t* fs,
                                           std::uint64_t total, bool removable) {
  qorvex::VolumeListItem volume;
  volume.letter = letter;
  volume.disk_number = disk;
  volume.label = label;
  volume.file_system = fs;
  volume.total_bytes = total;
  volume.removable = removable;
  return volume;
}

// The identity of a made-up USB stick; its disk number is the caller's and
// the tests change the fields they test.
inline qorvex::CapacityTestTarget SampleUsbTarget(std::uint32_t disk_number) {
  std::wstring number = std::to_wstring(disk_number);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, L'0');
  qorvex::CapacityTestTarget target;
  target.disk_number = disk_number;
  target.device_path = L"\\\\?\\usbstor#disk&ven_example&prod_stick#" + number + L"#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
  target.device_instance_id = L"USBSTOR\\DISK&VEN_EXAMPLE&PROD_STICK\\" + number;
  target.model = L"Example Stick";
  target.serial = number;
  target.declared_bytes = 64023257088ull;
  target.logical_sector_size = 512;
  target.physical_sector_size = 512;
  target.volume_paths = {L"\\\\?\\Volume{a}\\", L"\\\\?\\Volume{b}\\"};
  target.arrival_time = 42;
  return target;
}

}  // namespace app_testing
