#include "controls/system/common_controls.h"

#include <shlwapi.h>

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

static_assert(sizeof(DLLVERSIONINFO) == 20, "DLLVERSIONINFO is 20 bytes");

using DllGetVersionFn = HRESULT(CALLBACK*)(DLLVERSIONINFO*);

}  // namespace

int GetCommonControlsMajorVersion(HWND control) {
  const internal::SystemFacts& facts = internal::TestSystemFacts();
  if (facts.comctl32_major_version) return *facts.comctl32_major_version;
  if (control == nullptr || !IsWindow(control)) return 0;
  auto module = reinterpret_cast<HMODULE>(GetClassLongPtrW(control, GCLP_HMODULE));
  if (module == nullptr) return 0;
  auto get_version =
      reinterpret_cast<DllGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")));
  if (get_version == nullptr) return 0;
  DLLVERSIONINFO info{};
  info.cbSize = sizeof(info);
  if (FAILED(get_version(&info))) return 0;
  return static_cast<int>(info.dwMajorVersion);
}

}  // namespace Veltkit
