// Device-control requests with a time limit and cancellation, the waiting for
// one overlapped request, and what becomes of a request that will not end.
//
// Every request is overlapped and every wait has a bound: a device that never
// answers (failing sticks do exactly that) must not hold the worker, and with
// it the window that joins the worker, for ever.  The handles are therefore
// always opened with FILE_FLAG_OVERLAPPED.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// The time limit of a request made without write-verification options (the
// identity snapshot, the enumeration queries).
inline constexpr std::uint32_t kDefaultRequestTimeoutMs = 5000;
// How long a request may take to end after its cancel.  One that is still
// running then is given up: the operation fails, and the memory the request
// may still write into is kept (KeepUntilExit).
inline constexpr std::uint32_t kCancelDrainMs = 5000;

// The text of an operation whose device did not end a cancelled request.
std::wstring DeviceNotRespondingText();

// True when options are given, carry a cancel flag and the flag is set.
bool CancelRequested(const CapacityWriteOptions* options);

// Sets the error to the text and returns false.
bool FailWithText(std::wstring* error, const std::wstring& text);

// Sets the error to message + ": " + the system's text for `code`, puts the
// code back into the last-error value (callers look at it after a failure)
// and returns false.
bool FailWithSystemError(IDevicePlatform& platform, std::wstring* error, const std::wstring& message,
                         std::uint32_t code);

// Cancels a running request and waits, in slices of at most 100 ms, up to
// kCancelDrainMs for it to end.  False when it is still running: its OVERLAPPED,
// event and buffers must then never be freed.
bool CancelAndDrain(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request);

// How the wait for one pending request ended.
enum class RequestEnd {
  Completed,  // by itself: its result can be taken
  TimedOut,   // the time limit passed
  Cancelled,  // the cancel flag was set
  WaitFailed  // the wait itself failed
};

struct RequestWait {
  RequestEnd end = RequestEnd::Completed;
  // For a request given up: the code that says why (ERROR_OPERATION_ABORTED
  // for the cancel flag, WAIT_TIMEOUT for the time limit, the wait's own
  // failure code).
  std::uint32_t code = 0;
  // Given up and cancelled, but it did not end within kCancelDrainMs: its
  // OVERLAPPED, event and buffers must be kept (KeepUntilExit).
  bool still_running = false;
};

// Waits for a request that went pending, in slices of at most 100 ms, for up
// to `timeout_ms`, and looks at the cancel flag (may be null) before each
// slice, so that a set flag is seen within a slice whatever the time limit.
// A request that is given up is cancelled and drained (CancelAndDrain) before
// this returns.
RequestWait AwaitPendingRequest(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request,
                                std::uint32_t timeout_ms, const std::atomic<bool>* cancel);

// Completion of one overlapped request that was just started: waits
// (AwaitPendingRequest) for the time limit of the options and their cancel
// flag.  When the request does not end after its cancel, `still_running` is
// set and the call fails with DeviceNotRespondingText: the caller keeps the
// request and its buffers (KeepUntilExit).
bool WaitOverlapped(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request, bool completed_at_once,
                    const CapacityWriteOptions& options, std::uint32_t* transferred, std::wstring* error,
                    bool* still_running);

// One device-control request on an overlapped handle, with the time limit and
// the cancel flag of the options, or without options kDefaultRequestTimeoutMs
// and no cancel flag.  The request works on buffers of its own, copied in and
// out, so that a request that never ends writes into nothing of the caller's.
// `unresponsive` (may be null) is set when that happened.
bool IoctlWithTimeout(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                      std::uint32_t input_size, void* output, std::uint32_t output_size, std::uint32_t* returned,
                      std::wstring* error, const CapacityWriteOptions* options, bool* unresponsive = nullptr);

// A request whose answer size is found by trying: 4 KiB, doubled while the
// system asks for more, up to 1 MiB.  `out` is cut to the answered bytes.
bool QueryVariableIoctl(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                        std::uint32_t input_size, std::vector<std::uint8_t>* out, std::uint32_t* returned,
                        std::wstring* error, const CapacityWriteOptions* options);

// Memory kept for the rest of the process.  Freeing the OVERLAPPED, event or
// buffer of a request that may still complete would let the system write into
// memory that is by then something else; keeping them costs only their size.
class KeptMemory {
 public:
  virtual ~KeptMemory() = default;
  KeptMemory* next = nullptr;
};

namespace internal {
template <class... Parts>
class KeptParts : public KeptMemory {
 public:
  explicit KeptParts(Parts&&... parts) : parts_(std::move(parts)...) {}

 private:
  std::tuple<Parts...> parts_;
};
void Keep(std::unique_ptr<KeptMemory> memory);
}  // namespace internal

// Keeps the given owners (a request, its buffers) until the process ends;
// moving a vector or a unique_ptr keeps the memory it owns where it is.
template <class... Parts>
void KeepUntilExit(Parts&&... parts) {
  internal::Keep(std::make_unique<internal::KeptParts<std::decay_t<Parts>...>>(std::move(parts)...));
}

// How many owners were kept so far.
std::size_t KeptMemoryCount();

}  // namespace qorvex
