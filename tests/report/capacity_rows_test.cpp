/*
 * Pins the rows that BuildCapacityRows and BuildWriteVerificationRows make from a result: their
 * keys, order, texts, states and severities. Each test fills in a result or takes a sample one,
 * builds the rows in memory and reads them by index or, through FindRow, by key. The key lists
 * matter as much as the texts, because record rows are put in between the fixed rows and move
 * those that follow. State and severity are checked apart, since a check that has not run can
 * still carry Error severity.
 */
#include "report/capacity_rows.h"

#include <gtest/gtest.h>

#include "report/text_report.h"
#include "tests/report/row_lookup.h"
#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

using State = ResultRowState;
constexpr auto kEn = ReportLanguage::English;
using testing::FindRow;
using testing::RowKeys;

// A default result still yields the three checks, the scope and the limit, so a report shows that
// nothing was screened instead of leaving the section out.
TEST(BuildCapacityRows, NotRunGivesExactlyFiveRows) {
  const auto rows = BuildCapacityRows(CapacityScreenResult{}, 512, kEn);
  // Asserts the keys first, because the code below indexes rows[0] to rows[4] and must not go on
  // with a shorter list.
  ASSERT_EQ(RowKeys(rows), (std::vector<std::wstring>{L"check.capacity", L"check.sample_reads", L"check.tail_reads",
                                                   L"capacity.scope", L"capacity.limit"}));
  for (const ResultRow& row : rows) EXPECT_EQ(row.group, L"Capacity / reads");
  EXPECT_EQ(rows[0].item, L"Capacity anomaly evidence");
  EXPECT_EQ(rows[0].result, L"Not run");
  EXPECT_EQ(rows[0].state, State::NotRun);
  EXPECT_EQ(rows[0].severity, Severity::Warning);
  // The two read checks carry Error severity even when not run, unlike the capacity verdict above,
  // which carries Warning.
  for (int i : {1, 2}) {
    EXPECT_EQ(rows[i].result, L"Not run");
    EXPECT_EQ(rows[i].state, State::NotRun);
    EXPECT_EQ(rows[i].severity, Severity::Error);
  }
  EXPECT_EQ(rows[3].item, L"Sampled scope");
  // The scope reads as start offset plus length: the part before the plus sign is a position with
  // its LBA, the part after it a size. Both are zero here.
  EXPECT_EQ(rows[3].result, L"0 bytes / 0x0 / LBA 0 + 0.00 GiB (0 bytes)");
  EXPECT_EQ(rows[3].state, State::Information);
  EXPECT_EQ(rows[4].result,
            L"Read-only sampling cannot prove real capacity; unreadable records do not alone confirm physical bad "
            L"sectors.");
}

// Only row 0, the verdict, is compared. Status 1 appears twice because its verdict also depends on
// completed: None and Clear when the run finished, Incomplete when it did not. Status 4 is the one
// case here that raises the severity to Error.
TEST(BuildCapacityRows, VerdictPerStatus) {
  struct Case {
    std::uint32_t status;
    bool completed;
    const wchar_t* result;
    State state;
    Severity severity;
  } cases[] = {
      {0, true, L"Not run", State::NotRun, Severity::Warning},
      {1, true, L"None", State::Clear, Severity::Warning},
      {1, false, L"Incomplete", State::Incomplete, Severity::Warning},
      {2, true, L"Suspicious capacity", State::Problem, Severity::Warning},
      {3, true, L"Inconclusive", State::Incomplete, Severity::Warning},
      {4, false, L"Read errors; inconclusive", State::Problem, Severity::Error},
      {5, false, L"Cancelled; incomplete", State::Incomplete, Severity::Warning},
      {17, true, L"", State::Incomplete, Severity::Warning},
  };
  for (const Case& c : cases) {
    CapacityScreenResult result;
    // The cast lets the table hold 17, for which the verdict text is empty and the state
    // Incomplete, so such a value is not reported as Clear.
    result.status = static_cast<CapacityScreenStatus>(c.status);
    result.completed = c.completed;
    // Takes a copy of the row, which stays valid after the returned list is gone.
    const ResultRow row = BuildCapacityRows(result, 512, kEn)[0];
    EXPECT_EQ(row.result, c.result) << c.status;
    EXPECT_EQ(row.state, c.state) << c.status;
    EXPECT_EQ(row.severity, c.severity) << c.status;
  }
}

// An empty list of failures means None only if the screening finished. With completed false, the
// same empty lists turn all three checks to Incomplete, since the unread part could still hold
// failures.
TEST(BuildCapacityRows, EmptyListsFollowCompletion) {
  CapacityScreenResult result;
  result.status = CapacityScreenStatus::NoEvidence;
  result.completed = true;
  auto rows = BuildCapacityRows(result, 512, kEn);
  EXPECT_EQ(FindRow(rows, L"check.sample_reads").result, L"None");
  EXPECT_EQ(FindRow(rows, L"check.tail_reads").state, State::Clear);
  result.completed = false;
  rows = BuildCapacityRows(result, 512, kEn);
  EXPECT_EQ(rows[0].result, L"Incomplete");
  EXPECT_EQ(FindRow(rows, L"check.sample_reads").result, L"Incomplete");
  EXPECT_EQ(FindRow(rows, L"check.tail_reads").state, State::Incomplete);
}

