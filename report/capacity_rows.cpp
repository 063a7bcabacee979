/*
 * Turns the results of a capacity screening and of a write verification into localized report
 * rows. For the screening, one collector gathers the rows in the order they are added: the overall
 * verdict, single samples, counts of failures, then scope and limits. An empty list counts as
 * clear only if the screening was completed; otherwise its row says not run or incomplete. The
 * write verification builds its own list and shares no state with the screening.
 */
#include "report/capacity_rows.h"

#include "engine/core/text.h"
#include "report/text_report.h"

namespace qorvex {
namespace {

using State = ResultRowState;

// Supplies the common group title and the language for each row, so callers pass only what
// differs.
class CapacityRows {
 public:
  explicit CapacityRows(ReportLanguage language) : language_(language) {}

  // The key is the same in both languages, while the title is chosen from the two given. The
  // result text is stored as it comes, so callers localize it first, mostly through Pick.
  void Add(std::wstring key, const wchar_t* chinese, const wchar_t* english, std::wstring result, State state,
           Severity severity) {
    rows_.push_back({std::move(key), Localize(language_, L"容量与读取", L"Capacity / reads"),
                     Localize(language_, chinese, english), std::move(result), state, severity});
  }
  std::wstring Pick(const wchar_t* chinese, const wchar_t* english) const {
    return Localize(language_, chinese, english);
  }
  // Moves the rows out, so it belongs at the end, after the last Add.
  std::vector<ResultRow> Take() { return std::move(rows_); }

