/*
 * Covers the path from system settings to the theme that subscribers hear. A registry reading is
 * classified as light or dark, high contrast overrides it, and CThemeManager combines the result
 * with a stored preference and notifies callbacks. ScopedSystemFacts swaps in invented settings so
 * that results do not depend on the machine, and changing them reaches callbacks only after a call
 * to Refresh or SetThemeMode. The manager is a shared singleton, so the fixture must put its mode,
 * facts and subscriptions back around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "controls/system/system_facts.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {
namespace {

using internal::AppThemeValue;
using internal::ScopedSystemFacts;
using internal::SystemFacts;

// A reading whose key opened and whose query succeeded; the two leading flags are set to false by
// hand where a failed read is wanted.
AppThemeValue Value(DWORD type, DWORD size, DWORD value) { return {true, true, type, size, value}; }

// Fixes both facts at once, so neither is asked of the machine. A SystemFacts field left
// unassigned keeps its real query instead.
SystemFacts Facts(bool high_contrast, AppThemeValue app_theme) {
  SystemFacts facts;
  facts.high_contrast = high_contrast;
  facts.app_theme = app_theme;
  return facts;
}

const AppThemeValue kDarkApps = Value(REG_DWORD, 4, 0);
const AppThemeValue kLightApps = Value(REG_DWORD, 4, 1);

TEST(AppThemeValue, OnlyAFourByteDwordZeroIsDark) {
  struct Case {
    AppThemeValue value;
    Theme expected;
  };
  // A zero is not enough for dark: type and size must fit too. The REG_BINARY row has the right
  // size with the wrong type, and the two-byte REG_DWORD row the reverse.
  const Case cases[] = {
      {Value(REG_DWORD, 4, 0), Theme::Dark},
      {Value(REG_DWORD, 4, 1), Theme::Light},
      {Value(REG_DWORD, 4, 2), Theme::Light},
      {Value(REG_QWORD, 8, 0), Theme::Light},
      {Value(REG_BINARY, 4, 0), Theme::Light},
      {Value(REG_DWORD, 2, 0), Theme::Light},
      {{true, false, 0, 4, 1}, Theme::Light},   // value missing
      {{false, false, 0, 0, 1}, Theme::Light},  // key missing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(internal::ThemeFromAppThemeValue(c.value), c.expected)
        << c.value.type << " " << c.value.size << " " << c.value.value;
  }
}

// The registry read itself, against a scratch key of this test.
class AppThemeRegistry : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kScratch = L"Software\\SorvaderTests\\Personalize";
  // Also deletes here, because a run that was cut short would leave its key behind. The result is
  // ignored since a missing key is the normal case.
  void SetUp() override { RegDeleteKeyW(HKEY_CURRENT_USER, kScratch); }
  void TearDown() override { RegDeleteKeyW(HKEY_CURRENT_USER, kScratch); }
  void Write(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kScratch, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"AppsUseLightTheme", 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }
  Theme Read() { return internal::ThemeFromAppThemeValue(internal::QueryAppThemeValue(HKEY_CURRENT_USER, kScratch)); }
};

TEST_F(AppThemeRegistry, ReadsTheValueAsStored) {
  EXPECT_FALSE(internal::QueryAppThemeValue(HKEY_CURRENT_USER, kScratch).key_opened);
  EXPECT_EQ(Read(), Theme::Light);

  const DWORD zero = 0;
  Write(REG_DWORD, &zero, sizeof(zero));
  EXPECT_EQ(Read(), Theme::Dark);

  const DWORD two = 2;
  Write(REG_DWORD, &two, sizeof(two));
  EXPECT_EQ(Read(), Theme::Light);

  // Eight zero bytes replace the DWORD, so a reader that looked only at the number would wrongly
  // answer dark.
  const ULONGLONG qword_zero = 0;
  Write(REG_QWORD, &qword_zero, sizeof(qword_zero));
  EXPECT_EQ(Read(), Theme::Light);

  RegDeleteKeyValueW(HKEY_CURRENT_USER, kScratch, L"AppsUseLightTheme");
  const AppThemeValue absent = internal::QueryAppThemeValue(HKEY_CURRENT_USER, kScratch);
  EXPECT_TRUE(absent.key_opened);
  EXPECT_FALSE(absent.query_ok);
  EXPECT_EQ(Read(), Theme::Light);
}

TEST(ThemeManager, DetectsHighContrastFirst) {
  {
    // Dark apps are set as well, so a detector that read the app theme first would return Dark.
    ScopedSystemFacts facts(Facts(true, kDarkApps));
    EXPECT_TRUE(CThemeManager::IsHighContrast());
    EXPECT_EQ(CThemeManager::DetectSystemTheme(), Theme::HighContrast);
  }
  {
    ScopedSystemFacts facts(Facts(false, kDarkApps));
    EXPECT_EQ(CThemeManager::DetectSystemTheme(), Theme::Dark);
  }
  {
    ScopedSystemFacts facts(Facts(false, kLightApps));
    EXPECT_EQ(CThemeManager::DetectSystemTheme(), Theme::Light);
  }
}

TEST(ThemeManager, EachFactStandsInForItsQueryAndOnlyInItsScope) {
  // Whatever this machine's own settings, an injected fact replaces just its
  // own query, and the system's answers come back when the scope ends.
  const bool system_contrast = CThemeManager::IsHighContrast();
  const Theme system_theme = CThemeManager::DetectSystemTheme();
  EXPECT_EQ(system_theme == Theme::HighContrast, system_contrast);
  for (const bool high_contrast : {true, false}) {
    SystemFacts facts;
    facts.high_contrast = high_contrast;  // the app theme stays the system's
    ScopedSystemFacts scoped(facts);
    EXPECT_EQ(CThemeManager::IsHighContrast(), high_contrast);
    if (high_contrast) {
      EXPECT_EQ(CThemeManager::DetectSystemTheme(), Theme::HighContrast);
    } else {
      EXPECT_NE(CThemeManager::DetectSystemTheme(), Theme::HighContrast);
    }
  }
  for (const AppThemeValue& apps : {kDarkApps, kLightApps}) {
    ScopedSystemFacts scoped(Facts(false, apps));
    EXPECT_EQ(CThemeManager::DetectSystemTheme(), apps.value == 0 ? Theme::Dark : Theme::Light);
  }
  EXPECT_EQ(CThemeManager::IsHighContrast(), system_contrast);
  EXPECT_EQ(CThemeManager::DetectSystemTheme(), system_theme);
}

// Resets the manager's stored preference and ends with no subscriptions of
// the test left behind.
class ThemeManagerTest : public ::testing::Test {
 protected:
  // Facts go in first, because setting the mode and refreshing may consult them. The closing
  // Refresh makes the manager take the light system theme as its last known one, so a later change
  // is measured from there.
  void SetUp() override {
    facts_ = std::make_unique<ScopedSystemFacts>(Facts(false, kLightApps));
    manager().SetThemeMode(ThemeMode::System);
    manager().Refresh();
  }
  // Subscriptions go first: the callbacks capture locals of the finished test, and the resets
  // below could otherwise call them. The injected facts are dropped last, so these resets do not
  // read the machine's settings.
  void TearDown() override {
    for (int id : ids_) manager().Unsubscribe(id);
    SetFacts(false, kLightApps);
    manager().SetThemeMode(ThemeMode::System);
    manager().Refresh();
    facts_.reset();
  }
  static CThemeManager& manager() { return CThemeManager::Instance(); }
  // Overwrites the facts in place while facts_ keeps them active. Nobody is notified until the
  // manager is called.
  void SetFacts(bool high_contrast, AppThemeValue app_theme) {
    internal::TestSystemFacts() = Facts(high_contrast, app_theme);
  }
  // Hands the id back so that it can wrap Subscribe. An id not tracked must be unsubscribed by the
  // test itself.
  int Track(int id) {
    ids_.push_back(id);
    return id;
  }
  std::vector<int> ids_;
  std::unique_ptr<ScopedSystemFacts> facts_;
};

TEST_F(ThemeManagerTest, ResolvesEveryPreference) {
  struct Case {
    bool high_contrast;
    AppThemeValue apps;
    ThemeMode stored;
    ThemeMode asked;
    Theme expected;
  };
  const Case cases[] = {
      {false, kDarkApps, ThemeMode::System, ThemeMode::System, Theme::Dark},
      {false, kLightApps, ThemeMode::System, ThemeMode::System, Theme::Light},
      {false, kDarkApps, ThemeMode::System, ThemeMode::Light, Theme::Light},
      {false, kLightApps, ThemeMode::System, ThemeMode::Dark, Theme::Dark},
      {false, kLightApps, ThemeMode::Dark, ThemeMode::Inherit, Theme::Dark},
      {false, kDarkApps, ThemeMode::Light, ThemeMode::Inherit, Theme::Light},
      {false, kDarkApps, ThemeMode::System, ThemeMode::Inherit, Theme::Dark},
      {false, kDarkApps, ThemeMode::System, static_cast<ThemeMode>(7), Theme::Dark},
      {true, kDarkApps, ThemeMode::Light, ThemeMode::Light, Theme::HighContrast},
      {true, kLightApps, ThemeMode::Dark, ThemeMode::Inherit, Theme::HighContrast},
  };
  for (const Case& c : cases) {
    // The mode is stored under light apps and the row's facts are set afterwards without Refresh,
    // so ResolveTheme must read them at the call. Row seven, for instance, goes from light to dark
    // apps and expects Inherit to give Dark through the stored System.
    SetFacts(false, kLightApps);
    manager().SetThemeMode(c.stored);
    SetFacts(c.high_contrast, c.apps);
    EXPECT_EQ(manager().ResolveTheme(c.asked), c.expected)
        << static_cast<int>(c.stored) << " " << static_cast<int>(c.asked);
  }
}

TEST_F(ThemeManagerTest, EffectiveThemeIsAskedAnewEachCall) {
  manager().SetThemeMode(ThemeMode::System);
  EXPECT_EQ(manager().GetEffectiveTheme(), Theme::Light);
  SetFacts(false, kDarkApps);
  EXPECT_EQ(manager().GetEffectiveTheme(), Theme::Dark);
  SetFacts(true, kDarkApps);
  EXPECT_EQ(manager().GetEffectiveTheme(), Theme::HighContrast);
}

// Inherit resolves to the stored mode, so storing Inherit itself would leave nothing to resolve
// to.
TEST_F(ThemeManagerTest, InheritIsStoredAsSystem) {
  manager().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(manager().GetThemeMode(), ThemeMode::Dark);
  manager().SetThemeMode(ThemeMode::Inherit);
  EXPECT_EQ(manager().GetThemeMode(), ThemeMode::System);
}

TEST_F(ThemeManagerTest, SetThemeModeNotifiesOnlyOnChange) {
  std::vector<Theme> heard;
  Track(manager().Subscribe([&](Theme theme) { heard.push_back(theme); }));
  manager().SetThemeMode(ThemeMode::Dark);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], Theme::Dark);
  manager().SetThemeMode(ThemeMode::Dark);  // the stored mode again
  EXPECT_EQ(heard.size(), 1u);
  manager().SetThemeMode(ThemeMode::Light);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], Theme::Light);
}

TEST_F(ThemeManagerTest, OneBroadcastOneNotificationPass) {
  int passes = 0;
  Track(manager().Subscribe([&](Theme) { ++passes; }));
  SetFacts(false, kDarkApps);
  // Ten windows handle the same WM_SETTINGCHANGE.
  for (int window = 0; window < 10; ++window) manager().Refresh();
  // The first Refresh records the change and notifies; the other nine find the theme already
  // known.
  EXPECT_EQ(passes, 1);
  // A second broadcast with nothing changed.
  for (int window = 0; window < 10; ++window) manager().Refresh();
  EXPECT_EQ(passes, 1);
}

// The effective theme is Dark before and after the first change, yet callbacks run, because
// Refresh goes by the system theme and not the effective one.
TEST_F(ThemeManagerTest, SystemThemeChangeNotifiesEvenWithAFixedPreference) {
  manager().SetThemeMode(ThemeMode::Dark);
  std::vector<Theme> heard;
  Track(manager().Subscribe([&](Theme theme) { heard.push_back(theme); }));
  SetFacts(false, kDarkApps);  // the Windows app theme switches to dark
  manager().Refresh();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], Theme::Dark);  // the stored preference's theme
  SetFacts(true, kDarkApps);
  manager().Refresh();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], Theme::HighContrast);
}

TEST_F(ThemeManagerTest, CallbacksRunInIdOrderAndSeeRemovals) {
  std::vector<int> order;
  int third = 0;
  int added_during_pass = 0;
  const int first = Track(manager().Subscribe([&](Theme) {
    order.push_back(1);
    // The variable third is captured by reference, as its id is only known after this callback has
    // been subscribed.
    manager().Unsubscribe(third);  // removed by an earlier callback of the pass
    added_during_pass = Track(manager().Subscribe([&](Theme) { order.push_back(99); }));
  }));
  const int second = Track(manager().Subscribe([&](Theme) { order.push_back(2); }));
  third = Track(manager().Subscribe([&](Theme) { order.push_back(3); }));
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  manager().SetThemeMode(ThemeMode::Dark);
  // Neither 3, removed before its turn, nor 99, added during the pass, may run in this pass.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_GT(added_during_pass, 0);
}

TEST_F(ThemeManagerTest, CallbacksMayCallTheManager) {
  int calls = 0;
  Track(manager().Subscribe([&](Theme) {
    ++calls;
    // Would deadlock if callbacks ran under the manager's lock.
    EXPECT_EQ(manager().GetThemeMode(), ThemeMode::Dark);
    EXPECT_EQ(manager().ResolveTheme(ThemeMode::Inherit), Theme::Dark);
    // Dark is stored by now, so this call changes nothing and starts no nested pass; the count
    // would otherwise go beyond 1.
    manager().SetThemeMode(ThemeMode::Dark);
  }));
  manager().SetThemeMode(ThemeMode::Dark);
  EXPECT_EQ(calls, 1);
}

TEST_F(ThemeManagerTest, SubscribeAndUnsubscribe) {
  // 0 is the refusal for an empty callback; real ids start at 1, so 0 can stand for no
  // subscription.
  EXPECT_EQ(manager().Subscribe(CThemeManager::Callback()), 0);
  int calls = 0;
  const int id = manager().Subscribe([&](Theme) { ++calls; });
  EXPECT_GE(id, 1);
  const int next = Track(manager().Subscribe([](Theme) {}));
  EXPECT_EQ(next, id + 1);  // ids continue from the last one given
  manager().Unsubscribe(id);
  manager().Unsubscribe(id);  // twice is harmless
  manager().Unsubscribe(0);
  manager().SetThemeMode(ThemeMode::Light);
  EXPECT_EQ(calls, 0);
}

TEST(SubscriptionIds, ContinueSkipAndWrap) {
  struct Case {
    int next_id;
    std::set<int> used;
    int id;
    int next_after;
  };
  // A start below 1 becomes 1, used ids are skipped, and INT_MAX wraps to 1 without overflowing.
  // From 3 with 3, 4 and 6 used, the choice is 5 and the next start 6, although 6 is taken: that
  // is left for the next call to skip.
  const Case cases[] = {
      {1, {}, 1, 2},
      {5, {}, 5, 6},
      {0, {}, 1, 2},
      {-7, {1}, 2, 3},
      {3, {3, 4, 6}, 5, 6},
      {INT_MAX, {}, INT_MAX, 1},
      {INT_MAX, {INT_MAX, 1, 2}, 3, 4},
      {INT_MAX - 1, {INT_MAX - 1}, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    const auto choice =
        internal::ChooseSubscriptionId(c.next_id, [&](int id) { return c.used.count(id) != 0; });
    EXPECT_EQ(choice.id, c.id) << c.next_id;
    EXPECT_EQ(choice.next_id, c.next_after) << c.next_id;
  }
}

}  // namespace
}  // namespace Veltkit
