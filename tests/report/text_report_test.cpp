/*
 * Compares the plain-text reports with literal text, for a single analysis, a capacity screening,
 * a write test and a whole run. The expected texts nest as the reports do: the screening block is
 * part of the FAT32 report, which is part of the run report, so a changed label shows up in
 * several tests. Where only some lines matter, the search text mostly carries the line breaks
 * around them, so that a whole line has to match. Bilingual output is checked against the two
 * single-language outputs instead of a third literal.
 */
#include "report/text_report.h"

#include <gtest/gtest.h>

#include "engine/core/text.h"

#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

constexpr auto kEn = ReportLanguage::English;
constexpr auto kZh = ReportLanguage::Chinese;
constexpr auto kBoth = ReportLanguage::Bilingual;

// Counts matches that do not overlap, since the search resumes behind each hit. The part must not
// be empty, or the loop would find it at the same place forever. A part with a line break at both
// ends would miss every second of several adjacent lines, because neighbours share that break; the
// callers therefore put it at one end only.
std::size_t Count(const std::wstring& text, const std::wstring& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }
// No length check is needed: compare shortens its range to the text, and a text shorter than the
// part then compares as unequal.
bool StartsWith(const std::wstring& text, const std::wstring& part) { return text.compare(0, part.size(), part) == 0; }
bool EndsWith(const std::wstring& text, const std::wstring& part) {
  // The length is tested first because the subtraction is unsigned: for a text shorter than the
  // part it would wrap to a huge position and compare would throw.
  return text.size() >= part.size() && text.compare(text.size() - part.size(), part.size(), part) == 0;
}

// Must stay above kSampleFat32English, which appends it: objects of one source file are
// initialised in the order they are defined. The detail line stays Chinese in the English text
// because it comes from the result itself, not from a label.
const std::wstring kSampleScreeningEnglish =
    L"\n--- Read-only capacity screening ---\n"
    L"Result: Inconclusive\n"
    L"Scope start: 1048576 bytes\n"
    L"Declared scope size: 0.488 GiB (524288000 bytes)\n"
    L"Candidate repeat period (NOT verified capacity): unknown\n"
    L"Screening completed: no\n"
    L"Sample points / informative samples: 3 / 2\n"
    L"Requested read bytes: 196608\n"
    L"Unreadable tail sectors: 1\n"
    L"Detail: 时间预算用尽\n"
    L"No writes were made. No evidence does not prove genuine capacity.\n";

// The numbers can be checked against each other: 1024000 sectors of 512 bytes are 524288000 bytes,
// or 0.488 GiB; three files of one 4096-byte cluster each give 12288 allocated bytes; 4 used and
// 127742 free clusters make 127746. The partition type is printed in lower-case hex, the serial
// and FAT[0] in upper case. The counter word after the extension counts is Chinese in both
// languages.
const std::wstring kSampleFat32English =
    L"=== Read-only Disk Analysis Report ===\n"
    L"Device: \\\\.\\PhysicalDrive3\n"
    L"Model: Kingmax Flash Disk\n"
    L"Serial: SN-0042\n"
    L"Size: 7.500 GiB (8053063680 bytes)\n"
    L"Sector size: 512 / 4096\n"
    L"\n"
    L"Partition: #0 type=0xc startLba=2048 sectors=1024000 (0.488 GiB (524288000 bytes))\n"
    L"File system: FAT32\n"
    L"Volume label: BACKUP\n"
    L"Volume serial: 0x1A2B3C4D\n"
    L"Cluster size: 4096 bytes\n"
    L"Total clusters: 127746\n"
    L"Structurally valid: yes\n"
    L"Windows-compatible: yes\n"
    L"\n--- FAT32 info ---\n"
    L"FAT count: 2\n"
    L"FAT size: 998 sectors\n"
    L"FAT[0]: 0xFFFFFF8\n"
    L"BPB Media: 0xF8\n"
    L"Root cluster: 2\n"
    L"FAT1/FAT2 identical: yes (diff=0)\n"
    L"Backup boot identical: yes\n"
    L"FSInfo: free=120000, next=7\n"
    L"\n--- Directory stats ---\n"
    L"Files: 3\n"
    L"Directories: 1\n"
    L"Total logical size: 0.000 GiB (1536 bytes)\n"
    L"Total allocated size: 0.000 GiB (12288 bytes)\n"
    L"Extensions:\n"
    L"  .txt: 2 个, 0.000 GiB (1024 bytes)\n"
    L"  .jpg: 1 个, 0.000 GiB (512 bytes)\n"
    L"Largest files:\n"
    L"  0.000 GiB (512 bytes)  DCIM\\照片.jpg\n"
    L"\n--- Integrity ---\n"
    L"Used/free clusters: 4 / 127742\n"
    L"Bad clusters: 0\n"
    L"Files checked: 3\n"
    L"Truncated/over-allocated/bad/no-EOC/cross-linked: 0/0/0/0/0\n"
    L"Max data end offset: 0.002 GiB (2095104 bytes)\n" +
    kSampleScreeningEnglish +
    L"\n--- Issues ---\n"
    L"[Warning] OemNonAscii: OEM field is not ASCII (OEM=\"MSWIN\xFFFD\")\n"
    L"[Info] NtfsSystemFileSkipped: NTFS system file skipped\n";

