// Writes the seed corpus of every fuzz target: structures taken from the
// fixture images (SORVADER_FIXTURES) and small volumes from the builders the
// tests use.
//   fuzz_make_seeds OUTDIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/ntfs/mft_record.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/fixtures.h"
#include "tests/support/ntfs_builder.h"
#include "tests/support/ntfs_fixtures.h"

namespace {

using namespace qorvex;
using namespace qorvex::testing;
using Bytes = std::vector<std::uint8_t>;

// Root of the corpus. Seed reads it, so main sets it before writing anything.
std::filesystem::path g_out;

// Writes one seed to OUTDIR/target/name, making the directory on demand. A second seed with the
// same target and name replaces the first, so callers build distinct names, for instance from the
// fixture's tag and the record number.
void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const auto dir = g_out / target;
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
}

// The clamp returns a shorter input whole, since an end iterator past the vector would be
// undefined behaviour.
Bytes Prefix(const Bytes& bytes, std::size_t length) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

// A one-partition MBR in front of a volume that starts at sector 2048.
Bytes WithMbr(const Bytes& volume, std::uint8_t type) {
  // 1048576 bytes are 2048 sectors of 512, so the volume appended below lands exactly on the start
  // sector stored in the partition entry. Changing one number means changing the other.
  Bytes image(1048576, 0);
  PutLe32(image, 446 + 8, 2048);
  PutLe32(image, 446 + 12, static_cast<std::uint32_t>(volume.size() / 512));
  image[446 + 4] = type;
  image[510] = 0x55;
  image[511] = 0xAA;
  image.insert(image.end(), volume.begin(), volume.end());
  return image;
}

// Packs the record shapes the parser has to tell apart into one small volume: a directory, a file
// with two names and a named stream, a stream split over two records, a name with an unresolved
// parent, and an attribute list kept in a cluster.
Bytes SmallNtfsVolume() {
  NtfsImageBuilder builder(256, 512, 1024, 32);
  const std::uint64_t data = builder.Allocate(4);
  builder.SetRecord(16, builder.Record(true).FileName(5, L"dir"));
  // Both names point to directory 16. The unnamed stream holds 2000 bytes in four 512-byte
  // clusters (2048), so its end falls inside the last cluster.
  builder.SetRecord(17, builder.Record()
                            .FileName(16, L"file.mp4")
                            .FileName(16, L"FILE~1.MP4", kNamespaceDos)
                            .NonResident(kAttrData, {{0, data, 4, false}}, 2048, 2000)
                            .Resident(kAttrData, {1, 2, 3}, L"ads"));
  // The list places clusters 0 to 3 of the stream in this record and those from 4 on in record 19.
  // The size of 4096 covers both halves, eight clusters of 512.
  builder.SetRecord(18, builder.Record()
                            .FileName(5, L"split.bin")
                            .AttributeList({{kAttrData, 0, 18, 0, L""}, {kAttrData, 4, 19, 1, L""}})
                            .NonResident(kAttrData, {{0, data, 4, false}}, 4096, 4096));
  // The continuation names 18 as its base and starts at cluster 4, matching the second list entry.
  // It passes zero sizes because the first piece carries them.
  builder.SetRecord(19, builder.Record().Base(18).NonResident(kAttrData, {{0, data + 2, 4, false}}, 0, 0, L"", 0, 4));
  // Nothing here creates record 99, so the path of this file cannot be followed up to the root.
  builder.SetRecord(20, builder.Record().FileName(99, L"orphan.txt").Resident(kAttrData, {9}));
  // A list kept in a cluster, naming the record that holds the file's name.
  const Bytes list = EncodeAttributeList({{kAttrFileName, 0, 22, 0, L""}, {kAttrData, 0, 21, 1, L""}});
  const std::uint64_t list_lcn = builder.Allocate(1);
  builder.WriteClusters(list_lcn, list);
  // Record 21 has no name of its own: a reader must fetch the list through its run and go on to
  // record 22, which points back with Base(21).
  builder.SetRecord(21, builder.Record()
                            .NonResident(kAttrAttributeList, {{0, list_lcn, 1, false}}, 512, list.size())
                            .Resident(kAttrData, {4, 3, 2, 1}));
  builder.SetRecord(22, builder.Record().Base(21).FileName(16, L"moved.txt"));
  // Records 17 and 18 both map these clusters, so both streams open with an MP4 box header: the
  // big-endian size 0x18 (24 bytes), then the type ftyp.
  builder.WriteClusters(data, Bytes{0, 0, 0, 0x18, 'f', 't', 'y', 'p'});
  return builder.Build();
}

