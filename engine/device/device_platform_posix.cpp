// Native build: a system without disk interfaces, volumes or system folders.
// Every identity resolution ends with "no such disk", so nothing is ever
// opened; the decisions above are tested with a scripted platform instead.
#include <chrono>
#include <random>

#include "engine/device/device_platform.h"

namespace qorvex {

namespace {

// One value per thread, as on Win32, and shared by both classes below, so a failed enumeration is
// visible through LastError of the platform.
thread_local std::uint32_t last_error = 0;

// Has no state: no request is ever started here, so there is no event or buffer to look after.
class NoRequest : public AsyncRequest {};

// Behaves as an empty set: Enumerate fails at index 0 with the code of an ordinary end of the
// list, not of a broken enumeration.
class NoDiskInterfaces : public DiskInterfaceSet {
 public:
  bool Enumerate(std::uint32_t) override { return Fail(win32::kErrorNoMoreItems); }
  std::uint32_t DetailSize() override { return 0; }
  bool ReadDetail(std::uint32_t, std::wstring*) override { return Fail(win32::kErrorNoMoreItems); }
  std::uint32_t InstanceIdLength() override { return 0; }
  bool ReadInstanceId(std::uint32_t, std::wstring*) override { return Fail(win32::kErrorNoMoreItems); }
  bool ReadLastArrivalDate(std::uint32_t*, std::vector<std::uint8_t>*) override {
    return Fail(win32::kErrorNoMoreItems);
  }

 private:
  static bool Fail(std::uint32_t code) {
    last_error = code;
    return false;
  }
};

// Holds no members; its only changing state is the thread's last_error, so one instance can serve
// several threads.
class NoDevicePlatform : public IDevicePlatform {
 public:
  std::uint32_t LastError() override { return last_error; }
  void SetLastErrorCode(std::uint32_t code) override { last_error = code; }
  std::uint64_t TickCount() override {
    // The steady clock does not jump when the system time is set. Its starting point is arbitrary,
    // so only differences between two readings mean something.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }

  NativeHandle OpenExisting(const std::wstring&, std::uint32_t, std::uint32_t, std::uint32_t) override {
    last_error = win32::kErrorFileNotFound;
    return kNoHandle;
  }
  // OpenExisting never hands out a handle, so there is nothing to close, and last_error stays as
  // it was, which the interface asks for.
  void Close(NativeHandle) override {}
  bool FlushBuffers(NativeHandle) override { return Fail(); }

  // Succeeds, so the failure comes from the Start call instead: its code is not ERROR_IO_PENDING,
  // and WaitOverlapped reports it at once without waiting.
  std::unique_ptr<AsyncRequest> NewRequest(std::uint64_t) override { return std::make_unique<NoRequest>(); }
  bool StartControl(NativeHandle, AsyncRequest&, std::uint32_t, const void*, std::uint32_t, void*,
                    std::uint32_t) override {
    return Fail();
  }
  bool StartRead(NativeHandle, AsyncRequest&, void*, std::uint32_t) override { return Fail(); }
  bool StartWrite(NativeHandle, AsyncRequest&, const void*, std::uint32_t) override { return Fail(); }
  std::uint32_t WaitRequest(AsyncRequest&, std::uint32_t) override {
    last_error = win32::kErrorNotSupported;
    return win32::kWaitFailed;
  }
  bool RequestResult(NativeHandle, AsyncRequest&, std::uint32_t*, bool) override { return Fail(); }
  bool CancelRequest(NativeHandle, AsyncRequest&) override { return Fail(); }

  // An empty set rather than null, because null would mean that the system refused the
  // enumeration.
  std::unique_ptr<DiskInterfaceSet> OpenDiskInterfaces() override { return std::make_unique<NoDiskInterfaces>(); }

  std::unique_ptr<VolumeSearch> FirstVolume(std::wstring*) override {
    last_error = win32::kErrorNoMoreFiles;
    return nullptr;
  }
  std::uint32_t DriveType(const std::wstring&) override { return 1; }  // DRIVE_NO_ROOT_DIR
  bool VolumePathName(const std::wstring&, std::wstring*) override { return Fail(); }
  bool VolumeNameForMountPoint(const std::wstring&, std::wstring*) override { return Fail(); }
  std::uint32_t WindowsDirectory(std::wstring*) override { return FailZero(); }
  std::uint32_t ModuleFileName(std::wstring*) override { return FailZero(); }
  // Success with an empty list says that there are no page files; false would say that they could
  // not be found out. `names` must not be null.
  bool PageFiles(std::vector<std::wstring>* names) override {
    names->clear();
    return true;
  }

  // std::random_device may throw when it is created or read; that becomes false, with last_error
  // unchanged and perhaps part of the buffer already written.
  bool GenerateRandom(void* bytes, std::uint32_t length) override {
    try {
      std::random_device source;
      auto* out = static_cast<std::uint8_t*>(bytes);
      // Each draw gives one byte, its low eight bits: 0x12345678 becomes 0x78.
      for (std::uint32_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(source());
      return true;
    } catch (...) {
      return false;
    }
  }

 private:
  static bool Fail() {
    last_error = win32::kErrorNotSupported;
    return false;
  }
  static std::uint32_t FailZero() {
    last_error = win32::kErrorNotSupported;
    return 0;
  }
};

}  // namespace

IDevicePlatform& SystemDevicePlatform() {
  // Built on the first call, which C++ makes safe against several threads arriving together, and
  // shared from then on; callers get a reference and do not own it.
  static NoDevicePlatform platform;
  return platform;
}

}  // namespace qorvex
