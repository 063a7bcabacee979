/*
 * Reads a disk's partition table, runs the FAT32 or NTFS scanner on each slot and folds the
 * outcomes into one report. A run lists the slots, may narrow them to the one at a chosen volume's
 * offset, then takes them in order. Each slot is bounds-checked, identified and compared with its
 * boot sector before a scanner sees it, and an exception fails that slot alone. The slots'
 * statuses then decide the run: a cancel outranks a failure, and a failure outranks having
 * completed nothing. The capacity check is a separate path over the whole device.
 */
#include "engine/analyzer/analyzer.h"

#include <exception>
#include <functional>
#include <utility>

#include "engine/capacity/screening.h"
#include "engine/core/bytes.h"
#include "engine/core/text.h"
#include "engine/fat32/fat32_scanner.h"
#include "engine/io/partition_reader.h"
#include "engine/io/raw_device_reader.h"
#include "engine/mbr/boot_structures.h"
#include "engine/ntfs/ntfs_scanner.h"
#include "engine/paths/protected_paths.h"

namespace qorvex {
namespace {

// The smallest partition that can hold a boot sector.
constexpr std::uint64_t kMinPartitionBytes = 512;
// Partition type of NTFS and exFAT; a slot of this type without a recognisable
// boot sector is damaged rather than foreign.
constexpr std::uint8_t kTypeNtfsOrExFat = 0x07;

const wchar_t kUnavailable[] = L"分析器未打开或结果为空 / Analyzer or result unavailable";
const wchar_t kMultiExtent[] = L"不支持跨多个区段的卷 / Multi-extent volumes are unsupported";
const wchar_t kNoUniqueMatch[] =
    L"无法唯一匹配盘符对应分区，请刷新设备列表 / Cannot uniquely match the selected volume; refresh devices";
const wchar_t kRunCancelled[] = L"检测已取消，结果不完整 / Cancelled; results are incomplete";
const wchar_t kSomeFailed[] = L"部分分区检测失败，请查看分区结果 / Some partitions failed; review partition results";
const wchar_t kNoneCompleted[] =
    L"没有完成检测的 FAT32 / NTFS 分区 / No FAT32 / NTFS partition was successfully analyzed";
const wchar_t kPartitionExceedsDevice[] = L"分区范围超出设备 / Partition exceeds device";
const wchar_t kFsExceedsPartition[] = L"文件系统声明容量超出分区 / File system exceeds partition";
const wchar_t kUnrecognizable[] =
    L"无法识别声明的文件系统，引导扇区可能损坏 / Declared file system is unrecognizable; boot sector may be damaged";
const wchar_t kRequestedMismatchError[] = L"检测到的文件系统与指定 --fs 类型不一致";
const wchar_t kRequestedMismatchIssue[] = L"检测到的文件系统与指定类型不一致";
const wchar_t kUnsupported[] = L"不支持的文件系统";

void SetError(std::wstring* error, const std::wstring& text) {
  if (error) *error = text;
}

// Without a flag a run cannot be cancelled.
bool CancelRequested(const AnalyzeOptions& options) { return options.cancel && options.cancel->load(); }

// A device reader takes the time-out and the cancel flag of each run from
// its options (images need neither); the flag belongs to the caller, so the
// reader lets go of it when the run ends.
class DeviceReadOptions {
 public:
  // The cast gives null for any other kind of reader, and then both constructor and destructor do
  // nothing.
  DeviceReadOptions(IRandomReader& reader, const AnalyzeOptions& options)
      : device_(dynamic_cast<RawDeviceReader*>(&reader)) {
    if (!device_) return;
    device_->read_timeout_ms = options.read_timeout_ms;
    device_->cancel = options.cancel;
  }
  ~DeviceReadOptions() {
    // Only the flag is taken back; the time-out stays as this run set it.
    if (device_) device_->cancel = nullptr;
  }
  DeviceReadOptions(const DeviceReadOptions&) = delete;
  DeviceReadOptions& operator=(const DeviceReadOptions&) = delete;

