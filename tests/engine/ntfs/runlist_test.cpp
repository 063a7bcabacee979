/*
 * Checks the decoding of NTFS runlists into runs and the reading of stream bytes through such
 * runs. The decoder tests feed raw bytes and compare the VCN, LCN and length of the result,
 * including what is kept when the input is malformed. The reader tests use an in-memory disk whose
 * bytes reveal the cluster they came from, so a wrong mapping shows up as a wrong value. Read
 * counts show how clusters are grouped into calls.
 */
#include "engine/ntfs/runlist.h"

#include <gtest/gtest.h>

#include "tests/support/memory_reader.h"
#include "tests/support/ntfs_builder.h"

namespace qorvex {
namespace {

using testing::FaultyReader;
using testing::MemoryReader;

// Returns the runs even when decoding fails, so that tests can count what was kept before the
// fault.
std::vector<DataRun> Decode(const std::vector<std::uint8_t>& bytes, bool* ok, std::uint64_t limit = kNoClusterLimit) {
  std::vector<DataRun> runs;
  *ok = DecodeRunlist(bytes.data(), bytes.size(), &runs, 0, limit);
  return runs;
}

// The low nibble of a header byte gives the size of the length field and the high nibble that of
// the offset field. 0x11 therefore has one byte of each, while 0x01 has no offset and marks a
// hole. Offsets are signed, so 0xF0 means -16.
TEST(Runlist, DecodesRelativeOffsetsAndSparseRuns) {
  bool ok = false;
  // 4 clusters at 0x40, a sparse hole of 3, 2 clusters at 0x40 - 0x10.
  const auto runs = Decode({0x11, 0x04, 0x40, 0x01, 0x03, 0x11, 0x02, 0xF0, 0x00}, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].vcn, 0u);
  EXPECT_EQ(runs[0].lcn, 0x40u);
  EXPECT_EQ(runs[0].length, 4u);
  EXPECT_TRUE(runs[1].sparse);
  EXPECT_EQ(runs[1].lcn, 0u);
  EXPECT_EQ(runs[1].vcn, 4u);
  // The sparse run did not move the running LCN.
  EXPECT_EQ(runs[2].lcn, 0x30u);
  EXPECT_EQ(runs[2].vcn, 7u);
}

TEST(Runlist, EndsWithoutTerminatorOrEmpty) {
  bool ok = false;
  EXPECT_TRUE(Decode({}, &ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_EQ(Decode({0x11, 0x01, 0x05}, &ok).size(), 1u);
  EXPECT_TRUE(ok);
  std::vector<DataRun> runs;
  // A null pointer is accepted when the size is 0.
  EXPECT_TRUE(DecodeRunlist(nullptr, 0, &runs));
}

TEST(Runlist, MalformedRunlistsKeepTheRunsBeforeTheFault) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t kept;
  };
  // None of these inputs fails for lack of a terminator, since the test above accepts that. In
  // "truncated", 0x32 asks for 2 length and 3 offset bytes but one byte follows. In "negative
  // lcn", 5 - 16 gives -11. In "vcn wraps", a hole of 2^64 - 1 clusters is kept and one more
  // cluster passes the 64-bit range. In "lcn sum overflows", the first run starts at 2^63 - 1 and
  // the second adds 127.
  const Case cases[] = {
      {"length size 0", {0x11, 0x01, 0x05, 0x10, 0x05}, 1},
      {"length size 9", {0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"offset size 9", {0x91, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"truncated", {0x11, 0x01, 0x05, 0x32, 0x01}, 1},
      {"zero length", {0x11, 0x00, 0x05}, 0},
      {"negative lcn", {0x11, 0x01, 0x05, 0x11, 0x01, 0xF0}, 1},
      {"lcn + length wraps", {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0x7F},
       0},
      {"vcn wraps", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x01}, 1},
      {"lcn sum overflows", {0x81, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x11, 0x01, 0x7F}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = true;
    EXPECT_EQ(Decode(c.bytes, &ok).size(), c.kept);
    EXPECT_FALSE(ok);
  }
}

// The limit is 100 clusters. A run at 0x60, or 96, with 4 clusters ends at 100 and fits, while 5
// clusters end at 101 and fail. The hole of 0x1000 clusters passes because it occupies none on
// disk.
TEST(Runlist, EightByteLengthsAndTheClusterLimit) {
  bool ok = false;
  // An 8-byte length of 3 clusters is well formed.
  auto runs = Decode({0x18, 3, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x00}, &ok, 100);
  ASSERT_TRUE(ok);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].length, 3u);
  // An 8-byte length far past the volume is not.
  runs = Decode({0x18, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x20, 0x00}, &ok, 100);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(runs.empty());
  // A run ending exactly at the limit fits, one cluster more does not.
  EXPECT_EQ(Decode({0x11, 0x04, 0x60}, &ok, 100).size(), 1u);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(Decode({0x11, 0x05, 0x60}, &ok, 100).empty());
  EXPECT_FALSE(ok);
  // Sparse runs have no clusters to check.
  EXPECT_EQ(Decode({0x02, 0x00, 0x10}, &ok, 100).size(), 1u);
  EXPECT_TRUE(ok);
}

TEST(Runlist, EncoderRoundTrip) {
  // The third run lies before the first on disk, so its offset is negative: 20 - 1000 = -980. The
  // length 70000 needs more than two bytes, and the last LCN does not fit in 32 bits.
  const std::vector<DataRun> runs = {{0, 1000, 3, false}, {3, 0, 5, true}, {8, 20, 70000, false},
                                     {70008, 5000000000ull, 1, false}};
  const auto bytes = testing::EncodeRunlist(runs);
  std::vector<DataRun> decoded;
  ASSERT_TRUE(DecodeRunlist(bytes.data(), bytes.size(), &decoded));
  ASSERT_EQ(decoded.size(), runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(decoded[i].vcn, runs[i].vcn);
    EXPECT_EQ(decoded[i].lcn, runs[i].lcn);
    EXPECT_EQ(decoded[i].length, runs[i].length);
    EXPECT_EQ(decoded[i].sparse, runs[i].sparse);
  }
}

// Provides a partition of 16 clusters behind 1024 zero bytes. Each cluster is filled with its LCN
// + 1, so the value 0 never comes from a cluster of the partition and can stand for a hole.
class ReadFromRunsTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kStart = 1024;  // partition start
  static constexpr std::uint64_t kCluster = 512;
  void SetUp() override {
    std::vector<std::uint8_t> bytes(kStart + 16 * kCluster, 0);
    for (std::size_t i = kStart; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i - kStart) / kCluster + 1);
    reader_ = std::make_unique<MemoryReader>(bytes);
  }
  std::unique_ptr<MemoryReader> reader_;
  // Stream clusters 0-1 at LCN 6-7, 2 sparse, 3 at LCN 2.
  const std::vector<DataRun> runs_ = {{0, 6, 2, false}, {2, 0, 1, true}, {3, 2, 1, false}};
};

