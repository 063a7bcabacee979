// The target picker (dialog 104): a modal list of large cards, one per
// physical disk or drive letter, that sizes itself to one to five cards and
// to its monitor, scrolls with the owner-drawn scroll bar and the wheel, and
// follows the window theme.  A click on a card, Enter or a double click
// chooses; Escape, Cancel or the close box leave without a choice.
//
//   DiskTargetDialog picker(BuildTargetItems(...), current, english, this);
//   if (picker.DoModal() == IDOK && picker.result()) ... *picker.result() ...
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/pages/disk_scroll_bar.h"
#include "app/picker/disk_target_list.h"
#include "app/picker/target_items.h"
#include "controls/button/button.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/label/static.h"

class DiskTargetDialog : public Veltkit::CVeltDialogEx {
 public:
  // items are taken over; preselected is the id to select when it opens.
  DiskTargetDialog(std::vector<TargetListItem> items, std::optional<std::uint64_t> preselected, bool english,
                   CWnd* parent);
  ~DiskTargetDialog() override;

  // The chosen id: set when DoModal answered IDOK, empty otherwise.
  const std::optional<std::uint64_t>& result() const { return m_result; }

  // Size for one to five cards within the work area of the nearest monitor,
  // centred there; then LayoutControls.
  void FitToMonitor();
  void LayoutControls();
  void SyncScrollBar();
  // A wheel turn over the list or the bar; false when it was not for them.
  bool HandleMouseWheel(WPARAM wParam, LPARAM lParam);

  // For tests and for a look at the dialog while it runs.
  DiskTargetList& list() { return m_list; }
  DiskScrollBar& scroll_bar() { return m_scrollBar; }
  const std::vector<TargetListItem>& items() const { return m_items; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDpiChangedHook(UINT dpi) override;

 private:
  LRESULT OnScrollBarAction(UINT code);

  int m_wheelRemainder = 0;
  std::vector<TargetListItem> m_items;
  std::optional<std::uint64_t> m_preselected;
  std::optional<std::uint64_t> m_result;
  bool m_english;
  DiskTargetList m_list;
  DiskScrollBar m_scrollBar;
  Veltkit::CVeltStatic m_hint;
  Veltkit::CVeltStatic m_emptyText;
  Veltkit::CVeltButton m_cancel;
};
