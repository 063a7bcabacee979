// The read-only capacity screening.  A device that reports more capacity than
// it holds maps its high addresses back onto its real cells, so the block at
// X + N reads like the block at X, N being the real capacity.  We sample the
// range at spread offsets, look for a sample whose content already appeared
// lower down, and confirm the candidate period with further block pairs.
// Nothing is ever written; a confirmed period is only a candidate for the
// destructive write verification.
#include "engine/capacity/screening.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "engine/capacity/sample_content.h"
#include "engine/capacity/write_limits.h"
#include "engine/core/text.h"

namespace qorvex {
namespace {

constexpr std::uint64_t kMaxSamplePoints = 4096;
constexpr std::size_t kMaxTriedPeriods = 8;
constexpr std::uint64_t kConfirmationPairs = 4;
// Four pairs with at least three different contents: a period that only
// repeats one or two patterns (formatting leftovers, a fill pattern) is no
// evidence of address wrapping.
constexpr std::size_t kMinDistinctConfirmations = 3;
constexpr std::uint64_t kMaxTailSectors = 64;

void SetError(std::wstring* error, const std::wstring& text) {
  if (error) *error = text;
}

// A fake's real capacity is nearly always a power of two (whole flash dies
// behind address lines that wrap), so the stride is one too: then the wrap N
// is a multiple of the stride or the stride a multiple of N, and a later
// sample lies a whole number of wraps beyond the first whenever the range
// reaches that far.  A stride of any other length can miss every multiple of
// N on a large range.  Rounding up only widens the stride, so the plan never
// grows past its point count; a stride whose rounding would leave no second
// sample in the range stays as it is.
std::uint64_t PowerOfTwoStride(std::uint64_t stride, std::uint64_t last) {
  if (stride > std::uint64_t{1} << 63) return stride;
  const std::uint64_t rounded = std::bit_ceil(stride);
  return rounded <= last ? rounded : stride;
}

class Screening {
 public:
  Screening(IRandomReader& reader, const AnalyzeOptions& options, CapacityScreenResult& result,
            std::vector<Issue>* issues, std::wstring* error, const MonotonicClock& clock)
      : reader_(reader), options_(options), result_(result), issues_(issues), error_(error), clock_(clock) {}

  bool Run(const CapacityScope& scope);

 private:
  bool Cancelled() const { return options_.cancel && options_.cancel->load(); }
  void Progress(const std::wstring& text) const {
    if (options_.progress) options_.progress(text);
  }
  std::uint64_t ElapsedMs() const {
    const std::uint64_t now = clock_();
    return now >= start_ms_ ? now - start_ms_ : 0;
  }

  bool ReadBudgeted(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length, std::wstring* error);
  bool ConfirmRepeatPeriod(std::uint64_t first, std::uint64_t period, std::uint64_t range_end);
  std::uint64_t SmallestConfirmedPeriod(std::uint64_t first, std::uint64_t period, std::uint64_t range_end);
  void SamplingPass(std::uint64_t start, std::uint64_t last, std::uint64_t stride, std::uint64_t range_end);
  bool TailPass(std::uint64_t start, std::uint64_t declared);
  bool Finish(bool tail_done);

  IRandomReader& reader_;
  const AnalyzeOptions& options_;
  CapacityScreenResult& result_;
  std::vector<Issue>* issues_;
  std::wstring* error_;
  const MonotonicClock& clock_;

