/*
 * Turns a raw boot sector into the geometry from which cluster and record addresses are computed,
 * or rejects it. ParseNtfsBoot takes the fields in order of dependence: signatures, sector and
 * cluster counts, cluster size, then the record sizes and MFT positions that rest on them. The
 * decoding helpers return 0 for a value they cannot represent, and the checks that follow turn
 * that 0 into a rejection. Results gather in a local copy that reaches the caller, marked valid,
 * only after the last check.
 */
#include "engine/ntfs/ntfs_boot.h"

#include <bit>

#include "engine/core/bytes.h"
#include "engine/core/text.h"

namespace qorvex {
namespace {

constexpr std::uint64_t kMaxClusterBytes = 2097152;  // 2 MiB, the largest NTFS cluster
constexpr std::uint32_t kMinRecordBytes = 512;
constexpr std::uint32_t kMaxRecordBytes = 65536;

// The issue and the error text go to separate outputs; the constant false lets a failed check
// report and return in one statement.
bool Reject(std::vector<Issue>* issues, std::wstring* error, const wchar_t* detail, const wchar_t* error_text) {
  AddIssue(issues, IssueCode::InvalidBootSector, Severity::Error, detail);
  if (error) *error = error_text;
  return false;
}

// Values above 128 count as negative: the cluster then holds 2^-value
// sectors, the form used for clusters of more than 128 sectors.
std::uint32_t DecodeSectorsPerCluster(std::uint8_t value) {
  if (value <= 0x80) return value;
  // 0xF4 is 244, so the shift is 12 and the cluster holds 4096 sectors, which is 2 MiB with
  // 512-byte sectors. Bytes 0x81 to 0xE0 would shift by 32 or more and give 0 instead.
  const unsigned shift = 256u - value;
  return shift < 32 ? (1u << shift) : 0;
}

bool IsPowerOfTwoIn(std::uint64_t value, std::uint64_t low, std::uint64_t high) {
  return value >= low && value <= high && std::has_single_bit(value);
}

}  // namespace

// With 4096-byte clusters, 0x01 gives 4096 bytes and 0x02 gives 8192. 0xF6 is -10 and gives 1 <<
// 10 = 1024 bytes whatever the cluster size, which is how a record smaller than a cluster is
// coded.
std::uint32_t DecodeNtfsSizeByte(std::uint8_t value, std::uint64_t cluster_bytes) {
  const auto signed_value = static_cast<std::int8_t>(value);
  if (signed_value >= 1) {
    std::uint64_t bytes = 0;
    if (!CheckedMul(static_cast<std::uint64_t>(signed_value), cluster_bytes, &bytes) || bytes > 0xFFFFFFFFull) return 0;
    return static_cast<std::uint32_t>(bytes);
  }
  if (signed_value >= -30 && signed_value <= -1) return 1u << (-signed_value);
  return 0;
}

bool ParseNtfsBoot(const std::vector<std::uint8_t>& boot, NtfsBootInfo* info, std::vector<Issue>* issues,
                   std::wstring* error) {
  if (!info) {
    if (error) *error = L"NTFS boot: boot 为空";
    return false;
  }
  *info = NtfsBootInfo{};
  const ByteSpan bytes(boot);
  if (ReadU8(bytes, 510) != 0x55 || ReadU8(bytes, 511) != 0xAA) {
    return Reject(issues, error, L"NTFS 引导扇区缺少 0x55AA 签名", L"NTFS 引导扇区签名无效");
  }
  static constexpr char kOem[] = "NTFS    ";
  for (std::size_t i = 0; i < 8; ++i) {
    if (ReadU8(bytes, 3 + i) != static_cast<std::uint8_t>(kOem[i])) {
      return Reject(issues, error, L"NTFS OEM 字段不是 NTFS    ", L"NTFS OEM 字段无效");
    }
  }

  NtfsBootInfo decoded;
  decoded.bytes_per_sector = ReadLe16(bytes, 11);
  decoded.sectors_per_cluster = DecodeSectorsPerCluster(ReadU8(bytes, 13));
  decoded.total_sectors = ReadLe64(bytes, 40);
  const std::uint16_t bps = decoded.bytes_per_sector;
  const bool sector_ok = bps == 512 || bps == 1024 || bps == 2048 || bps == 4096;
  // A volume whose byte size does not fit 64 bits cannot be addressed at all.
  if (!sector_ok || decoded.sectors_per_cluster == 0 || !std::has_single_bit(decoded.sectors_per_cluster) ||
      decoded.total_sectors == 0 || !CheckedMul(decoded.total_sectors, bps, &decoded.volume_bytes)) {
    return Reject(issues, error, L"NTFS BPB 关键字段不合法", L"NTFS BPB 关键字段不合法");
  }

  decoded.cluster_bytes = static_cast<std::uint64_t>(bps) * decoded.sectors_per_cluster;
  // The sector checks already ensure at least 512 bytes, so the upper limit decides here: 4096
  // sectors pass with 512-byte sectors but make 16 MiB with 4096-byte ones.
  if (decoded.cluster_bytes < 512 || decoded.cluster_bytes > kMaxClusterBytes) {
    return Reject(issues, error, L"NTFS 簇大小异常", L"NTFS 簇大小异常");
  }

  decoded.record_size = DecodeNtfsSizeByte(ReadU8(bytes, 64), decoded.cluster_bytes);
  decoded.index_buffer_size = DecodeNtfsSizeByte(ReadU8(bytes, 68), decoded.cluster_bytes);
  // Sectors that do not fill a last cluster are dropped: 1007 sectors at 8 per cluster give 125
  // clusters. The division relies on the non-zero check above.
  decoded.total_clusters = decoded.total_sectors / decoded.sectors_per_cluster;
  // Both positions are cluster numbers and must lie below total_clusters. $MFT cannot start at
  // cluster 0, which holds the boot sector.
  decoded.mft_cluster = ReadLe64(bytes, 48);
  decoded.mft_mirror_cluster = ReadLe64(bytes, 56);
  if (!IsPowerOfTwoIn(decoded.record_size, kMinRecordBytes, kMaxRecordBytes) ||
      !IsPowerOfTwoIn(decoded.index_buffer_size, kMinRecordBytes, kMaxRecordBytes) || decoded.mft_cluster == 0 ||
      decoded.mft_cluster >= decoded.total_clusters || decoded.mft_mirror_cluster >= decoded.total_clusters) {
    return Reject(issues, error, L"NTFS MFT/记录大小字段异常", L"NTFS MFT/记录大小字段异常");
  }

  decoded.volume_serial = ReadLe64(bytes, 72);
  decoded.valid = true;
  *info = decoded;
  return true;
}

}  // namespace qorvex