// Sizes are in units of 1073741824 bytes with three decimals, so 1610612736 gives 1.500. Hex drops
// leading zeros, which leaves seven digits of 0x0FFFFFF8, but zero keeps one digit.
TEST(TextFormatters, SizeHexYesNoAndStatus) {
  EXPECT_EQ(FormatSize(0), L"0.000 GiB (0 bytes)");
  EXPECT_EQ(FormatSize(1610612736), L"1.500 GiB (1610612736 bytes)");
  EXPECT_EQ(FormatSize(536870912), L"0.500 GiB (536870912 bytes)");
  EXPECT_EQ(FormatHex(0), L"0x0");
  EXPECT_EQ(FormatHex(0x0FFFFFF8), L"0xFFFFFF8");
  EXPECT_EQ(FormatHex(0xFFFFFFFFFFFFFFFFull), L"0xFFFFFFFFFFFFFFFF");
  EXPECT_EQ(YesNoText(true, kEn), L"yes");
  EXPECT_EQ(YesNoText(false, kEn), L"no");
  // Yes and no are not doubled in bilingual mode, since the whole report is written once per
  // language anyway. The status text below does join both languages, as it appears once per
  // partition.
  EXPECT_EQ(YesNoText(true, kBoth), L"是");
  EXPECT_EQ(YesNoText(false, static_cast<ReportLanguage>(7)), L"否");
  EXPECT_EQ(PartitionStatusText(PartitionStatus::Skipped, kBoth),
            L"已跳过（不支持此文件系统或分区类型） / Skipped (unsupported file system or partition type)");
  EXPECT_EQ(PartitionStatusText(PartitionStatus::Cancelled, kZh), L"已取消，结果不完整");
  // A status value outside the known ones reads as not run, so it can never pass for a completed
  // partition.
  EXPECT_EQ(PartitionStatusText(static_cast<PartitionStatus>(12), kEn), L"Not run");
}

TEST(AnalysisReportToText, Fat32ReportInEnglish) {
  EXPECT_EQ(AnalysisReportToText(testing::SampleFat32Report(), kEn), kSampleFat32English);
}

// Field names such as type=, FAT[0], BPB Media, diff= and FSInfo are the same in both languages;
// only the labels around them change. The message of an issue is translated while its quoted
// detail is copied as it is.
TEST(AnalysisReportToText, ChineseLabelsKeepFixedEnglishParts) {
  const std::wstring text = AnalysisReportToText(testing::SampleFat32Report(), kZh);
  EXPECT_TRUE(StartsWith(text, L"=== 只读磁盘分析报告 ===\n设备: \\\\.\\PhysicalDrive3\n"));
  for (const wchar_t* line : {L"\n分区: #0 type=0xc startLba=2048 sectors=1024000 (0.488 GiB (524288000 bytes))\n",
                              L"\n容量: 7.500 GiB (8053063680 bytes)\n", L"\n结构有效: 是\n", L"\nFAT[0]: 0xFFFFFF8\n",
                              L"\nBPB Media: 0xF8\n", L"\nFAT1/FAT2 一致: 是 (diff=0)\n",
                              L"\nFSInfo: free=120000, next=7\n", L"\n--- 只读容量筛查 ---\n结论: 证据不足\n",
                              L"\n筛查是否完整结束: 否\n", L"\n  .txt: 2 个, 0.000 GiB (1024 bytes)\n",
                              L"\n[警告] OemNonAscii: OEM 字段非 ASCII (OEM=\"MSWIN\xFFFD\")\n",
                              L"\n本检测不写入；未发现异常不代表容量真实。\n"}) {
    EXPECT_TRUE(Contains(text, line)) << std::wstring(line);
  }
}

