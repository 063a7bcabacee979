// The volumes that lie on a disk, read from every volume's disk extents, with
// the refusal of volumes that span other disks or hold protected files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// One volume locked for the write verification.  Closing its handle releases
// the lock, so the record owns the handle: movable, not copyable.
struct LockedVolume {
  std::wstring name;  // the volume GUID path with its trailing backslash
  PlatformHandle handle;
};

enum class ExtentVerdict {
  Incomplete,    // fewer than the 8 bytes of the head
  Invalid,       // no extent, or more than the answer holds
  NotOnDisk,     // no extent on the disk
  SingleExtent,  // the whole volume lies in one extent on the disk
  MultiExtent,   // an extent on the disk, and at least one more anywhere
};

// Judges the answered bytes of IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS
// (VOLUME_DISK_EXTENTS) for one disk.
ExtentVerdict JudgeVolumeExtents(ByteSpan extents, std::uint32_t disk_number);

// The volume name without its trailing backslash, as CreateFileW opens a volume.
std::wstring VolumeDevicePath(const std::wstring& volume_name);

// The GUID names of the disk's volumes, sorted ignoring case.  Every volume of
// the system is examined; CD-ROM and remote volumes are skipped.  The handles
// of `locked` (may be null) are used for their volumes, with the options; the
// other volumes are opened here and queried with the default time limit.
bool EnumerateDiskVolumes(IDevicePlatform& platform, std::uint32_t disk_number,
                          const std::vector<std::wstring>& protected_names, const std::vector<LockedVolume>* locked,
                          std::vector<std::wstring>* out, std::wstring* error, const CapacityWriteOptions* options);

}  // namespace qorvex
