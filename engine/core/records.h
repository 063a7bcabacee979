// The engine's shared records: options of a run, the analysis results, the
// screening and write-verification results and the device lists.  Plain value
// types with defaults and nothing else.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace qorvex {

// Marks an offset field as unset. Zero cannot do that, because the first byte of a device is a
// real offset. Compare with this constant before doing arithmetic: adding 1 to it wraps to 0.
inline constexpr std::uint64_t kNoOffset = 0xFFFFFFFFFFFFFFFFull;

// The values rise with the seriousness, so a numeric comparison ranks them. A new enumerator also
// needs a case in SeverityName, which otherwise returns a question mark.
enum class Severity : std::uint32_t { Info = 0, Warning = 1, Error = 2 };

// Auto is the default of a request in AnalyzeOptions, while Unknown is the default of a result in
// VolumeInfo. Keep the two apart: the first means that nothing was chosen, the second that nothing
// is identified.
enum class FileSystemKind : std::uint32_t { Auto = 0, Unknown = 1, Fat32 = 2, Ntfs = 3, ExFat = 4 };

// NotRun is zero, so a value-initialized status never looks like a finished partition.
enum class PartitionStatus : std::uint32_t { NotRun = 0, Completed = 1, Skipped = 2, Failed = 3, Cancelled = 4 };

// Chinese is zero and is also the branch that IssueText and Localize fall back to. SeverityName
// and FileSystemName have no joined form, so Bilingual gets their Chinese text.
enum class ReportLanguage : std::uint32_t { Chinese = 0, English = 1, Bilingual = 2 };

// The values double as row numbers in the catalogue's table, so they must run from 0 without gaps.
// A new code goes at the end with the next number, together with a new table row and a higher
// kIssueCodeCount. Inserting one in the middle would renumber the codes after it.
enum class IssueCode : std::uint32_t {
  Generic = 0,
  NotElevated = 1,
  OpenDeviceFailed = 2,
  ReadFailed = 3,
  NoMbr = 4,
  NoPartition = 5,
  UnsupportedGpt = 6,
  UnsupportedFileSystem = 7,
  InvalidBootSector = 8,
  OemNonAscii = 9,
  MediaFat0Mismatch = 10,
  NonStandardJump = 11,
  ReservedByteNonZero = 12,
  BackupBootMismatch = 13,
  FsInfoInvalid = 14,
  FatMirrorMismatch = 15,
  FatFreeCountMismatch = 16,
  DirectoryChainCycle = 17,
  DirectoryChainNoEoc = 18,
  LfnChecksumMismatch = 19,
  OrphanLfn = 20,
  FileTruncated = 21,
  FileOverAllocated = 22,
  FileBadCluster = 23,
  FileNoEoc = 24,
  CrossLinkedCluster = 25,
  CapacityDuplicateBlock = 26,
  CapacityTailUnreadable = 27,
  CapacityHeuristicOnly = 28,
  NtfsFixupError = 29,
  NtfsRecordInvalid = 30,
  NtfsAttributeListIncomplete = 31,
  NtfsBitmapMismatch = 32,
  NtfsOrphanRecord = 33,
  NtfsHardLink = 34,
  NtfsAds = 35,
  NtfsCompressed = 36,
  NtfsEncrypted = 37,
  NtfsSparse = 38,
  NtfsReparsePoint = 39,
  NtfsVolumeDirty = 40,
  NtfsMftMirrorMismatch = 41,
  NtfsSystemFileSkipped = 42,
  DataSampleReadFailed = 43,
  DataSampleHeaderInvalid = 44,
  Cancelled = 45,
  InternalError = 46,
};

// One more than the highest code: InternalError is 46, so there are 47 codes counting from 0. It
// sets the size of the catalogue table and through that the bound that Find checks.
inline constexpr std::uint32_t kIssueCodeCount = 47;

