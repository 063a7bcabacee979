/*
 * Checks the image-file, partition-window and raw-device readers against the ReadAt contract they
 * share: a failed read returns false with a fixed error text, and a zero-length read succeeds.
 * Byte patterns written to a temporary file or held in memory are read back and compared, with
 * most cases placed at the ends of the readable range or where offset plus length wraps. Sector
 * alignment and the decoding of device strings are checked as plain functions, without a device.
 * The raw-device tests here pass no scripted platform and cover a reader that is unopened or whose
 * open fails.
 */
#include <gtest/gtest.h>


#include "engine/io/file_reader.h"
#include "engine/io/partition_reader.h"
#include "engine/io/raw_device_reader.h"
#include "tests/support/fixtures.h"
#include "tests/support/memory_reader.h"

namespace qorvex {
namespace {

using testing::MemoryReader;

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // The values repeat only every 256 bytes, because 7 is odd, so data shifted by less than that
  // does not compare equal.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

class FileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::TempPath(L"image.bin");
    // The extra 100 bytes make the size 3145828, so the image also ends inside a sector.
    bytes_ = Pattern(3 * 1048576 + 100);  // more than one read chunk
    ASSERT_TRUE(testing::WriteFileBytes(path_, bytes_));
  }
  void TearDown() override { testing::RemoveFile(path_); }

  std::wstring path_;
  std::vector<std::uint8_t> bytes_;
};

TEST_F(FileReaderTest, OpenDescribesTheImage) {
  FileReader reader;
  std::wstring error;
  ASSERT_TRUE(reader.Open(path_, &error));
  EXPECT_EQ(reader.Size(), bytes_.size());
  EXPECT_EQ(reader.SectorSize(), 512u);
  EXPECT_EQ(reader.Path(), path_);
  const DiskInfo info = GetDiskInfo(reader);
  EXPECT_EQ(info.device_path, path_);
  EXPECT_EQ(info.vendor, L"Image");
  // An image has no model name, so its path is shown as the product too.
  EXPECT_EQ(info.product, path_);
  EXPECT_EQ(info.size_bytes, bytes_.size());
  EXPECT_EQ(info.logical_sector_size, 512u);
  EXPECT_EQ(info.physical_sector_size, 512u);
  EXPECT_EQ(info.disk_number, 0u);
  EXPECT_TRUE(info.serial.empty());
}

TEST_F(FileReaderTest, ReadsAcrossChunksAndAtTheEnd) {
  FileReader reader;
  ASSERT_TRUE(reader.Open(path_, nullptr));
  std::vector<std::uint8_t> out(bytes_.size());
  ASSERT_TRUE(reader.ReadAt(0, out.data(), out.size(), nullptr));
  EXPECT_EQ(out, bytes_);

  std::uint8_t tail[10];
  // Success must leave the caller's text as it was, so callers cannot tell failure by a non-empty
  // string; they need the return value.
  std::wstring error = L"untouched";
  ASSERT_TRUE(reader.ReadAt(bytes_.size() - 10, tail, 10, &error));
  EXPECT_EQ(error, L"untouched");
  EXPECT_EQ(tail[9], bytes_.back());
}

TEST_F(FileReaderTest, RefusesReadsPastTheEnd) {
  FileReader reader;
  ASSERT_TRUE(reader.Open(path_, nullptr));
  std::uint8_t buffer[16];
  struct Case {
    std::uint64_t offset;
    std::uint64_t length;
  };
  // The first two rows end one byte past the image. In the last two the end wraps, to 11 and to 0,
  // which a plain comparison of offset plus length with the size would let through.
  const Case cases[] = {{bytes_.size() - 10, 11}, {bytes_.size(), 1}, {UINT64_MAX - 4, 16}, {UINT64_MAX, 1}};
  for (const Case& c : cases) {
    std::wstring error;
    EXPECT_FALSE(reader.ReadAt(c.offset, buffer, c.length, &error));
    EXPECT_EQ(error, L"读取范围超出镜像大小");
  }
}

