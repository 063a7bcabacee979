// The version of the common controls in the assembly identity that the
// activation context binds comctl32.dll to (the list's test shows the query
// that asks it, under Wine).
#include <gtest/gtest.h>

#include "controls/system/common_controls.h"

namespace Veltkit {
namespace {

TEST(CommonControlsAssembly, TheMajorVersionComesFromTheCommonControlsIdentity) {
  struct Case {
    const wchar_t* identity;
    std::optional<DWORD> major;
  };
  const Case cases[] = {
      {L"Microsoft.Windows.Common-Controls,processorArchitecture=\"amd64\",publicKeyToken=\"6595b64144ccf1df\","
       L"type=\"win32\",version=\"6.0.2600.2982\"",
       6},
      {L"microsoft.windows.common-controls,VERSION=\"6.10.19041.1110\",type=\"win32\"", 6},
      {L"Microsoft.Windows.Common-Controls,version=\"5.82.0.0\"", 5},
      {L"Microsoft.Windows.Common-Controls,version=\"12\"", 12},
      // Another assembly, no version, a version that is no number, a value
      // that only looks like the version attribute, unquoted or cut values.
      {L"Microsoft.Windows.GdiPlus,version=\"1.1.0.0\"", std::nullopt},
      {L"Microsoft.Windows.Common-Controls", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,type=\"win32\"", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,version=\"x.0\"", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,version=\"6x.0\"", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,version=\"\"", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,type=\"version=9\",version=\"6.0.0.0\"", 6},
      {L"Microsoft.Windows.Common-Controls,version=6.0.0.0", std::nullopt},
      {L"Microsoft.Windows.Common-Controls,version=\"6.0", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonControlsAssemblyMajorVersion(c.identity), c.major) << testing::PrintToString(std::wstring(c.identity));
  }
}

}  // namespace
}  // namespace Veltkit