// The options of one analysis or screening run.
struct AnalyzeOptions {
  FileSystemKind requested_fs = FileSystemKind::Auto;
  bool collect_file_list = false;
  std::uint64_t largest_files_count = 15;
  bool check_integrity = true;
  bool include_system_files = false;
  bool follow_attribute_lists = true;
  bool capacity_screening = true;
  // 1 GiB. At one 64 KiB block per stride, a 64 GiB device would need 64 blocks, or 4 MiB of
  // reading.
  std::uint64_t sample_stride_bytes = 1073741824ull;
  std::uint64_t sample_block_bytes = 65536;
  std::uint64_t confirm_step_bytes = 1048576;
  // 64 MiB, which equals 1024 blocks of the default sample size. Raising sample_block_bytes lowers
  // the number of blocks that fit.
  std::uint64_t read_budget_bytes = 67108864ull;
  std::uint32_t time_budget_ms = 30000;
  bool sample_file_data = true;
  std::uint64_t sample_file_count = 12;
  std::uint32_t max_directory_depth = 32;
  // Six reads that each run into this limit add up to the whole default time budget of 30 seconds.
  std::uint32_t read_timeout_ms = 5000;
  // 512 MiB. FAT32 uses four bytes for an entry, so this covers 134217728 entries.
  std::uint64_t max_fat_bytes = 536870912ull;
  std::uint64_t max_mft_records = 20000000ull;
  // 256 MiB. An NTFS cluster bitmap holds one bit per cluster, so this covers 2147483648 clusters.
  std::uint64_t max_bitmap_bytes = 268435456ull;
  // Borrowed, not owned: the flag has to outlive the run that reads it. It is atomic so that
  // another thread can set it meanwhile. Null means that there is no flag to look at.
  const std::atomic<bool>* cancel = nullptr;
  // Empty by default. Calling an empty std::function throws std::bad_function_call, so test it
  // first.
  std::function<void(const std::wstring&)> progress;
};

// The device or image under analysis.
struct DiskInfo {
  std::uint32_t disk_number = 0;
  std::wstring device_path;
  std::wstring vendor;
  std::wstring product;
  std::wstring serial;
  std::uint64_t size_bytes = 0;
  std::uint32_t logical_sector_size = 512;
  std::uint32_t physical_sector_size = 512;
  std::uint32_t bus_type = 0;
  bool removable = false;
};

// One MBR slot, or the whole device when there is no partition table.
struct PartitionEntry {
  std::uint32_t index = 0;
  std::uint8_t type = 0;
  bool bootable = false;
  std::uint64_t start_lba = 0;
  std::uint64_t sector_count = 0;
  std::uint64_t start_offset_bytes = 0;
  std::uint64_t size_bytes = 0;
  bool fat32_type = false;
};

// The type starts as Unknown and both verdict flags as false, so a volume that was never decoded
// does not pass for a valid one.
struct VolumeInfo {
  FileSystemKind type = FileSystemKind::Unknown;
  std::uint64_t partition_start = 0;
  std::uint16_t bytes_per_sector = 0;
  std::uint8_t sectors_per_cluster = 0;
  // Wider than its factors because the product outgrows 16 bits: 4096 bytes per sector times 64
  // sectors is 262144.
  std::uint32_t cluster_bytes = 0;
  std::uint64_t total_sectors = 0;
  std::uint64_t volume_bytes = 0;
  std::uint32_t total_clusters = 0;
  std::wstring volume_label;
  std::uint64_t volume_serial = 0;
  bool structurally_valid = false;
  bool windows_compatible = false;
};

// The equality flags start false, so a comparison that was not made looks the same as one that
// failed. Code that reports a mismatch needs to know that the comparison took place.
struct Fat32Info {
  std::uint8_t media = 0;
  std::uint32_t fat0 = 0;
  std::uint32_t fat_size_sectors = 0;
  std::uint8_t num_fats = 0;
  std::uint32_t root_cluster = 0;
  std::uint16_t fsinfo_sector = 0;
  std::uint16_t backup_boot_sector = 0;
  std::uint32_t cluster_count = 0;
  std::uint64_t data_start_offset = 0;
  // The FAT32 format allows 0xFFFFFFFF here for a count that is not known, so it is not always a
  // number of clusters.
  std::uint32_t fsinfo_free_count = 0;
  std::uint32_t fsinfo_next_free = 0;
  bool fsinfo_valid = false;
  bool fat_mirror_equal = false;
  std::uint64_t fat_mismatch_bytes = 0;
  bool backup_boot_equal = false;
};

// Location fields count clusters from the start of the volume, not bytes, as the LCN unit of NTFS
// does. They need the cluster size before they can serve as offsets.
struct NtfsInfo {
  std::uint64_t mft_lcn = 0;
  std::uint64_t mft_mirror_lcn = 0;
  std::uint32_t mft_record_size = 0;
  std::uint32_t index_buffer_size = 0;
  std::uint32_t mft_record_count = 0;
  std::uint32_t in_use_records = 0;
  std::uint32_t deleted_records = 0;
  std::uint32_t directory_records = 0;
  std::uint32_t hard_links = 0;
  std::uint32_t ads = 0;
  std::uint32_t compressed = 0;
  std::uint32_t encrypted = 0;
  std::uint32_t sparse = 0;
  std::uint32_t reparse_points = 0;
  std::uint32_t fixup_errors = 0;
  std::uint32_t orphan_records = 0;
  std::uint64_t bitmap_used_clusters = 0;
  std::uint64_t bitmap_free_clusters = 0;
  std::uint16_t ntfs_major = 0;
  std::uint16_t ntfs_minor = 0;
  bool mft_mirror_matches = false;
  bool volume_dirty = false;
};