TEST(BuildCapacityRows, SuspectedWithPeriodAndDetail) {
  CapacityScreenResult result;
  result.status = CapacityScreenStatus::Suspected;
  result.estimated_real_bytes = 8589934592ull;
  EXPECT_EQ(BuildCapacityRows(result, 512, kEn)[0].result,
            L"Suspicious capacity; candidate period (not verified capacity): 8.00 GiB (8589934592 bytes)");
  result.detail = L"周期已确认";
  EXPECT_EQ(BuildCapacityRows(result, 512, ReportLanguage::Chinese)[0].result,
            L"疑似扩容；候选重复周期（非真实容量）：8.00 GiB (8589934592 字节)；周期已确认");
}

// Record keys end in the sample's index in the list, not in a running count, so the rows for
// samples 2, 4, 5 and 9 keep those numbers. They stand in sample order, repeats among failures,
// ahead of the check.sample_reads row; the unreadable sectors follow check.tail_reads and are
// numbered from 0.
TEST(BuildCapacityRows, SampleEvidenceKeepsSamplePositions) {
  CapacityScreenResult result;
  result.status = CapacityScreenStatus::Inconclusive;
  for (std::uint64_t i = 0; i < 10; ++i) {
    CapacitySample sample;
    sample.offset = i * 1048576;
    // Samples 2, 5, 7 and 9 fail. Under the Inconclusive status sample 7, having no error text,
    // gets no row and is not counted, which is why check.sample_reads expects 3 and not 4.
    sample.read_ok = !(i == 2 || i == 5 || i == 9 || i == 7);
    if (!sample.read_ok && i != 7) sample.error = L"设备未就绪";  // sample 7 failed without a text
    if (i == 4) sample.duplicate_of = 0;
    result.samples.push_back(sample);
  }
  // Two neighbouring 512-byte sectors, LBA 20479 and 20480; each gets its own row and both count
  // in check.tail_reads.
  result.unreadable_sector_offsets = {10485248, 10485760};
  const auto rows = BuildCapacityRows(result, 512, kEn);
  EXPECT_EQ(RowKeys(rows),
            (std::vector<std::wstring>{L"check.capacity", L"record.capacity_read.2", L"record.capacity_duplicate.4",
                                       L"record.capacity_read.5", L"record.capacity_read.9", L"check.sample_reads",
                                       L"check.tail_reads", L"record.unreadable_sector.0",
                                       L"record.unreadable_sector.1", L"capacity.scope", L"capacity.limit"}));
  const ResultRow& failure = FindRow(rows, L"record.capacity_read.2");
  EXPECT_EQ(failure.item, L"Sample read failure offset");
  // 2 * 1048576 = 2097152, and 2097152 / 512 = LBA 4096. The full-width semicolon before the error
  // text is expected in English as well.
  EXPECT_EQ(failure.result, L"2097152 bytes / 0x200000 / LBA 4096；设备未就绪");
  EXPECT_EQ(failure.state, State::Problem);
  EXPECT_EQ(failure.severity, Severity::Error);
  const ResultRow& duplicate = FindRow(rows, L"record.capacity_duplicate.4");
  EXPECT_EQ(duplicate.result,
            L"4194304 bytes / 0x400000 / LBA 8192; repeats content at: 0 bytes / 0x0 / LBA 0 (sample evidence only)");
  EXPECT_EQ(duplicate.state, State::Information);
  EXPECT_EQ(duplicate.severity, Severity::Warning);
  EXPECT_EQ(FindRow(rows, L"check.sample_reads").result, L"3");
  EXPECT_EQ(FindRow(rows, L"check.sample_reads").state, State::Problem);
  EXPECT_EQ(FindRow(rows, L"check.tail_reads").result, L"2");
  EXPECT_EQ(FindRow(rows, L"record.unreadable_sector.1").result, L"10485760 bytes / 0xA00000 / LBA 20480");
}

// Under the ReadError status a failure is listed and counted even without an error text, the
// opposite of sample 7 in the test above.
TEST(BuildCapacityRows, ReadErrorListsFailuresWithoutText) {
  CapacityScreenResult result;
  result.status = CapacityScreenStatus::ReadError;
  CapacitySample failed;
  failed.offset = 1000;
  failed.duplicate_of = 0;  // a failed sample never also counts as a repeat
  result.samples = {failed};
  const auto rows = BuildCapacityRows(result, 512, kEn);
  EXPECT_EQ(RowKeys(rows)[1], L"record.capacity_read.0");
  // Offset 1000 is not a multiple of 512, so the LBA part is left out. The separator stays
  // although the error text after it is empty.
  EXPECT_EQ(rows[1].result, L"1000 bytes / 0x3E8；");
  EXPECT_EQ(FindRow(rows, L"check.sample_reads").result, L"1");
  // Four fixed checks and notes, the verdict and one failure make six, so no repeat row was added
  // for the same sample.
  EXPECT_EQ(rows.size(), 6u);
}

