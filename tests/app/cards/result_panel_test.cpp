/*
 * Checks the texts, tiles, tone and button states that DescribeResultPanel derives from a
 * ResultPanelInput, in English and in part in Chinese. The fixture owns one analysis, one
 * screening and one write result, and its input points at them; a test copies that input, changes
 * flags or the results behind the pointers, and compares the returned texts. Tables of cases cover
 * the order in which busy, failed, cancelled and finished states win over one another. The last
 * test builds its own write results and derives the first issue's severity through the report's
 * row functions, so tone and headline are checked against the same data.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/cards/result_panel.h"
#include "report/result_rows.h"
#include "tests/app/shown_result.h"

namespace {

using qorvex::CapacityScreenStatus;
using qorvex::CapacityWriteStatus;
using qorvex::PartitionStatus;
using qorvex::Severity;

// Cuts each wide character down to one char, which keeps ASCII readable and does not convert
// Chinese. It serves the failure messages alone; comparisons are made on the wide strings.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
// A case-sensitive substring search: "Overwritten" does not match "overwritten". The tests on
// unwritten disks depend on this when they look for a word that must be absent.
bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// Builds a partition with no findings, so a test adds exactly the issue it wants to see counted.
// Status and the two counts are the caller's; the rest describes a FAT32 volume with 512-byte
// sectors whose checks came out well.
qorvex::PartitionAnalysis Partition(PartitionStatus status, std::uint64_t files, std::uint64_t dirs) {
  qorvex::PartitionAnalysis p;
  p.status = status;
  p.analysis.file_count = files;
  p.analysis.dir_count = dirs;
  p.analysis.volume.type = qorvex::FileSystemKind::Fat32;
  p.analysis.volume.bytes_per_sector = 512;
  p.analysis.volume.structurally_valid = true;
  qorvex::Fat32Info fat;
  fat.fat_mirror_equal = true;
  fat.backup_boot_equal = true;
  fat.fsinfo_valid = true;
  // Assigned after the three flags are set, because fat is a local value and later changes to it
  // would not reach p.
  p.analysis.fs_details = fat;
  // The mirror result is held twice, in the FAT details above and in the integrity part. Both say
  // equal, so the two places do not contradict each other.
  p.analysis.integrity.fat_mirror_equal = true;
  p.analysis.capacity.status = CapacityScreenStatus::NoEvidence;
  return p;
}

// The baseline for the summary test. Its two completed partitions give 120 + 5 = 125 files and 14
// + 1 = 15 directories, the numbers expected on the tiles; changing a count here means changing
// those too.
qorvex::PartitionAnalysisReport CleanAnalysis() {
  qorvex::PartitionAnalysisReport report;
  report.completed = true;
  report.partitions.push_back(Partition(PartitionStatus::Completed, 120, 14));
  report.partitions.push_back(Partition(PartitionStatus::Completed, 5, 1));
  // Zero files and directories, so this partition leaves the sums alone and shows up through the
  // skipped count.
  qorvex::PartitionAnalysis skipped = Partition(PartitionStatus::Skipped, 0, 0);
  // A skipped partition's own findings are not counted.
  skipped.analysis.issues.push_back({qorvex::IssueCode::UnsupportedFileSystem, Severity::Warning, L"exFAT"});
  report.partitions.push_back(skipped);
  return report;
}

// GoogleTest constructs a new fixture for each test, so a test may change analysis_ or screening_
// freely without affecting the next one.
class ResultPanelTest : public ::testing::Test {
 protected:
  ResultPanelTest() {
    analysis_ = CleanAnalysis();
    screening_.status = CapacityScreenStatus::NoEvidence;
    // The ull suffix makes the shift 64 bits wide; 64 << 30 does not fit a 32-bit int. The value
    // is 64 GiB, shown as "64.00 GiB".
    screening_.declared_bytes = 64ull << 30;
    // 3 MiB plus half a MiB, which the tile must show as "3.50 MiB". The fraction makes the two
    // decimals visible in the test.
    screening_.bytes_read = 3 * 1048576 + 524288;
    screening_.informative_samples = 37;
    // The tile shows how many offsets are listed, here 2, not the offsets themselves.
    screening_.unreadable_sector_offsets = {4096, 8192};
    write_.status = CapacityWriteStatus::Cancelled;
    // Together with the Cancelled status this selects the wording about overwritten data; without
    // a started write the headline would say that no writes started.
    write_.destructive_write_started = true;
    // The input keeps addresses of the fixture's members, not copies. Copying a ResultPanelInput
    // therefore shares the results, and a later change to screening_ or analysis_ is seen through
    // inputs made earlier too.
    input_.screen_result = &screening_;
    input_.analysis_report = &analysis_;
    input_.write_result = &write_;
    input_.run_flags = {true, true, true};
    input_.english = true;
    input_.status_text = L"Reading sample 12 of 64";
    input_.last_error = L"Access denied";
    // Milliseconds; 12345 must appear as "12.3 s", with one decimal.
    input_.elapsed_ms = 12345;
  }
  // Returns a changed copy, so input_ stays the state before any result. The page and the stored
  // operation are separate arguments because a page may be open whose kind of result is not the
  // one stored, as with Screening and Analyze.
  ResultPanelInput Shown(ContentPage page, RunOperation shown) const {
    ResultPanelInput input = input_;
    input.page = page;
    input.has_result = true;
    input.shown_operation = shown;
    return input;
  }

  qorvex::PartitionAnalysisReport analysis_;
  qorvex::CapacityScreenResult screening_;
  qorvex::CapacityWriteResult write_;
  // has_result is not set here, so tests that use input_ directly get the state with no result,
  // although the three result pointers are already filled.
  ResultPanelInput input_;
};

TEST_F(ResultPanelTest, FixedLinesFollowThePageAndTheState) {
  ResultPanelInput input = input_;
  ResultPanelTexts panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.heading, L"Current analysis");
  EXPECT_EQ(panel.step_line, L"1 Select target   2 Analyze   3 Review report");
  EXPECT_EQ(panel.run_state, L"Not started");
  EXPECT_EQ(panel.mode_pill, L"Read-only mode");
  EXPECT_EQ(panel.section_heading, L"Start an analysis");
  EXPECT_EQ(panel.picker_accessible_name, L"Choose analysis target");
  EXPECT_EQ(panel.scope_note,
            L"Read-only FAT32/NTFS analysis (MBR/unpartitioned). GPT/exFAT can use independent capacity screening.");

  input.page = ContentPage::Screening;
  input.english = false;
  panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.heading, L"筛查结果");
  EXPECT_EQ(panel.step_line, L"① 选择目标    ② 只读筛查    ③ 查看报告");
  EXPECT_EQ(panel.section_heading, L"整盘只读容量筛查");
  EXPECT_EQ(panel.run_state, L"尚未开始");
  EXPECT_EQ(panel.picker_accessible_name, L"更换检测目标");

  // The same elapsed time is formatted for both languages: 12345 ms gives "12.3 s" and "12.3 秒".
  input = Shown(ContentPage::Analysis, RunOperation::Analyze);
  EXPECT_EQ(DescribeResultPanel(input).run_state, L"Current run · 12.3 s");
  input.english = false;
  EXPECT_EQ(DescribeResultPanel(input).run_state, L"本次结果 · 12.3 秒");

  // A finished analysis is still stored in this input. The running operation must win over it: the
  // state reads as in progress, and the pill follows running_operation, not shown_operation.
  input.busy = true;
  input.running_operation = RunOperation::WriteVerification;
  panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.run_state, L"正在检测");
  EXPECT_EQ(panel.mode_pill, L"覆盖验证中");
}

struct CaseRow {
  const char* name;
  // Held by value, so each row is a snapshot of its flags and texts, while its result pointers
  // still lead to the fixture.
  ResultPanelInput input;
  const wchar_t* headline;
  const wchar_t* text_part;
  BadgeTone tone;
};

TEST_F(ResultPanelTest, HeadlineTextAndToneByCase) {
  ResultPanelInput busy_read = input_;
  busy_read.busy = true;
  busy_read.running_operation = RunOperation::ScreenCapacity;
  // Copied from busy_read after its flags are set, so it is busy as well and differs in the
  // running operation alone.
  ResultPanelInput busy_write = busy_read;
  busy_write.running_operation = RunOperation::WriteVerification;
  ResultPanelInput failed_first = input_;
  failed_first.run_failed = true;
  ResultPanelInput failed_silently = failed_first;
  // With no error text to show, the panel must fall back to its general "Analysis failed" instead
  // of leaving the text empty.
  failed_silently.last_error.clear();
  ResultPanelInput failed_shown = Shown(ContentPage::Report, RunOperation::Analyze);
  failed_shown.run_failed = true;
  // A stored analysis and the Screening page: a failure flag does not replace
  // the invitation to screen.
  ResultPanelInput failed_hidden = Shown(ContentPage::Screening, RunOperation::Analyze);
  failed_hidden.run_failed = true;
  // screening_ still holds NoEvidence here. The cancelled flag must win, so that a partial run is
  // not presented as a finished one with nothing found.
  ResultPanelInput cancelled_read = Shown(ContentPage::Screening, RunOperation::ScreenCapacity);
  cancelled_read.run_cancelled = true;
  ResultPanelInput cancelled_write = Shown(ContentPage::Screening, RunOperation::WriteVerification);
  cancelled_write.run_cancelled = true;
  // A later status text (an export's) is not the write verification's verdict.
  ResultPanelInput exported = Shown(ContentPage::Screening, RunOperation::WriteVerification);
  // run_cancelled stays unset in this row, so the expected cancellation headline can come from
  // write_.status but not from the flag.
  exported.status_text = L"Exported TXT";
  const CaseRow cases[] = {
      {"idle, nothing yet", input_, L"Ready to start", L"Read-only analysis does not modify disk data.",
       BadgeTone::Info},
      {"busy reading", busy_read, L"Analysis in progress…", L"Reading sample 12 of 64", BadgeTone::Info},
      {"busy writing", busy_write, L"Whole-disk overwrite in progress", L"Reading sample 12 of 64",
       BadgeTone::Info},
      {"failure before any result", failed_first, L"Analysis incomplete", L"Access denied", BadgeTone::Error},
      {"failure without a text of its own", failed_silently, L"Analysis incomplete", L"Analysis failed",
       BadgeTone::Error},
      {"failure of the shown run", failed_shown, L"Analysis incomplete", L"Access denied", BadgeTone::Error},
      {"analysis stored, Screening page", failed_hidden, L"Whole-device screening not run",
       L"Start independent whole-device screening.", BadgeTone::Info},
      {"screening cancelled", cancelled_read, L"Cancelled; result incomplete",
       L"Partial results are not a completed check.", BadgeTone::Warning},
      {"write verification cancelled", cancelled_write, L"Verification cancelled; overwritten data cannot be restored",
       L"Overwritten data cannot be restored", BadgeTone::Warning},
      {"write verification, then an export", exported, L"Verification cancelled; overwritten data cannot be restored",
       L"Overwritten data cannot be restored", BadgeTone::Warning},
      {"screening shown", Shown(ContentPage::Screening, RunOperation::ScreenCapacity),
       L"No capacity anomaly evidence found", L"Read-only sampling cannot prove real capacity.", BadgeTone::Info},
      // A screening result stays a screening on the Analysis page too.
      {"screening on the Analysis page", Shown(ContentPage::Analysis, RunOperation::ScreenCapacity),
       L"No capacity anomaly evidence found", L"No whole-disk write verification was performed.",
       BadgeTone::Info},
      {"analysis shown", Shown(ContentPage::Analysis, RunOperation::Analyze), L"Analysis complete",
       L"No file system anomaly found in this run.", BadgeTone::Info},
  };
  // Headline and tone are compared whole, the text by one characteristic part, so the remaining
  // wording of the text may change without breaking a row.
  for (const CaseRow& c : cases) {
    SCOPED_TRACE(c.name);
    const ResultPanelTexts panel = DescribeResultPanel(c.input);
    EXPECT_EQ(panel.headline, c.headline);
    EXPECT_TRUE(Has(panel.text, c.text_part)) << Narrow(panel.text);
    EXPECT_EQ(panel.tone, c.tone);
  }
}

// Goes through the verdicts with run_cancelled unset. A Cancelled status alone gives an Info tone,
// whereas the run_cancelled flag in the case table above gives a Warning.
TEST_F(ResultPanelTest, EveryScreeningVerdictReachesThePanel) {
  struct VerdictRow {
    CapacityScreenStatus status;
    const wchar_t* headline;
    BadgeTone tone;
  };
  const VerdictRow rows[] = {
      {CapacityScreenStatus::NoEvidence, L"No capacity anomaly evidence found", BadgeTone::Info},
      {CapacityScreenStatus::Suspected, L"Suspicious capacity detected", BadgeTone::Warning},
      {CapacityScreenStatus::Inconclusive, L"Insufficient evidence", BadgeTone::Warning},
      {CapacityScreenStatus::ReadError, L"Read errors; screening incomplete", BadgeTone::Error},
      {CapacityScreenStatus::Cancelled, L"Screening cancelled", BadgeTone::Info},
      {CapacityScreenStatus::NotRun, L"Capacity screening not run", BadgeTone::Info},
  };
  for (const VerdictRow& row : rows) {
    // An enum class has no implicit conversion to int, so the cast lets the trace print the status
    // as a number.
    SCOPED_TRACE(static_cast<int>(row.status));
    // Changing the fixture's member is enough, since the input returned by Shown points to it. The
    // four tiles are expected to stay the same for all statuses, NotRun included: they follow the
    // recorded numbers, not the verdict.
    screening_.status = row.status;
    const ResultPanelTexts panel = DescribeResultPanel(Shown(ContentPage::Screening, RunOperation::ScreenCapacity));
    EXPECT_EQ(panel.headline, row.headline);
    EXPECT_EQ(panel.tone, row.tone);
    EXPECT_EQ(panel.tiles[0], L"64.00 GiB\nDeclared capacity");
    EXPECT_EQ(panel.tiles[1], L"3.50 MiB\nRead requests");
    EXPECT_EQ(panel.tiles[2], L"37\nInformative samples");
    EXPECT_EQ(panel.tiles[3], L"2\nUnreadable sector records");
  }
  ResultPanelInput chinese = Shown(ContentPage::Screening, RunOperation::ScreenCapacity);
  chinese.english = false;
  const ResultPanelTexts panel = DescribeResultPanel(chinese);
  EXPECT_EQ(panel.tiles[0], L"64.00 GiB\n设备声明容量");
  EXPECT_EQ(panel.tiles[1], L"3.50 MiB\n读取请求量");
  EXPECT_EQ(panel.tiles[2], L"37\n有效内容样本");
  EXPECT_EQ(panel.tiles[3], L"2\n不可读扇区记录");
}

TEST_F(ResultPanelTest, AnIssueRowOverridesTheVerdictsTone) {
  ResultPanelInput input = Shown(ContentPage::Screening, RunOperation::ScreenCapacity);
  // The severity changes the tone and leaves the headline alone: NoEvidence keeps its wording even
  // when an issue row is an error.
  input.first_issue_severity = Severity::Error;
  ResultPanelTexts panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.headline, L"No capacity anomaly evidence found");
  EXPECT_EQ(panel.tone, BadgeTone::Error);
  input.first_issue_severity = Severity::Warning;
  EXPECT_EQ(DescribeResultPanel(input).tone, BadgeTone::Warning);
  // Not while busy, and not for a result that is not shown.
  input.busy = true;
  EXPECT_EQ(DescribeResultPanel(input).tone, BadgeTone::Info);
  // An analysis is stored while the Screening page is open, so its Error severity must not colour
  // the invitation to screen.
  ResultPanelInput hidden = Shown(ContentPage::Screening, RunOperation::Analyze);
  hidden.first_issue_severity = Severity::Error;
  EXPECT_EQ(DescribeResultPanel(hidden).tone, BadgeTone::Info);
}

TEST_F(ResultPanelTest, AnalysisSummaryCountsAndWords) {
  ResultPanelTexts panel = DescribeResultPanel(Shown(ContentPage::Analysis, RunOperation::Analyze));
  EXPECT_EQ(panel.text,
            L"No file system anomaly found in this run. This does not verify real capacity or long-term "
            L"reliability. 2 partitions completed; 1 unsupported partitions skipped.");
  EXPECT_EQ(panel.tiles[0], L"125\nFiles scanned");
  EXPECT_EQ(panel.tiles[1], L"15\nDirectories scanned");
  // Zero although the skipped partition carries a warning about its file system.
  EXPECT_EQ(panel.tiles[2], L"0\nWarnings");
  EXPECT_EQ(panel.tiles[3], L"0\nErrors");

  // Findings and a suspicious capacity sample.
  analysis_.partitions[0].analysis.issues.push_back({qorvex::IssueCode::FatMirrorMismatch, Severity::Warning, L""});
  analysis_.partitions[0].analysis.issues.push_back({qorvex::IssueCode::CrossLinkedCluster, Severity::Error, L""});
  // The issues now add up to two warnings, one in each completed partition, and one error in the
  // first. The tiles below expect 2 and 1, which leaves out the skipped partition's warning.
  analysis_.partitions[1].analysis.issues.push_back({qorvex::IssueCode::OrphanLfn, Severity::Warning, L""});
  analysis_.partitions[2].analysis.capacity.fake_capacity_suspected = true;  // skipped ones count here
  ResultPanelInput chinese = Shown(ContentPage::Report, RunOperation::Analyze);
  chinese.english = false;
  panel = DescribeResultPanel(chinese);
  EXPECT_EQ(panel.headline, L"检测完成");
  EXPECT_EQ(panel.text,
            L"发现需要关注的问题，警告和错误已列在下方。检测结果仅代表本轮检查范围。 已完成 2 个分区，跳过 1 "
            L"个不支持的分区。 容量抽样发现疑似迹象，建议先备份并执行独立整盘筛查。");
  EXPECT_EQ(panel.tiles[2], L"2\n警告");
  EXPECT_EQ(panel.tiles[3], L"1\n错误");

  // Calls the summary directly on the changed analysis. The suspicion was set on the skipped
  // partition alone, so suspicious being true shows that this flag is gathered from skipped
  // partitions, unlike their issues.
  const AnalysisSummary summary = SummarizeAnalysis(analysis_, {true, true, true}, qorvex::ReportLanguage::English);
  EXPECT_EQ(summary.completed, 2u);
  EXPECT_EQ(summary.skipped, 1u);
  EXPECT_TRUE(summary.suspicious);
  EXPECT_TRUE(summary.problems);
}

TEST_F(ResultPanelTest, TilesEmptyWithoutAShownResult) {
  // tiles is a data member of the returned temporary, so the loop's reference keeps the whole
  // object alive. The result pointers in input_ are set, which shows that has_result decides
  // whether tiles are filled.
  for (const std::wstring& tile : DescribeResultPanel(input_).tiles) EXPECT_TRUE(tile.empty());
}

TEST_F(ResultPanelTest, WriteVerificationCardAndButtons) {
  ResultPanelInput input = Shown(ContentPage::Screening, RunOperation::ScreenCapacity);
  ResultPanelTexts panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.write_card_text,
            L"Write verification requires independent suspicious screening and a revalidated eligible physical "
            L"target.");
  EXPECT_FALSE(panel.review_enabled);
  EXPECT_TRUE(panel.view_report_enabled);
  EXPECT_TRUE(panel.inputs_enabled);

  // The screening behind this input still says NoEvidence, yet review becomes available: the panel
  // relies on this flag and does not work out eligibility from the verdict itself.
  input.write_verification_armed = true;
  panel = DescribeResultPanel(input);
  EXPECT_EQ(panel.write_card_text,
            L"Review the entire physical target. Identity and volume locks will be checked again before writing.");
  EXPECT_TRUE(panel.review_enabled);

  struct EnableCase {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*change)(ResultPanelInput&);
    bool review;
    bool view_report;
    bool inputs;
  };
  // Each row changes one field of an armed input, so each condition is shown to block the review
  // by itself. Busy also closes the report and the inputs; a missing result closes the report but
  // leaves the inputs usable.
  const EnableCase cases[] = {
      {"busy", [](ResultPanelInput& i) { i.busy = true; }, false, false, false},
      {"cancelled", [](ResultPanelInput& i) { i.run_cancelled = true; }, false, true, true},
      {"image", [](ResultPanelInput& i) { i.image_mode = true; }, false, true, true},
      {"after the write", [](ResultPanelInput& i) { i.shown_operation = RunOperation::WriteVerification; }, false,
       true, true},
      {"no result", [](ResultPanelInput& i) { i.has_result = false; }, false, false, true},
  };
  for (const EnableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so that one row's change does not carry over into the next.
    ResultPanelInput changed = input;
    c.change(changed);
    panel = DescribeResultPanel(changed);
    EXPECT_EQ(panel.review_enabled, c.review);
    EXPECT_EQ(panel.view_report_enabled, c.view_report);
    EXPECT_EQ(panel.inputs_enabled, c.inputs);
  }

  ResultPanelInput image = input_;
  image.image_mode = true;
  image.english = false;
  EXPECT_EQ(DescribeResultPanel(image).write_card_text, L"镜像模式只读，不提供整盘覆盖验证。");
}

// After a write verification the card reads as the window composes it: the
// headline is the verdict of the write result itself, whatever the status
// line says by now, and the tone comes from the first issue row of the shown
// result, so that a user tells a disk that held its capacity from one that
// did not, from a run that proved nothing, and from one that never wrote.
TEST_F(ResultPanelTest, EveryWriteVerificationOutcomeReachesTheCard) {
  constexpr std::uint64_t kDeclared = 1ull << 30;
  constexpr const wchar_t* kOverwritten = L"Overwritten data cannot be restored";
  constexpr const wchar_t* kNothingWritten = L"nothing was written to the disk";
  const struct {
    const char* name;
    CapacityWriteStatus status;
    // Whether a write began is separate from the status: WriteError, Rejected and Cancelled appear
    // with both values. It decides between the two texts about the disk's data, while the tone
    // stays the same for a given status.
    bool started;
    bool cancelled;
    std::uint64_t written;
    const wchar_t* headline;
    const wchar_t* text_part;
    BadgeTone tone;
  } cases[] = {
      {"passed", CapacityWriteStatus::Passed, true, false, kDeclared, L"Whole-disk write/read verification passed",
       kOverwritten, BadgeTone::Info},
      {"aliasing", CapacityWriteStatus::CapacityAliasing, true, false, kDeclared,
       L"Capacity aliasing detected; overwritten data cannot be restored", kOverwritten, BadgeTone::Error},
      {"mismatch", CapacityWriteStatus::DataMismatch, true, false, kDeclared, L"Data mismatch; see report",
       kOverwritten, BadgeTone::Error},
      {"read error", CapacityWriteStatus::ReadError, true, false, kDeclared / 2,
       L"Write verification incomplete; see report", kOverwritten, BadgeTone::Error},
      {"write error", CapacityWriteStatus::WriteError, true, false, kDeclared / 2,
       L"Write verification incomplete; see report", kOverwritten, BadgeTone::Error},
      {"write error before the first write", CapacityWriteStatus::WriteError, false, false, 0,
       L"Write verification incomplete; no writes started; see report", kNothingWritten, BadgeTone::Error},
      {"stopped after writes began", CapacityWriteStatus::Rejected, true, false, 4096,
       L"Write verification stopped; see report", kOverwritten, BadgeTone::Error},
      {"rejected before writing", CapacityWriteStatus::Rejected, false, false, 0,
       L"Write verification rejected; see report", kNothingWritten, BadgeTone::Error},
      {"cancelled after writing", CapacityWriteStatus::Cancelled, true, true, kDeclared / 2,
       L"Verification cancelled; overwritten data cannot be restored", kOverwritten, BadgeTone::Warning},
      {"cancelled before writing", CapacityWriteStatus::Cancelled, false, true, 0,
       L"Verification cancelled; no writes started", kNothingWritten, BadgeTone::Warning},
      // Cancel pressed as the run was ending: the engine's verdict stands.
      {"passed although cancel was pressed", CapacityWriteStatus::Passed, true, true, kDeclared,
       L"Whole-disk write/read verification passed", kOverwritten, BadgeTone::Info},
  };
  // The table's struct has no name, hence auto.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_testing::ShownResult shown;
    shown.operation = RunOperation::WriteVerification;
    shown.run_cancelled = c.cancelled;
    shown.write_result.status = c.status;
    shown.write_result.destructive_write_started = c.started;
    shown.write_result.declared_bytes = kDeclared;
    shown.write_result.written_bytes = c.written;
    // A verified size equal to the declared one belongs to a pass; the other outcomes are set up
    // with nothing verified, even where all bytes were written.
    shown.write_result.verified_bytes = c.status == CapacityWriteStatus::Passed ? kDeclared : 0;
    // A failed run names where it failed; a cancelled one stopped in good order.
    const bool failed = c.status != CapacityWriteStatus::Passed && c.status != CapacityWriteStatus::Cancelled;
    // An offset needs a write that began, so a rejection or write error before the first write
    // leaves it unset.
    if (failed && c.started) shown.write_result.first_error_offset = 8192;

    ResultPanelInput input = Shown(ContentPage::Screening, RunOperation::WriteVerification);
    input.run_cancelled = c.cancelled;
    // Replaces the fixture's write_ with this case's result. shown is declared before input and
    // lives through the whole pass, so the pointer stays valid.
    input.write_result = &shown.write_result;
    // Takes the severity from real report rows instead of writing it into the table, so the
    // expected tone also depends on how the rows are built and on which issue comes first.
    const std::vector<qorvex::ResultRow> issues =
        qorvex::CollectIssueRows(CollectDisplayRows(shown.View(), qorvex::ReportLanguage::English));
    // Without issue rows the severity keeps its default and the verdict alone sets the tone.
    if (!issues.empty()) input.first_issue_severity = issues.front().severity;
    // The status line as the window shows it after the result, and after an export.
    for (const std::wstring& status : {ReportStatusLine(shown.View(), true), std::wstring(L"Exported TXT")}) {
      // The second pass replaces the verdict with an export message and expects the same panel, so
      // a headline taken from status_text would fail there.
      input.status_text = status;
      const ResultPanelTexts panel = DescribeResultPanel(input);
      EXPECT_EQ(panel.headline, c.headline);
      // Compares with the function that writes the status line as well as with the table, so the
      // two places cannot drift into different wording.
      EXPECT_EQ(panel.headline, ReportStatusLine(shown.View(), true)) << "the headline is the status line's verdict";
      EXPECT_EQ(panel.tone, c.tone);
      EXPECT_TRUE(Has(panel.text, c.text_part)) << Narrow(panel.text);
      if (!c.started) {
        EXPECT_FALSE(Has(panel.text, L"Overwritten")) << Narrow(panel.text);
      }
      // The overwrite is over: nothing offers it again.
      EXPECT_FALSE(panel.review_enabled);
    }
  }
  // The run that never wrote says so in Chinese too.
  app_testing::ShownResult unwritten;
  // destructive_write_started is left at its default, and the expected headline, which says that
  // no writing began, rests on that default being false.
  unwritten.write_result.status = CapacityWriteStatus::Cancelled;
  ResultPanelInput chinese = Shown(ContentPage::Screening, RunOperation::WriteVerification);
  chinese.english = false;
  chinese.run_cancelled = true;
  chinese.write_result = &unwritten.write_result;
  const ResultPanelTexts panel = DescribeResultPanel(chinese);
  EXPECT_EQ(panel.headline, L"验证已取消，未开始写入");
  EXPECT_TRUE(Has(panel.text, L"没有向磁盘写入任何数据")) << Narrow(panel.text);
  EXPECT_FALSE(Has(panel.text, L"已覆盖")) << Narrow(panel.text);
}

}  // namespace
