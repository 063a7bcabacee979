// A known system for control tests: no high contrast, the light app theme,
// Windows 10 with common controls 6 (which Wine reports as 5.x), and the
// theme manager's preference set for the scope.
#pragma once

#include <memory>

#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"

namespace veltkit_testing {

inline Veltkit::internal::SystemFacts KnownSystem() {
  Veltkit::internal::SystemFacts facts = Veltkit::internal::TestSystemFacts();
  facts.high_contrast = false;
  Veltkit::internal::AppThemeValue light;
  light.key_opened = true;
  light.query_ok = true;
  light.type = REG_DWORD;
  light.size = sizeof(DWORD);
  light.value = 1;
  facts.app_theme = light;
  facts.os_version = Veltkit::OsVersion{10, 0, 19045};
  facts.comctl32_major_version = 6;
  return facts;
}

// The known system with one change (high contrast, another DPI...).
template <typename Change>
Veltkit::internal::SystemFacts KnownSystemWith(Change change) {
  Veltkit::internal::SystemFacts facts = KnownSystem();
  change(facts);
  return facts;
}

// Sets the facts and the preference; puts System and the previous facts back.
class ThemeScope {
 public:
  explicit ThemeScope(Veltkit::ThemeMode mode, const Veltkit::internal::SystemFacts& facts = KnownSystem())
      : facts_(facts) {
    Veltkit::CThemeManager::Instance().SetThemeMode(mode);
  }
  ~ThemeScope() { Veltkit::CThemeManager::Instance().SetThemeMode(Veltkit::ThemeMode::System); }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;

 private:
  Veltkit::internal::ScopedSystemFacts facts_;
};

}  // namespace veltkit_testing
