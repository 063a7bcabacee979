/*
 * Builds byte for byte the structures that Windows storage queries return, so that code parsing
 * them can be tested without a device. Each builder starts from a zeroed buffer and sets fields at
 * fixed offsets, so padding and fields not mentioned read as zero. The layout builders share one
 * head and entry size and differ in the style value and the style-specific part.
 */
#include "tests/support/ioctl_buffers.h"

#include <cstdlib>

#include "tests/support/bytes_writer.h"

namespace qorvex::testing {

namespace {

// Style and count take 8 bytes, followed by a 40-byte union sized for its GPT form.
constexpr std::size_t kLayoutHead = 48;
// 32 bytes common to both styles, then a 112-byte union that the MBR form fills only in part.
constexpr std::size_t kPartitionEntry = 144;

// Text that is not hex reads as 0, and a start past the end of the text makes substr throw.
std::uint64_t HexField(const std::string& text, std::size_t start, std::size_t digits) {
  return std::strtoull(text.substr(start, digits).c_str(), nullptr, 16);
}

}  // namespace

std::array<std::uint8_t, 16> GuidFromText(const std::string& text) {
  // 8-4-4-4-12 hex digits; the first three fields are stored little-endian.
  std::array<std::uint8_t, 16> guid{};
  const std::uint64_t data1 = HexField(text, 0, 8);
  const std::uint64_t data2 = HexField(text, 9, 4);
  const std::uint64_t data3 = HexField(text, 14, 4);
  // Lowest byte first: "C12A7328" is stored as 28 73 2A C1.
  for (int i = 0; i < 4; ++i) guid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) {
    guid[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(data2 >> (8 * i));
    guid[static_cast<std::size_t>(6 + i)] = static_cast<std::uint8_t>(data3 >> (8 * i));
  }
  // The last two groups keep their text order, so "BA4B" is stored as BA 4B. Joining them without
  // the dash lets one loop read all eight bytes.
  const std::string tail = text.substr(19, 4) + text.substr(24, 12);
  for (std::size_t i = 0; i < 8; ++i) guid[8 + i] = static_cast<std::uint8_t>(HexField(tail, 2 * i, 2));
  return guid;
}

std::vector<std::uint8_t> DeviceNumberBytes(std::uint32_t device_type, std::uint32_t number) {
  std::vector<std::uint8_t> bytes(12, 0);
  PutLe32(bytes, 0, device_type);
  PutLe32(bytes, 4, number);
  PutLe32(bytes, 8, 0xFFFFFFFFu);  // no partition: the handle is the whole disk
  return bytes;
}

std::vector<std::uint8_t> LengthBytes(std::uint64_t length) {
  std::vector<std::uint8_t> bytes(8, 0);
  PutLe64(bytes, 0, length);
  return bytes;
}

std::vector<std::uint8_t> DriveGeometryBytes(std::uint32_t bytes_per_sector, std::uint64_t disk_size) {
  // DISK_GEOMETRY {Cylinders, MediaType, TracksPerCylinder, SectorsPerTrack,
  // BytesPerSector}, then DiskSize.
  std::vector<std::uint8_t> bytes(32, 0);
  // The division rounds down, so cylinders can cover less than the disk, while the exact size
  // stands at byte 24. The sector size must not be zero.
  PutLe64(bytes, 0, disk_size / (255ull * 63 * bytes_per_sector));
  PutLe32(bytes, 8, 12);  // FixedMedia
  PutLe32(bytes, 12, 255);
  PutLe32(bytes, 16, 63);
  PutLe32(bytes, 20, bytes_per_sector);
  PutLe64(bytes, 24, disk_size);
  return bytes;
}

std::vector<std::uint8_t> StorageDescriptorBytes(const std::string& vendor, const std::string& product,
                                                 const std::string& serial, std::uint32_t bus_type) {
  std::vector<std::uint8_t> bytes(40, 0);
  PutLe32(bytes, 0, 40);
  bytes[8] = 0;   // DeviceType: direct access
  bytes[10] = 1;  // RemovableMedia
  PutLe32(bytes, 28, bus_type);
  // Records the current end of the buffer as the text's offset, so the first text present starts
  // at 40, right after the head. An empty text leaves its offset field at zero.
  auto append = [&](std::size_t field, const std::string& text) {
    if (text.empty()) return;
    PutLe32(bytes, field, static_cast<std::uint32_t>(bytes.size()));
    PutBytes(bytes, bytes.size(), text);
    bytes.push_back(0);
  };
  append(12, vendor);
  append(16, product);
  append(20, "1.00");
  append(24, serial);
  // The total size is known only once the texts are in, so this must follow the last append.
  PutLe32(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

std::vector<std::uint8_t> AccessAlignmentBytes(std::uint32_t logical, std::uint32_t physical,
                                               std::uint32_t sector_alignment_offset) {
  std::vector<std::uint8_t> bytes(28, 0);
  // Version and Size both carry the structure's length.
  PutLe32(bytes, 0, 28);
  PutLe32(bytes, 4, 28);
  PutLe32(bytes, 8, 64);  // BytesPerCacheLine
  PutLe32(bytes, 16, logical);
  PutLe32(bytes, 20, physical);
  PutLe32(bytes, 24, sector_alignment_offset);
  return bytes;
}

std::vector<std::uint8_t> MbrLayoutBytes(const std::vector<MbrSlot>& slots) {
  std::vector<std::uint8_t> bytes(kLayoutHead + slots.size() * kPartitionEntry, 0);
  PutLe32(bytes, 0, 0);
  PutLe32(bytes, 4, static_cast<std::uint32_t>(slots.size()));
  PutLe32(bytes, 8, 0x1234ABCDu);  // disk signature
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t entry = kLayoutHead + i * kPartitionEntry;
    PutLe32(bytes, entry, 0);
    // An empty slot still counts and takes up an entry, but its start, length and number stay
    // zero. Used slots are numbered by position: types 7, 0, 7 give partitions 1 and 3, starting
    // at 1 MiB and 3 MiB.
    if (slots[i].type != 0) {
      PutLe64(bytes, entry + 8, 1048576 * (i + 1));
      PutLe64(bytes, entry + 16, 1048576);
      PutLe32(bytes, entry + 24, static_cast<std::uint32_t>(i + 1));
    }
    bytes[entry + 32] = slots[i].type;
    bytes[entry + 33] = slots[i].bootable ? 1 : 0;
    bytes[entry + 34] = slots[i].type != 0 ? 1 : 0;
  }
  return bytes;
}

std::vector<std::uint8_t> GptLayoutBytes(const std::vector<std::string>& type_guids) {
  std::vector<std::uint8_t> bytes(kLayoutHead + type_guids.size() * kPartitionEntry, 0);
  PutLe32(bytes, 0, 1);
  PutLe32(bytes, 4, static_cast<std::uint32_t>(type_guids.size()));
  // In the GPT head this field follows the 16-byte disk GUID and two 64-bit values, which stay
  // zero.
  PutLe32(bytes, 8 + 32, 128);  // MaxPartitionCount
  for (std::size_t i = 0; i < type_guids.size(); ++i) {
    const std::size_t entry = kLayoutHead + i * kPartitionEntry;
    PutLe32(bytes, entry, 1);
    PutLe64(bytes, entry + 8, 1048576 * (i + 1));
    PutLe64(bytes, entry + 16, 1048576);
    PutLe32(bytes, entry + 24, static_cast<std::uint32_t>(i + 1));
    const auto guid = GuidFromText(type_guids[i]);
    // The type GUID fills bytes 32 to 47. The partition's own GUID and its attributes stay zero up
    // to the name at byte 72.
    for (std::size_t b = 0; b < guid.size(); ++b) bytes[entry + 32 + b] = guid[b];
    PutUtf16(bytes, entry + 72, L"part");
  }
  return bytes;
}

std::vector<std::uint8_t> RawLayoutBytes() {
  std::vector<std::uint8_t> bytes(kLayoutHead, 0);
  PutLe32(bytes, 0, 2);
  return bytes;
}

std::vector<std::uint8_t> VolumeExtentsBytes(const std::vector<DiskExtentEntry>& extents) {
  // The count is padded to 8 bytes because the extents hold 64-bit fields. For the same reason 4
  // bytes are left unused after each disk number, making 24 per extent.
  std::vector<std::uint8_t> bytes(8 + 24 * extents.size(), 0);
  PutLe32(bytes, 0, static_cast<std::uint32_t>(extents.size()));
  for (std::size_t i = 0; i < extents.size(); ++i) {
    PutLe32(bytes, 8 + 24 * i, extents[i].disk);
    PutLe64(bytes, 8 + 24 * i + 8, extents[i].offset);
    PutLe64(bytes, 8 + 24 * i + 16, extents[i].length);
  }
  return bytes;
}

}  // namespace qorvex::testing
