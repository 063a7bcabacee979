/*
 * Keeps the single fact table and lets a set fact replace the matching live query.
 */
#include "controls/system/system_facts.h"

namespace Veltkit::internal {

SystemFacts& TestSystemFacts() {
  // Built on the first call, so it is ready even for code that runs during static initialisation.
  static SystemFacts facts;
  return facts;
}

bool SystemHighContrast() {
  const SystemFacts& facts = TestSystemFacts();
  return facts.high_contrast ? *facts.high_contrast : QueryHighContrast();
}

AppThemeValue SystemAppThemeValue() {
  const SystemFacts& facts = TestSystemFacts();
  return facts.app_theme ? *facts.app_theme : QueryAppThemeValue(HKEY_CURRENT_USER, kPersonalizeKey);
}

}  // namespace Veltkit::internal
