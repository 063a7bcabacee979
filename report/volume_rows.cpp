/*
 * Builds the grid rows for one volume and for a whole disk. CheckTable describes each check by its
 * issue codes, a count, whether it ran and whether its result can be relied on; VolumeRows judges
 * these entries and collects the rows in display order. BuildVolumeRows puts execution,
 * file-system, capacity and detail rows around the checks, and BuildAnalysisRows calls it for each
 * partition that was attempted. The governing rule is that a check row reads clear only when the
 * check ran, the run completed and the data behind it held up.
 */
#include "report/volume_rows.h"

#include <algorithm>

#include "engine/core/text.h"
#include "report/capacity_rows.h"
#include "report/disk_text.h"
#include "report/text_report.h"

namespace qorvex {
namespace {

using State = ResultRowState;

// Severity plays no part in the match, so even an Info issue with one of the codes counts.
bool HasIssue(const AnalysisReport& report, std::initializer_list<IssueCode> codes) {
  return std::any_of(report.issues.begin(), report.issues.end(), [&](const Issue& issue) {
    return std::find(codes.begin(), codes.end(), issue.code) != codes.end();
  });
}

// Findings on the MFT itself make every NTFS result that is derived from
// the records doubtful.
bool MftSuspect(const AnalysisReport& report) {
  // The variant test comes first: on a FAT32 volume the result is false even with ReadFailed
  // recorded, which is why ScanReliable tests that code again.
  return std::holds_alternative<NtfsInfo>(report.fs_details) &&
         HasIssue(report, {IssueCode::ReadFailed, IssueCode::NtfsFixupError, IssueCode::NtfsRecordInvalid,
                           IssueCode::NtfsAttributeListIncomplete});
}

// A walk of the directory tree that was cut short or lost its way leaves
// the per-file checks with an unknown part of the volume unseen.
bool ScanReliable(const AnalysisReport& report) {
  // Gates the checks where a zero means something only after a full walk. One ReadFailed issue is
  // enough: with integrity checking on and no truncated files found, that row reads Incomplete
  // instead of None, while check.read_errors shows the failure itself.
  return !MftSuspect(report) && report.volume.structurally_valid && report.integrity.directory_errors.empty() &&
         !HasIssue(report, {IssueCode::ReadFailed, IssueCode::DirectoryChainCycle, IssueCode::DirectoryChainNoEoc,
                            IssueCode::Cancelled, IssueCode::InternalError});
}

// 0 and 0xFFFF both count as no sector given, so without a recorded issue the FSInfo or
// backup-boot check reads "Not run".
bool SectorNumberSet(std::uint16_t sector) { return sector != 0 && sector != 0xFFFF; }

// Collects rows in call order, which becomes the order of the grid. The report is held by
// reference and must outlive the object; the flags are copied.
class VolumeRows {
 public:
  VolumeRows(const AnalysisReport& report, const ResultRunFlags& flags, ReportLanguage language)
      : report_(report), flags_(flags), language_(language) {}

  std::wstring Pick(const wchar_t* chinese, const wchar_t* english) const {
    return Localize(language_, chinese, english);
  }

  void Add(std::wstring key, std::wstring group, std::wstring item, std::wstring result, State state,
           Severity severity) {
    rows_.push_back({std::move(key), std::move(group), std::move(item), std::move(result), state, severity});
  }

  void AddFileSystemRow(const wchar_t* key, const wchar_t* chinese, const wchar_t* english, const std::wstring& value) {
    // Callers pass an empty string for an unknown value, and it is shown as "Not reported".
    Add(key, Pick(L"文件系统信息", L"File system"), Pick(chinese, english),
        value.empty() ? Pick(L"未提供", L"Not reported") : value, State::Information, Severity::Warning);
  }

