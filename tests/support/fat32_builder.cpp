/*
 * Keeps a FAT32 volume as sparse parts: a FAT array, a map of the clusters touched so far, a map
 * of single patched bytes ahead of the data area, and a record of each directory's chain and fill.
 * Adding a file or directory takes clusters from the FAT, fills them, and then appends entries to
 * the parent, which may take another cluster. The boot sector, FSInfo and FAT bytes are generated
 * only on output, so they reflect the state at that moment. Patched bytes are laid over them last,
 * so deliberate damage survives.
 */
#include "tests/support/fat32_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/bytes_writer.h"

namespace qorvex::testing {
namespace {

// Byte offsets of the 13 UTF-16 units in a 32-byte long-name entry. The gaps hold the attribute,
// type and checksum bytes (11 to 13) and the cluster field (26 and 27), which stays zero.
constexpr std::size_t kLongNameOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

// Accepts capitals only, so callers pass a letter through Upper() first.
bool IsShortChar(wchar_t ch) {
  return (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || std::wstring(L"!#$%&'()-@^_`{}~").find(ch) !=
                                                                          std::wstring::npos;
}

wchar_t Upper(wchar_t ch) { return (ch >= L'a' && ch <= L'z') ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; }

enum class Case { Upper, Lower, Mixed };

// A part without letters counts as Upper, so "123" sets no case flag and never forces a long name.
Case CaseOf(const std::wstring& part) {
  bool upper = false;
  bool lower = false;
  for (wchar_t ch : part) {
    upper |= ch >= L'A' && ch <= L'Z';
    lower |= ch >= L'a' && ch <= L'z';
  }
  return upper && lower ? Case::Mixed : (lower ? Case::Lower : Case::Upper);
}

// The 11-byte form of a name that is an 8.3 name up to letter case, with the
// case flags that restore its case; false when the name needs a long name.
bool PlainShortName(const std::wstring& name, std::string* short_name, std::uint8_t* case_flags) {
  // Splitting at the first dot leaves a second one in the extension, where it is rejected: "a.b.c"
  // gives the extension "b.c".
  const std::size_t dot = name.find(L'.');
  const std::wstring base = name.substr(0, dot);
  const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || extension.find(L'.') != std::wstring::npos) {
    return false;
  }
  // The 11 bytes cannot tell "NAME." from "NAME", so a trailing dot needs a long name.
  if ((dot != std::wstring::npos && extension.empty())) return false;
  std::string out(11, ' ');
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!IsShortChar(Upper(base[i]))) return false;
    out[i] = static_cast<char>(Upper(base[i]));
  }
  for (std::size_t i = 0; i < extension.size(); ++i) {
    if (!IsShortChar(Upper(extension[i]))) return false;
    out[8 + i] = static_cast<char>(Upper(extension[i]));
  }
  const Case base_case = CaseOf(base);
  const Case extension_case = CaseOf(extension);
  // Each flag covers the whole base or the whole extension. "readme.TXT" fits with 0x08, while
  // "ReadMe.txt" needs a long name. The outputs are written only after this last check, so a false
  // return leaves them untouched.
  if (base_case == Case::Mixed || extension_case == Case::Mixed) return false;
  *short_name = out;
  *case_flags = static_cast<std::uint8_t>((base_case == Case::Lower ? 0x08 : 0) |
                                          (extension_case == Case::Lower ? 0x10 : 0));
  return true;
}

}  // namespace

std::uint8_t ShortNameChecksum11(const std::string& short_name) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    const auto byte = static_cast<std::uint8_t>(i < short_name.size() ? short_name[i] : ' ');
    // Rotates the sum right by one bit within 8 bits, then adds the byte. For a name starting "AB"
    // the sum is 0x41, then 0x80 + 0x20 + 0x42 = 0xE2.
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + byte);
  }
  return sum;
}

