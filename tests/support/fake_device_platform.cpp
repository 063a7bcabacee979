#include "tests/support/fake_device_platform.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tests/support/bytes_writer.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex::testing {

namespace {

constexpr std::uint32_t kErrorInvalidFunction = 1;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorInvalidParameter = 87;

wchar_t Fold(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit + 32) : unit; }

// Path prefixes compare as the system's path functions do: ignoring case, and
// with '/' standing for ''.
wchar_t FoldPath(wchar_t unit) { return unit == L'/' ? L'\\' : Fold(unit); }

bool PathStartsWith(const std::wstring& path, const std::wstring& prefix) {
  if (prefix.size() > path.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (FoldPath(path[i]) != FoldPath(prefix[i])) return false;
  }
  return true;
}

bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(text[i]) != Fold(prefix[i])) return false;
  }
  return true;
}

std::wstring WithoutTrailingBackslash(const std::wstring& name) {
  return !name.empty() && name.back() == L'\\' ? name.substr(0, name.size() - 1) : name;
}

// Copies an answer into the caller's buffer as METHOD_BUFFERED requests do.
bool CopyAnswer(const std::vector<std::uint8_t>& answer, void* output, std::uint32_t output_size,
                std::uint32_t* returned) {
  const std::size_t count = std::min<std::size_t>(answer.size(), output_size);
  if (count > 0) std::memcpy(output, answer.data(), count);
  *returned = static_cast<std::uint32_t>(count);
  return true;
}

// The disk numbers of a VOLUME_DISK_EXTENTS answer (decoded here on its own,
// independent of the engine's decoder).
std::vector<std::uint32_t> ExtentDisks(const std::vector<std::uint8_t>& extents) {
  std::vector<std::uint32_t> disks;
  if (extents.size() < 8) return disks;
  std::uint32_t count = 0;
  std::memcpy(&count, extents.data(), 4);
  for (std::uint32_t i = 0; i < count && 8 + 24 * (i + 1) <= extents.size(); ++i) {
    std::uint32_t disk = 0;
    std::memcpy(&disk, extents.data() + 8 + 24 * i, 4);
    disks.push_back(disk);
  }
  return disks;
}

class FakeRequest : public AsyncRequest {
 public:
  FakeRequest(FakeDevicePlatform& owner, std::uint64_t offset) : owner(owner), offset(offset) {
    ++owner.live_requests_;
  }
  ~FakeRequest() override {
    --owner.live_requests_;
    if (state == State::Pending) ++owner.pending_destroyed;
  }

  enum class State { Idle, Pending, Done, Cancelled };
  FakeDevicePlatform& owner;
  std::uint64_t offset;
  State state = State::Idle;
  bool forever = false;
  int waits_left = 0;
  std::function<bool(std::uint32_t*, std::uint32_t*)> work;
  bool ok = false;
  std::uint32_t error = 0;
  std::uint32_t transferred = 0;

  void Complete() {
    transferred = 0;
    error = 0;
    ok = work(&transferred, &error);
    state = State::Done;
  }
};

FakeRequest& Fake(AsyncRequest& request) { return static_cast<FakeRequest&>(request); }

class FakeInterfaceSet : public DiskInterfaceSet {
 public:
  explicit FakeInterfaceSet(FakeDevicePlatform& owner) : owner_(owner) { ++owner_.live_sets_; }
  ~FakeInterfaceSet() override { --owner_.live_sets_; }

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
    return static_cast<std::uint32_t>(4 + 2 * (disk.interface_path.size() + 1));
  }
  bool ReadDetail(std::uint32_t, std::wstring* path) override {
    if (!Allowed(FakeCall::ReadDetail)) return false;
    *path = owner_.disks[current_].interface_path;
    return true;
  }
  std::uint32_t InstanceIdLength() override {
    if (!Allowed(FakeCall::InstanceIdLength)) return 0;
    const FakeDisk& disk = owner_.disks[current_];
    if (disk.instance_id_length != 0) return disk.instance_id_length;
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
    value->resize(disk.arrival_size, 0);
    return true;
  }

 private:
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