TEST_F(FileReaderTest, FileTruncatedAfterOpenGivesShortRead) {
  FileReader reader;
  ASSERT_TRUE(reader.Open(path_, nullptr));
  std::vector<std::uint8_t> shorter(bytes_.begin(), bytes_.begin() + 1000);
  // Shrinks the file under the open reader. Its size stays as taken at Open, so the range check
  // passes, and only 488 bytes (1000 - 512) are left of the 4096 asked.
  ASSERT_TRUE(testing::WriteFileBytes(path_, shorter));
  std::vector<std::uint8_t> out(4096);
  std::wstring error;
  EXPECT_FALSE(reader.ReadAt(512, out.data(), out.size(), &error));
  EXPECT_EQ(error, L"读取镜像发生短读");
}

TEST(FileReader, UnopenedAndMissing) {
  FileReader reader;
  std::uint8_t byte = 0;
  EXPECT_TRUE(reader.ReadAt(0, &byte, 0, nullptr));  // zero length needs no open file
  std::wstring error;
  EXPECT_FALSE(reader.ReadAt(0, &byte, 1, &error));
  EXPECT_EQ(error, L"镜像未打开");

  const std::wstring missing = testing::TempPath(L"missing.img");
  EXPECT_FALSE(reader.Open(missing, &error));
  // Only the start of the text is compared, since the system's own reason follows it.
  EXPECT_EQ(error.rfind(L"打开镜像 " + missing + L" 失败: ", 0), 0u) << std::string(error.begin(), error.end());
}

TEST(PartitionReader, WindowEdges) {
  MemoryReader inner(Pattern(4 * 1048576));
  // The last argument is the end offset in the inner reader, not a length: the window covers bytes
  // 1048576 to 2097151. Size returns that same end, so offset and size stay in one absolute scale.
  PartitionReader window(inner, 1048576, 2097152);
  EXPECT_EQ(window.Size(), 2097152u);
  EXPECT_EQ(window.SectorSize(), 512u);
  EXPECT_EQ(window.Path(), inner.Path());

  std::vector<std::uint8_t> out(512);
  std::wstring error;
  // Ends exactly where the window begins, so it lies wholly before it.
  EXPECT_FALSE(window.ReadAt(1048064, out.data(), 512, &error));
  EXPECT_EQ(error, L"读取范围超出当前分区 / Read outside partition");
  error.clear();
  // Starts inside the window but runs 256 bytes past its end.
  EXPECT_FALSE(window.ReadAt(2097152 - 256, out.data(), 512, &error));
  EXPECT_EQ(error, L"读取范围超出当前分区 / Read outside partition");
  // The end wraps to 1 and must still be refused.
  EXPECT_FALSE(window.ReadAt(UINT64_MAX, out.data(), 2, &error));

  ASSERT_TRUE(window.ReadAt(1048576, out.data(), 512, nullptr));  // absolute offsets pass unchanged
  EXPECT_EQ(out[0], inner.Bytes()[1048576]);
  ASSERT_TRUE(window.ReadAt(2097152 - 512, out.data(), 512, nullptr));
  // The end offset itself is accepted when no bytes are asked for.
  EXPECT_TRUE(window.ReadAt(2097152, out.data(), 0, nullptr));

  const DiskInfo info = GetDiskInfo(window);
  EXPECT_EQ(info.device_path, inner.Path());
  EXPECT_EQ(info.size_bytes, 2097152u);
  EXPECT_EQ(info.logical_sector_size, 512u);
  EXPECT_TRUE(info.vendor.empty());
}

TEST(PartitionReader, ForwardsSectorSizeOfInner) {
  MemoryReader inner(std::uint64_t{65536}, 4096);
  PartitionReader window(inner, 4096, 8192);
  EXPECT_EQ(window.SectorSize(), 4096u);
  EXPECT_EQ(GetDiskInfo(window).physical_sector_size, 4096u);
}