Fat32Builder::Fat32Builder(Fat32Geometry geometry) : geometry_(std::move(geometry)) {
  cluster_bytes_ = std::uint32_t{geometry_.bytes_per_sector} * geometry_.sectors_per_cluster;
  // Cluster numbers start at 2, so the FAT has two entries more than there are clusters. The
  // default 256 clusters need 258 * 4 = 1032 bytes, which round up to 3 sectors.
  const std::uint64_t fat_bytes = (std::uint64_t{geometry_.cluster_count} + 2) * 4;
  fat_size_sectors_ =
      static_cast<std::uint32_t>((fat_bytes + geometry_.bytes_per_sector - 1) / geometry_.bytes_per_sector);
  // The table fills whole sectors, so it can hold entries with no cluster behind them (384 against
  // 258 by default). Loops over clusters must therefore stop at cluster_count + 2, not at
  // fat_.size().
  fat_.assign(std::size_t{fat_size_sectors_} * geometry_.bytes_per_sector / 4, 0);
  fat_[0] = 0x0FFFFF00u | geometry_.media;
  fat_[1] = 0x0FFFFFFF;
  // The root directory owns cluster 2 from the start, which is why next_free_ begins at 3.
  fat_[kRoot] = kEndOfChain;
  directories_[kRoot].chain = {kRoot};
}

// With the default geometry this is 32 + 2 * 3 = 38 sectors, or 19456 bytes.
std::uint64_t Fat32Builder::DataStartOffset() const {
  return (std::uint64_t{geometry_.reserved_sectors} + std::uint64_t{geometry_.num_fats} * fat_size_sectors_) *
         geometry_.bytes_per_sector;
}

// The cluster must be at least 2, because the subtraction is unsigned and would wrap. By default
// cluster 2 lies at 19456 and cluster 3 at 19968.
std::uint64_t Fat32Builder::ClusterOffset(std::uint32_t cluster) const {
  return DataStartOffset() + std::uint64_t{cluster - 2} * cluster_bytes_;
}

std::uint64_t Fat32Builder::ImageBytes() const {
  return DataStartOffset() + std::uint64_t{geometry_.cluster_count} * cluster_bytes_;
}

std::uint32_t Fat32Builder::AllocateChain(std::uint32_t count) {
  std::vector<std::uint32_t> chain;
  // Takes the first free clusters from next_free_ on and skips those already marked, so a test can
  // fragment a chain by setting FAT values beforehand. Clusters freed below next_free_ are not
  // found again.
  for (std::uint32_t c = next_free_; c < geometry_.cluster_count + 2 && chain.size() < count; ++c) {
    if (fat_[c] == 0) chain.push_back(c);
  }
  // Nothing has been linked yet, so a failed request leaves the FAT and next_free_ unchanged.
  if (count == 0 || chain.size() < count) return 0;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) fat_[chain[i]] = chain[i + 1];
  fat_[chain.back()] = kEndOfChain;
  next_free_ = chain.back() + 1;
  return chain.front();
}

// The value is stored as given, with no check against the chains. A cluster past the end of the
// table throws std::out_of_range, here and in Fat().
void Fat32Builder::SetFat(std::uint32_t cluster, std::uint32_t value) { fat_.at(cluster) = value; }

std::uint32_t Fat32Builder::Fat(std::uint32_t cluster) const { return fat_.at(cluster); }

std::uint32_t Fat32Builder::FreeClusters() const {
  std::uint32_t free = 0;
  for (std::uint32_t c = 2; c < geometry_.cluster_count + 2; ++c) free += fat_[c] == 0;
  return free;
}

// Creates a zeroed cluster on first use, whatever its number; numbers outside the volume are left
// out on output. The reference stays valid while other clusters are added, since map nodes do not
// move.
std::vector<std::uint8_t>& Fat32Builder::ClusterData(std::uint32_t cluster) {
  auto& data = clusters_[cluster];
  if (data.empty()) data.assign(cluster_bytes_, 0);
  return data;
}