FakeRule FailCall(FakeCall call, std::uint32_t code, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  rule.fail_with = code;
  return rule;
}

FakeRule PendCall(FakeCall call, FakeAsync async, int waits, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  rule.async = async;
  rule.complete_after_waits = waits;
  return rule;
}

FakeRule OnCall(FakeCall call, std::function<void()> action, int skip, std::uint32_t control_code) {
  FakeRule rule;
  rule.call = call;
  rule.code = control_code;
  rule.skip = skip;
  rule.action = std::move(action);
  return rule;
}

bool FakeSameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && StartsWithFolded(a, b);
}

FakeDevicePlatform::FakeDevicePlatform() = default;
FakeDevicePlatform::~FakeDevicePlatform() = default;

int FakeDevicePlatform::CallCount(FakeCall call) const {
  const auto found = counts_.find(call);
  return found == counts_.end() ? 0 : found->second;
}

std::size_t FakeDevicePlatform::LockedVolumeCount() const {
  return static_cast<std::size_t>(std::count_if(volumes.begin(), volumes.end(), [](const FakeVolume& volume) {
    return volume.lock_holder != kNoHandle;
  }));
}

std::uint64_t FakeDevicePlatform::BytesWritten() const {
  std::uint64_t total = 0;
  for (const FakeWrite& write : writes) total += write.length;
  return total;
}

bool FakeDevicePlatform::AnyUnguardedWrite() const {
  return std::any_of(writes.begin(), writes.end(), [](const FakeWrite& write) { return !write.guarded; });
}

FakeDisk* FakeDevicePlatform::Disk(std::uint32_t number) {
  for (FakeDisk& disk : disks) {
    if (disk.number == number) return &disk;
  }
  return nullptr;
}

FakeDevicePlatform::Outcome FakeDevicePlatform::Apply(const FakeCallInfo& info) {
  ++counts_[info.call];
  Outcome outcome;
  // By index: an action may add rules.
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i].call != info.call) continue;
    if (rules[i].code != 0 && rules[i].code != info.code) continue;
    if (rules[i].when && !rules[i].when(info)) continue;
    if (rules[i].skip > 0) {
      --rules[i].skip;
      continue;
    }
    if (rules[i].times == 0) continue;
    if (rules[i].times > 0) --rules[i].times;
    const FakeRule rule = rules[i];
    if (rule.action) rule.action();
    if (rule.throw_bad_alloc) throw std::bad_alloc();
    if (rule.fail_with != 0) outcome.fail = rule.fail_with;
    if (rule.async != FakeAsync::Immediate) {
      outcome.async = rule.async;
      outcome.waits = rule.complete_after_waits;
    }
  }
  return outcome;
}

bool FakeDevicePlatform::Refused(FakeCall call, const std::wstring& path) {
  FakeCallInfo info;
  info.call = call;
  info.path = path;
  const Outcome outcome = Apply(info);
  if (outcome.fail == 0) return false;
  last_error_ = outcome.fail;
  return true;
}

const FakeOpenHandle* FakeDevicePlatform::Find(NativeHandle handle) const {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : &found->second;
}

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
    if (!disks[i].present || !FakeSameText(disks[i].interface_path, path)) continue;
    const bool wants_write = (access & win32::kGenericWrite) != 0;
    if (wants_write && disks[i].foreign_writer) {
      last_error_ = win32::kErrorSharingViolation;
      return kNoHandle;
    }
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
  opened.value = next_handle_;
  next_handle_ += 4;
  handles_[opened.value] = opened;
  opens.push_back(opened);
  return opened.value;
}

