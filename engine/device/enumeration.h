// Disk and drive-letter enumeration: the physical drives that open and report
// a size, and the fixed and removable drive letters with the disk, offset and
// MBR slot behind each.  The decisions live here as plain functions; the
// system calls sit behind the two small sources below, so that the whole walk
// can run natively against a stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// Every enumeration reader gives up on a slow drive after this long.
inline constexpr std::uint32_t kEnumerationReadTimeoutMs = 1500;
// "\\.\PhysicalDrive" 0 to 31 are tried.
inline constexpr std::uint32_t kMaxEnumeratedDisks = 32;

// IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS answer: a 32-bit count padded to 8
// bytes, then 24-byte DISK_EXTENT records {disk number (padded to 8),
// starting offset, length}.  The first buffer has room for nine extents.
inline constexpr std::uint32_t kExtentHeaderBytes = 8;
inline constexpr std::uint32_t kExtentRecordBytes = 24;
inline constexpr std::uint32_t kInitialExtentBufferBytes = kExtentHeaderBytes + 9 * kExtentRecordBytes;

struct DiskExtent {
  std::uint32_t disk_number = 0;
  std::uint64_t starting_offset = 0;
  std::uint64_t length = 0;
};

// The text without leading and trailing space, TAB, CR and LF.
std::wstring TrimWhitespace(std::wstring text);

// vendor + " " + product, trimmed; "PhysicalDrive" + N when nothing is left.
std::wstring DiskDisplayName(std::uint32_t disk_number, const std::wstring& vendor, const std::wstring& product);
DiskListItem DiskListItemOf(const DiskInfo& info);

// Only fixed and removable drives are listed; network, optical and RAM disks
// are not.
bool IsListedDriveType(std::uint32_t drive_type);

// The root strings of a GetLogicalDriveStringsW buffer (strings separated by
// NULs, ended by an empty one), leaving out strings of one character or less.
std::vector<std::wstring> SplitDriveStrings(std::wstring_view buffer);

// A volume's extents as an extent query reports them.
struct VolumeDiskExtents {
  // How many extents the system reports for the volume.
  std::uint32_t count = 0;
  // The records the answer holds: the first one always, fewer than `count`
  // only when the answer was cut short.
  std::vector<DiskExtent> extents;
};

// The buffer size that holds `extent_count` extents.
std::uint64_t ExtentBufferBytes(std::uint64_t extent_count);
// Decodes the bytes an extent query returned.  False when fewer than one
// whole extent came back or the count is zero.  A count beyond the records
// present is kept as reported, so that a volume whose answer was cut short
// still counts as spanning several extents; only the records present are
// decoded.
bool ParseVolumeDiskExtents(ByteSpan answer, VolumeDiskExtents* extents);

// The `index` of the first entry that starts at `starting_offset`; for a
// volume at offset 0 with no such entry, the first entry (the whole-device
// entry of a disk without partition table); -1 otherwise.
std::int32_t MatchMbrSlot(const std::vector<PartitionEntry>& entries, std::uint64_t starting_offset);

// Opens disk N for a moment and describes it; false when it does not open or
// reports no size.
using DiskOpener = std::function<bool(std::uint32_t disk_number, DiskInfo* info)>;
bool EnumerateDisksFrom(const DiskOpener& open_disk, std::vector<DiskListItem>* disks, std::wstring* error);

// The system's view of drive letters and volumes, as enumeration needs it.
class IVolumeSource {
 public:
  virtual ~IVolumeSource() = default;
  // The raw GetLogicalDriveStringsW buffer; empty when the call fails.
  virtual std::wstring LogicalDriveStrings() = 0;
  virtual std::uint32_t DriveType(const std::wstring& root) = 0;
  // Label and file-system name; both stay empty when the query fails.
  virtual void VolumeInformation(const std::wstring& root, std::wstring* label, std::wstring* file_system) = 0;
  // Total bytes of the drive; 0 when the query fails.
  virtual std::uint64_t TotalBytes(const std::wstring& root) = 0;
  // Opens the volume of a letter and lists its disk extents; false when it
  // cannot be opened or queried, or has no extent.
  virtual bool VolumeExtents(wchar_t letter, VolumeDiskExtents* extents) = 0;
  // The MBR entries of a disk; false when it cannot be opened or parsed.
  virtual bool PartitionTable(std::uint32_t disk_number, std::vector<PartitionEntry>* entries) = 0;
};

bool EnumerateVolumesFrom(IVolumeSource& source, std::vector<VolumeListItem>* volumes, std::wstring* error);

}  // namespace qorvex