  std::uint64_t start_ms_ = 0;
  std::uint64_t sector_bytes_ = 0;
  std::uint64_t block_bytes_ = 0;
  std::uint64_t tail_bytes_ = 0;
  std::uint64_t failed_reads_ = 0;
  bool budget_exhausted_ = false;
  std::unordered_map<std::uint64_t, std::uint64_t> first_offset_by_hash_;
  std::vector<std::uint64_t> tried_periods_;
  std::vector<std::uint8_t> pair_low_;
  std::vector<std::uint8_t> pair_high_;
};

bool Screening::Run(const CapacityScope& scope) {
  const std::uint64_t start = scope.start_offset;
  const std::uint64_t declared = scope.declared_bytes;
  result_ = CapacityScreenResult{};
  result_.declared_bytes = declared;
  result_.scope_start_bytes = start;
  result_.reported_free_bytes = scope.reported_free_bytes;

  if (!options_.capacity_screening) {
    result_.detail = L"未执行只读容量筛查";
    return true;
  }
  start_ms_ = clock_();
  if (Cancelled()) {
    result_.status = CapacityScreenStatus::Cancelled;
    result_.detail = L"容量筛查已取消";
    SetError(error_, result_.detail);
    return false;
  }

  const std::uint64_t f = reader_.SectorSize();
  const std::uint64_t size = reader_.Size();
  const bool power_of_two = (f & (f - 1)) == 0;
  if (f < 512 || f > 65536 || !power_of_two || start > size || declared > size - start) {
    result_.status = CapacityScreenStatus::ReadError;
    result_.detail = L"设备扇区大小或采样范围无效";
    SetError(error_, result_.detail);
    return false;
  }
  if (declared < f || options_.sample_block_bytes > kLargestBlockBytes || options_.time_budget_ms == 0) {
    result_.status = CapacityScreenStatus::Inconclusive;
    result_.detail = L"采样范围或参数不足，无法判定";
    return true;
  }
  sector_bytes_ = f;
  block_bytes_ = std::min(std::max(f, AlignDown(options_.sample_block_bytes, f)), AlignDown(declared, f));
  if (options_.read_budget_bytes < block_bytes_) {
    result_.status = CapacityScreenStatus::Inconclusive;
    result_.detail = L"采样读取预算不足，无法判定";
    return true;
  }

  // The sampling plan, positions relative to the start.  Half of the byte
  // budget is planned for the sampling pass; the rest leaves room for the
  // confirmations and the tail.
  std::uint64_t base_stride = std::max(f, AlignDown(options_.sample_stride_bytes, f));
  if (declared / base_stride < 2) base_stride = std::max(f, AlignDown(declared / 8, f));
  const std::uint64_t last = AlignDown(declared - block_bytes_, f);
  const std::uint64_t points =
      std::max<std::uint64_t>(2, std::min(kMaxSamplePoints, (options_.read_budget_bytes / block_bytes_) / 2));
  // Wide enough that the points spread over the whole range: never more than
  // `points` samples, whatever the declared size.
  const std::uint64_t spread_stride = f * ((last / f + points - 2) / (points - 1));
  const std::uint64_t stride = PowerOfTwoStride(std::max(base_stride, spread_stride), last);
  tail_bytes_ = std::min(declared / f, kMaxTailSectors) * f;

  Progress(L"只读容量筛查（不写入设备）");
  SamplingPass(start, last, stride, start + declared);
  const bool tail_done = TailPass(start, declared);
  return Finish(tail_done);
}

bool Screening::ReadBudgeted(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length, std::wstring* error) {
  if (Cancelled()) return false;
  if (ElapsedMs() >= options_.time_budget_ms) {
    budget_exhausted_ = true;
    return false;
  }
  // Checked before every read, so the byte budget is never exceeded.
  if (length > options_.read_budget_bytes - result_.bytes_read) {
    budget_exhausted_ = true;
    return false;
  }
  result_.bytes_read += length;
  std::wstring scratch;
  if (!reader_.ReadAt(offset, buffer, length, error ? error : &scratch)) {
    ++failed_reads_;
    return false;
  }
  return !Cancelled();
}

bool Screening::ConfirmRepeatPeriod(std::uint64_t first, std::uint64_t period, std::uint64_t range_end) {
  const std::uint64_t f = sector_bytes_;
  const std::uint64_t block = block_bytes_;
  const std::uint64_t step =
      std::max(f, std::min(AlignDown(period / 8, f), std::max(f, AlignDown(options_.confirm_step_bytes, f))));
  if (range_end < first || range_end - first < period) return false;
  pair_low_.resize(block);
  pair_high_.resize(block);
  std::unordered_set<std::uint64_t> hashes;
  for (std::uint64_t k = 0; k < kConfirmationPairs; ++k) {
    if (k > (range_end - first - period) / step) return false;
    const std::uint64_t low = first + k * step;
    if (range_end - low - period < block) return false;
    if (!ReadBudgeted(low, pair_low_.data(), block, nullptr)) return false;
    if (!ReadBudgeted(low + period, pair_high_.data(), block, nullptr)) return false;
    if (!IsInformativeSample(ByteSpan(pair_low_))) return false;
    if (pair_low_ != pair_high_) return false;
    hashes.insert(Fnv1a64(ByteSpan(pair_low_)));
  }
  return hashes.size() >= kMinDistinctConfirmations;
}

// Samples a whole number of wraps apart confirm a multiple of the real
// capacity (always so when the stride is wider than the wrap), so the halves
// are tried with the same rule and the smallest the content supports is the
// candidate.  A period that repeats also repeats at twice its length, so the
// first half that fails ends the search.  Each try must leave the budget for
// its four pairs and for the tail, which matters more than a finer estimate.
std::uint64_t Screening::SmallestConfirmedPeriod(std::uint64_t first, std::uint64_t period,
                                                 std::uint64_t range_end) {
  const std::uint64_t try_bytes = 2 * kConfirmationPairs * block_bytes_ + tail_bytes_;
  for (;;) {
    const std::uint64_t half = period / 2;
    if (half < block_bytes_ || half % sector_bytes_ != 0) return period;
    if (options_.read_budget_bytes - result_.bytes_read < try_bytes) return period;
    if (ElapsedMs() >= options_.time_budget_ms || Cancelled()) return period;
    if (!ConfirmRepeatPeriod(first, half, range_end)) return period;
    period = half;
  }
}

void Screening::SamplingPass(std::uint64_t start, std::uint64_t last, std::uint64_t stride,
                             std::uint64_t range_end) {
  std::vector<std::uint8_t> block(block_bytes_);
  std::uint64_t position = 0;
  for (;;) {
    CapacitySample sample;
    sample.offset = start + position;
    const bool read_ok = ReadBudgeted(sample.offset, block.data(), block.size(), &sample.error);
    // A sample cut short by the budget or by cancel says nothing: not recorded.
    if (budget_exhausted_ || Cancelled()) return;

    bool confirmed = false;
    if (read_ok) {
      const ByteSpan bytes(block);
      sample.read_ok = true;
      sample.all_zero = std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; });
      sample.hash = Fnv1a64(bytes);
      if (IsInformativeSample(bytes)) {
        ++result_.informative_samples;
        const auto [known, inserted] = first_offset_by_hash_.emplace(sample.hash, sample.offset);
        if (!inserted) {
          const std::uint64_t first = known->second;
          const std::uint64_t period = sample.offset - first;
          sample.duplicate_of = first;
          const bool untried = std::find(tried_periods_.begin(), tried_periods_.end(), period) == tried_periods_.end();
          if (tried_periods_.size() < kMaxTriedPeriods && untried) {
            tried_periods_.push_back(period);
            if (ConfirmRepeatPeriod(first, period, range_end)) {
              result_.fake_capacity_suspected = true;
              result_.estimated_real_bytes = SmallestConfirmedPeriod(first, period, range_end);
              result_.first_duplicate_offset = sample.offset;
              confirmed = true;
            }
          }
        }
      }
    }
    result_.samples.push_back(std::move(sample));