TEST(AlignedSpan, WidensToWholeSectors) {
  struct Case {
    std::uint64_t offset, length;
    std::uint32_t sector;
    std::uint64_t first, last, skip;
  };
  // For {5000, 1, 4096} the start rounds down to 4096, the end 5001 rounds up to 8192, and skip is
  // 5000 - 4096 = 904. For {511, 2, 512} the second byte lies in the next sector, so the span
  // grows to 1024.
  const Case cases[] = {
      {100, 10, 512, 0, 512, 100},
      {0, 512, 512, 0, 512, 0},
      {511, 2, 512, 0, 1024, 511},
      {4096, 4096, 4096, 4096, 8192, 0},
      {5000, 1, 4096, 4096, 8192, 904},
  };
  for (const Case& c : cases) {
    AlignedSpan span;
    ASSERT_TRUE(ComputeAlignedSpan(c.offset, c.length, c.sector, &span));
    EXPECT_EQ(span.first, c.first);
    EXPECT_EQ(span.last, c.last);
    EXPECT_EQ(span.skip, c.skip);
  }
  AlignedSpan span;
  EXPECT_FALSE(ComputeAlignedSpan(UINT64_MAX - 511, 512, 512, &span));  // the end is 2^64
  EXPECT_FALSE(ComputeAlignedSpan(UINT64_MAX - 100, 50, 512, &span));  // rounding up overflows
  // The highest span that fits: it starts at 2^64 - 1024 and its end, 2^64 - 512, can still be
  // stored.
  EXPECT_TRUE(ComputeAlignedSpan(UINT64_MAX - 1023, 512, 512, &span));
  EXPECT_EQ(span.last, UINT64_MAX - 511);
}

TEST(DescriptorString, OffsetsAndTermination) {
  std::vector<std::uint8_t> bytes(64, 0);
  const char vendor[] = "USB     ";
  // Copies eight characters without the terminator; the zeroed buffer behind them ends the string
  // at offset 28.
  std::copy(vendor, vendor + 8, bytes.begin() + 20);
  // The three bytes E2 80 94 are one UTF-8 character, U+2014, so the nine bytes decode to seven
  // characters.
  const char product[] = "Flash\xE2\x80\x94X";
  std::copy(product, product + 9, bytes.begin() + 40);
  EXPECT_EQ(DescriptorString(bytes, 64, 20), L"USB     ");  // untrimmed
  EXPECT_EQ(DescriptorString(bytes, 64, 0), L"");
  // The offset equals the returned length, so no byte is left to read.
  EXPECT_EQ(DescriptorString(bytes, 64, 64), L"");
  EXPECT_EQ(DescriptorString(bytes, 30, 40), L"");        // beyond what the query returned
  EXPECT_EQ(DescriptorString(bytes, 44, 40), L"Flas");    // cut at the returned length
  std::wstring expected = L"Flash";
  expected.push_back(static_cast<wchar_t>(0x2014));
  expected += L"X";
  EXPECT_EQ(DescriptorString(bytes, 64, 40), expected);
}

TEST(RawDeviceReader, UnopenedReader) {
  RawDeviceReader reader;
  std::uint8_t byte = 0;
  EXPECT_TRUE(reader.ReadAt(0, &byte, 0, nullptr));
  std::wstring error;
  EXPECT_FALSE(reader.ReadAt(0, &byte, 1, &error));
  EXPECT_EQ(error, L"设备未打开");
  EXPECT_EQ(reader.read_timeout_ms, 5000u);
}

TEST(RawDeviceReader, OpeningADriveThatDoesNotExistFails) {
  RawDeviceReader reader;
  std::wstring error;
  // The number is above the signed 32-bit range, so the path also shows that it is printed as
  // unsigned.
  EXPECT_FALSE(reader.Open(4000000000u, 1500, &error));
  EXPECT_EQ(error.rfind(L"打开 \\\\.\\PhysicalDrive4000000000 失败: ", 0), 0u);
  EXPECT_EQ(reader.read_timeout_ms, 1500u);  // stored even when the open fails
  EXPECT_EQ(reader.Path(), L"\\\\.\\PhysicalDrive4000000000");
}

}  // namespace
}  // namespace qorvex
