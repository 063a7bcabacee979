/*
 * Checks how DetectFileSystem tells NTFS, exFAT and FAT32 apart from a single boot sector at a
 * given byte offset. The table test builds one sector per case, places it inside a larger image,
 * and expects the kind and the raw sector back. Signature texts decide first; without them a
 * sector counts as FAT32 only if its BPB fields fit, which the cases test by spoiling one field at
 * a time. An unrecognised sector is a successful call with kind Unknown, whereas a null result or
 * a failed read returns false. The last test repeats the check on a partitioned disk image.
 */
#include <gtest/gtest.h>

#include "engine/io/file_reader.h"
#include "engine/mbr/boot_structures.h"
#include "tests/engine/mbr/boot_images.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::MemoryReader;
using testing::PutBytes;
using testing::PutLe16;
using testing::PutLe32;

// A FAT32-shaped BPB without the type text at offset 82.
std::vector<std::uint8_t> BareFat32Bpb() {
  testing::Fat32Layout layout;
  std::vector<std::uint8_t> sector = testing::MakeFat32BootSector(layout);
  // Eight spaces cover the whole type field, which leaves only the BPB fields to identify the
  // volume.
  PutBytes(sector, 82, "        ");
  return sector;
}

TEST(DetectFileSystem, ClassifiesBootSectors) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> sector;
    FileSystemKind kind;
  };
  std::vector<Case> cases;
  {
    // The rest of the sector stays zero, including the 0xAA55 mark at 510, so the text at offset 3
    // is enough on its own.
    std::vector<std::uint8_t> s(512, 0);
    PutBytes(s, 3, "NTFS    ");
    cases.push_back({"NTFS signature", s, FileSystemKind::Ntfs});
  }
  {
    std::vector<std::uint8_t> s(512, 0);
    PutBytes(s, 3, "EXFAT   ");
    cases.push_back({"exFAT signature", s, FileSystemKind::ExFat});
  }
  {
    // The type text decides even over a nonsensical BPB.
    std::vector<std::uint8_t> s(512, 0xFF);
    PutBytes(s, 82, "FAT32   ");
    cases.push_back({"FAT32 type text alone", s, FileSystemKind::Fat32});
  }
  cases.push_back({"FAT32-shaped BPB without type text", BareFat32Bpb(), FileSystemKind::Fat32});
  {
    // From here each case takes the accepted BPB and changes one field, so an Unknown result can
    // only come from that field.
    std::vector<std::uint8_t> s = BareFat32Bpb();
    // Still a power of two, so it takes an upper bound on the sector size to refuse it.
    PutLe16(s, 11, 8192);
    cases.push_back({"8192-byte sectors", s, FileSystemKind::Unknown});
  }
  {
    std::vector<std::uint8_t> s = BareFat32Bpb();
    PutLe16(s, 17, 512);  // a fixed root directory: FAT12/16
    cases.push_back({"root entries", s, FileSystemKind::Unknown});
  }
  {
    std::vector<std::uint8_t> s = BareFat32Bpb();
    // FAT32 keeps this field zero and stores its FAT size in the 32-bit field at offset 36; a
    // value here means FAT12/16.
    PutLe16(s, 22, 9);
    cases.push_back({"16-bit FAT size", s, FileSystemKind::Unknown});
  }
  {
    std::vector<std::uint8_t> s = BareFat32Bpb();
    PutLe32(s, 36, 0);
    cases.push_back({"no 32-bit FAT size", s, FileSystemKind::Unknown});
  }
  {
    std::vector<std::uint8_t> s = BareFat32Bpb();
    s[13] = 0;
    cases.push_back({"no sectors per cluster", s, FileSystemKind::Unknown});
  }
  {
    std::vector<std::uint8_t> s(512, 0);
    // The signature is eight characters including its padding. Here the last two bytes are zero
    // instead of spaces.
    PutBytes(s, 3, "NTFS  ");  // too short
    cases.push_back({"partial NTFS text", s, FileSystemKind::Unknown});
  }
  cases.push_back({"zeros", std::vector<std::uint8_t>(512, 0), FileSystemKind::Unknown});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> image(4096, 0);
    // The sector sits at 1024 with zeros before it. Code that ignored the offset and read at 0
    // would report Unknown.
    std::copy(c.sector.begin(), c.sector.end(), image.begin() + 1024);
    MemoryReader reader(image);
    FsDetection detection;
    // No case expects Auto, so a call that leaves kind untouched fails the test.
    detection.kind = FileSystemKind::Auto;
    std::wstring error;
    ASSERT_TRUE(DetectFileSystem(reader, 1024, &detection, &error));
    EXPECT_EQ(detection.kind, c.kind);
    // The sector is returned for Unknown kinds as well, so a caller need not read it again.
    EXPECT_EQ(detection.boot_sector, c.sector);
    EXPECT_TRUE(error.empty());
  }
}

TEST(DetectFileSystem, NullResultAndFailedRead) {
  MemoryReader reader(std::uint64_t{1024});
  std::wstring error;
  EXPECT_FALSE(DetectFileSystem(reader, 0, nullptr, &error));
  EXPECT_EQ(error, L"DetectFileSystem: detection 为空");

  FsDetection detection;
  // A stale kind must not survive a failed call. The read of 512 bytes at 768 would end at 1280,
  // past the 1024-byte image.
  detection.kind = FileSystemKind::Ntfs;
  EXPECT_FALSE(DetectFileSystem(reader, 768, &detection, &error));
  EXPECT_EQ(error, L"读取范围超出镜像大小");
  EXPECT_EQ(detection.kind, FileSystemKind::Unknown);
}

TEST(DetectFileSystemOnImages, PartitionsOfTheSfdiskTable) {
  ASSERT_TRUE(testing::FixtureExists(L"mbr_table.img"));
  FileReader reader;
  ASSERT_TRUE(reader.Open(testing::FixturePath(L"mbr_table.img"), nullptr));
  FsDetection detection;
  // The first partition starts at LBA 2048, which is byte 1048576.
  ASSERT_TRUE(DetectFileSystem(reader, 2048 * 512, &detection, nullptr));
  EXPECT_EQ(detection.kind, FileSystemKind::Fat32);
  // The 0x07 slot was never formatted.
  ASSERT_TRUE(DetectFileSystem(reader, 75776 * 512, &detection, nullptr));
  // The same detection object held Fat32 from the call before, so this also shows that the old
  // result is replaced.
  EXPECT_EQ(detection.kind, FileSystemKind::Unknown);
}

}  // namespace
}  // namespace qorvex
