// A FAT32 volume built in memory for tests and benchmarks: boot sector with
// its backup, FSInfo, both FATs, directories with long names and files with
// cluster chains, plus raw access to every entry and FAT value so that a
// test can build the damage it needs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qorvex::testing {

struct Fat32Geometry {
  std::uint16_t bytes_per_sector = 512;
  std::uint8_t sectors_per_cluster = 1;
  std::uint16_t reserved_sectors = 32;
  std::uint8_t num_fats = 2;
  std::uint32_t cluster_count = 256;
  std::uint8_t media = 0xF8;
  std::string label = "NO NAME    ";  // 11 bytes, padded with spaces
};

// One directory entry as written: an optional long name (entries in front of
// the short one) and the short entry's fields.
struct Fat32EntrySpec {
  std::wstring long_name;      // UTF-16 units; empty for a short entry alone
  std::string short_name;      // 11 bytes "NAME    EXT"; generated when empty
  std::uint8_t attributes = 0x20;
  std::uint8_t case_flags = 0;  // byte 12: 0x08 lower-case base, 0x10 lower-case extension
  std::uint32_t first_cluster = 0;
  std::uint32_t size = 0;
};

class Fat32Builder {
 public:
  static constexpr std::uint32_t kEndOfChain = 0x0FFFFFFF;
  static constexpr std::uint32_t kBadCluster = 0x0FFFFFF7;
  static constexpr std::uint32_t kRoot = 2;

  explicit Fat32Builder(Fat32Geometry geometry = {});

  const Fat32Geometry& geometry() const { return geometry_; }
  std::uint32_t ClusterBytes() const { return cluster_bytes_; }
  std::uint32_t FatSizeSectors() const { return fat_size_sectors_; }
  std::uint64_t DataStartOffset() const;
  std::uint64_t ClusterOffset(std::uint32_t cluster) const;
  std::uint64_t ImageBytes() const;

  // `count` free clusters linked into a chain ending in end-of-chain; 0 when
  // count is 0 or the volume is full.
  std::uint32_t AllocateChain(std::uint32_t count);
  void SetFat(std::uint32_t cluster, std::uint32_t value);
  std::uint32_t Fat(std::uint32_t cluster) const;
  std::uint32_t FreeClusters() const;

  // A subdirectory of `parent` with its dot entries; returns its cluster.
  std::uint32_t AddDirectory(std::uint32_t parent, const std::wstring& name);
  // A file of `size` bytes in `parent`, its clusters filled from `content`
  // (zeros past its end); returns its first cluster (0 for an empty file).
  std::uint32_t AddFile(std::uint32_t parent, const std::wstring& name, std::uint32_t size,
                        const std::vector<std::uint8_t>& content = {});
  // Appends the entries of `spec` to directory `dir`, growing its chain when
  // its clusters are full; returns the offset of the short entry in the image.
  std::uint64_t AddEntry(std::uint32_t dir, const Fat32EntrySpec& spec);
  // Appends 32 raw bytes to directory `dir`.
  std::uint64_t AddRawEntry(std::uint32_t dir, const std::vector<std::uint8_t>& entry);

  // Bytes of the image: writes land in clusters or in the reserved area.
  void Write(std::uint64_t offset, const std::vector<std::uint8_t>& bytes);
  // FSInfo's free count; by default the true count at the time of Image().
  void SetFsInfoFreeCount(std::uint32_t count) { fsinfo_free_override_ = count; fsinfo_free_set_ = true; }

  std::vector<std::uint8_t> Image() const;
  // Writes the image as a sparse file: only written clusters take space.
  bool WriteImageFile(const std::string& path) const;

  // The 11-byte short name the builder gives a long name in a directory.
  std::string MakeShortName(std::uint32_t dir, const std::wstring& name);

 private:
  struct Directory {
    std::vector<std::uint32_t> chain;
    std::uint32_t used_entries = 0;
    std::uint32_t short_name_counter = 0;
  };

  std::vector<std::uint8_t>& ClusterData(std::uint32_t cluster);
  std::vector<std::uint8_t> BootSector() const;
  std::vector<std::uint8_t> ReservedArea() const;
  std::vector<std::uint8_t> FatBytes() const;

  Fat32Geometry geometry_;
  std::uint32_t cluster_bytes_ = 0;
  std::uint32_t fat_size_sectors_ = 0;
  std::vector<std::uint32_t> fat_;
  std::uint32_t next_free_ = 3;
  std::map<std::uint32_t, std::vector<std::uint8_t>> clusters_;
  std::map<std::uint64_t, std::uint8_t> reserved_patches_;
  std::map<std::uint32_t, Directory> directories_;
  std::uint32_t fsinfo_free_override_ = 0;
  bool fsinfo_free_set_ = false;
};

// The checksum a long name carries of its 11-byte short name.
std::uint8_t ShortNameChecksum11(const std::string& short_name);

}  // namespace qorvex::testing
