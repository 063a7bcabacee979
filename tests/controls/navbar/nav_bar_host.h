// A framework window with one navigation bar that records the bar's
// notifications, for the navigation bar's window tests.
#pragma once

#include <vector>

#include "controls/navbar/nav_bar.h"
#include "tests/support/framework_host.h"

namespace veltkit_testing {

inline constexpr UINT kNavBarId = 1100;

class NavHost : public qorvex::testing::FrameworkHost {
 public:
  NavHost() : FrameworkHost(260, 240) {}
  std::vector<Veltkit::NavBarSelChangeInfo> notices;
  // The bar's selection as the parent sees it while it handles the notice.
  std::vector<int> selection_seen;
  Veltkit::CVeltNavBar* bar = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != nullptr && header->code == Veltkit::NavBarSelChange) {
      notices.push_back(*reinterpret_cast<const Veltkit::NavBarSelChangeInfo*>(header));
      selection_seen.push_back(bar != nullptr ? bar->GetSelectedIndex() : -2);
      return 0;
    }
    return FrameworkHost::WindowProc(message, wParam, lParam);
  }
};

// Three pages: 0 and 2 enabled, 1 disabled, with values 10, 11 and 12.
inline void AddThreePages(Veltkit::CVeltNavBar& bar) {
  bar.AddItem(7, L"Overview", Veltkit::IconDescriptor::FromVectorIcon(11), 10, true);
  bar.AddItem(8, L"Disabled", Veltkit::IconDescriptor::FromVectorIcon(15), 11, false);
  bar.AddItem(9, L"Files", Veltkit::IconDescriptor::FromVectorIcon(17), 12, true);
}

// The centre of an item in client coordinates.
inline POINT ItemCentre(const Veltkit::CVeltNavBar& bar, int index) {
  RECT rect{};
  bar.GetItemRect(index, &rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace veltkit_testing
