// Drive letters on Windows: the system's drive strings, drive types, volume
// information and disk extents, and the MBR of each disk behind them.
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <vector>

#include "engine/device/device_io.h"
#include "engine/device/enumeration.h"
#include "engine/io/raw_device_reader.h"
#include "engine/mbr/boot_structures.h"
#include "engine/sorvader.h"

namespace qorvex {
namespace {

// The engine's portable code works with its own copies of these values and sizes. A difference
// from the Windows headers stops the build here, before an extent answer can be read at wrong
// offsets.
static_assert(win32::kDriveRemovable == DRIVE_REMOVABLE && win32::kDriveFixed == DRIVE_FIXED);
static_assert(sizeof(DISK_EXTENT) == kExtentRecordBytes);
static_assert(offsetof(VOLUME_DISK_EXTENTS, Extents) == kExtentHeaderBytes);

// No real volume has anywhere near this many extents; a larger answer is not
// worth an allocation.
constexpr std::uint64_t kMaxExtentBufferBytes = 1048576;

// Cuts a fixed buffer at its first NUL. A buffer with no NUL is taken whole, so the scan cannot
// run past its end.
std::wstring TextOf(const std::vector<wchar_t>& buffer) {
  std::size_t length = 0;
  while (length < buffer.size() && buffer[length] != L'\0') ++length;
  return std::wstring(buffer.data(), length);
}

class Win32Volumes : public IVolumeSource {
 public:
  std::wstring LogicalDriveStrings() override {
    std::vector<wchar_t> buffer(512, L'\0');
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size() - 1), buffer.data());
    // A result above the 511 characters offered is the size Windows would need, not a length of
    // text, and the buffer then holds no usable list. It is treated like a failure.
    if (length == 0 || length >= buffer.size()) return {};
    // The explicit length keeps the NULs between the drive strings: two drives give 8 characters,
    // each root being three characters and a NUL.
    return std::wstring(buffer.data(), length);
  }

  std::uint32_t DriveType(const std::wstring& root) override { return GetDriveTypeW(root.c_str()); }

  void VolumeInformation(const std::wstring& root, std::wstring* label, std::wstring* file_system) override {
    std::vector<wchar_t> label_buffer(256, L'\0');
    std::vector<wchar_t> fs_buffer(64, L'\0');
    // Both outputs are written only on success, so a drive without a readable file system leaves
    // the caller's strings as they were.
    if (GetVolumeInformationW(root.c_str(), label_buffer.data(), static_cast<DWORD>(label_buffer.size()), nullptr,
                              nullptr, nullptr, fs_buffer.data(), static_cast<DWORD>(fs_buffer.size()))) {
      *label = TextOf(label_buffer);
      *file_system = TextOf(fs_buffer);
    }
  }

  std::uint64_t TotalBytes(const std::wstring& root) override {
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExW(root.c_str(), nullptr, &total, nullptr)) return 0;
    return total.QuadPart;
  }

  bool VolumeExtents(wchar_t letter, VolumeDiskExtents* extents) override {
    IDevicePlatform& platform = SystemDevicePlatform();
    // The path has no trailing backslash: with one it would name the root directory instead of the
    // volume device.
    const std::wstring path = std::wstring(L"\\\\.\\") + letter + L":";
    const std::uint32_t share = win32::kFileShareRead | win32::kFileShareWrite;
    PlatformHandle volume(platform, platform.OpenExisting(path, win32::kGenericRead, share, win32::kFlagOverlapped));
    // The extent query needs no access rights, so a volume that refuses to be
    // read may still answer it.
    if (!volume.Valid()) volume = PlatformHandle(platform, platform.OpenExisting(path, 0, share, win32::kFlagOverlapped));
    if (!volume.Valid()) return false;

    // A volume whose disk does not answer gives up after the enumeration's time-out.
    CapacityWriteOptions limits;
    limits.io_timeout_ms = kEnumerationReadTimeoutMs;
    std::vector<std::uint8_t> answer(kInitialExtentBufferBytes, 0);
    std::uint32_t returned = 0;
    bool ok = IoctlWithTimeout(platform, volume.Get(), win32::kIoctlVolumeGetVolumeDiskExtents, nullptr, 0,
                               answer.data(), static_cast<std::uint32_t>(answer.size()), &returned, nullptr, &limits);
    // On "more data" the first four bytes of the answer already hold the extent count, which gives
    // the size for a second and last attempt. The retry is made only if that size is larger than
    // the buffer just tried and within the limit.
    if (!ok && platform.LastError() == win32::kErrorMoreData) {
      const std::uint64_t needed = ExtentBufferBytes(ReadLe32(answer, 0));
      if (needed > answer.size() && needed <= kMaxExtentBufferBytes) {
        answer.assign(static_cast<std::size_t>(needed), 0);
        returned = 0;
        ok = IoctlWithTimeout(platform, volume.Get(), win32::kIoctlVolumeGetVolumeDiskExtents, nullptr, 0,
                              answer.data(), static_cast<std::uint32_t>(answer.size()), &returned, nullptr, &limits);
      }
    }
    if (!ok) return false;
    // Only the bytes the device returned are parsed, capped at the buffer's size, so the zero fill
    // behind a short answer is not taken for extents.
    return ParseVolumeDiskExtents(ByteSpan(answer.data(), returned < answer.size() ? returned : answer.size()),
                                  extents);
  }

  bool PartitionTable(std::uint32_t disk_number, std::vector<PartitionEntry>* entries) override {
    RawDeviceReader reader;
    if (!reader.Open(disk_number, kEnumerationReadTimeoutMs, nullptr)) return false;
    MbrInfo mbr;
    // The entries are handed over only after the whole MBR has parsed; on failure the caller's
    // list is untouched.
    if (!ParseMbr(reader, &mbr, nullptr)) return false;
    *entries = std::move(mbr.entries);
    return true;
  }
};

}  // namespace

bool Sorvader::EnumerateVolumes(std::vector<VolumeListItem>* volumes, std::wstring* error) {
  Win32Volumes source;
  return EnumerateVolumesFrom(source, volumes, error);
}

}  // namespace qorvex