TEST_F(ReadFromRunsTest, ReadsClusterByClusterAcrossRuns) {
  // Reads stream bytes 100 to 1947, so both the first and the last cluster are partial. Index i in
  // the buffer is stream byte i + 100. The 0xEE fill proves that zeros for the hole are really
  // written.
  std::vector<std::uint8_t> out(4 * kCluster - 200, 0xEE);
  std::wstring error;
  ASSERT_TRUE(ReadFromRuns(*reader_, runs_, kStart, kCluster, 100, out.data(), out.size(), &error));
  EXPECT_EQ(out[0], 7);                      // stream byte 100: LCN 6 holds value 7
  EXPECT_EQ(out[kCluster - 100], 8);         // LCN 7
  EXPECT_EQ(out[2 * kCluster - 100], 0);     // the sparse cluster
  EXPECT_EQ(out[3 * kCluster - 100], 3);     // LCN 2
  EXPECT_EQ(out.back(), 3);
  EXPECT_EQ(reader_->ReadCount(), 3u);       // one read per allocated cluster touched
}

TEST_F(ReadFromRunsTest, LargerReadsStopAtTheEndOfARun) {
  std::vector<std::uint8_t> out(4 * kCluster, 0);
  // The last argument allows larger reads, and the hole costs no read at all. The error pointer
  // may be null.
  ASSERT_TRUE(ReadFromRuns(*reader_, runs_, kStart, kCluster, 0, out.data(), out.size(), nullptr, 64));
  EXPECT_EQ(reader_->ReadCount(), 2u);  // LCN 6-7 at once, then LCN 2
  EXPECT_EQ(out[kCluster + 1], 8);
  EXPECT_EQ(out[3 * kCluster], 3);
}

TEST_F(ReadFromRunsTest, UncoveredOffsetsAndFailedReads) {
  std::vector<std::uint8_t> out(10, 0);
  std::wstring error;
  // The runs cover 4 clusters, or bytes 0 to 2047, so offset 2051 lies past their end.
  EXPECT_FALSE(ReadFromRuns(*reader_, runs_, kStart, kCluster, 4 * kCluster + 3, out.data(), out.size(), &error));
  EXPECT_EQ(error, L"NTFS runlist 未覆盖偏移 2051");
  EXPECT_FALSE(ReadFromRuns(*reader_, {}, kStart, kCluster, 0, out.data(), out.size(), &error));
  EXPECT_EQ(error, L"NTFS runlist 未覆盖偏移 0");

  FaultyReader faulty(*reader_);
  // The failing position is absolute: stream cluster 3 maps to LCN 2, at 1024 + 2 * 512 = 2048.
  // The reader's own error text must come through unchanged.
  faulty.FailAt(kStart + 2 * kCluster);
  EXPECT_FALSE(ReadFromRuns(faulty, runs_, kStart, kCluster, 3 * kCluster, out.data(), out.size(), &error));
  EXPECT_EQ(error, faulty.failure_text);
}

TEST_F(ReadFromRunsTest, ClusterNumbersThatWrapFailInsteadOfReadingElsewhere) {
  // LCN * cluster bytes wraps to a small offset inside the partition.
  const std::vector<DataRun> wrapping = {{0, (1ull << 55) + 6, 1, false}};
  std::vector<std::uint8_t> out(10, 0);
  std::wstring error;
  EXPECT_FALSE(ReadFromRuns(*reader_, wrapping, kStart, kCluster, 0, out.data(), out.size(), &error));
  // 2^55 * 512 is exactly 2^64, so the product would wrap to 6 * 512 = 3072, a valid place in the
  // partition. A count of 0 shows that the run is refused before any read.
  EXPECT_EQ(reader_->ReadCount(), 0u);
  EXPECT_FALSE(error.empty());
  // A cluster size of 0 is refused too, even with valid runs.
  EXPECT_FALSE(ReadFromRuns(*reader_, runs_, kStart, 0, 0, out.data(), out.size(), &error));
}

}  // namespace
}  // namespace qorvex