TEST(AnalysisReportToText, BilingualIsTheChineseTextThenTheEnglishText) {
  const AnalysisReport report = testing::SampleFat32Report();
  // The two texts are complete reports, each with its own heading. As the first already ends with
  // a line break, the two added here leave two empty lines between them.
  EXPECT_EQ(AnalysisReportToText(report, kBoth),
            AnalysisReportToText(report, kZh) + L"\n\n" + AnalysisReportToText(report, kEn));
  // Unknown language values write Chinese, as every label does.
  EXPECT_EQ(AnalysisReportToText(report, static_cast<ReportLanguage>(9)), AnalysisReportToText(report, kZh));
}

TEST(AnalysisReportToText, NtfsBlock) {
  AnalysisReport report = testing::SampleNtfsReport();
  // With 7 and 8 set here, the counters from hard links to orphans read 1 to 8 in order, so two
  // swapped fields would show.
  std::get<NtfsInfo>(report.fs_details).fixup_errors = 7;
  std::get<NtfsInfo>(report.fs_details).orphan_records = 8;
  const std::wstring text = AnalysisReportToText(report, kEn);
  // The expected block reaches from the line before the NTFS heading to the heading after it, so
  // an additional or missing line in between fails the test.
  EXPECT_TRUE(Contains(text,
                       L"Windows-compatible: yes\n"
                       L"\n--- NTFS info ---\n"
                       L"MFT LCN: 4\n"
                       L"MFT record size: 1024 bytes\n"
                       L"MFT records: 64 (in-use=40, deleted=2)\n"
                       L"Directory records: 6\n"
                       L"Hard links: 1, ADS=2\n"
                       L"Compressed/encrypted/sparse/reparse: 3/4/5/6\n"
                       L"Fixup errors: 7, orphans: 8\n"
                       L"$Bitmap: used=5000, free=250999\n"
                       L"MFT mirror matches: yes\n"
                       L"Volume dirty: no\n"
                       L"\n--- Directory stats ---\n"))
      << text;
  EXPECT_TRUE(Contains(AnalysisReportToText(report, kZh), L"\nFixup 错误: 7, 孤儿记录: 8\n"));
  EXPECT_TRUE(Contains(text, L"\nVolume serial: 0x12345678ABCDEF01\n"));
  EXPECT_FALSE(Contains(text, L"FAT32 info"));
}

// Every list gets more entries than a short list would need: 25 extensions are cut to 20 and 12
// cross-link details to 10, while all 500 largest files are written. Other code that relies on the
// text being complete has to know these limits.
TEST(AnalysisReportToText, ListLimitsAndEmptyIssues) {
  AnalysisReport report = testing::SampleFat32Report();
  // An invalid FSInfo sector drops its line altogether instead of printing meaningless numbers.
  std::get<Fat32Info>(report.fs_details).fsinfo_valid = false;
  report.extensions.clear();
  for (int i = 0; i < 25; ++i) report.extensions.push_back({L".e" + ToWideDecimal(i), 1, 1});
  report.largest_files.assign(500, FileEntry{});
  report.integrity.cross_link_details.clear();
  for (int i = 0; i < 12; ++i) report.integrity.cross_link_details.push_back(L"cross " + ToWideDecimal(i));
  report.issues.clear();
  const std::wstring text = AnalysisReportToText(report, kEn);
  EXPECT_EQ(Count(text, L"\n  .e"), 20u);
  // Numbering starts at 0, so .e19 is the twentieth and last entry shown, and .e20 the first one
  // cut.
  EXPECT_TRUE(Contains(text, L"\n  .e19: 1 个, "));
  EXPECT_FALSE(Contains(text, L".e20"));
  // Default entries have size 0 and an empty path, so the line ends right after the two separating
  // spaces.
  EXPECT_EQ(Count(text, L"  0.000 GiB (0 bytes)  \n"), 500u);
  EXPECT_EQ(Count(text, L"\n  cross "), 10u);
  EXPECT_FALSE(Contains(text, L"cross 10"));
  EXPECT_FALSE(Contains(text, L"FSInfo:"));
  EXPECT_TRUE(EndsWith(text, L"\n--- Issues ---\nnone\n"));
  EXPECT_TRUE(EndsWith(AnalysisReportToText(report, kZh), L"\n--- 问题与警告 ---\n无\n"));
}

