// A scripted device platform: a small system of disks and volumes held in
// memory, that answers the platform calls of the device reader, disk
// identity, guarded device access and write verification the way Windows
// does, and records what was opened, locked, dismounted and written.  Rules
// make chosen calls fail, run pending, or change the system at the moment
// they are made.
//
// Its parts: rules and observations (fake_device_platform.cpp), handles and
// device-control answers (fake_device_handles.cpp), overlapped requests and
// transfers (fake_device_requests.cpp), the system services
// (fake_device_services.cpp) and the standard system (fake_standard_system.cpp).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex::testing {

enum class FakeCall {
  Open,
  Close,
  StartControl,  // overlapped DeviceIoControl
  StartRead,
  StartWrite,
  NewRequest,
  Wait,
  Result,
  Cancel,
  Flush,
  OpenInterfaces,
  EnumerateInterface,
  DetailSize,
  ReadDetail,
  InstanceIdLength,
  ReadInstanceId,
  ReadArrival,
  FirstVolume,
  NextVolume,
  DriveType,
  VolumePathName,
  VolumeName,
  WindowsDirectory,
  ModuleFileName,
  PageFiles,
  Random,
};

struct FakeDisk {
  std::uint32_t number = 0;
  bool present = true;  // listed among the disk interfaces
  std::wstring interface_path;
  std::wstring instance_id;
  std::uint64_t arrival_time = 0;
  std::uint32_t arrival_type = 16;  // DEVPROP_TYPE_FILETIME
  std::uint32_t arrival_size = 8;
  std::uint32_t detail_size = 0;          // 0: what the path needs
  std::uint32_t instance_id_length = 0;   // 0: what the id needs
  std::uint32_t device_type = 7;          // FILE_DEVICE_DISK
  std::int64_t answered_number = -1;      // -1: the disk's own number
  bool no_length = false;                 // the length query is not answered
  std::vector<std::uint8_t> geometry;     // DISK_GEOMETRY_EX; empty: not answered
  std::vector<std::uint8_t> descriptor;   // STORAGE_DEVICE_DESCRIPTOR
  std::vector<std::uint8_t> alignment;    // STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR
  std::vector<std::uint8_t> layout;       // DRIVE_LAYOUT_INFORMATION_EX
  std::uint64_t length = 0;
  std::uint32_t logical_sector = 512;
  std::uint32_t physical_sector = 512;
  std::vector<std::uint8_t> storage;  // the contents, when the test looks at them
  bool foreign_writer = false;        // another program holds it open for writing
  std::uint32_t transfer_shortfall = 0;  // reads and writes move this many bytes less
  std::uint64_t real_bytes = 0;  // a fake-capacity disk: addresses wrap onto this much storage
};

struct FakeVolume {
  std::wstring name;  // "\\?\Volume{...}\"
  std::uint32_t drive_type = 2;
  std::vector<std::uint8_t> extents;  // VOLUME_DISK_EXTENTS
  bool openable = true;
  bool in_use = false;  // a program holds a file open on it: locking fails
  bool dismount_fails = false;
  // State.
  bool mounted = true;
  NativeHandle lock_holder = kNoHandle;
};

struct FakeMountPoint {
  std::wstring path;    // "C:\"
  std::wstring volume;  // its volume name; empty for a remote share
  std::uint32_t drive_type = 3;
};

struct FakeOpenHandle {
  NativeHandle value = kNoHandle;
  bool is_disk = false;
  std::size_t index = 0;  // into disks or volumes
  std::wstring path;
  std::uint32_t access = 0;
  std::uint32_t share = 0;
  std::uint32_t flags = 0;
};

struct FakeCallInfo {
  FakeCall call = FakeCall::Open;
  std::uint32_t code = 0;                 // the control code of a control call
  std::wstring path;                      // the path or name the call is about
  const FakeOpenHandle* handle = nullptr;  // the handle the call is made on
};

// How a started request completes: at once, after `complete_after_waits`
// waits, never (until cancelled), or not even after its cancel (until
// FinishStuckRequests).
enum class FakeAsync { Immediate, Pending, PendingForever, PendingThroughCancel };

