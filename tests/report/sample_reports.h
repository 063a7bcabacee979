// Engine records with every field set to a telling value, shared by the
// report tests.  Header-only: the test programs compile *_test.cpp files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/records.h"

namespace qorvex::testing {

// A wide text of UTF-16 units, whatever the width of wchar_t.
inline std::wstring Units(std::initializer_list<unsigned> units) {
  // One push_back per value keeps a surrogate pair as two elements even where wchar_t has 32 bits.
  std::wstring text;
  for (const unsigned unit : units) text.push_back(static_cast<wchar_t>(unit));
  return text;
}

// A name as damaged disks deliver it: quote, backslash, control bytes, DEL,
// Chinese, a surrogate pair (U+1F600) and a lone surrogate.
inline std::wstring TrickyText() {
  return L"a\"b\\c\td\ne\x01" + Units({0x7F}) + L"文件" + Units({0xD83D, 0xDE00}) + L"x" + Units({0xD800}) + L"y";
}

// The size is exactly 7.5 GiB (7.5 * 1073741824 = 8053063680), so its text form shows no rounding.
// The two sector sizes differ, so a report that swaps them changes.
inline DiskInfo SampleDisk() {
  DiskInfo disk;
  disk.disk_number = 3;
  disk.device_path = L"\\\\.\\PhysicalDrive3";
  disk.vendor = L"Kingmax";
  disk.product = L"Flash Disk";
  disk.serial = L"SN-0042";
  disk.size_bytes = 8053063680ull;
  disk.logical_sector_size = 512;
  disk.physical_sector_size = 4096;
  disk.bus_type = 7;
  disk.removable = true;
  return disk;
}

// Derives byte values from LBAs with a fixed 512-byte sector: start 2048 gives offset 1048576, and
// 1024000 sectors give 524288000 bytes. Index 0 alone is bootable, and types 0x0B and 0x0C set the
// FAT32 flag while 0x07 leaves it off.
inline PartitionEntry SampleEntry(std::uint32_t index, std::uint8_t type, std::uint64_t start_lba,
                                  std::uint64_t sectors) {
  PartitionEntry entry;
  entry.index = index;
  entry.type = type;
  entry.bootable = index == 0;
  entry.start_lba = start_lba;
  entry.sector_count = sectors;
  entry.start_offset_bytes = start_lba * 512;
  entry.size_bytes = sectors * 512;
  entry.fat32_type = type == 0x0B || type == 0x0C;
  return entry;
}

inline CapacityScreenResult SampleScreening() {
  CapacityScreenResult c;
  c.declared_bytes = 524288000;
  // Zero means that no candidate period was found; the text report prints it as unknown.
  c.estimated_real_bytes = 0;
  c.fake_capacity_suspected = false;
  c.first_duplicate_offset = kNoOffset;
  // Positions matter: the row tests expect the failed second sample under a key ending in .1 and
  // the third, which repeats offset 1048576, under one ending in .2.
  c.samples.push_back({1048576, 0xCBF29CE484222325ull, kNoOffset, true, false, L""});
  c.samples.push_back({2097152, 0, kNoOffset, false, false, L"读取超时"});
  c.samples.push_back({3145728, 0xAB, 1048576, true, true, L""});
  // The last sector of the first partition: 1048576 + 524288000 - 512 = 525336064.
  c.unreadable_sector_offsets = {525336064};
  c.reported_free_bytes = 400000000;
  c.status = CapacityScreenStatus::Inconclusive;
  c.scope_start_bytes = 1048576;
  c.bytes_read = 196608;
  c.informative_samples = 2;
  c.completed = false;
  c.detail = L"时间预算用尽";
  return c;
}

inline AnalysisReport SampleFat32Report() {
  AnalysisReport r;
  r.disk = SampleDisk();
  // The second partition begins where the first ends, at 2048 + 1024000 = 1026048.
  r.partitions = {SampleEntry(0, 0x0C, 2048, 1024000), SampleEntry(1, 0x07, 1026048, 2048000)};
  r.partition = r.partitions[0];
  r.volume.type = FileSystemKind::Fat32;
  r.volume.partition_start = 1048576;
  r.volume.bytes_per_sector = 512;
  r.volume.sectors_per_cluster = 8;
  r.volume.cluster_bytes = 4096;
  r.volume.total_sectors = 1024000;
  r.volume.volume_bytes = 524288000;
  r.volume.total_clusters = 127746;
  r.volume.volume_label = L"BACKUP";
  r.volume.volume_serial = 0x1A2B3C4D;
  r.volume.structurally_valid = true;
  r.volume.windows_compatible = true;
  Fat32Info fat;
  fat.media = 0xF8;
  fat.fat0 = 0x0FFFFFF8;
  fat.fat_size_sectors = 998;
  fat.num_fats = 2;
  fat.root_cluster = 2;
  fat.fsinfo_sector = 1;
  fat.backup_boot_sector = 6;
  fat.cluster_count = 127746;
  fat.data_start_offset = 2078720;
  fat.fsinfo_free_count = 120000;
  fat.fsinfo_next_free = 7;
  fat.fsinfo_valid = true;
  fat.fat_mirror_equal = true;
  fat.fat_mismatch_bytes = 0;
  fat.backup_boot_equal = true;
  r.fs_details = fat;
  r.file_count = 3;
  r.dir_count = 1;
  r.total_bytes = 1536;
  r.allocated_bytes = 12288;
  r.extensions = {{L".txt", 2, 1024}, {L".jpg", 1, 512}};
  FileEntry big;
  big.path = L"DCIM\\照片.jpg";
  big.size_bytes = 512;
  r.largest_files = {big};
  // Used and free clusters add up to the volume's 127746. Data clusters are numbered from 2 and
  // the highest used one is 5, so data ends at 2078720 + 4 * 4096 = 2095104.
  r.integrity.used_clusters = 4;
  r.integrity.free_clusters = 127742;
  r.integrity.files_checked = 3;
  r.integrity.fat_mirror_equal = true;
  r.integrity.max_used_cluster = 5;
  r.integrity.max_data_end_offset = 2095104;
  r.capacity = SampleScreening();
  // The warning has quotes and a control byte in its detail and must count as a finding. The
  // informational entry must not, and its empty detail must leave no parentheses in the text.
  r.issues = {{IssueCode::OemNonAscii, Severity::Warning, L"OEM=\"MSWIN\x01\""},
              {IssueCode::NtfsSystemFileSkipped, Severity::Info, L""}};
  return r;
}

// A healthy volume without issues, fixup errors or orphans, so a test can spoil one field at a
// time and see which checks react. The label is left unset, which the rows show as not reported.
inline AnalysisReport SampleNtfsReport() {
  AnalysisReport r;
  r.disk = SampleDisk();
  r.partitions = {SampleEntry(0, 0x0C, 2048, 1024000), SampleEntry(1, 0x07, 1026048, 2048000)};
  r.partition = r.partitions[1];
  r.volume.type = FileSystemKind::Ntfs;
  r.volume.partition_start = 525336576;
  r.volume.bytes_per_sector = 512;
  r.volume.sectors_per_cluster = 8;
  r.volume.cluster_bytes = 4096;
  // One sector fewer than the partition's 2048000. 2047999 / 8 rounds down to 255999 clusters,
  // which is also the sum of the bitmap's 5000 used and 250999 free.
  r.volume.total_sectors = 2047999;
  r.volume.volume_bytes = 1048575488;
  r.volume.total_clusters = 255999;
  r.volume.volume_serial = 0x12345678ABCDEF01ull;
  r.volume.structurally_valid = true;
  r.volume.windows_compatible = true;
  NtfsInfo n;
  n.mft_lcn = 4;
  n.mft_mirror_lcn = 127999;
  n.mft_record_size = 1024;
  n.index_buffer_size = 4096;
  n.mft_record_count = 64;
  n.in_use_records = 40;
  n.deleted_records = 2;
  n.directory_records = 6;
  // These six counters run from 1 to 6 without a repeat, so swapping two of them changes the
  // report.
  n.hard_links = 1;
  n.ads = 2;
  n.compressed = 3;
  n.encrypted = 4;
  n.sparse = 5;
  n.reparse_points = 6;
  n.fixup_errors = 0;
  n.orphan_records = 0;
  n.bitmap_used_clusters = 5000;
  n.bitmap_free_clusters = 250999;
  n.ntfs_major = 3;
  n.ntfs_minor = 1;
  n.mft_mirror_matches = true;
  n.volume_dirty = false;
  r.fs_details = n;
  r.file_count = 30;
  r.dir_count = 6;
  r.integrity.bitmap_valid = true;
  r.capacity.status = CapacityScreenStatus::NoEvidence;
  r.capacity.completed = true;
  return r;
}

// A run over four slots: FAT32 completed, NTFS completed, an exFAT slot
// skipped and a slot whose boot sector could not be read.
inline PartitionAnalysisReport SampleRun() {
  // Slot position and partition index agree, and the four entries lie back to back: 1026048 +
  // 2048000 = 3074048, and 4096 more is 3078144. Keep both properties when adding a slot, since
  // the tests address partitions by number.
  PartitionAnalysisReport run;
  run.disk = SampleDisk();
  run.completed = false;
  run.error = L"分区 3 检测失败 / partition 3 failed";
  PartitionAnalysis fat;
  fat.analysis = SampleFat32Report();
  fat.status = PartitionStatus::Completed;
  PartitionAnalysis ntfs;
  ntfs.analysis = SampleNtfsReport();
  ntfs.status = PartitionStatus::Completed;
  PartitionAnalysis exfat;
  exfat.analysis.disk = run.disk;
  exfat.analysis.partition = SampleEntry(2, 0x07, 3074048, 4096);
  exfat.analysis.volume.type = FileSystemKind::ExFat;
  exfat.status = PartitionStatus::Skipped;
  // Volume and file system details keep their defaults here, so the slot carries just the disk,
  // the partition entry and the error.
  PartitionAnalysis failed;
  failed.analysis.disk = run.disk;
  failed.analysis.partition = SampleEntry(3, 0x07, 3078144, 4096);
  failed.status = PartitionStatus::Failed;
  failed.error = L"读取引导扇区失败";
  run.partitions = {fat, ntfs, exfat, failed};
  return run;
}

// Models a device that repeats after 4 GiB: the first 4294967296 bytes matched, and the sector at
// that offset returned the marker of offset 0. That zero is a real origin, and the text must print
// it.
inline CapacityWriteResult SampleWriteResult() {
  CapacityWriteResult w;
  w.status = CapacityWriteStatus::CapacityAliasing;
  w.declared_bytes = 8053063680ull;
  w.written_bytes = 8053063680ull;
  w.verified_bytes = 4294967296ull;
  w.first_error_offset = 4294967296ull;
  w.aliased_from_offset = 0;
  w.destructive_write_started = true;
  w.detail = L"偏移 4294967296 处读到偏移 0 的标记";
  return w;
}

}  // namespace qorvex::testing
