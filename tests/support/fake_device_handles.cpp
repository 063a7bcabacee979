// The scripted device platform's handles: opening disks and volumes with
// their sharing rules, closing, and the answers to device-control codes.
#include <algorithm>
#include <cstring>

#include "tests/support/fake_device_internal.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex::testing {

using namespace fake_internal;

namespace {

// Copies an answer into the caller's buffer as METHOD_BUFFERED requests do.
bool CopyAnswer(const std::vector<std::uint8_t>& answer, void* output, std::uint32_t output_size,
                std::uint32_t* returned) {
  // An answer longer than the buffer is cut, not refused: 12 bytes into a buffer of 8 copy 8, set
  // returned to 8 and still succeed. Codes that must refuse a short buffer check its size before
  // calling this.
  const std::size_t count = std::min<std::size_t>(answer.size(), output_size);
  // An empty answer or a zero-sized buffer skips the copy, because memcpy may not be given a null
  // pointer even for zero bytes.
  if (count > 0) std::memcpy(output, answer.data(), count);
  *returned = static_cast<std::uint32_t>(count);
  return true;
}

}  // namespace

// Null stands for a handle that is not open; callers test for it or pass it on in FakeCallInfo.
const FakeOpenHandle* FakeDevicePlatform::Find(NativeHandle handle) const {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &found->second;
}

// The scripted outcome comes first, so a scripted failure wins over the lookup and the sharing
// rules. Then disks are searched before volumes, and the first match decides. Each refusal sets
// last_error_, returns kNoHandle and records nothing in handles_ or opens.
NativeHandle FakeDevicePlatform::OpenExisting(const std::wstring& path, std::uint32_t access, std::uint32_t share,
                                              std::uint32_t flags) {
  FakeCallInfo info;
  info.call = FakeCall::Open;
  info.path = path;
  const Outcome outcome = Apply(info);
  if (outcome.fail != 0) {
    last_error_ = outcome.fail;
    return kNoHandle;
  }
  FakeOpenHandle opened;
  opened.path = path;
  opened.access = access;
  opened.share = share;
  opened.flags = flags;
  bool found = false;
  for (std::size_t i = 0; i < disks.size() && !found; ++i) {
    // A disk opens by its interface path, or as the system's numbered drive.
    const bool named = FakeSameText(disks[i].interface_path, path) ||
                       FakeSameText(L"\\\\.\\PhysicalDrive" + std::to_wstring(disks[i].number), path);
    // A disk that is not present is passed over, so its path ends in "file not found" unless a
    // later entry matches.
    if (!disks[i].present || !named) continue;
    const bool wants_write = (access & win32::kGenericWrite) != 0;
    if (wants_write && disks[i].foreign_writer) {
      last_error_ = win32::kErrorSharingViolation;
      return kNoHandle;
    }
    // Only writing is arbitrated, and in both directions: a new writer needs every open handle on
    // the disk to share writing, and a new reader must itself share writing if a writer is open.
    // Two readers with share 0 coexist. The is_disk test matters because disks and volumes are
    // indexed separately, so volume 0 must not count as disk 0.
    for (const auto& [value, other] : handles_) {
      if (!other.is_disk || other.index != i) continue;
      const bool other_writes = (other.access & win32::kGenericWrite) != 0;
      if ((wants_write && (other.share & win32::kFileShareWrite) == 0) ||
          (other_writes && (share & win32::kFileShareWrite) == 0)) {
        last_error_ = win32::kErrorSharingViolation;
        return kNoHandle;
      }
    }
    opened.is_disk = true;
    opened.index = i;
    found = true;
  }
  for (std::size_t i = 0; i < volumes.size() && !found; ++i) {
    // A volume opens by its name without the trailing backslash; with it,
    // the name would be the volume's root directory.
    if (!FakeSameText(WithoutTrailingBackslash(volumes[i].name), path)) continue;
    if (!volumes[i].openable) {
      last_error_ = win32::kErrorAccessDenied;
      return kNoHandle;
    }
    opened.index = i;
    found = true;
  }
  if (!found) {
    last_error_ = win32::kErrorFileNotFound;
    return kNoHandle;
  }
  // Values rise in steps of four, like real Windows handles. The copy in opens outlives Close,
  // which erases only from handles_.
  opened.value = next_handle_;
  next_handle_ += 4;
  handles_[opened.value] = opened;
  opens.push_back(opened);
  return opened.value;
}

void FakeDevicePlatform::Close(NativeHandle handle) {
  FakeCallInfo info;
  info.call = FakeCall::Close;
  // This points at the stored entry, so Apply has to run before the erase below. Its outcome is
  // ignored: a scripted failure does not keep the handle open.
  info.handle = Find(handle);
  Apply(info);
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    ++foreign_closes;
    return;
  }
  // Closing a handle gives up its volume lock, as Windows does; otherwise the volume would stay
  // locked for every later handle.
  for (FakeVolume& volume : volumes) {
    if (volume.lock_holder == handle) volume.lock_holder = kNoHandle;
  }
  handles_.erase(found);
}

