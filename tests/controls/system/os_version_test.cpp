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

TEST(OsVersion, ComesFromRtlGetVersion) {
  // Wine reports the version its prefix is set to (Windows 10 here).
  const OsVersion version = GetOsVersion();
  EXPECT_EQ(version, internal::QueryOsVersion());
  EXPECT_GE(version.major, 6u);
  EXPECT_GT(version.build, 0u);
  EXPECT_EQ(GetOsVersion(), version);  // read once, kept
}

}  // namespace
}  // namespace Veltkit