void FakeDevicePlatform::Close(NativeHandle handle) {
  FakeCallInfo info;
  info.call = FakeCall::Close;
  info.handle = Find(handle);
  Apply(info);
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    ++foreign_closes;
    return;
  }
  for (FakeVolume& volume : volumes) {
    if (volume.lock_holder == handle) volume.lock_holder = kNoHandle;
  }
  handles_.erase(found);
}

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
  if (((required_access & 1) != 0 && (opened->access & win32::kGenericRead) == 0) ||
      ((required_access & 2) != 0 && (opened->access & win32::kGenericWrite) == 0)) {
    return fail(win32::kErrorAccessDenied);
  }
  if (opened->is_disk) {
    const FakeDisk& disk = disks[opened->index];
    switch (code) {
      case win32::kIoctlStorageGetDeviceNumber: {
        const auto number = disk.answered_number >= 0 ? static_cast<std::uint32_t>(disk.answered_number) : disk.number;
        return CopyAnswer(DeviceNumberBytes(disk.device_type, number), output, output_size, returned);
      }
      case win32::kIoctlDiskGetLengthInfo:
        return CopyAnswer(LengthBytes(disk.length), output, output_size, returned);
      case win32::kIoctlStorageQueryProperty: {
        std::uint32_t property = 0xFFFFFFFFu;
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
      if (output_size < volume.extents.size()) return fail(win32::kErrorMoreData);
      return CopyAnswer(volume.extents, output, output_size, returned);
    case win32::kFsctlLockVolume:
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

bool FakeDevicePlatform::Control(NativeHandle handle, std::uint32_t code, const void* input, std::uint32_t input_size,
                                 void* output, std::uint32_t output_size, std::uint32_t* returned) {
  FakeCallInfo info;
  info.call = FakeCall::Control;
  info.code = code;
  info.handle = Find(handle);
  if (info.handle) {
    info.path = info.handle->path;
    // Windows needs an OVERLAPPED for every request on an overlapped handle.
    if ((info.handle->flags & win32::kFlagOverlapped) != 0) ++sync_on_async_handle;
  }
  const Outcome outcome = Apply(info);
  std::uint32_t count = 0;
  std::uint32_t error = outcome.fail;
  const bool ok = error == 0 && Answer(handle, code, input, input_size, output, output_size, &count, &error);
  if (returned) *returned = count;
  if (!ok) last_error_ = error;
  return ok;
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
  if (info.handle == nullptr) {
    last_error_ = kErrorInvalidHandle;
    return false;
  }
  ++flushes;
  return true;
}

std::unique_ptr<AsyncRequest> FakeDevicePlatform::NewRequest(std::uint64_t offset) {
  if (Refused(FakeCall::NewRequest)) return nullptr;
  return std::make_unique<FakeRequest>(*this, offset);
}

bool FakeDevicePlatform::Begin(AsyncRequest& request, const Outcome& outcome,
                               std::function<bool(std::uint32_t*, std::uint32_t*)> work) {
  FakeRequest& fake = Fake(request);
  fake.work = std::move(work);
  if (outcome.fail != 0) {
    fake.state = FakeRequest::State::Done;
    fake.ok = false;
    last_error_ = outcome.fail;
    return false;
  }
  if (outcome.async == FakeAsync::Immediate) {
    fake.Complete();
    if (!fake.ok) last_error_ = fake.error;
    return fake.ok;
  }
  fake.state = FakeRequest::State::Pending;
  fake.forever = outcome.async == FakeAsync::PendingForever;
  fake.waits_left = outcome.waits;
  last_error_ = win32::kErrorIoPending;
  return false;
}

bool FakeDevicePlatform::StartControl(NativeHandle handle, AsyncRequest& request, std::uint32_t code,
                                      const void* input, std::uint32_t input_size, void* output,
                                      std::uint32_t output_size) {
  FakeCallInfo info;
  info.call = FakeCall::StartControl;
  info.code = code;
  info.handle = Find(handle);
  if (info.handle) {
    info.path = info.handle->path;
    if ((info.handle->flags & win32::kFlagOverlapped) == 0) ++async_on_sync_handle;
  }
  const Outcome outcome = Apply(info);
  return Begin(request, outcome, [=, this](std::uint32_t* transferred, std::uint32_t* error) {
    return Answer(handle, code, input, input_size, output, output_size, transferred, error);
  });
}

bool FakeDevicePlatform::Guarded(const FakeOpenHandle& disk_handle) const {
  const std::uint32_t exclusive_flags = win32::kFlagWriteThrough | win32::kFlagOverlapped | win32::kFlagNoBuffering;
  if (disk_handle.share != win32::kFileShareRead || (disk_handle.flags & exclusive_flags) != exclusive_flags) {
    return false;
  }
  const std::uint32_t number = disks[disk_handle.index].number;
  for (const FakeVolume& volume : volumes) {
    const auto on = ExtentDisks(volume.extents);
    if (std::find(on.begin(), on.end(), number) == on.end()) continue;
    if (volume.lock_holder == kNoHandle || handles_.count(volume.lock_holder) == 0 || volume.mounted) return false;
  }
  return true;
}

bool FakeDevicePlatform::Transfer(NativeHandle handle, std::uint64_t offset, void* read_into, const void* write_from,
                                  std::uint32_t length, std::uint32_t* transferred, std::uint32_t* error) {
  const FakeOpenHandle* opened = Find(handle);
  if (opened == nullptr || !opened->is_disk) {
    *error = kErrorInvalidHandle;
    return false;
  }
  FakeDisk& disk = disks[opened->index];
  const void* buffer = read_into != nullptr ? read_into : write_from;
  // Unbuffered I/O takes whole sectors from sector-aligned memory only.
  if ((opened->flags & win32::kFlagNoBuffering) != 0 &&
      (offset % disk.logical_sector != 0 || length % disk.logical_sector != 0 ||
       reinterpret_cast<std::uintptr_t>(buffer) % disk.physical_sector != 0)) {
    *error = kErrorInvalidParameter;
    return false;
  }
  if (offset > disk.length || length > disk.length - offset) {
    *error = kErrorInvalidParameter;
    return false;
  }
  if (write_from != nullptr) {
    if ((opened->access & win32::kGenericWrite) == 0) {
      *error = win32::kErrorAccessDenied;
      return false;
    }
    writes.push_back(FakeWrite{offset, length, Guarded(*opened)});
  }
  // Sector by sector, so that a fake-capacity disk can wrap its addresses.
  const std::uint32_t sector = disk.logical_sector;
  for (std::uint64_t done = 0; done + sector <= length; done += sector) {
    std::uint64_t where = offset + done;
    if (disk.real_bytes != 0) where %= disk.real_bytes;
    const bool stored = disk.storage.size() >= where + sector;
    if (write_from != nullptr) {
      if (stored) std::memcpy(disk.storage.data() + where, static_cast<const std::uint8_t*>(write_from) + done, sector);
    } else if (stored) {
      std::memcpy(static_cast<std::uint8_t*>(read_into) + done, disk.storage.data() + where, sector);
    } else {
      std::memset(static_cast<std::uint8_t*>(read_into) + done, 0, sector);
    }
  }
  *transferred = length - std::min(length, disk.transfer_shortfall);
  return true;
}

bool FakeDevicePlatform::StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) {
  FakeCallInfo info;
  info.call = FakeCall::StartRead;
  info.handle = Find(handle);
  const Outcome outcome = Apply(info);
  const std::uint64_t offset = Fake(request).offset;
  return Begin(request, outcome, [=, this](std::uint32_t* transferred, std::uint32_t* error) {
    return Transfer(handle, offset, buffer, nullptr, length, transferred, error);
  });
}

bool FakeDevicePlatform::StartWrite(NativeHandle handle, AsyncRequest& request, const void* buffer,
                                    std::uint32_t length) {
  FakeCallInfo info;
  info.call = FakeCall::StartWrite;
  info.handle = Find(handle);
  const Outcome outcome = Apply(info);
  const std::uint64_t offset = Fake(request).offset;
  return Begin(request, outcome, [=, this](std::uint32_t* transferred, std::uint32_t* error) {
    return Transfer(handle, offset, nullptr, buffer, length, transferred, error);
  });
}

std::uint32_t FakeDevicePlatform::WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) {
  FakeCallInfo info;
  info.call = FakeCall::Wait;
  const Outcome outcome = Apply(info);
  longest_wait_ms = std::max(longest_wait_ms, milliseconds);
  if (outcome.fail != 0) {
    last_error_ = outcome.fail;
    return win32::kWaitFailed;
  }
  FakeRequest& fake = Fake(request);
  if (fake.state != FakeRequest::State::Pending) return win32::kWaitObject0;
  clock_ms += milliseconds;
  if (!fake.forever && --fake.waits_left <= 0) {
    fake.Complete();
    return win32::kWaitObject0;
  }
  return win32::kWaitTimeout;
}

bool FakeDevicePlatform::RequestResult(NativeHandle handle, AsyncRequest& request, std::uint32_t* transferred,
                                       bool wait) {
  FakeCallInfo info;
  info.call = FakeCall::Result;
  info.handle = Find(handle);
  const Outcome outcome = Apply(info);
  FakeRequest& fake = Fake(request);
  if (transferred) *transferred = 0;
  if (outcome.fail != 0) {
    last_error_ = outcome.fail;
    return false;
  }
  switch (fake.state) {
    case FakeRequest::State::Pending:
      if (!wait) {
        last_error_ = win32::kErrorIoIncomplete;
        return false;
      }
      if (fake.forever) {
        // Waiting for a request that never ends would hang the real system;
        // the fake ends it as cancelled so that the test can report it.
        fake.state = FakeRequest::State::Cancelled;
        last_error_ = win32::kErrorOperationAborted;
        return false;
      }
      fake.Complete();
      [[fallthrough]];
    case FakeRequest::State::Done:
      if (transferred) *transferred = fake.transferred;
      if (!fake.ok) last_error_ = fake.error;
      return fake.ok;
    case FakeRequest::State::Cancelled:
      last_error_ = win32::kErrorOperationAborted;
      return false;
    case FakeRequest::State::Idle:
      break;
  }
  last_error_ = kErrorInvalidParameter;
  return false;
}

bool FakeDevicePlatform::CancelRequest(NativeHandle handle, AsyncRequest& request) {
  FakeCallInfo info;
  info.call = FakeCall::Cancel;
  info.handle = Find(handle);
  Apply(info);
  FakeRequest& fake = Fake(request);
  if (fake.state != FakeRequest::State::Pending) {
    last_error_ = win32::kErrorNotFound;
    return false;
  }
  fake.state = FakeRequest::State::Cancelled;
  ++cancels;
  return true;
}

std::unique_ptr<DiskInterfaceSet> FakeDevicePlatform::OpenDiskInterfaces() {
  if (Refused(FakeCall::OpenInterfaces)) return nullptr;
  return std::make_unique<FakeInterfaceSet>(*this);
}

std::unique_ptr<VolumeSearch> FakeDevicePlatform::FirstVolume(std::wstring* volume_name) {
  FakeCallInfo info;
  info.call = FakeCall::FirstVolume;
  const Outcome outcome = Apply(info);
  if (outcome.fail != 0 || volumes.empty()) {
    last_error_ = outcome.fail != 0 ? outcome.fail : win32::kErrorNoMoreFiles;
    return nullptr;
  }
  *volume_name = volumes[0].name;
  return std::make_unique<FakeVolumeSearch>(*this);
}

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
  if (outcome.fail != 0 || random_bytes.size() < length) return false;
  std::memcpy(bytes, random_bytes.data(), length);
  return true;
}

