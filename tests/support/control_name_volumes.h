// Volumes whose names hold control characters, as damaged or crafted disks
// deliver them: an NTFS volume with a NUL in its label and in a file name
// (and TAB, LF, U+0001 and DEL in others), and a FAT32 volume whose long
// names hold the control units FAT keeps (every one but 0x0000).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ntfs/mft_record.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fat32_builder.h"
#include "tests/support/ntfs_builder.h"

namespace qorvex::testing {

// std::wstring literals stop at a NUL; these are built unit by unit.
inline std::wstring ControlLabel() { return std::wstring(L"LAB") + L'\0' + L"EL"; }
inline std::wstring NulFileName() { return std::wstring(L"nul") + L'\0' + L"name.txt"; }
inline const std::wstring& ControlFileName() {
  static const std::wstring name = L"tab\there\nline\x01" L"del\x7F.dat";
  return name;
}

// The names as the reports show them: every control character U+FFFD.
inline std::wstring ShownControlLabel() { return L"LAB\xFFFD" L"EL"; }
inline std::wstring ShownNulFileName() { return L"nul\xFFFDname.txt"; }
inline std::wstring ShownControlFileName() { return L"tab\xFFFDhere\xFFFDline\xFFFD" L"del\xFFFD.dat"; }

// The NTFS volume in MBR slot 0 from 1 MiB on (type 0x07): the label
// ControlLabel(), the files NulFileName() (2 clusters), ControlFileName()
// (1 cluster) and "plain.txt" last, so that a text cut at a NUL loses it;
// with `folder`, also a folder of that name holding "inside.txt".
inline std::vector<std::uint8_t> NtfsControlNameVolume(const std::wstring& folder = std::wstring()) {
  NtfsImageBuilder builder;
  builder.SetRecord(3, builder.Record().FileName(5, L"$Volume").VolumeName(ControlLabel()).VolumeInformation(3, 1, 0));
  const std::uint64_t first = builder.Allocate(2);
  builder.SetRecord(30, builder.Record().FileName(5, NulFileName()).NonResident(
                            kAttrData, {{0, first, 2, false}}, 2 * builder.ClusterBytes(), 6000));
  const std::uint64_t second = builder.Allocate(1);
  builder.SetRecord(31, builder.Record().FileName(5, ControlFileName()).NonResident(
                            kAttrData, {{0, second, 1, false}}, builder.ClusterBytes(), 3000));
  builder.SetRecord(32, builder.Record().FileName(5, L"plain.txt").Resident(kAttrData, {'o', 'k'}));
  if (!folder.empty()) {
    builder.SetRecord(33, builder.Record(true).FileName(5, folder));
    builder.SetRecord(34, builder.Record().FileName(33, L"inside.txt").Resident(kAttrData, {'i'}));
  }
  constexpr std::uint32_t kStartLba = 2048;
  std::vector<std::uint8_t> image = builder.Build(kStartLba * 512ull);
  const std::uint32_t sectors = static_cast<std::uint32_t>(image.size() / 512 - kStartLba);
  image[446 + 4] = 0x07;
  PutLe32(image, 446 + 8, kStartLba);
  PutLe32(image, 446 + 12, sectors);
  PutLe16(image, 510, 0xAA55);
  return image;
}

// A FAT32 volume without partition table whose one file has the long name
// ControlFileName().
inline std::vector<std::uint8_t> Fat32ControlNameVolume() {
  Fat32Builder builder;
  builder.AddFile(Fat32Builder::kRoot, ControlFileName(), 1500, std::vector<std::uint8_t>(1500, 'c'));
  builder.AddFile(Fat32Builder::kRoot, L"plain.txt", 10, std::vector<std::uint8_t>(10, 'p'));
  return builder.Image();
}

}  // namespace qorvex::testing
