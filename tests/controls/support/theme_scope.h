// Draws in a fixed theme for one scope, whatever the machine's settings:
// the high-contrast fact and the theme manager's stored preference.
#pragma once

#include <memory>

#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"

namespace veltkit_testing {

class ThemeScope {
 public:
  explicit ThemeScope(Veltkit::Theme theme) {
    Veltkit::internal::SystemFacts facts = Veltkit::internal::TestSystemFacts();
    facts.high_contrast = theme == Veltkit::Theme::HighContrast;
    facts.app_theme = Veltkit::internal::AppThemeValue{true, true, REG_DWORD, 4, 1};
    facts_ = std::make_unique<Veltkit::internal::ScopedSystemFacts>(facts);
    Veltkit::CThemeManager::Instance().SetThemeMode(theme == Veltkit::Theme::Dark ? Veltkit::ThemeMode::Dark
                                                                                  : Veltkit::ThemeMode::Light);
    Veltkit::CThemeManager::Instance().Refresh();
  }
  ~ThemeScope() {
    Veltkit::CThemeManager::Instance().SetThemeMode(Veltkit::ThemeMode::System);
    facts_.reset();
    Veltkit::CThemeManager::Instance().Refresh();
  }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;

 private:
  std::unique_ptr<Veltkit::internal::ScopedSystemFacts> facts_;
};

}  // namespace veltkit_testing
