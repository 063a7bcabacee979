// Faults patched into a sound mkntfs/ntfs-3g image, each beside what the
// scanner must say of it.
#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "engine/core/bytes.h"
#include "engine/core/text.h"
#include "engine/ntfs/mft_record.h"
#include "engine/ntfs/ntfs_scanner.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fixtures.h"
#include "tests/support/memory_reader.h"
#include "tests/support/ntfs_fixtures.h"

namespace qorvex {
namespace {

using testing::NtfsImage;
using testing::PutLe16;
using testing::PutLe32;

// Scans an NTFS image held in memory after damaging chosen bytes and checks what the report says
// of the damage. Before each test the fixture loads the image, maps the path of every live file to
// its record number and takes a scan of the unpatched image. A test then changes raw bytes or
// edits a record through the helper, scans again and looks up issues and files in the new report,
// often as a difference from the first one. Patches pile up in the one image, so a test that loops
// over several faults has to reload it for each.
const std::wstring kImage = L"ntfs_s512_c4096.img";

struct Scan {
  bool ok = false;
  std::wstring error;
  AnalysisReport report;
  // std::get throws when fs_details holds another alternative, so the tests assert ok before they
  // call this.
  const NtfsInfo& Ntfs() const { return std::get<NtfsInfo>(report.fs_details); }
  // The pointers lead into report.issues, in report order, and last only as long as this Scan and
  // its report stay unchanged.
  std::vector<const Issue*> Issues(IssueCode code) const {
    std::vector<const Issue*> found;
    for (const Issue& issue : report.issues) {
      if (issue.code == code) found.push_back(&issue);
    }
    return found;
  }
  // Compares whole paths: parts are joined by a backslash with none in front, as in dir1\hard.txt,
  // and an orphan's path starts with "[orphan] ". Gives null when nothing matches.
  const FileEntry* File(const std::wstring& path) const {
    for (const FileEntry& entry : report.file_list) {
      if (entry.path == path) return &entry;
    }
    return nullptr;
  }
};

class PatchedImage : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so tests can count on a loaded
  // image and a good baseline.
  void SetUp() override {
    ASSERT_TRUE(testing::FixtureExists(kImage));
    ASSERT_TRUE(image_.Load(kImage));
    for (const testing::FlsEntry& entry : testing::LoadFls(kImage)) {
      // Deleted entries and streams are left out, because the map keeps one record per path and a
      // later entry would replace the live one.
      if (!entry.deleted && !entry.IsStream()) records_[entry.path] = entry.record;
    }
    // Taken before a test can patch anything; later counts are checked against it, so they don't
    // depend on how many files the image holds.
    baseline_ = Run();
    ASSERT_TRUE(baseline_.ok) << WideToUtf8(baseline_.error);
  }

  // at() throws for a path the listing lacks, which fails the test instead of patching record 0.
  std::uint32_t RecordOf(const std::wstring& path) { return records_.at(path); }

  // Scans the image as it stands now, patches included. The partition is given the size of the
  // whole image, and the file list is switched on because File() searches it.
  Scan Run() {
    testing::MemoryReader reader(image_.Bytes());
    AnalyzeOptions options;
    options.collect_file_list = true;
    options.capacity_screening = false;
    Scan scan;
    PartitionEntry partition;
    partition.size_bytes = reader.Size();
    scan.ok = ScanNtfs(reader, partition, options, &scan.report, &scan.error);
    return scan;
  }

  // Applies `edit` to a record with its update sequence undone.
  void Edit(std::uint32_t record, const std::function<void(std::vector<std::uint8_t>&)>& edit, bool mirror = true) {
    // The edit works on a local vector, so the image changes only when PutRecord stores the
    // result.
    std::vector<std::uint8_t> bytes = image_.Record(record);
    edit(bytes);
    image_.PutRecord(record, bytes, mirror);
  }

  // The runlist bytes of a record's unnamed (or named) non-resident $DATA.
  static std::size_t RunlistAt(const std::vector<std::uint8_t>& record, const std::wstring& name = L"") {
    const std::size_t attribute = NtfsImage::FindAttribute(record, kAttrData, name);
    EXPECT_NE(attribute, std::string::npos);
    // In a non-resident attribute the 16-bit field at byte 32 gives the runlist's offset from the
    // start of the attribute, so the sum is a position within the record.
    return attribute + ReadLe16(ByteSpan(record), attribute + 32);
  }

  NtfsImage image_;
  std::map<std::wstring, std::uint32_t> records_;
  Scan baseline_;
};

TEST_F(PatchedImage, AWrongSequenceTailCountsAFixupErrorAndKeepsTheRecord) {
  const std::uint32_t record = RecordOf(L"big.bin");
  // Bytes 510 and 511 close the record's first 512-byte stride and must repeat the update sequence
  // number kept in the record header. The raw image is patched here because Edit hands out the
  // record with that sequence already undone.
  const std::uint64_t tail = image_.RecordOffset(record) + 510;
  image_.Bytes()[tail] ^= 0x5A;
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.Ntfs().fixup_errors, 1u);
  EXPECT_EQ(scan.report.integrity.fixup_errors, 1u);
  EXPECT_NE(scan.File(L"big.bin"), nullptr);
  EXPECT_EQ(scan.report.file_count, baseline_.report.file_count);
}

