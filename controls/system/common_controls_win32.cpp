/*
 * Looks up optional system functions at run time, so that a missing one gives 0 or false instead
 * of keeping the program from starting. The visual-styles and subclass lookups sit in
 * function-local statics: they run on first use, and their outcome, found or not, holds for the
 * life of the process. The version question keeps nothing and goes to the window's own class
 * module on each call, after the fact table has had its say.
 */
#include "controls/system/common_controls.h"

#include <shlwapi.h>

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

}  // namespace

DWORD CommonControlsMajorVersion(HWND window) {
  const internal::SystemFacts& facts = internal::TestSystemFacts();
  if (facts.comctl32_major_version) return *facts.comctl32_major_version;
  if (window == nullptr || !IsWindow(window)) return 0;
  // Two versions of the common controls can be loaded in one process, so the class's own module is
  // asked, not one found by name.
  auto module = reinterpret_cast<HMODULE>(GetClassLongPtrW(window, GCLP_HMODULE));
  if (module == nullptr) return 0;
  auto get_version =
      reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetVersion")));
  if (get_version == nullptr) return 0;
  DLLVERSIONINFO info{};
  // DllGetVersion recognises the structure by cbSize, so it must be set before the call.
  info.cbSize = sizeof(info);
  if (FAILED(get_version(&info))) return 0;
  return info.dwMajorVersion;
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