struct FakeRule {
  FakeCall call = FakeCall::Open;
  std::uint32_t code = 0;                          // 0: any control code
  std::function<bool(const FakeCallInfo&)> when;   // empty: every call
  int skip = 0;                                    // matching calls let through first
  int times = 1;                                   // matching calls acted on; -1: all
  std::uint32_t fail_with = 0;                     // the call fails with this code
  bool throw_bad_alloc = false;
  FakeAsync async = FakeAsync::Immediate;          // for Start* calls
  int complete_after_waits = 1;                    // for FakeAsync::Pending
  std::function<void()> action;                    // runs before the call is answered
};

// Shorthands for the common rules; `control_code` 0 matches any code.
FakeRule FailCall(FakeCall call, std::uint32_t code, std::uint32_t control_code = 0);
FakeRule PendCall(FakeCall call, FakeAsync async, int waits = 1, std::uint32_t control_code = 0);
FakeRule OnCall(FakeCall call, std::function<void()> action, int skip = 0, std::uint32_t control_code = 0);

class FakeDevicePlatform;

// The user pressing Cancel while a request is pending: at the wait after the
// first `waits` waits the flag is set, and the platform's clock at that
// moment is noted in `cancelled_at`.
FakeRule CancelAtWait(FakeDevicePlatform& platform, std::atomic<bool>& cancel, int waits,
                      std::uint64_t* cancelled_at);

struct FakeWrite {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool guarded = false;  // exclusive handle, every volume of the disk locked and dismounted
};

class FakeDevicePlatform : public IDevicePlatform {
 public:
  static constexpr std::uint32_t kInfiniteWait = 0xFFFFFFFFu;

  FakeDevicePlatform();
  ~FakeDevicePlatform() override;

  // The system.
  std::vector<FakeDisk> disks;
  std::vector<FakeVolume> volumes;
  std::vector<FakeMountPoint> mount_points;
  std::wstring windows_directory = L"C:\\Windows";
  std::wstring module_file = L"C:\\Tools\\sorvader.exe";
  std::vector<std::wstring> page_files = {L"\\??\\C:\\pagefile.sys"};
  std::uint32_t windows_directory_result = 0;  // 0: the text's length
  std::vector<std::uint8_t> random_bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  std::vector<FakeRule> rules;
  std::uint64_t clock_ms = 1000000;

  // Observations.
  std::vector<FakeOpenHandle> opens;  // every successful open, in order
  std::vector<FakeWrite> writes;      // every write that reached a disk
  std::uint32_t longest_wait_ms = 0;
  int cancels = 0;
  int pending_destroyed = 0;   // requests freed while still running
  int foreign_closes = 0;      // closes of handles that were not open
  int async_on_sync_handle = 0;  // overlapped requests on a handle opened without FILE_FLAG_OVERLAPPED
  int unbounded_waits = 0;       // waits for a request without a time limit
  int flushes = 0;

  int CallCount(FakeCall call) const;
  std::size_t OpenHandleCount() const { return handles_.size(); }
  std::size_t LiveObjects() const { return live_requests_ + live_sets_ + live_searches_; }
  std::size_t LockedVolumeCount() const;
  bool Dismounted(std::size_t volume) const { return !volumes[volume].mounted; }
  std::uint64_t BytesWritten() const;
  bool AnyUnguardedWrite() const;
  FakeDisk* Disk(std::uint32_t number);
  // Requests started with FakeAsync::PendingThroughCancel that are still
  // pending; FinishStuckRequests completes them now, so that each writes into
  // the buffer it was given (memory the engine must not have freed), and
  // returns how many there were.
  std::size_t StuckRequests() const { return stuck_.size(); }
  std::size_t FinishStuckRequests();

