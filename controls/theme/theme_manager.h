// The process's theme preference, the theme in force, and the windows that
// want to hear when it changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "controls/theme/theme.h"

namespace Veltkit {

class CThemeManager {
 public:
  using Callback = std::function<void(Theme)>;

  struct Subscription {
    Callback callback;
    bool active = true;
  };

  // The single manager, created on first call.
  static CThemeManager& Instance();

  // High contrast, else the user's Windows app theme; asked anew each call.
  static Theme DetectSystemTheme();
  static bool IsHighContrast();

  ThemeMode GetThemeMode();
  // The theme to draw with for a preference; Inherit takes the stored one.
  Theme ResolveTheme(ThemeMode mode);
  Theme GetEffectiveTheme();
  // Stores a preference (Inherit stores System) and refreshes when it changed.
  void SetThemeMode(ThemeMode mode);
  // Re-detects and notifies the subscribers when the effective or the system
  // theme changed.  Callbacks run on this thread, outside the lock, in
  // ascending id order.
  void Refresh();

  // 0 for an empty callback; otherwise an id of 1 or more.
  int Subscribe(Callback callback);
  void Unsubscribe(int id);

  CThemeManager(const CThemeManager&) = delete;
  CThemeManager& operator=(const CThemeManager&) = delete;

 private:
  CThemeManager();

  std::mutex lock_;
  ThemeMode mode_ = ThemeMode::System;
  Theme effective_theme_;
  Theme system_theme_;
  int next_id_ = 1;
  std::map<int, std::shared_ptr<Subscription>> subscriptions_;
};

// The user's app-theme registry value read as a theme: Dark only for a
// 4-byte REG_DWORD 0 that was read successfully.
namespace internal {
struct AppThemeValue;
Theme ThemeFromAppThemeValue(const AppThemeValue& value);

// The subscription id chosen at next_id (1 when below 1), skipping ids in
// use and wrapping from INT_MAX to 1, and the next id to try after it.
struct SubscriptionIdChoice {
  int id;
  int next_id;
};
SubscriptionIdChoice ChooseSubscriptionId(int next_id, const std::function<bool(int)>& in_use);
}  // namespace internal

}  // namespace Veltkit
