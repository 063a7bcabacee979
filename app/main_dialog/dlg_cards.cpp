// The result panel and the target card of the upper pages: the words come
// from app/cards from the window's state; here they go into the labels, and
// the buttons that depend on the result are enabled or not.
#include "app/cards/result_panel.h"
#include "app/cards/target_card.h"
#include "app/main_dialog/sorvader_dlg.h"
#include "report/result_rows.h"
#include "resources/resource.h"

namespace {

// A window object that has no window yet reads as empty text, so callers need no check of their
// own.
CString WindowTextOf(const CWnd& window) {
  CString text;
  if (window.GetSafeHwnd() != nullptr) window.GetWindowText(text);
  return text;
}

// Sets a window's text only when it changes, so that a pass repaints nothing
// that stays as it was.
void SetTextIfChanged(CWnd& window, const std::wstring& text) {
  // Setting the text of an object without a window would assert in MFC.
  if (window.GetSafeHwnd() == nullptr) return;
  if (WindowTextOf(window) != CString(text.c_str())) window.SetWindowText(text.c_str());
}

}  // namespace

// Gathers the window's state into one input, lets DescribeResultPanel choose the words, tone and
// enabled flags, then applies them and ends with a layout pass. SetBusy and SetStatusText come
// here after changing their part of the state.
void CSorvadeDlg::UpdateResultSummary() {
  if (!m_uiBuilt) return;
  UpdateSummaryText();
  m_resultTone = BadgeTone::Info;

  ResultPanelInput input;
  input.page = m_page;
  input.english = UiEnglish();
  input.busy = m_busy;
  input.has_result = m_hasResult;
  input.run_failed = m_runFailed;
  input.run_cancelled = m_runCancelled;
  input.write_verification_armed = m_writeVerificationArmed;
  input.image_mode = m_imageMode;
  input.running_operation = m_runningOperation;
  input.shown_operation = m_shownOperation;
  input.elapsed_ms = m_elapsedMs;
  input.last_error = m_lastError;
  // The status is read back from its control, so it must be set before this call, as SetStatusText
  // does.
  input.status_text = WindowTextOf(m_statusText).GetString();
  // The results are passed by address, not copied; they must stay unchanged until
  // DescribeResultPanel returns.
  input.screen_result = &m_screenResult;
  input.analysis_report = &m_analysisReport;
  input.write_result = &m_writeResult;
  input.run_flags = m_runFlags;
  input.report_language = GetReportLanguage();
  // With a task running, or a result that this page does not show, no rows are collected and the
  // severity keeps its default.
  if (IsResultShown(m_page, m_hasResult, m_shownOperation) && !m_busy) {
    // Errors come first: the first issue row sets the tone.
    const std::vector<qorvex::ResultRow> issues = qorvex::CollectIssueRows(CollectDisplayRows());
    if (!issues.empty()) input.first_issue_severity = issues.front().severity;
  }
  const ResultPanelTexts panel = DescribeResultPanel(input);

  SetTextIfChanged(Label(1243), panel.heading);
  SetTextIfChanged(Label(1245), panel.step_line);
  SetTextIfChanged(Label(1244), panel.run_state);
  SetTextIfChanged(Label(1231), panel.mode_pill);
  UpdateTargetCard();
  // SetBusy does not switch these four controls itself; they follow the busy state because it
  // calls this method.
  m_chooseTarget.EnableWindow(panel.inputs_enabled);
  m_physicalDiskModeButton.EnableWindow(panel.inputs_enabled);
  m_driveLetterModeButton.EnableWindow(panel.inputs_enabled);
  m_themeCombo.EnableWindow(panel.inputs_enabled);
  m_chooseTarget.SetAccessibleName(panel.picker_accessible_name.c_str());
  m_writeVerificationButton.EnableWindow(panel.review_enabled);
  m_viewReportButton.EnableWindow(panel.view_report_enabled);
  SetTextIfChanged(Label(1205), panel.section_heading);
  SetTextIfChanged(Label(1210), panel.headline);
  // While a task runs, SetStatusText writes to this label directly, without a pass through here.
  SetTextIfChanged(Label(1211), panel.text);
  // Tiles 0 to 3 go to labels 1212 to 1215.
  for (int k = 0; k < 4; ++k) SetTextIfChanged(Label(1212 + k), panel.tiles[static_cast<std::size_t>(k)]);
  // Must be stored before the layout pass, which can build the overlay of label 1211 from it.
  m_resultTone = panel.tone;
  SetTextIfChanged(Label(1230), panel.write_card_text);
  SetTextIfChanged(Label(1216), panel.scope_note);

  // Comes after all the texts: the pass measures the widths controls need from the text they hold
  // at that moment.
  LayoutOwnerDrawnUi();
  m_contentHost.Invalidate(FALSE);
}