  // Turns one table entry into a row, trying the states in a fixed order: findings, not run,
  // incomplete, clear. With count 0, no matching issue and ran true, an entry whose available is
  // false reads Incomplete; with available true and a complete run it reads Clear.
  void AddCheckRow(const CheckRowInput& check) {
    std::vector<const Issue*> matches;
    for (const Issue& issue : report_.issues) {
      if (std::find(check.codes.begin(), check.codes.end(), issue.code) != check.codes.end()) {
        matches.push_back(&issue);
      }
    }
    std::wstring result;
    State state;
    Severity severity = Severity::Warning;
    if (check.count != 0 || !matches.empty()) {
      // Findings win over a check that did not run or is unreliable.
      state = State::Problem;
      // The counter and the issues can describe the same findings, so they are not added up. A
      // count of 12 with one matching issue says 12 and quotes that issue; a count of 0 with three
      // issues says 3.
      const std::uint64_t found = check.count != 0 ? check.count : matches.size();
      result = Pick(L"发现 ", L"Found ") + ToWideDecimal(found) + Pick(L" 项", L" item(s)");
      if (!matches.empty()) {
        result += L"；" + ShownDiskText(IssueText(*matches.front(), language_));
        // Starts at the lowest level and rises to the highest severity among the matches: Info,
        // Warning, Info gives Warning, and Error is never lowered again. A count without any issue
        // keeps the initial Warning.
        severity = Severity::Info;
        for (const Issue* issue : matches) {
          if (issue->severity == Severity::Error) {
            severity = Severity::Error;
          } else if (issue->severity == Severity::Warning && severity != Severity::Error) {
            severity = Severity::Warning;
          }
        }
      }
    } else if (!check.ran) {
      state = State::NotRun;
      result = Pick(L"未执行", L"Not run");
    } else if (!flags_.complete || !check.available) {
      state = State::Incomplete;
      result = Pick(L"未完成或结果不可用", L"Incomplete or unavailable");
    } else {
      state = State::Clear;
      result = Pick(L"无", L"None");
    }
    Add(check.key, Pick(L"检查结果", L"Checks"), Pick(check.chinese, check.english), std::move(result), state,
        severity);
  }

  void AddFileRecordRows(const std::wstring& prefix, const wchar_t* chinese, const wchar_t* english,
                         const std::vector<FileEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The index in the key keeps rows with the same label apart: the third truncated file gets
      // record.truncated_file.2.
      Add(prefix + ToWideDecimal(i), Pick(L"详细记录", L"Details"), Pick(chinese, english),
          ShownDiskText(entries[i].path), State::Problem, Severity::Warning);
    }
  }

  void AddDetailRecordRows(const std::wstring& prefix, const wchar_t* chinese, const wchar_t* english,
                           const std::vector<std::wstring>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Add(prefix + ToWideDecimal(i), Pick(L"详细记录", L"Details"), Pick(chinese, english), ShownDiskText(lines[i]),
          State::Problem, Severity::Warning);
    }
  }

  void Append(std::vector<ResultRow> rows) {
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  }

  // Moves the collected rows out, so it has to be the last call on the object.
  std::vector<ResultRow> Take() { return std::move(rows_); }

 private:
  const AnalysisReport& report_;
  ResultRunFlags flags_;
  ReportLanguage language_;
  std::vector<ResultRow> rows_;
};

State PartitionRowState(PartitionStatus status) {
  // Only Failed becomes a problem. Cancelled and NotRun leave the switch and read Incomplete, as
  // would a value outside the enumeration.
  switch (status) {
    case PartitionStatus::Completed: return State::Information;
    case PartitionStatus::Skipped: return State::NotApplicable;
    case PartitionStatus::Failed: return State::Problem;
    case PartitionStatus::NotRun:
    case PartitionStatus::Cancelled: break;
  }
  return State::Incomplete;
}

}  // namespace

