// Device-control requests with a time limit and cancellation, and the waiting
// for one overlapped request.  With write-verification options the requests
// are overlapped (the handles opened for writing and locking are overlapped
// handles); without options they are plain synchronous calls on the
// non-overlapped handles of the read-only inspection.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// True when options are given, carry a cancel flag and the flag is set.
bool CancelRequested(const CapacityWriteOptions* options);

// Sets the error to the text and returns false.
bool FailWithText(std::wstring* error, const std::wstring& text);

// Sets the error to message + ": " + the system's text for `code`, puts the
// code back into the last-error value (callers look at it after a failure)
// and returns false.
bool FailWithSystemError(IDevicePlatform& platform, std::wstring* error, const std::wstring& message,
                         std::uint32_t code);

// Completion of one overlapped request that was just started: waits in slices
// of at most 100 ms for the time limit of the options and the cancel flag; a
// request that is given up is cancelled and drained before this returns.
bool WaitOverlapped(IDevicePlatform& platform, NativeHandle device, AsyncRequest& request, bool completed_at_once,
                    const CapacityWriteOptions& options, std::uint32_t* transferred, std::wstring* error);

// One device-control request.  Without options: a synchronous call that sets
// no text (the caller words the failure; the last-error value holds the code).
bool IoctlWithTimeout(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                      std::uint32_t input_size, void* output, std::uint32_t output_size, std::uint32_t* returned,
                      std::wstring* error, const CapacityWriteOptions* options);

// A request whose answer size is found by trying: 4 KiB, doubled while the
// system asks for more, up to 1 MiB.  `out` is cut to the answered bytes.
bool QueryVariableIoctl(IDevicePlatform& platform, NativeHandle device, std::uint32_t code, const void* input,
                        std::uint32_t input_size, std::vector<std::uint8_t>* out, std::uint32_t* returned,
                        std::wstring* error, const CapacityWriteOptions* options);

}  // namespace qorvex