// One file or directory found by a scanner.
struct FileEntry {
  std::wstring path;
  std::uint64_t size_bytes = 0;
  std::uint64_t allocated_bytes = 0;
  std::uint32_t first_cluster = 0;
  std::uint32_t chain_clusters = 0;
  std::uint32_t expected_clusters = 0;
  bool is_directory = false;
  bool resident = false;
  bool truncated = false;
  bool over_allocated = false;
  bool bad_cluster = false;
  bool no_eoc = false;
  bool cross_linked = false;
  bool compressed = false;
  bool encrypted = false;
  bool sparse = false;
  bool reparse = false;
  // Starts at 1, not 0, because an ordinary file has one name. Only a value above 1 means that
  // further names share the data.
  std::uint32_t hard_links = 1;
  std::uint32_t ads_count = 0;
};

struct ExtensionStat {
  std::wstring extension;
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
};

// Counters and lists are separate members, and nothing in the type keeps a counter such as
// truncated equal to the size of truncated_list. Do not derive one from the other.
struct IntegrityStats {
  std::uint64_t used_clusters = 0;
  std::uint64_t free_clusters = 0;
  std::uint64_t bad_clusters = 0;
  bool fat_mirror_equal = false;
  std::uint64_t fat_mismatch_bytes = 0;
  std::uint64_t files_checked = 0;
  std::uint64_t truncated = 0;
  std::uint64_t over_allocated = 0;
  std::uint64_t bad_cluster_files = 0;
  std::uint64_t no_eoc = 0;
  std::uint64_t cross_links = 0;
  std::vector<FileEntry> truncated_list;
  std::vector<FileEntry> over_allocated_list;
  std::vector<FileEntry> bad_cluster_list;
  std::vector<FileEntry> no_eoc_list;
  std::vector<std::wstring> cross_link_details;
  std::vector<std::wstring> directory_errors;
  std::uint64_t max_used_cluster = 0;
  std::uint64_t max_data_end_offset = 0;
  bool bitmap_valid = false;
  std::uint64_t bitmap_used_clusters = 0;
  std::uint64_t bitmap_free_clusters = 0;
  std::uint64_t fixup_errors = 0;
  std::uint64_t orphan_records = 0;
};

// AddIssue fills this by position as code, severity and detail, so the order of the members is
// part of its contract.
struct Issue {
  IssueCode code = IssueCode::Generic;
  Severity severity = Severity::Info;
  std::wstring detail;
};

// The pointers are borrowed. Those from IssueTitles refer to literals and are never null, but a
// default-constructed value holds two nulls.
struct IssueTitle {
  const wchar_t* chinese = nullptr;
  const wchar_t* english = nullptr;
};

// Capacity screening.

enum class CapacityScreenStatus : std::uint32_t {
  NotRun = 0,
  NoEvidence = 1,
  Suspected = 2,
  Inconclusive = 3,
  ReadError = 4,
  Cancelled = 5,
};

// A sample starts as unread and without a duplicate. Its hash of 0 carries no meaning until
// read_ok is true.
struct CapacitySample {
  std::uint64_t offset = 0;
  std::uint64_t hash = 0;
  std::uint64_t duplicate_of = kNoOffset;
  bool read_ok = false;
  bool all_zero = false;
  std::wstring error;
};

// NoEvidence is a weaker statement than a pass, because samples leave the data between them
// unread. Both the status and the completed flag start in the state of a run that has not
// happened.
struct CapacityScreenResult {
  std::uint64_t declared_bytes = 0;
  std::uint64_t estimated_real_bytes = 0;
  bool fake_capacity_suspected = false;
  std::uint64_t first_duplicate_offset = kNoOffset;
  std::vector<CapacitySample> samples;
  std::vector<std::uint64_t> unreadable_sector_offsets;
  std::uint64_t reported_free_bytes = 0;
  CapacityScreenStatus status = CapacityScreenStatus::NotRun;
  std::uint64_t scope_start_bytes = 0;
  std::uint64_t bytes_read = 0;
  std::uint64_t informative_samples = 0;
  bool completed = false;
  std::wstring detail;
};