// A name that fits 8.3 is returned without using up a number. Otherwise each call raises the
// directory's counter, so asking twice for one name gives two results. The first such name
// "MyDocument.text" becomes "MYDOCU~1TEX".
std::string Fat32Builder::MakeShortName(std::uint32_t dir, const std::wstring& name) {
  std::string plain;
  std::uint8_t flags = 0;
  if (PlainShortName(name, &plain, &flags)) return plain;
  const std::size_t dot = name.rfind(L'.');
  // Drops characters a short name cannot hold and counts only the kept ones towards the limit.
  auto pick = [](const std::wstring& part, std::size_t limit) {
    std::string out;
    for (wchar_t ch : part) {
      if (out.size() == limit) break;
      if (IsShortChar(Upper(ch))) out.push_back(static_cast<char>(Upper(ch)));
    }
    return out;
  };
  std::string base = pick(dot == std::wstring::npos ? name : name.substr(0, dot), 6);
  if (base.empty()) base = "FILE";
  const std::string extension = dot == std::wstring::npos ? "" : pick(name.substr(dot + 1), 3);
  std::string tail = "~";
  tail += std::to_string(++directories_[dir].short_name_counter);
  // The base gives way as the number grows, so that both fit in 8 bytes: "MYDOCU~9" is followed by
  // "MYDOC~10".
  base = base.substr(0, 8 - std::min<std::size_t>(8, tail.size())) + tail;
  std::string out(11, ' ');
  out.replace(0, base.size(), base);
  out.replace(8, extension.size(), extension);
  return out;
}

std::uint64_t Fat32Builder::AddRawEntry(std::uint32_t dir, const std::vector<std::uint8_t>& entry) {
  Directory& directory = directories_[dir];
  // A directory is known by its first cluster, so one not seen before starts with a chain of just
  // that cluster.
  if (directory.chain.empty()) directory.chain = {dir};
  const std::uint32_t per_cluster = cluster_bytes_ / 32;
  // Position in the chain of the cluster for the next entry. With 512-byte clusters entries 0 to
  // 15 go to the first and entry 16 needs a second, so a chain grows only when an entry needs the
  // room.
  const std::uint32_t index = directory.used_entries / per_cluster;
  if (index >= directory.chain.size()) {
    const std::uint32_t added = AllocateChain(1);
    fat_[directory.chain.back()] = added;
    directory.chain.push_back(added);
  }
  const std::uint32_t cluster = directory.chain[index];
  const std::uint32_t within = (directory.used_entries % per_cluster) * 32;
  std::vector<std::uint8_t>& data = ClusterData(cluster);
  // Bytes past 32 are ignored, and a shorter entry leaves the rest of its slot as it was, normally
  // zero.
  std::copy(entry.begin(), entry.begin() + std::min<std::size_t>(32, entry.size()), data.begin() + within);
  ++directory.used_entries;
  return ClusterOffset(cluster) + within;
}

// A short name given in the spec is kept, and a long name beside it is always written. Without
// one, a long name that fits 8.3 becomes a single short entry whose case flags replace those of
// the spec, and any other gets a generated short name.
std::uint64_t Fat32Builder::AddEntry(std::uint32_t dir, const Fat32EntrySpec& spec) {
  std::string short_name = spec.short_name;
  std::uint8_t case_flags = spec.case_flags;
  bool long_entries = !spec.long_name.empty();
  if (short_name.empty()) {
    std::uint8_t flags = 0;
    if (PlainShortName(spec.long_name, &short_name, &flags)) {
      long_entries = false;
      case_flags = flags;
    } else {
      short_name = MakeShortName(dir, spec.long_name);
    }
  }
  short_name.resize(11, ' ');

  if (long_entries) {
    std::vector<std::uint16_t> units(spec.long_name.begin(), spec.long_name.end());
    const std::size_t count = (units.size() + 12) / 13;
    // The terminator is written only when the last entry has room. A 13-character name fills one
    // entry exactly, while 20 characters take two: the name, one zero and five 0xFFFF units.
    if (units.size() % 13 != 0) units.push_back(0x0000);
    units.resize(count * 13, 0xFFFF);
    const std::uint8_t checksum = ShortNameChecksum11(short_name);
    // The last part of the name goes first on disk and carries 0x40. A two-part name is stored as
    // 0x42, 0x01 and then the short entry, which must follow directly.
    for (std::size_t n = count; n >= 1; --n) {
      std::vector<std::uint8_t> entry(32, 0);
      entry[0] = static_cast<std::uint8_t>(n | (n == count ? 0x40 : 0));
      entry[11] = 0x0F;
      entry[13] = checksum;
      for (std::size_t i = 0; i < 13; ++i) PutLe16(entry, kLongNameOffsets[i], units[(n - 1) * 13 + i]);
      AddRawEntry(dir, entry);
    }
  }
  std::vector<std::uint8_t> entry(32, 0);
  PutBytes(entry, 0, short_name);
  entry[11] = spec.attributes;
  entry[12] = case_flags;
  // The cluster number is split: 0x00012345 stores 0x0001 at byte 20 and 0x2345 at byte 26.
  PutLe16(entry, 20, static_cast<std::uint16_t>(spec.first_cluster >> 16));
  PutLe16(entry, 26, static_cast<std::uint16_t>(spec.first_cluster));
  PutLe32(entry, 28, spec.size);
  return AddRawEntry(dir, entry);
}

