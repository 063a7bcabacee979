#include "controls/system/common_controls.h"

#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

class UxThemeLibrary {
 public:
  using IsAppThemedFn = BOOL(WINAPI*)();

  // When the load fails, is_app_themed_ keeps its null initializer, and IsAppThemed answers false
  // from that alone.
  UxThemeLibrary() : module_(LoadLibraryW(L"uxtheme.dll")) {
    if (module_ != nullptr) {
      is_app_themed_ =
          reinterpret_cast<IsAppThemedFn>(reinterpret_cast<void*>(GetProcAddress(module_, "IsAppThemed")));
    }
  }
  ~UxThemeLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A copy would free the same module handle a second time.
  UxThemeLibrary(const UxThemeLibrary&) = delete;
  UxThemeLibrary& operator=(const UxThemeLibrary&) = delete;

  bool IsAppThemed() const { return is_app_themed_ != nullptr && is_app_themed_() != FALSE; }

 private:
  HMODULE module_;
  IsAppThemedFn is_app_themed_ = nullptr;
};

// What a module's DllGetVersion reports: nothing when the module or the
// export is missing, 0 when the call fails.
std::optional<DWORD> ModuleMajorVersion(HMODULE module) {
  if (module == nullptr) return std::nullopt;
  auto get_version =
      reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")));
  if (get_version == nullptr) return std::nullopt;
  DLLVERSIONINFO info{};
  info.cbSize = sizeof(info);
  if (FAILED(get_version(&info))) return 0;
  return info.dwMajorVersion;
}

// The common-controls assembly that the active (or the process's) activation
// context redirects comctl32.dll to.
std::optional<DWORD> BoundAssemblyMajorVersion() {
  ACTCTX_SECTION_KEYED_DATA found{};
  found.cbSize = sizeof(found);
  if (!FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &found)) {
    return std::nullopt;
  }
  std::optional<DWORD> major;
  DWORD index = found.ulAssemblyRosterIndex;
  SIZE_T needed = 0;
  QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
  if (needed >= sizeof(ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION)) {
    std::vector<BYTE> buffer(needed);
    if (QueryActCtxW(0, found.hActCtx, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                     buffer.size(), &needed)) {
      const auto* assembly = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
      if (assembly->lpAssemblyEncodedAssemblyIdentity != nullptr) {
        major = CommonControlsAssemblyMajorVersion(assembly->lpAssemblyEncodedAssemblyIdentity);
      }
    }
  }
  if (found.hActCtx != nullptr) ReleaseActCtx(found.hActCtx);
  return major;
}

// The loaded comctl32's version, asked once: neither the module nor the
// process's binding changes while the program runs.
DWORD LoadedCommonControlsMajorVersion() {
  static const DWORD major = [] {
    const DWORD own = ModuleMajorVersion(GetModuleHandleW(L"comctl32.dll")).value_or(0);
    if (own >= 6) return own;
    return std::max(own, BoundAssemblyMajorVersion().value_or(0));
  }();
  return major;
}

}  // namespace

DWORD CommonControlsMajorVersion(HWND window) {
  const internal::SystemFacts& facts = internal::TestSystemFacts();
  if (facts.comctl32_major_version) return *facts.comctl32_major_version;
  if (window == nullptr || !IsWindow(window)) return 0;
  const auto module = reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE));
  if (const std::optional<DWORD> major = ModuleMajorVersion(module)) return *major;
  return LoadedCommonControlsMajorVersion();
}

bool FindWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR* reference) {
  using GetWindowSubclassFn = BOOL(WINAPI*)(HWND, SUBCLASSPROC, UINT_PTR, DWORD_PTR*);
  static const GetWindowSubclassFn get_window_subclass = [] {
    // The program links the common controls, so they are loaded: the same
    // module keeps the records that SetWindowSubclass makes.
    HMODULE module = GetModuleHandleW(L"comctl32.dll");
    if (module == nullptr) return static_cast<GetWindowSubclassFn>(nullptr);
    FARPROC found = GetProcAddress(module, "GetWindowSubclass");
    if (found == nullptr) found = GetProcAddress(module, MAKEINTRESOURCEA(411));
    return reinterpret_cast<GetWindowSubclassFn>(reinterpret_cast<void*>(found));
  }();
  // The local keeps *reference untouched on failure and lets callers pass null when they only ask
  // whether the subclass exists.
  DWORD_PTR found = 0;
  if (get_window_subclass == nullptr || !get_window_subclass(window, procedure, id, &found)) return false;
  if (reference != nullptr) *reference = found;
  return true;
}

bool IsAppThemedNow() {
  static const UxThemeLibrary library;
  return library.IsAppThemed();
}

}  // namespace Veltkit