// Failures are reported through error, not last_error_, and leave returned at 0.
bool FakeDevicePlatform::Answer(NativeHandle handle, std::uint32_t code, const void* input, std::uint32_t input_size,
                                void* output, std::uint32_t output_size, std::uint32_t* returned,
                                std::uint32_t* error) {
  *returned = 0;
  const FakeOpenHandle* opened = Find(handle);
  if (opened == nullptr) {
    *error = kErrorInvalidHandle;
    return false;
  }
  auto fail = [&](std::uint32_t code_value) {
    *error = code_value;
    return false;
  };
  // Bits 14 and 15 of a control code name the access the handle must have
  // (FILE_READ_ACCESS, FILE_WRITE_ACCESS); the I/O manager refuses the rest.
  const std::uint32_t required_access = (code >> 14) & 3;
  // IOCTL_DISK_GET_LENGTH_INFO is 0x7405C; shifted by 14 that is 0x1D, and its low two bits are 1,
  // so it needs read access. This runs before the switch, so missing access wins over an
  // unsupported code.
  if (((required_access & 1) != 0 && (opened->access & win32::kGenericRead) == 0) ||
      ((required_access & 2) != 0 && (opened->access & win32::kGenericWrite) == 0)) {
    return fail(win32::kErrorAccessDenied);
  }
  if (opened->is_disk) {
    // The stored index is used unchecked, so disks and volumes must not shrink or be reordered
    // while handles are open.
    const FakeDisk& disk = disks[opened->index];
    switch (code) {
      case win32::kIoctlStorageGetDeviceNumber: {
        // A negative answered_number means the disk reports its own number; 0 already overrides
        // it.
        const auto number = disk.answered_number >= 0 ? static_cast<std::uint32_t>(disk.answered_number) : disk.number;
        return CopyAnswer(DeviceNumberBytes(disk.device_type, number), output, output_size, returned);
      }
      case win32::kIoctlDiskGetLengthInfo:
        if (disk.no_length) return fail(kErrorInvalidFunction);
        return CopyAnswer(LengthBytes(disk.length), output, output_size, returned);
      case win32::kIoctlDiskGetDriveGeometryEx:
        if (disk.geometry.empty()) return fail(kErrorInvalidFunction);
        return CopyAnswer(disk.geometry, output, output_size, returned);
      case win32::kIoctlStorageQueryProperty: {
        std::uint32_t property = 0xFFFFFFFFu;
        // The property id is the first four bytes of the query. Input under 8 bytes leaves the
        // initial value, which matches neither property and so fails.
        if (input_size >= 8) std::memcpy(&property, input, 4);
        const std::vector<std::uint8_t>* answer = property == win32::kStorageDeviceProperty ? &disk.descriptor
                                                  : property == win32::kStorageAccessAlignmentProperty
                                                      ? &disk.alignment
                                                      : nullptr;
        if (answer == nullptr || answer->empty()) return fail(kErrorInvalidFunction);
        return CopyAnswer(*answer, output, output_size, returned);
      }
      case win32::kIoctlDiskGetDriveLayoutEx:
        if (output_size < disk.layout.size()) return fail(win32::kErrorInsufficientBuffer);
        return CopyAnswer(disk.layout, output, output_size, returned);
      default:
        return fail(kErrorInvalidFunction);
    }
  }
  FakeVolume& volume = volumes[opened->index];
  switch (code) {
    case win32::kIoctlVolumeGetVolumeDiskExtents:
      if (volume.extents.empty()) return fail(kErrorInvalidFunction);
      // Refusing here copies nothing, where CopyAnswer would hand back a truncated list as
      // success.
      if (output_size < volume.extents.size()) return fail(win32::kErrorMoreData);
      return CopyAnswer(volume.extents, output, output_size, returned);
    case win32::kFsctlLockVolume:
      // Locking again through the holding handle succeeds; another handle is refused until the
      // holder closes.
      if (volume.in_use || (volume.lock_holder != kNoHandle && volume.lock_holder != handle)) {
        return fail(win32::kErrorAccessDenied);
      }
      volume.lock_holder = handle;
      return true;
    case win32::kFsctlDismountVolume:
      if (volume.dismount_fails) return fail(win32::kErrorAccessDenied);
      volume.mounted = false;
      return true;
    default:
      return fail(kErrorInvalidFunction);
  }
}

bool FakeDevicePlatform::FlushBuffers(NativeHandle handle) {
  FakeCallInfo info;
  info.call = FakeCall::Flush;
  info.handle = Find(handle);
  const Outcome outcome = Apply(info);
  if (outcome.fail != 0) {
    last_error_ = outcome.fail;
    return false;
  }
  // Checked after Apply, so a scripted failure hides the invalid-handle error. Only flushes that
  // pass both checks are counted.
  if (info.handle == nullptr) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  ++flushes;
  return true;
}

}  // namespace qorvex::testing