namespace {

const wchar_t kSystemVolumeName[] = L"\\\\?\\Volume{5a1e0000-0000-0000-0000-00000000c0de}\\";
const wchar_t kStickVolumeEName[] = L"\\\\?\\Volume{b0000000-0000-0000-0000-0000000000e1}\\";
const wchar_t kCdromVolumeName[] = L"\\\\?\\Volume{cd000000-0000-0000-0000-0000000000cd}\\";
const wchar_t kStickVolumeFName[] = L"\\\\?\\Volume{a0000000-0000-0000-0000-0000000000f1}\\";
const wchar_t kStickInterface[] =
    L"\\\\?\\usbstor#disk&ven_qorvex&prod_stick&rev_1.00#0001&0#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
const wchar_t kStickInstance[] = L"USBSTOR\\DISK&VEN_QORVEX&PROD_STICK&REV_1.00\\0001&0";
constexpr std::uint64_t kStickArrival = 133600000000000000ull;
constexpr std::uint64_t kStickBytes = 1048576;

}  // namespace

void BuildStandardSystem(FakeDevicePlatform& platform) {
  FakeDisk system;
  system.number = 0;
  system.interface_path =
      L"\\\\?\\scsi#disk&ven_sata&prod_system#4&1a2b3c&0&000000#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
  system.instance_id = L"SCSI\\DISK&VEN_SATA&PROD_SYSTEM\\4&1A2B3C&0&000000";
  system.arrival_time = 132000000000000000ull;
  system.length = 68719476736ull;
  system.descriptor = StorageDescriptorBytes("SATA", "System Disk", "S1", 11);
  system.alignment = AccessAlignmentBytes(512, 4096);
  system.physical_sector = 4096;
  system.layout = GptLayoutBytes({kEfiSystemType, kMsReservedType, kBasicDataType});

  FakeDisk stick;
  stick.number = kStickNumber;
  stick.interface_path = kStickInterface;
  stick.instance_id = kStickInstance;
  stick.arrival_time = kStickArrival;
  stick.length = kStickBytes;
  stick.storage.assign(kStickBytes, 0xA5);
  stick.descriptor = StorageDescriptorBytes("Qorvex  ", "Stick   ", "0001", 7);
  stick.alignment = AccessAlignmentBytes(512, 512);
  stick.layout = MbrLayoutBytes({{0x0C, false}, {0x07, false}, {0, false}, {0, false}});
  platform.disks = {system, stick};

  FakeVolume c;
  c.name = kSystemVolumeName;
  c.drive_type = win32::kDriveFixed;
  c.extents = VolumeExtentsBytes({{0, 1048576, 68000000000ull}});
  FakeVolume e;
  e.name = kStickVolumeEName;
  e.extents = VolumeExtentsBytes({{kStickNumber, 65536, 458752}});
  FakeVolume cdrom;
  cdrom.name = kCdromVolumeName;
  cdrom.drive_type = win32::kDriveCdrom;
  cdrom.openable = false;  // skipped before it would be opened
  FakeVolume f;
  f.name = kStickVolumeFName;
  f.extents = VolumeExtentsBytes({{kStickNumber, 524288, 458752}});
  platform.volumes = {c, e, cdrom, f};

  platform.mount_points = {{L"C:\\", kSystemVolumeName, win32::kDriveFixed},
                           {L"\\\\server\\share\\", L"", win32::kDriveRemote}};
}

CapacityTestTarget StandardStickTarget() {
  CapacityTestTarget target;
  target.disk_number = kStickNumber;
  target.device_path = kStickInterface;
  target.device_instance_id = kStickInstance;
  target.model = L"Qorvex Stick";
  target.serial = L"0001";
  target.declared_bytes = kStickBytes;
  target.logical_sector_size = 512;
  target.physical_sector_size = 512;
  // Sorted ignoring case: F's GUID name comes before E's.
  target.volume_paths = {kStickVolumeFName, kStickVolumeEName};
  target.arrival_time = kStickArrival;
  return target;
}

CapacityWriteOptions StandardWriteOptions(const std::atomic<bool>* cancel) {
  CapacityWriteOptions options;
  options.confirmed_overwrite = true;
  options.block_bytes = 65536;
  options.io_timeout_ms = 5000;
  options.cancel = cancel;
  return options;
}

}  // namespace qorvex::testing
