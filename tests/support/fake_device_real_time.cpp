// The scripted device platform on the real clock.
#include "tests/support/fake_device_real_time.h"

#include <chrono>

#include "tests/support/fake_device_internal.h"

namespace qorvex::testing {

using fake_internal::Fake;
using fake_internal::FakeRequest;

RealTimeDevicePlatform::~RealTimeDevicePlatform() { Release(); }

bool RealTimeDevicePlatform::ReadPending() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return read_pending_;
}

void RealTimeDevicePlatform::Release() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
  }
  released_changed_.notify_all();
}

std::uint64_t RealTimeDevicePlatform::TickCount() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

bool RealTimeDevicePlatform::StartRead(NativeHandle handle, AsyncRequest& request, void* buffer,
                                       std::uint32_t length) {
  const bool at_once = FakeDevicePlatform::StartRead(handle, request, buffer, length);
  if (!at_once && LastError() == win32::kErrorIoPending) {
    const std::lock_guard<std::mutex> lock(mutex_);
    read_pending_ = true;
  }
  return at_once;
}

std::uint32_t RealTimeDevicePlatform::WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) {
  FakeRequest& fake = Fake(request);
  // Only a request that nothing but its cancel (or nothing at all) ends
  // takes the time of the wait; the others answer as the scripted platform does.
  if (fake.state == FakeRequest::State::Pending && fake.forever) {
    std::unique_lock<std::mutex> lock(mutex_);
    released_changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return released_; });
    // Released: the request ends as cancelled, so that no reader waits for it any longer.
    if (released_) fake.state = FakeRequest::State::Cancelled;
  }
  return FakeDevicePlatform::WaitRequest(request, milliseconds);
}

}  // namespace qorvex::testing