// The analysis of one partition or whole-device volume.
struct AnalysisReport {
  DiskInfo disk;
  std::vector<PartitionEntry> partitions;
  PartitionEntry partition;
  VolumeInfo volume;
  // Holds std::monostate until the details of one file system are stored, and never both kinds at
  // once. Use std::get_if or test the alternative first, since std::get throws on the wrong one.
  std::variant<std::monostate, Fat32Info, NtfsInfo> fs_details;
  std::uint64_t file_count = 0;
  std::uint64_t dir_count = 0;
  std::uint64_t total_bytes = 0;
  std::uint64_t allocated_bytes = 0;
  std::vector<ExtensionStat> extensions;
  std::vector<FileEntry> largest_files;
  std::vector<FileEntry> file_list;
  IntegrityStats integrity;
  CapacityScreenResult capacity;
  std::vector<Issue> issues;
  // Folders holding a protection marker; filled during the scan and consumed
  // by the protected-path filter before the report leaves the engine.
  std::vector<std::wstring> protected_folders;
};

// Status and error belong to this partition alone, so one failed partition can stand beside others
// that completed.
struct PartitionAnalysis {
  AnalysisReport analysis;
  PartitionStatus status = PartitionStatus::NotRun;
  std::wstring error;
};

struct PartitionAnalysisReport {
  DiskInfo disk;
  std::vector<PartitionAnalysis> partitions;
  bool selected_volume = false;
  bool completed = false;
  bool cancelled = false;
  std::wstring error;
};

// Device lists.

struct DiskListItem {
  std::uint32_t disk_number = 0;
  std::wstring name;
  std::wstring serial;
  std::uint64_t size_bytes = 0;
  bool removable = false;
  std::uint32_t sector_size = 0;
  std::uint32_t bus_type = 0;
};

// A volume with several extents has more than one place on disk, but the record has room for one
// disk number and one offset. Look at multi_extent before relying on them.
struct VolumeListItem {
  wchar_t letter = 0;
  std::wstring label;
  std::wstring file_system;
  std::uint64_t total_bytes = 0;
  std::uint32_t disk_number = 0;
  std::uint64_t starting_offset = 0;
  // Signed, with -1 for no slot, because 0 is a possible slot number.
  std::int32_t mbr_slot = -1;
  bool multi_extent = false;
  bool removable = false;
};

// Write verification.

enum class CapacityWritePhase : std::uint8_t { Writing = 0, Verifying = 1 };

struct CapacityWriteProgress {
  CapacityWritePhase phase = CapacityWritePhase::Writing;
  std::uint64_t done_bytes = 0;
  // Starts at 0, so a percentage must not be computed before this is set.
  std::uint64_t total_bytes = 0;
};

// confirmed_overwrite starts false, so consent to destroying data has to be given explicitly. The
// cancel flag is borrowed, as in AnalyzeOptions.
struct CapacityWriteOptions {
  bool confirmed_overwrite = false;
  std::uint64_t block_bytes = 1048576;
  std::uint32_t io_timeout_ms = 5000;
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(const CapacityWriteProgress&)> progress;
};

enum class CapacityWriteStatus : std::uint32_t {
  NotRun = 0,
  Passed = 1,
  CapacityAliasing = 2,
  DataMismatch = 3,
  ReadError = 4,
  WriteError = 5,
  Cancelled = 6,
  Rejected = 7,
};

// The two offsets use kNoOffset for none, since an error at offset 0 is possible. written_bytes
// and verified_bytes are separate because writing and verifying are separate phases.
struct CapacityWriteResult {
  CapacityWriteStatus status = CapacityWriteStatus::NotRun;
  std::uint64_t declared_bytes = 0;
  std::uint64_t written_bytes = 0;
  std::uint64_t verified_bytes = 0;
  std::uint64_t first_error_offset = kNoOffset;
  std::uint64_t aliased_from_offset = kNoOffset;
  bool destructive_write_started = false;
  std::wstring detail;
};

// The identity of a physical disk eligible for write verification.
struct CapacityTestTarget {
  std::uint32_t disk_number = 0;
  std::wstring device_path;
  std::wstring device_instance_id;
  std::wstring model;
  std::wstring serial;
  std::uint64_t declared_bytes = 0;
  std::uint32_t logical_sector_size = 0;
  std::uint32_t physical_sector_size = 0;
  // ReadDeviceDescriptor leaves this list as it finds it, so it has to be filled by other means.
  std::vector<std::wstring> volume_paths;
  std::uint64_t arrival_time = 0;
};

}  // namespace qorvex
