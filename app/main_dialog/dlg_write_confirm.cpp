// The last barrier before a whole-disk overwrite: "Review conditions" checks
// that the shown screening still offers the test and opens the confirmation
// (dialog 103), which shows the whole disk and starts nothing without the
// user's explicit consent.
#include <string>

#include "app/confirm/write_confirm.h"
#include "app/main_dialog/sorvader_dlg.h"
#include "app/pages/disk_text_view.h"
#include "controls/info_bar/info_bar.h"
#include "resources/resource.h"

namespace {

// Asks for consent to a whole-disk overwrite in a modal dialog and starts the write run only after
// it is given. The main window's handler checks the offer, copies the target and mount paths and
// opens the dialog; IDOK withdraws the offer and passes the copies to StartWriteVerification.
// Inside the dialog, the consent box enables the start button, OnOK checks the box once more, and
// the default button and focus are on skipping. Control positions are computed once at opening,
// from the texts in the chosen language.
class CapacityWriteConfirmDialog : public Veltkit::CVeltDialogEx {
 public:
  CapacityWriteConfirmDialog(const qorvex::CapacityTestTarget* target, const std::wstring* mount_paths, bool english,
                             CWnd* parent)
      : Veltkit::CVeltDialogEx(IDD_WRITE_CONFIRM, parent), m_target(target), m_mountPaths(mount_paths),
        m_english(english) {
    // The system's own frame: a plain, unmistakable dialog.
    Veltkit::DialogOptions options;
    options.backdrop = false;
    options.themeMode = Veltkit::ThemeMode::Inherit;
    ApplyOptions(options);
  }
  ~CapacityWriteConfirmDialog() override = default;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_CONFIRM_CONSENT && HIWORD(wParam) == BN_CLICKED) {
      // Clearing the box disables the button again, so consent can be taken back until the start.
      m_startButton.EnableWindow(m_consent.GetCheck() == BST_CHECKED);
    }
    return CVeltDialogEx::OnCommand(wParam, lParam);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
      HBRUSH brush = nullptr;
      // The target view's surface is asked first for its colours; if it does not handle the
      // control, the message goes on to the base class.
      if (m_targetView.surface().HandleCtlColor(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                                                &brush)) {
        return reinterpret_cast<LRESULT>(brush);
      }
    }
    return CVeltDialogEx::WindowProc(message, wParam, lParam);
  }

  BOOL OnInitDialog() override;

  // Neither Enter nor any other path to IDOK starts the test without consent.
  void OnOK() override {
    if (m_consent.GetCheck() == BST_CHECKED) EndDialog(IDOK);
  }

 private:
  void LayoutControls();
  // The wrapped height of a control's current text in `width` pixels, plus `gap`.
  int MeasureItemTextHeight(int id, int width, int gap);

  // Both pointers are borrowed: the caller's objects must live until DoModal returns.
  const qorvex::CapacityTestTarget* m_target;
  const std::wstring* m_mountPaths;
  bool m_english;
  Veltkit::CVeltButton m_startButton;
  Veltkit::CVeltButton m_skipButton;
  Veltkit::CVeltCheckBox m_consent;
  DiskTextView m_targetView;
  Veltkit::CVeltInfoBar m_warning;
};

// The controls are subclassed before they are styled, and all texts are set before LayoutControls,
// which measures them.
BOOL CapacityWriteConfirmDialog::OnInitDialog() {
  CVeltDialogEx::OnInitDialog();
  m_startButton.SubclassDlgItem(IDOK, this);
  m_skipButton.SubclassDlgItem(IDCANCEL, this);
  m_consent.SubclassDlgItem(IDC_CONFIRM_CONSENT, this);
  m_targetView.SubclassDlgItem(IDC_CONFIRM_TARGET, this);
  m_targetView.surface().SetVariant(Veltkit::EditSurfaceVariant::Reading);
  if (!m_targetView.surface().Attach(m_targetView.GetSafeHwnd())) AfxThrowResourceException();
  m_warning.SubclassDlgItem(IDC_CONFIRM_WARNING, this);
  m_warning.SetSeverity(Veltkit::InfoBarSeverity::Error);

  Veltkit::ButtonStyle start_style;
  start_style.kind = Veltkit::ButtonKind::Danger;
  start_style.enterClicks = true;
  m_startButton.SetStyle(start_style);

  if (!m_english) {
    // The template holds the English texts.
    SetWindowText(write_confirm_texts::kCaption.chinese);
    SetDlgItemText(IDC_CONFIRM_INTRO, write_confirm_texts::kIntro.chinese);
    SetDlgItemText(IDC_CONFIRM_WARNING, write_confirm_texts::kWarning.chinese);
    SetDlgItemText(IDC_CONFIRM_CONSENT, write_confirm_texts::kConsent.chinese);
    SetDlgItemText(IDOK, write_confirm_texts::kStart.chinese);
    SetDlgItemText(IDCANCEL, write_confirm_texts::kSkip.chinese);
  }

  m_targetView.SetLimitText(0);
  m_targetView.SetWindowText(ToCrLf(FormatWholeDiskTargetText(*m_target, m_english, *m_mountPaths)).c_str());

  m_consent.SetCheck(BST_UNCHECKED);
  m_startButton.EnableWindow(FALSE);
  // With the default button and the focus both on skipping, pressing Enter right after opening
  // does not start the test.
  SetDefID(IDCANCEL);
  LayoutControls();
  m_skipButton.SetFocus();
  // FALSE tells the system to keep the focus set above instead of moving it to the first control.
  return FALSE;
}

