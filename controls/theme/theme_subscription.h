// A control's subscription to theme changes, guarded by an alive token: the
// callback holds only a weak reference to it, so a notification that is
// already under way when the control lets go (or is destroyed) does nothing.
#pragma once

#include <functional>
#include <memory>

#include "controls/theme/theme_manager.h"

namespace Veltkit {

class ThemeSubscription {
 public:
  ThemeSubscription() = default;
  ~ThemeSubscription() { Release(); }
  ThemeSubscription(const ThemeSubscription&) = delete;
  ThemeSubscription& operator=(const ThemeSubscription&) = delete;

  bool active() const { return id_ != 0; }
  // Subscribes once; later calls while subscribed change nothing.
  void Subscribe(std::function<void()> on_change) {
    if (id_ != 0) return;
    alive_ = std::make_shared<int>(0);
    std::weak_ptr<int> alive = alive_;
    id_ = CThemeManager::Instance().Subscribe([alive, on_change = std::move(on_change)](Theme) {
      if (!alive.expired()) on_change();
    });
  }
  void Release() {
    alive_.reset();
    if (id_ != 0) CThemeManager::Instance().Unsubscribe(id_);
    id_ = 0;
  }

 private:
  int id_ = 0;
  std::shared_ptr<int> alive_;
};

}  // namespace Veltkit