Bytes SmallFat32Volume() {
  Fat32Builder builder;
  const std::uint32_t dir = builder.AddDirectory(Fat32Builder::kRoot, L"Long directory name");
  builder.AddFile(dir, L"movie.mp4", 1500, {0, 0, 0, 0x18, 'f', 't', 'y', 'p'});
  // This name has 27 characters and long-name entries hold 13 each, so it takes three of them,
  // whereas SHORT.TXT fits a plain 8.3 entry.
  builder.AddFile(Fat32Builder::kRoot, L"a file with a long name.txt", 700);
  builder.AddFile(Fat32Builder::kRoot, L"SHORT.TXT", 10);
  return builder.Image();
}

// The fuzz_attribute_list layout of a list stored in clusters: a runlist
// that maps the list to cluster 1 of the input, the list's size, the list.
Bytes StoredListSeed(const Bytes& list) {
  // Rounds up to whole clusters: a list of 512 bytes takes one, a list of 513 takes two.
  const std::uint64_t clusters = (list.size() + 511) / 512;
  const Bytes runlist = EncodeRunlist({{0, 1, clusters, false}});
  // The header fills cluster 0, so the list appended after it begins at byte 512, which is the
  // cluster 1 that the run maps. The target takes the length byte modulo 64, so the runlist must
  // stay below 64 bytes.
  Bytes seed(512, 0);
  seed[0] = static_cast<std::uint8_t>(runlist.size());
  std::copy(runlist.begin(), runlist.end(), seed.begin() + 1);
  PutLe32(seed, 1 + runlist.size(), static_cast<std::uint32_t>(list.size()));
  seed.insert(seed.end(), list.begin(), list.end());
  return seed;
}

// Cuts one fixture image into seeds for several targets. An image that fails to load is reported
// and skipped, so the remaining seeds are still written.
void FromNtfsFixture(const std::wstring& image, const std::string& tag) {
  NtfsImage ntfs;
  if (!ntfs.Load(image)) {
    std::fprintf(stderr, "fuzz seeds: no fixture %s\n", tag.c_str());
    return;
  }
  Seed("fuzz_ntfs_boot", tag, Prefix(ntfs.Bytes(), 512));
  Seed("fuzz_volume", tag, Prefix(ntfs.Bytes(), 256 << 10));
  for (std::uint32_t record = 0; record < 128; ++record) {
    const std::uint64_t offset = ntfs.RecordOffset(record);
    // Offset 0 is taken as the end of the records, which can stop the walk before 128.
    if (offset == 0) break;
    const Bytes bytes(ntfs.Bytes().begin() + static_cast<std::ptrdiff_t>(offset),
                      ntfs.Bytes().begin() + static_cast<std::ptrdiff_t>(offset + ntfs.Boot().record_size));
    MftRecordInfo info;
    // Only records that parse and are in use become seeds.
    if (!ParseMftRecord(bytes, record, kNtfsFixupStride, &info, nullptr) || !info.in_use) continue;
    const std::string name = tag + "_" + std::to_string(record);
    Seed("fuzz_mft_record", name, bytes);
    for (const auto* runs : {&info.data_runs, &info.index_runs}) {
      if (runs->empty()) continue;
      // The eight zero bytes are the header fuzz_runlist expects: starting VCN 0 and cluster limit
      // 0, which that target turns into no limit.
      Bytes runlist(8, 0);
      const Bytes encoded = EncodeRunlist(*runs);
      runlist.insert(runlist.end(), encoded.begin(), encoded.end());
      Seed("fuzz_runlist", name + (runs == &info.data_runs ? "_data" : "_index"), runlist);
    }
    // A list kept in clusters (ntfs-3g's lists fit in one run).
    if (info.attribute_list_on_runs && !info.attribute_list_runs.empty()) {
      const std::uint64_t size = ntfs.Bytes().size();
      // Clamping start to the image size keeps the subtraction on the next line from wrapping. A
      // list located beyond the end thus yields length 0 and an empty seed body.
      const std::uint64_t start = std::min(info.attribute_list_runs[0].lcn * ntfs.Boot().cluster_bytes, size);
      const std::uint64_t length = std::min(info.attribute_list_bytes, size - start);
      const auto first = ntfs.Bytes().begin() + static_cast<std::ptrdiff_t>(start);
      Seed("fuzz_attribute_list", name + "_stored",
           StoredListSeed(Bytes(first, first + static_cast<std::ptrdiff_t>(length))));
    }
  }
}

