/*
 * Checks how a version is classed as Windows 11 or its 22H2 release, both for a version passed in
 * and for the one the process reports. Scoped facts replace the reported version, so the results
 * don't depend on the machine; the second test also checks that the real version returns once the
 * scope ends.
 */
#include <gtest/gtest.h>

#include "controls/system/os_version.h"
#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

TEST(OsVersion, WindowsElevenIsBuildTwentyTwoThousand) {
  struct Case {
    OsVersion version;
    bool windows11;
    bool windows11_22h2;
  };
  // The rows sit on both sides of each limit: 21999 and 22000, then 22620 and 22621. Versions 10.1
  // and 11.0 with build 22621 fail, so the build alone doesn't decide.
  const Case cases[] = {
      {{0, 0, 0}, false, false},          {{10, 0, 19045}, false, false}, {{10, 0, 21999}, false, false},
      {{10, 0, 22000}, true, false},      {{10, 0, 22620}, true, false},  {{10, 0, 22621}, true, true},
      {{10, 0, 26100}, true, true},       {{10, 1, 22621}, false, false}, {{11, 0, 22621}, false, false},
      {{6, 3, 9600}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWindows11Version(c.version), c.windows11) << c.version.build;
    EXPECT_EQ(IsWindows11_22H2Version(c.version), c.windows11_22h2) << c.version.build;
    internal::SystemFacts facts;
    facts.os_version = c.version;
    internal::ScopedSystemFacts scoped(facts);
    EXPECT_EQ(GetOsVersion(), c.version);
    EXPECT_EQ(IsWindows11(), c.windows11);
    EXPECT_EQ(IsWindows11_22H2(), c.windows11_22h2);
  }
}

TEST(OsVersion, TheSystemsVersionStandsWhenNoFactIsSet) {
  // Read once and kept; a version injected for a scope answers every version
  // test in that scope, both ways, and the system's comes back after it.
  const OsVersion system = GetOsVersion();
  EXPECT_GE(system.major, 6u);
  EXPECT_GT(system.build, 0u);
  EXPECT_EQ(GetOsVersion(), system);
  for (const bool windows11 : {true, false}) {
    internal::SystemFacts facts;
    // Both builds lie below 22621, so the 22H2 check is false in either pass.
    facts.os_version = windows11 ? OsVersion{10, 0, 22000} : OsVersion{10, 0, 19045};
    internal::ScopedSystemFacts scoped(facts);
    EXPECT_EQ(IsWindows11(), windows11);
    EXPECT_FALSE(IsWindows11_22H2());
  }
  EXPECT_EQ(GetOsVersion(), system);
  EXPECT_EQ(IsWindows11(), IsWindows11Version(system));
  EXPECT_EQ(IsWindows11_22H2(), IsWindows11_22H2Version(system));
}

}  // namespace
}  // namespace Veltkit