// A default report has neither FAT32 nor NTFS details. Empty lists lose their heading, but fixed
// fields keep their line even without a value, as with the detail line that is followed directly
// by the closing note.
TEST(AnalysisReportToText, EmptyListsWriteNoListHeadings) {
  const std::wstring text = AnalysisReportToText(AnalysisReport{}, kEn);
  EXPECT_FALSE(Contains(text, L"Extensions:"));
  EXPECT_FALSE(Contains(text, L"Largest files:"));
  EXPECT_TRUE(Contains(text, L"\nModel:  \n"));  // vendor, space, product even when both are empty
  EXPECT_TRUE(Contains(text, L"\nFile system: Unknown\n"));
  EXPECT_TRUE(Contains(text, L"\nDetail: \nNo writes"));
}

// The status is given as a number so that the table also fixes which value belongs to which text.
// Values 3 and 6 have the same English words, and only the Chinese text tells them apart.
TEST(CapacityScreenResultToText, VerdictsAndCandidatePeriod) {
  struct Case {
    std::uint32_t status;
    const wchar_t* english;
    const wchar_t* chinese;
  } cases[] = {
      {0, L"Not run", L"未执行"},
      {1, L"No evidence (capacity unverified)", L"未发现异常（容量未经写入验证）"},
      {2, L"Suspected aliasing; back up before write testing", L"疑似扩容，建议备份后写入验证"},
      {3, L"Inconclusive", L"证据不足"},
      {4, L"Read errors; inconclusive", L"读取失败，无法判定"},
      {5, L"Cancelled; incomplete", L"已取消，结果不完整"},
      {6, L"Inconclusive", L"无法判定"},
  };
  for (const Case& c : cases) {
    CapacityScreenResult result;
    result.status = static_cast<CapacityScreenStatus>(c.status);
    EXPECT_TRUE(Contains(CapacityScreenResultToText(result, kEn), std::wstring(L"\nResult: ") + c.english + L"\n"));
    EXPECT_TRUE(Contains(CapacityScreenResultToText(result, kZh), std::wstring(L"\n结论: ") + c.chinese + L"\n"));
  }
  // The status is left at its default: the period line depends on the estimate alone. 8589934592
  // bytes are 8 GiB; the sample screening has no estimate and prints "unknown" instead.
  CapacityScreenResult suspected;
  suspected.estimated_real_bytes = 8589934592ull;
  suspected.completed = true;
  EXPECT_TRUE(Contains(CapacityScreenResultToText(suspected, kEn),
                       L"\nCandidate repeat period (NOT verified capacity): 8.000 GiB (8589934592 bytes)\n"
                       L"Screening completed: yes\n"));
  // The block has to be the same on its own as inside the FAT32 report, including the line break
  // it starts with.
  EXPECT_EQ(CapacityScreenResultToText(testing::SampleScreening(), kEn), kSampleScreeningEnglish);
  EXPECT_EQ(CapacityScreenResultToText(testing::SampleScreening(), kBoth),
            CapacityScreenResultToText(testing::SampleScreening(), kZh) + L"\n\n" + kSampleScreeningEnglish);
}

// An origin of 0 is still printed in the first report, so 0 is a real offset there and does not
// mean that the value is absent.
TEST(CapacityWriteResultToText, FullBlockAndOptionalLines) {
  EXPECT_EQ(CapacityWriteResultToText(testing::SampleWriteResult(), kEn),
            L"=== Destructive full-disk verification ===\n"
            L"Result: Address aliasing or wraparound detected\n"
            L"Declared device size: 7.500 GiB (8053063680 bytes)\n"
            L"Successfully written bytes: 8053063680\n"
            L"Matched bytes (NOT a real-capacity estimate): 4294967296\n"
            L"First failed sector offset: 4294967296\n"
            L"Unexpected marker origin: 0\n"
            L"Detail: 偏移 4294967296 处读到偏移 0 的标记\n"
            L"Device writes were attempted. Cancellation cannot restore original data. Repartition or format "
            L"before reuse.\n");
  // Nothing was written, so the failed offset, the marker origin and the closing warning about
  // attempted writes are all left out. The three amounts stay, each as 0.
  CapacityWriteResult rejected;
  rejected.status = CapacityWriteStatus::Rejected;
  rejected.detail = L"不是 USB 设备";
  EXPECT_EQ(CapacityWriteResultToText(rejected, kZh),
            L"=== 整盘覆盖写入验证报告 ===\n"
            L"结论: 安全检查未通过，未开始写入\n"
            L"声明容量: 0.000 GiB (0 bytes)\n"
            L"完整成功写入量: 0\n"
            L"回读匹配量（非真实容量估算）: 0\n"
            L"详情: 不是 USB 设备\n");
  EXPECT_EQ(CapacityWriteResultToText(rejected, kBoth),
            CapacityWriteResultToText(rejected, kZh) + L"\n\n" + CapacityWriteResultToText(rejected, kEn));
}

