/*
 * Decides which Windows 11 features apply by comparing the build number, with the fact table
 * taking precedence over the real version.
 */
#include "controls/system/os_version.h"

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

// Windows 11 still calls itself 10.0; the build number tells them apart.
constexpr std::uint32_t kWindows11Build = 22000;
constexpr std::uint32_t kWindows11_22H2Build = 22621;

// Major and minor must match exactly: 10.0.22621 passes both limits, 10.0.22000 only the lower
// one, and an 11.0 would fail both.
bool IsTenZeroFrom(const OsVersion& version, std::uint32_t build) {
  return version.major == 10 && version.minor == 0 && version.build >= build;
}

}  // namespace

bool IsWindows11Version(const OsVersion& version) { return IsTenZeroFrom(version, kWindows11Build); }
bool IsWindows11_22H2Version(const OsVersion& version) { return IsTenZeroFrom(version, kWindows11_22H2Build); }

OsVersion GetOsVersion() {
  const internal::SystemFacts& facts = internal::TestSystemFacts();
  if (facts.os_version) return *facts.os_version;
  // Read after the table check, so a fact set later still wins over the kept version.
  static const OsVersion version = internal::QueryOsVersion();
  return version;
}

bool IsWindows11() { return IsWindows11Version(GetOsVersion()); }
bool IsWindows11_22H2() { return IsWindows11_22H2Version(GetOsVersion()); }

}  // namespace Veltkit