std::uint32_t Fat32Builder::AddDirectory(std::uint32_t parent, const std::wstring& name) {
  const std::uint32_t cluster = AllocateChain(1);
  directories_[cluster].chain = {cluster};
  // The dot entries must be the first two of a directory, so they go in before a caller can add
  // others. Their given short names bypass name generation.
  AddEntry(cluster, {L"", ".          ", 0x10, 0, cluster, 0});
  // FAT stores 0, not cluster 2, when the parent is the root.
  AddEntry(cluster, {L"", "..         ", 0x10, 0, parent == kRoot ? 0u : parent, 0});
  AddEntry(parent, {name, "", 0x10, 0, cluster, 0});
  return cluster;
}

std::uint32_t Fat32Builder::AddFile(std::uint32_t parent, const std::wstring& name, std::uint32_t size,
                                    const std::vector<std::uint8_t>& content) {
  // The size alone decides the chain length, whatever the content holds: 513 bytes take two
  // 512-byte clusters.
  const std::uint32_t clusters = (size + cluster_bytes_ - 1) / cluster_bytes_;
  const std::uint32_t first = clusters == 0 ? 0 : AllocateChain(clusters);
  std::uint32_t cluster = first;
  // Follows the FAT, since the clusters need not be adjacent, and stops at the end of the chain if
  // the content is longer. Content past the size but inside the last cluster is still stored,
  // which fills the slack.
  for (std::size_t done = 0; cluster >= 2 && done < content.size(); done += cluster_bytes_) {
    std::vector<std::uint8_t>& data = ClusterData(cluster);
    const std::size_t n = std::min<std::size_t>(cluster_bytes_, content.size() - done);
    std::copy(content.begin() + done, content.begin() + done + n, data.begin());
    cluster = fat_[cluster];
    if (cluster >= 0x0FFFFFF8) break;
  }
  AddEntry(parent, {name, "", 0x20, 0, first, size});
  return first;
}

void Fat32Builder::Write(std::uint64_t offset, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t at = offset + i;
    if (at >= DataStartOffset()) {
      const std::uint64_t relative = at - DataStartOffset();
      // By default offset 19968 is 512 bytes into the data area, hence byte 0 of cluster 3.
      ClusterData(static_cast<std::uint32_t>(relative / cluster_bytes_ + 2))[relative % cluster_bytes_] = bytes[i];
    } else {
      // Patches do not change fat_, so Fat() and FreeClusters() do not see them, and a patched
      // byte hides later SetFat() calls.
      reserved_patches_[at] = bytes[i];
    }
  }
}

