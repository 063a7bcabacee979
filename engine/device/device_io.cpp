#include "engine/device/device_io.h"

#include <algorithm>

#include "engine/core/text.h"

namespace qorvex {

namespace {

// Waits are sliced so that the cancel flag is seen within about 100 ms.
constexpr std::uint64_t kWaitSliceMs = 100;
constexpr std::uint32_t kFirstQueryBytes = 4096;
constexpr std::uint32_t kLargestQueryBytes = 1048576;

}  // namespace

bool CancelRequested(const CapacityWriteOptions* options) {
  return options != nullptr && options->cancel != nullptr && options->cancel->load();
}

bool FailWithText(std::wstring* error, const std::wstring& text) {
  if (error) *error = text;
  return false;
}

bool FailWithSystemError(IDevicePlatform& platform, std::wstring* error, const std::wstring& message,
                         std::uint32_t code) {
  if (error) *error = message + L": " + FormatWin32Error(code);
  platform.SetLastErrorCode(code);
  return false;
}

bool WaitOverlapped(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request, bool completed_at_once,
                    const CapacityWriteOptions& options, std::uint32_t* transferred, std::wstring* error) {
  std::uint32_t count = 0;
  if (completed_at_once) {
    if (!platform.RequestResult(device, request, &count, false)) {
      return FailWithSystemError(platform, error, L"获取设备 I/O 结果失败", platform.LastError());
    }
    if (transferred) *transferred = count;
    return true;
  }
  const std::uint32_t start_error = platform.LastError();
  if (start_error != win32::kErrorIoPending) {
    return FailWithSystemError(platform, error, L"设备 I/O 失败", start_error);
  }

  const std::uint64_t start = platform.TickCount();
  std::uint32_t outcome = 0;
  for (;;) {
    if (CancelRequested(&options)) {
      outcome = win32::kErrorOperationAborted;
      break;
    }
    const std::uint64_t elapsed = platform.TickCount() - start;
    if (elapsed >= options.io_timeout_ms) {
      outcome = win32::kWaitTimeout;
      break;
    }
    const std::uint64_t slice = std::min<std::uint64_t>(options.io_timeout_ms - elapsed, kWaitSliceMs);
    const std::uint32_t wait = platform.WaitRequest(request, static_cast<std::uint32_t>(slice));
    if (wait == win32::kWaitObject0) {
      if (!platform.RequestResult(device, request, &count, false)) {
        return FailWithSystemError(platform, error, L"获取设备 I/O 结果失败", platform.LastError());
      }
      if (transferred) *transferred = count;
      return true;
    }
    if (wait == win32::kWaitTimeout) continue;
    outcome = wait == win32::kWaitFailed ? platform.LastError() : win32::kErrorGenFailure;
    break;
  }

  // The request still owns its buffers and event: it must have ended before
  // the caller releases them.
  platform.CancelRequest(device, request);
  platform.RequestResult(device, request, &count, true);
  return FailWithSystemError(platform, error,
                             outcome == win32::kWaitTimeout ? L"设备 I/O 超时，已等待操作收尾"
                                                            : L"设备 I/O 已取消或等待失败",
                             outcome);
}

bool IoctlWithTimeout(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                      std::uint32_t input_size, void* output, std::uint32_t output_size, std::uint32_t* returned,
                      std::wstring* error, const CapacityWriteOptions* options) {
  std::uint32_t count = 0;
  if (options == nullptr) {
    const bool ok = platform.Control(device, code, input, input_size, output, output_size, &count);
    if (returned) *returned = count;
    return ok;
  }
  if (CancelRequested(options)) {
    return FailWithText(error, L"写入验证已取消");
  }
  std::unique_ptr<AsyncRequest> request = platform.NewRequest(0);
  if (!request) return FailWithSystemError(platform, error, L"创建设备 I/O 事件失败", platform.LastError());
  const bool at_once = platform.StartControl(device, *request, code, input, input_size, output, output_size);
  const bool ok = WaitOverlapped(platform, device, *request, at_once, *options, &count, error);
  if (returned) *returned = count;
  return ok;
}

bool QueryVariableIoctl(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                        std::uint32_t input_size, std::vector<std::uint8_t>* out, std::uint32_t* returned,
                        std::wstring* error, const CapacityWriteOptions* options) {
  for (std::uint32_t size = kFirstQueryBytes;; size *= 2) {
    std::vector<std::uint8_t> buffer(size, 0);
    std::uint32_t count = 0;
    if (IoctlWithTimeout(platform, device, code, input, input_size, buffer.data(), size, &count, error, options)) {
      if (count > size) return FailWithText(error, L"设备返回了无效的查询长度");
      buffer.resize(count);
      if (out) *out = std::move(buffer);
      if (returned) *returned = count;
      return true;
    }
    const std::uint32_t failure = platform.LastError();
    if (CancelRequested(options)) return false;
    if (failure != win32::kErrorMoreData && failure != win32::kErrorInsufficientBuffer) {
      return FailWithSystemError(platform, error, L"读取设备拓扑失败", failure);
    }
    if (size >= kLargestQueryBytes) return FailWithText(error, L"设备拓扑过于复杂，拒绝写入验证");
  }
}

}  // namespace qorvex
