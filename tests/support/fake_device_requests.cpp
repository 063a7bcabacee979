// The scripted device platform's overlapped requests: starting them, their
// completion (at once, after some waits, never, or not even after a cancel),
// waiting and cancelling, and reads and writes of the disks' contents.
#include <algorithm>
#include <cstring>

#include "tests/support/fake_device_internal.h"
#include "tests/support/fake_device_platform.h"

namespace qorvex::testing {

using namespace fake_internal;

namespace fake_internal {

// Each Start call wraps its transfer or control answer in a closure, and Begin lets the rules'
// outcome decide whether that work is refused, run at once or parked. Parked work runs only when
// WaitRequest, RequestResult or FinishStuckRequests completes it, so the caller's buffer must stay
// alive until then. Transfers look up their handle and check their arguments when the work runs,
// not when it is started. Requests refer to the platform and keep its live count, so they must not
// outlive it.
FakeRequest::FakeRequest(FakeDevicePlatform& owner, std::uint64_t offset) : owner(owner), offset(offset) {
  ++owner.live_requests_;
}

// A request freed while pending is counted, because a real driver could still write into its
// buffer. Leaving the stuck list here keeps FinishStuckRequests from following a dangling pointer.
FakeRequest::~FakeRequest() {
  --owner.live_requests_;
  if (state == State::Pending) ++owner.pending_destroyed;
  owner.ForgetStuck(this);
}

void FakeRequest::Complete() {
  transferred = 0;
  error = 0;
  ok = work(&transferred, &error);
  state = State::Done;
}

}  // namespace fake_internal

std::unique_ptr<AsyncRequest> FakeDevicePlatform::NewRequest(std::uint64_t offset) {
  if (Refused(FakeCall::NewRequest)) return nullptr;
  return std::make_unique<FakeRequest>(*this, offset);
}

// Follows the overlapped convention: true means the work has already succeeded, and false with
// kErrorIoPending means it is still running. Any other error means it has ended.
bool FakeDevicePlatform::Begin(AsyncRequest& request, const Outcome& outcome,
                               std::function<bool(std::uint32_t*, std::uint32_t*)> work) {
  FakeRequest& fake = Fake(request);
  fake.work = std::move(work);
  // The work is stored but not run, so a write failed by a rule moves no bytes and adds nothing to
  // writes.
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
  // Both endless modes set this, and waits_left then has no effect.
  fake.forever = outcome.async != FakeAsync::Pending;
  fake.ignores_cancel = outcome.async == FakeAsync::PendingThroughCancel;
  if (fake.ignores_cancel) stuck_.push_back(&request);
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
    // Counted before the rules are applied, so a control call that a rule fails is counted too.
    if ((info.handle->flags & win32::kFlagOverlapped) == 0) ++async_on_sync_handle;
  }
  const Outcome outcome = Apply(info);
  return Begin(request, outcome, [=, this](std::uint32_t* transferred, std::uint32_t* error) {
    return Answer(handle, code, input, input_size, output, output_size, transferred, error);
  });
}

// Decides whether a write counts as guarded: the handle must share reading only and carry all
// three flags, and each volume with an extent on the disk must be locked and dismounted. For the
// stick that means both E and F; locking E alone gives false. A disk without volumes passes on its
// handle alone.
bool FakeDevicePlatform::Guarded(const FakeOpenHandle& disk_handle) const {
  const std::uint32_t exclusive_flags = win32::kFlagWriteThrough | win32::kFlagOverlapped | win32::kFlagNoBuffering;
  if (disk_handle.share != win32::kFileShareRead || (disk_handle.flags & exclusive_flags) != exclusive_flags) {
    return false;
  }
  const std::uint32_t number = disks[disk_handle.index].number;
  for (const FakeVolume& volume : volumes) {
    const auto on = ExtentDisks(volume.extents);
    if (std::find(on.begin(), on.end(), number) == on.end()) continue;
    // The lock counts only while the handle that took it is still open, so a leftover holder value
    // is not enough.
    if (volume.lock_holder == kNoHandle || handles_.count(volume.lock_holder) == 0 || volume.mounted) return false;
  }
  return true;
}

