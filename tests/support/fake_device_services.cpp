// The scripted device platform's system services: the disk interfaces of
// SetupAPI, the volume walk, drive types, mount points and volume names, the
// Windows directory, the program file, page files and random bytes.
#include <cstring>

#include "tests/support/fake_device_internal.h"
#include "tests/support/fake_device_platform.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex::testing {

using namespace fake_internal;

namespace {

// Answers discovery calls from the platform's disks, volumes and mount points, after applying the
// rules to the call. OpenDiskInterfaces hands out a set whose Enumerate selects a disk, and the
// size, path, id and arrival calls that follow describe that disk. FirstVolume gives the first
// volume itself and a search that carries on from the second. Both objects refer to the platform
// and count themselves in its live totals, so they must be freed before it.
class FakeInterfaceSet : public DiskInterfaceSet {
 public:
  explicit FakeInterfaceSet(FakeDevicePlatform& owner) : owner_(owner) { ++owner_.live_sets_; }
  ~FakeInterfaceSet() override { --owner_.live_sets_; }

  // The index counts present disks only: if disk entry 0 is absent, index 0 selects entry 1. The
  // list is rebuilt on each call, so a rule that removes a disk midway shifts the later indexes. A
  // failed call leaves the selection as it was.
  bool Enumerate(std::uint32_t index) override {
    if (!Allowed(FakeCall::EnumerateInterface)) return false;
    std::vector<std::size_t> present;
    for (std::size_t i = 0; i < owner_.disks.size(); ++i) {
      if (owner_.disks[i].present) present.push_back(i);
    }
    if (index >= present.size()) return Fail(win32::kErrorNoMoreItems);
    current_ = present[index];
    return true;
  }
  std::uint32_t DetailSize() override {
    if (!Allowed(FakeCall::DetailSize)) return 0;
    const FakeDisk& disk = owner_.disks[current_];
    if (disk.detail_size != 0) return disk.detail_size;
    // In bytes: 4 for the leading size field, then 2 for each character and the terminator. A path
    // of 10 characters gives 4 + 2 * 11 = 26.
    return static_cast<std::uint32_t>(4 + 2 * (disk.interface_path.size() + 1));
  }
  // The size passed in is ignored and the full path is given, so a scripted detail_size affects
  // only what DetailSize reports.
  bool ReadDetail(std::uint32_t, std::wstring* path) override {
    if (!Allowed(FakeCall::ReadDetail)) return false;
    *path = owner_.disks[current_].interface_path;
    return true;
  }
  std::uint32_t InstanceIdLength() override {
    if (!Allowed(FakeCall::InstanceIdLength)) return 0;
    const FakeDisk& disk = owner_.disks[current_];
    if (disk.instance_id_length != 0) return disk.instance_id_length;
    // In characters, not bytes, with the terminator: an id of 10 characters gives 11.
    return static_cast<std::uint32_t>(disk.instance_id.size() + 1);
  }
  bool ReadInstanceId(std::uint32_t, std::wstring* id) override {
    if (!Allowed(FakeCall::ReadInstanceId)) return false;
    *id = owner_.disks[current_].instance_id;
    return true;
  }
  bool ReadLastArrivalDate(std::uint32_t* type, std::vector<std::uint8_t>* value) override {
    if (!Allowed(FakeCall::ReadArrival)) return false;
    const FakeDisk& disk = owner_.disks[current_];
    *type = disk.arrival_type;
    *value = LengthBytes(disk.arrival_time);
    // A scripted size cuts the value or pads it with zeros; 4 leaves just the first four bytes.
    value->resize(disk.arrival_size, 0);
    return true;
  }

 private:
  // The rule sees the path of the disk selected so far, so during Enumerate this is the previous
  // disk, or the first one before any selection. The range check covers a system without disks.
  bool Allowed(FakeCall call) {
    const std::wstring path = current_ < owner_.disks.size() ? owner_.disks[current_].interface_path : L"";
    return !owner_.Refused(call, path);
  }
  bool Fail(std::uint32_t code) {
    owner_.last_error_ = code;
    return false;
  }

  FakeDevicePlatform& owner_;
  std::size_t current_ = 0;
};

class FakeVolumeSearch : public VolumeSearch {
 public:
  explicit FakeVolumeSearch(FakeDevicePlatform& owner) : owner_(owner) { ++owner_.live_searches_; }
  ~FakeVolumeSearch() override { --owner_.live_searches_; }

