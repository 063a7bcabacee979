/*
 * Tests how ParseMbr decides whether sector 0 holds a partition table or the boot sector of a
 * volume filling the whole device, and what it lists in either case. Slot and MakeMbr build tables
 * in memory, while boot sectors with misleading bytes are put together by hand. A usable table
 * gives one entry per listed slot; a whole-device result gives a single entry at offset 0. Later
 * tests run on disk images and take their expected figures from text reports by sfdisk and fsck
 * stored beside them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/file_reader.h"
#include "engine/mbr/boot_structures.h"
#include "tests/engine/mbr/boot_images.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::MemoryReader;
using testing::PutLe16;
using testing::PutLe32;

// The fields of a 16-byte table slot that matter here. MakeMbr leaves the cylinder/head/sector
// bytes zero.
struct Slot {
  std::uint8_t status;
  std::uint8_t type;
  std::uint32_t first_lba;
  std::uint32_t sectors;
};

// Writes the slots from offset 446 in the order given, leaving the others empty. It takes at most
// four, since a fifth would start at 510, on top of the signature, and image_bytes must be at
// least 512.
std::vector<std::uint8_t> MakeMbr(const std::vector<Slot>& slots, std::size_t image_bytes = 1 << 20) {
  std::vector<std::uint8_t> image(image_bytes, 0);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::size_t base = 446 + 16 * i;
    image[base] = slots[i].status;
    image[base + 4] = slots[i].type;
    PutLe32(image, base + 8, slots[i].first_lba);
    PutLe32(image, base + 12, slots[i].sectors);
  }
  // Stored little-endian, so byte 510 is 0x55 and byte 511 is 0xAA.
  PutLe16(image, 510, 0xAA55);
  return image;
}

TEST(ParseMbr, ListsSlotsInOrderWithByteFigures) {
  // A 4096-byte-sector device: offsets and sizes are in its own sectors.
  MemoryReader reader(MakeMbr({{0x80, 0x0C, 256, 1000}, {0, 0, 0, 0}, {0, 0x07, 2000, 500}, {0, 0x0B, 3000, 10}}),
                      4096);
  MbrInfo info;
  ASSERT_TRUE(ParseMbr(reader, &info, nullptr));
  EXPECT_TRUE(info.has_mbr);
  EXPECT_FALSE(info.gpt_protective);
  EXPECT_FALSE(info.whole_device);
  // The empty second slot is dropped from the list, but the others keep their slot numbers: the
  // indexes are 0, 2 and 3, not 0, 1 and 2.
  ASSERT_EQ(info.entries.size(), 3u);
  const PartitionEntry& first = info.entries[0];
  EXPECT_EQ(first.index, 0u);
  EXPECT_EQ(first.type, 0x0C);
  EXPECT_TRUE(first.bootable);
  EXPECT_EQ(first.start_lba, 256u);
  EXPECT_EQ(first.sector_count, 1000u);
  // LBA 256 in 4096-byte sectors is byte 1048576. With 512-byte sectors it would be 131072, so a
  // fixed sector size would show here.
  EXPECT_EQ(first.start_offset_bytes, 256u * 4096);
  EXPECT_EQ(first.size_bytes, 1000u * 4096);
  EXPECT_TRUE(first.fat32_type);
  EXPECT_EQ(info.entries[1].index, 2u);
  EXPECT_FALSE(info.entries[1].bootable);
  EXPECT_FALSE(info.entries[1].fat32_type);
  EXPECT_EQ(info.entries[2].index, 3u);
  EXPECT_TRUE(info.entries[2].fat32_type);
}

TEST(ParseMbr, TableCases) {
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    bool ok;
    std::size_t entries;
    bool gpt_protective;
    std::wstring error;
  };
  // A 0xEE slot sets gpt_protective but is never listed itself. The call fails only when no
  // listable slot is left, and the error then depends on whether a 0xEE slot was seen.
  const Case cases[] = {
      {"hybrid GPT keeps the other entries", {{0, 0x07, 2048, 4096}, {0, 0xEE, 1, 2047}}, true, 1, true, L""},
      {"protective entry alone", {{0, 0xEE, 1, 0xFFFFFFFF}}, false, 0, true, L"检测到 GPT 保护性 MBR；v1 暂不支持 GPT"},
      {"typed slot without sectors is not listed", {{0, 0x0C, 2048, 0}, {0, 0x07, 4096, 100}}, true, 1, false, L""},
      {"four empty slots and no boot sector", {}, false, 0, false, L"MBR 中没有可用分区"},
      {"only typed slots without sectors", {{0, 0x0C, 2048, 0}, {0x80, 0x07, 0, 0}}, false, 0, false,
       L"MBR 中没有可用分区"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is 1 MiB, yet the slots at LBA 2048 and 4096 start at or beyond its end and one of
    // each is still listed: ParseMbr does not hold slots against the device size.
    MemoryReader reader(MakeMbr(c.slots));
    MbrInfo info;
    std::wstring error;
    EXPECT_EQ(ParseMbr(reader, &info, &error), c.ok);
    EXPECT_EQ(info.entries.size(), c.entries);
    EXPECT_EQ(info.gpt_protective, c.gpt_protective);
    // Holds for the failing cases too: has_mbr says that a table was recognised, not that it has
    // usable partitions.
    EXPECT_TRUE(info.has_mbr);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ParseMbr, NoSignatureIsOneWholeDeviceEntry) {
  MemoryReader reader(std::vector<std::uint8_t>(1000000, 0x11));  // not a multiple of 512
  MbrInfo info;
  ASSERT_TRUE(ParseMbr(reader, &info, nullptr));
  EXPECT_FALSE(info.has_mbr);
  EXPECT_TRUE(info.whole_device);
  ASSERT_EQ(info.entries.size(), 1u);
  const PartitionEntry& entry = info.entries[0];
  EXPECT_EQ(entry.index, 0u);
  EXPECT_EQ(entry.type, 0);
  EXPECT_FALSE(entry.bootable);
  EXPECT_EQ(entry.start_lba, 0u);
  // The count rounds down: 1000000 / 512 is 1953, which covers 999936 bytes. The byte size below
  // keeps the remaining 64.
  EXPECT_EQ(entry.sector_count, 1000000u / 512);
  EXPECT_EQ(entry.start_offset_bytes, 0u);
  EXPECT_EQ(entry.size_bytes, 1000000u);
  EXPECT_FALSE(entry.fat32_type);
}

// With a FAT32 boot sector in sector 0 the entry takes its size from the BPB, not from the device.
// The byte size is capped at the device, but the sector count is passed on as claimed.
TEST(ParseMbr, SuperfloppySizes) {
  struct Case {
    const char* name;
    std::uint16_t bytes_per_sector;
    std::uint32_t total_sectors;
    std::uint32_t device_sector_size;
    std::uint64_t sector_count;
    std::uint64_t size_bytes;
  };
  const std::uint64_t device = 8 << 20;
  const Case cases[] = {
      {"512-byte volume", 512, 10000, 512, 10000, 10000u * 512},
      // The volume's own sector size counts, not the reader's.
      {"4096-byte volume read with 512-byte sectors", 4096, 1024, 512, 1024, 1024u * 4096},
      {"volume claiming more than the device", 4096, 4096, 512, 4096, device},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Fat32Layout layout;
    layout.bytes_per_sector = c.bytes_per_sector;
    layout.total_sectors = c.total_sectors;
    std::vector<std::uint8_t> image = testing::MakeFat32BootSector(layout);
    image.resize(device);
    MemoryReader reader(image, c.device_sector_size);
    MbrInfo info;
    ASSERT_TRUE(ParseMbr(reader, &info, nullptr));
    EXPECT_FALSE(info.has_mbr);
    EXPECT_TRUE(info.whole_device);
    ASSERT_EQ(info.entries.size(), 1u);
    EXPECT_EQ(info.entries[0].sector_count, c.sector_count);
    EXPECT_EQ(info.entries[0].size_bytes, c.size_bytes);
    EXPECT_EQ(info.entries[0].start_offset_bytes, 0u);
    // False although the volume is FAT32: the flag follows the partition type byte, which is 0 in
    // a whole-device entry.
    EXPECT_FALSE(info.entries[0].fat32_type);
  }
}

TEST(ParseMbr, SuperfloppyWithSixteenBitFieldsCoversTheDevice) {
  // A FAT16 volume: 16-bit FAT size and total sectors, no 32-bit total.
  std::vector<std::uint8_t> image(3 << 20, 0);
  PutLe16(image, 11, 512);
  image[13] = 4;
  PutLe16(image, 14, 1);
  image[16] = 2;
  // 6000 is deliberately not the device's own 3 MiB / 512 = 6144 sectors, so the result shows
  // which of the two figures was used.
  PutLe16(image, 19, 6000);
  PutLe16(image, 22, 8);
  // The slot area is zero, just like an empty table with a valid signature. Only the BPB makes
  // this a volume instead of the "no usable partition" error.
  PutLe16(image, 510, 0xAA55);
  MemoryReader reader(image);
  MbrInfo info;
  ASSERT_TRUE(ParseMbr(reader, &info, nullptr));
  ASSERT_EQ(info.entries.size(), 1u);
  EXPECT_EQ(info.entries[0].sector_count, (3u << 20) / 512);
  EXPECT_EQ(info.entries[0].size_bytes, 3u << 20);
}

TEST(ParseMbr, SlotsWithOddStatusBytesAreNoTable) {
  // A FAT32 and an NTFS boot sector whose bytes 446-509 hold boot-code text,
  // as a Windows format leaves them: slot statuses 'o' and 't'.
  const std::string fat32_text = "\r\nRemove disks or other media.\xff\r\nDisk error\xff\r\nPress any key to restart\r\n";
  // The NULs are added as separate strings because a NUL inside a literal would end its conversion
  // to std::string.
  const std::string ntfs_text = "\r\nA disk read error occurred" + std::string(1, '\0') +
                                "\r\nBOOTMGR is compressed" + std::string(1, '\0') +
                                "\r\nPress Ctrl+Alt+Del to restart\r\n";
  std::vector<std::uint8_t> fat32 = testing::MakeFat32BootSector(testing::Fat32Layout{});
  // The text starts at 428, so slot 0's status at 446 is its character 18, the 'o' of "other". A
  // real slot has 0x00 or 0x80 there.
  testing::PutBytes(fat32, 0x1AC, fat32_text);

  std::vector<std::uint8_t> ntfs(512, 0);
  testing::PutBytes(ntfs, 3, "NTFS    ");
  PutLe16(ntfs, 11, 512);
  ntfs[13] = 8;
  // One sector less than the 16384 that the 8 MiB image below holds, so the volume fits the
  // device.
  testing::PutLe64(ntfs, 40, 16383);  // total sectors
  testing::PutLe64(ntfs, 48, 4);      // $MFT
  testing::PutLe64(ntfs, 56, 1023);   // $MFTMirr
  // As a signed byte 0xF6 is -10, and NTFS reads a negative value as a power of two: 2^10 bytes.
  ntfs[64] = 0xF6;                    // 1024-byte records
  ntfs[68] = 1;                       // one-cluster index buffers
  // The text starts at 394, which puts the NUL after "compressed" at 446. Slot 0 thus has the
  // valid status 0x00, and it is slot 1 at 462 that has the 't' of "Alt". Looking only at the
  // first slot would accept this sector as a table.
  testing::PutBytes(ntfs, 0x18A, ntfs_text);
  PutLe16(ntfs, 510, 0xAA55);

  // Bytes like these in a sector that is no boot sector leave nothing to analyse.
  std::vector<std::uint8_t> neither(512, 0);
  testing::PutBytes(neither, 0x1AC, fat32_text);
  PutLe16(neither, 510, 0xAA55);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> sector;
    bool ok;
  };
  const Case cases[] = {{"FAT32", fat32, true}, {"NTFS", ntfs, true}, {"neither", neither, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> image = c.sector;
    image.resize(8 << 20, 0);
    MemoryReader reader(image);
    MbrInfo info;
    std::wstring error;
    EXPECT_EQ(ParseMbr(reader, &info, &error), c.ok);
    // The 0xAA55 signature is present in each of these sectors, but one odd status byte is enough
    // to say there is no table.
    EXPECT_FALSE(info.has_mbr);
    if (c.ok) {
      EXPECT_TRUE(info.whole_device);
      ASSERT_EQ(info.entries.size(), 1u);
      EXPECT_EQ(info.entries[0].start_offset_bytes, 0u);
      EXPECT_EQ(info.entries[0].type, 0);
    } else {
      EXPECT_EQ(error, L"MBR 中没有可用分区");
      EXPECT_TRUE(info.entries.empty());
    }
  }

  // One slot with a valid status is not enough when another's is odd.
  std::vector<std::uint8_t> mixed = MakeMbr({{0x80, 0x0C, 2048, 1000}, {0x6F, 0x6D, 0x65206569, 0x2E616964}});
  MemoryReader reader(mixed);
  MbrInfo info;
  EXPECT_FALSE(ParseMbr(reader, &info, nullptr));
  EXPECT_FALSE(info.has_mbr);
}

TEST(ParseMbr, NullResultAndFailedRead) {
  MemoryReader reader(MakeMbr({{0, 0x07, 1, 1}}));
  std::wstring error;
  EXPECT_FALSE(ParseMbr(reader, nullptr, &error));
  EXPECT_EQ(error, L"ParseMbr: result 为空");
  // The error text is optional even when the result pointer is null.
  EXPECT_FALSE(ParseMbr(reader, nullptr, nullptr));

  // 100 bytes cannot supply a 512-byte sector, so the very first read fails.
  MemoryReader tiny(std::vector<std::uint8_t>(100, 0));
  MbrInfo info;
  // Set beforehand to show that a failed read also resets the result and leaves no trace of an
  // earlier parse.
  info.has_mbr = true;
  EXPECT_FALSE(ParseMbr(tiny, &info, &error));
  EXPECT_EQ(error, L"读取范围超出镜像大小");
  EXPECT_FALSE(info.has_mbr);
}

// One "name : start=..., size=..., type=..." line of `sfdisk -d` per listed slot.
struct DumpedSlot {
  // Counted from 0 like PartitionEntry::index, whereas sfdisk numbers partitions from 1.
  std::uint32_t index;
  std::uint64_t start;
  std::uint64_t size;
  std::uint32_t type;
  bool bootable;
};

// Turns the text dump into slots to compare with. Header lines lack the " : start=" marker and are
// skipped. A failed file read is recorded as a test failure and gives an empty list, which the
// caller's size check then catches.
std::vector<DumpedSlot> ReadSfdiskDump(const std::wstring& name) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(testing::ReadFileBytes(testing::FixturePath(name), &bytes));
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<DumpedSlot> slots;
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(" : start=");
    if (colon == std::string::npos) continue;
    DumpedSlot slot{};
    // Takes the single digit before the marker, enough for the four slots of an MBR: a device name
    // ending in 4 gives '4' - '1' = 3.
    slot.index = static_cast<std::uint32_t>(line[colon - 1] - '1');
    // stoull skips the padding blanks after the equals sign and stops at the comma, so the field
    // needs no trimming.
    slot.start = std::stoull(line.substr(line.find("start=") + 6));
    slot.size = std::stoull(line.substr(line.find("size=") + 5));
    // sfdisk prints types in hexadecimal without a prefix, hence base 16: "c" becomes 0x0C.
    slot.type = static_cast<std::uint32_t>(std::stoul(line.substr(line.find("type=") + 5), nullptr, 16));
    slot.bootable = line.find("bootable") != std::string::npos;
    slots.push_back(slot);
  }
  return slots;
}

TEST(ParseMbrOnImages, TableWrittenBySfdisk) {
  ASSERT_TRUE(testing::FixtureExists(L"mbr_table.img"));
  FileReader reader;
  ASSERT_TRUE(reader.Open(testing::FixturePath(L"mbr_table.img"), nullptr));
  MbrInfo info;
  std::wstring error;
  ASSERT_TRUE(ParseMbr(reader, &info, &error)) << WideToUtf8(error);
  EXPECT_TRUE(info.has_mbr);
  EXPECT_FALSE(info.whole_device);
  EXPECT_FALSE(info.gpt_protective);

  const std::vector<DumpedSlot> dumped = ReadSfdiskDump(L"mbr_table.sfdisk.txt");
  ASSERT_EQ(dumped.size(), 3u);  // the third slot was deleted
  // Checked before the loop because it indexes both lists with the same i.
  ASSERT_EQ(info.entries.size(), dumped.size());
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    SCOPED_TRACE(i);
    const PartitionEntry& entry = info.entries[i];
    EXPECT_EQ(entry.index, dumped[i].index);
    EXPECT_EQ(entry.type, dumped[i].type);
    EXPECT_EQ(entry.bootable, dumped[i].bootable);
    EXPECT_EQ(entry.start_lba, dumped[i].start);
    EXPECT_EQ(entry.sector_count, dumped[i].size);
    // The dump counts in 512-byte sectors, so this also requires the image to be read with that
    // sector size.
    EXPECT_EQ(entry.start_offset_bytes, dumped[i].start * 512);
    EXPECT_EQ(entry.size_bytes, dumped[i].size * 512);
  }
  EXPECT_EQ(info.entries[0].type, 0x0C);
  EXPECT_TRUE(info.entries[0].fat32_type);
  EXPECT_EQ(info.entries[1].type, 0x07);
  // Position 2 but slot 3, because the deleted slot leaves a gap in the numbering.
  EXPECT_EQ(info.entries[2].index, 3u);
  // An extended partition; its slot is listed like any other.
  EXPECT_EQ(info.entries[2].type, 0x05);
}

TEST(ParseMbrOnImages, GptDiskIsNotAnalysed) {
  ASSERT_TRUE(testing::FixtureExists(L"mbr_gpt.img"));
  FileReader reader;
  ASSERT_TRUE(reader.Open(testing::FixturePath(L"mbr_gpt.img"), nullptr));
  MbrInfo info;
  std::wstring error;
  EXPECT_FALSE(ParseMbr(reader, &info, &error));
  EXPECT_EQ(error, L"检测到 GPT 保护性 MBR；v1 暂不支持 GPT");
  EXPECT_TRUE(info.gpt_protective);
  // The protective slot is reported through the flag and the error, not as an entry a caller might
  // try to open.
  EXPECT_TRUE(info.entries.empty());
}

TEST(ParseMbrOnImages, SuperfloppiesCoverTheirVolume) {
  struct Case {
    const wchar_t* name;
    std::uint64_t bytes_per_sector;
  };
  // Two sector sizes are covered, so the byte size has to be worked out from the volume's own
  // sector size.
  for (const Case& c : {Case{L"mbr_fat32_s512", 512}, Case{L"mbr_fat32_s4096", 4096}, Case{L"mbr_fat32_c8", 512}}) {
    SCOPED_TRACE(WideToUtf8(c.name));
    ASSERT_TRUE(testing::FixtureExists(std::wstring(c.name) + L".img"));
    testing::PeerReport fsck;
    // The expected sector totals come from the fsck report, so they do not depend on this
    // project's own parsing.
    ASSERT_TRUE(fsck.Load(std::wstring(c.name) + L".fsck.txt"));
    FileReader reader;
    ASSERT_TRUE(reader.Open(testing::FixturePath(std::wstring(c.name) + L".img"), nullptr));
    MbrInfo info;
    ASSERT_TRUE(ParseMbr(reader, &info, nullptr));
    EXPECT_FALSE(info.has_mbr);
    EXPECT_TRUE(info.whole_device);
    ASSERT_EQ(info.entries.size(), 1u);
    // Confirms the sector size in the case table against the report before the size check below
    // multiplies by it.
    EXPECT_EQ(fsck.Leading("bytes per logical sector"), c.bytes_per_sector);
    EXPECT_EQ(info.entries[0].sector_count, fsck.Leading("sectors total"));
    EXPECT_EQ(info.entries[0].size_bytes, fsck.Leading("sectors total") * c.bytes_per_sector);
    // The volume may be smaller than its image file, but the entry must not reach past the end.
    EXPECT_LE(info.entries[0].size_bytes, reader.Size());
  }
}

}  // namespace
}  // namespace qorvex