// The same offset gives another LBA when sectors are larger: 1048576 / 4096 = 256, where 512-byte
// sectors would give 2048. The length does not depend on the sector size: 524288000 / 1073741824
// rounds to 0.49 GiB.
TEST(BuildCapacityRows, ScopeUsesSectorSizeForLba) {
  const auto rows = BuildCapacityRows(testing::SampleScreening(), 4096, kEn);
  EXPECT_EQ(FindRow(rows, L"capacity.scope").result,
            L"1048576 bytes / 0x100000 / LBA 256 + 0.49 GiB (524288000 bytes)");
  EXPECT_EQ(FindRow(rows, L"check.capacity").result, L"Inconclusive；时间预算用尽");
}

// Clear needs the Passed status and verified bytes that reach the declared size. With no first
// error offset set, the list ends after the coverage row.
TEST(BuildWriteVerificationRows, CleanPass) {
  CapacityWriteResult result;
  result.status = CapacityWriteStatus::Passed;
  result.declared_bytes = result.written_bytes = result.verified_bytes = 16777216;
  const auto rows = BuildWriteVerificationRows(result, kEn);
  ASSERT_EQ(RowKeys(rows), (std::vector<std::wstring>{L"check.write_verification", L"write.coverage"}));
  EXPECT_EQ(rows[0].group, L"Write verification");
  EXPECT_EQ(rows[0].item, L"Whole-disk write / readback anomalies");
  EXPECT_EQ(rows[0].result, L"None");
  EXPECT_EQ(rows[0].state, State::Clear);
  EXPECT_EQ(rows[0].severity, Severity::Error);
  EXPECT_EQ(rows[1].item, L"Declared / written / verified bytes");
  EXPECT_EQ(rows[1].result, L"16777216 / 16777216 / 16777216");
  EXPECT_EQ(rows[1].state, State::Information);
}

// Outside a full pass the row carries the whole text of CapacityWriteResultToText instead of None.
// A passed status with zero declared bytes is Incomplete, since nothing was verified. Status 42
// gives Problem, whereas the unlisted capacity status 17 gives Incomplete.
TEST(BuildWriteVerificationRows, StatesAndFullTextOtherwise) {
  struct Case {
    std::uint32_t status;
    std::uint64_t declared, written, verified;
    State state;
  } cases[] = {
      {0, 0, 0, 0, State::NotRun},
      {1, 4096, 2048, 2048, State::Incomplete},  // passed, but short of the declared size
      {1, 0, 0, 0, State::Incomplete},
      {2, 4096, 4096, 1024, State::Problem},
      {3, 4096, 4096, 1024, State::Problem},
      {4, 4096, 4096, 0, State::Problem},
      {5, 4096, 0, 0, State::Problem},
      {6, 4096, 1024, 0, State::Incomplete},
      {7, 4096, 0, 0, State::Problem},
      {42, 4096, 0, 0, State::Problem},
  };
  for (const Case& c : cases) {
    CapacityWriteResult result;
    result.status = static_cast<CapacityWriteStatus>(c.status);
    result.declared_bytes = c.declared;
    result.written_bytes = c.written;
    result.verified_bytes = c.verified;
    const ResultRow row = BuildWriteVerificationRows(result, kEn)[0];
    EXPECT_EQ(row.state, c.state) << c.status;
    EXPECT_EQ(row.result, CapacityWriteResultToText(result, kEn)) << c.status;
  }
}

// BuildWriteVerificationRows is given no sector size, so the offset is shown in bytes and hex
// only: 4096 is 0x1000. Setting first_error_offset is what adds the third row.
TEST(BuildWriteVerificationRows, FirstErrorWithoutLba) {
  CapacityWriteResult result = testing::SampleWriteResult();
  result.first_error_offset = 4096;
  const auto rows = BuildWriteVerificationRows(result, ReportLanguage::Bilingual);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].key, L"write.first_error");
  EXPECT_EQ(rows[2].group, L"详细记录 / Details");
  EXPECT_EQ(rows[2].item, L"首个异常位置 / First error offset");
  EXPECT_EQ(rows[2].result, L"4096 bytes / 0x1000");
  EXPECT_EQ(rows[2].state, State::Problem);
  EXPECT_EQ(rows[2].severity, Severity::Error);
  EXPECT_EQ(rows[0].group, L"写入验证 / Write verification");
  // The bilingual row carries both whole texts.
  EXPECT_EQ(rows[0].result, CapacityWriteResultToText(result, ReportLanguage::Bilingual));
}

}  // namespace
}  // namespace qorvex
