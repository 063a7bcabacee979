/*
 * Turns disk or volume records into the picker's entries and maps a list index back to an entry's
 * id. The id depends on the mode: a disk number for disks, but a position in the volumes vector
 * for drive letters. A caller must therefore read it with the same mode and the same vector.
 */
#include "app/picker/target_items.h"

#include "app/cards/device_card.h"
#include "app/common/ui_text.h"
#include "engine/core/text.h"

std::wstring FormatCapacityGiB(bool english, std::uint64_t bytes) {
  // Zero bytes means that the size is unknown, so words replace the number.
  if (bytes == 0) return UiText(english, L"容量未提供", L"Capacity not reported");
  return GibText(bytes);
}

std::optional<std::uint64_t> GetTargetIdAt(const std::vector<TargetListItem>& items, int index) {
  // The sign is tested before the cast, which would turn -1 (LB_ERR) into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return std::nullopt;
  return items[static_cast<std::size_t>(index)].id;
}

std::vector<TargetListItem> BuildTargetItems(const std::vector<qorvex::DiskListItem>& disks,
                                             const std::vector<qorvex::VolumeListItem>& volumes,
                                             bool drive_letter_mode, wchar_t system_letter, bool english) {
  std::vector<TargetListItem> items;
  const std::wstring disk_word = UiText(english, L"磁盘 ", L"Disk ");
  if (!drive_letter_mode) {
    items.reserve(disks.size());
    for (const qorvex::DiskListItem& disk : disks) {
      const DeviceCardText card = DescribeDeviceCard(disk, volumes, nullptr, english, system_letter);
      items.push_back({disk.disk_number, card.title,
                       disk_word + qorvex::ToWideDecimal(disk.disk_number) + L" · " + card.volumes + L" · " +
                           FormatCapacityGiB(english, disk.size_bytes),
                       card.kind});
    }
    return items;
  }
  items.reserve(volumes.size());
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const qorvex::VolumeListItem& volume = volumes[i];
    const std::wstring file_system =
        volume.file_system.empty() ? UiText(english, L"文件系统未提供", L"Unknown file system") : volume.file_system;
    // Using the position keeps two volumes on the same disk apart.
    items.push_back({i, std::wstring(1, volume.letter) + L": " + volume.label,
                     disk_word + qorvex::ToWideDecimal(volume.disk_number) + L" · " + file_system + L" · " +
                         FormatCapacityGiB(english, volume.total_bytes),
                     DescribeDeviceKind(volume.disk_number, volume.removable, volumes, system_letter, english)});
  }
  return items;
}
