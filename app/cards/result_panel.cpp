#include "app/cards/result_panel.h"

#include <algorithm>

#include "app/cards/capacity_verdict.h"
#include "app/cards/write_verdict.h"
#include "app/common/ui_text.h"
#include "app/tasks/task_texts.h"
#include "engine/core/text.h"
#include "report/volume_rows.h"

namespace {

using qorvex::ToWideDecimal;

// Replaces the tone, headline and text the caller has set and fills all four tiles. Each tile is a
// value, a line break and a caption in one string.
void DescribeScreening(const qorvex::CapacityScreenResult& screening, bool english, ResultPanelTexts* panel) {
  const CapacityVerdict verdict = DescribeCapacityVerdict(screening, english);
  panel->tone = verdict.tone;
  panel->headline = verdict.title;
  panel->text = verdict.body;
  panel->tiles[0] = GibText(screening.declared_bytes) + UiText(english, L"\n设备声明容量", L"\nDeclared capacity");
  // Bytes divided by 2^20: 68157440 bytes read show as "65.00 MiB".
  panel->tiles[1] = FixedDecimal(static_cast<double>(screening.bytes_read) / 1048576.0, 2) +
                    UiText(english, L" MiB\n读取请求量", L" MiB\nRead requests");
  panel->tiles[2] =
      ToWideDecimal(screening.informative_samples) + UiText(english, L"\n有效内容样本", L"\nInformative samples");
  // Counts the entries in the list of offsets, so an empty list shows 0.
  panel->tiles[3] = ToWideDecimal(screening.unreadable_sector_offsets.size()) +
                    UiText(english, L"\n不可读扇区记录", L"\nUnreadable sector records");
}

// Leaves the tone alone: it stays at the caller's Info unless the first issue's severity replaces
// it afterwards.
void DescribeAnalysis(const ResultPanelInput& input, const qorvex::PartitionAnalysisReport& report,
                      ResultPanelTexts* panel) {
  const bool english = input.english;
  const AnalysisSummary summary = SummarizeAnalysis(report, input.run_flags, input.report_language);
  panel->headline = UiText(english, L"检测完成", L"Analysis complete");
  // The choice follows the result rows, not the warning and error counts shown in the tiles.
  panel->text = summary.problems
                    ? UiText(english, L"发现需要关注的问题，警告和错误已列在下方。检测结果仅代表本轮检查范围。",
                             L"Warnings and errors are listed below. Results apply only to the checks performed.")
                    : UiText(english, L"本轮未发现文件系统异常。检测不构成容量真实或长期可靠性保证。",
                             L"No file system anomaly found in this run. This does not verify real capacity or "
                             L"long-term reliability.");
  // The counts stand at different places in the two languages, so each sentence is put together
  // separately instead of through UiText.
  if (english) {
    panel->text += L" " + ToWideDecimal(summary.completed) + L" partitions completed; " +
                   ToWideDecimal(summary.skipped) + L" unsupported partitions skipped.";
  } else {
    panel->text += L" 已完成 " + ToWideDecimal(summary.completed) + L" 个分区，跳过 " +
                   ToWideDecimal(summary.skipped) + L" 个不支持的分区。";
  }
  // Added after either opening text, since the suspicion comes from the capacity samples and not
  // from the rows that set problems.
  if (summary.suspicious) {
    panel->text += UiText(english, L" 容量抽样发现疑似迹象，建议先备份并执行独立整盘筛查。",
                          L" Suspicious samples require backup and independent whole-device screening.");
  }
  panel->tiles[0] = ToWideDecimal(summary.files) + UiText(english, L"\n已扫描文件", L"\nFiles scanned");
  panel->tiles[1] = ToWideDecimal(summary.directories) + UiText(english, L"\n已扫描目录", L"\nDirectories scanned");
  panel->tiles[2] = ToWideDecimal(summary.warnings) + UiText(english, L"\n警告", L"\nWarnings");
  panel->tiles[3] = ToWideDecimal(summary.errors) + UiText(english, L"\n错误", L"\nErrors");
}

}  // namespace

