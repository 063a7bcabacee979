// The target picker button (1116) of the pages: the picker (dialog 104)
// lists the targets of the current mode as cards, and the choice becomes the
// target list's selection.
#include <optional>

#include "app/main_dialog/sorvader_dlg.h"
#include "app/picker/disk_target_dialog.h"
#include "app/picker/target_items.h"

void CSorvadeDlg::OnChooseTarget() {
  if (m_busy) return;
  // In image mode the button chooses another image.
  if (m_imageMode) {
    OnOpenImage();
    return;
  }
  const std::uint64_t current = GetSelectedTargetData();
  std::optional<std::uint64_t> preselected;
  if (current != kNoTargetData) preselected = current;
  DiskTargetDialog picker(BuildTargetItems(m_disks, m_volumes, m_selectMode == TargetSelectMode::DriveLetter,
                                           GetSystemDriveLetter(), UiEnglish()),
                          preselected, UiEnglish(), this);
  if (picker.DoModal() != IDOK || !picker.result().has_value() || *picker.result() == current) return;

  const std::uint64_t chosen = *picker.result();
  for (int entry = 0; entry < m_targetCombo.GetCount(); ++entry) {
    if (static_cast<std::uint64_t>(m_targetCombo.GetItemData(entry)) != chosen) continue;
    m_targetCombo.SetCurSel(entry);
    OnTargetChanged();
    return;
  }
  // No entry of the list carries the chosen id any more.
  MessageBox(Tr(L"设备列表已经变化，请刷新后重新选择。", L"The target list changed. Refresh and select again."),
             Tr(L"选择检测目标", L"Choose target"), MB_ICONINFORMATION);
}