TEST_F(PatchedImage, AMirrorThatDiffers) {
  // Only the mirror's copy of record 1 changes. $MFT stays whole, so the scan succeeds and the
  // difference is a warning, not an error.
  image_.Bytes()[image_.MirrorOffset(1) + 100] ^= 0x01;
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_FALSE(scan.Ntfs().mft_mirror_matches);
  const auto found = scan.Issues(IssueCode::NtfsMftMirrorMismatch);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->severity, Severity::Warning);
  EXPECT_EQ(found[0]->detail, L"$MFTMirr 与 $MFT 前 4 条记录不一致");
}

TEST_F(PatchedImage, TheDirtyBit) {
  Edit(3, [](std::vector<std::uint8_t>& record) {
    const std::size_t attribute = NtfsImage::FindAttribute(record, kAttrVolumeInformation);
    // ASSERT in a lambda returns from the lambda alone: Edit would still store the record and the
    // test would go on to its later checks.
    ASSERT_NE(attribute, std::string::npos);
    // $VOLUME_INFORMATION is resident, and a resident attribute keeps the offset of its value at
    // byte 20.
    const std::size_t value = attribute + ReadLe16(ByteSpan(record), attribute + 20);
    // The flags follow 8 reserved bytes and the two version bytes, hence offset 10. Bit 0 is the
    // dirty flag; the OR leaves the other flags as they were.
    PutLe16(record, value + 10, ReadLe16(ByteSpan(record), value + 10) | 0x0001);
  });
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_TRUE(scan.Ntfs().volume_dirty);
  EXPECT_TRUE(scan.Ntfs().mft_mirror_matches);  // the mirror was patched alike
  const auto found = scan.Issues(IssueCode::NtfsVolumeDirty);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->detail, L"NTFS 卷为 dirty，未回放日志，分析结果可能不一致");
  EXPECT_EQ(found[0]->severity, Severity::Warning);
}

TEST_F(PatchedImage, AClearedParentMakesOrphans) {
  // dir1 is no longer in use: dir1\sub2 and dir1\hard.txt lose their way to the root.
  Edit(RecordOf(L"dir1"), [](std::vector<std::uint8_t>& record) { record[22] &= ~0x01; });
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.Ntfs().orphan_records, baseline_.Ntfs().orphan_records + 2);
  EXPECT_EQ(scan.report.integrity.orphan_records, baseline_.report.integrity.orphan_records + 2);
  // dir1 itself becomes a deleted record and is not one of the two orphans.
  EXPECT_EQ(scan.Ntfs().deleted_records, baseline_.Ntfs().deleted_records + 1);
  EXPECT_NE(scan.File(L"[orphan] hard.txt"), nullptr);
  EXPECT_EQ(scan.File(L"dir1\\hard.txt"), nullptr);
  EXPECT_EQ(scan.report.dir_count, baseline_.report.dir_count - 1);
}

TEST_F(PatchedImage, OverlappingRunsAreCrossLinks) {
  // bad.mp4 points at video.mp4's cluster.
  const std::uint32_t video = RecordOf(L"video.mp4");
  const std::uint32_t bad = RecordOf(L"bad.mp4");
  // Read before the edit, so that the lambda can copy from video.mp4's record while it changes the
  // other one.
  const std::vector<std::uint8_t> source = image_.Record(video);
  const std::size_t from = RunlistAt(source);
  Edit(bad, [&](std::vector<std::uint8_t>& record) {
    const std::size_t to = RunlistAt(record);
    // Eight bytes take in a short one-run list with its zero end byte, so the reader of bad.mp4's
    // list stops where video.mp4's does.
    std::copy(source.begin() + static_cast<std::ptrdiff_t>(from), source.begin() + static_cast<std::ptrdiff_t>(from + 8),
              record.begin() + static_cast<std::ptrdiff_t>(to));
  });
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.integrity.cross_links, 1u);
  ASSERT_EQ(scan.report.integrity.cross_link_details.size(), 1u);
  const std::uint32_t lcn = scan.File(L"video.mp4")->first_cluster;
  EXPECT_EQ(scan.report.integrity.cross_link_details[0], L"簇 " + ToWideDecimal(lcn) + L" 重叠: 记录 " +
                                                             ToWideDecimal(video) + L" 与记录 " + ToWideDecimal(bad));
}