// Adds up the partitions in one pass, then builds the result rows to learn whether one of them is
// a problem. An empty partition list leaves the counts at 0 and suspicious false.
AnalysisSummary SummarizeAnalysis(const qorvex::PartitionAnalysisReport& report, const qorvex::ResultRunFlags& flags,
                                  qorvex::ReportLanguage language) {
  AnalysisSummary summary;
  for (const qorvex::PartitionAnalysis& partition : report.partitions) {
    const bool skipped = partition.status == qorvex::PartitionStatus::Skipped;
    if (partition.status == qorvex::PartitionStatus::Completed) ++summary.completed;
    if (skipped) ++summary.skipped;
    // Files, directories and the capacity suspicion are taken from every partition, skipped ones
    // included, because the skip test comes only after them.
    summary.files += partition.analysis.file_count;
    summary.directories += partition.analysis.dir_count;
    summary.suspicious = summary.suspicious || partition.analysis.capacity.fake_capacity_suspected;
    if (skipped) continue;
    for (const qorvex::Issue& issue : partition.analysis.issues) {
      // Issues of other severities are counted in neither total.
      if (issue.severity == qorvex::Severity::Warning) ++summary.warnings;
      if (issue.severity == qorvex::Severity::Error) ++summary.errors;
    }
  }
  // The rows are built from the same report and flags, so the headline follows the state of the
  // rows and not a second set of rules kept here.
  const std::vector<qorvex::ResultRow> rows = qorvex::BuildAnalysisRows(report, &flags, language);
  summary.problems = std::any_of(rows.begin(), rows.end(), [](const qorvex::ResultRow& row) {
    return row.state == qorvex::ResultRowState::Problem;
  });
  return summary;
}

