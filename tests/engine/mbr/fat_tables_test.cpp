/*
 * Exercises ReadFatTables on FAT32 images built in memory: how it loads the tables, compares FAT1
 * with FAT2, checks FAT[0] against the media byte, and refuses or gives up. A test lays out an
 * image, lets Parsed turn its boot sector into a Fat32Volume, then hands that volume to
 * ReadFatTables, which needs the parsed geometry and fills in the table bytes, the mirror figures
 * and the issues. Tests of bad geometry change the volume after parsing. Tests of failing or long
 * reads put a FaultyReader in front of the same memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/read_in_pieces.h"
#include "engine/mbr/boot_structures.h"
#include "tests/engine/mbr/boot_images.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::Fat32Layout;
using testing::FaultyReader;
using testing::MemoryReader;
using testing::PutLe32;

// Reads the 512-byte boot sector at byte offset start and parses it. The checks are EXPECT because
// gtest's ASSERT macros need a void function; after a failed parse the caller's test goes on with
// whatever the volume holds.
Fat32Volume Parsed(IRandomReader& reader, std::uint64_t start = 0) {
  std::vector<std::uint8_t> boot(512);
  EXPECT_TRUE(reader.ReadAt(start, boot.data(), boot.size(), nullptr));
  Fat32Volume volume;
  EXPECT_TRUE(ParseFat32(reader, boot, start, &volume, nullptr, nullptr));
  return volume;
}

TEST(ReadFatTables, LoadsBothFatsWholeAndComparesThem) {
  Fat32Layout layout;
  layout.fat_size_sectors = 3;
  // A byte offset, not a sector number. FAT1 begins after 32 reserved sectors at 2048 + 16384 =
  // 18432, and FAT2 three sectors later at 19968.
  const std::uint64_t start = 2048;
  std::vector<std::uint8_t> image = testing::MakeFat32Image(layout, start);
  const std::size_t fat1 = start + 32 * 512;
  const std::size_t fat2 = fat1 + 3 * 512;
  PutLe32(image, fat1, 0xFFFFFFF8);  // top four bits are reserved
  // The same value in both copies keeps entry 0 out of the mismatch count, and its low byte 0xF8
  // agrees with the media byte, so the mirror warning is the only issue expected.
  PutLe32(image, fat2, 0xFFFFFFF8);
  // Three differing bytes, one of them in the last byte of the table.
  image[fat2 + 9] ^= 0x01;
  image[fat2 + 700] = 0x55;
  image[fat2 + 3 * 512 - 1] = 0x80;
  MemoryReader reader(image);
  Fat32Volume volume = Parsed(reader, start);
  std::vector<Issue> issues;
  std::wstring error;
  // The limit equals the size of one table, 3 * 512 = 1536. It is therefore inclusive and applies
  // to a single FAT, not to the 3072 bytes of both.
  ASSERT_TRUE(ReadFatTables(reader, &volume, 1536, &issues, &error)) << WideToUtf8(error);
  EXPECT_EQ(volume.fat1.size(), 1536u);
  EXPECT_EQ(volume.fat2.size(), 1536u);
  EXPECT_TRUE(std::equal(volume.fat1.begin(), volume.fat1.end(), image.begin() + fat1));
  EXPECT_TRUE(std::equal(volume.fat2.begin(), volume.fat2.end(), image.begin() + fat2));
  EXPECT_EQ(volume.fat_entry_count, 1536u / 4);
  EXPECT_EQ(volume.fat32.fat0, 0x0FFFFFF8u);
  EXPECT_FALSE(volume.fat32.fat_mirror_equal);
  EXPECT_EQ(volume.fat32.fat_mismatch_bytes, 3u);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].code, IssueCode::FatMirrorMismatch);
  EXPECT_EQ(issues[0].severity, Severity::Warning);
  EXPECT_EQ(issues[0].detail, L"FAT1 与 FAT2 不一致，差异字节数: 3");
  // Differing mirrors are only a warning: the call succeeds and the volume still counts as
  // mountable by Windows.
  EXPECT_TRUE(volume.volume.windows_compatible);
}

TEST(ReadFatTables, OneFatIsItsOwnMirror) {
  Fat32Layout layout;
  layout.num_fats = 1;
  MemoryReader reader(testing::MakeFat32Image(layout));
  Fat32Volume volume = Parsed(reader);
  // Leftover bytes from an earlier load. With a single FAT the call has to clear them, or callers
  // would take them for a second table.
  volume.fat2.assign(10, 1);
  std::vector<Issue> issues;
  ASSERT_TRUE(ReadFatTables(reader, &volume, 1 << 20, &issues, nullptr));
  EXPECT_TRUE(volume.fat32.fat_mirror_equal);
  EXPECT_EQ(volume.fat32.fat_mismatch_bytes, 0u);
  EXPECT_TRUE(volume.fat2.empty());
  EXPECT_EQ(volume.fat1.size(), 4u * 512);
  EXPECT_TRUE(issues.empty());
}

TEST(ReadFatTables, MediaByteAgainstFat0) {
  Fat32Layout layout;
  std::vector<std::uint8_t> image = testing::MakeFat32Image(layout);
  // The low byte of FAT[0] is the first byte of the table. It is changed in both copies, at
  // sectors 32 and 36, so the mirrors stay equal and the media mismatch is the only issue.
  image[32 * 512] = 0xF0;
  image[(32 + 4) * 512] = 0xF0;
  MemoryReader reader(image);
  Fat32Volume volume = Parsed(reader);
  std::vector<Issue> issues;
  ASSERT_TRUE(ReadFatTables(reader, &volume, 1 << 20, &issues, nullptr));
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].code, IssueCode::MediaFat0Mismatch);
  EXPECT_EQ(issues[0].severity, Severity::Error);
  EXPECT_EQ(issues[0].detail, L"BPB Media=0xF8，但 FAT[0] 低字节=0xF0；Windows FastFAT 可能因此拒绝挂载");
  // Unlike a mirror mismatch this clears windows_compatible, although the tables themselves were
  // loaded and the call returned true.
  EXPECT_FALSE(volume.volume.windows_compatible);
  EXPECT_TRUE(volume.fat32.fat_mirror_equal);
}

TEST(ReadFatTables, RefusesWhatItCannotLoad) {
  Fat32Layout layout;
  MemoryReader reader(testing::MakeFat32Image(layout));
  struct Case {
    const char* name;
    std::uint32_t fat_size_sectors;
    std::uint8_t num_fats;
    std::uint64_t max_bytes;
    std::wstring error;
  };
  // The limit case is one byte short of 4 * 512 = 2048. In the "beyond the device" case 0x00100000
  // sectors are 512 MiB, under the 1 GiB limit, so the device bound has to refuse it. With
  // 8-sector FATs the first ends at sector 40, where the layout's own second FAT ended, and only
  // the second runs past the image.
  const Case cases[] = {
      {"no FAT", 4, 0, 1 << 20, L"FAT32 没有 FAT 表"},
      {"zero length", 0, 2, 1 << 20, L"FAT 表大小超出限制: 0 字节"},
      {"above the limit", 4, 2, 2047, L"FAT 表大小超出限制: 2048 字节"},
      // A damaged BPB claiming a FAT far larger than the device: refused
      // before anything is allocated.
      {"beyond the device", 0x00100000, 2, 1ull << 30, L"FAT 表超出设备范围"},
      {"second FAT beyond the device", 8, 2, 1 << 20, L"FAT 表超出设备范围"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fat32Volume volume = Parsed(reader);
    // Overwriting the parsed geometry brings the bad figures straight to ReadFatTables, with no
    // second pass through ParseFat32.
    volume.fat32.fat_size_sectors = c.fat_size_sectors;
    volume.fat32.num_fats = c.num_fats;
    std::vector<Issue> issues;
    std::wstring error;
    EXPECT_FALSE(ReadFatTables(reader, &volume, c.max_bytes, &issues, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(issues.empty());
  }
  std::wstring error;
  EXPECT_FALSE(ReadFatTables(reader, nullptr, 1 << 20, nullptr, &error));
  EXPECT_EQ(error, L"ReadFatTables: volume 为空");
}

TEST(ReadFatTables, FailedReadsEndTheCall) {
  Fat32Layout layout;
  MemoryReader memory(testing::MakeFat32Image(layout));
  // The first bytes of FAT1 and of FAT2, so each of the two loads fails once.
  for (const std::uint64_t failing : {std::uint64_t{32 * 512}, std::uint64_t{36 * 512}}) {
    SCOPED_TRACE(failing);
    FaultyReader reader(memory);
    // Parsed from the plain memory reader, so the injected fault can only hit the table reads.
    Fat32Volume volume = Parsed(memory);
    reader.FailAt(failing);
    std::wstring error;
    EXPECT_FALSE(ReadFatTables(reader, &volume, 1 << 20, nullptr, &error));
    EXPECT_EQ(error, L"模拟读取失败");
  }
}

TEST(ReadFatTables, LargeFatsAreReadInPieces) {
  // Two FATs of 9 MiB and one sector: a stick that times out on reads longer
  // than 4 MiB still gives up both, and a failing middle piece ends the call.
  Fat32Layout layout;
  // 18433 sectors. The odd sector makes the last piece 1 MiB + 512 bytes, so a length rounded to
  // whole pieces or whole MiB would show. The total must grow too: 32 + 2 * 18433 + 64 = 36962
  // sectors.
  layout.fat_size_sectors = 9 * 2048 + 1;
  layout.total_sectors = 32 + 2 * layout.fat_size_sectors + 64;
  std::vector<std::uint8_t> image = testing::MakeFat32Image(layout);
  const std::uint64_t fat1 = 32 * 512;
  const std::uint64_t fat_bytes = std::uint64_t{layout.fat_size_sectors} * 512;
  image[fat1 + fat_bytes - 1] = 0x7E;                // the last byte of FAT1
  image[fat1 + fat_bytes + 5 * 1048576] = 0x11;      // inside FAT2's second piece
  MemoryReader memory(image);
  // Read through memory so that the boot sector does not add to the six calls counted below.
  const Fat32Volume parsed = Parsed(memory);

  FaultyReader reader(memory);
  std::uint64_t longest = 0;
  reader.on_read = [&](std::uint64_t, std::uint64_t length) { longest = std::max(longest, length); };
  Fat32Volume volume = parsed;
  std::vector<Issue> issues;
  std::wstring error;
  ASSERT_TRUE(ReadFatTables(reader, &volume, 1ull << 29, &issues, &error)) << WideToUtf8(error);
  EXPECT_EQ(longest, kLargestReadPieceBytes);
  EXPECT_EQ(reader.Calls(), 6u);  // 4 MiB, 4 MiB and the rest, for each FAT
  EXPECT_EQ(volume.fat1.size(), fat_bytes);
  EXPECT_EQ(volume.fat1.back(), 0x7E);
  // The two marks set above: 0x7E is only in FAT1 and 0x11 only in FAT2. Finding both shows that
  // later pieces land at their own offsets.
  EXPECT_EQ(volume.fat32.fat_mismatch_bytes, 2u);

  FaultyReader failing(memory);
  failing.FailAt(fat1 + 5 * 1048576);
  // Start again from the parsed state, so that the tables loaded by the first pass cannot affect
  // the check on fat1.
  volume = parsed;
  EXPECT_FALSE(ReadFatTables(failing, &volume, 1ull << 29, nullptr, &error));
  EXPECT_EQ(error, L"模拟读取失败");
  // The first 4 MiB were read without error, but a partly loaded table is not handed back.
  EXPECT_TRUE(volume.fat1.empty());
}

}  // namespace
}  // namespace qorvex
