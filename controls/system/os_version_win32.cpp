#include <windows.h>

#include "controls/system/system_facts.h"

namespace Veltkit::internal {
namespace {

// The size field must be the structure's own size: a larger one invites the
// call to write past it.
static_assert(sizeof(RTL_OSVERSIONINFOEXW) == 284, "RTL_OSVERSIONINFOEXW is 284 bytes");

using RtlGetVersionFn = LONG(WINAPI*)(RTL_OSVERSIONINFOEXW*);

}  // namespace

OsVersion QueryOsVersion() {
  OsVersion version;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  bool loaded_here = false;
  if (ntdll == nullptr) {
    ntdll = LoadLibraryW(L"ntdll.dll");
    loaded_here = ntdll != nullptr;
  }
  if (ntdll == nullptr) return version;
  auto rtl_get_version = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (rtl_get_version != nullptr) {
    RTL_OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtl_get_version(&info) == 0) {  // STATUS_SUCCESS
      version.major = info.dwMajorVersion;
      version.minor = info.dwMinorVersion;
      version.build = info.dwBuildNumber;
    }
  }
  if (loaded_here) FreeLibrary(ntdll);
  return version;
}

}  // namespace Veltkit::internal
