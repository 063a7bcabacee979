// The records of the navigation bar: one entry, and the notification its
// parent receives when the selection changes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "controls/icons/icons.h"

namespace Veltkit {

struct NavItem {
  std::int32_t id = 0;  // the caller's identifier
  std::wstring text;
  IconDescriptor icon;
  bool enabled = true;
  std::uint64_t value = 0;  // the caller's own value, returned in the notification
};

// The WM_NOTIFY code of a selection change.
inline constexpr UINT NavBarSelChange = static_cast<UINT>(-1400);

// Sent (never posted) to the parent with WM_NOTIFY; wParam is the bar's id.
struct NavBarSelChangeInfo {
  NMHDR hdr;
  std::int32_t oldId;  // -1 when nothing was selected
  std::int32_t newId;
  std::uint64_t value;  // the new item's value
};

// "Veltkit.NavBar.DefaultAction.v1", registered once per process: the bar
// posts it to itself (wParam = an item id) to carry out a screen reader's
// default action outside the accessibility call.
UINT GetNavBarDefaultActionMessage();

}  // namespace Veltkit
