// The part of the window's result hand-over that the report tests need: a
// worker's record kept the way the dialog keeps it, and the view of it that
// the report builders read.
#pragma once

#include "app/reports/report_documents.h"
#include "app/tasks/task_records.h"

namespace app_testing {

struct ShownResult {
  RunOperation operation = RunOperation::Analyze;
  bool failure_report = false;
  bool run_cancelled = false;
  bool from_image = false;
  qorvex::ResultRunFlags run_flags{false, true, true};
  qorvex::DiskInfo disk;
  qorvex::PartitionAnalysisReport analysis;
  qorvex::CapacityScreenResult screening;
  qorvex::CapacityWriteResult write_result;
  qorvex::CapacityTestTarget write_target;
  std::wstring mount_paths_text, target_description, last_error, write_unavailable_reason;

  // A read task's record, as the window keeps it.
  static ShownResult FromReadTask(const WorkerResult& record) {
    ShownResult shown;
    shown.operation = record.operation;
    shown.run_cancelled = record.cancelled;
    shown.run_flags.complete = record.success && !record.cancelled;
    shown.disk = record.partition_report.disk.device_path.empty() ? record.disk : record.partition_report.disk;
    shown.from_image = record.is_image;
    shown.target_description = record.target_description;
    shown.analysis = record.partition_report;
    shown.analysis.disk = shown.disk;
    shown.screening = record.screening;
    shown.last_error = record.error;
    return shown;
  }

  ShownResultView View() const {
    return ShownResultView{.operation = operation,
                           .failure_report = failure_report,
                           .run_cancelled = run_cancelled,
                           .from_image = from_image,
                           .run_flags = run_flags,
                           .disk = disk,
                           .analysis = analysis,
                           .screening = screening,
                           .write_result = write_result,
                           .write_target = write_target,
                           .mount_paths_text = mount_paths_text,
                           .target_description = target_description,
                           .last_error = last_error,
                           .write_unavailable_reason = write_unavailable_reason};
  }
};

}  // namespace app_testing
