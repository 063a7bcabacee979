// The version of the running Windows, and the version tests that decide
// which window effects and control themes are attempted.
#pragma once

#include <cstdint>

namespace Veltkit {

// All three 0 when the version is unavailable, which answers every version
// test with false.
struct OsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  bool operator==(const OsVersion&) const = default;
};

// The version as RtlGetVersion reports it (not the compatibility-shimmed
// GetVersionEx), read once per process.
OsVersion GetOsVersion();
bool IsWindows11();
bool IsWindows11_22H2();

// The same tests on a given version.
bool IsWindows11Version(const OsVersion& version);
bool IsWindows11_22H2Version(const OsVersion& version);

}  // namespace Veltkit
