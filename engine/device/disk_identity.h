// Which device a disk number denotes: its device interface path, its Plug and
// Play instance id and its last-arrival date, and the equality of two
// identity snapshots.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// What SetupAPI tells about one disk number.
struct DiskIdentity {
  std::wstring device_path;
  std::wstring device_instance_id;
  std::uint64_t arrival_time = 0;
};

// The ordinal comparison of the C run time's _wcsicmp in its default locale:
// ASCII letters fold to lower case, every other code unit compares as it is,
// and each text ends at its first NUL.
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);
bool LessIgnoringCase(std::wstring_view a, std::wstring_view b);

// Two snapshots denote the same device: paths, instance ids and volume paths
// equal ignoring case, every other field exactly.
bool SameTarget(const CapacityTestTarget& a, const CapacityTestTarget& b);

// Interface path, instance id and arrival time of the disk with this number.
bool ResolveDiskIdentity(IDevicePlatform& platform, std::uint32_t disk_number, DiskIdentity* out,
                         std::wstring* error);

}  // namespace qorvex
