/*
 * Runs the read-only capacity screening against simulated drives and fixture images. Most tests go
 * through Screen, which calls TestCapacity with a fixed clock and collects the result, issues and
 * error in one record. The screening samples blocks over the range, looks for repeats of earlier
 * content, confirms a repeat distance with further pairs, tries its halves and finally reads the
 * last sectors. Expected read counts and byte totals in these tests follow from that order, so a
 * change to one phase shifts several of them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "engine/capacity/sample_content.h"
#include "engine/capacity/screening.h"
#include "engine/core/text.h"
#include "engine/io/file_reader.h"
#include "tests/engine/capacity/simulated_device.h"
#include "tests/support/fixtures.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::FaultyReader;
using testing::RepeatingNoise;
using testing::SimulatedDevice;
using testing::Zeros;

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;
constexpr std::uint64_t TiB = 1024 * GiB;

// Detail of the Info issue added to a screening that ran to a verdict, read errors and spent
// budgets included. Early refusals and cancelled runs do not carry it.
const wchar_t kHeuristic[] = L"只读筛查不写入；重复周期不等于已验证的真实容量";

// Keeps the order of the issues, so comparisons with a list of codes also check which issue comes
// first.
std::vector<IssueCode> Codes(const std::vector<Issue>& issues) {
  std::vector<IssueCode> codes;
  for (const Issue& issue : issues) codes.push_back(issue.code);
  return codes;
}

// Everything one call produces. Screen returns a fresh record, so nothing carries over between
// cases unless a test fills it on purpose.
struct Screened {
  bool ok = false;
  CapacityScreenResult result;
  std::vector<Issue> issues;
  std::wstring error;
};

// The default clock stands still at 0, so the time budget cannot run out unless a test passes its
// own clock.
Screened Screen(IRandomReader& reader, const AnalyzeOptions& options, CapacityScope scope = {},
           const MonotonicClock& clock = [] { return std::uint64_t{0}; }) {
  // A scope left at its defaults means the whole reader. If either field is set, the scope is
  // passed on as it is, so a range that starts further in keeps its own length.
  if (scope.declared_bytes == 0 && scope.start_offset == 0) scope.declared_bytes = reader.Size();
  Screened run;
  run.ok = TestCapacity(reader, scope, options, &run.result, &run.issues, &run.error, clock);
  return run;
}

// Every screening, whatever its verdict, stays inside its byte budget and
// counts exactly what it asked the reader for.
void ExpectWithinBudget(const Screened& run, const AnalyzeOptions& options, std::uint64_t requested) {
  EXPECT_LE(run.result.bytes_read, options.read_budget_bytes);
  EXPECT_EQ(run.result.bytes_read, requested);
}

// Simulated drives, in the manner of f3's table: real capacity (the period
// at which content repeats; 0 for a genuine drive), declared size, sector
// size, and what the read-only screening must conclude.
TEST(TestCapacity, SimulatedDrives) {
  struct Case {
    const char* name;
    std::uint64_t declared;
    std::uint64_t period;
    std::uint32_t sector;
    CapacityScreenStatus status;
  };
  const Case cases[] = {
      {"16 MiB holding 4 MiB", 16 * MiB, 4 * MiB, 512, CapacityScreenStatus::Suspected},
      {"64 MiB holding 16 MiB, 4096-byte sectors", 64 * MiB, 16 * MiB, 4096, CapacityScreenStatus::Suspected},
      {"8 GiB holding 2 GiB", 8 * GiB, 2 * GiB, 512, CapacityScreenStatus::Suspected},
      {"64 GiB holding 16 GiB", 64 * GiB, 16 * GiB, 512, CapacityScreenStatus::Suspected},
      {"256 GiB holding 32 GiB", 256 * GiB, 32 * GiB, 512, CapacityScreenStatus::Suspected},
      {"genuine 16 MiB", 16 * MiB, 0, 512, CapacityScreenStatus::NoEvidence},
      {"genuine 64 GiB", 64 * GiB, 0, 4096, CapacityScreenStatus::NoEvidence},
      {"genuine 1 TiB", 1 * TiB, 0, 512, CapacityScreenStatus::NoEvidence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A period of 0 gives content that does not repeat, which stands for a genuine drive.
    SimulatedDevice device(c.declared, c.sector, RepeatingNoise(c.period));
    const AnalyzeOptions options;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok) << WideToUtf8(run.error);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_TRUE(run.result.completed);
    EXPECT_EQ(run.result.declared_bytes, c.declared);
    // Works for both kinds of drive: the period is the expected estimate of a fake, and 0 means no
    // estimate.
    EXPECT_EQ(run.result.estimated_real_bytes, c.period);
    EXPECT_EQ(run.result.fake_capacity_suspected, c.period != 0);
    ExpectWithinBudget(run, options, device.bytes_requested);
    // 64 MiB of budget in 64 KiB blocks is 1024 blocks; half of them may go to sampling, hence
    // 512.
    EXPECT_LE(run.result.samples.size(), 512u);
    if (c.period != 0) {
      // Sampling stops at the sample whose repeat was confirmed, so that one is the last in the
      // list.
      const CapacitySample& last = run.result.samples.back();
      EXPECT_EQ(run.result.first_duplicate_offset, last.offset);
      // Holds here because the stride divides each period, so the first repeat is one period away.
      // For 256 GiB on 32 GiB the sample at 32 GiB repeats the one at 0.
      EXPECT_EQ(last.offset - last.duplicate_of, c.period);
      EXPECT_EQ(Codes(run.issues), (std::vector{IssueCode::CapacityDuplicateBlock, IssueCode::CapacityHeuristicOnly}));
      EXPECT_EQ(run.result.detail, L"多组不同数据块支持相同重复周期；估算值只是候选映射周期，需写入验证");
      EXPECT_EQ(run.issues[0].severity, Severity::Warning);
      EXPECT_EQ(run.issues[0].detail, run.result.detail);
    } else {
      EXPECT_EQ(run.result.first_duplicate_offset, kNoOffset);
      EXPECT_EQ(Codes(run.issues), std::vector{IssueCode::CapacityHeuristicOnly});
      EXPECT_EQ(run.result.detail, L"未发现扩容迹象；只读筛查不能证明容量真实");
      // Noise makes each block informative, so a lower count would mean that samples were lost or
      // misjudged.
      EXPECT_EQ(run.result.informative_samples, run.result.samples.size());
    }
    EXPECT_EQ(run.issues.back().severity, Severity::Info);
    EXPECT_EQ(run.issues.back().detail, kHeuristic);
  }
}

TEST(TestCapacity, SamplesRecordTheirContent) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(4 * MiB));
  const Screened run = Screen(device, AnalyzeOptions{});
  ASSERT_EQ(run.result.status, CapacityScreenStatus::Suspected);
  // 16 MiB is below two strides of 1 GiB: the stride becomes an eighth of the range.
  ASSERT_EQ(run.result.samples.size(), 3u);
  // Same size as the samples. Each block is read again directly from the device, so the recorded
  // hash is checked against the content and not against another result of the screening.
  std::vector<std::uint8_t> block(64 * KiB);
  for (std::size_t i = 0; i < run.result.samples.size(); ++i) {
    const CapacitySample& sample = run.result.samples[i];
    EXPECT_EQ(sample.offset, i * 2 * MiB);
    ASSERT_TRUE(device.ReadAt(sample.offset, block.data(), block.size(), nullptr));
    EXPECT_EQ(sample.hash, Fnv1a64(ByteSpan(block)));
    EXPECT_TRUE(sample.read_ok);
    EXPECT_FALSE(sample.all_zero);
    EXPECT_TRUE(sample.error.empty());
  }
  // kNoOffset marks a sample without an earlier twin. 0 cannot serve for that, since it is the
  // valid offset of the first sample.
  EXPECT_EQ(run.result.samples[0].duplicate_of, kNoOffset);
  EXPECT_EQ(run.result.samples[2].duplicate_of, 0u);
  EXPECT_EQ(run.result.first_duplicate_offset, 4 * MiB);
  EXPECT_EQ(run.result.informative_samples, 3u);
  // Three samples, four confirmation pairs, the first pair of the half
  // period (which differs), 64 tail sectors.
  EXPECT_EQ(run.result.bytes_read, 3 * 64 * KiB + 8 * 64 * KiB + 2 * 64 * KiB + 64 * 512);
}

TEST(TestCapacity, SamplingPlanSpreadsOverTheRangeAtAPowerOfTwo) {
  struct Case {
    const char* name;
    std::uint64_t declared;
    std::uint64_t block;
    std::uint64_t budget;
    std::uint64_t preferred_stride;
    std::uint64_t stride;
  };
  const Case cases[] = {
      // One sample per GiB, then the last position.
      {"64 GB", 64000000000ull, 64 * KiB, 64 * MiB, 1 * GiB, 1 * GiB},
      // Half of the budget in blocks, 512 points, would need a stride of
      // about 1.96 GB, 2.004 GiB and 32.06 GiB: each is rounded up.
      {"1 TB", 1000000000000ull, 64 * KiB, 64 * MiB, 1 * GiB, 2 * GiB},
      {"1 TiB", 1 * TiB, 64 * KiB, 64 * MiB, 1 * GiB, 4 * GiB},
      {"16 TiB", 16 * TiB, 64 * KiB, 64 * MiB, 1 * GiB, 64 * GiB},
      // Never more than 4096 points, however large the budget.
      {"1 TiB, large budget", 1 * TiB, 512, 1 * GiB, 1 * MiB, 512 * MiB},
      // A preferred stride that is no power of two.
      {"64 GiB, stride of 3 GiB", 64 * GiB, 64 * KiB, 64 * MiB, 3 * GiB, 4 * GiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDevice device(c.declared, 512, RepeatingNoise(0));
    AnalyzeOptions options;
    options.sample_block_bytes = c.block;
    options.read_budget_bytes = c.budget;
    options.sample_stride_bytes = c.preferred_stride;
    const Screened run = Screen(device, options);
    EXPECT_EQ(run.result.status, CapacityScreenStatus::NoEvidence);
    // The last position where a whole block still fits, rounded down to a sector boundary.
    const std::uint64_t last = AlignDown(c.declared - c.block, 512);
    // Half of the budget in blocks, capped at 4096. For the large-budget case 1 GiB / 512 / 2
    // would be 1,048,576 points, so the cap decides: 1 TiB over 4095 steps is a little over 256
    // MiB, rounded up to 512 MiB.
    const std::uint64_t points = std::min<std::uint64_t>(4096, c.budget / c.block / 2);
    // The division rounds up to count the strides that start before `last`; the one added is
    // `last` itself. For 64 GB with a 1 GiB stride that is 60 + 1 = 61 samples.
    ASSERT_EQ(run.result.samples.size(), (last + c.stride - 1) / c.stride + 1);
    EXPECT_LE(run.result.samples.size(), points);
    EXPECT_EQ(run.result.samples.back().offset, last);
    // The final sample is left out because it sits at the end of the range and usually not on a
    // multiple of the stride.
    for (std::size_t i = 0; i + 1 < run.result.samples.size(); ++i) {
      EXPECT_EQ(run.result.samples[i].offset, i * c.stride);
    }
    ExpectWithinBudget(run, options, device.bytes_requested);
  }
}

// A label for failure traces. Multiples of a GiB get the binary unit; other sizes are shown in
// decimal GB, with the fraction cut off.
std::string GigabyteName(std::uint64_t bytes) {
  if (bytes % GiB == 0) return std::to_string(bytes / GiB) + " GiB";
  return std::to_string(bytes / 1000000000ull) + " GB";
}

// Every fake of the market table wraps at a power of two below its declared
// size; whatever that size, decimal or binary, the stride lands some sample a
// whole number of wraps beyond the first, and the halves of that distance
// narrow the candidate down to the wrap itself.  With only a tenth of the
// real cells written the first sample and its repeats still fall in the
// written part, so the verdict stands.
TEST(TestCapacity, WrappedFakesAtEveryDeclaredSize) {
  const AnalyzeOptions options;
  // Derived from the default options, so the limit follows if those defaults change.
  const std::uint64_t planned_points = options.read_budget_bytes / options.sample_block_bytes / 2;
  for (const std::uint64_t declared : testing::MarketDeclaredSizes()) {
    for (const std::uint64_t wrap : testing::RealWraps()) {
      // A wrap as large as the declared size would not repeat inside the range, so it is no fake.
      if (wrap >= declared) continue;
      for (const std::uint64_t written : {wrap, wrap / 10}) {
        SCOPED_TRACE(GigabyteName(declared) + " on " + GigabyteName(wrap) +
                     (written == wrap ? ", full" : ", a tenth written"));
        // The seed mixes both sizes so that the combinations do not share one noise pattern.
        SimulatedDevice device(declared, 512, RepeatingNoise(wrap, declared ^ wrap, written));
        const Screened run = Screen(device, options);
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(run.result.status, CapacityScreenStatus::Suspected);
        EXPECT_EQ(run.result.estimated_real_bytes, wrap);
        EXPECT_TRUE(run.result.completed);
        EXPECT_LE(run.result.samples.size(), planned_points);
        ExpectWithinBudget(run, options, device.bytes_requested);
        // The EXPECT checks above do not stop the test, so back() must be guarded against an empty
        // list.
        if (!run.result.samples.empty()) {
          const CapacitySample& last = run.result.samples.back();
          EXPECT_EQ(run.result.first_duplicate_offset, last.offset);
          // Only a multiple is required: a stride wider than the wrap finds its first repeat
          // several wraps away, and the estimate reaches the wrap by halving.
          EXPECT_EQ((last.offset - last.duplicate_of) % wrap, 0u);
        }
      }
    }
  }
}

TEST(TestCapacity, GenuineDrivesAtEveryDeclaredSizeAreNeverSuspected) {
  const AnalyzeOptions options;
  for (const std::uint64_t declared : testing::MarketDeclaredSizes()) {
    SCOPED_TRACE(GigabyteName(declared));
    // With period 0 nothing repeats; the declared size is the seed, which gives each size its own
    // content.
    SimulatedDevice device(declared, 512, RepeatingNoise(0, declared));
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, CapacityScreenStatus::NoEvidence);
    EXPECT_FALSE(run.result.fake_capacity_suspected);
    EXPECT_EQ(run.result.estimated_real_bytes, 0u);
    EXPECT_TRUE(run.result.completed);
    EXPECT_EQ(run.result.informative_samples, run.result.samples.size());
    EXPECT_LE(run.result.samples.size(), 4096u);
    ExpectWithinBudget(run, options, device.bytes_requested);
  }
}

// A confirmed distance may be a multiple of the true period, so the screening keeps halving it
// while the content still matches. The cases show where this stops: at a half that differs, at the
// block size, or at the budget.
TEST(TestCapacity, HalvesOfAConfirmedPeriod) {
  struct Case {
    const char* name;
    std::uint64_t declared;
    std::uint64_t period;
    std::uint64_t stride;
    std::uint64_t block;
    std::uint64_t budget;
    std::uint64_t estimated;
  };
  // First case: the range is below two strides, so 256 MiB / 8 = 32 MiB is used. The halves 16, 8
  // and 4 MiB match and 2 MiB does not. Last case: 2 samples, 8 confirmation reads of 4 KiB and a
  // 32 KiB tail make exactly 72 KiB, so the estimate stays at 32 MiB.
  const Case cases[] = {
      // Samples 32 MiB apart: the first repeat is eight wraps away.
      {"stride wider than the wrap", 256 * MiB, 4 * MiB, 1 * GiB, 64 * KiB, 64 * MiB, 4 * MiB},
      // Content that repeats every 32 KiB, seen at 64 KiB: no half below one
      // block is tried.
      {"never below one block", 1 * MiB, 32 * KiB, 64 * KiB, 64 * KiB, 64 * MiB, 64 * KiB},
      // Two samples, one confirmation and the tail use the whole budget: the
      // tail is read rather than a half tried.
      {"no budget left for a half", 256 * MiB, 4 * MiB, 1 * GiB, 4 * KiB, 72 * KiB, 32 * MiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDevice device(c.declared, 512, RepeatingNoise(c.period));
    AnalyzeOptions options;
    options.sample_stride_bytes = c.stride;
    options.sample_block_bytes = c.block;
    options.read_budget_bytes = c.budget;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, CapacityScreenStatus::Suspected);
    EXPECT_EQ(run.result.estimated_real_bytes, c.estimated);
    EXPECT_TRUE(run.result.completed);
    EXPECT_EQ(run.result.samples.size(), 2u);
    EXPECT_EQ(run.result.first_duplicate_offset, run.result.samples.back().offset);
    ExpectWithinBudget(run, options, device.bytes_requested);
  }
}

// Outcomes decided before the first read. Options that switch the screening off or leave it too
// little to work with return true with a plain verdict; an invalid sector size or range returns
// false with ReadError.
TEST(TestCapacity, EarlyVerdicts) {
  struct Case {
    const char* name;
    std::uint64_t device_size;
    std::uint32_t sector;
    CapacityScope scope;
    std::function<void(AnalyzeOptions&)> adjust;
    bool ok;
    CapacityScreenStatus status;
    std::wstring detail;
  };
  const std::wstring invalid = L"设备扇区大小或采样范围无效";
  const std::wstring too_little = L"采样范围或参数不足，无法判定";
  // The scope is written as start, length, free bytes. "Start beyond the device" begins one sector
  // past the end; "range beyond the device" starts inside but is one sector too long.
  const Case cases[] = {
      {"screening off", 1 * MiB, 512, {0, 1 * MiB, 0}, [](auto& o) { o.capacity_screening = false; }, true,
       CapacityScreenStatus::NotRun, L"未执行只读容量筛查"},
      {"time budget 0", 1 * MiB, 512, {0, 1 * MiB, 0}, [](auto& o) { o.time_budget_ms = 0; }, true,
       CapacityScreenStatus::Inconclusive, too_little},
      {"range below one sector", 1 * MiB, 512, {0, 511, 0}, [](auto&) {}, true, CapacityScreenStatus::Inconclusive,
       too_little},
      {"block above 16 MiB", 1 * MiB, 512, {0, 1 * MiB, 0}, [](auto& o) { o.sample_block_bytes = 16 * MiB + 1; },
       true, CapacityScreenStatus::Inconclusive, too_little},
      {"budget below one block", 1 * MiB, 512, {0, 1 * MiB, 0}, [](auto& o) { o.read_budget_bytes = 64 * KiB - 1; },
       true, CapacityScreenStatus::Inconclusive, L"采样读取预算不足，无法判定"},
      {"sector size 520", 1 * MiB, 520, {0, 1 * MiB, 0}, [](auto&) {}, false, CapacityScreenStatus::ReadError,
       invalid},
      {"sector size 131072", 1 * MiB, 131072, {0, 1 * MiB, 0}, [](auto&) {}, false,
       CapacityScreenStatus::ReadError, invalid},
      {"sector size 256", 1 * MiB, 256, {0, 1 * MiB, 0}, [](auto&) {}, false, CapacityScreenStatus::ReadError,
       invalid},
      {"start beyond the device", 1 * MiB, 512, {1 * MiB + 512, 512, 0}, [](auto&) {}, false,
       CapacityScreenStatus::ReadError, invalid},
      {"range beyond the device", 1 * MiB, 512, {512, 1 * MiB, 0}, [](auto&) {}, false,
       CapacityScreenStatus::ReadError, invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDevice device(c.device_size, c.sector, RepeatingNoise(0));
    AnalyzeOptions options;
    c.adjust(options);
    CapacityScope scope = c.scope;
    // The screening hands this number back unchanged, even when it refuses to run.
    scope.reported_free_bytes = 12345;
    Screened run;
    run.result.samples.resize(3);  // a previous screening in the same record is lost
    // Called directly, since Screen would start with an empty record and lose the stale samples
    // set above.
    run.ok = TestCapacity(device, scope, options, &run.result, &run.issues, &run.error);
    EXPECT_EQ(run.ok, c.ok);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_EQ(run.result.detail, c.detail);
    // The error text is set just for the cases that return false; otherwise the explanation stands
    // in the detail alone.
    EXPECT_EQ(run.error, c.ok ? L"" : c.detail);
    EXPECT_TRUE(run.issues.empty());
    EXPECT_TRUE(run.result.samples.empty());
    EXPECT_EQ(run.result.bytes_read, 0u);
    EXPECT_TRUE(device.reads.empty());
    // The requested scope is recorded before the checks, so a refused result still shows what was
    // asked for.
    EXPECT_EQ(run.result.declared_bytes, scope.declared_bytes);
    EXPECT_EQ(run.result.scope_start_bytes, scope.start_offset);
    EXPECT_EQ(run.result.reported_free_bytes, 12345u);
    EXPECT_FALSE(run.result.completed);
  }

  std::wstring error;
  SimulatedDevice device(1 * MiB, 512, Zeros());
  // Without a report there is nowhere to put a status, so the call fails and explains itself
  // through the error text.
  EXPECT_FALSE(TestCapacity(device, {0, 1 * MiB, 0}, AnalyzeOptions{}, nullptr, nullptr, &error));
  EXPECT_EQ(error, L"TestCapacity: report 为空");
}

TEST(TestCapacity, ZerosAreInconclusive) {
  SimulatedDevice device(256 * MiB, 512, Zeros());
  const Screened run = Screen(device, AnalyzeOptions{});
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::Inconclusive);
  EXPECT_EQ(run.result.detail, L"有效内容样本不足，无法判定真实容量");
  EXPECT_TRUE(run.result.completed);
  // 256 MiB / 8 gives a stride of 32 MiB: eight samples from 0 to 224 MiB and one at the end.
  EXPECT_EQ(run.result.samples.size(), 9u);
  for (const CapacitySample& sample : run.result.samples) {
    EXPECT_TRUE(sample.read_ok);
    EXPECT_TRUE(sample.all_zero);
    // The zero blocks are identical, yet none is marked as a duplicate: blank content would make
    // an unused genuine drive look like a fake.
    EXPECT_EQ(sample.duplicate_of, kNoOffset);
  }
  EXPECT_EQ(run.result.informative_samples, 0u);
  EXPECT_EQ(Codes(run.issues), std::vector{IssueCode::CapacityHeuristicOnly});
}

// A device whose content is zero except for chosen informative blocks,
// repeating every `period` bytes.
testing::DeviceContent Islands(std::uint64_t period, std::vector<std::pair<std::uint64_t, std::uint64_t>> islands,
                               std::uint64_t island_bytes) {
  // Captures by value, because the returned function outlives this call and its arguments.
  return [=](std::uint64_t offset, std::uint8_t* out, std::uint64_t length) {
    std::memset(out, 0, length);
    // Works byte by byte, so a position has the same content whatever offset and length a read
    // uses.
    for (std::uint64_t i = 0; i < length; ++i) {
      const std::uint64_t position = (offset + i) % period;
      for (const auto& [start, seed] : islands) {
        // The comparison with start comes first; otherwise the unsigned subtraction would wrap for
        // positions before the island.
        if (position >= start && position - start < island_bytes) {
          // The noise is indexed from the start of the island, so two islands with the same seed
          // hold identical bytes wherever they lie.
          testing::FillNoise(position - start, out + i, 1, seed);
        }
      }
    }
  };
}

TEST(TestCapacity, ConfirmationNeedsThreeDistinctContents) {
  // 8 MiB repeating every 4 MiB; the blocks at 0, 512K, 1M, 1.5M of each
  // period (the four confirmation pairs of period 4 MiB) hold given contents.
  struct Case {
    const char* name;
    std::vector<std::uint64_t> seeds;
    CapacityScreenStatus status;
  };
  // Both layouts match in all four pairs at 4 MiB. A B A B offers two distinct contents and is not
  // enough; A B C B offers three and is. This keeps a short pattern that recurs in ordinary data
  // from passing as a wrap.
  const Case cases[] = {
      {"A B A B", {1, 2, 1, 2}, CapacityScreenStatus::NoEvidence},
      {"A B C B", {1, 2, 3, 2}, CapacityScreenStatus::Suspected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> islands;
    // The positions are an eighth of the period apart, which is where the confirmation looks for a
    // period of 4 MiB.
    for (std::size_t k = 0; k < 4; ++k) islands.emplace_back(k * 512 * KiB, c.seeds[k]);
    SimulatedDevice device(8 * MiB, 512, Islands(4 * MiB, islands, 64 * KiB));
    const AnalyzeOptions options;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_EQ(run.result.estimated_real_bytes, c.status == CapacityScreenStatus::Suspected ? 4 * MiB : 0);
    ExpectWithinBudget(run, options, device.bytes_requested);
  }
}

TEST(TestCapacity, PeriodTooCloseToTheEndIsNotConfirmed) {
  // Content repeats every 7 MiB on an 8 MiB range: the sample at 7 MiB
  // repeats the one at 0, but four pairs 896 KiB apart do not fit in the
  // last MiB.
  SimulatedDevice device(8 * MiB, 512, RepeatingNoise(7 * MiB));
  const Screened run = Screen(device, AnalyzeOptions{});
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::NoEvidence);
  EXPECT_FALSE(run.result.fake_capacity_suspected);
  // The list must reach index 7 before it is read below. With a stride of 1 MiB that entry is the
  // sample at 7 MiB.
  ASSERT_GE(run.result.samples.size(), 8u);
  EXPECT_EQ(run.result.samples[7].offset, 7 * MiB);
  // The repeat is noted on the sample although its period was not confirmed; duplicate_of alone is
  // therefore no verdict.
  EXPECT_EQ(run.result.samples[7].duplicate_of, 0u);
}

TEST(TestCapacity, AtMostEightPeriodsAreTried) {
  // The same informative block at every MiB and zeros around it: each sample
  // repeats the first at a new period, and none is confirmed because the
  // second pair (64 KiB further on) is blank.  Only eight periods are tried,
  // four reads each.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> islands;
  for (std::uint64_t k = 0; k < 32; ++k) islands.emplace_back(k * 1 * MiB, 7);
  AnalyzeOptions options;
  options.sample_block_bytes = 4 * KiB;
  options.confirm_step_bytes = 64 * KiB;
  // The tail is read sector by sector, so its 64 sectors are 64 separate reads in the device's
  // log.
  const std::uint64_t tail_reads = 64;
  struct Case {
    std::uint64_t preferred_stride;
    std::uint64_t samples;
    std::uint64_t periods_tried;
  };
  // The large stride falls back to 32 MiB / 8 = 4 MiB: nine samples, seven repeats, all of them
  // tried, 9 + 28 + 64 = 101 reads. The 1 MiB stride gives 31 repeats, of which eight are tried:
  // 33 + 32 + 64 = 129 reads.
  for (const Case& c : {Case{1 * GiB, 9, 7}, Case{1 * MiB, 33, 8}}) {
    SCOPED_TRACE(c.samples);
    SimulatedDevice device(32 * MiB, 512, Islands(32 * MiB, islands, 4 * KiB));
    options.sample_stride_bytes = c.preferred_stride;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, CapacityScreenStatus::NoEvidence);
    ASSERT_EQ(run.result.samples.size(), c.samples);
    std::uint64_t duplicates = 0;
    // Comparing with 0 picks the samples that repeat the first block, since samples without a twin
    // hold kNoOffset.
    for (const CapacitySample& sample : run.result.samples) duplicates += sample.duplicate_of == 0;
    EXPECT_EQ(duplicates, c.samples - 2);  // all but the first and the blank last one
    EXPECT_EQ(device.reads.size(), c.samples + 4 * c.periods_tried + tail_reads);
  }
}

TEST(TestCapacity, OneUnreadableTailSector) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(0));
  FaultyReader reader(device);
  // The tenth sector from the end. It lies in the 64 tail sectors and also in the last 64 KiB
  // sample, so a single bad sector is met in two phases.
  const std::uint64_t bad = 16 * MiB - 10 * 512;
  reader.FailAt(bad, 512);
  const Screened run = Screen(reader, AnalyzeOptions{});
  // A read failure is a verdict, not a failure of the call: the function returns true with status
  // ReadError.
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::ReadError);
  EXPECT_EQ(run.result.detail, L"存在读取失败，不能据此认定扩容或正常容量");
  EXPECT_FALSE(run.result.completed);
  // The other tail sectors are still read one by one, so the list names exactly the bad one.
  EXPECT_EQ(run.result.unreadable_sector_offsets, std::vector<std::uint64_t>{bad});
  EXPECT_EQ(Codes(run.issues), (std::vector{IssueCode::ReadFailed, IssueCode::CapacityHeuristicOnly,
                                            IssueCode::CapacityTailUnreadable}));
  EXPECT_EQ(run.issues[0].detail, run.result.detail);
  EXPECT_EQ(run.issues[2].severity, Severity::Warning);
  EXPECT_EQ(run.issues[2].detail, L"分区或设备尾部存在不可读扇区");
  // The last sample covers the bad sector too: recorded as failed, with the reader's text.
  const CapacitySample& last = run.result.samples.back();
  EXPECT_FALSE(last.read_ok);
  EXPECT_EQ(last.error, L"模拟读取失败");
  EXPECT_EQ(last.hash, 0u);
}

TEST(TestCapacity, FailedSampleReadsDoNotStopThePass) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(4 * MiB));
  FaultyReader reader(device);
  // The stride is 2 MiB, so this hits the second sample. The third, at 4 MiB, must still be taken
  // and still be recognised as a repeat of the first.
  reader.FailAt(2 * MiB);
  const Screened run = Screen(reader, AnalyzeOptions{});
  EXPECT_TRUE(run.ok);
  // A failed read outranks the confirmed repeat.
  EXPECT_EQ(run.result.status, CapacityScreenStatus::ReadError);
  // The evidence is kept next to the ReadError status, so a caller that looks at the status alone
  // would miss the suspicion.
  EXPECT_TRUE(run.result.fake_capacity_suspected);
  EXPECT_EQ(run.result.estimated_real_bytes, 4 * MiB);
  ASSERT_EQ(run.result.samples.size(), 3u);
  EXPECT_FALSE(run.result.samples[1].read_ok);
  // This list is for tail sectors; a failed sample is recorded on the sample itself.
  EXPECT_TRUE(run.result.unreadable_sector_offsets.empty());
  EXPECT_EQ(Codes(run.issues), (std::vector{IssueCode::ReadFailed, IssueCode::CapacityHeuristicOnly}));
}

TEST(TestCapacity, CancelDuringASampleRead) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(0));
  FaultyReader reader(device);
  std::atomic<bool> cancel{false};
  reader.CancelAt(&cancel, 4 * MiB);  // the third sample
  AnalyzeOptions options;
  options.cancel = &cancel;
  const Screened run = Screen(reader, options);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::Cancelled);
  EXPECT_EQ(run.result.detail, L"容量筛查已取消，未形成完整结论");
  EXPECT_EQ(run.error, run.result.detail);
  EXPECT_FALSE(run.result.completed);
  // The third block was being read when the flag went up, and it is dropped instead of being
  // recorded.
  EXPECT_EQ(run.result.samples.size(), 2u);
  // A cancelled run carries this one issue and not the general heuristic note.
  ASSERT_EQ(Codes(run.issues), std::vector{IssueCode::Cancelled});
  EXPECT_EQ(run.issues[0].severity, Severity::Warning);
  EXPECT_EQ(run.issues[0].detail, run.result.detail);
  EXPECT_EQ(reader.Calls(), 3u);  // nothing is read after the flag is seen
}

TEST(TestCapacity, CancelBeforeTheStart) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(0));
  std::atomic<bool> cancel{true};
  AnalyzeOptions options;
  options.cancel = &cancel;
  const Screened run = Screen(device, options);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::Cancelled);
  // A shorter text than for a run cancelled midway, and without an issue, because no screening had
  // begun.
  EXPECT_EQ(run.result.detail, L"容量筛查已取消");
  EXPECT_EQ(run.error, L"容量筛查已取消");
  EXPECT_TRUE(run.issues.empty());
  EXPECT_TRUE(device.reads.empty());
}

TEST(TestCapacity, ProgressTexts) {
  SimulatedDevice device(1 * GiB, 512, RepeatingNoise(0));
  AnalyzeOptions options;
  // The range holds more than two of these strides, so the value is used as given: 1 GiB / 64 MiB
  // = 16 samples plus the last position.
  options.sample_stride_bytes = 64 * MiB;
  std::vector<std::wstring> texts;
  options.progress = [&](const std::wstring& text) { texts.push_back(text); };
  const Screened run = Screen(device, options);
  ASSERT_EQ(run.result.samples.size(), 17u);
  // One text at the start, then one after every eighth sample; the seventeenth does not trigger
  // another.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"只读容量筛查（不写入设备）", L"只读采样点: 8", L"只读采样点: 16"}));
}

// An exception from the callback must not leave TestCapacity. Both kinds end as ReadError with a
// false return, but they are told apart by their texts.
TEST(TestCapacity, ThrowingProgressCallbacks) {
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(0));
  AnalyzeOptions options;
  options.progress = [](const std::wstring&) { throw std::runtime_error("callback"); };
  Screened run = Screen(device, options);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::ReadError);
  EXPECT_FALSE(run.result.completed);
  EXPECT_EQ(run.result.detail, L"容量筛查异常中止");
  EXPECT_EQ(run.error, L"容量筛查异常中止");

  // Not derived from std::exception, so it takes another path: the error argument gets its own
  // text and the detail stays empty.
  options.progress = [](const std::wstring&) { throw 7; };
  run = Screen(device, options);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::ReadError);
  EXPECT_EQ(run.error, L"容量筛查回调异常");
  EXPECT_EQ(run.result.detail, L"");
}

TEST(TestCapacity, RangeOfOneBlockAndOfEightSectors) {
  struct Case {
    const char* name;
    std::uint64_t declared;
    std::uint64_t block;  // the sample size that results
    std::uint64_t tail_sectors;
  };
  // The block shrinks to the range when the range is smaller, as with the 4096 bytes of the second
  // case. The tail is at most 64 sectors and never more than the range holds.
  const Case cases[] = {
      {"one block", 64 * KiB, 64 * KiB, 64},
      {"eight sectors", 8 * 512, 8 * 512, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t start = 1 * MiB;
    SimulatedDevice device(4 * MiB, 512, RepeatingNoise(0));
    // The range begins 1 MiB into the device, which shows that sample and tail offsets are
    // absolute and not relative to the scope.
    const Screened run = Screen(device, AnalyzeOptions{}, {start, c.declared, 0});
    EXPECT_TRUE(run.ok);
    ASSERT_EQ(run.result.samples.size(), 1u);
    EXPECT_EQ(run.result.samples[0].offset, start);
    ASSERT_EQ(device.reads.size(), 1 + c.tail_sectors);
    EXPECT_EQ(device.reads[0], std::make_pair(start, c.block));
    // The tail starts so that it ends with the range, not with the device: for one block that is
    // 32 KiB before the end of the range.
    EXPECT_EQ(device.reads[1].first, start + c.declared - c.tail_sectors * 512);
    EXPECT_EQ(device.reads.back(), std::make_pair(start + c.declared - 512, std::uint64_t{512}));
    EXPECT_EQ(run.result.bytes_read, c.block + c.tail_sectors * 512);
    EXPECT_TRUE(run.result.completed);
    // One informative sample proves nothing either way.
    EXPECT_EQ(run.result.status, CapacityScreenStatus::Inconclusive);
    EXPECT_EQ(run.result.scope_start_bytes, start);
  }
}

TEST(TestCapacity, ByteBudgetIsNeverExceeded) {
  // The plan follows the budget (half of it for the sampling pass), so a
  // tight budget changes the stride as well as cutting the run short.
  struct Case {
    const char* name;
    std::uint64_t block;
    std::uint64_t budget;
    CapacityScreenStatus status;
    bool completed;
    std::uint64_t bytes_read;
  };
  // In the first case the 511 bytes left do not even buy one tail sector. In the last, three
  // samples and eight confirmation reads take 44 of 72 KiB, and the remaining 28 KiB are less than
  // the 32 KiB tail, so the verdict stands while completed is false.
  const Case cases[] = {
      {"one block: the second sample finds it spent", 64 * KiB, 64 * KiB + 511, CapacityScreenStatus::Inconclusive,
       false, 64 * KiB},
      {"three blocks: two samples and the tail", 64 * KiB, 3 * 64 * KiB, CapacityScreenStatus::NoEvidence, true,
       2 * 64 * KiB + 64 * 512},
      {"runs out in the tail after the confirmation", 4 * KiB, 72 * KiB, CapacityScreenStatus::Suspected, false,
       72 * KiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDevice device(16 * MiB, 512, RepeatingNoise(4 * MiB));
    AnalyzeOptions options;
    options.sample_block_bytes = c.block;
    options.read_budget_bytes = c.budget;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_EQ(run.result.completed, c.completed);
    EXPECT_EQ(run.result.bytes_read, c.bytes_read);
    ExpectWithinBudget(run, options, device.bytes_requested);
    if (c.status == CapacityScreenStatus::Inconclusive) {
      EXPECT_EQ(run.result.detail, L"达到读取量或耗时限制，证据不足");
    }
  }

  // A sweep of budgets, each cutting the run at another read.
  for (std::uint64_t budget = 4 * KiB; budget <= 160 * KiB; budget += 3 * KiB + 511) {
    SCOPED_TRACE(budget);
    SimulatedDevice device(16 * MiB, 512, RepeatingNoise(4 * MiB));
    AnalyzeOptions options;
    options.sample_block_bytes = 4 * KiB;
    options.read_budget_bytes = budget;
    const Screened run = Screen(device, options);
    EXPECT_TRUE(run.ok);
    ExpectWithinBudget(run, options, device.bytes_requested);
    // A run cut short without a confirmed period has to say that a limit was reached, not that
    // nothing was found.
    if (!run.result.completed && run.result.status != CapacityScreenStatus::Suspected) {
      EXPECT_EQ(run.result.detail, L"达到读取量或耗时限制，证据不足");
    }
  }
}

TEST(TestCapacity, TimeBudgetOnTheMonotonicClock) {
  // A clock that advances 10 ms at every look: the budget of 45 ms lasts for
  // the start and four reads.
  SimulatedDevice device(16 * MiB, 512, RepeatingNoise(0));
  AnalyzeOptions options;
  options.time_budget_ms = 45;
  std::uint64_t now = 1000;
  // The first look returns 1010 and sets the start. The looks before the four reads show 10, 20,
  // 30 and 40 ms elapsed; the next shows 50, which is over 45.
  const Screened run = Screen(device, options, {}, [&] { return now += 10; });
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.result.status, CapacityScreenStatus::Inconclusive);
  EXPECT_EQ(run.result.detail, L"达到读取量或耗时限制，证据不足");
  EXPECT_FALSE(run.result.completed);
  EXPECT_EQ(device.reads.size(), 4u);
  // All four reads were samples, so the time ran out before the tail and no tail sector was read.
  EXPECT_EQ(run.result.samples.size(), 4u);
  EXPECT_EQ(Codes(run.issues), std::vector{IssueCode::CapacityHeuristicOnly});

  // A clock that stands still never runs out.
  SimulatedDevice again(16 * MiB, 512, RepeatingNoise(0));
  // Same device and options: without elapsed time the 45 ms budget has no effect and the run
  // completes.
  const Screened still = Screen(again, options, {}, [] { return std::uint64_t{5}; });
  EXPECT_TRUE(still.result.completed);
  EXPECT_EQ(still.result.status, CapacityScreenStatus::NoEvidence);
}

// Images made by the fixture script: a random file repeated four times, all
// zeros, and random data throughout.
TEST(TestCapacityOnImages, RepeatedZeroAndRandomImages) {
  struct Case {
    const wchar_t* image;
    CapacityScreenStatus status;
    std::wstring detail;
  };
  const Case cases[] = {
      {L"capacity_repeat.img", CapacityScreenStatus::Suspected,
       L"多组不同数据块支持相同重复周期；估算值只是候选映射周期，需写入验证"},
      {L"capacity_zero.img", CapacityScreenStatus::Inconclusive, L"有效内容样本不足，无法判定真实容量"},
      {L"capacity_random.img", CapacityScreenStatus::NoEvidence, L"未发现扩容迹象；只读筛查不能证明容量真实"},
  };
  std::vector<std::uint8_t> unit;
  // Checked apart from reading it, so a missing fixture is reported as such and not as a read
  // error.
  ASSERT_TRUE(testing::FixtureExists(L"capacity_unit.bin"));
  ASSERT_TRUE(testing::ReadFileBytes(testing::FixturePath(L"capacity_unit.bin"), &unit));
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.image));
    ASSERT_TRUE(testing::FixtureExists(c.image));
    FileReader reader;
    ASSERT_TRUE(reader.Open(testing::FixturePath(c.image), nullptr));
    const AnalyzeOptions options;
    const Screened run = Screen(reader, options);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.result.status, c.status);
    EXPECT_EQ(run.result.detail, c.detail);
    EXPECT_TRUE(run.result.completed);
    EXPECT_LE(run.result.bytes_read, options.read_budget_bytes);
    if (c.status == CapacityScreenStatus::Suspected) {
      // The wrap equals the length of the random file that the image repeats, which is taken from
      // the fixture itself so that no size is fixed here.
      EXPECT_EQ(run.result.estimated_real_bytes, unit.size());
      EXPECT_EQ(reader.Size(), 4 * unit.size());
    }
  }
}

}  // namespace
}  // namespace qorvex
