// The device reader on the system's own overlapped reads: a drive whose reads
// stay pending until something answers them or they are cancelled.  The
// drive is the client end of a named pipe that the test holds; its length
// query is answered by the test's platform, everything else is the system's.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/text.h"
#include "engine/device/device_platform.h"
#include "engine/io/raw_device_reader.h"

namespace qorvex {
namespace {

constexpr std::uint32_t kDrive = 3;
const wchar_t kDrivePath[] = L"\\\\.\\PhysicalDrive3";
constexpr std::uint64_t kDriveBytes = 1048576;
// A bound that only a reader waiting out its whole time-out reaches.
constexpr auto kBound = std::chrono::seconds(30);

// A request of the system's platform, or one answered here.
class PipeRequest : public AsyncRequest {
 public:
  explicit PipeRequest(std::unique_ptr<AsyncRequest> system) : system(std::move(system)) {}
  std::unique_ptr<AsyncRequest> system;
  bool answered = false;
  std::uint32_t answer_bytes = 0;
};

PipeRequest& Pipe(AsyncRequest& request) { return static_cast<PipeRequest&>(request); }

class PipeDrivePlatform : public IDevicePlatform {
 public:
  explicit PipeDrivePlatform(std::wstring pipe_path)
      : pipe_path_(std::move(pipe_path)), read_pending_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~PipeDrivePlatform() override { ::CloseHandle(read_pending_); }

  // Signalled once a read on the drive is pending.
  HANDLE ReadPendingEvent() const { return read_pending_; }

  std::uint32_t LastError() override { return system_.LastError(); }
  void SetLastErrorCode(std::uint32_t code) override { system_.SetLastErrorCode(code); }
  std::uint64_t TickCount() override { return system_.TickCount(); }
  NativeHandle OpenExisting(const std::wstring& path, std::uint32_t access, std::uint32_t share,
                            std::uint32_t flags) override {
    if (path != kDrivePath) {
      system_.SetLastErrorCode(ERROR_FILE_NOT_FOUND);
      return kNoHandle;
    }
    return system_.OpenExisting(pipe_path_, access, share, flags);
  }
  void Close(NativeHandle handle) override { system_.Close(handle); }
  bool FlushBuffers(NativeHandle handle) override { return system_.FlushBuffers(handle); }
  std::unique_ptr<AsyncRequest> NewRequest(std::uint64_t offset) override {
    std::unique_ptr<AsyncRequest> system = system_.NewRequest(offset);
    if (!system) return nullptr;
    return std::make_unique<PipeRequest>(std::move(system));
  }
  bool StartControl(NativeHandle, AsyncRequest& request, std::uint32_t code, const void*, std::uint32_t,
                    void* output, std::uint32_t output_size) override {
    // The drive answers its length; a pipe knows no other disk query.
    if (code != win32::kIoctlDiskGetLengthInfo || output_size < sizeof kDriveBytes) {
      system_.SetLastErrorCode(ERROR_NOT_SUPPORTED);
      return false;
    }
    std::memcpy(output, &kDriveBytes, sizeof kDriveBytes);
    Pipe(request).answered = true;
    Pipe(request).answer_bytes = sizeof kDriveBytes;
    return true;
  }
  bool StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) override {
    const bool at_once = system_.StartRead(handle, *Pipe(request).system, buffer, length);
    if (!at_once && system_.LastError() == ERROR_IO_PENDING) {
      ::SetEvent(read_pending_);
      system_.SetLastErrorCode(ERROR_IO_PENDING);
    }
    return at_once;
  }
  bool StartWrite(NativeHandle handle, AsyncRequest& request, const void* buffer, std::uint32_t length) override {
    return system_.StartWrite(handle, *Pipe(request).system, buffer, length);
  }
  std::uint32_t WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) override {
    if (Pipe(request).answered) return WAIT_OBJECT_0;
    return system_.WaitRequest(*Pipe(request).system, milliseconds);
  }
  bool RequestResult(NativeHandle handle, AsyncRequest& request, std::uint32_t* transferred, bool wait) override {
    if (Pipe(request).answered) {
      if (transferred) *transferred = Pipe(request).answer_bytes;
      return true;
    }
    return system_.RequestResult(handle, *Pipe(request).system, transferred, wait);
  }
  bool CancelRequest(NativeHandle handle, AsyncRequest& request) override {
    return system_.CancelRequest(handle, *Pipe(request).system);
  }
  std::unique_ptr<DiskInterfaceSet> OpenDiskInterfaces() override { return nullptr; }
  std::unique_ptr<VolumeSearch> FirstVolume(std::wstring*) override { return nullptr; }
  std::uint32_t DriveType(const std::wstring&) override { return 0; }
  bool VolumePathName(const std::wstring&, std::wstring*) override { return false; }
  bool VolumeNameForMountPoint(const std::wstring&, std::wstring*) override { return false; }
  std::uint32_t WindowsDirectory(std::wstring*) override { return 0; }
  std::uint32_t ModuleFileName(std::wstring*) override { return 0; }
  bool PageFiles(std::vector<std::wstring>*) override { return false; }
  bool GenerateRandom(void*, std::uint32_t) override { return false; }

