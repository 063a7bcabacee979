// The destructive whole-disk write verification: every sector is overwritten
// with a pattern unique to its address and to this run, flushed, and read back
// block by block until the first block that does not match.  Sectors that
// hold this run's valid pattern of another address at a common displacement
// show a device that maps several addresses onto the same storage.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/records.h"
#include "engine/device/capacity_test_device.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// Checks of a confirmed target before the write device is opened: a logical
// sector size that is a power of two from 512 to 65536, a size of whole
// sectors, a block of whole sectors up to 16 MiB, a time limit from 100 ms to
// 10 minutes.
bool ValidRunParameters(const CapacityTestTarget& target, const CapacityWriteOptions& options);

// Checks of an opened device: the same for its own size and sector size,
// with any nonzero time limit.
bool ValidDeviceParameters(std::uint64_t size, std::uint32_t sector_size, const CapacityWriteOptions& options);

// The write pass and the readback pass on any test device with the run's seed;
// true only for Passed.  The error receives the detail of every other outcome.
bool VerifyWriteCapacity(ICapacityTestDevice& device, const CapacityWriteOptions& options, std::uint64_t seed,
                         CapacityWriteResult* result, std::wstring* error);

// The whole run on a platform: consent and parameters, a fresh seed, the
// guarded open of the disk and the verification.  Sorvader::RunWriteVerification
// is this on the system's platform.
bool RunWriteVerification(IDevicePlatform& platform, const CapacityTestTarget& target,
                          const CapacityWriteOptions& options, CapacityWriteResult* result, std::wstring* error);

}  // namespace qorvex
