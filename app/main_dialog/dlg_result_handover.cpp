// A worker's result taken into the window: the thread is joined, the busy
// state ends, the records are kept, the write verification is offered or not,
// and the reports are rebuilt from what was kept.
#include <memory>

#include "app/main_dialog/sorvader_dlg.h"
#include "app/tasks/task_checks.h"
#include "app/tasks/task_texts.h"
#include "app/tasks/worker_thread.h"
#include "resources/resource.h"

using qorvex::CapacityScreenStatus;

namespace {

// Turns the record posted by a finished worker into dialog state. The handler joins the thread,
// reads the cancel flag and the elapsed time, ends the busy state, and then copies the record into
// members that the reports, issue list and summary are built from, so nothing shown depends on the
// record afterwards. Analysis and screening runs replace the shown disk, analysis report and
// screening result; a write verification keeps the report and screening and overwrites only parts
// of the shown disk.
constexpr int kResultTextLabel = 1211 - IDC_LABEL_FIRST;

}  // namespace

LRESULT CSorvadeDlg::OnWorkerResult(WPARAM, LPARAM lParam) {
  std::unique_ptr<WorkerResult> record(reinterpret_cast<WorkerResult*>(lParam));
  // The worker has posted and is ending.
  JoinWorkerThread(m_worker);
  const bool cancelled_at_arrival = m_cancel.load();
  m_elapsedMs = m_runStartTick != 0 ? ::GetTickCount64() - m_runStartTick : 0;
  SetBusy(false);
  m_cancel.exchange(false);

  if (record == nullptr) {
    // A result-less record: the worker could not make or hand over its own.
    // The busy text must not stay, and the run stays a failed one.
    m_runFailed = true;
    SetStatusText(Tr(task_texts::kAnalysisFailed));
    return 0;
  }

  m_runCancelled = record->cancelled || cancelled_at_arrival;
  m_runFailed = false;
  m_runFlags.complete = record->success && !m_runCancelled;

  if (record->operation != Operation::WriteVerification) {
    m_shownDisk = !record->partition_report.disk.device_path.empty() ? record->partition_report.disk : record->disk;
    m_resultFromImage = record->is_image;
    m_targetDescription = record->target_description;
    m_analysisReport = std::move(record->partition_report);
    m_analysisReport.disk = m_shownDisk;
    m_screenResult = record->screening;
  }

  bool rebuild = true;
  switch (record->operation) {
    case Operation::WriteVerification: {
      m_shownOperation = Operation::WriteVerification;
      m_writeTarget = record->target;
      m_mountPathsText = record->mount_paths_text;
      m_writeResult = record->write_result;
      m_resultFromImage = false;
      m_shownDisk.disk_number = m_writeTarget.disk_number;
      m_shownDisk.device_path = m_writeTarget.device_path;
      m_shownDisk.vendor.clear();
      m_shownDisk.product = m_writeTarget.model;
      m_shownDisk.serial = m_writeTarget.serial;
      m_shownDisk.size_bytes = m_writeTarget.declared_bytes;
      m_shownDisk.logical_sector_size = m_writeTarget.logical_sector_size;
      m_shownDisk.physical_sector_size = m_writeTarget.physical_sector_size;
      m_writeUnavailableReason.clear();
      m_hasResult = true;
      break;
    }
    case Operation::ScreenCapacity:
      if (record->success || m_screenResult.status != CapacityScreenStatus::NotRun) {
        m_shownOperation = Operation::ScreenCapacity;
        m_writeUnavailableReason =
            m_screenResult.status == CapacityScreenStatus::Suspected ? record->notice : std::wstring();
        m_hasResult = true;
        RebuildReports();
        EnableResultButtons(true);
        rebuild = false;
        if (!cancelled_at_arrival) {
          m_writeVerificationArmed =
              record->success && IsWriteVerificationEligible(record->screening, record->is_image, record->cancelled,
                                                             record->identity_revalidated);
          if (m_writeVerificationArmed) {
            m_writeTarget = record->target;
            m_mountPathsText = record->mount_paths_text;
          }
        } else {
          m_writeVerificationArmed = false;
        }
      } else {
        // Failed before the engine produced anything: the failure envelope.
        m_fileListCollected = false;
        m_failureReport = true;
        m_hasResult = true;
        m_shownOperation = Operation::ScreenCapacity;
        if (m_runCancelled) {
          m_lastError.clear();
          RebuildReports();
          EnableResultButtons(true);
          SetStatusText(Tr(task_texts::kCancelled));
        } else {
          m_runFailed = true;
          m_lastError = record->error;
          RebuildReports();
          EnableResultButtons(true);
          SetStatusText(Tr(task_texts::kAnalysisFailed));
          if (m_uiBuilt) {
            m_labels[kResultTextLabel].SetWindowText(
                m_lastError.empty() ? Tr(task_texts::kAnalysisFailed) : CString(m_lastError.c_str()));
          }
        }
        rebuild = false;
      }
      break;
    case Operation::Analyze:
      m_shownOperation = Operation::Analyze;
      m_analysisReport.cancelled = m_analysisReport.cancelled || m_runCancelled;
      if (m_runCancelled) m_analysisReport.completed = false;
      m_runFailed = !record->success && !m_runCancelled;
      m_lastError = record->error;
      if (!m_lastError.empty()) m_analysisReport.error = m_lastError;
      m_failureReport = false;
      m_hasResult = true;
      m_writeUnavailableReason.clear();
      break;
  }
  // The rebuild filled the issues list; the result panel follows the offer.
  if (rebuild) {
    RebuildReports();
    EnableResultButtons(true);
  }
  UpdateResultSummary();
  return 0;
}