 private:
  IDevicePlatform& system_ = SystemDevicePlatform();
  std::wstring pipe_path_;
  HANDLE read_pending_;
};

struct ReadOutcome {
  bool ok = false;
  std::wstring error;
  std::vector<std::uint8_t> bytes;
};

TEST(RawDeviceReaderWin32, APendingReadEndsByItsAnswerItsCancelOrItsTimeOut) {
  enum class Then { Answer, Cancel, Nothing };
  struct Case {
    const char* name;
    std::uint32_t timeout_ms;
    Then then;
    bool ok;
    std::wstring error;
  };
  const Case cases[] = {
      {"answered while it waits", 600000, Then::Answer, true, L""},
      {"cancelled while it waits", 600000, Then::Cancel, false, L"读取偏移 0 已取消"},
      {"nobody answers", 300, Then::Nothing, false, L"读取偏移 0 超时（300 ms）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring pipe_path =
        L"\\\\.\\pipe\\sorvader-reader-test-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE server = ::CreateNamedPipeW(pipe_path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536,
                                       65536, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    PipeDrivePlatform platform(pipe_path);
    {
      RawDeviceReader reader(platform);
      std::wstring error;
      ASSERT_TRUE(reader.Open(kDrive, c.timeout_ms, &error)) << WideToUtf8(error);
      EXPECT_EQ(reader.Size(), kDriveBytes);
      ASSERT_TRUE(::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED);
      std::atomic<bool> cancel{false};
      reader.cancel = &cancel;

      std::promise<ReadOutcome> promise;
      std::future<ReadOutcome> outcome = promise.get_future();
      std::thread worker([&] {
        ReadOutcome read;
        read.bytes.assign(512, 0x5A);
        read.ok = reader.ReadAt(0, read.bytes.data(), read.bytes.size(), &read.error);
        promise.set_value(std::move(read));
      });
      const bool pending = ::WaitForSingleObject(platform.ReadPendingEvent(), 30000) == WAIT_OBJECT_0;

      std::vector<std::uint8_t> answer(512);
      for (std::size_t i = 0; i < answer.size(); ++i) answer[i] = static_cast<std::uint8_t>(i * 7 + 1);
      DWORD written = 0;
      if (pending && c.then == Then::Answer) {
        EXPECT_TRUE(::WriteFile(server, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr));
      }
      const auto acted_at = std::chrono::steady_clock::now();
      if (c.then == Then::Cancel) cancel = true;
      const bool ended = outcome.wait_for(kBound) == std::future_status::ready;
      const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              acted_at);
      // A read that runs on is let out before the test fails: it ends with its pipe.
      if (!ended) ::DisconnectNamedPipe(server);
      worker.join();
      ASSERT_TRUE(pending) << "the read never went pending";
      ASSERT_TRUE(ended) << "the read ran on for " << took.count() << " ms";
      const ReadOutcome read = outcome.get();
      EXPECT_EQ(read.ok, c.ok);
      EXPECT_EQ(read.error, c.error);
      EXPECT_EQ(read.bytes, c.ok ? answer : std::vector<std::uint8_t>(512, 0x5A));
    }
    ::CloseHandle(server);
  }
}

}  // namespace
}  // namespace qorvex
