#include "app/cards/write_verdict.h"

#include "app/common/ui_text.h"

WriteVerdict DescribeWriteVerdict(const qorvex::CapacityWriteResult& result, bool english) {
  using Status = qorvex::CapacityWriteStatus;
  WriteVerdict verdict;
  verdict.tone = result.status == Status::Cancelled ? BadgeTone::Warning : BadgeTone::Info;

  // The engine sets the flag just before its first write request: without
  // it the disk still holds what it held, whatever the status says.
  if (!result.destructive_write_started) {
    switch (result.status) {
      case Status::Cancelled:
        verdict.title = UiText(english, L"验证已取消，未开始写入", L"Verification cancelled; no writes started");
        break;
      case Status::Rejected:
        verdict.title = UiText(english, L"未开始写入验证；请查看拒绝原因", L"Write verification rejected; see report");
        break;
      default:
        verdict.title = UiText(english, L"写入验证未完成，未开始写入；请查看报告",
                               L"Write verification incomplete; no writes started; see report");
        break;
    }
    verdict.body = UiText(english, L"验证在第一次写入之前结束，没有向磁盘写入任何数据。请在完整报告中查看原因。",
                          L"The verification ended before its first write; nothing was written to the disk. See the "
                          L"full report for the reason.");
    return verdict;
  }

  switch (result.status) {
    case Status::Passed:
      verdict.title = UiText(english, L"本轮整盘写入与回读全部通过", L"Whole-disk write/read verification passed");
      break;
    case Status::CapacityAliasing:
      verdict.title = UiText(english, L"发现容量地址回绕；已覆盖的数据无法恢复",
                             L"Capacity aliasing detected; overwritten data cannot be restored");
      break;
    case Status::DataMismatch:
      verdict.title = UiText(english, L"数据校验失败；请查看报告", L"Data mismatch; see report");
      break;
    case Status::Cancelled:
      verdict.title = UiText(english, L"验证已取消；已覆盖的数据无法恢复",
                             L"Verification cancelled; overwritten data cannot be restored");
      verdict.body = UiText(english, L"整盘验证已取消，已经覆盖的数据无法恢复。请查看报告中的写入、回读范围和状态。",
                            L"Write verification was cancelled. Overwritten data cannot be restored; review "
                            L"write/read coverage in the report.");
      return verdict;
    case Status::Rejected:
      verdict.title = UiText(english, L"写入验证已停止；请查看报告", L"Write verification stopped; see report");
      break;
    default:
      verdict.title = UiText(english, L"写入验证未完成；请查看报告", L"Write verification incomplete; see report");
      break;
  }
  verdict.body = UiText(english, L"请在完整报告中核对写入、回读范围和最终状态。已覆盖的数据无法恢复。",
                        L"Review write/read coverage and final status in the full report. Overwritten data cannot "
                        L"be restored.");
  return verdict;
}
