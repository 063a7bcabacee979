// Choosing what to analyse: the two device modes of the target list, the
// image mode, the device refresh and the handlers that switch between them.
#include "app/main_dialog/sorvader_dlg.h"
#include "app/targets/target_texts.h"
#include "app/tasks/task_texts.h"
#include "engine/sorvader.h"
#include "resources/resource.h"

// Fills the target list and switches between physical disks, drive letters and an image file. A
// refresh empties both cached lists, enumerates the disks and passes on to FillTargetCombo, which
// adds the volumes, builds the entries for the current mode and selects one. The handlers do
// nothing while a run is busy, and they reset the old results before the target changes, because
// those belong to the previous choice.
void CSorvadeDlg::RefreshDevices() {
  CWaitCursor wait;
  m_imageMode = false;
  m_imagePath.clear();
  m_imagePathText.SetWindowText(ImageLineText(false, m_imagePath, UiEnglish()).c_str());
  // A refresh also leaves image mode, so the two combos that OnOpenImage disabled must work again.
  m_selectByCombo.EnableWindow(TRUE);
  m_targetCombo.EnableWindow(TRUE);
  m_disks.clear();
  m_volumes.clear();
  // Enumeration errors are not shown: the lists hold what was found.
  std::wstring ignored;
  qorvex::Sorvader::EnumerateDisks(&m_disks, &ignored);
  if (m_disks.empty()) {
    // Without administrator rights no disk opens; an image can still be chosen.
    m_targetCombo.ResetContent();
    m_analyzeButton.EnableWindow(FALSE);
    m_screenCapacityButton.EnableWindow(FALSE);
    SetStatusText(Tr(target_texts::kNoDisksFound));
    return;
  }
  FillTargetCombo(kNoTargetData);
}

void CSorvadeDlg::FillTargetCombo(std::uint64_t preferred) {
  m_targetCombo.ResetContent();
  // The volumes are enumerated only when the cached list is empty. A mode or language change
  // reuses them; RefreshDevices clears them to force a new look.
  if (m_volumes.empty()) {
    std::wstring ignored;
    qorvex::Sorvader::EnumerateVolumes(&m_volumes, &ignored);
  }
  const std::vector<TargetEntry> entries = BuildTargetEntries(m_selectMode, m_disks, m_volumes, UiEnglish());
  for (const TargetEntry& entry : entries) {
    const int index = m_targetCombo.AddString(entry.text.c_str());
    if (index >= 0) m_targetCombo.SetItemData(index, static_cast<DWORD_PTR>(entry.data));
  }
  // The result is an index into entries but is used as a combo index below, so the combo must keep
  // the order of insertion.
  const int chosen = ChooseTargetEntry(entries, preferred, DefaultTargetData(m_selectMode, m_volumes));
  if (chosen < 0) {
    m_analyzeButton.EnableWindow(FALSE);
    m_screenCapacityButton.EnableWindow(FALSE);
    SetStatusText(Tr(target_texts::kNothingToSelect));
    return;
  }
  m_targetCombo.SetCurSel(chosen);
  m_analyzeButton.EnableWindow(!m_busy);
  m_screenCapacityButton.EnableWindow(!m_busy);
  // A refill while a result is shown, as after a language change, must not replace that result's
  // status text.
  if (!m_hasResult) SetStatusText(Tr(task_texts::kReady));
}

std::uint64_t CSorvadeDlg::GetSelectedTargetData() const {
  const int selected = m_targetCombo.GetCurSel();
  if (selected < 0) return kNoTargetData;
  return static_cast<std::uint64_t>(m_targetCombo.GetItemData(selected));
}

void CSorvadeDlg::UpdateActionButtons() {
  // Image mode needs no list entry; otherwise an empty list keeps both start buttons disabled.
  const bool can_start = !m_busy && (m_imageMode || m_targetCombo.GetCount() > 0);
  m_analyzeButton.EnableWindow(can_start);
  m_screenCapacityButton.EnableWindow(can_start);
}

void CSorvadeDlg::OnSelectByChanged() {
  if (m_imageMode || m_busy) return;
  ResetResults();
  // Index 1 means drive letters; any other value, including -1 for no selection, falls back to
  // physical disks.
  m_selectMode = m_selectByCombo.GetCurSel() == 1 ? TargetSelectMode::DriveLetter : TargetSelectMode::PhysicalDisk;
  FillTargetCombo(kNoTargetData);
}

void CSorvadeDlg::OnPhysicalDiskMode() {
  if (m_busy) return;
  ResetResults();
  m_selectMode = TargetSelectMode::PhysicalDisk;
  // Setting the selection in code sends no change notification, so OnSelectByChanged does not run
  // and the mode has to be set here as well.
  m_selectByCombo.SetCurSel(0);
  RefreshDevices();
  UpdateResultSummary();
}

void CSorvadeDlg::OnDriveLetterMode() {
  if (m_busy) return;
  ResetResults();
  m_selectMode = TargetSelectMode::DriveLetter;
  m_selectByCombo.SetCurSel(1);
  RefreshDevices();
  UpdateResultSummary();
}

void CSorvadeDlg::OnTargetChanged() {
  if (m_imageMode || m_busy) return;
  ResetResults();
  UpdateActionButtons();
  SetStatusText(Tr(task_texts::kReady));
  UpdateResultSummary();
}

void CSorvadeDlg::OnRefreshDevices() {
  if (m_busy) return;
  ResetResults();
  RefreshDevices();
  UpdateResultSummary();
}

void CSorvadeDlg::OnOpenImage() {
  if (m_busy) return;
  CFileDialog dialog(TRUE, kImageDefaultExtension, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kImageFilter, this);
  // Dismissing the file dialog returns before the reset, so the current target and results stay.
  if (dialog.DoModal() != IDOK) return;
  ResetResults();
  m_imageMode = true;
  m_imagePath = dialog.GetPathName().GetString();
  m_selectByCombo.EnableWindow(FALSE);
  m_targetCombo.EnableWindow(FALSE);
  m_imagePathText.SetWindowText(ImageLineText(true, m_imagePath, UiEnglish()).c_str());
  if (!m_busy) {
    m_analyzeButton.EnableWindow(TRUE);
    m_screenCapacityButton.EnableWindow(TRUE);
  }
  SetStatusText(Tr(task_texts::kReady));
  UpdateResultSummary();
}