    if (confirmed || position == last || budget_exhausted_ || Cancelled()) return;
    if (result_.samples.size() % 8 == 0) {
      Progress(L"只读采样点: " + ToWideDecimal(result_.samples.size()));
    }
    position += std::min(last - position, stride);
  }
}

// The last sectors of the range: a device that cannot hold what it reports
// often fails there first.  True when every tail read was attempted.
bool Screening::TailPass(std::uint64_t start, std::uint64_t declared) {
  const std::uint64_t f = sector_bytes_;
  const std::uint64_t sectors = declared / f;
  const std::uint64_t count = std::min(sectors, kMaxTailSectors);
  std::vector<std::uint8_t> sector(f);
  for (std::uint64_t i = 0; i < count; ++i) {
    if (budget_exhausted_ || Cancelled()) return false;
    const std::uint64_t offset = start + (sectors - count + i) * f;
    const std::uint64_t failed_before = failed_reads_;
    if (!ReadBudgeted(offset, sector.data(), f, nullptr) && failed_reads_ != failed_before) {
      result_.unreadable_sector_offsets.push_back(offset);
    }
  }
  return true;
}

bool Screening::Finish(bool tail_done) {
  result_.completed = tail_done && !budget_exhausted_ && !Cancelled() && failed_reads_ == 0;

  if (Cancelled()) {
    result_.status = CapacityScreenStatus::Cancelled;
    result_.detail = L"容量筛查已取消，未形成完整结论";
    AddIssue(issues_, IssueCode::Cancelled, Severity::Warning, result_.detail);
    SetError(error_, result_.detail);
    return false;
  }
  if (failed_reads_ > 0) {
    result_.status = CapacityScreenStatus::ReadError;
    result_.detail = L"存在读取失败，不能据此认定扩容或正常容量";
    AddIssue(issues_, IssueCode::ReadFailed, Severity::Warning, result_.detail);
  } else if (result_.fake_capacity_suspected) {
    result_.status = CapacityScreenStatus::Suspected;
    result_.detail = L"多组不同数据块支持相同重复周期；估算值只是候选映射周期，需写入验证";
    AddIssue(issues_, IssueCode::CapacityDuplicateBlock, Severity::Warning, result_.detail);
  } else if (budget_exhausted_ || result_.informative_samples < 2) {
    result_.status = CapacityScreenStatus::Inconclusive;
    result_.detail = budget_exhausted_ ? L"达到读取量或耗时限制，证据不足" : L"有效内容样本不足，无法判定真实容量";
  } else {
    result_.status = CapacityScreenStatus::NoEvidence;
    result_.detail = L"未发现扩容迹象；只读筛查不能证明容量真实";
  }
  AddIssue(issues_, IssueCode::CapacityHeuristicOnly, Severity::Info, L"只读筛查不写入；重复周期不等于已验证的真实容量");
  if (!result_.unreadable_sector_offsets.empty()) {
    AddIssue(issues_, IssueCode::CapacityTailUnreadable, Severity::Warning, L"分区或设备尾部存在不可读扇区");
  }
  return true;
}

}  // namespace