ResultPanelTexts DescribeResultPanel(const ResultPanelInput& input) {
  static const qorvex::CapacityScreenResult kNoScreening;
  static const qorvex::PartitionAnalysisReport kNoAnalysis;
  static const qorvex::CapacityWriteResult kNoWrite;
  const qorvex::CapacityScreenResult& screening = input.screen_result ? *input.screen_result : kNoScreening;
  const qorvex::PartitionAnalysisReport& analysis = input.analysis_report ? *input.analysis_report : kNoAnalysis;
  const qorvex::CapacityWriteResult& write_result = input.write_result ? *input.write_result : kNoWrite;
  const bool english = input.english;
  const bool screening_page = input.page == ContentPage::Screening;
  const bool shown = IsResultShown(input.page, input.has_result, input.shown_operation);

  ResultPanelTexts panel;
  panel.tone = BadgeTone::Info;
  panel.heading = screening_page ? UiText(english, L"筛查结果", L"Screening result")
                                 : UiText(english, L"本次检测", L"Current analysis");
  panel.step_line = screening_page
                        ? UiText(english, L"① 选择目标    ② 只读筛查    ③ 查看报告",
                                 L"1 Select target   2 Screen   3 Review report")
                        : UiText(english, L"① 选择目标    ② 开始检测    ③ 查看报告",
                                 L"1 Select target   2 Analyze   3 Review report");
  if (input.busy) {
    panel.run_state = UiText(english, L"正在检测", L"In progress");
  } else if (shown) {
    const std::wstring seconds = FixedDecimal(static_cast<double>(input.elapsed_ms) / 1000.0, 1);
    panel.run_state = english ? L"Current run · " + seconds + L" s" : L"本次结果 · " + seconds + L" 秒";
  } else {
    panel.run_state = UiText(english, L"尚未开始", L"Not started");
  }
  panel.mode_pill = input.busy && input.running_operation == RunOperation::WriteVerification
                        ? UiText(english, L"覆盖验证中", L"Overwrite active")
                        : UiText(english, L"只读模式", L"Read-only mode");

  panel.inputs_enabled = !input.busy;
  panel.picker_accessible_name = UiText(english, L"更换检测目标", L"Choose analysis target");
  panel.review_enabled = !input.busy && input.has_result && input.write_verification_armed &&
                         !input.run_cancelled && !input.image_mode &&
                         input.shown_operation == RunOperation::ScreenCapacity;
  panel.view_report_enabled = input.has_result && !input.busy;
  panel.section_heading = screening_page ? UiText(english, L"整盘只读容量筛查", L"Whole-device read-only screening")
                                         : UiText(english, L"开始一次检测", L"Start an analysis");

  const bool screening_context =
      screening_page || (input.has_result && input.shown_operation == RunOperation::ScreenCapacity);
  panel.headline = UiText(english, L"准备就绪，等待开始", L"Ready to start");
  panel.text = UiText(english, L"选择检测方式，完成后在这里查看本次结果。默认只读，不修改磁盘数据。",
                      L"Choose an operation to view its results here. Read-only analysis does not modify disk "
                      L"data.");

  if (input.busy) {
    panel.headline = input.running_operation == RunOperation::WriteVerification
                         ? UiText(english, L"正在进行整盘覆盖验证", L"Whole-disk overwrite in progress")
                         : UiText(english, L"正在检测…", L"Analysis in progress…");
    panel.text = input.status_text;
  } else if (input.run_failed && (shown || !input.has_result)) {
    panel.tone = BadgeTone::Error;
    panel.headline = UiText(english, L"检测未完成", L"Analysis incomplete");
    // A failure that brought no text of its own still names itself.
    panel.text = !input.last_error.empty() ? input.last_error : task_texts::kAnalysisFailed.Text(english);
  } else if (shown && input.shown_operation == RunOperation::WriteVerification) {
    // The write result speaks for itself, a cancelled one too: it alone
    // knows whether anything was written.
    const WriteVerdict verdict = DescribeWriteVerdict(write_result, english);
    panel.tone = verdict.tone;
    panel.headline = verdict.title;
    panel.text = verdict.body;
  } else if (input.run_cancelled && shown) {
    panel.tone = BadgeTone::Warning;
    panel.headline = UiText(english, L"检测已取消，结果不完整", L"Cancelled; result incomplete");
    panel.text = UiText(english, L"不能将已有结果作为完整检测结论。请查看报告中的状态与已完成范围。",
                        L"Partial results are not a completed check. Review the recorded status and coverage.");
  } else if (shown && screening_context) {
    DescribeScreening(screening, english, &panel);
  } else if (shown) {
    DescribeAnalysis(input, analysis, &panel);
  } else if (screening_page && input.has_result) {
    panel.headline = UiText(english, L"尚未执行整盘容量筛查", L"Whole-device screening not run");
    panel.text = UiText(english, L"文件系统检测中的容量抽样按分区进行，请开始独立整盘筛查。",
                        L"File system capacity samples run per partition. Start independent whole-device "
                        L"screening.");
  }

  // Any warning or error row of the shown result outweighs the verdict's own
  // tone: an error row turns even "no evidence" red.
  if (shown && !input.busy && input.first_issue_severity.has_value()) {
    panel.tone = static_cast<BadgeTone>(static_cast<int>(*input.first_issue_severity));
  }

  if (input.write_verification_armed) {
    panel.write_card_text = UiText(english, L"疑似设备符合初步条件。核对整个磁盘并明确确认后，写入前仍需再次复核身份与卷锁。",
                                   L"Review the entire physical target. Identity and volume locks will be checked "
                                   L"again before writing.");
  } else if (input.image_mode) {
    panel.write_card_text = UiText(english, L"镜像模式只读，不提供整盘覆盖验证。",
                                   L"Images are read-only; physical write verification is unavailable.");
  } else {
    panel.write_card_text = UiText(english, L"整盘写入验证仅对独立筛查为疑似、身份一致且符合条件的设备开放。",
                                   L"Write verification requires independent suspicious screening and a "
                                   L"revalidated eligible physical target.");
  }
  panel.scope_note = UiText(english, L"只读分析 · FAT32 / NTFS（MBR / 无分区表）。GPT、exFAT 可使用独立容量筛查。",
                            L"Read-only FAT32/NTFS analysis (MBR/unpartitioned). GPT/exFAT can use independent "
                            L"capacity screening.");
  return panel;
}
