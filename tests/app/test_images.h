// Small disk images for the worker tests, made in memory and written to
// temporary files: a FAT32 volume without partition table, one whose root
// directory is full of orphaned long names, an NTFS volume in MBR slot 0, and
// 16 MiB whose halves repeat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ntfs/mft_record.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/fixtures.h"
#include "tests/support/ntfs_builder.h"

namespace app_testing {

// A file of the test, removed at the end.
struct TempFile {
  explicit TempFile(const std::wstring& name) : path(qorvex::testing::TempPath(name)) {}
  ~TempFile() { qorvex::testing::RemoveFile(path); }
  std::wstring path;
};

// Three files, one of them in a folder; names with a comma, a leading "=" and Chinese.
inline std::vector<std::uint8_t> Fat32Volume() {
  qorvex::testing::Fat32Builder builder;
  const std::uint32_t docs = builder.AddDirectory(qorvex::testing::Fat32Builder::kRoot, L"Documents");
  builder.AddFile(docs, L"report, final.txt", 1500, std::vector<std::uint8_t>(1500, 'r'));
  builder.AddFile(qorvex::testing::Fat32Builder::kRoot, L"=formula.csv", 10, std::vector<std::uint8_t>(10, 'x'));
  builder.AddFile(qorvex::testing::Fat32Builder::kRoot, L"说明.txt", 700, std::vector<std::uint8_t>(700, 'y'));
  return builder.Image();
}

// What a corrupted directory area looks like: `findings` long names in the
// root directory whose short entries were deleted, each a long-name entry
// that names no file and so one finding.
inline std::vector<std::uint8_t> OrphanedLongNamesVolume(std::uint32_t findings) {
  qorvex::testing::Fat32Geometry geometry;
  // Two entries per name, 16 entries per 512-byte cluster.
  geometry.cluster_count = findings / 8 + 64;
  qorvex::testing::Fat32Builder builder(geometry);
  for (std::uint32_t i = 0; i < findings; ++i) {
    std::wstring name = std::to_wstring(i);
    name = L"lost" + std::wstring(name.size() < 5 ? 5 - name.size() : 0, L'0') + name + L".dat";
    const std::uint64_t short_entry =
        builder.AddEntry(qorvex::testing::Fat32Builder::kRoot, {name, "", 0x20, 0, 0, 0});
    builder.Write(short_entry, {0xE5});
  }
  return builder.Image();
}

inline std::vector<std::uint8_t> NtfsVolume() {
  qorvex::testing::NtfsImageBuilder builder;
  const std::uint64_t lcn = builder.Allocate(2);
  builder.SetRecord(30, builder.Record()
                            .FileName(5, L"archive.bin")
                            .NonResident(qorvex::kAttrData, {{0, lcn, 2, false}}, 2 * builder.ClusterBytes(), 6000));
  builder.SetRecord(31, builder.Record().FileName(5, L"note.txt").Resident(qorvex::kAttrData, {'h', 'i'}));
  // In MBR slot 0 from 1 MiB on (type 0x07).
  constexpr std::uint32_t kStartLba = 2048;
  std::vector<std::uint8_t> image = builder.Build(kStartLba * 512ull);
  const std::uint32_t sectors = static_cast<std::uint32_t>(image.size() / 512 - kStartLba);
  image[446 + 4] = 0x07;
  qorvex::testing::PutLe32(image, 446 + 8, kStartLba);
  qorvex::testing::PutLe32(image, 446 + 12, sectors);
  qorvex::testing::PutLe16(image, 510, 0xAA55);
  return image;
}

// 16 MiB whose second half repeats the first: what a drive that wraps its
// addresses at 8 MiB reads like.
inline std::vector<std::uint8_t> RepeatingHalves() {
  constexpr std::size_t kHalf = 8u << 20;
  std::vector<std::uint8_t> image(2 * kHalf);
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  for (std::size_t i = 0; i < kHalf; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    image[i] = image[kHalf + i] = static_cast<std::uint8_t>(state);
  }
  return image;
}

// The image written to a temporary file.
struct TempImage : TempFile {
  TempImage(const std::wstring& name, const std::vector<std::uint8_t>& bytes) : TempFile(name) {
    written = qorvex::testing::WriteFileBytes(path, bytes);
  }
  bool written = false;
};

}  // namespace app_testing
