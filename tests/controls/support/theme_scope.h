// Control tests in a known theme, whatever the machine's settings.
//
// KnownSystem: no high contrast, the light app theme, Windows 10 with common
// controls 6, whatever the machine reports.  ThemeScope sets facts and the
// theme manager's preference for one scope and puts System and the previous
// facts back at its end.
#pragma once

#include <memory>

#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"

namespace veltkit_testing {

inline Veltkit::internal::AppThemeValue LightAppTheme() {
  Veltkit::internal::AppThemeValue light;
  light.key_opened = true;
  light.query_ok = true;
  light.type = REG_DWORD;
  light.size = sizeof(DWORD);
  light.value = 1;
  return light;
}

inline Veltkit::internal::SystemFacts KnownSystem() {
  Veltkit::internal::SystemFacts facts = Veltkit::internal::TestSystemFacts();
  facts.high_contrast = false;
  facts.app_theme = LightAppTheme();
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

class ThemeScope {
 public:
  // The given preference over the given facts (the known system by default).
  explicit ThemeScope(Veltkit::ThemeMode mode, const Veltkit::internal::SystemFacts& facts = KnownSystem())
      : facts_(std::make_unique<Veltkit::internal::ScopedSystemFacts>(facts)) {
    Veltkit::CThemeManager::Instance().SetThemeMode(mode);
  }

  // One fixed theme over the machine's other facts: high contrast only for
  // Theme::HighContrast, the light app theme, the preference Light or Dark;
  // the theme manager reads the facts again at both ends of the scope.
  explicit ThemeScope(Veltkit::Theme theme) : refresh_(true) {
    Veltkit::internal::SystemFacts facts = Veltkit::internal::TestSystemFacts();
    facts.high_contrast = theme == Veltkit::Theme::HighContrast;
    facts.app_theme = LightAppTheme();
    facts_ = std::make_unique<Veltkit::internal::ScopedSystemFacts>(facts);
    Veltkit::CThemeManager::Instance().SetThemeMode(theme == Veltkit::Theme::Dark ? Veltkit::ThemeMode::Dark
                                                                                  : Veltkit::ThemeMode::Light);
    Veltkit::CThemeManager::Instance().Refresh();
  }

  ~ThemeScope() {
    Veltkit::CThemeManager::Instance().SetThemeMode(Veltkit::ThemeMode::System);
    facts_.reset();
    if (refresh_) Veltkit::CThemeManager::Instance().Refresh();
  }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;

 private:
  bool refresh_ = false;
  std::unique_ptr<Veltkit::internal::ScopedSystemFacts> facts_;
};

}  // namespace veltkit_testing
