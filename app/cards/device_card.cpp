/*
 * Builds the texts of one disk's card from its disk record and the list of volumes.
 * DescribeDeviceCard joins the pieces and leaves the kind to DescribeDeviceKind and the bus name
 * to DeviceBusName. Disk and volumes are matched by disk number, and a missing value gets a text
 * that says so.
 */
#include "app/cards/device_card.h"

#include "app/common/ui_text.h"
#include "engine/core/text.h"

namespace {

wchar_t UpperLetter(wchar_t letter) {
  // Only a to z change; anything else comes back as it is. The arithmetic is done in a wider
  // integer type, hence the cast.
  return letter >= L'a' && letter <= L'z' ? static_cast<wchar_t>(letter - L'a' + L'A') : letter;
}

}  // namespace

std::wstring DeviceBusName(std::uint32_t bus_type, bool english) {
  switch (bus_type) {
    case 7: return L"USB";
    case 11: return L"SATA";
    case 12: return L"SD";
    case 13: return L"MMC";
    case 17: return L"NVMe";
    default: return UiText(english, L"接口未提供", L"Bus not reported");
  }
}

std::wstring DescribeDeviceKind(std::uint32_t disk_number, bool removable,
                                const std::vector<qorvex::VolumeListItem>& volumes, wchar_t system_letter,
                                bool english) {
  // Without this test a system letter of 0 would match a volume whose letter is also 0 and mark
  // its disk as the system disk.
  if (system_letter != 0) {
    for (const qorvex::VolumeListItem& volume : volumes) {
      if (!volume.multi_extent && volume.disk_number == disk_number &&
          UpperLetter(volume.letter) == UpperLetter(system_letter)) {
        return UiText(english, L"系统盘 · 仅只读", L"System disk · read-only");
      }
    }
  }
  // Reached only when no volume matched, so a removable disk that holds the system volume is still
  // named a system disk.
  return removable ? UiText(english, L"可移动设备", L"Removable") : UiText(english, L"固定磁盘", L"Fixed disk");
}

DeviceCardText DescribeDeviceCard(const qorvex::DiskListItem& disk, const std::vector<qorvex::VolumeListItem>& volumes,
                                  const qorvex::VolumeListItem* only, bool english, wchar_t system_letter) {
  DeviceCardText card;
  card.title = disk.name;
  card.kind = DescribeDeviceKind(disk.disk_number, disk.removable, volumes, system_letter, english);
  card.subtitle = UiText(english, L"磁盘 ", L"Disk ") + qorvex::ToWideDecimal(disk.disk_number) + L" · " +
                  DeviceBusName(disk.bus_type, english) + L" · SN: " +
                  (disk.serial.empty() ? UiText(english, L"未提供", L"Not reported") : disk.serial);
  card.sector = disk.sector_size == 0 ? UiText(english, L"未读取", L"Not read")
                                      : qorvex::ToWideDecimal(disk.sector_size) + L" B";
  for (const qorvex::VolumeListItem& volume : volumes) {
    if (volume.disk_number != disk.disk_number) continue;
    // The letters are compared exactly here, without UpperLetter, so the letter in only has to be
    // written as it is in the list.
    if (only != nullptr && volume.letter != only->letter) continue;
    // The separator goes in only after a first entry: two volumes give "E: DATA FAT32 / F: WORK
    // NTFS".
    if (!card.volumes.empty()) card.volumes += L" / ";
    card.volumes += std::wstring(1, volume.letter) + L": " + volume.label + L" " + volume.file_system;
  }
  if (card.volumes.empty()) card.volumes = UiText(english, L"未发现已挂载卷", L"No mounted volume found");
  return card;
}
