// Starting the worker of a run, its status texts and the Cancel command.
// The worker bodies (app/tasks/) touch no window: they post their status and
// their result to the dialog, which takes the result in dlg_result_handover.cpp.
#include <memory>
#include <utility>

#include "app/main_dialog/sorvader_dlg.h"
#include "app/tasks/read_task_setup.h"
#include "app/tasks/task_checks.h"
#include "app/tasks/task_texts.h"
#include "app/tasks/worker_poster.h"
#include "app/tasks/worker_tasks.h"
#include "app/tasks/worker_thread.h"
#include "resources/resource.h"

// Checks the inputs of a run, gathers its parameters on the window's thread and starts the worker
// with them. The earlier results and the cancel flag are cleared and the busy state is set before
// the thread starts, since status messages are dropped while the dialog is not busy. The worker
// then reports by posted messages, and Cancel only raises a shared flag. If no thread starts, no
// result message will come, so the busy state is ended on the spot.
void CSorvadeDlg::OnAnalyze() {
  ShowPage(ContentPage::Analysis);
  StartReadTask(Operation::Analyze);
}

void CSorvadeDlg::OnScreenCapacity() {
  ShowPage(ContentPage::Screening);
  StartReadTask(Operation::ScreenCapacity);
}

void CSorvadeDlg::StartReadTask(Operation operation) {
  if (m_busy) return;
  if (!m_imageMode && m_targetCombo.GetCurSel() < 0) {
    MessageBox(Tr(task_texts::kSelectTarget), Tr(task_texts::kNoticeCaption), MB_ICONINFORMATION);
    return;
  }
  CString timeout_text;
  m_timeoutEdit.GetWindowText(timeout_text);
  const std::optional<std::uint32_t> timeout = ParseTimeoutMs(timeout_text.GetString());
  if (!timeout) {
    MessageBox(Tr(task_texts::kTimeoutRange), Tr(task_texts::kInvalidOptionCaption), MB_ICONWARNING);
    return;
  }

  ReadTaskParams params;
  params.is_image = m_imageMode;
  if (m_imageMode) {
    params.image_path = m_imagePath;
    params.target_description = ImageTargetDescription(m_imagePath, UiEnglish());
  } else {
    CString item_text;
    m_targetCombo.GetLBText(m_targetCombo.GetCurSel(), item_text);
    params.target_description = item_text.GetString();
    const std::uint64_t data = GetSelectedTargetData();
    if (m_selectMode == TargetSelectMode::DriveLetter) {
      const std::optional<qorvex::VolumeListItem> volume = VolumeForTargetData(m_volumes, data);
      if (!volume) {
        MessageBox(Tr(task_texts::kVolumeMappingInvalid), Tr(task_texts::kErrorCaption), MB_ICONERROR);
        return;
      }
      params.drive_letter_mode = true;
      params.volume = *volume;
      params.disk_number = volume->disk_number;
    } else {
      params.disk_number = static_cast<std::uint32_t>(data);
    }
  }

  ReadTaskChoices choices;
  choices.operation = operation;
  choices.collect_file_list = m_collectFileListCheck.GetCheck() == BST_CHECKED;
  choices.capacity_check = m_capacityCheck.GetCheck() == BST_CHECKED;
  choices.integrity_check = m_integrityCheck.GetCheck() == BST_CHECKED;
  choices.timeout_ms = *timeout;
  choices.cancel = &m_cancel;
  params.options = BuildReadTaskOptions(choices);

  m_fileListCollected = params.options.collect_file_list;
  m_runFlags = {false, params.options.check_integrity, params.options.sample_file_data};
  m_resultFromImage = m_imageMode;
  m_shownDisk = m_imageMode ? ShownDiskForImage(m_imagePath, ImageFileSize(m_imagePath))
                            : ShownDiskForPhysicalDisk(params.disk_number, m_disks);
  m_lastError.clear();
  m_failureReport = false;
  m_runCancelled = false;
  m_runFailed = false;
  m_writeVerificationArmed = false;
  ClearShownReports();
  m_cancel.exchange(false);
  m_runningOperation = operation;
  m_timeoutMs = *timeout;
  SetBusy(true);
  SetStatusText(Tr(operation == Operation::ScreenCapacity ? task_texts::kScreeningBusy : task_texts::kAnalysisBusy));

  params.dialog = this;
  params.disk = m_shownDisk;
  params.operation = operation;
  params.english = UiEnglish();
  const bool started = StartWorkerThread(
      m_worker, [params = std::move(params), poster = WindowPoster(m_hWnd, &m_closing),
                 engine = m_taskEngine]() mutable { RunReadTask(params, poster, *engine); });
  if (!started) {
    const CString text = Tr(task_texts::kReadWorkerNotStarted);
    m_runFailed = true;
    m_textReport = text.GetString();
    m_lastError = text.GetString();
    SetBusy(false);
    SetStatusText(text);
  }
}

void CSorvadeDlg::StartWriteVerification(const qorvex::CapacityTestTarget& target,
                                         const std::wstring& mountPathsText) {
  if (m_busy) return;
  WriteTaskParams params;
  params.dialog = this;
  params.target = target;
  params.mount_paths_text = mountPathsText;
  params.options.confirmed_overwrite = true;
  params.options.block_bytes = 1048576;
  // The screening's read time-out also bounds each write request.
  params.options.io_timeout_ms = m_timeoutMs;
  params.options.cancel = &m_cancel;
  params.english = UiEnglish();

  m_runningOperation = Operation::WriteVerification;
  m_cancel.exchange(false);
  ClearShownReports();
  SetBusy(true);
  // The write run reports percentages from its first block on.
  SetProgressMarquee(false);
  m_progress.SetPos(0);
  SetStatusText(Tr(task_texts::kWritePreparing));

  const bool started = StartWorkerThread(
      m_worker, [params = std::move(params), poster = WindowPoster(m_hWnd, &m_closing),
                 engine = m_taskEngine]() mutable { RunWriteTask(params, poster, *engine); });
  if (!started) {
    SetBusy(false);
    SetStatusText(Tr(task_texts::kWriteWorkerNotStarted));
  }
}

void CSorvadeDlg::OnCancelTask() {
  if (!m_busy) return;
  // This only asks the worker to stop. The dialog stays busy until OnWorkerResult joins the thread
  // and clears the flag.
  m_cancel.exchange(true);
  m_cancelButton.EnableWindow(FALSE);
  SetStatusText(Tr(m_runningOperation == Operation::WriteVerification ? task_texts::kStoppingWrite
                                                                      : task_texts::kCancelling));
}

LRESULT CSorvadeDlg::OnWorkerStatus(WPARAM, LPARAM lParam) {
  // Ownership is taken before the checks, so a dropped update is freed too.
  std::unique_ptr<StatusUpdate> status(reinterpret_cast<StatusUpdate*>(lParam));
  // Once Cancel was pressed the cancelling text stays until the result comes.
  if (status == nullptr || !m_busy || m_cancel.load()) return 0;
  SetStatusText(status->text.c_str());
  // A negative percentage marks a text-only update and leaves the progress bar as it is.
  if (status->percent >= 0) {
    SetProgressMarquee(false);
    m_progress.SetPos(status->percent);
  }
  return 0;
}
