#include "engine/device/enumeration.h"

#include <map>

#include "engine/core/text.h"

namespace qorvex {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

std::wstring TrimWhitespace(std::wstring text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsBlank(text[begin])) ++begin;
  return text.substr(begin, end - begin);
}

std::wstring DiskDisplayName(std::uint32_t disk_number, const std::wstring& vendor, const std::wstring& product) {
  std::wstring name = TrimWhitespace(vendor + L" " + product);
  if (name.empty()) name = L"PhysicalDrive" + ToWideDecimal(disk_number);
  return name;
}

DiskListItem DiskListItemOf(const DiskInfo& info) {
  DiskListItem item;
  item.disk_number = info.disk_number;
  item.name = DiskDisplayName(info.disk_number, info.vendor, info.product);
  item.serial = info.serial;
  item.size_bytes = info.size_bytes;
  item.removable = info.removable;
  item.sector_size = info.logical_sector_size;
  item.bus_type = info.bus_type;
  return item;
}

bool IsListedDriveType(std::uint32_t drive_type) {
  return drive_type == win32::kDriveRemovable || drive_type == win32::kDriveFixed;
}

std::vector<std::wstring> SplitDriveStrings(std::wstring_view buffer) {
  std::vector<std::wstring> roots;
  std::size_t pos = 0;
  while (pos < buffer.size()) {
    std::size_t end = buffer.find(L'\0', pos);
    if (end == std::wstring_view::npos) end = buffer.size();
    // An empty string ends the list.
    if (end == pos) break;
    if (end - pos > 1) roots.emplace_back(buffer.substr(pos, end - pos));
    pos = end + 1;
  }
  return roots;
}

std::uint64_t ExtentBufferBytes(std::uint64_t extent_count) {
  return kExtentHeaderBytes + extent_count * kExtentRecordBytes;
}

bool ParseVolumeDiskExtents(ByteSpan answer, VolumeDiskExtents* extents) {
  *extents = VolumeDiskExtents{};
  if (answer.size() < ExtentBufferBytes(1)) return false;
  const std::uint32_t count = ReadLe32(answer, 0);
  if (count == 0) return false;
  const std::uint64_t present = (answer.size() - kExtentHeaderBytes) / kExtentRecordBytes;
  const std::uint64_t decoded = count < present ? count : present;
  for (std::uint64_t i = 0; i < decoded; ++i) {
    const std::size_t at = static_cast<std::size_t>(kExtentHeaderBytes + i * kExtentRecordBytes);
    DiskExtent extent;
    extent.disk_number = ReadLe32(answer, at);
    extent.starting_offset = ReadLe64(answer, at + 8);
    extent.length = ReadLe64(answer, at + 16);
    extents->extents.push_back(extent);
  }
  extents->count = count;
  return true;
}

std::int32_t MatchMbrSlot(const std::vector<PartitionEntry>& entries, std::uint64_t starting_offset) {
  for (const PartitionEntry& entry : entries) {
    if (entry.start_offset_bytes == starting_offset) return static_cast<std::int32_t>(entry.index);
  }
  if (starting_offset == 0 && !entries.empty()) return static_cast<std::int32_t>(entries.front().index);
  return -1;
}

bool EnumerateDisksFrom(const DiskOpener& open_disk, std::vector<DiskListItem>* disks, std::wstring* error) {
  if (!disks) {
    if (error) *error = L"EnumerateDisks: disks 为空";
    return false;
  }
  disks->clear();
  for (std::uint32_t number = 0; number < kMaxEnumeratedDisks; ++number) {
    DiskInfo info;
    if (!open_disk(number, &info)) continue;
    info.disk_number = number;
    disks->push_back(DiskListItemOf(info));
  }
  return true;
}

bool EnumerateVolumesFrom(IVolumeSource& source, std::vector<VolumeListItem>* volumes, std::wstring* error) {
  if (!volumes) {
    if (error) *error = L"EnumerateVolumes: volumes 为空";
    return false;
  }
  volumes->clear();
  const std::wstring buffer = source.LogicalDriveStrings();
  if (buffer.empty()) return true;

  // Partition tables read during this call, by disk number.  A disk whose
  // table could not be read keeps an empty list and is tried again by its
  // next letter.
  std::map<std::uint32_t, std::vector<PartitionEntry>> tables;

  for (const std::wstring& root : SplitDriveStrings(buffer)) {
    const std::uint32_t drive_type = source.DriveType(root);
    if (!IsListedDriveType(drive_type)) continue;

    std::wstring label;
    std::wstring file_system;
    source.VolumeInformation(root, &label, &file_system);
    const std::uint64_t total_bytes = source.TotalBytes(root);

    VolumeDiskExtents extents;
    if (!source.VolumeExtents(root[0], &extents) || extents.count == 0 || extents.extents.empty()) continue;

    VolumeListItem item;
    item.letter = root[0];
    item.label = TrimWhitespace(label);
    item.file_system = TrimWhitespace(file_system);
    item.total_bytes = total_bytes;
    item.disk_number = extents.extents.front().disk_number;
    item.starting_offset = extents.extents.front().starting_offset;
    item.multi_extent = extents.count > 1;
    item.removable = drive_type == win32::kDriveRemovable;

    std::vector<PartitionEntry>& table = tables[item.disk_number];
    if (table.empty()) {
      std::vector<PartitionEntry> read;
      if (source.PartitionTable(item.disk_number, &read)) table = std::move(read);
    }
    item.mbr_slot = MatchMbrSlot(table, item.starting_offset);
    volumes->push_back(std::move(item));
  }
  return true;
}

}  // namespace qorvex