// After the key and the two labels, each entry gives codes, count, ran and available, in that
// order. Each code stands in a single entry, so one issue shows up in at most one check row; keep
// that when adding codes. flags.complete is not consulted here, because AddCheckRow applies it to
// all entries alike.
std::vector<CheckRowInput> CheckTable(const AnalysisReport& report, const ResultRunFlags& flags) {
  using C = IssueCode;
  const auto* fat = std::get_if<Fat32Info>(&report.fs_details);
  const auto* ntfs = std::get_if<NtfsInfo>(&report.fs_details);
  const bool mft_suspect = MftSuspect(report);
  const bool reliable = ScanReliable(report);
  const IntegrityStats& integrity = report.integrity;
  const bool integrity_run = flags.check_integrity;

  std::vector<CheckRowInput> table;
  table.push_back({L"check.structure", L"分区与文件系统解析", L"Partition / file system parsing",
                   {C::NoPartition, C::UnsupportedGpt, C::UnsupportedFileSystem, C::InvalidBootSector}, 0, true,
                   report.volume.structurally_valid});
  table.push_back({L"check.boot_parameters", L"引导参数异常", L"Boot parameter anomalies",
                   {C::OemNonAscii, C::NonStandardJump, C::ReservedByteNonZero, C::MediaFat0Mismatch}, 0, true, true});
  if (fat) {
    // Differing bytes are folded into one finding: 512 of them read "Found 1 item(s)". With fewer
    // than two FATs there is nothing to compare, and without findings the row reads "Not run".
    table.push_back({L"check.fat_mirror", L"FAT 镜像差异", L"FAT mirror differences", {C::FatMirrorMismatch},
                     fat->fat_mismatch_bytes != 0 ? 1u : 0u, fat->num_fats >= 2, fat->fat_mirror_equal});
    table.push_back({L"check.fsinfo", L"FSInfo 异常", L"FSInfo anomalies", {C::FsInfoInvalid, C::FatFreeCountMismatch},
                     0, SectorNumberSet(fat->fsinfo_sector), fat->fsinfo_valid});
    table.push_back({L"check.backup_boot", L"备份引导扇区差异", L"Backup boot differences", {C::BackupBootMismatch}, 0,
                     SectorNumberSet(fat->backup_boot_sector), fat->backup_boot_equal});
    table.push_back({L"check.long_names", L"长文件名异常", L"Long filename anomalies",
                     {C::LfnChecksumMismatch, C::OrphanLfn}, 0, true, reliable});
  }
  // The test is for NTFS being absent, not for FAT32 being present, so the check also counts as
  // run when the details hold neither type.
  table.push_back({L"check.directory_chains", L"目录链异常（FAT32）", L"Directory chain anomalies (FAT32)",
                   {C::DirectoryChainCycle, C::DirectoryChainNoEoc}, 0, ntfs == nullptr, reliable});
  table.push_back({L"check.truncated", L"文件截断", L"Truncated files", {C::FileTruncated}, integrity.truncated,
                   integrity_run, reliable});
  table.push_back({L"check.over_allocated", L"文件过度分配", L"Overallocated files", {C::FileOverAllocated},
                   integrity.over_allocated, integrity_run, reliable});
  // No issue code belongs to this check, so the count alone decides and a finding always carries
  // Warning.
  table.push_back({L"check.bad_clusters", L"文件系统坏簇标记", L"File system bad-cluster markers", {},
                   integrity.bad_clusters, true, !mft_suspect});
  table.push_back({L"check.bad_cluster_files", L"涉及坏簇的文件", L"Files referencing bad clusters",
                   {C::FileBadCluster}, integrity.bad_cluster_files, integrity_run && ntfs == nullptr, reliable});
  table.push_back({L"check.missing_eoc", L"簇链无结束标记（FAT32）", L"Missing chain terminators (FAT32)",
                   {C::FileNoEoc}, integrity.no_eoc, integrity_run && ntfs == nullptr, reliable});
  table.push_back({L"check.cross_links", L"交叉链接", L"Cross-linked clusters", {C::CrossLinkedCluster},
                   integrity.cross_links, integrity_run, reliable});
  // Without any files there was nothing to sample, so the check counts as not run even when
  // sampling was requested.
  table.push_back({L"check.data_samples", L"文件数据抽样异常记录", L"Recorded file-data sampling anomalies",
                   {C::DataSampleReadFailed, C::DataSampleHeaderInvalid}, 0,
                   flags.sample_file_data && report.file_count != 0, reliable});
  table.push_back({L"check.read_errors", L"其他读取失败记录", L"Other recorded read failures", {C::ReadFailed}, 0,
                   true, true});
  table.push_back({L"check.other", L"其他异常记录", L"Other recorded anomalies",
                   {C::Generic, C::InternalError, C::NotElevated, C::OpenDeviceFailed, C::Cancelled}, 0, true, true});
  if (ntfs) {
    table.push_back({L"check.mft_records", L"MFT 记录与修复序列异常", L"MFT records / fixup anomalies",
                     {C::NtfsFixupError, C::NtfsRecordInvalid}, ntfs->fixup_errors, true, !mft_suspect});
    table.push_back({L"check.mft_mirror", L"MFT 镜像差异", L"MFT mirror differences", {C::NtfsMftMirrorMismatch}, 0,
                     true, ntfs->mft_mirror_matches});
    table.push_back({L"check.bitmap", L"分配位图异常", L"Allocation bitmap anomalies", {C::NtfsBitmapMismatch}, 0,
                     true, integrity.bitmap_valid});
    table.push_back({L"check.attribute_lists", L"扩展属性记录不完整", L"Incomplete attribute lists",
                     {C::NtfsAttributeListIncomplete}, 0, true, !mft_suspect});
    table.push_back({L"check.orphans", L"孤立文件记录", L"Orphan records", {C::NtfsOrphanRecord},
                     ntfs->orphan_records, true, reliable});
    // An unset dirty flag is accepted as clear only if ntfs_major is nonzero and the MFT is not
    // suspect; otherwise the row reads Incomplete.
    table.push_back({L"check.dirty_volume", L"卷未正常关闭标记", L"Dirty volume flag", {C::NtfsVolumeDirty},
                     ntfs->volume_dirty ? 1u : 0u, true, !mft_suspect && ntfs->ntfs_major != 0});
  }
  return table;
}