TEST_F(PatchedImage, RunlistFaults) {
  // Each replaces frag_a.bin's runlist, which has room for any of them.
  const struct {
    const char* what;
    // The header's low nibble counts length bytes, the high one offset bytes. 21 10 00 80 is 16
    // clusters at signed offset -32768, below zero. 28 with C8 is 200 clusters at 0x026A, or 618;
    // with 0x40 as the top length byte it asks for 2^62. 11 05 6A is 5 clusters at 106, and 31 05
    // 00 00 01 then moves on by 65536 to 65642.
    std::vector<std::uint8_t> runlist;
    bool malformed;
    // The clusters that still count: runs decoded before the faulty one are kept, so the last case
    // gives 5 and not 0.
    std::uint32_t chain;
  } cases[] = {
      {"negative LCN", {0x21, 0x10, 0x00, 0x80, 0x00}, true, 0},
      {"8-byte length", {0x28, 200, 0, 0, 0, 0, 0, 0, 0, 0x6A, 0x02, 0x00}, false, 200},
      {"8-byte length past the volume", {0x28, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x6A, 0x02, 0x00}, true, 0},
      {"LCN past the volume", {0x11, 0x05, 0x6A, 0x31, 0x05, 0x00, 0x00, 0x01, 0x00}, true, 5},
  };
  const std::uint32_t record = RecordOf(L"frag_a.bin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left its runlist in the image; without the reload its damage would carry
    // over.
    ASSERT_TRUE(image_.Load(kImage));
    Edit(record, [&](std::vector<std::uint8_t>& bytes) {
      const std::size_t at = RunlistAt(bytes);
      // Each list ends in its own zero byte, so what remains of the old list behind it is not
      // read.
      std::copy(c.runlist.begin(), c.runlist.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    });
    const Scan scan = Run();
    ASSERT_TRUE(scan.ok);
    const auto warnings = scan.Issues(IssueCode::NtfsRecordInvalid);
    if (c.malformed) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0]->detail, L"MFT 记录 " + ToWideDecimal(record) + L" 的 runlist 解析失败");
      EXPECT_EQ(warnings[0]->severity, Severity::Warning);
      // Fewer clusters than the size needs: a truncated chain.
      ASSERT_EQ(scan.report.integrity.truncated_list.size(), 1u);
      EXPECT_EQ(scan.report.integrity.truncated_list[0].path, L"frag_a.bin");
      EXPECT_EQ(scan.report.integrity.truncated_list[0].chain_clusters, c.chain);
      // The edit leaves the sizes in the attribute header alone, so the file still calls for 200
      // clusters whatever its runs say.
      EXPECT_EQ(scan.report.integrity.truncated_list[0].expected_clusters, 200u);
    } else {
      EXPECT_TRUE(warnings.empty());
      EXPECT_EQ(scan.report.integrity.truncated, 0u);
    }
    EXPECT_EQ(scan.File(L"frag_a.bin")->chain_clusters, c.chain);
  }
}

TEST_F(PatchedImage, AShortLastAttributeEndsTheWalk) {
  const std::uint32_t record = RecordOf(L"small.txt");
  // Both cuts hit $DATA, which comes after $FILE_NAME because attributes are stored in order of
  // type. The file therefore keeps its name and its place in the count but has size 0.
  for (const bool cut_used_size : {false, true}) {
    SCOPED_TRACE(cut_used_size ? "used size inside the attribute" : "attribute of 16 bytes");
    ASSERT_TRUE(image_.Load(kImage));
    Edit(record, [&](std::vector<std::uint8_t>& bytes) {
      const std::size_t attribute = NtfsImage::FindAttribute(bytes, kAttrData);
      ASSERT_NE(attribute, std::string::npos);
      if (cut_used_size) {
        // Byte 24 of the record header holds the used size. Ending it 20 bytes into the attribute
        // leaves less than the 24 bytes of a resident header.
        PutLe32(bytes, 24, static_cast<std::uint32_t>(attribute + 20));
      } else {
        // Byte 4 of an attribute is its length; 16 is shorter than the 24-byte resident header it
        // should cover.
        PutLe32(bytes, attribute + 4, 16);
      }
    });
    const Scan scan = Run();
    ASSERT_TRUE(scan.ok);
    const FileEntry* small = scan.File(L"small.txt");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->size_bytes, 0u);
    EXPECT_EQ(scan.report.file_count, baseline_.report.file_count);
  }
}

TEST_F(PatchedImage, RunsInTheBadStream) {
  EXPECT_EQ(baseline_.report.integrity.bad_clusters, 0u);
  // $Bad maps 5 bad clusters at LCN 4000 instead of one sparse run.
  Edit(8, [&](std::vector<std::uint8_t>& bytes) {
    const std::size_t at = RunlistAt(bytes, L"$Bad");
    // Header 0x21 means one length byte and two offset bytes: 5 clusters at 0x0FA0, which is 4000,
    // and then the end byte.
    const std::vector<std::uint8_t> runlist = {0x21, 0x05, 0xA0, 0x0F, 0x00};
    std::copy(runlist.begin(), runlist.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  });
  const Scan scan = Run();
  ASSERT_TRUE(scan.ok);
  EXPECT_EQ(scan.report.integrity.bad_clusters, 5u);
}

}  // namespace
}  // namespace qorvex
