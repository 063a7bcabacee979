// The report documents of each kind of result: envelopes, the splice of
// "display_results", the identity object of a write verification, the
// status lines, the line ends, and the views' lines and texts.
#include <gtest/gtest.h>

#include "app/reports/report_documents.h"
#include "app/reports/report_views.h"
#include "engine/core/text.h"
#include "report/capacity_rows.h"
#include "report/grid_rendering.h"
#include "tests/app/json_check.h"
#include "tests/app/sample_target.h"
#include "tests/app/shown_result.h"

namespace {

using app_testing::JsonCheck;
using app_testing::ShownResult;
using qorvex::CapacityScreenStatus;
using qorvex::CapacityWriteStatus;
using qorvex::ReportLanguage;
using qorvex::ResultRow;
using qorvex::ResultRowState;

// One row with a different short text in each field it sets. The tests pass it in and also build
// the expected output from it, so both sides describe the same row.
std::vector<ResultRow> OneRow() {
  ResultRow row;
  row.key = L"k";
  row.group = L"G";
  row.item = L"I";
  row.result = L"R";
  return {row};
}

TEST(DisplayResults, SplicedAsTheLastMemberWithoutACommaIntoAnEmptyObject) {
  // The expected fragment comes from RowsToJson itself, so this test pins where the rows are
  // spliced in and not how a row is written.
  const std::string rows = qorvex::RowsToJson(OneRow());
  // An object with members gets a comma before the new one, and "{}" and "{ }" get none; the blank
  // in "{ }" is kept. An array, an empty string and an object followed by a blank do not end in
  // the closing brace of an object and must come back unchanged.
  const struct {
    std::string before, after;
  } cases[] = {
      {"{\"a\":1}", "{\"a\":1,\"display_results\":" + rows + "}"},
      {"{}", "{\"display_results\":" + rows + "}"},
      {"{ }", "{ \"display_results\":" + rows + "}"},
      {"[1]", "[1]"},
      {"", ""},
      {"{\"a\":1} ", "{\"a\":1} "},
  };
  for (const auto& c : cases) {
    // AppendDisplayResults changes both strings in place, so each case starts with fresh copies.
    std::string json = c.before;
    std::wstring text = L"T";
    AppendDisplayResults(OneRow(), &text, &json);
    EXPECT_EQ(json, c.after) << c.before;
    // The text gets its rows after a line feed in each case, even where the JSON stays as it was,
    // as with "[1]".
    EXPECT_EQ(text, L"T\n" + qorvex::RowsToText(OneRow()));
  }
  // The comma a plain splice would write into "{}" makes the report unreadable.
  JsonCheck check;
  EXPECT_FALSE(check.Parse("{,\"display_results\":" + rows + "}"));
  EXPECT_TRUE(check.Parse("{\"display_results\":" + rows + "}")) << check.error;
}

TEST(CrLf, EveryLoneLineFeedGetsItsCarriageReturn) {
  // Only a line feed without a carriage return before it is changed. In "a\r\n\nb" the first line
  // feed already has one and the second gets its own, which gives two complete line ends; the lone
  // carriage return in "a\rb" stays alone.
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {
      {L"", L""},
      {L"\n", L"\r\n"},
      {L"a\nb", L"a\r\nb"},
      {L"a\r\nb", L"a\r\nb"},
      {L"a\n\nb\n", L"a\r\n\r\nb\r\n"},
      {L"a\r\n\nb", L"a\r\n\r\nb"},
      {L"a\rb", L"a\rb"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToCrLf(c.in), c.out) << qorvex::WideToUtf8(c.in);
  // The second pass meets only complete pairs, so a text that is converted twice on its way out
  // keeps its line ends.
  EXPECT_EQ(ToCrLf(ToCrLf(L"x\ny\n")), L"x\r\ny\r\n") << "no doubling";
}

// The starting point for the envelope tests: the failure report is asked for and the screening
// result stays at its defaults. Clearing run_cancelled turns the same record into a failed run,
// which is how other tests reuse it.
ShownResult CancelledScreeningWithoutResult() {
  ShownResult shown;
  shown.operation = RunOperation::ScreenCapacity;
  shown.failure_report = true;
  shown.run_cancelled = true;
  shown.target_description = L"Disk 2: Example Stick";
  return shown;
}

TEST(FailureEnvelope, ACancelledScreeningWithoutAnyResult) {
  const ShownResult shown = CancelledScreeningWithoutResult();
  const ReportDocuments english = BuildReportDocuments(shown.View(), ReportLanguage::English, true);
  const std::wstring message =
      L"Analysis cancelled; results are incomplete. Read-only operations did not modify disk data.";
  // Rows are collected from the same view and in the same language as the report, so the
  // comparison below pins the envelope members and their order around them.
  const std::string rows = qorvex::RowsToJson(CollectDisplayRows(shown.View(), ReportLanguage::English));
  EXPECT_EQ(english.json, "{\"target\":\"Disk 2: Example Stick\",\"completed\":false,\"status\":\"Cancelled\","
                          "\"error\":\"" + qorvex::WideToUtf8(message) + "\",\"display_results\":" + rows + "}");
  // rfind with position 0 can match only at the very start, so this is a prefix check: target,
  // blank line, message, and then whatever rows follow.
  EXPECT_EQ(english.text.rfind(L"Disk 2: Example Stick\n\n" + message + L"\n", 0), 0u);
  // The message follows the interface language, the rows the report language.
  const ReportDocuments mixed = BuildReportDocuments(shown.View(), ReportLanguage::English, false);
  EXPECT_NE(mixed.text.find(L"检测已取消，结果不完整。只读操作未修改磁盘数据。"), std::wstring::npos);
  JsonCheck check;
  EXPECT_TRUE(check.Parse(mixed.json)) << check.error;
}

TEST(FailureEnvelope, AFailedScreeningCarriesItsError) {
  ShownResult shown = CancelledScreeningWithoutResult();
  shown.run_cancelled = false;
  // Quotes and backslashes in the error would end the JSON string early or form false escapes if
  // they were copied as they are.
  shown.last_error = L"无法打开设备 \"\\\\.\\PhysicalDrive2\"";
  const ReportDocuments documents = BuildReportDocuments(shown.View(), ReportLanguage::Chinese, false);
  JsonCheck check;
  ASSERT_TRUE(check.Parse(documents.json)) << check.error;
  // The vectors are compared element by element, so the order of the members counts as well as
  // their presence.
  EXPECT_EQ(check.top_keys, (std::vector<std::string>{"target", "completed", "status", "error", "display_results"}));
  EXPECT_NE(documents.json.find("\"status\":\"Failed\""), std::string::npos);
  // In the report each quote has a backslash before it and each backslash is doubled: the two that
  // open the device path become four, and the one before PhysicalDrive2 becomes two.
  EXPECT_NE(documents.json.find("\\\"\\\\\\\\.\\\\PhysicalDrive2\\\""), std::string::npos) << documents.json;
}

// Texts that need escaping, an empty serial and the largest arrival time.
qorvex::CapacityTestTarget Target() {
  // The disk number, the declared size and the two volume paths in the expected identity object
  // come from this sample; the lines below replace only the fields whose writing is under test.
  qorvex::CapacityTestTarget target = app_testing::SampleUsbTarget(4);
  target.model = L"Example \"Fake\" Stick";
  target.serial = L"";
  target.device_instance_id = L"USBSTOR\\DISK\\4";
  // This is 2^64 - 1. Written through a signed 64-bit type it would come out as -1, and through a
  // double it would lose its last digits.
  target.arrival_time = 18446744073709551615ull;
  target.device_path = L"\\\\?\\usbstor#4";
  return target;
}

TEST(WriteVerificationReport, DeviceIdentityObject) {
  EXPECT_EQ(BuildDeviceIdentityJson(Target(), L"\\\\?\\Volume{a}\\\n    E:\\\n"),
            "{\"disk_number\":4,\"model\":\"Example \\\"Fake\\\" Stick\",\"serial\":\"\","
            "\"device_instance_id\":\"USBSTOR\\\\DISK\\\\4\",\"arrival_time\":18446744073709551615,"
            "\"device_path\":\"\\\\\\\\?\\\\usbstor#4\",\"declared_bytes\":64023257088,"
            "\"volume_paths\":[\"\\\\\\\\?\\\\Volume{a}\\\\\",\"\\\\\\\\?\\\\Volume{b}\\\\\"],"
            "\"mount_paths_at_screening\":\"\\\\\\\\?\\\\Volume{a}\\\\\\u000a    E:\\\\\\u000a\"}");
  qorvex::CapacityTestTarget bare;
  // A target without volumes still has the member, as an empty array, so a reader of the report
  // need not handle its absence.
  EXPECT_NE(BuildDeviceIdentityJson(bare, L"").find("\"volume_paths\":[]"), std::string::npos);
}

// The started flag is separate from the status because the same status reads differently with and
// without it: a cancelled run has either overwritten data or touched nothing.
ShownResult WriteResult(CapacityWriteStatus status, bool started) {
  ShownResult shown;
  shown.operation = RunOperation::WriteVerification;
  shown.write_target = Target();
  shown.mount_paths_text = L"\\\\?\\Volume{a}\\\n    E:\\\n";
  shown.write_result.status = status;
  shown.write_result.destructive_write_started = started;
  return shown;
}

TEST(WriteVerificationReport, BilingualTextHoldsBothTargetBlocks) {
  const ShownResult shown = WriteResult(CapacityWriteStatus::Passed, true);
  const ReportDocuments documents = BuildReportDocuments(shown.View(), ReportLanguage::Bilingual, true);
  const std::wstring chinese = L"整个物理磁盘: 4\n";
  const std::wstring english = L"WHOLE physical disk: 4\n";
  // The Chinese block has to open the text. That also puts the English block at a position above
  // 0, so stepping back one character from it below stays inside the string.
  ASSERT_EQ(documents.text.rfind(chinese, 0), 0u);
  const std::size_t english_at = documents.text.find(english);
  ASSERT_NE(english_at, std::wstring::npos);
  // The character before the English block must be a line feed, so the block begins on a line of
  // its own and not at the end of a Chinese one.
  EXPECT_EQ(documents.text.substr(english_at - 1, 1), L"\n");
  JsonCheck check;
  ASSERT_TRUE(check.Parse(documents.json)) << check.error;
  EXPECT_EQ(check.top_keys, (std::vector<std::string>{"target", "write_verification", "display_results"}));
  // Only the rows change with the report language.
  const ReportDocuments in_english = BuildReportDocuments(shown.View(), ReportLanguage::English, true);
  // Everything before the rows, which come last, is cut out of both reports and compared as plain
  // text, so even a changed order or blank in the other members would show.
  const std::string head = documents.json.substr(0, documents.json.find("\"display_results\""));
  EXPECT_EQ(in_english.json.substr(0, in_english.json.find("\"display_results\"")), head);
}

TEST(Reports, TheReasonWhyTheWriteIsUnavailableFollowsTheInterfaceLanguage) {
  ShownResult shown;
  shown.operation = RunOperation::ScreenCapacity;
  shown.screening.status = CapacityScreenStatus::Suspected;
  shown.target_description = L"Disk 0";
  shown.write_unavailable_reason = L"写入验证仅允许 USB 磁盘";
  const ReportDocuments documents = BuildReportDocuments(shown.View(), ReportLanguage::Chinese, true);
  // The label is English because the interface flag is true, although the report language is
  // Chinese. The reason itself is inserted exactly as it was handed over, without translation.
  EXPECT_NE(documents.text.find(L"\nWhole-disk write verification unavailable: 写入验证仅允许 USB 磁盘\n"),
            std::wstring::npos);
}

TEST(StatusLine, ByOperationAndOutcome) {
  // The started flag decides the wording as much as the status does: Rejected reads "stopped" once
  // writing has begun and "rejected" before that, and Cancelled mentions overwritten data only if
  // there is some.
  const struct {
    CapacityWriteStatus status;
    bool started;
    const wchar_t* english;
  } writes[] = {
      {CapacityWriteStatus::Passed, true, L"Whole-disk write/read verification passed"},
      {CapacityWriteStatus::CapacityAliasing, true, L"Capacity aliasing detected; overwritten data cannot be restored"},
      {CapacityWriteStatus::DataMismatch, true, L"Data mismatch; see report"},
      {CapacityWriteStatus::Cancelled, true, L"Verification cancelled; overwritten data cannot be restored"},
      {CapacityWriteStatus::Rejected, true, L"Write verification stopped; see report"},
      {CapacityWriteStatus::Rejected, false, L"Write verification rejected; see report"},
      {CapacityWriteStatus::ReadError, true, L"Write verification incomplete; see report"},
      {CapacityWriteStatus::WriteError, true, L"Write verification incomplete; see report"},
      // Ended before the first write: nothing on the disk was overwritten.
      {CapacityWriteStatus::Cancelled, false, L"Verification cancelled; no writes started"},
      {CapacityWriteStatus::WriteError, false, L"Write verification incomplete; no writes started; see report"},
      {CapacityWriteStatus::NotRun, false, L"Write verification incomplete; no writes started; see report"},
  };
  for (const auto& c : writes) {
    EXPECT_EQ(ReportStatusLine(WriteResult(c.status, c.started).View(), true), c.english);
  }
  // The last argument false selects the Chinese line; these two check that the split by the
  // started flag exists there too.
  EXPECT_EQ(ReportStatusLine(WriteResult(CapacityWriteStatus::Rejected, false).View(), false),
            L"未开始写入验证；请查看拒绝原因");
  EXPECT_EQ(ReportStatusLine(WriteResult(CapacityWriteStatus::Cancelled, false).View(), false),
            L"验证已取消，未开始写入");

  // NotRun shares its line with Inconclusive, so a screening that did not run cannot be taken for
  // one that found no evidence.
  const struct {
    CapacityScreenStatus status;
    const wchar_t* english;
  } screenings[] = {
      {CapacityScreenStatus::NoEvidence, L"No evidence found; capacity has not been write-verified"},
      {CapacityScreenStatus::Suspected, L"Read-only screening found suspicious capacity"},
      {CapacityScreenStatus::ReadError, L"Read-only screening had read errors; see report"},
      {CapacityScreenStatus::Cancelled, L"Read-only screening cancelled"},
      {CapacityScreenStatus::Inconclusive, L"Read-only screening inconclusive; see report"},
      {CapacityScreenStatus::NotRun, L"Read-only screening inconclusive; see report"},
  };
  for (const auto& c : screenings) {
    // Only the operation and the screening status are set, so the status alone has to decide the
    // line.
    ShownResult shown;
    shown.operation = RunOperation::ScreenCapacity;
    shown.screening.status = c.status;
    EXPECT_EQ(ReportStatusLine(shown.View(), true), c.english);
  }

  // Four partitions: two completed, one skipped, one failed. The line counts 2 and 1; the failed
  // partition is in neither number, and the reader is sent to the report for it.
  ShownResult analysis;
  analysis.analysis.partitions.resize(4);
  analysis.analysis.partitions[0].status = qorvex::PartitionStatus::Completed;
  analysis.analysis.partitions[1].status = qorvex::PartitionStatus::Completed;
  analysis.analysis.partitions[2].status = qorvex::PartitionStatus::Skipped;
  analysis.analysis.partitions[3].status = qorvex::PartitionStatus::Failed;
  analysis.analysis.completed = true;
  // The line says "Completed" only while this flag and the report's own completed are both set;
  // each is cleared in turn below, and either one alone gives "Incomplete".
  analysis.run_flags.complete = true;
  EXPECT_EQ(ReportStatusLine(analysis.View(), true), L"Completed: 2 partitions completed, 1 skipped; see report");
  EXPECT_EQ(ReportStatusLine(analysis.View(), false), L"检测完成：2 个分区完成，1 个跳过；详见分区报告");
  // A run that did not succeed is not completed, whatever its report says.
  analysis.run_flags.complete = false;
  EXPECT_EQ(ReportStatusLine(analysis.View(), true), L"Incomplete: 2 partitions completed, 1 skipped; see report");
  analysis.run_flags.complete = true;
  analysis.analysis.completed = false;
  EXPECT_EQ(ReportStatusLine(analysis.View(), true), L"Incomplete: 2 partitions completed, 1 skipped; see report");
  // The report is still marked as not completed here, so this also shows that a cancellation takes
  // precedence over "Incomplete".
  analysis.run_cancelled = true;
  EXPECT_EQ(ReportStatusLine(analysis.View(), false), L"已取消：2 个分区完成，1 个跳过；详见分区报告");

  // The failure envelope: a screening that ended before it produced anything.
  ShownResult envelope = CancelledScreeningWithoutResult();
  // An envelope has no screening outcome to describe, so its line is the bare "Cancelled" or
  // "Analysis failed" and not one of the screening lines above.
  EXPECT_EQ(ReportStatusLine(envelope.View(), true), L"Cancelled");
  envelope.run_cancelled = false;
  EXPECT_EQ(ReportStatusLine(envelope.View(), true), L"Analysis failed");
  EXPECT_EQ(ReportStatusLine(envelope.View(), false), L"分析失败");
}

// What the status line says once the window is idle again, for instance
// after the interface language changed: the shown run's own outcome, so that
// a failed or cancelled run never reads as a complete one.
TEST(StatusLine, AnIdleWindowKeepsTheOutcomeOfItsRun) {
  // No partitions are added, so the counts in the expected lines are 0. The error text is set but
  // does not appear in the status line.
  ShownResult failed_analysis;
  failed_analysis.last_error = L"无法打开镜像文件";
  ShownResult cancelled_analysis;
  cancelled_analysis.run_cancelled = true;
  ShownResult cancelled_screening;
  cancelled_screening.operation = RunOperation::ScreenCapacity;
  cancelled_screening.run_cancelled = true;
  cancelled_screening.screening.status = CapacityScreenStatus::Cancelled;
  ShownResult failed_screening;
  failed_screening.operation = RunOperation::ScreenCapacity;
  // Read errors are an outcome of the screening itself: the line comes from this status, and the
  // case below leaves run_failed false.
  failed_screening.screening.status = CapacityScreenStatus::ReadError;
  const ShownResult envelope_cancelled = CancelledScreeningWithoutResult();
  ShownResult envelope_failed = CancelledScreeningWithoutResult();
  envelope_failed.run_cancelled = false;
  const ShownResult nothing;
  // The table holds references to the results above, so they must be named objects that live until
  // the loop ends. Where has_result is false the shown result is the default one, and run_failed
  // alone chooses between "Ready" and "Analysis failed".
  const struct {
    const char* name;
    bool has_result;
    bool run_failed;
    const ShownResult& shown;
    const wchar_t* chinese;
    const wchar_t* english;
  } cases[] = {
      {"no run", false, false, nothing, L"就绪", L"Ready"},
      {"a run that could not start", false, true, nothing, L"分析失败", L"Analysis failed"},
      {"failed analysis", true, true, failed_analysis, L"检测未完成：0 个分区完成，0 个跳过；详见分区报告",
       L"Incomplete: 0 partitions completed, 0 skipped; see report"},
      {"cancelled analysis", true, false, cancelled_analysis, L"已取消：0 个分区完成，0 个跳过；详见分区报告",
       L"Cancelled: 0 partitions completed, 0 skipped; see report"},
      {"screening cancelled inside", true, false, cancelled_screening, L"只读筛查已取消",
       L"Read-only screening cancelled"},
      {"screening with read errors", true, false, failed_screening, L"只读筛查读取失败；请查看报告",
       L"Read-only screening had read errors; see report"},
      {"screening cancelled before any result", true, false, envelope_cancelled, L"已取消",
       L"Cancelled"},
      {"screening failed before any result", true, true, envelope_failed, L"分析失败", L"Analysis failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IdleStatusLine(c.has_result, c.run_failed, c.shown.View(), false), c.chinese);
    EXPECT_EQ(IdleStatusLine(c.has_result, c.run_failed, c.shown.View(), true), c.english);
  }
}

TEST(DisplayRows, AnIncompleteScreeningIsShownAsIncomplete) {
  ShownResult shown;
  shown.operation = RunOperation::ScreenCapacity;
  shown.screening.status = CapacityScreenStatus::Suspected;
  shown.screening.completed = true;
  // The screening calls itself completed but the run does not. The rows must follow the run, or a
  // screening that broke off would be listed as a full one.
  shown.run_flags.complete = false;
  // The expected rows are built from a copy whose completed flag is cleared; the shown result
  // itself keeps the flag set, so the correction has to happen while the rows are collected.
  qorvex::CapacityScreenResult incomplete = shown.screening;
  incomplete.completed = false;
  const auto rows = CollectDisplayRows(shown.View(), ReportLanguage::English);
  const auto device = qorvex::BuildDeviceRows(shown.disk, false, ReportLanguage::English);
  const auto capacity = qorvex::BuildCapacityRows(incomplete, shown.disk.logical_sector_size, ReportLanguage::English);
  ASSERT_EQ(rows.size(), device.size() + capacity.size());
  // Comparing the JSON of the joined rows covers their contents and their order, device rows first
  // and capacity rows after them.
  EXPECT_EQ(qorvex::RowsToJson(rows), qorvex::RowsToJson([&] {
              auto all = device;
              all.insert(all.end(), capacity.begin(), capacity.end());
              return all;
            }()));
}

// The key doubles as the item text, so a list line can be traced back to its row by its item.
ResultRow Row(const wchar_t* key, ResultRowState state, qorvex::Severity severity) {
  ResultRow row;
  row.key = key;
  row.group = L"G";
  row.item = key;
  row.result = L"R";
  row.state = state;
  row.severity = severity;
  return row;
}

// Reduces the lines to their item column, so one comparison checks which lines are present and in
// which order.
std::vector<std::wstring> Items(const std::vector<IssueListLine>& lines) {
  std::vector<std::wstring> items;
  for (const auto& line : lines) items.push_back(line.item);
  return items;
}

TEST(IssueList, LinesByStateAndView) {
  const std::vector<ResultRow> clean = {Row(L"a", ResultRowState::Clear, qorvex::Severity::Info),
                                        Row(L"record.1", ResultRowState::Information, qorvex::Severity::Info)};
  const std::vector<ResultRow> problems = {Row(L"a", ResultRowState::Clear, qorvex::Severity::Info),
                                           Row(L"b", ResultRowState::Problem, qorvex::Severity::Error),
                                           Row(L"c", ResultRowState::Incomplete, qorvex::Severity::Warning)};
  IssueListState none;
  // Rows are passed in here on purpose: without a result they are ignored and a single placeholder
  // line stands in for them.
  EXPECT_EQ(Items(BuildIssueListLines(none, clean, ReportView::Summary, true)), (std::vector<std::wstring>{L"No report yet"}));

  IssueListState shown;
  shown.has_result = true;
  EXPECT_EQ(Items(BuildIssueListLines(shown, clean, ReportView::Summary, true)),
            (std::vector<std::wstring>{L"a", L"record.1"}));
  // No row is a problem, so the Issues view drops the clear row "a" and opens with a line that
  // says so. The information row stays below it.
  EXPECT_EQ(Items(BuildIssueListLines(shown, clean, ReportView::Issues, true)),
            (std::vector<std::wstring>{L"Problems within performed checks", L"record.1"}));
  // With only a clear row left, that statement is the whole list: category "Checks", result
  // "None".
  const auto clean_only = BuildIssueListLines(shown, {clean[0]}, ReportView::Issues, true);
  ASSERT_EQ(clean_only.size(), 1u);
  EXPECT_EQ(clean_only[0].category, L"Checks");
  EXPECT_EQ(clean_only[0].result, L"None");
  // An incomplete check is listed like a problem, the clear row is left out, and the "None"
  // statement does not appear.
  EXPECT_EQ(Items(BuildIssueListLines(shown, problems, ReportView::Issues, true)),
            (std::vector<std::wstring>{L"b", L"c"}));
  // An empty set of rows gets the same statement in the Summary view, so a shown result does not
  // leave the list blank.
  EXPECT_EQ(Items(BuildIssueListLines(shown, {}, ReportView::Summary, false)),
            (std::vector<std::wstring>{L"已执行范围内的问题"}));

  IssueListState cancelled = shown;
  // For a cancelled run the execution line takes the place of the "None" statement, which would
  // otherwise claim a result for checks that did not finish. The two lines expected are this one
  // and the information row.
  cancelled.run_cancelled = true;
  const auto lines = BuildIssueListLines(cancelled, clean, ReportView::Issues, true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].category, L"Execution");
  EXPECT_EQ(lines[0].item, L"Current run");
  EXPECT_EQ(lines[0].result, L"Cancelled; incomplete");
  IssueListState failed = shown;
  failed.run_failed = true;
  failed.last_error = L"读取失败";
  // The stored error text becomes the result column as it is, and the line is there even though
  // the run left no rows.
  EXPECT_EQ(BuildIssueListLines(failed, {}, ReportView::Summary, false)[0].result, L"读取失败");
  EXPECT_EQ(IssueListColumnTitles(true), (std::vector<std::wstring>{L"Category", L"Item", L"Result / explanation"}));
}

TEST(IssueList, TypingFindsTheNextLineByItsCategory) {
  const std::vector<IssueListLine> lines = {
      {L"Device", L"a", L""}, {L"Checks", L"b", L""}, {L"详细记录", L"c", L""}, {L"Details", L"d", L""}};
  struct Case {
    int start;
    std::wstring text;
    bool prefix;
    bool wrap;
    int found;
  };
  // The start line is searched too, and case is ignored: "DE" from 1 passes "Checks" and the
  // Chinese category and stops at 3. "dev" from 2 reaches 0 only by wrapping, and without wrapping
  // gives -1. Without prefix the whole category must match, so "Detail" finds nothing. A start of
  // 9 lies beyond the list and wraps to the top, where "c" matches "Checks" at 1.
  const Case cases[] = {
      {0, L"de", true, false, 0},   {1, L"DE", true, false, 3},  {1, L"de", true, true, 3},
      {2, L"dev", true, true, 0},   {2, L"dev", true, false, -1}, {0, L"详细", true, false, 2},
      {0, L"Detail", false, true, -1}, {0, L"details", false, false, 3}, {9, L"c", true, true, 1},
      {0, L"Devices", true, true, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindIssueListLine(lines, c.start, c.text, c.prefix, c.wrap), c.found)
        << c.start << " " << qorvex::WideToUtf8(c.text);
  }
  EXPECT_EQ(FindIssueListLine({}, 0, L"d", true, true), -1);
}

TEST(SummaryView, WarningsAndErrorsAsText) {
  IssueListState shown;
  shown.has_result = true;
  // The warning is put in first so that the expected order can come only from sorting by severity.
  std::vector<ResultRow> rows = {Row(L"w", ResultRowState::Problem, qorvex::Severity::Warning),
                                 Row(L"e", ResultRowState::Problem, qorvex::Severity::Error)};
  // This result already has a complete line end, which must not gain a second carriage return when
  // the text is put together.
  rows[1].result = L"line one\r\nline two";
  const auto issues = BuildSummaryIssues(shown, false, rows, true);
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].key, L"e") << "errors first";
  EXPECT_EQ(FormatSummaryText(issues, true),
            L"[Error] G \u00B7 e\r\nline one\r\nline two\r\n\r\n[Warning] G \u00B7 w\r\nR");
  // The second argument says that a task is running; the rows and the shown result are the same as
  // before.
  EXPECT_TRUE(BuildSummaryIssues(shown, true, rows, true).empty()) << "nothing while a task runs";

