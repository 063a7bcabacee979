/*
 * Turns analysis results into labelled plain-text lines. Each writer fills a TextLines buffer from
 * top to bottom and hands the text over with Take, so the order of calls is the layout of the
 * report. The disk report adds a header per partition and, for completed ones, embeds the volume
 * report, which in turn embeds the capacity screening text. The volume report is written in one
 * language at a time and runs twice for Bilingual, while the disk report's own lines go through
 * Localize once with the language as given.
 */
#include "report/text_report.h"

#include <algorithm>

#include "report/disk_text.h"
#include "report/number_text.h"
#include "report/text_lines.h"

namespace qorvex {
namespace {

// The report view stays readable on volumes with thousands of extensions or
// cross-links; the JSON report carries every extension and the grid every
// cross-link line.
constexpr std::size_t kExtensionLines = 20;
constexpr std::size_t kCrossLinkLines = 10;

std::wstring Decimal(std::uint64_t value) { return ToWideDecimal(value); }

void WriteFat32Lines(TextLines& out, const Fat32Info& fat) {
  out.Heading(L"FAT32 信息", L"FAT32 info");
  out.Line(L"FAT 表数量", L"FAT count", Decimal(fat.num_fats));
  out.Line(L"FAT 大小", L"FAT size", Decimal(fat.fat_size_sectors) + L" sectors");
  out.Line(L"FAT[0]", L"FAT[0]", FormatHex(fat.fat0));
  out.Line(L"BPB Media", L"BPB Media", FormatHex(fat.media));
  out.Line(L"根目录簇", L"Root cluster", Decimal(fat.root_cluster));
  // The verdict and the size of the difference share one line, as in "no (diff=512)".
  out.Line(L"FAT1/FAT2 一致", L"FAT1/FAT2 identical",
           YesNoText(fat.fat_mirror_equal, out.language()) + L" (diff=" + Decimal(fat.fat_mismatch_bytes) + L")");
  out.Line(L"备份引导扇区一致", L"Backup boot identical", YesNoText(fat.backup_boot_equal, out.language()));
  // The two counts are printed only when FSInfo was found valid; otherwise the line is left out.
  if (fat.fsinfo_valid) {
    out.Append(L"FSInfo: free=" + Decimal(fat.fsinfo_free_count) + L", next=" + Decimal(fat.fsinfo_next_free) + L"\n");
  }
}

void WriteNtfsLines(TextLines& out, const NtfsInfo& ntfs) {
  out.Heading(L"NTFS 信息", L"NTFS info");
  out.Line(L"MFT LCN", L"MFT LCN", Decimal(ntfs.mft_lcn));
  out.Line(L"MFT 记录大小", L"MFT record size", Decimal(ntfs.mft_record_size) + L" bytes");
  out.Line(L"MFT 记录数", L"MFT records",
           Decimal(ntfs.mft_record_count) + L" (in-use=" + Decimal(ntfs.in_use_records) + L", deleted=" +
               Decimal(ntfs.deleted_records) + L")");
  out.Line(L"目录记录", L"Directory records", Decimal(ntfs.directory_records));
  out.Line(L"硬链接", L"Hard links", Decimal(ntfs.hard_links) + L", ADS=" + Decimal(ntfs.ads));
  out.Line(L"压缩/加密/稀疏/重解析", L"Compressed/encrypted/sparse/reparse",
           Decimal(ntfs.compressed) + L"/" + Decimal(ntfs.encrypted) + L"/" + Decimal(ntfs.sparse) + L"/" +
               Decimal(ntfs.reparse_points));
  out.Line(L"Fixup 错误", L"Fixup errors",
           Decimal(ntfs.fixup_errors) + L", " + out.Pick(L"孤儿记录", L"orphans") + L": " +
               Decimal(ntfs.orphan_records));
  out.Append(L"$Bitmap: used=" + Decimal(ntfs.bitmap_used_clusters) + L", free=" +
             Decimal(ntfs.bitmap_free_clusters) + L"\n");
  out.Line(L"MFT 镜像一致", L"MFT mirror matches", YesNoText(ntfs.mft_mirror_matches, out.language()));
  out.Line(L"卷 dirty", L"Volume dirty", YesNoText(ntfs.volume_dirty, out.language()));
}

// Runs with Chinese or English only, since InReportLanguage splits Bilingual into two calls.
// YesNoText relies on that split: it has no combined form and answers a Bilingual caller in
// Chinese.
std::wstring SingleAnalysisText(const AnalysisReport& report, ReportLanguage language) {
  TextLines out(language);
  out.Append(L"=== " + out.Pick(L"只读磁盘分析报告", L"Read-only Disk Analysis Report") + L" ===\n");

  const DiskInfo& disk = report.disk;
  out.Line(L"设备", L"Device", disk.device_path);
  out.Line(L"型号", L"Model", disk.vendor + L" " + disk.product);
  out.Line(L"序列号", L"Serial", disk.serial);
  out.Line(L"容量", L"Size", FormatSize(disk.size_bytes));
  // The value ends in its own line feed and Line adds another, which leaves the blank line before
  // the partition.
  out.Line(L"扇区大小", L"Sector size",
           Decimal(disk.logical_sector_size) + L" / " + Decimal(disk.physical_sector_size) + L"\n");

  const PartitionEntry& entry = report.partition;
  // The type is printed in lower case without padding, so 12 reads 0xc, where FormatHex would give
  // 0xC.
  out.Append(out.Pick(L"分区", L"Partition") + L": #" + Decimal(entry.index) + L" type=0x" +
             HexDigits(entry.type, false) + L" startLba=" + Decimal(entry.start_lba) + L" sectors=" +
             Decimal(entry.sector_count) + L" (" + FormatSize(entry.size_bytes) + L")\n");

  const VolumeInfo& volume = report.volume;
  out.Line(L"文件系统", L"File system", FileSystemName(volume.type, language));
  out.Line(L"卷标", L"Volume label", ShownDiskText(volume.volume_label));
  out.Line(L"卷序列号", L"Volume serial", FormatHex(volume.volume_serial));
  out.Line(L"簇大小", L"Cluster size", Decimal(volume.cluster_bytes) + L" bytes");
  out.Line(L"总簇数", L"Total clusters", Decimal(volume.total_clusters));
  out.Line(L"结构有效", L"Structurally valid", YesNoText(volume.structurally_valid, language));
  out.Line(L"Windows 可挂载", L"Windows-compatible", YesNoText(volume.windows_compatible, language));

  // When fs_details holds neither structure, both get_if calls return null and the report goes
  // straight on to the directory statistics.
  if (const auto* fat = std::get_if<Fat32Info>(&report.fs_details)) {
    WriteFat32Lines(out, *fat);
  } else if (const auto* ntfs = std::get_if<NtfsInfo>(&report.fs_details)) {
    WriteNtfsLines(out, *ntfs);
  }

  out.Heading(L"目录统计", L"Directory stats");
  out.Line(L"文件数", L"Files", Decimal(report.file_count));
  out.Line(L"目录数", L"Directories", Decimal(report.dir_count));
  out.Line(L"逻辑总大小", L"Total logical size", FormatSize(report.total_bytes));
  out.Line(L"分配总大小", L"Total allocated size", FormatSize(report.allocated_bytes));

  if (!report.extensions.empty()) {
    out.Append(out.Pick(L"扩展名统计", L"Extensions") + L":\n");
    // Clamping to the vector's size keeps the loop in range: 7 extensions print 7 lines, 300 print
    // the first 20 in the order the report holds them.
    const std::size_t shown = std::min(report.extensions.size(), kExtensionLines);
    for (std::size_t i = 0; i < shown; ++i) {
      const ExtensionStat& stat = report.extensions[i];
      out.Append(L"  " + ShownDiskText(stat.extension) + L": " + Decimal(stat.count) + L" 个, " +
                 FormatSize(stat.bytes) + L"\n");
    }
  }
  if (!report.largest_files.empty()) {
    out.Append(out.Pick(L"最大文件", L"Largest files") + L":\n");
    for (const FileEntry& file : report.largest_files) {
      out.Append(L"  " + FormatSize(file.size_bytes) + L"  " + ShownDiskText(file.path) + L"\n");
    }
  }

  const IntegrityStats& integrity = report.integrity;
  out.Heading(L"完整性", L"Integrity");
  out.Line(L"已用/空闲簇", L"Used/free clusters",
           Decimal(integrity.used_clusters) + L" / " + Decimal(integrity.free_clusters));
  out.Line(L"坏簇", L"Bad clusters", Decimal(integrity.bad_clusters));
  out.Line(L"检查文件数", L"Files checked", Decimal(integrity.files_checked));
  out.Line(L"截断/过分配/坏簇/无 EOC/交叉链接", L"Truncated/over-allocated/bad/no-EOC/cross-linked",
           Decimal(integrity.truncated) + L"/" + Decimal(integrity.over_allocated) + L"/" +
               Decimal(integrity.bad_cluster_files) + L"/" + Decimal(integrity.no_eoc) + L"/" +
               Decimal(integrity.cross_links));
  out.Line(L"最高已用数据偏移", L"Max data end offset", FormatSize(integrity.max_data_end_offset));
  // The limit applies to the detail lines only; the cross-link counter printed above is not cut.
  const std::size_t cross_lines = std::min(integrity.cross_link_details.size(), kCrossLinkLines);
  for (std::size_t i = 0; i < cross_lines; ++i) {
    out.Append(L"  " + ShownDiskText(integrity.cross_link_details[i]) + L"\n");
  }

  // Passes on the single language of this run, so in a Bilingual report each half contains the
  // screening text in its own language only.
  out.Append(CapacityScreenResultToText(report.capacity, language));

  out.Heading(L"问题与警告", L"Issues");
  // An empty list prints "none", so the heading never stands without a line below it.
  if (report.issues.empty()) {
    out.Append(out.Pick(L"无", L"none") + L"\n");
  } else {
    for (const Issue& issue : report.issues) {
      // A line reads "[severity] code: text". IssueCodeName takes no language, so the code is the
      // same in both halves of a Bilingual report and can be used to match their lines.
      out.Append(L"[" + SeverityName(issue.severity, language) + L"] " + IssueCodeName(issue.code) + L": " +
                 ShownDiskText(IssueText(issue, language)) + L"\n");
    }
  }
  return out.Take();
}

}  // namespace

std::wstring FormatSize(std::uint64_t bytes) {
  // Three decimals can round a small size down to nothing, so the exact byte count follows: 1024
  // bytes read "0.000 GiB (1024 bytes)".
  return GibibyteText(bytes, 3) + L" GiB (" + ToWideDecimal(bytes) + L" bytes)";
}

std::wstring FormatHex(std::uint64_t value) { return L"0x" + HexDigits(value, true); }

std::wstring YesNoText(bool value, ReportLanguage language) {
  if (language == ReportLanguage::English) return value ? L"yes" : L"no";
  return value ? L"是" : L"否";
}

std::wstring PartitionStatusText(PartitionStatus status, ReportLanguage language) {
  switch (status) {
    case PartitionStatus::Completed: return Localize(language, L"已完成", L"Completed");
    case PartitionStatus::Skipped:
      return Localize(language, L"已跳过（不支持此文件系统或分区类型）",
                      L"Skipped (unsupported file system or partition type)");
    case PartitionStatus::Failed: return Localize(language, L"检测失败", L"Failed");
    case PartitionStatus::Cancelled: return Localize(language, L"已取消，结果不完整", L"Cancelled; incomplete");
    // NotRun shares the text after the switch with any value outside the enumeration. Because
    // there is no default label, compilers can warn when a newly added status is not handled.
    case PartitionStatus::NotRun: break;
  }
  return Localize(language, L"未执行", L"Not run");
}

std::wstring AnalysisReportToText(const AnalysisReport& report, ReportLanguage language) {
  return InReportLanguage(report, language, SingleAnalysisText);
}

std::wstring PartitionAnalysisReportToText(const PartitionAnalysisReport& report, ReportLanguage language) {
  TextLines out(language);
  out.Line(L"磁盘 / 镜像", L"Disk / image", report.disk.device_path);
  out.Line(L"检测范围", L"Scope",
           report.selected_volume ? out.Pick(L"所选盘符对应卷", L"Selected drive volume")
                                  : out.Pick(L"所有支持的分区", L"All supported partitions"));
  out.Line(L"执行状态", L"Execution",
           report.completed ? out.Pick(L"支持的分区已检查完成", L"Supported partitions completed")
                            : out.Pick(L"未完成", L"Incomplete"));
  if (!report.error.empty()) out.Append(ShownDiskText(report.error) + L"\n");

  for (const PartitionAnalysis& partition : report.partitions) {
    const PartitionEntry& entry = partition.analysis.partition;
    out.Append(L"\n========== " + out.Pick(L"分区 #", L"Partition #") + Decimal(entry.index) + L" ==========\n");
    out.Line(L"分区起点", L"Partition start", Decimal(entry.start_offset_bytes) + L" bytes");
    out.Line(L"分区大小", L"Partition size", FormatSize(entry.size_bytes));
    out.Append(PartitionStatusText(partition.status, language) + L"\n");
    if (!partition.error.empty()) out.Append(ShownDiskText(partition.error) + L"\n");
    // Only a completed partition gets the volume report. For every other status the status line
    // and the error text are all that appears, so partial figures are not shown as results.
    if (partition.status == PartitionStatus::Completed) {
      // With Bilingual this inserts the complete Chinese report followed by the complete English
      // one, both beneath a single partition heading.
      out.Append(AnalysisReportToText(partition.analysis, language));
    }
  }
  return out.Take();
}

}  // namespace qorvex