// A fixture that cannot be read is passed over without a message, and the run goes on.
void FromFile(const std::wstring& fixture, const std::string& target, const std::string& name, std::size_t length) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(FixturePath(fixture), &bytes)) return;
  Seed(target, name, Prefix(bytes, length));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds OUTDIR\n");
    return 2;
  }
  g_out = argv[1];

  const Bytes ntfs = SmallNtfsVolume();
  const Bytes fat32 = SmallFat32Volume();
  Seed("fuzz_volume", "ntfs_raw", ntfs);
  Seed("fuzz_volume", "ntfs_mbr", WithMbr(ntfs, 0x07));
  Seed("fuzz_volume", "fat32_raw", fat32);
  Seed("fuzz_volume", "fat32_mbr", WithMbr(fat32, 0x0C));
  Seed("fuzz_ntfs_boot", "builder", Prefix(ntfs, 512));
  // Only the MBR sector is kept. The target's reader supplies zeros where the volume would be, so
  // the entry is parsed but no file system follows it.
  Seed("fuzz_mbr", "ntfs", Prefix(WithMbr(ntfs, 0x07), 512));
  Seed("fuzz_mbr", "fat32", Prefix(WithMbr(fat32, 0x0C), 512));
  // Here the FAT32 boot sector itself sits in sector 0, with no partition table before it.
  Seed("fuzz_mbr", "superfloppy", Prefix(fat32, 512));
  Seed("fuzz_fat32_boot", "builder", Prefix(fat32, 64 << 10));
  {
    Fat32Builder builder;
    const std::uint32_t dir = builder.AddDirectory(Fat32Builder::kRoot, L"目录 with a long name");
    builder.AddFile(dir, L"a rather long file name for many entries.txt", 10);
    builder.AddFile(dir, L"README", 1);
    const Bytes image = builder.Image();
    // The entry decoder takes bare 32-byte entries, so the seed is the directory's own cluster,
    // cut out of the image without anything before it.
    const std::uint64_t at = builder.ClusterOffset(dir);
    Seed("fuzz_fat32_entries", "directory",
         Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
               image.begin() + static_cast<std::ptrdiff_t>(at + builder.ClusterBytes())));
  }

  // Resident values: an attribute list and a $FILE_NAME.
  int value_number = 0;
  for (const auto& record : {MftRecordBuilder(1024).InUse().AttributeList(
                                 {{kAttrFileName, 0, 30, 1, L""}, {kAttrData, 0, 31, 0, L""}, {kAttrData, 0, 32, 2, L"ads"}}),
                             MftRecordBuilder(1024).InUse().FileName(5, L"name.txt")}) {
    const Bytes bytes = record.Build();
    const std::string name = "builder_" + std::to_string(++value_number);
    Seed("fuzz_mft_record", name, bytes);
    // Offset 20 of a record gives its first attribute, whose header holds the value's length at 16
    // and the value's offset at 20, relative to the attribute. This reaches the wanted value only
    // while it belongs to the first attribute.
    const std::size_t attribute = ReadLe16(ByteSpan(bytes), 20);
    const std::size_t value_offset = ReadLe16(ByteSpan(bytes), attribute + 20);
    const std::size_t value_length = ReadLe32(ByteSpan(bytes), attribute + 16);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(attribute + value_offset);
    Seed("fuzz_attribute_list", name,
         Bytes(first, first + static_cast<std::ptrdiff_t>(value_length)));
  }

  FromNtfsFixture(L"ntfs_s512_c4096.img", "s512_c4096");
  FromNtfsFixture(L"ntfs_s4096_c4096.img", "s4096_c4096");
  FromNtfsFixture(L"ntfs_s512_c512.img", "s512_c512");
  FromNtfsFixture(L"ntfs_s512_c65536.img", "s512_c65536");
  FromNtfsFixture(L"ntfs_lists.img", "lists");
  Seed("fuzz_attribute_list", "builder_stored",
       StoredListSeed(EncodeAttributeList({{kAttrFileName, 0, 30, 1, L""}, {kAttrData, 4, 31, 0, L""},
                                           {kAttrData, 0, 32, 2, L"ads"}})));
  FromFile(L"mbr_table.img", "fuzz_mbr", "mbr_table", 512);
  FromFile(L"mbr_gpt.img", "fuzz_mbr", "mbr_gpt", 512);
  FromFile(L"mbr_fat32_s512.img", "fuzz_fat32_boot", "mbr_fat32_s512", 64 << 10);
  return 0;
}