  IssueListState failed = shown;
  failed.run_failed = true;
  failed.last_error = L"设备无响应";
  // A failed run without rows still yields one entry, an error whose text is the stored message,
  // so the summary does not look empty and therefore good.
  const auto failure = BuildSummaryIssues(failed, false, {}, false);
  ASSERT_EQ(failure.size(), 1u);
  EXPECT_EQ(failure[0].key, L"run.failure");
  EXPECT_EQ(failure[0].severity, qorvex::Severity::Error);
  EXPECT_EQ(FormatSummaryText(failure, false), L"[错误] 执行状态 \u00B7 检测未完成\r\n设备无响应");
}

TEST(ReportViews, LanguageChoiceAndCopyText) {
  EXPECT_EQ(ReportLanguageFromItemData(true, 0), ReportLanguage::Chinese);
  EXPECT_EQ(ReportLanguageFromItemData(true, 1), ReportLanguage::English);
  EXPECT_EQ(ReportLanguageFromItemData(true, 2), ReportLanguage::Bilingual);
  // A value outside 0 to 2 falls back to Chinese.
  EXPECT_EQ(ReportLanguageFromItemData(true, 7), ReportLanguage::Chinese);
  // With the first argument false the value is not used: 1 would mean English but gives Chinese.
  EXPECT_EQ(ReportLanguageFromItemData(false, 1), ReportLanguage::Chinese);

  const std::string json = "{\"a\":[1,2]}";
  // The JSON view copies the indented form of the report with Windows line ends, and the text
  // report passed beside it is ignored.
  EXPECT_EQ(GetCopyText(ReportView::Json, L"text\n", json),
            ToCrLf(qorvex::Utf8ToWide(qorvex::PrettyPrintJson(json))));
  // The other three views copy the same text report, whatever they show on screen, and only its
  // line ends change.
  for (ReportView view : {ReportView::Summary, ReportView::Issues, ReportView::TextReport}) {
    EXPECT_EQ(GetCopyText(view, L"a\nb", json), L"a\r\nb");
  }
}

}  // namespace
