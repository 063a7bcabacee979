// The read-only identity snapshot of a physical disk, which at the same time
// decides whether the disk may be overwritten by the write verification.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// Resolves the disk's identity, opens it read-only and reads its descriptor,
// judges its partition layout and collects its volumes, refusing protected
// and multi-extent ones.  Never writes, never locks; the target is empty after
// any failure.  Every request has the default time limit (device_io.h).
bool InspectDisk(IDevicePlatform& platform, std::uint32_t disk_number, CapacityTestTarget* target,
                 std::wstring* error);

// The same on the system's devices.
bool InspectDisk(std::uint32_t disk_number, CapacityTestTarget* target, std::wstring* error);

}  // namespace qorvex