  // IDevicePlatform.
  std::uint32_t LastError() override { return last_error_; }
  void SetLastErrorCode(std::uint32_t code) override { last_error_ = code; }
  std::uint64_t TickCount() override { return clock_ms; }
  NativeHandle OpenExisting(const std::wstring& path, std::uint32_t access, std::uint32_t share,
                            std::uint32_t flags) override;
  void Close(NativeHandle handle) override;
  bool FlushBuffers(NativeHandle handle) override;
  std::unique_ptr<AsyncRequest> NewRequest(std::uint64_t offset) override;
  bool StartControl(NativeHandle handle, AsyncRequest& request, std::uint32_t code, const void* input,
                    std::uint32_t input_size, void* output, std::uint32_t output_size) override;
  bool StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) override;
  bool StartWrite(NativeHandle handle, AsyncRequest& request, const void* buffer, std::uint32_t length) override;
  std::uint32_t WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) override;
  bool RequestResult(NativeHandle handle, AsyncRequest& request, std::uint32_t* transferred, bool wait) override;
  bool CancelRequest(NativeHandle handle, AsyncRequest& request) override;
  std::unique_ptr<DiskInterfaceSet> OpenDiskInterfaces() override;
  std::unique_ptr<VolumeSearch> FirstVolume(std::wstring* volume_name) override;
  std::uint32_t DriveType(const std::wstring& root) override;
  bool VolumePathName(const std::wstring& path, std::wstring* mount_point) override;
  bool VolumeNameForMountPoint(const std::wstring& mount_point, std::wstring* volume_name) override;
  std::uint32_t WindowsDirectory(std::wstring* path) override;
  std::uint32_t ModuleFileName(std::wstring* path) override;
  bool PageFiles(std::vector<std::wstring>* names) override;
  bool GenerateRandom(void* bytes, std::uint32_t length) override;

  // Used by the fake's own request, interface-set and search objects.
  struct Outcome {
    std::uint32_t fail = 0;
    FakeAsync async = FakeAsync::Immediate;
    int waits = 1;
  };
  Outcome Apply(const FakeCallInfo& info);
  // Applies the rules to a call; true (with the last error set) when one fails it.
  bool Refused(FakeCall call, const std::wstring& path = {});
  void ForgetStuck(AsyncRequest* request);
  std::size_t live_requests_ = 0;
  std::size_t live_sets_ = 0;
  std::size_t live_searches_ = 0;
  std::uint32_t last_error_ = 0;

 private:
  const FakeOpenHandle* Find(NativeHandle handle) const;
  bool Answer(NativeHandle handle, std::uint32_t code, const void* input, std::uint32_t input_size, void* output,
              std::uint32_t output_size, std::uint32_t* returned, std::uint32_t* error);
  bool Transfer(NativeHandle handle, std::uint64_t offset, void* read_into, const void* write_from,
                std::uint32_t length, std::uint32_t* transferred, std::uint32_t* error);
  bool Guarded(const FakeOpenHandle& disk_handle) const;
  bool Begin(AsyncRequest& request, const Outcome& outcome, std::function<bool(std::uint32_t*, std::uint32_t*)> work);

  std::map<NativeHandle, FakeOpenHandle> handles_;
  std::vector<AsyncRequest*> stuck_;
  std::map<FakeCall, int> counts_;
  NativeHandle next_handle_ = 0x100;
};

// Compares like the engine's identity texts (ASCII letters folded).
bool FakeSameText(const std::wstring& a, const std::wstring& b);

// A system of two disks: disk 0, a SATA system disk holding C: (the Windows
// directory, the program and the page file), and disk 3, a 1 MiB USB stick
// with volumes E: and F:; also a CD-ROM volume and a network share.
void BuildStandardSystem(FakeDevicePlatform& platform);
inline constexpr std::uint32_t kStickNumber = 3;
inline constexpr std::size_t kSystemVolume = 0;
inline constexpr std::size_t kStickVolumeE = 1;
inline constexpr std::size_t kCdromVolume = 2;
inline constexpr std::size_t kStickVolumeF = 3;
// The snapshot that InspectDisk takes of the stick.
CapacityTestTarget StandardStickTarget();
// Confirmed options for the stick: blocks of 64 KiB, a 5 s time limit.
CapacityWriteOptions StandardWriteOptions(const std::atomic<bool>* cancel);

}  // namespace qorvex::testing