 private:
  ReportLanguage language_;
  std::vector<ResultRow> rows_;
};

// The state has no default value, so it must be assigned before it is read.
struct Verdict {
  std::wstring text;
  State state;
};

Verdict ScreenVerdict(const CapacityRows& rows, const CapacityScreenResult& result, ReportLanguage language) {
  switch (result.status) {
    case CapacityScreenStatus::NotRun: return {rows.Pick(L"未执行", L"Not run"), State::NotRun};
    case CapacityScreenStatus::NoEvidence:
      // No evidence is a clear result only for a completed run; a run that stopped early stays
      // Incomplete.
      if (result.completed) return {rows.Pick(L"无", L"None"), State::Clear};
      return {rows.Pick(L"未完成", L"Incomplete"), State::Incomplete};
    case CapacityScreenStatus::Suspected: {
      std::wstring text = rows.Pick(L"疑似扩容", L"Suspicious capacity");
      // Zero means that there is no candidate period, and the verdict then stands without a size.
      if (result.estimated_real_bytes != 0) {
        text += rows.Pick(L"；候选重复周期（非真实容量）：", L"; candidate period (not verified capacity): ") +
                FormatSizeWithBytes(result.estimated_real_bytes, language);
      }
      return {text, State::Problem};
    }
    case CapacityScreenStatus::Inconclusive: return {rows.Pick(L"证据不足", L"Inconclusive"), State::Incomplete};
    case CapacityScreenStatus::ReadError:
      return {rows.Pick(L"读取失败，无法判定", L"Read errors; inconclusive"), State::Problem};
    case CapacityScreenStatus::Cancelled:
      return {rows.Pick(L"已取消，结果不完整", L"Cancelled; incomplete"), State::Incomplete};
  }
  // Reached only by a status outside the listed ones; it yields Incomplete, so an unknown value is
  // not shown as clear.
  return {std::wstring(), State::Incomplete};
}

}  // namespace

// Five rows are present whatever the result: the verdict, both read checks, scope and limitations.
// Failed samples, duplicates and unreadable tail sectors add one row each.
std::vector<ResultRow> BuildCapacityRows(const CapacityScreenResult& result, std::uint32_t sectorSize,
                                         ReportLanguage language) {
  CapacityRows rows(language);

  // What a list without entries says: nothing found only when the screening ran to its end.
  Verdict empty_list;
  // Tested before the completed flag, so a screening that did not run cannot be reported as clear.
  if (result.status == CapacityScreenStatus::NotRun) {
    empty_list = {rows.Pick(L"未执行", L"Not run"), State::NotRun};
  } else if (result.completed) {
    empty_list = {rows.Pick(L"无", L"None"), State::Clear};
  } else {
    empty_list = {rows.Pick(L"未完成", L"Incomplete"), State::Incomplete};
  }

  Verdict verdict = ScreenVerdict(rows, result, language);
  if (!result.detail.empty()) verdict.text += L"；" + result.detail;
  // Only a read error raises the severity to Error; the state comes from the verdict independently
  // of it.
  rows.Add(L"check.capacity", L"容量异常迹象", L"Capacity anomaly evidence", verdict.text, verdict.state,
           result.status == CapacityScreenStatus::ReadError ? Severity::Error : Severity::Warning);

  // Counts the failure rows written below, so the summary row can be added only after the loop and
  // agrees with them.
  std::uint64_t failures = 0;
  for (std::size_t i = 0; i < result.samples.size(); ++i) {
    const CapacitySample& sample = result.samples[i];
    // Keys use the position in samples, not a running count, so they may have gaps: if only
    // samples 1 and 4 failed, their keys end in 1 and 4.
    const std::wstring index = ToWideDecimal(i);
    if (!sample.read_ok) {
      // A failed sample without an error text is listed only when the whole screening ended in a
      // read error; otherwise it is neither shown nor counted.
      if (!sample.error.empty() || result.status == CapacityScreenStatus::ReadError) {
        rows.Add(L"record.capacity_read." + index, L"抽样读取失败位置", L"Sample read failure offset",
                 FormatOffset(sample.offset, sectorSize) + L"；" + sample.error, State::Problem, Severity::Error);
        ++failures;
      }
    } else if (sample.duplicate_of != kNoOffset) {
      // Repeated content is reported as Information and leaves the failure count alone; the
      // verdict row carries the judgement.
      rows.Add(L"record.capacity_duplicate." + index, L"重复内容样本", L"Repeated-content sample",
               FormatOffset(sample.offset, sectorSize) +
                   rows.Pick(L"；与以下偏移内容相同：", L"; repeats content at: ") +
                   FormatOffset(sample.duplicate_of, sectorSize) +
                   rows.Pick(L"（仅为样本证据）", L" (sample evidence only)"),
               State::Information, Severity::Warning);
    }
  }

  // Three failures give the text 3 and Problem. With none, the row takes over empty_list, so a
  // cancelled run shows Incomplete instead of None.
  rows.Add(L"check.sample_reads", L"抽样读取失败记录", L"Sample read failure records",
           failures == 0 ? empty_list.text : ToWideDecimal(failures),
           failures == 0 ? empty_list.state : State::Problem, Severity::Error);

  const std::size_t tail_count = result.unreadable_sector_offsets.size();
  rows.Add(L"check.tail_reads", L"尾部不可读扇区记录", L"Unreadable tail-sector records",
           tail_count == 0 ? empty_list.text : ToWideDecimal(tail_count),
           tail_count == 0 ? empty_list.state : State::Problem, Severity::Error);
  // Keys follow the position in the offset list, and the number of these rows equals the count in
  // the summary above.
  for (std::size_t i = 0; i < tail_count; ++i) {
    rows.Add(L"record.unreadable_sector." + ToWideDecimal(i), L"尾部不可读扇区位置", L"Unreadable tail-sector offset",
             FormatOffset(result.unreadable_sector_offsets[i], sectorSize), State::Problem, Severity::Error);
  }

  rows.Add(L"capacity.scope", L"抽样范围", L"Sampled scope",
           FormatOffset(result.scope_start_bytes, sectorSize) + L" + " +
               FormatSizeWithBytes(result.declared_bytes, language),
           State::Information, Severity::Warning);
  rows.Add(L"capacity.limit", L"结果适用范围", L"Result limitations",
           rows.Pick(L"只读抽样不能证明容量真实；不可读记录不能直接等同于物理坏扇区。",
                     L"Read-only sampling cannot prove real capacity; unreadable records do not alone confirm "
                     L"physical bad sectors."),
           State::Information, Severity::Warning);
  return rows.Take();
}

// Gives two rows, plus a third when an error offset is known.
std::vector<ResultRow> BuildWriteVerificationRows(const CapacityWriteResult& result, ReportLanguage language) {
  std::vector<ResultRow> rows;
  const std::wstring group = Localize(language, L"写入验证", L"Write verification");

  // The Passed status alone is not enough: the declared size must be nonzero and fully written and
  // verified.
  const bool clean_pass = result.status == CapacityWriteStatus::Passed && result.declared_bytes != 0 &&
                          result.written_bytes == result.declared_bytes &&
                          result.verified_bytes == result.declared_bytes;
  // Problem is the starting value, so a status not named below counts as a problem. Passed with
  // 1000 bytes declared but 990 verified is no clean pass and becomes Incomplete.
  State state = State::Problem;
  if (clean_pass) {
    state = State::Clear;
  } else if (result.status == CapacityWriteStatus::NotRun) {
    state = State::NotRun;
  } else if (result.status == CapacityWriteStatus::Cancelled || result.status == CapacityWriteStatus::Passed) {
    state = State::Incomplete;
  }
  rows.push_back({L"check.write_verification", group,
                  Localize(language, L"整盘覆盖与回读异常", L"Whole-disk write / readback anomalies"),
                  clean_pass ? Localize(language, L"无", L"None") : CapacityWriteResultToText(result, language), state,
                  Severity::Error});

  rows.push_back({L"write.coverage", group,
                  Localize(language, L"声明 / 已写 / 已验证字节数", L"Declared / written / verified bytes"),
                  ToWideDecimal(result.declared_bytes) + L" / " + ToWideDecimal(result.written_bytes) + L" / " +
                      ToWideDecimal(result.verified_bytes),
                  State::Information, Severity::Warning});

  // Depends on the offset alone, not on the status; kNoOffset marks that there is none, since 0 is
  // a valid position.
  if (result.first_error_offset != kNoOffset) {
    // The result carries no sector size, so the offset is given without an LBA.
    rows.push_back({L"write.first_error", Localize(language, L"详细记录", L"Details"),
                    Localize(language, L"首个异常位置", L"First error offset"),
                    FormatOffset(result.first_error_offset, 0), State::Problem, Severity::Error});
  }
  return rows;
}

}  // namespace qorvex