void CapacityWriteConfirmDialog::LayoutControls() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // Without monitor data the window and its controls keep their template positions.
  if (!::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  CRect window;
  GetWindowRect(&window);
  const CRect fitted = FitConfirmWindowToWorkArea(window, CRect(monitor.rcWork));
  // The window is resized first, because the client width decides how the texts wrap and so how
  // tall they get.
  SetWindowPos(nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);

  ConfirmLayoutInput input;
  GetClientRect(&input.client);
  // Sizes are given in dialog units and mapped to pixels. With base units of 8 by 16 pixels, 10
  // across becomes 10 * 8 / 4 = 20 and 6 down becomes 6 * 16 / 8 = 12.
  CRect spacing(0, 0, 10, 6);
  MapDialogRect(&spacing);
  input.margin = spacing.right;
  input.gap = spacing.bottom;
  CRect start(0, 0, 146, 18);
  MapDialogRect(&start);
  input.start_button = start.Size();
  CRect skip(0, 0, 90, 18);
  MapDialogRect(&skip);
  input.skip_button = skip.Size();
  // A client width of 800 with margins of 20 leaves 760 pixels for the texts.
  const int width = input.client.Width() - 2 * input.margin;
  input.intro_height = MeasureItemTextHeight(IDC_CONFIRM_INTRO, width, input.gap);
  input.consent_height = MeasureItemTextHeight(IDC_CONFIRM_CONSENT, width, input.gap);
  input.warning_height = m_warning.GetPreferredHeight(width);

  const ConfirmLayout layout = LayoutConfirmControls(input);
  const std::pair<int, const CRect*> placements[] = {
      {IDC_CONFIRM_INTRO, &layout.intro},     {IDC_CONFIRM_TARGET, &layout.target}, {IDC_CONFIRM_WARNING, &layout.warning},
      {IDC_CONFIRM_CONSENT, &layout.consent}, {IDOK, &layout.start},                {IDCANCEL, &layout.skip},
  };
  for (const auto& [id, rect] : placements) {
    if (CWnd* control = GetDlgItem(id)) control->MoveWindow(rect, TRUE);
  }
}

int CapacityWriteConfirmDialog::MeasureItemTextHeight(int id, int width, int gap) {
  CWnd* control = GetDlgItem(id);
  // A missing control takes up just the gap; the placement loop skips it as well.
  if (control == nullptr) return gap;
  CString text;
  control->GetWindowText(text);
  CClientDC dc(this);
  HGDIOBJ previous = nullptr;
  // A new device context starts with the system font, so the dialog's font must be selected or the
  // wrapping would be measured for the wrong glyphs.
  if (HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))) previous = ::SelectObject(dc.GetSafeHdc(), font);
  RECT bounds{0, 0, width, 0};
  ::DrawTextW(dc.GetSafeHdc(), text.GetString(), text.GetLength(), &bounds, DT_CALCRECT | DT_WORDBREAK);
  // The earlier font goes back before the device context is released at the end of the method.
  if (previous != nullptr) ::SelectObject(dc.GetSafeHdc(), previous);
  // The measuring call draws nothing and only extends the bottom edge: a text 48 pixels high with
  // a gap of 12 gives 60.
  return (bounds.bottom - bounds.top) + gap;
}

}  // namespace

void CSorvadeDlg::OnStartWriteVerification() {
  if (m_busy || !m_hasResult) return;
  // The offer must still stand: an image chosen since the screening, a
  // cancelled run or an offer already used withdraws it, without a message.
  const WriteOfferState offer{m_busy, m_hasResult, m_writeVerificationArmed, m_shownOperation, m_imageMode,
                              m_runCancelled};
  if (!CanReviewWriteVerification(offer, m_screenResult)) return;
  // Copies, because the modal loop keeps dispatching messages and the members could change while
  // the dialog shows them. What the user confirmed is then exactly what is passed on.
  const qorvex::CapacityTestTarget target = m_writeTarget;
  const std::wstring mount_paths = m_mountPathsText;
  CapacityWriteConfirmDialog dialog(&target, &mount_paths, UiEnglish(), this);
  // Any other outcome, including a dialog that could not be created, leaves the offer armed, so it
  // can be opened again.
  if (dialog.DoModal() != IDOK) return;
  // One screening allows one write run; a repeat needs the offer armed again.
  m_writeVerificationArmed = false;
  StartWriteVerification(target, mount_paths);
}