// Fills the card but does not lay it out; UpdateResultSummary runs the layout pass afterwards.
void CSorvadeDlg::UpdateTargetCard() {
  if (!m_uiBuilt) return;
  TargetCardInput input;
  input.page = m_page;
  input.english = UiEnglish();
  input.busy = m_busy;
  input.has_result = m_hasResult;
  input.shown_operation = m_shownOperation;
  input.image_mode = m_imageMode;
  input.image_path = m_imagePath;
  if (m_imageMode) {
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    // The file is asked again on each call in image mode; if that fails, the size keeps its
    // default.
    if (::GetFileAttributesExW(m_imagePath.c_str(), GetFileExInfoStandard, &attributes)) {
      // Widened before the shift, since a 32-bit value cannot be shifted by 32. A high part of 1
      // and a low part of 0 give 4294967296 bytes.
      input.image_size = (static_cast<std::uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    }
  }
  input.drive_letter_mode = m_selectMode == TargetSelectMode::DriveLetter;
  input.selected_key = GetSelectedTargetData();
  // Without a selection GetCurSel returns -1, and the target text stays empty.
  if (const int selected = m_targetCombo.GetCurSel(); selected >= 0) {
    CString text;
    m_targetCombo.GetLBText(selected, text);
    input.selected_target_text = text.GetString();
  }
  input.disks = &m_disks;
  input.volumes = &m_volumes;
  input.system_letter = GetSystemDriveLetter();
  input.analysis_report = &m_analysisReport;
  input.report_language = GetReportLanguage();
  const TargetCardTexts card = DescribeTargetCard(input);

  SetTextIfChanged(Label(1232), card.title);
  SetTextIfChanged(Label(1202), card.subtitle);
  SetTextIfChanged(Label(1233), card.badge);
  SetTextIfChanged(Label(1236), card.volumes);
  SetTextIfChanged(Label(1238), card.partition_style);
  SetTextIfChanged(Label(1240), card.sector);
  SetTextIfChanged(Label(1203), card.size);
  SetTextIfChanged(Label(1204), card.scope);
  SetTextIfChanged(Label(1223), card.target_line);

  // The three modes read as one segmented control.
  Veltkit::ButtonStyle segment;
  segment.kind = Veltkit::ButtonKind::Subtle;
  segment.accentWhenChecked = true;
  segment.enterClicks = true;
  const std::pair<Veltkit::CVeltButton*, bool> modes[] = {{&m_physicalDiskModeButton, card.physical_disk_checked},
                                                          {&m_driveLetterModeButton, card.drive_letter_checked},
                                                          {&m_openImageButton, card.image_checked}};
  for (const auto& [button, checked] : modes) {
    const Veltkit::ButtonStyle& current = button->button_style();
    // Only the three fields set above are compared, so a button that already has them is not
    // styled again.
    if (current.kind != segment.kind || !current.accentWhenChecked || !current.enterClicks) button->SetStyle(segment);
    // The mode decides the check mark, whatever state the button was left in.
    if (button->IsChecked() != checked) button->SetChecked(checked);
  }
}
