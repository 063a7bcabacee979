#include "engine/device/device_io.h"

#include <algorithm>
#include <cstring>

#include "engine/core/text.h"

namespace qorvex {

namespace {

// Waits are sliced so that the cancel flag is seen within about 100 ms.
constexpr std::uint64_t kWaitSliceMs = 100;
constexpr std::uint32_t kFirstQueryBytes = 4096;
constexpr std::uint32_t kLargestQueryBytes = 1048576;

// The kept owners form a list that only grows and is never freed; a pointer
// held in a global keeps them reachable (and out of leak reports).
std::atomic<KeptMemory*> g_kept{nullptr};
std::atomic<std::size_t> g_kept_count{0};

// The buffers of one device-control request.
struct ControlBuffers {
  std::vector<std::uint8_t> input;
  std::vector<std::uint8_t> output;
};

}  // namespace

namespace internal {

void Keep(std::unique_ptr<KeptMemory> memory) {
  KeptMemory* node = memory.release();
  node->next = g_kept.load(std::memory_order_relaxed);
  // A failed exchange stores the current head in node->next, so the empty loop body already
  // retries with the right successor. The release order publishes the node's contents together
  // with the pointer.
  while (!g_kept.compare_exchange_weak(node->next, node, std::memory_order_release, std::memory_order_relaxed)) {
  }
  // Counted after the node is linked, so a reader on another thread may briefly see one owner too
  // few.
  g_kept_count.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace internal

std::size_t KeptMemoryCount() { return g_kept_count.load(std::memory_order_relaxed); }

std::wstring DeviceNotRespondingText() {
  return L"设备无响应：已取消的 I/O 请求在 " + ToWideDecimal(kCancelDrainMs / 1000) +
         L" 秒后仍未结束，请拔出设备后重试";
}

bool CancelRequested(const CapacityWriteOptions* options) {
  return options != nullptr && options->cancel != nullptr && options->cancel->load();
}

// Leaves the last-error value alone, unlike FailWithSystemError; a caller that needs a code there
// sets it first.
bool FailWithText(std::wstring* error, const std::wstring& text) {
  if (error) *error = text;
  return false;
}

bool FailWithSystemError(IDevicePlatform& platform, std::wstring* error, const std::wstring& message,
                         std::uint32_t code) {
  if (error) *error = message + L": " + FormatWin32Error(code);
  // Comes after the formatting, so the code stands whatever the calls before it did to the value,
  // and also when `error` is null.
  platform.SetLastErrorCode(code);
  return false;
}

bool CancelAndDrain(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request) {
  // The result is not looked at, since the request may have ended by itself just before; the wait
  // below decides.
  platform.CancelRequest(device, request);
  const std::uint64_t start = platform.TickCount();
  for (;;) {
    const std::uint64_t elapsed = platform.TickCount() - start;
    if (elapsed >= kCancelDrainMs) return false;
    // The last slice is cut to what is left: at 4950 ms elapsed it is 50 ms, not 100.
    const std::uint64_t slice = std::min<std::uint64_t>(kCancelDrainMs - elapsed, kWaitSliceMs);
    const std::uint32_t wait = platform.WaitRequest(request, static_cast<std::uint32_t>(slice));
    if (wait == win32::kWaitObject0) return true;
    // A wait that fails tells nothing about the request: it may still run.
    if (wait != win32::kWaitTimeout) return false;
  }
}

RequestWait AwaitPendingRequest(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request,
                                std::uint32_t timeout_ms, const std::atomic<bool>* cancel) {
  RequestWait wait;
  const std::uint64_t start = platform.TickCount();
  for (;;) {
    if (cancel != nullptr && cancel->load()) {
      wait.end = RequestEnd::Cancelled;
      wait.code = win32::kErrorOperationAborted;
      break;
    }
    const std::uint64_t elapsed = platform.TickCount() - start;
    if (elapsed >= timeout_ms) {
      wait.end = RequestEnd::TimedOut;
      wait.code = win32::kWaitTimeout;
      break;
    }
    const std::uint64_t slice = std::min<std::uint64_t>(timeout_ms - elapsed, kWaitSliceMs);
    const std::uint32_t result = platform.WaitRequest(request, static_cast<std::uint32_t>(slice));
    if (result == win32::kWaitObject0) return wait;
    if (result == win32::kWaitTimeout) continue;
    wait.end = RequestEnd::WaitFailed;
    wait.code = result == win32::kWaitFailed ? platform.LastError() : win32::kErrorGenFailure;
    break;
  }
  // The request still owns its buffers and event: it must have ended before
  // the caller releases them, or they must stay.
  wait.still_running = !CancelAndDrain(platform, device, request);
  return wait;
}

bool WaitOverlapped(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request, bool completed_at_once,
                    const CapacityWriteOptions& options, std::uint32_t* transferred, std::wstring* error,
                    bool* still_running) {
  if (still_running) *still_running = false;
  std::uint32_t count = 0;
  if (!completed_at_once) {
    const std::uint32_t start_error = platform.LastError();
    if (start_error != win32::kErrorIoPending) {
      return FailWithSystemError(platform, error, L"设备 I/O 失败", start_error);
    }
    const RequestWait wait = AwaitPendingRequest(platform, device, request, options.io_timeout_ms, options.cancel);
    if (wait.still_running) {
      if (still_running) *still_running = true;
      platform.SetLastErrorCode(wait.code);
      return FailWithText(error, DeviceNotRespondingText());
    }
    if (wait.end != RequestEnd::Completed) {
      platform.RequestResult(device, request, &count, false);
      return FailWithSystemError(platform, error,
                                 wait.end == RequestEnd::TimedOut ? L"设备 I/O 超时，已等待操作收尾"
                                                                  : L"设备 I/O 已取消或等待失败",
                                 wait.code);
    }
  }
  if (!platform.RequestResult(device, request, &count, false)) {
    return FailWithSystemError(platform, error, L"获取设备 I/O 结果失败", platform.LastError());
  }
  if (transferred) *transferred = count;
  return true;
}

bool IoctlWithTimeout(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                      std::uint32_t input_size, void* output, std::uint32_t output_size, std::uint32_t* returned,
                      std::wstring* error, const CapacityWriteOptions* options, bool* unresponsive) {
  if (unresponsive) *unresponsive = false;
  if (returned) *returned = 0;
  // No request has been made yet, and the last-error value keeps whatever it held before.
  if (CancelRequested(options)) return FailWithText(error, L"写入验证已取消");
  CapacityWriteOptions limits;
  limits.io_timeout_ms = kDefaultRequestTimeoutMs;
  const CapacityWriteOptions& wait_options = options != nullptr ? *options : limits;

  std::unique_ptr<AsyncRequest> request = platform.NewRequest(0);
  if (!request) return FailWithSystemError(platform, error, L"创建设备 I/O 事件失败", platform.LastError());
  // On the heap and apart from this frame, so the addresses given to StartControl stay good when
  // ownership moves to KeepUntilExit.
  auto buffers = std::make_unique<ControlBuffers>();
  if (input != nullptr && input_size > 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(input);
    buffers->input.assign(bytes, bytes + input_size);
  }
  // Zero-filled, and copied back in full length later, so bytes the system did not write reach the
  // caller as zeros. A null output makes the size 0.
  buffers->output.assign(output != nullptr ? output_size : 0, 0);
  const bool at_once =
      platform.StartControl(device, *request, code, buffers->input.empty() ? nullptr : buffers->input.data(),
                            static_cast<std::uint32_t>(buffers->input.size()),
                            buffers->output.empty() ? nullptr : buffers->output.data(),
                            static_cast<std::uint32_t>(buffers->output.size()));
  std::uint32_t count = 0;
  bool still_running = false;
  const bool ok = WaitOverlapped(platform, device, *request, at_once, wait_options, &count, error, &still_running);
  if (still_running) {
    if (unresponsive) *unresponsive = true;
    KeepUntilExit(std::move(request), std::move(buffers));
    return false;
  }
  // The request has ended: whatever the system put into the buffer goes to
  // the caller's, also after a failure (a too-small buffer still receives the
  // head of the answer, which tells the size needed).  The count itself is
  // passed on for the caller to judge.
  if (!buffers->output.empty()) std::memcpy(output, buffers->output.data(), buffers->output.size());
  // Stays 0 after a failure, because WaitOverlapped hands out a count only on success.
  if (returned) *returned = count;
  return ok;
}

bool QueryVariableIoctl(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                        std::uint32_t input_size, std::vector<std::uint8_t>* out, std::uint32_t* returned,
                        std::wstring* error, const CapacityWriteOptions* options) {
  // Sizes run 4096, 8192 and so on to 1048576, at most nine requests, each with a time limit of
  // its own.
  for (std::uint32_t size = kFirstQueryBytes;; size *= 2) {
    std::vector<std::uint8_t> buffer(size, 0);
    std::uint32_t count = 0;
    bool unresponsive = false;
    if (IoctlWithTimeout(platform, device, code, input, input_size, buffer.data(), size, &count, error, options,
                         &unresponsive)) {
      // Without this check the resize below would lengthen the buffer with zeros and pass them off
      // as an answer.
      if (count > size) return FailWithText(error, L"设备返回了无效的查询长度");
      buffer.resize(count);
      if (out) *out = std::move(buffer);
      if (returned) *returned = count;
      return true;
    }
    if (unresponsive) return false;
    const std::uint32_t failure = platform.LastError();
    // Keeps the error text already set. A cancel seen before the request started left no code, so
    // `failure` may be stale and must not be judged.
    if (CancelRequested(options)) return false;
    if (failure != win32::kErrorMoreData && failure != win32::kErrorInsufficientBuffer) {
      return FailWithSystemError(platform, error, L"读取设备拓扑失败", failure);
    }
    // Checked after the error code, so only an answer that still does not fit in 1 MiB ends here.
    if (size >= kLargestQueryBytes) return FailWithText(error, L"设备拓扑过于复杂，拒绝写入验证");
  }
}

}  // namespace qorvex