// One number past the last known verdict is included: 8 must read as an unknown result, not as a
// pass.
TEST(CapacityWriteResultToText, Verdicts) {
  struct Case {
    std::uint32_t status;
    const wchar_t* english;
  } cases[] = {
      {0, L"Not run"},
      {1, L"Full write and verification passed for this run"},
      {2, L"Address aliasing or wraparound detected"},
      {3, L"Data mismatch; does not alone establish fake capacity"},
      {4, L"Read error; incomplete"},
      {5, L"Write or flush error; incomplete"},
      {6, L"Cancelled; incomplete"},
      {7, L"Safety check rejected; no write started"},
      {8, L"Unknown result"},
  };
  for (const Case& c : cases) {
    CapacityWriteResult result;
    result.status = static_cast<CapacityWriteStatus>(c.status);
    EXPECT_TRUE(Contains(CapacityWriteResultToText(result, kEn), std::wstring(L"\nResult: ") + c.english + L"\n"));
  }
}

// The partitions lie end to end: 2048 + 1024000 = 1026048 sectors, times 512 is the second start,
// 525336576. Only completed partitions are followed by an analysis block. The failed one has its
// own error line instead, and the error of the run comes right after the execution line.
TEST(PartitionAnalysisReportToText, RunWithCompletedSkippedAndFailedPartitions) {
  const PartitionAnalysisReport run = testing::SampleRun();
  const std::wstring text = PartitionAnalysisReportToText(run, kEn);
  // Taken from the function under test, as this test is about where the block goes; the NTFS lines
  // have their own test.
  const std::wstring ntfs_text = AnalysisReportToText(run.partitions[1].analysis, kEn);
  EXPECT_EQ(text,
            L"Disk / image: \\\\.\\PhysicalDrive3\n"
            L"Scope: All supported partitions\n"
            L"Execution: Incomplete\n"
            L"分区 3 检测失败 / partition 3 failed\n"
            L"\n========== Partition #0 ==========\n"
            L"Partition start: 1048576 bytes\n"
            L"Partition size: 0.488 GiB (524288000 bytes)\n"
            L"Completed\n" +
                kSampleFat32English +
                L"\n========== Partition #1 ==========\n"
                L"Partition start: 525336576 bytes\n"
                L"Partition size: 0.977 GiB (1048576000 bytes)\n"
                L"Completed\n" +
                ntfs_text +
                L"\n========== Partition #2 ==========\n"
                L"Partition start: 1573912576 bytes\n"
                L"Partition size: 0.002 GiB (2097152 bytes)\n"
                L"Skipped (unsupported file system or partition type)\n"
                L"\n========== Partition #3 ==========\n"
                L"Partition start: 1576009728 bytes\n"
                L"Partition size: 0.002 GiB (2097152 bytes)\n"
                L"Failed\n"
                L"读取引导扇区失败\n");
}

TEST(PartitionAnalysisReportToText, BilingualLabelsAndBothBlocksPerPartition) {
  PartitionAnalysisReport run = testing::SampleRun();
  run.selected_volume = true;
  run.completed = true;
  // Cutting the list to partition 0 leaves one FAT32 volume, whose English text is already known
  // in full.
  run.partitions.resize(1);
  const std::wstring text = PartitionAnalysisReportToText(run, kBoth);
  EXPECT_TRUE(StartsWith(text, L"磁盘 / 镜像 / Disk / image: \\\\.\\PhysicalDrive3\n"));
  EXPECT_TRUE(Contains(text, L"\n检测范围 / Scope: 所选盘符对应卷 / Selected drive volume\n"));
  EXPECT_TRUE(Contains(text, L"\n执行状态 / Execution: 支持的分区已检查完成 / Supported partitions completed\n"));
  EXPECT_TRUE(Contains(text, L"\n========== 分区 # / Partition #0 ==========\n"));
  // Labels of the run are joined on one line, but the analysis is not: the Chinese report comes
  // first as a whole, then the English one.
  EXPECT_TRUE(Contains(text, L"\n已完成 / Completed\n" +
                                 AnalysisReportToText(run.partitions[0].analysis, kZh) + L"\n\n" +
                                 kSampleFat32English));
}

}  // namespace
}  // namespace qorvex