  bool Next(std::wstring* name) override {
    if (owner_.Refused(FakeCall::NextVolume)) return false;
    // The index starts at 0, the volume FirstVolume has already given, so the first step reaches
    // volume 1. A refused call returns before this and skips no volume.
    if (++index_ >= owner_.volumes.size()) {
      owner_.last_error_ = win32::kErrorNoMoreFiles;
      return false;
    }
    *name = owner_.volumes[index_].name;
    return true;
  }

 private:
  FakeDevicePlatform& owner_;
  std::size_t index_ = 0;
};

}  // namespace

std::unique_ptr<DiskInterfaceSet> FakeDevicePlatform::OpenDiskInterfaces() {
  if (Refused(FakeCall::OpenInterfaces)) return nullptr;
  return std::make_unique<FakeInterfaceSet>(*this);
}

std::unique_ptr<VolumeSearch> FakeDevicePlatform::FirstVolume(std::wstring* volume_name) {
  FakeCallInfo info;
  info.call = FakeCall::FirstVolume;
  const Outcome outcome = Apply(info);
  // An empty system ends the walk with the same error as Next does, but a rule's own code comes
  // first.
  if (outcome.fail != 0 || volumes.empty()) {
    last_error_ = outcome.fail != 0 ? outcome.fail : win32::kErrorNoMoreFiles;
    return nullptr;
  }
  *volume_name = volumes[0].name;
  return std::make_unique<FakeVolumeSearch>(*this);
}

// Takes a volume name or a mount point path, and tries volumes first. Unknown roots are an answer,
// not an error.
std::uint32_t FakeDevicePlatform::DriveType(const std::wstring& root) {
  FakeCallInfo info;
  info.call = FakeCall::DriveType;
  info.path = root;
  Apply(info);
  for (const FakeVolume& volume : volumes) {
    if (FakeSameText(volume.name, root)) return volume.drive_type;
  }
  for (const FakeMountPoint& mount : mount_points) {
    if (FakeSameText(mount.path, root)) return mount.drive_type;
  }
  return 1;  // DRIVE_NO_ROOT_DIR
}

bool FakeDevicePlatform::VolumePathName(const std::wstring& path, std::wstring* mount_point) {
  if (Refused(FakeCall::VolumePathName, path)) return false;
  const FakeMountPoint* best = nullptr;
  for (const FakeMountPoint& mount : mount_points) {
    if (PathStartsWith(path, mount.path) && (best == nullptr || mount.path.size() > best->path.size())) {
      best = &mount;
    }
  }
  if (best == nullptr) {
    last_error_ = win32::kErrorPathNotFound;
    return false;
  }
  *mount_point = best->path;
  return true;
}

bool FakeDevicePlatform::VolumeNameForMountPoint(const std::wstring& mount_point, std::wstring* volume_name) {
  if (Refused(FakeCall::VolumeName, mount_point)) return false;
  for (const FakeMountPoint& mount : mount_points) {
    // A remote share has an empty volume name, so it fails here like an unknown path.
    if (FakeSameText(mount.path, mount_point) && !mount.volume.empty()) {
      *volume_name = mount.volume;
      return true;
    }
  }
  last_error_ = kErrorInvalidFunction;
  return false;
}

std::uint32_t FakeDevicePlatform::WindowsDirectory(std::wstring* path) {
  if (Refused(FakeCall::WindowsDirectory)) return 0;
  // A scripted result leaves the path unwritten, so a test can report a length that no text backs.
  if (windows_directory_result != 0) return windows_directory_result;
  *path = windows_directory;
  return static_cast<std::uint32_t>(windows_directory.size());
}

std::uint32_t FakeDevicePlatform::ModuleFileName(std::wstring* path) {
  if (Refused(FakeCall::ModuleFileName)) return 0;
  *path = module_file;
  return static_cast<std::uint32_t>(module_file.size());
}

bool FakeDevicePlatform::PageFiles(std::vector<std::wstring>* names) {
  if (Refused(FakeCall::PageFiles)) return false;
  *names = page_files;
  return true;
}

bool FakeDevicePlatform::GenerateRandom(void* bytes, std::uint32_t length) {
  FakeCallInfo info;
  info.call = FakeCall::Random;
  const Outcome outcome = Apply(info);
  // Each call starts again from the first byte, so results are repeatable; asking for more than
  // random_bytes holds fails.
  if (outcome.fail != 0 || random_bytes.size() < length) return false;
  std::memcpy(bytes, random_bytes.data(), length);
  return true;
}

}  // namespace qorvex::testing
