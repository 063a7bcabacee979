// The time-out field, the write-verification offer, the identity comparison
// and the write progress as the window shows it.
#include <gtest/gtest.h>

#include "app/tasks/task_checks.h"
#include "app/tasks/write_progress.h"
#include "tests/app/sample_target.h"

namespace {

using qorvex::CapacityScreenResult;
using qorvex::CapacityScreenStatus;
using qorvex::CapacityTestTarget;
using qorvex::CapacityWritePhase;
using qorvex::CapacityWriteProgress;

TEST(TimeoutField, AcceptsWholeNumbersFrom100To600000) {
  // The number must reach the end of the text. Leading blanks and a plus sign are skipped as
  // wcstol does, but "250 " and "12a" leave characters over and are refused, and "0x200" stops at
  // the x because the base is 10. Both limits belong to the range: 100 and 600000 pass, 99 and
  // 600001 do not. Twenty nines overflow and must end as refused, not as a wrapped number that
  // happens to fit.
  const struct {
    const wchar_t* text;
    std::optional<std::uint32_t> value;
  } cases[] = {
      {L"99", std::nullopt},    {L"100", 100},          {L"600000", 600000}, {L"600001", std::nullopt},
      {L"12a", std::nullopt},   {L"", std::nullopt},    {L"5000", 5000},     {L"  250", 250},
      {L"+300", 300},           {L"-100", std::nullopt}, {L"250 ", std::nullopt}, {L"0x200", std::nullopt},
      {L"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTimeoutMs(c.text), c.value) << "'" << testing::PrintToString(std::wstring(c.text)) << "'";
  }
  // An embedded NUL: the text does not end where wcstol stops.
  EXPECT_EQ(ParseTimeoutMs(std::wstring(L"100\0" L"9", 5)), std::nullopt);
}

// Sets the two screening fields that the offer depends on and leaves the others at their defaults.
CapacityScreenResult Screening(CapacityScreenStatus status, bool completed) {
  CapacityScreenResult result;
  result.status = status;
  result.completed = completed;
  return result;
}

TEST(WriteVerificationOffer, OnlyForACompleteSuspectedRevalidatedDiskRun) {
  // The first row is the one combination that qualifies. The others differ from it in exactly one
  // column, so a failing row names the condition that is no longer checked. A new condition needs
  // a column and a row of its own.
  const struct {
    const char* name;
    CapacityScreenStatus status;
    bool completed, is_image, cancelled, revalidated, eligible;
  } cases[] = {
      {"suspected disk, re-validated", CapacityScreenStatus::Suspected, true, false, false, true, true},
      {"incomplete screening", CapacityScreenStatus::Suspected, false, false, false, true, false},
      {"no evidence", CapacityScreenStatus::NoEvidence, true, false, false, true, false},
      {"inconclusive", CapacityScreenStatus::Inconclusive, true, false, false, true, false},
      {"an image", CapacityScreenStatus::Suspected, true, true, false, true, false},
      {"cancelled", CapacityScreenStatus::Suspected, true, false, true, true, false},
      {"identity not re-validated", CapacityScreenStatus::Suspected, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsWriteVerificationEligible(Screening(c.status, c.completed), c.is_image, c.cancelled, c.revalidated),
              c.eligible)
        << c.name;
  }
}

TEST(SameTestTarget, EveryFieldCountsAndTextsCompareExactly) {
  const CapacityTestTarget base = app_testing::SampleUsbTarget(3);
  EXPECT_TRUE(IsSameTestTarget(base, base));
  const struct {
    const char* name;
    void (*change)(CapacityTestTarget&);
  } changes[] = {
      {"disk number", [](CapacityTestTarget& t) { t.disk_number = 4; }},
      {"device path case", [](CapacityTestTarget& t) { t.device_path[4] = L'U'; }},
      {"instance id case", [](CapacityTestTarget& t) { t.device_instance_id[0] = L'u'; }},
      {"arrival time", [](CapacityTestTarget& t) { t.arrival_time += 1; }},
      {"model", [](CapacityTestTarget& t) { t.model += L" "; }},
      {"serial", [](CapacityTestTarget& t) { t.serial += L"1"; }},
      {"declared bytes", [](CapacityTestTarget& t) { t.declared_bytes -= 512; }},
      {"logical sector", [](CapacityTestTarget& t) { t.logical_sector_size = 4096; }},
      {"physical sector", [](CapacityTestTarget& t) { t.physical_sector_size = 4096; }},
      {"one volume fewer", [](CapacityTestTarget& t) { t.volume_paths.pop_back(); }},
      {"volume path case", [](CapacityTestTarget& t) { t.volume_paths[0][4] = L'v'; }},
  };
  for (const auto& c : changes) {
    CapacityTestTarget other = base;
    c.change(other);
    // Compared in both directions because a volume list that lost its last path is a prefix of the
    // other: a loop over the shorter list alone would find no difference.
    EXPECT_FALSE(IsSameTestTarget(base, other)) << c.name;
    EXPECT_FALSE(IsSameTestTarget(other, base)) << c.name;
  }
}

TEST(WriteProgress, PercentagesRunFrom0To50WritingAnd50To100Verifying) {
  // Each phase fills half of the bar, and the share is cut off, not rounded: 499 of 1000 is 24.95
  // and gives 24; verifying 999 of 1000 is 50 + 49.95 and gives 99, so 100 appears only at the
  // true end. More done than total stays at the phase's upper limit. In the last row, done * 50
  // would overflow 64 bits, and a double would round both counts to the same value and give 50
  // instead of 49.
  const struct {
    CapacityWritePhase phase;
    std::uint64_t done, total;
    std::int32_t percent;
  } cases[] = {
      {CapacityWritePhase::Writing, 0, 1000, 0},
      {CapacityWritePhase::Writing, 499, 1000, 24},
      {CapacityWritePhase::Writing, 500, 1000, 25},
      {CapacityWritePhase::Writing, 1000, 1000, 50},
      {CapacityWritePhase::Writing, 2000, 1000, 50},
      {CapacityWritePhase::Verifying, 0, 1000, 50},
      {CapacityWritePhase::Verifying, 999, 1000, 99},
      {CapacityWritePhase::Verifying, 1000, 1000, 100},
      // A disk of size 0: nothing within the phase.
      {CapacityWritePhase::Writing, 0, 0, 0},
      {CapacityWritePhase::Verifying, 0, 0, 50},
      // Integer part of the share also for counts near the top of 64 bits.
      {CapacityWritePhase::Writing, ~0ull - 1, ~0ull, 49},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WriteProgressPercent({c.phase, c.done, c.total}), c.percent) << c.done << " / " << c.total;
  }
}

TEST(WriteProgress, TextsInBothLanguages) {
  // The counts are shown as raw bytes, done before total, without grouping or units; the phase
  // selects the leading words.
  EXPECT_EQ(WriteProgressText({CapacityWritePhase::Writing, 1048576, 2097152}, false),
            L"整盘覆盖写入: 1048576 / 2097152 字节");
  EXPECT_EQ(WriteProgressText({CapacityWritePhase::Verifying, 5, 10}, false), L"回读校验: 5 / 10 字节");
  EXPECT_EQ(WriteProgressText({CapacityWritePhase::Writing, 1048576, 2097152}, true),
            L"Overwriting whole disk: 1048576 / 2097152 bytes");
  EXPECT_EQ(WriteProgressText({CapacityWritePhase::Verifying, 5, 10}, true), L"Verifying: 5 / 10 bytes");
}

TEST(WriteProgress, OneUpdatePer100MsPlusPhaseChangesAndPhaseEnds) {
  // The steps share one throttle, so their order and times matter. After the post at 5000 the next
  // is due at 5100. Reaching the total at 5160 posts although only 60 ms have passed, and so does
  // the new phase at 5161. That post restarts the interval: 5200 is 39 ms later and is dropped,
  // 5261 is exactly 100 ms later and goes out.
  const struct {
    CapacityWritePhase phase;
    std::uint64_t done;
    std::uint64_t now;
    bool posts;
  } steps[] = {
      {CapacityWritePhase::Writing, 0, 5000, true},     // the first report always posts
      {CapacityWritePhase::Writing, 10, 5050, false},   // 50 ms later
      {CapacityWritePhase::Writing, 20, 5099, false},
      {CapacityWritePhase::Writing, 30, 5100, true},    // 100 ms after the last post
      {CapacityWritePhase::Writing, 40, 5150, false},
      {CapacityWritePhase::Writing, 100, 5160, true},   // the phase's end
      {CapacityWritePhase::Verifying, 0, 5161, true},   // phase change
      {CapacityWritePhase::Verifying, 50, 5200, false},
      {CapacityWritePhase::Verifying, 60, 5261, true},
      {CapacityWritePhase::Verifying, 100, 5262, true},  // the end
  };
  // The argument selects English, which is why the texts below are compared with those built with
  // true.
  WriteProgressThrottle throttle(true);
  for (const auto& step : steps) {
    // The total is 100 in all steps, so a row with done = 100 is the end of its phase.
    const auto status = throttle.Next({step.phase, step.done, 100}, step.now);
    EXPECT_EQ(status.has_value(), step.posts) << "at " << step.now;
    if (status) {
      // A posted status must describe the report just passed in, not one held back earlier.
      EXPECT_EQ(status->percent, WriteProgressPercent({step.phase, step.done, 100}));
      EXPECT_EQ(status->text, WriteProgressText({step.phase, step.done, 100}, true));
    }
  }
}

// Tick 0 is a valid time, so a last-post time of 0 cannot serve as the mark for "nothing posted
// yet": the difference would be 0 ms and the first report would be lost. The second call, 1 ms
// later, shows that the post at 0 did count.
TEST(WriteProgress, TheFirstReportPostsEvenAtTickZero) {
  WriteProgressThrottle throttle(false);
  EXPECT_TRUE(throttle.Next({CapacityWritePhase::Writing, 0, 100}, 0).has_value());
  EXPECT_FALSE(throttle.Next({CapacityWritePhase::Writing, 1, 100}, 1).has_value());
}

}  // namespace
