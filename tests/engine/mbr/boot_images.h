// Helpers for the boot-structure tests: FAT32 volumes built in memory, a
// reader that patches single bytes over another reader, and the reports that
// the peer tools (fsstat, fsck.fat, sfdisk) saved beside the fixture images.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/io/random_reader.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/fixtures.h"

namespace qorvex::testing {

// The geometry of a FAT32 volume made in memory.
struct Fat32Layout {
  std::uint16_t bytes_per_sector = 512;
  std::uint8_t sectors_per_cluster = 1;
  std::uint16_t reserved_sectors = 32;
  std::uint8_t num_fats = 2;
  std::uint32_t fat_size_sectors = 4;
  std::uint32_t total_sectors = 2048;
  std::uint32_t root_cluster = 2;
  std::uint16_t fsinfo_sector = 1;
  std::uint16_t backup_boot_sector = 6;
  std::uint8_t media = 0xF8;
  std::uint32_t serial = 0x1234ABCD;
  std::string label = "NO NAME    ";
  std::uint32_t free_count = 1000;
  std::uint32_t next_free = 3;
};

// The boot sector of a layout (512 bytes, as DetectFileSystem returns it).
inline std::vector<std::uint8_t> MakeFat32BootSector(const Fat32Layout& layout) {
  std::vector<std::uint8_t> sector(512, 0);
  sector[0] = 0xEB;
  sector[1] = 0x58;
  sector[2] = 0x90;
  PutBytes(sector, 3, "mkfs.fat");
  PutLe16(sector, 11, layout.bytes_per_sector);
  sector[13] = layout.sectors_per_cluster;
  PutLe16(sector, 14, layout.reserved_sectors);
  sector[16] = layout.num_fats;
  sector[21] = layout.media;
  PutLe32(sector, 32, layout.total_sectors);
  PutLe32(sector, 36, layout.fat_size_sectors);
  PutLe32(sector, 44, layout.root_cluster);
  PutLe16(sector, 48, layout.fsinfo_sector);
  PutLe16(sector, 50, layout.backup_boot_sector);
  sector[66] = 0x29;
  PutLe32(sector, 67, layout.serial);
  PutBytes(sector, 71, layout.label.substr(0, 11));
  PutBytes(sector, 82, "FAT32   ");
  PutLe16(sector, 510, 0xAA55);
  return sector;
}

// A whole volume image up to the end of its FATs plus a few data sectors,
// placed `start` bytes into the returned image.
inline std::vector<std::uint8_t> MakeFat32Image(const Fat32Layout& layout, std::uint64_t start = 0) {
  const std::size_t bps = layout.bytes_per_sector;
  const std::size_t meta = layout.reserved_sectors + std::size_t{layout.num_fats} * layout.fat_size_sectors;
  std::vector<std::uint8_t> image(start + (meta + 4) * bps, 0);
  const std::vector<std::uint8_t> boot = MakeFat32BootSector(layout);
  std::memcpy(image.data() + start, boot.data(), boot.size());
  if (layout.backup_boot_sector != 0 && layout.backup_boot_sector < layout.reserved_sectors) {
    std::memcpy(image.data() + start + layout.backup_boot_sector * bps, boot.data(), boot.size());
  }
  if (layout.fsinfo_sector != 0 && layout.fsinfo_sector < layout.reserved_sectors) {
    const std::size_t fsinfo = start + layout.fsinfo_sector * bps;
    PutLe32(image, fsinfo, 0x41615252);
    PutLe32(image, fsinfo + 484, 0x61417272);
    PutLe32(image, fsinfo + 488, layout.free_count);
    PutLe32(image, fsinfo + 492, layout.next_free);
    PutLe32(image, fsinfo + 508, 0xAA550000);
  }
  for (std::size_t fat = 0; fat < layout.num_fats; ++fat) {
    const std::size_t base = start + (layout.reserved_sectors + fat * layout.fat_size_sectors) * bps;
    PutLe32(image, base, 0x0FFFFF00u | layout.media);
    PutLe32(image, base + 4, 0x0FFFFFFF);
    PutLe32(image, base + 8, 0x0FFFFFF8);  // the root directory's single cluster
  }
  return image;
}

// Reads through another reader and replaces chosen bytes: a one-byte fault
// on a fixture image without copying the image.
class PatchedReader : public IRandomReader {
 public:
  explicit PatchedReader(IRandomReader& inner) : inner_(inner) {}
  void Patch(std::uint64_t offset, std::uint8_t value) { patches_[offset] = value; }

  std::uint64_t Size() const override { return inner_.Size(); }
  std::uint32_t SectorSize() const override { return inner_.SectorSize(); }
  std::wstring Path() const override { return inner_.Path(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t length, std::wstring* error) override {
    if (!inner_.ReadAt(offset, buffer, length, error)) return false;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    for (auto it = patches_.lower_bound(offset); it != patches_.end() && it->first - offset < length; ++it) {
      bytes[it->first - offset] = it->second;
    }
    return true;
  }

 private:
  IRandomReader& inner_;
  std::map<std::uint64_t, std::uint8_t> patches_;
};

// A text report of a peer tool: "key: value" lines, looked up by the text
// that starts the line (leading blanks ignored).
class PeerReport {
 public:
  bool Load(const std::wstring& name) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(FixturePath(name), &bytes)) return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) lines_.push_back(line.substr(first));
    }
    return !lines_.empty();
  }

  // The rest of the first line that starts with `prefix`, trailing blanks removed.
  std::optional<std::string> After(const std::string& prefix) const {
    for (const std::string& line : lines_) {
      if (line.compare(0, prefix.size(), prefix) == 0) {
        std::string rest = line.substr(prefix.size());
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
        return rest;
      }
    }
    return std::nullopt;
  }

  // The first number after `prefix` (decimal, or hexadecimal after "0x").
  std::uint64_t Number(const std::string& prefix) const {
    const std::optional<std::string> rest = After(prefix);
    if (!rest) return UINT64_MAX;
    const std::size_t digit = rest->find_first_of("0123456789");
    return digit == std::string::npos ? UINT64_MAX : std::stoull(rest->substr(digit), nullptr, 0);
  }
  // The number after the " - " of a "first - last" range.
  std::uint64_t RangeEnd(const std::string& prefix) const {
    const std::optional<std::string> rest = After(prefix);
    if (!rest) return UINT64_MAX;
    const std::size_t dash = rest->find(" - ");
    return dash == std::string::npos ? UINT64_MAX : std::stoull(rest->substr(dash + 3), nullptr, 0);
  }
  // The number that opens a line ending in `suffix`, as fsck.fat writes them ("2 FATs, ...").
  std::uint64_t Leading(const std::string& suffix) const {
    for (const std::string& line : lines_) {
      const std::size_t space = line.find(' ');
      if (space != std::string::npos && line.compare(space + 1, suffix.size(), suffix) == 0) {
        return std::stoull(line.substr(0, space));
      }
    }
    return UINT64_MAX;
  }

 private:
  std::vector<std::string> lines_;
};

}  // namespace qorvex::testing