 private:
  RawDeviceReader* device_;
};

// Prefixes a scanner's status texts with the slot they belong to.
struct PartitionProgress {
  // Callback and entry are held by value, so the object does not depend on the loop that made it.
  std::function<void(const std::wstring&)> callback;
  PartitionEntry entry;

  void operator()(const std::wstring& text) const {
    // For slot 2 the text arrives as "#2 · " followed by the scanner's own. An empty callback is
    // dropped here, so scanners can be given this object whether or not the caller wants progress.
    if (callback) callback(L"#" + ToWideDecimal(entry.index) + L" · " + text);
  }
};

// Puts the same text in the issue list and in the error. The result is always false, so a caller
// can return it directly.
bool FailPartition(AnalysisReport* analysis, std::wstring* error, IssueCode code, const std::wstring& text) {
  AddIssue(&analysis->issues, code, Severity::Error, text);
  SetError(error, text);
  return false;
}

bool AnalyzePartition(IRandomReader& reader, const PartitionEntry& entry, const AnalyzeOptions& options,
                      AnalysisReport* analysis, std::wstring* error) {
  analysis->partition = entry;

  const std::uint64_t start = entry.start_offset_bytes;
  const std::uint64_t device_size = reader.Size();
  // Compares by subtraction because start plus size could wrap on a damaged table. The middle test
  // must come first, or device_size - start would itself wrap. With a device of 1000 bytes and a
  // slot of 512 at 900, 512 > 100 rejects it. Past this check the sum in the next step cannot
  // overflow.
  if (entry.size_bytes < kMinPartitionBytes || start > device_size || entry.size_bytes > device_size - start) {
    return FailPartition(analysis, error, IssueCode::InvalidBootSector, kPartitionExceedsDevice);
  }
  PartitionReader window(reader, start, start + entry.size_bytes);

  FsDetection detection;
  std::wstring read_error;
  if (!DetectFileSystem(window, start, &detection, &read_error)) {
    if (read_error.empty()) read_error = L"Boot sector read failed";
    return FailPartition(analysis, error, IssueCode::ReadFailed, read_error);
  }
  const FileSystemKind kind = detection.kind;
  // Stored before the remaining checks, so a partition that fails them still reports what was
  // detected.
  analysis->volume.type = kind;

  if (kind == FileSystemKind::Fat32 || kind == FileSystemKind::Ntfs) {
    const ByteSpan boot(detection.boot_sector);
    // FAT32 keeps its sector count in 32 bits at offset 32, NTFS in 64 bits at offset 40; both
    // keep the bytes per sector at offset 11.
    const std::uint64_t declared_sectors = kind == FileSystemKind::Fat32 ? ReadLe32(boot, 32) : ReadLe64(boot, 40);
    const std::uint16_t bytes_per_sector = ReadLe16(boot, 11);
    // Divides the partition size rather than multiplying the count, which a damaged 64-bit field
    // could overflow. In 1048576 bytes with 512-byte sectors, 2048 sectors pass and 2049 fail. A
    // sector size of 0 skips the comparison, as it would divide by zero.
    if (bytes_per_sector != 0 && declared_sectors > entry.size_bytes / bytes_per_sector) {
      return FailPartition(analysis, error, IssueCode::InvalidBootSector, kFsExceedsPartition);
    }
  }

  // A slot whose type promises a known file system counts as damaged. Other unknown slots go on to
  // the switch and end as unsupported, which an Auto run skips instead of failing.
  if (kind == FileSystemKind::Unknown && (entry.fat32_type || entry.type == kTypeNtfsOrExFat)) {
    return FailPartition(analysis, error, IssueCode::InvalidBootSector, kUnrecognizable);
  }

  // This adds an unsupported issue as well, but since the request is not Auto, AnalyzePartitionsOn
  // marks the partition Failed rather than Skipped.
  if (options.requested_fs != FileSystemKind::Auto && options.requested_fs != kind) {
    SetError(error, kRequestedMismatchError);
    AddIssue(&analysis->issues, IssueCode::UnsupportedFileSystem, Severity::Error, kRequestedMismatchIssue);
    return false;
  }

  switch (kind) {
    case FileSystemKind::Fat32: {
      Fat32Volume volume;
      if (!ParseFat32(window, detection.boot_sector, start, &volume, &analysis->issues, error)) return false;
      // Copied before the tables are read, so the volume's details stay in the report when
      // ReadFatTables fails.
      analysis->volume = volume.volume;
      analysis->fs_details = volume.fat32;
      if (!ReadFatTables(window, &volume, options.max_fat_bytes, &analysis->issues, error)) return false;
      return ScanFat32(window, volume, options, analysis, error);
    }
    case FileSystemKind::Ntfs:
      return ScanNtfs(window, entry, options, analysis, error);
    default:
      return FailPartition(analysis, error, IssueCode::UnsupportedFileSystem, kUnsupported);
  }
}

// A scanner that throws (an allocation sized from damaged on-disk fields, for
// one) fails its own partition instead of the whole run.
bool AnalyzePartitionGuarded(IRandomReader& reader, const PartitionEntry& entry, const AnalyzeOptions& options,
                             AnalysisReport* analysis, std::wstring* error) {
  std::wstring reason;
  try {
    return AnalyzePartition(reader, entry, options, analysis, error);
  } catch (const std::exception& exception) {
    reason = L"分区分析发生内部错误: " + Utf8ToWide(exception.what());
  } catch (...) {
    reason = L"分区分析发生内部错误";
  }
  // Issues gathered before the exception stay in the list, and this one is added after them.
  return FailPartition(analysis, error, IssueCode::InternalError, reason);
}

// Tells a file system that is merely not handled from a real failure; AnalyzePartitionsOn uses it
// to choose between Skipped and Failed.
bool HasUnsupportedFinding(const AnalysisReport& analysis) {
  for (const Issue& issue : analysis.issues) {
    if (issue.code == IssueCode::UnsupportedFileSystem) return true;
  }
  return false;
}

}  // namespace

bool ListPartitionsOn(IRandomReader* reader, std::vector<PartitionEntry>* partitions, std::wstring* error) {
  if (!partitions) {
    SetError(error, L"ListPartitions: partitions 为空");
    return false;
  }
  // Emptied before the reader is checked and filled only after a successful parse, so a failed
  // call leaves an empty list.
  partitions->clear();
  if (!reader) {
    SetError(error, L"ListPartitions: 分析器未打开");
    return false;
  }
  MbrInfo mbr;
  if (!ParseMbr(*reader, &mbr, error)) return false;
  *partitions = std::move(mbr.entries);
  return true;
}

// Returns true only when no partition failed, at least one completed and nothing was cancelled. On
// failure the report still holds what was gathered so far.
bool AnalyzePartitionsOn(IRandomReader* reader, const AnalyzeOptions& options, const VolumeListItem* volume,
                         PartitionAnalysisReport* report, std::wstring* error) {
  if (!reader || !report) {
    SetError(error, kUnavailable);
    return false;
  }
  *report = PartitionAnalysisReport{};
  report->selected_volume = volume != nullptr;
  report->disk = GetDiskInfo(*reader);
  // Must exist before the partition table is read, so that this read too obeys the time-out and
  // the cancel flag. Its destructor detaches the flag on every way out.
  const DeviceReadOptions read_options(*reader, options);

  const auto fail_with = [&](const std::wstring& text) {
    report->error = text;
    SetError(error, text);
    return false;
  };

  if (volume && volume->multi_extent) return fail_with(kMultiExtent);

  std::vector<PartitionEntry> entries;
  std::wstring list_error;
  if (!ListPartitionsOn(reader, &entries, &list_error)) {
    // A read cancelled under the partition table is the cancel, not a fault of the disk.
    if (CancelRequested(options)) {
      report->cancelled = true;
      return fail_with(kRunCancelled);
    }
    return fail_with(list_error);
  }

  // The caller opened the volume's disk, so only the offset is matched here.
  if (volume) {
    const PartitionEntry* match = nullptr;
    std::size_t matches = 0;
    for (const PartitionEntry& entry : entries) {
      if (entry.start_offset_bytes != volume->starting_offset) continue;
      ++matches;
      match = &entry;
    }
    // No slot at the offset, or two that share it, is refused rather than guessed at.
    if (matches != 1) return fail_with(kNoUniqueMatch);
    // The braced list copies the entry before the vector replaces its elements, so pointing into
    // that same vector does no harm.
    entries = {*match};
  }

  // Every slot is entered before the first scan, so partitions that a cancel leaves unreached
  // still appear in the report. The vector does not grow afterwards, which keeps the reference
  // taken in the next loop valid.
  for (const PartitionEntry& entry : entries) {
    PartitionAnalysis partition;
    partition.analysis.disk = report->disk;
    partition.analysis.partition = entry;
    report->partitions.push_back(std::move(partition));
  }

  const std::size_t total = report->partitions.size();
  for (std::size_t position = 0; position < total; ++position) {
    PartitionAnalysis& partition = report->partitions[position];
    // A copy, because the analysis it comes from is written to during the scan.
    const PartitionEntry entry = partition.analysis.partition;

    // A cancel seen here leaves the partition's status as it was created, since no work on it had
    // begun.
    if (CancelRequested(options)) {
      report->cancelled = true;
      break;
    }
    if (options.progress) {
      options.progress(L"检测分区 / Partition #" + ToWideDecimal(entry.index) + L" (" + ToWideDecimal(position + 1) +
                       L"/" + ToWideDecimal(total) + L")");
    }
    // Asked again because the progress callback may itself have set the flag.
    if (CancelRequested(options)) {
      partition.status = PartitionStatus::Cancelled;
      report->cancelled = true;
      break;
    }

    AnalyzeOptions partition_options = options;
    partition_options.progress = PartitionProgress{options.progress, entry};
    partition.analysis.partitions = entries;

    const bool ok = AnalyzePartitionGuarded(*reader, entry, partition_options, &partition.analysis, &partition.error);
    SanitizePartitionAnalysis(&partition.analysis, &partition.error);

    // Tested before the result, so a scan that ends after the flag was set counts as cancelled
    // even if it succeeded.
    if (CancelRequested(options)) {
      partition.status = PartitionStatus::Cancelled;
      report->cancelled = true;
      break;
    }
    if (ok) {
      partition.status = PartitionStatus::Completed;
    } else if (HasUnsupportedFinding(partition.analysis) && options.requested_fs == FileSystemKind::Auto) {
      partition.status = PartitionStatus::Skipped;
    } else {
      partition.status = PartitionStatus::Failed;
    }
  }

  // One Completed and one Skipped partition make a successful run. Skipped ones alone, or an empty
  // table, end with kNoneCompleted.
  if (report->cancelled) return fail_with(kRunCancelled);
  bool any_completed = false;
  for (const PartitionAnalysis& partition : report->partitions) {
    if (partition.status == PartitionStatus::Failed) return fail_with(kSomeFailed);
    if (partition.status == PartitionStatus::Completed) any_completed = true;
  }
  if (!any_completed) return fail_with(kNoneCompleted);
  report->completed = true;
  if (error) error->clear();
  return true;
}

bool CheckCapacityOn(IRandomReader* reader, const AnalyzeOptions& options, CapacityScreenResult* result,
                     std::vector<Issue>* issues, std::wstring* error) {
  // Both outputs are reset before the arguments are checked, so a failed call leaves no results
  // from an earlier one.
  if (issues) issues->clear();
  if (result) *result = CapacityScreenResult{};
  if (!reader || !result) {
    SetError(error, L"CheckCapacity: 分析器未打开或结果指针为空");
    return false;
  }
  const DeviceReadOptions read_options(*reader, options);
  CapacityScope scope;
  // The scope is the whole device from offset 0, whatever its partitions, with no free space
  // reported.
  scope.start_offset = 0;
  scope.declared_bytes = reader->Size();
  scope.reported_free_bytes = 0;
  return TestCapacity(*reader, scope, options, result, issues, error);
}

}  // namespace qorvex
