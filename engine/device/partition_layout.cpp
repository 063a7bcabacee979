#include "engine/device/partition_layout.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/device/device_io.h"

namespace qorvex {

namespace {

// DRIVE_LAYOUT_INFORMATION_EX: style and count, then the MBR or GPT union
// padded to 40 bytes, then PARTITION_INFORMATION_EX entries of 144 bytes.
constexpr std::size_t kLayoutHead = 48;
constexpr std::size_t kEntryBytes = 144;
constexpr std::uint32_t kStyleMbr = 0;
constexpr std::uint32_t kStyleGpt = 1;
constexpr std::uint32_t kStyleRaw = 2;
// Inside an entry: its own style at 0, the union at 32 (MBR: type byte, then
// the boot indicator; GPT: the partition-type GUID).
constexpr std::size_t kEntryUnion = 32;
constexpr std::uint8_t kDynamicDiskType = 0x42;

using GuidBytes = std::array<std::uint8_t, 16>;

// A GUID as it lies in memory: the first three fields little-endian, the last
// eight bytes in order.
constexpr GuidBytes MakeGuid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                             std::array<std::uint8_t, 8> data4) {
  GuidBytes bytes{};
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) {
    bytes[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(data2 >> (8 * i));
    bytes[static_cast<std::size_t>(6 + i)] = static_cast<std::uint8_t>(data3 >> (8 * i));
  }
  for (std::size_t i = 0; i < 8; ++i) bytes[8 + i] = data4[i];
  return bytes;
}

// Partition types that a whole-disk overwrite must never meet: the EFI system
// partition, the two halves of a dynamic (LDM) GPT disk and a Storage Spaces
// pool member.
constexpr std::array<GuidBytes, 4> kRefusedGptTypes = {
    MakeGuid(0xC12A7328, 0xF81F, 0x11D2, {0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B}),
    MakeGuid(0x5808C8AA, 0x7E8F, 0x42E0, {0x85, 0xD2, 0xE1, 0xE9, 0x04, 0x34, 0xCF, 0xB3}),
    MakeGuid(0xAF9B60A0, 0x1431, 0x4F62, {0xBC, 0x68, 0x33, 0x11, 0x71, 0x4A, 0x69, 0xAD}),
    MakeGuid(0xE75CAF8F, 0xF680, 0x4CEE, {0xAF, 0xA3, 0xB0, 0x01, 0xE5, 0x6E, 0xFC, 0x2D}),
};

}  // namespace

bool JudgePartitionLayout(ByteSpan layout, std::wstring* error) {
  if (layout.size() < kLayoutHead) return FailWithText(error, L"磁盘分区布局不完整");
  const std::uint32_t style = ReadLe32(layout, 0);
  const std::uint64_t count = ReadLe32(layout, 4);
  if (!InBounds(layout.size(), kLayoutHead, count * kEntryBytes) ||
      (style != kStyleMbr && style != kStyleGpt && style != kStyleRaw)) {
    return FailWithText(error, L"磁盘分区布局无效");
  }
  for (std::uint64_t i = 0; i < count; ++i) {
    const ByteSpan entry = layout.subspan(kLayoutHead + static_cast<std::size_t>(i) * kEntryBytes, kEntryBytes);
    const std::uint32_t entry_style = ReadLe32(entry, 0);
    if (entry_style == kStyleMbr) {
      const std::uint8_t type = ReadU8(entry, kEntryUnion);
      const bool boot = ReadU8(entry, kEntryUnion + 1) != 0;
      if (boot || type == kDynamicDiskType) {
        return FailWithText(error, L"磁盘含活动启动分区或动态磁盘分区，拒绝整盘写入验证");
      }
    } else if (entry_style == kStyleGpt) {
      const ByteSpan type = entry.subspan(kEntryUnion, 16);
      const bool refused = std::any_of(kRefusedGptTypes.begin(), kRefusedGptTypes.end(), [&](const GuidBytes& guid) {
        return std::equal(guid.begin(), guid.end(), type.begin());
      });
      if (refused) return FailWithText(error, L"磁盘含 EFI 启动分区或不支持的存储拓扑，拒绝整盘写入验证");
    }
  }
  return true;
}

bool CheckPartitionLayout(IDevicePlatform& platform, NativeHandle device, std::wstring* error,
                          const CapacityWriteOptions* options) {
  std::vector<std::uint8_t> layout;
  std::uint32_t returned = 0;
  if (!QueryVariableIoctl(platform, device, win32::kIoctlDiskGetDriveLayoutEx, nullptr, 0, &layout, &returned, error,
                          options)) {
    return false;
  }
  return JudgePartitionLayout(layout, error);
}

}  // namespace qorvex
