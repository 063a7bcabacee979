// The FAT32 boot sector: BPB validation, geometry, the cosmetic findings of
// the first sector, and the backup boot sector and FSInfo it points to.
#include <algorithm>

#include "engine/core/text.h"
#include "engine/mbr/boot_structures.h"
#include "engine/mbr/bpb.h"

namespace qorvex {
namespace {

constexpr std::size_t kSectorBytes = 512;
constexpr std::uint32_t kFsInfoLeadSignature = 0x41615252;    // "RRaA"
constexpr std::uint32_t kFsInfoStructSignature = 0x61417272;  // "rrAa"
constexpr std::uint32_t kFsInfoTrailSignature = 0xAA550000;

bool FailBoot(std::vector<Issue>* issues, std::wstring* error, const wchar_t* finding, const wchar_t* text) {
  AddIssue(issues, IssueCode::InvalidBootSector, Severity::Error, finding);
  if (error) *error = text;
  return false;
}

// Trailing NUL bytes pad a short name, as blanks do: old mkdosfs and busybox
// write "mkdosfs" followed by one 0x00.
void CheckOemName(ByteSpan sector, std::vector<Issue>* issues) {
  std::size_t end = 11;
  while (end > 3 && ReadU8(sector, end - 1) == 0x00) --end;
  for (std::size_t i = 3; i < end; ++i) {
    const std::uint8_t byte = ReadU8(sector, i);
    if (byte < 0x20 || byte > 0x7E) {
      AddIssue(issues, IssueCode::OemNonAscii, Severity::Warning,
               L"FAT32 OEM 字段不是可打印 ASCII（可能有非标准格式化工具）");
      return;
    }
  }
}

// EB 58 and EB 76 are the short jumps that format tools write over a FAT32
// and a FAT12/16 BPB; E9 is the near jump of older DOS versions.
void CheckJump(ByteSpan sector, std::vector<Issue>* issues) {
  const std::uint8_t first = ReadU8(sector, 0);
  const std::uint8_t second = ReadU8(sector, 1);
  if (first == 0xEB) {
    if (second != 0x58 && second != 0x76) {
      AddIssue(issues, IssueCode::NonStandardJump, Severity::Info, L"FAT32 引导扇区跳转目标不是常见的 0x58/0x76");
    }
  } else if (first != 0xE9) {
    AddIssue(issues, IssueCode::NonStandardJump, Severity::Info, L"FAT32 引导扇区跳转指令不是 EB/E9");
  }
}

// Reads the 512 bytes of a sector of the reserved area that the BPB points
// to.  A number of 0 or outside the reserved area means the sector is absent
// (0xFFFF is the usual "none"): false without a finding.  A failed read is a
// finding, not a failure of the parse.
bool ReadReservedSector(IRandomReader& reader, const BootParameterBlock& bpb, std::uint64_t partition_start,
                        std::uint16_t number, const wchar_t* failure_text, std::vector<std::uint8_t>* sector,
                        std::vector<Issue>* issues) {
  if (number == 0 || number >= bpb.reserved_sectors) return false;
  sector->assign(kSectorBytes, 0);
  std::wstring read_error;
  const std::uint64_t offset = partition_start + std::uint64_t{number} * bpb.bytes_per_sector;
  if (!reader.ReadAt(offset, sector->data(), sector->size(), &read_error)) {
    AddIssue(issues, IssueCode::ReadFailed, Severity::Warning, failure_text + read_error);
    return false;
  }
  return true;
}

void CheckBackupBoot(IRandomReader& reader, const std::vector<std::uint8_t>& boot_sector, const BootParameterBlock& bpb,
                     Fat32Volume* volume, std::vector<Issue>* issues) {
  std::vector<std::uint8_t> copy;
  if (!ReadReservedSector(reader, bpb, volume->partition_start, bpb.backup_boot_sector,
                          L"读取 FAT32 备份引导扇区失败: ", &copy, issues)) {
    return;
  }
  volume->fat32.backup_boot_equal = std::equal(copy.begin(), copy.end(), boot_sector.begin());
  if (!volume->fat32.backup_boot_equal) {
    AddIssue(issues, IssueCode::BackupBootMismatch, Severity::Warning, L"FAT32 主引导扇区与备份引导扇区不一致");
  }
}

void ReadFsInfo(IRandomReader& reader, const BootParameterBlock& bpb, Fat32Volume* volume,
                std::vector<Issue>* issues) {
  std::vector<std::uint8_t> sector;
  if (!ReadReservedSector(reader, bpb, volume->partition_start, bpb.fsinfo_sector, L"读取 FAT32 FSInfo 失败: ",
                          &sector, issues)) {
    return;
  }
  const ByteSpan bytes(sector);
  volume->fat32.fsinfo_free_count = ReadLe32(bytes, 488);
  volume->fat32.fsinfo_next_free = ReadLe32(bytes, 492);
  volume->fat32.fsinfo_valid = ReadLe32(bytes, 0) == kFsInfoLeadSignature &&
                               ReadLe32(bytes, 484) == kFsInfoStructSignature &&
                               ReadLe32(bytes, 508) == kFsInfoTrailSignature;
  if (!volume->fat32.fsinfo_valid) {
    AddIssue(issues, IssueCode::FsInfoInvalid, Severity::Warning, L"FAT32 FSInfo 签名无效");
  }
}

}  // namespace

bool ParseFat32(IRandomReader& reader, const std::vector<std::uint8_t>& boot_sector, std::uint64_t partition_start,
                Fat32Volume* volume, std::vector<Issue>* issues, std::wstring* error) {
  if (!volume) {
    if (error) *error = L"ParseFat32: volume 为空";
    return false;
  }
  *volume = Fat32Volume{};
  const ByteSpan sector(boot_sector);
  const BootParameterBlock bpb = DecodeBootParameterBlock(sector);
  volume->partition_start = partition_start;
  volume->reserved_sectors = bpb.reserved_sectors;

  if (bpb.signature != kBootSignature) {
    return FailBoot(issues, error, L"FAT32 引导扇区缺少 0x55AA 签名", L"FAT32 引导扇区签名无效");
  }
  if (!IsFatSectorSize(bpb.bytes_per_sector) || bpb.sectors_per_cluster == 0 || bpb.reserved_sectors == 0 ||
      bpb.num_fats == 0 || bpb.root_entries != 0 || bpb.total_sectors32 == 0 || bpb.fat_size32 == 0 ||
      bpb.root_cluster < 2) {
    return FailBoot(issues, error, L"FAT32 BPB 关键字段不合法", L"FAT32 BPB 关键字段不合法");
  }
  // At most 65535 + 255 x 0xFFFFFFFF sectors: comfortably inside 64 bits.
  const std::uint64_t meta_sectors = bpb.reserved_sectors + std::uint64_t{bpb.num_fats} * bpb.fat_size32;
  if (meta_sectors >= bpb.total_sectors32) {
    return FailBoot(issues, error, L"FAT32 保留区 + FAT 区超过总扇区数", L"FAT32 保留区 + FAT 区超过总扇区数");
  }

  VolumeInfo& info = volume->volume;
  info.type = FileSystemKind::Fat32;
  info.partition_start = partition_start;
  info.bytes_per_sector = bpb.bytes_per_sector;
  info.sectors_per_cluster = bpb.sectors_per_cluster;
  info.cluster_bytes = std::uint32_t{bpb.sectors_per_cluster} * bpb.bytes_per_sector;
  info.total_sectors = bpb.total_sectors32;
  info.volume_bytes = std::uint64_t{bpb.bytes_per_sector} * bpb.total_sectors32;
  // Below meta_sectors < total_sectors32, so the quotient fits 32 bits.
  info.total_clusters = static_cast<std::uint32_t>((bpb.total_sectors32 - meta_sectors) / bpb.sectors_per_cluster);
  info.volume_label = BootLabelToString(boot_sector.data() + 71, 11);
  info.volume_serial = bpb.volume_serial;
  info.structurally_valid = true;
  info.windows_compatible = true;

  Fat32Info& fat32 = volume->fat32;
  fat32.media = bpb.media;
  fat32.fat_size_sectors = bpb.fat_size32;
  fat32.num_fats = bpb.num_fats;
  fat32.root_cluster = bpb.root_cluster;
  fat32.fsinfo_sector = bpb.fsinfo_sector;
  fat32.backup_boot_sector = bpb.backup_boot_sector;
  fat32.cluster_count = info.total_clusters;
  fat32.data_start_offset = partition_start + std::uint64_t{bpb.bytes_per_sector} * meta_sectors;

  CheckOemName(sector, issues);
  CheckJump(sector, issues);
  if (bpb.reserved_byte != 0) {
    AddIssue(issues, IssueCode::ReservedByteNonZero, Severity::Info, L"FAT32 引导扇区偏移 0x41 的保留字节非 0");
  }
  CheckBackupBoot(reader, boot_sector, bpb, volume, issues);
  ReadFsInfo(reader, bpb, volume, issues);
  return true;
}

std::wstring BootLabelToString(const std::uint8_t* bytes, std::size_t length) {
  std::wstring label;
  if (!bytes) return label;
  label.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t byte = bytes[i];
    label.push_back(byte >= 0x20 && byte <= 0x7E ? static_cast<wchar_t>(byte) : L'?');
  }
  while (!label.empty() && label.back() == L' ') label.pop_back();
  return label;
}

}  // namespace qorvex