std::vector<std::uint8_t> Fat32Builder::BootSector() const {
  std::vector<std::uint8_t> sector(geometry_.bytes_per_sector, 0);
  sector[0] = 0xEB;
  sector[1] = 0x58;
  sector[2] = 0x90;
  PutBytes(sector, 3, "mkfs.fat");
  PutLe16(sector, 11, geometry_.bytes_per_sector);
  sector[13] = geometry_.sectors_per_cluster;
  PutLe16(sector, 14, geometry_.reserved_sectors);
  sector[16] = geometry_.num_fats;
  sector[21] = geometry_.media;
  PutLe16(sector, 24, 32);
  PutLe16(sector, 26, 8);
  // The default geometry gives 38 + 256 = 294 sectors.
  const std::uint64_t total = DataStartOffset() / geometry_.bytes_per_sector +
                              std::uint64_t{geometry_.cluster_count} * geometry_.sectors_per_cluster;
  PutLe32(sector, 32, static_cast<std::uint32_t>(total));
  PutLe32(sector, 36, fat_size_sectors_);
  PutLe32(sector, 44, kRoot);
  // FSInfo in sector 1 and the backup boot sector in 6 must match the places ReservedArea() writes
  // to.
  PutLe16(sector, 48, 1);
  PutLe16(sector, 50, 6);
  sector[64] = 0x80;
  sector[66] = 0x29;
  PutLe32(sector, 67, 0x5EED1234);
  std::string label = geometry_.label;
  label.resize(11, ' ');
  PutBytes(sector, 71, label);
  PutBytes(sector, 82, "FAT32   ");
  // The signature stays at byte 510 for larger sectors too.
  PutLe16(sector, 510, 0xAA55);
  return sector;
}

std::vector<std::uint8_t> Fat32Builder::ReservedArea() const {
  const std::size_t bps = geometry_.bytes_per_sector;
  std::vector<std::uint8_t> area(static_cast<std::size_t>(DataStartOffset()), 0);
  const std::vector<std::uint8_t> boot = BootSector();
  std::vector<std::uint8_t> fsinfo(512, 0);  // its fields lie in the first 512 bytes
  PutLe32(fsinfo, 0, 0x41615252);
  PutLe32(fsinfo, 484, 0x61417272);
  PutLe32(fsinfo, 488, fsinfo_free_set_ ? fsinfo_free_override_ : FreeClusters());
  PutLe32(fsinfo, 492, 0xFFFFFFFF);
  PutLe32(fsinfo, 508, 0xAA550000);
  // Sectors 0 and 1 are repeated at 6 and 7, so the geometry needs at least 8 reserved sectors.
  for (std::size_t copy : {std::size_t{0}, std::size_t{6}}) {
    std::copy(boot.begin(), boot.end(), area.begin() + copy * bps);
    std::copy(fsinfo.begin(), fsinfo.end(), area.begin() + (copy + 1) * bps);
  }
  const std::vector<std::uint8_t> fat = FatBytes();
  for (std::size_t n = 0; n < geometry_.num_fats; ++n) {
    const std::size_t base = (geometry_.reserved_sectors + n * fat_size_sectors_) * bps;
    std::copy(fat.begin(), fat.end(), area.begin() + base);
  }
  // Applied last, and to single bytes, so a test can make the two FATs differ.
  for (const auto& [offset, value] : reserved_patches_) area[offset] = value;
  return area;
}

std::vector<std::uint8_t> Fat32Builder::FatBytes() const {
  std::vector<std::uint8_t> bytes(fat_.size() * 4);
  for (std::size_t i = 0; i < fat_.size(); ++i) PutLe32(bytes, i * 4, fat_[i]);
  return bytes;
}

std::vector<std::uint8_t> Fat32Builder::Image() const {
  std::vector<std::uint8_t> image = ReservedArea();
  image.resize(static_cast<std::size_t>(ImageBytes()), 0);
  for (const auto& [cluster, data] : clusters_) {
    if (cluster < 2 || cluster >= geometry_.cluster_count + 2) continue;
    std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>(ClusterOffset(cluster)));
  }
  return image;
}

bool Fat32Builder::WriteImageFile(const std::string& path) const {
  {
    // The inner scope closes the stream, so that buffered bytes reach the file before it is
    // resized.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::vector<std::uint8_t> area = ReservedArea();
    out.write(reinterpret_cast<const char*>(area.data()), static_cast<std::streamsize>(area.size()));
    for (const auto& [cluster, data] : clusters_) {
      if (cluster < 2 || cluster >= geometry_.cluster_count + 2) continue;
      // Seeking over untouched clusters leaves gaps that read as zeros.
      out.seekp(static_cast<std::streamoff>(ClusterOffset(cluster)));
      out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    if (!out) return false;
  }
  std::error_code ec;
  // Extends the file to the full volume size, as it would otherwise end at the last written
  // cluster.
  std::filesystem::resize_file(path, ImageBytes(), ec);
  return !ec;
}

}  // namespace qorvex::testing
