// Helpers shared by the files of the scripted device platform: text
// comparison as the system's path and name functions do it, the decoding of
// extent answers, and the platform's request object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/fake_device_platform.h"

namespace qorvex::testing::fake_internal {

inline constexpr std::uint32_t kErrorInvalidFunction = 1;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;

inline wchar_t Fold(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit + 32) : unit; }

bool StartsWithFolded(const std::wstring& text, const std::wstring& prefix);
// Path prefixes compare as the system's path functions do: ignoring case, and
// with '/' standing for '\'.
bool PathStartsWith(const std::wstring& path, const std::wstring& prefix);
std::wstring WithoutTrailingBackslash(const std::wstring& name);
// The disk numbers of a VOLUME_DISK_EXTENTS answer (decoded here on its own,
// independent of the engine's decoder).
std::vector<std::uint32_t> ExtentDisks(const std::vector<std::uint8_t>& extents);

// One overlapped request of the fake: what it does when it completes, and
// where it stands.
class FakeRequest : public AsyncRequest {
 public:
  FakeRequest(FakeDevicePlatform& owner, std::uint64_t offset);
  ~FakeRequest() override;

  enum class State { Idle, Pending, Done, Cancelled };
  FakeDevicePlatform& owner;
  std::uint64_t offset;
  State state = State::Idle;
  bool forever = false;       // never completes by itself
  bool ignores_cancel = false;  // stays pending through its cancel
  int waits_left = 0;
  std::function<bool(std::uint32_t*, std::uint32_t*)> work;
  bool ok = false;
  std::uint32_t error = 0;
  std::uint32_t transferred = 0;

  void Complete();
};

inline FakeRequest& Fake(AsyncRequest& request) { return static_cast<FakeRequest&>(request); }

}  // namespace qorvex::testing::fake_internal
