/*
 * Checks how ParseNtfsBoot decodes an NTFS boot sector and which damaged ones it refuses. GoodBoot
 * produces a valid sector, and most tests change a few fields of a fresh copy before parsing it.
 * The rejection table pairs each change with the issue detail and the error text expected for it.
 * DecodeNtfsSizeByte is also tested by itself, since the record and index sizes are stored in its
 * signed form.
 */
#include "engine/ntfs/ntfs_boot.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/bytes_writer.h"

namespace qorvex {
namespace {

using testing::PutBytes;
using testing::PutLe16;
using testing::PutLe64;

// 512-byte sectors, 8 sectors per cluster, 1024-byte records, 4096-byte index buffers.
std::vector<std::uint8_t> GoodBoot() {
  std::vector<std::uint8_t> boot(512, 0);
  boot[0] = 0xEB;
  boot[1] = 0x52;
  boot[2] = 0x90;
  PutBytes(boot, 3, "NTFS    ");
  PutLe16(boot, 11, 512);
  boot[13] = 8;
  // The field counts sectors: 81920 / 8 = 10240 clusters. Both MFT positions below must stay under
  // that number.
  PutLe64(boot, 40, 81920);  // 10240 clusters
  PutLe64(boot, 48, 4);
  PutLe64(boot, 56, 5120);
  // As a signed byte 0xF6 is -10, which means 2^10 = 1024 bytes. The positive 1 at offset 68
  // instead counts clusters, giving 4096 bytes.
  boot[64] = 0xF6;
  boot[68] = 1;
  PutLe64(boot, 72, 0xA1B2C3D4E5F60718ull);
  boot[510] = 0x55;
  boot[511] = 0xAA;
  return boot;
}

TEST(NtfsBoot, DecodesAValidBootSector) {
  NtfsBootInfo info;
  std::vector<Issue> issues;
  std::wstring error;
  ASSERT_TRUE(ParseNtfsBoot(GoodBoot(), &info, &issues, &error));
  EXPECT_TRUE(info.valid);
  EXPECT_EQ(info.bytes_per_sector, 512);
  EXPECT_EQ(info.sectors_per_cluster, 8u);
  EXPECT_EQ(info.cluster_bytes, 4096u);
  EXPECT_EQ(info.total_sectors, 81920u);
  EXPECT_EQ(info.total_clusters, 10240u);
  EXPECT_EQ(info.volume_bytes, 81920u * 512);
  EXPECT_EQ(info.mft_cluster, 4u);
  EXPECT_EQ(info.mft_mirror_cluster, 5120u);
  EXPECT_EQ(info.record_size, 1024u);
  EXPECT_EQ(info.index_buffer_size, 4096u);
  EXPECT_EQ(info.volume_serial, 0xA1B2C3D4E5F60718ull);
  EXPECT_TRUE(issues.empty());
  EXPECT_TRUE(error.empty());
}

TEST(NtfsBoot, SizeBytes) {
  EXPECT_EQ(DecodeNtfsSizeByte(0xF6, 4096), 1024u);
  EXPECT_EQ(DecodeNtfsSizeByte(2, 4096), 8192u);
  EXPECT_EQ(DecodeNtfsSizeByte(0, 4096), 0u);
  // The exponent may go up to 30; anything larger decodes to 0, the value that also stands for an
  // invalid size.
  EXPECT_EQ(DecodeNtfsSizeByte(0xE2, 4096), 1u << 30);  // -30
  EXPECT_EQ(DecodeNtfsSizeByte(0xE1, 4096), 0u);         // -31
  EXPECT_EQ(DecodeNtfsSizeByte(0x80, 4096), 0u);         // -128
}

TEST(NtfsBoot, RecordSizeOfTwoClusters) {
  auto boot = GoodBoot();
  boot[64] = 2;
  boot[68] = 2;
  NtfsBootInfo info;
  ASSERT_TRUE(ParseNtfsBoot(boot, &info, nullptr, nullptr));
  EXPECT_EQ(info.record_size, 8192u);
}

TEST(NtfsBoot, ClustersOfMoreThan128Sectors) {
  // mkntfs -c 131072 on 512-byte sectors writes 0xF8: 2^8 sectors.
  auto boot = GoodBoot();
  boot[13] = 0xF8;
  // 256 * 1024 sectors at 256 per cluster make 1024 clusters. The mirror's usual cluster, 5120,
  // would lie past that end, so it moves to 512.
  PutLe64(boot, 40, 256 * 1024);
  PutLe64(boot, 56, 512);
  boot[64] = 0xF6;
  // 0xF4 is -12, or 4096 bytes. The default of one cluster would now mean a 128 KiB index buffer,
  // a size the rejection table below lists as invalid.
  boot[68] = 0xF4;
  NtfsBootInfo info;
  ASSERT_TRUE(ParseNtfsBoot(boot, &info, nullptr, nullptr));
  EXPECT_EQ(info.sectors_per_cluster, 256u);
  EXPECT_EQ(info.cluster_bytes, 131072u);
  EXPECT_EQ(info.total_clusters, 1024u);
}

TEST(NtfsBoot, Rejections) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> patch;
    const wchar_t* detail;
    const wchar_t* error;
  };
  const wchar_t* bpb = L"NTFS BPB 关键字段不合法";
  const wchar_t* mft = L"NTFS MFT/记录大小字段异常";
  // Several cases sit at or just past a limit: 2^60 sectors of 512 bytes overflow 64 bits,
  // 4096-byte sectors times 2^10 give a 4 MiB cluster, 0xF8 means a 256-byte record, and cluster
  // 10240 is the first one outside the volume.
  const Case cases[] = {
      {"no signature", [](auto& b) { b[511] = 0; }, L"NTFS 引导扇区缺少 0x55AA 签名", L"NTFS 引导扇区签名无效"},
      {"oem", [](auto& b) { b[6] = 'X'; }, L"NTFS OEM 字段不是 NTFS    ", L"NTFS OEM 字段无效"},
      {"sector size", [](auto& b) { PutLe16(b, 11, 500); }, bpb, bpb},
      {"sector size 8192", [](auto& b) { PutLe16(b, 11, 8192); }, bpb, bpb},
      {"no sectors per cluster", [](auto& b) { b[13] = 0; }, bpb, bpb},
      {"sectors per cluster not a power of two", [](auto& b) { b[13] = 3; }, bpb, bpb},
      {"no total sectors", [](auto& b) { PutLe64(b, 40, 0); }, bpb, bpb},
      {"volume bytes overflow", [](auto& b) { PutLe64(b, 40, 1ull << 60); }, bpb, bpb},
      {"cluster above 2 MiB", [](auto& b) { PutLe16(b, 11, 4096); b[13] = 0xF6; }, L"NTFS 簇大小异常",
       L"NTFS 簇大小异常"},
      {"record size 0", [](auto& b) { b[64] = 0; }, mft, mft},
      {"record size 256", [](auto& b) { b[64] = 0xF8; }, mft, mft},
      {"index buffer 128 KiB", [](auto& b) { b[68] = 32; }, mft, mft},
      {"mft cluster 0", [](auto& b) { PutLe64(b, 48, 0); }, mft, mft},
      {"mft past the volume", [](auto& b) { PutLe64(b, 48, 10240); }, mft, mft},
      {"mirror past the volume", [](auto& b) { PutLe64(b, 56, 10240); }, mft, mft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto boot = GoodBoot();
    c.patch(boot);
    NtfsBootInfo info;
    // Set beforehand so that the check below proves a failed parse clears it.
    info.valid = true;
    std::vector<Issue> issues;
    std::wstring error;
    EXPECT_FALSE(ParseNtfsBoot(boot, &info, &issues, &error));
    EXPECT_FALSE(info.valid);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].code, IssueCode::InvalidBootSector);
    EXPECT_EQ(issues[0].severity, Severity::Error);
    EXPECT_EQ(issues[0].detail, c.detail);
    EXPECT_EQ(error, c.error);
  }
}

TEST(NtfsBoot, NullOutputAndShortInput) {
  std::wstring error;
  EXPECT_FALSE(ParseNtfsBoot(GoodBoot(), nullptr, nullptr, &error));
  EXPECT_EQ(error, L"NTFS boot: boot 为空");
  NtfsBootInfo info;
  // The issue list and the error text are optional, even when the parse fails.
  EXPECT_FALSE(ParseNtfsBoot(std::vector<std::uint8_t>(100, 0), &info, nullptr, nullptr));
}

}  // namespace
}  // namespace qorvex
