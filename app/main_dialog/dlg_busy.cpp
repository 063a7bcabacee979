// The busy state of the main dialog (what may be used while a task runs)
// and its status line.
#include "app/main_dialog/sorvader_dlg.h"
#include "app/tasks/task_texts.h"
#include "resources/resource.h"

namespace {

// Label 1211: the result panel's text, which mirrors the status while busy.
constexpr int kResultTextLabel = 1211 - IDC_LABEL_FIRST;

}  // namespace

void CSorvadeDlg::SetBusy(bool busy) {
  if (busy && !m_busy) m_runStartTick = ::GetTickCount64();
  m_busy = busy;
  m_selectByCombo.EnableWindow(!busy && !m_imageMode);
  m_targetCombo.EnableWindow(!busy && !m_imageMode);
  for (CWnd* input : {static_cast<CWnd*>(&m_uiLanguageCombo), static_cast<CWnd*>(&m_reportLanguageCombo),
                      static_cast<CWnd*>(&m_timeoutEdit), static_cast<CWnd*>(&m_capacityCheck),
                      static_cast<CWnd*>(&m_integrityCheck), static_cast<CWnd*>(&m_collectFileListCheck),
                      static_cast<CWnd*>(&m_refreshButton), static_cast<CWnd*>(&m_openImageButton)}) {
    input->EnableWindow(!busy);
  }
  UpdateActionButtons();
  m_cancelButton.EnableWindow(busy);
  if (busy) {
    SetProgressMarquee(true);
  } else {
    SetProgressMarquee(false);
    m_progress.SetPos(0);
  }
  UpdateActionButtons();
  UpdateResultSummary();
}

void CSorvadeDlg::SetProgressMarquee(bool on) {
  // A marquee needs the PBS_MARQUEE style, and a position shows only without it.
  m_progress.RequestMarquee(on);
  if (on) {
    m_progress.SetMarquee(TRUE, 30);
  } else {
    m_progress.ModifyStyle(PBS_MARQUEE, 0);
  }
}

void CSorvadeDlg::SetStatusText(const CString& text) {
  m_statusText.SetWindowText(text);
  if (m_uiBuilt && m_busy) {
    m_labels[kResultTextLabel].SetWindowText(text);
  } else {
    UpdateResultSummary();
  }
}

void CSorvadeDlg::UpdateIdleStatus() {
  if (m_busy) {
    const CString text = Tr(task_texts::kAnalysisBusy);
    m_statusText.SetWindowText(text);
    if (m_uiBuilt) {
      m_labels[kResultTextLabel].SetWindowText(text);
    } else {
      UpdateResultSummary();
    }
    return;
  }
  // The outcome of the shown run, not a generic "complete": a failed or
  // cancelled run must still read as one after a language change.
  SetStatusText(IdleStatusLine(m_hasResult, m_runFailed, ShownResult(), UiEnglish()).c_str());
}
