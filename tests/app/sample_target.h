// The identity of a made-up USB stick, as an identity snapshot would give it.
// Its disk number is the caller's; the tests change the fields they test.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"

namespace app_testing {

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
