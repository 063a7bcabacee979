// The five pages of the main window's content host.  The navigation bars'
// item ids are these values.
#pragma once

#include <optional>

#include "app/common/run_operation.h"

enum class ContentPage : int {
  Analysis = 0,
  Screening = 1,
  Report = 2,
  Settings = 3,
  Help = 4,
};

// The page a navigation item id selects; nothing for an id outside 0..4.
inline std::optional<ContentPage> PageForNavItem(int item_id) {
  if (item_id < 0 || item_id > 4) return std::nullopt;
  return static_cast<ContentPage>(item_id);
}

// A stored result is shown unless the Screening page is open over an
// analysis (that page then invites a screening of its own).
inline bool IsResultShown(ContentPage page, bool has_result, RunOperation shown_operation) {
  return has_result && !(page == ContentPage::Screening && shown_operation == RunOperation::Analyze);
}