std::vector<ResultRow> BuildVolumeRows(const AnalysisReport& report, const ResultRunFlags* flags,
                                       ReportLanguage language) {
  // A null pointer becomes all-false flags, that is an incomplete run, and then no check row can
  // read Clear.
  const ResultRunFlags run = RunFlagsOrNone(flags);
  VolumeRows rows(report, run, language);

  if (run.complete) {
    rows.Add(L"check.execution", rows.Pick(L"执行状态", L"Execution"), rows.Pick(L"本次检测", L"Current run"),
             rows.Pick(L"已完成", L"Completed"), State::Information, Severity::Warning);
  } else {
    rows.Add(L"check.execution", rows.Pick(L"执行状态", L"Execution"), rows.Pick(L"本次检测", L"Current run"),
             rows.Pick(L"未完成，已有结果仅覆盖已执行部分", L"Incomplete; results cover only the performed portion"),
             State::Incomplete, Severity::Warning);
  }

  const PartitionEntry& entry = report.partition;
  // A size of zero stands for no partition; the partition and start rows then read "Not reported"
  // instead of showing zeros.
  const bool has_partition = entry.size_bytes != 0;
  rows.AddFileSystemRow(L"volume.type", L"文件系统", L"File system", FileSystemName(report.volume.type, language));
  rows.AddFileSystemRow(L"volume.label", L"卷标", L"Volume label", ShownDiskText(report.volume.volume_label));
  rows.AddFileSystemRow(L"volume.partition", L"所选分区", L"Selected partition",
                        has_partition ? L"#" + ToWideDecimal(entry.index) + L" / " +
                                            FormatSizeWithBytes(entry.size_bytes, language)
                                      : std::wstring());
  rows.AddFileSystemRow(L"volume.start", L"分区起点", L"Partition start",
                        has_partition ? FormatOffset(entry.start_offset_bytes, report.disk.logical_sector_size)
                                      : std::wstring());
  rows.AddFileSystemRow(L"volume.cluster_size", L"簇大小", L"Cluster size",
                        report.volume.cluster_bytes == 0 ? std::wstring()
                                                         : ToWideDecimal(report.volume.cluster_bytes) + L" B");

  for (const CheckRowInput& check : CheckTable(report, run)) rows.AddCheckRow(check);

  // Surface scans are never run: the check only reads what the file system
  // and the samples already showed.
  rows.Add(L"check.full_surface_scan", rows.Pick(L"检查结果", L"Checks"),
           rows.Pick(L"全盘坏扇区扫描", L"Full surface scan"),
           rows.Pick(L"未执行（本次仅展示已有坏簇和抽样读取结果）",
                     L"Not run (existing bad-cluster and sampled-read results only)"),
           State::NotRun, Severity::Warning);

  // Works on a copy because the report is const: after an unfinished run the capacity rows must
  // not present the screening as completed.
  CapacityScreenResult capacity = report.capacity;
  if (!run.complete) capacity.completed = false;
  rows.Append(BuildCapacityRows(capacity, report.disk.logical_sector_size, language));

  // Lists every issue, including those already counted in a check row, since such a row quotes
  // only its first match. Info issues read Information, not Problem.
  for (std::size_t i = 0; i < report.issues.size(); ++i) {
    const Issue& issue = report.issues[i];
    rows.Add(L"record.issue." + ToWideDecimal(i), rows.Pick(L"详细记录", L"Details"), IssueCodeName(issue.code),
             ShownDiskText(IssueText(issue, language)),
             issue.severity != Severity::Info ? State::Problem : State::Information, issue.severity);
  }

  const IntegrityStats& integrity = report.integrity;
  rows.AddFileRecordRows(L"record.bad_cluster_file.", L"涉及坏簇的文件", L"File referencing bad clusters",
                         integrity.bad_cluster_list);
  rows.AddFileRecordRows(L"record.truncated_file.", L"截断文件", L"Truncated file", integrity.truncated_list);
  rows.AddFileRecordRows(L"record.overallocated_file.", L"过度分配文件", L"Overallocated file",
                         integrity.over_allocated_list);
  rows.AddFileRecordRows(L"record.missing_eoc_file.", L"无结束标记文件", L"File without chain terminator",
                         integrity.no_eoc_list);
  // Every detail line becomes a row here, whereas the text report stops at ten cross-links.
  rows.AddDetailRecordRows(L"record.cross_link.", L"交叉链接明细", L"Cross-link detail", integrity.cross_link_details);
  rows.AddDetailRecordRows(L"record.directory.", L"目录错误明细", L"Directory error", integrity.directory_errors);
  return rows.Take();
}

