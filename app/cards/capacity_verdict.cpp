/*
 * Turns the status of one capacity screening into a title, a body and a badge tone. A single
 * switch picks all three, and the suspected case alone also reads a number from the result. The
 * function keeps no state between calls; DescribeScreening in the result panel copies the three
 * fields into the panel.
 */
#include "app/cards/capacity_verdict.h"

#include "app/common/ui_text.h"

CapacityVerdict DescribeCapacityVerdict(const qorvex::CapacityScreenResult& result, bool english) {
  using Status = qorvex::CapacityScreenStatus;
  CapacityVerdict verdict;
  switch (result.status) {
    case Status::NoEvidence:
      verdict.title = UiText(english, L"未发现容量异常证据", L"No capacity anomaly evidence found");
      verdict.body = UiText(english, L"只读抽样不能证明容量真实。本轮未执行整盘写入验证。",
                            L"Read-only sampling cannot prove real capacity. No whole-disk write verification was "
                            L"performed.");
      verdict.tone = BadgeTone::Info;
      break;
    case Status::Suspected:
      verdict.title = UiText(english, L"发现疑似扩容迹象", L"Suspicious capacity detected");
      // The repeat period is a candidate from sampling, never a verified size.
      if (result.estimated_real_bytes != 0) {
        // An estimate of 34359738368 bytes divided by 2^30 gives "32.00", so the body opens with
        // "Repeat-period candidate: 32.00 GiB. ".
        verdict.body = UiText(english, L"候选重复周期：", L"Repeat-period candidate: ") +
                       FixedDecimal(static_cast<double>(result.estimated_real_bytes) / 1073741824.0, 2) +
                       L" GiB. ";
      }
      // Appended, not assigned, because the body may already hold the period. With an estimate of
      // 0 the body is still empty and this text stands alone.
      verdict.body += UiText(english, L"这不是已验证的真实容量，也不能据此计算真实剩余空间。请先备份，再评估整盘写入验证。",
                             L"This is not verified real capacity. Back up important data before considering "
                             L"whole-disk write verification.");
      verdict.tone = BadgeTone::Warning;
      break;
    case Status::Inconclusive:
      verdict.title = UiText(english, L"证据不足，无法形成结论", L"Insufficient evidence");
      verdict.body = UiText(english, L"样本内容或读取、耗时预算不足，不能据此判定容量真实或扩容。",
                            L"Sample content or the read/time budget was insufficient. This does not establish "
                            L"genuine or fake capacity.");
      verdict.tone = BadgeTone::Warning;
      break;
    case Status::ReadError:
      verdict.title = UiText(english, L"读取失败，筛查未完成", L"Read errors; screening incomplete");
      verdict.body = UiText(english, L"读取失败不能直接判定为扩容。请检查连接并查看详细报告。",
                            L"Read failures do not establish fake capacity. Inspect the connection and the detailed "
                            L"report.");
      verdict.tone = BadgeTone::Error;
      break;
    case Status::Cancelled:
      // DescribeResultPanel words a shown run with run_cancelled set before it asks for a verdict,
      // so the panel shows this text only when the status says cancelled and that flag is clear.
      verdict.title = UiText(english, L"筛查已取消", L"Screening cancelled");
      verdict.body = UiText(english, L"结果不完整，不能作为完整检测结论。只读筛查未修改磁盘数据。",
                            L"The result is incomplete. Read-only screening did not modify disk data.");
      verdict.tone = BadgeTone::Info;
      break;
    default:
      // Any status without a case of its own ends here, so title and body are never left empty.
      verdict.title = UiText(english, L"尚未执行容量筛查", L"Capacity screening not run");
      verdict.body = UiText(english, L"选择目标后，开始独立的整盘只读容量筛查。",
                            L"Choose a target and start independent read-only screening of the whole device.");
      verdict.tone = BadgeTone::Info;
      break;
  }
  return verdict;
}
