/*
 * Works out the theme in force from the stored preference and the system's settings, and tells
 * subscribers when it changes. Setting a new preference stores it and then refreshes; a refresh
 * detects, compares with the last known themes under the lock and calls back from a snapshot. One
 * mutex guards the mode, both cached themes, the id counter and the subscription map, and it is
 * not held while a callback runs.
 */
#include "controls/theme/theme_manager.h"

#include <climits>
#include <utility>
#include <vector>

#include "controls/system/system_facts.h"

namespace Veltkit {

namespace internal {

Theme ThemeFromAppThemeValue(const AppThemeValue& value) {
  const bool dark = value.key_opened && value.query_ok && value.type == REG_DWORD &&
                    value.size == sizeof(DWORD) && value.value == 0;
  return dark ? Theme::Dark : Theme::Light;
}

// With next_id at INT_MAX and that id free, the result is {INT_MAX, 1}. If id 1 is still in use on
// the next call and 2 is free, that call gives {2, 3}.
SubscriptionIdChoice ChooseSubscriptionId(int next_id, const std::function<bool(int)>& in_use) {
  int id = next_id < 1 ? 1 : next_id;
  // A map can never hold every positive int, so this ends.
  while (in_use(id)) id = id == INT_MAX ? 1 : id + 1;
  return {id, id == INT_MAX ? 1 : id + 1};
}

}  // namespace internal

CThemeManager& CThemeManager::Instance() {
  static CThemeManager manager;
  return manager;
}

// The mode starts as System, so both themes begin equal. effective_theme_ is declared first in the
// class, so it is already set when system_theme_ copies it.
CThemeManager::CThemeManager() : effective_theme_(DetectSystemTheme()), system_theme_(effective_theme_) {}

bool CThemeManager::IsHighContrast() { return internal::SystemHighContrast(); }

Theme CThemeManager::DetectSystemTheme() {
  if (IsHighContrast()) return Theme::HighContrast;
  return internal::ThemeFromAppThemeValue(internal::SystemAppThemeValue());
}

ThemeMode CThemeManager::GetThemeMode() {
  std::lock_guard<std::mutex> guard(lock_);
  return mode_;
}

Theme CThemeManager::ResolveTheme(ThemeMode mode) {
  if (IsHighContrast()) return Theme::HighContrast;
  // SetThemeMode turns Inherit into System before storing, so one lookup settles the mode.
  if (mode == ThemeMode::Inherit) mode = GetThemeMode();
  switch (mode) {
    case ThemeMode::Light: return Theme::Light;
    case ThemeMode::Dark: return Theme::Dark;
    default: return DetectSystemTheme();
  }
}

Theme CThemeManager::GetEffectiveTheme() { return ResolveTheme(GetThemeMode()); }

void CThemeManager::SetThemeMode(ThemeMode mode) {
  if (mode == ThemeMode::Inherit) mode = ThemeMode::System;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (mode == mode_) return;
    mode_ = mode;
  }
  // Runs after the guard's scope has ended, because Refresh takes the same mutex and std::mutex
  // can't be locked twice by one thread.
  Refresh();
}

void CThemeManager::Refresh() {
  const Theme effective = ResolveTheme(GetThemeMode());
  const Theme system = DetectSystemTheme();

  struct Pending {
    std::shared_ptr<Subscription> subscription;
    Callback callback;
  };
  std::vector<Pending> pending;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Both themes count: with a fixed Light preference, a system switch to Dark leaves the
    // effective theme alone but still notifies.
    if (effective == effective_theme_ && system == system_theme_) return;
    effective_theme_ = effective;
    system_theme_ = system;
    pending.reserve(subscriptions_.size());
    // The copied callback stays callable even if it unsubscribes itself while running, and the
    // shared pointer keeps the active flag readable after the map entry is gone.
    for (const auto& [id, subscription] : subscriptions_) pending.push_back({subscription, subscription->callback});
  }
  // A callback may subscribe, unsubscribe or even refresh again; one removed
  // by an earlier callback of this pass is skipped.
  for (const Pending& entry : pending) {
    bool active = false;
    {
      std::lock_guard<std::mutex> guard(lock_);
      active = entry.subscription->active;
    }
    if (active) entry.callback(effective);
  }
}

int CThemeManager::Subscribe(Callback callback) {
  if (!callback) return 0;
  std::lock_guard<std::mutex> guard(lock_);
  const internal::SubscriptionIdChoice choice =
      internal::ChooseSubscriptionId(next_id_, [this](int id) { return subscriptions_.count(id) != 0; });
  next_id_ = choice.next_id;
  auto subscription = std::make_shared<Subscription>();
  subscription->callback = std::move(callback);
  subscriptions_.emplace(choice.id, std::move(subscription));
  return choice.id;
}

void CThemeManager::Unsubscribe(int id) {
  if (id == 0) return;
  std::shared_ptr<Subscription> removed;
  {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = subscriptions_.find(id);
    if (found == subscriptions_.end()) return;
    // A pass already under way looks at this flag through its own pointer and not at the map, so
    // erasing the entry alone would not stop the call.
    found->second->active = false;
    removed = std::move(found->second);
    subscriptions_.erase(found);
  }
  // The callback (and whatever it captured) is released outside the lock.
}

}  // namespace Veltkit