// Serves reads and writes alike: the caller passes one of read_into and write_from and leaves the
// other null. A transfer_shortfall lowers only the reported count, not below zero; the bytes
// themselves are moved in full.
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
  // Comparing with the space left avoids overflow in offset + length. On the 1 MiB stick, 65536
  // bytes at 983040 just fit, while 512 bytes at 1048576 are refused.
  if (offset > disk.length || length > disk.length - offset) {
    *error = kErrorInvalidParameter;
    return false;
  }
  if (write_from != nullptr) {
    if ((opened->access & win32::kGenericWrite) == 0) {
      *error = win32::kErrorAccessDenied;
      return false;
    }
    // Recorded with the requested length, before any shortfall, and judged against the locks held
    // at this moment.
    writes.push_back(FakeWrite{offset, length, Guarded(*opened)});
  }
  // Sector by sector, so that a fake-capacity disk can wrap its addresses.
  const std::uint32_t sector = disk.logical_sector;
  for (std::uint64_t done = 0; done + sector <= length; done += sector) {
    std::uint64_t where = offset + done;
    // With real_bytes at 524288, a write to 524288 lands on address 0 and replaces what was there,
    // as on a stick that claims more than it holds.
    if (disk.real_bytes != 0) where %= disk.real_bytes;
    // Sectors outside storage take part without being kept: writes to them are dropped and reads
    // give zeros, so a large disk needs no memory.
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
  // The closure copies the handle value and the pointers, not the data, so a handle closed while
  // the request is pending makes the transfer fail with an invalid handle.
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

// Never blocks, even for an infinite wait. kWaitObject0 says only that the request is not pending;
// whether it succeeded comes from RequestResult.
std::uint32_t FakeDevicePlatform::WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) {
  FakeCallInfo info;
  info.call = FakeCall::Wait;
  const Outcome outcome = Apply(info);
  longest_wait_ms = std::max(longest_wait_ms, milliseconds);
  if (milliseconds == kInfiniteWait) ++unbounded_waits;
  if (outcome.fail != 0) {
    last_error_ = outcome.fail;
    return win32::kWaitFailed;
  }
  FakeRequest& fake = Fake(request);
  if (fake.state != FakeRequest::State::Pending) return win32::kWaitObject0;
  // The clock moves by the full time limit even if the request completes in this wait, so time
  // limits can expire without real delay.
  clock_ms += milliseconds;
  // With waits at 3, two calls time out and the third completes the request.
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
      // Asking to wait here has no time limit, so it counts like an infinite WaitRequest.
      ++unbounded_waits;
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

// Only a pending request can be cancelled. Its work is then not run, so its buffer stays
// untouched.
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
  ++cancels;
  // A driver that ignores the cancel: the request runs on, and ends (writing
  // into its buffer) only when the test calls FinishStuckRequests.
  if (!fake.ignores_cancel) fake.state = FakeRequest::State::Cancelled;
  return true;
}

void FakeDevicePlatform::ForgetStuck(AsyncRequest* request) {
  stuck_.erase(std::remove(stuck_.begin(), stuck_.end(), request), stuck_.end());
}

std::size_t FakeDevicePlatform::FinishStuckRequests() {
  // Works on a copy, so the list may change while requests complete.
  const std::vector<AsyncRequest*> stuck = stuck_;
  for (AsyncRequest* request : stuck) {
    FakeRequest& fake = Fake(*request);
    // A stuck request that RequestResult has already ended is still listed, and must not run its
    // work now.
    if (fake.state == FakeRequest::State::Pending) fake.Complete();
  }
  stuck_.clear();
  return stuck.size();
}

}  // namespace qorvex::testing
