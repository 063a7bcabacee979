// The text blocks of a read-only capacity screening and of a write verification.
#include "report/text_report.h"
#include "report/text_lines.h"

namespace qorvex {
namespace {

// Each listed status has its own text and the switch has no default label, so a compiler with enum
// warnings on can point out a new status without one. A screening without findings still reads as
// unverified, because reading alone cannot prove capacity.
std::wstring ScreenVerdict(const TextLines& out, CapacityScreenStatus status) {
  switch (status) {
    case CapacityScreenStatus::NotRun: return out.Pick(L"未执行", L"Not run");
    case CapacityScreenStatus::NoEvidence:
      return out.Pick(L"未发现异常（容量未经写入验证）", L"No evidence (capacity unverified)");
    case CapacityScreenStatus::Suspected:
      return out.Pick(L"疑似扩容，建议备份后写入验证", L"Suspected aliasing; back up before write testing");
    case CapacityScreenStatus::Inconclusive: return out.Pick(L"证据不足", L"Inconclusive");
    case CapacityScreenStatus::ReadError: return out.Pick(L"读取失败，无法判定", L"Read errors; inconclusive");
    case CapacityScreenStatus::Cancelled: return out.Pick(L"已取消，结果不完整", L"Cancelled; incomplete");
  }
  // Reached only by a value outside the listed statuses, which then reads as undecided and not as
  // a pass.
  return out.Pick(L"无法判定", L"Inconclusive");
}

// Passed is the only status worded as a success, and its text limits the claim to this run.
// Aliasing and plain data mismatch stay separate verdicts, since wrong bytes alone do not show
// that addresses wrap.
std::wstring WriteVerdict(const TextLines& out, CapacityWriteStatus status) {
  switch (status) {
    case CapacityWriteStatus::NotRun: return out.Pick(L"未执行", L"Not run");
    case CapacityWriteStatus::Passed:
      return out.Pick(L"本轮整盘写入及完整回读通过", L"Full write and verification passed for this run");
    case CapacityWriteStatus::CapacityAliasing:
      return out.Pick(L"检测到容量映射异常或回绕", L"Address aliasing or wraparound detected");
    case CapacityWriteStatus::DataMismatch:
      return out.Pick(L"数据校验失败，不能直接认定扩容", L"Data mismatch; does not alone establish fake capacity");
    case CapacityWriteStatus::ReadError: return out.Pick(L"回读失败，验证未完成", L"Read error; incomplete");
    case CapacityWriteStatus::WriteError:
      return out.Pick(L"写入或刷新失败，验证未完成", L"Write or flush error; incomplete");
    case CapacityWriteStatus::Cancelled: return out.Pick(L"已取消，验证未完成", L"Cancelled; incomplete");
    case CapacityWriteStatus::Rejected:
      return out.Pick(L"安全检查未通过，未开始写入", L"Safety check rejected; no write started");
  }
  return out.Pick(L"未知结果", L"Unknown result");
}

// Builds the block for one language; CapacityScreenResultToText hands it to InReportLanguage as
// the writer to use. Status, completed flag and evidence are printed as given, without a check
// against each other.
std::wstring SingleScreenText(const CapacityScreenResult& result, ReportLanguage language) {
  TextLines out(language);
  out.Heading(L"只读容量筛查", L"Read-only capacity screening");
  out.Line(L"结论", L"Result", ScreenVerdict(out, result.status));
  out.Line(L"采样范围起点", L"Scope start", ToWideDecimal(result.scope_start_bytes) + L" bytes");
  out.Line(L"范围声明容量", L"Declared scope size", FormatSize(result.declared_bytes));
  // Zero stands for no candidate and prints as unknown, so that a missing value is not read as a
  // capacity of 0.
  out.Line(L"候选重复周期（非已验证真实容量）", L"Candidate repeat period (NOT verified capacity)",
           result.estimated_real_bytes == 0 ? out.Pick(L"未知", L"unknown") : FormatSize(result.estimated_real_bytes));
  out.Line(L"筛查是否完整结束", L"Screening completed", YesNoText(result.completed, language));
  out.Line(L"采样点 / 有效内容样本", L"Sample points / informative samples",
           ToWideDecimal(result.samples.size()) + L" / " + ToWideDecimal(result.informative_samples));
  out.Line(L"读取请求量", L"Requested read bytes", ToWideDecimal(result.bytes_read));
  out.Line(L"尾部不可读扇区数", L"Unreadable tail sectors", ToWideDecimal(result.unreadable_sector_offsets.size()));
  out.Line(L"详情", L"Detail", result.detail);
  // Appended for every status, including a run that was cancelled or not carried out.
  out.Append(out.Pick(L"本检测不写入；未发现异常不代表容量真实。",
                      L"No writes were made. No evidence does not prove genuine capacity.") +
             L"\n");
  return out.Take();
}

// Counterpart of SingleScreenText for the write test. Written and matched bytes get separate lines
// because a run can stop during the read-back, after the writing.
std::wstring SingleWriteText(const CapacityWriteResult& result, ReportLanguage language) {
  TextLines out(language);
  out.Append(L"=== " + out.Pick(L"整盘覆盖写入验证报告", L"Destructive full-disk verification") + L" ===\n");
  out.Line(L"结论", L"Result", WriteVerdict(out, result.status));
  out.Line(L"声明容量", L"Declared device size", FormatSize(result.declared_bytes));
  out.Line(L"完整成功写入量", L"Successfully written bytes", ToWideDecimal(result.written_bytes));
  out.Line(L"回读匹配量（非真实容量估算）", L"Matched bytes (NOT a real-capacity estimate)",
           ToWideDecimal(result.verified_bytes));
  // An offset equal to kNoOffset means there is none to show, so the line is dropped; the JSON
  // report writes null for the same value.
  if (result.first_error_offset != kNoOffset) {
    out.Line(L"首个失败扇区起点", L"First failed sector offset", ToWideDecimal(result.first_error_offset));
  }
  if (result.aliased_from_offset != kNoOffset) {
    out.Line(L"错误返回的测试标记来源", L"Unexpected marker origin", ToWideDecimal(result.aliased_from_offset));
  }
  out.Line(L"详情", L"Detail", result.detail);
  // Follows the flag and not the status: a cancelled or failed run that had begun writing still
  // carries the warning, while a result without the flag ends at the detail line.
  if (result.destructive_write_started) {
    out.Append(out.Pick(L"已经尝试覆盖设备；原数据无法通过取消恢复，重新使用前需分区或格式化。",
                        L"Device writes were attempted. Cancellation cannot restore original data. Repartition or "
                        L"format before reuse.") +
               L"\n");
  }
  return out.Take();
}

}  // namespace

std::wstring CapacityScreenResultToText(const CapacityScreenResult& result, ReportLanguage language) {
  return InReportLanguage(result, language, SingleScreenText);
}

std::wstring CapacityWriteResultToText(const CapacityWriteResult& result, ReportLanguage language) {
  return InReportLanguage(result, language, SingleWriteText);
}

}  // namespace qorvex