std::uint64_t SteadyClockMilliseconds() {
  const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

bool TestCapacity(IRandomReader& reader, const CapacityScope& scope, const AnalyzeOptions& options,
                  CapacityScreenResult* result, std::vector<Issue>* issues, std::wstring* error) {
  return TestCapacity(reader, scope, options, result, issues, error, SteadyClockMilliseconds);
}

bool TestCapacity(IRandomReader& reader, const CapacityScope& scope, const AnalyzeOptions& options,
                  CapacityScreenResult* result, std::vector<Issue>* issues, std::wstring* error,
                  const MonotonicClock& clock) {
  if (!result) {
    SetError(error, L"TestCapacity: report 为空");
    return false;
  }
  // Nothing may escape to the caller's worker: an allocation failure or a
  // throwing progress callback ends the screening as a failed one.
  const MonotonicClock& effective_clock = clock ? clock : MonotonicClock(SteadyClockMilliseconds);
  try {
    Screening screening(reader, options, *result, issues, error, effective_clock);
    return screening.Run(scope);
  } catch (const std::exception&) {
    result->status = CapacityScreenStatus::ReadError;
    result->completed = false;
    result->detail = L"容量筛查异常中止";
    SetError(error, result->detail);
    return false;
  } catch (...) {
    result->status = CapacityScreenStatus::ReadError;
    result->completed = false;
    SetError(error, L"容量筛查回调异常");
    return false;
  }
}

}  // namespace qorvex
