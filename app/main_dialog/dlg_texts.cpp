// The window texts of the template form in both interface languages, and the
// handlers of the language, theme, settings and web-page choices.
#include "app/main_dialog/sorvader_dlg.h"

#include <shellapi.h>

#include "app/config/maker_info.h"
#include "app/tasks/task_texts.h"
#include "controls/theme/theme_manager.h"
#include "resources/resource.h"

namespace {

struct ComboEntry {
  CString text;
  DWORD_PTR data;
};

// Refills a combo and selects the entry that was selected before, or
// `fallback` when none was.
void RefillCombo(CComboBox& combo, const std::vector<ComboEntry>& entries, int fallback) {
  const int previous = combo.GetCurSel();
  combo.ResetContent();
  for (const ComboEntry& entry : entries) {
    const int index = combo.AddString(entry.text);
    if (index >= 0) combo.SetItemData(index, entry.data);
  }
  combo.SetCurSel(previous >= 0 && previous < combo.GetCount() ? previous : fallback);
}

}  // namespace

void CSorvadeDlg::ApplyLanguage() {
  SetWindowText(Tr(L"Sorvader 免费版", L"Sorvader Free Edition"));
  // The custom title bar draws the window text in the client area, which
  // a new window text alone does not repaint.
  if (const int title_bar = GetTitleBarHeight(); title_bar > 0) {
    CRect strip;
    GetClientRect(&strip);
    strip.bottom = strip.top + title_bar;
    InvalidateRect(&strip, FALSE);
  }

  SetDlgItemText(IDC_SELECT_BY_LABEL, Tr(L"选择方式:", L"Select by:"));
  SetDlgItemText(IDC_TARGET_LABEL, Tr(L"对象:", L"Target:"));
  SetDlgItemText(IDC_UI_LANGUAGE_LABEL, Tr(L"界面语言:", L"UI language:"));
  SetDlgItemText(IDC_REPORT_LANGUAGE_LABEL, Tr(L"报告语言:", L"Report:"));
  SetDlgItemText(IDC_TIMEOUT_LABEL, Tr(L"超时(ms):", L"Timeout(ms):"));

  m_refreshButton.SetWindowText(Tr(L"刷新", L"Refresh"));
  m_openImageButton.SetWindowText(Tr(L"镜像文件...", L"Image..."));
  m_analyzeButton.SetWindowText(Tr(L"分析", L"Analyze"));
  m_screenCapacityButton.SetWindowText(Tr(L"只读容量筛查", L"Screen capacity"));
  m_cancelButton.SetWindowText(Tr(L"取消分析", L"Cancel"));
  m_copyButton.SetWindowText(Tr(L"复制", L"Copy"));
  m_exportTxtButton.SetWindowText(Tr(L"导出 TXT", L"Export TXT"));
  m_exportJsonButton.SetWindowText(Tr(L"导出 JSON", L"Export JSON"));
  m_exportCsvButton.SetWindowText(Tr(L"导出 CSV", L"Export CSV"));
  m_capacityCheck.SetWindowText(Tr(L"扩容检测", L"Capacity check"));
  m_integrityCheck.SetWindowText(Tr(L"完整性校验", L"Integrity check"));
  m_collectFileListCheck.SetWindowText(Tr(L"收集完整文件列表(CSV)", L"Collect file list (CSV)"));

  // Items 2 and 3 keep their template texts.
  if (m_reportTabs.GetItemCount() > 1) {
    m_reportTabs.SetItemText(0, Tr(L"文本", L"Text"));
    m_reportTabs.SetItemText(1, L"JSON");
  }

  RefillCombo(m_selectByCombo, {{Tr(L"物理磁盘", L"Physical disk"), 0}, {Tr(L"盘符", L"Drive letter"), 1}},
              m_selectMode == TargetSelectMode::DriveLetter ? 1 : 0);
  m_selectMode = m_selectByCombo.GetCurSel() == 1 ? TargetSelectMode::DriveLetter : TargetSelectMode::PhysicalDisk;
  RefillCombo(m_uiLanguageCombo, {{L"中文", 0}, {L"English", 1}}, UiEnglish() ? 1 : 0);
  // The item data are ReportLanguage values.
  RefillCombo(m_reportLanguageCombo,
              {{Tr(L"中文", L"Chinese"), static_cast<DWORD_PTR>(qorvex::ReportLanguage::Chinese)},
               {L"English", static_cast<DWORD_PTR>(qorvex::ReportLanguage::English)},
               {Tr(L"双语", L"Bilingual"), static_cast<DWORD_PTR>(qorvex::ReportLanguage::Bilingual)}},
              0);

  m_imagePathText.SetWindowText(ImageLineText(m_imageMode, m_imagePath, UiEnglish()).c_str());
  UpdateIdleStatus();
  ApplyOwnerDrawnTexts();
}

void CSorvadeDlg::OnUiLanguageChanged() {
  if (m_busy) return;
  m_uiLanguage = m_uiLanguageCombo.GetCurSel() == 1 ? UiLanguage::English : UiLanguage::Chinese;
  const std::uint64_t selected_target = GetSelectedTargetData();
  ApplyLanguage();
  // The target list in the new language, with the same target.
  if (!m_imageMode) FillTargetCombo(selected_target);
  if (m_hasResult) RebuildReports();
  // The target list has just spoken about the targets; the outcome of a run,
  // also one that failed or was cancelled before it produced a result, is
  // what the status line keeps.
  if (m_hasResult || m_runFailed) UpdateIdleStatus();
}

void CSorvadeDlg::OnThemeModeChanged() {
  const int selected = m_themeCombo.GetCurSel();
  const Veltkit::ThemeMode mode = selected == 1   ? Veltkit::ThemeMode::Light
                                  : selected == 2 ? Veltkit::ThemeMode::Dark
                                                  : Veltkit::ThemeMode::System;
  // The theme manager tells every window; this one repaints in OnThemeChangedHook.
  Veltkit::CThemeManager::Instance().SetThemeMode(mode);
}

void CSorvadeDlg::OnShowSettings() { ShowPage(ContentPage::Settings); }

void CSorvadeDlg::OnOpenWebsite() {
  const HINSTANCE result = ::ShellExecuteW(m_hWnd, L"open", maker_info::kWebAddress, nullptr, nullptr, SW_SHOWNORMAL);
  if (reinterpret_cast<INT_PTR>(result) <= 32) {
    MessageBox(Tr(L"无法打开公司官网。", L"Could not open the company website."), Tr(task_texts::kNoticeCaption),
               MB_ICONINFORMATION);
  }
}