std::vector<ResultRow> BuildAnalysisRows(const PartitionAnalysisReport& report, const ResultRunFlags* flags,
                                         ReportLanguage language) {
  const ResultRunFlags run = RunFlagsOrNone(flags);
  const auto pick = [language](const wchar_t* chinese, const wchar_t* english) {
    return Localize(language, chinese, english);
  };
  std::vector<ResultRow> rows;

  // The report's own completion mark and the caller's flag must agree. A completed report passed
  // with null flags therefore gets an Incomplete row.
  const bool ran = report.completed && run.complete;
  std::wstring execution;
  if (ran) {
    execution = pick(L"支持的分区已检查完成", L"Supported partitions completed");
  } else if (report.cancelled) {
    execution = pick(L"已取消，结果不完整", L"Cancelled; incomplete");
  } else {
    execution = pick(L"未完成，请查看各分区结果", L"Incomplete; review each partition");
  }
  rows.push_back({L"check.execution", pick(L"执行状态", L"Execution"), pick(L"本次检测", L"Current run"), execution,
                  ran ? State::Information : State::Incomplete, Severity::Warning});
  if (!report.error.empty()) {
    rows.push_back({L"check.error", pick(L"执行状态", L"Execution"), pick(L"说明", L"Details"),
                    ShownDiskText(report.error), State::Incomplete, Severity::Warning});
  }

  for (const PartitionAnalysis& partition : report.partitions) {
    const PartitionEntry& entry = partition.analysis.partition;
    const std::wstring number = ToWideDecimal(entry.index);
    const std::wstring prefix = L"partition." + number + L".";
    const std::wstring group = pick(L"分区 #", L"Partition #") + number;

    std::wstring status = PartitionStatusText(partition.status, language);
    if (!partition.error.empty()) status += L" · " + ShownDiskText(partition.error);
    // All statuses carry Error severity, but it puts only a failed partition in the issues list,
    // because that list takes Problem rows alone.
    rows.push_back({prefix + L"status", group, pick(L"检测状态", L"Status"), status,
                    PartitionRowState(partition.status), Severity::Error});
    rows.push_back({prefix + L"scope", group, pick(L"分区范围", L"Partition range"),
                    FormatOffset(entry.start_offset_bytes, report.disk.logical_sector_size) + L" + " +
                        FormatSizeWithBytes(entry.size_bytes, language),
                    State::Information, Severity::Warning});

    // Failed and cancelled partitions go on, so their partial findings are shown. complete is
    // false for them, and checks without findings read Not run or Incomplete.
    if (partition.status == PartitionStatus::NotRun || partition.status == PartitionStatus::Skipped) continue;
    // Without the caller's flags nothing is known about the run, so no
    // partition may claim a clean result either.
    const bool complete = flags != nullptr && partition.status == PartitionStatus::Completed;
    // Completion is judged per partition, so one that finished before a cancellation can still
    // show clear checks although the disk's own execution row reads Incomplete.
    const ResultRunFlags partition_flags{complete, run.check_integrity, run.sample_file_data};
    for (ResultRow& row : BuildVolumeRows(partition.analysis, &partition_flags, language)) {
      // Turns check.fat_mirror of partition 0 into partition.0.check.fat_mirror. Without the
      // prefix, rows of several partitions would share keys; keeping them apart relies on distinct
      // entry.index values.
      row.key = prefix + row.key;
      row.group = group + L" · " + row.group;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace qorvex
