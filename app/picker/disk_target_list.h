// The target picker's list (control 1150): an owner-drawn list box of large
// cards, one per TargetListItem.  The list box keeps selection, focus,
// keyboard and type-ahead (each entry's string is the card's text); this
// class draws the cards from the item records, chooses on a click on a card
// or on Enter (WM_COMMAND IDOK to the dialog), hands wheel turns to the
// dialog and tells it (WM_TARGET_LIST_SYNC) whenever its selection or
// scroll position may have moved.
#pragma once

#include <vector>

#include "app/picker/target_items.h"
#include "framework/framework.h"

// Posted by the list to its parent after anything that may move its
// selection or scroll position; no parameters.
inline constexpr UINT WM_TARGET_LIST_SYNC = WM_APP + 40;

class DiskTargetList : public CListBox {
 public:
  DiskTargetList() = default;
  ~DiskTargetList() override;

  // The records the cards are drawn from; not owned (the dialog's items).
  void SetItems(const std::vector<TargetListItem>* items) { m_items = items; }
  // Item height 88 DIP and the Body font at the list's DPI.
  void ApplyDpiMetrics();

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT draw_item) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measure_item) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ChooseOnRelease(LPARAM point);
  void PostToParent(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  const std::vector<TargetListItem>* m_items = nullptr;
};
