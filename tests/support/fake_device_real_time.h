// The scripted device platform on the real clock, for a reader on a thread of
// its own (the window's worker): a request that does not complete by itself
// makes each wait last as long as it asks for, as a stick that stopped
// answering does, so that a run is held in its read while the test acts on
// the window.  Only the reading thread calls the platform; the test reads its
// observations once that thread has ended, and may ask from any thread
// whether a read is pending.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "tests/support/fake_device_platform.h"

namespace qorvex::testing {

class RealTimeDevicePlatform : public FakeDevicePlatform {
 public:
  RealTimeDevicePlatform() = default;
  ~RealTimeDevicePlatform() override;

  // Set once a read went pending (and from then on).
  bool ReadPending() const;
  // Ends every held request as cancelled, now and later.  A test that fails
  // while the reader still waits releases it, so that the window it leaves
  // can join its worker.
  void Release();

  std::uint64_t TickCount() override;
  bool StartRead(NativeHandle handle, AsyncRequest& request, void* buffer, std::uint32_t length) override;
  std::uint32_t WaitRequest(AsyncRequest& request, std::uint32_t milliseconds) override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
  bool read_pending_ = false;
};

// Releases the platform when the scope ends, however it ends.
class ReleaseAtEnd {
 public:
  explicit ReleaseAtEnd(RealTimeDevicePlatform& platform) : platform_(platform) {}
  ~ReleaseAtEnd() { platform_.Release(); }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  RealTimeDevicePlatform& platform_;
};

}  // namespace qorvex::testing
