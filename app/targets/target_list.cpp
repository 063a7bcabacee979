/*
 * Builds the target combo's texts and decides which entry is selected. The link between the
 * functions is the item data: a disk number in physical-disk mode, an index into the volume list
 * in drive-letter mode. DefaultTargetData yields a value of the same meaning, ChooseTargetEntry
 * looks it up among the entries, and VolumeForTargetData turns an index back into a volume. Mode
 * and volume list must therefore be the same throughout.
 */
#include "app/targets/target_list.h"

#include "engine/core/text.h"

namespace {

// The whole name is compared, ignoring case: "NTFS" and "ntfs" qualify, "exFAT" does not.
bool AnalysableFileSystem(const std::wstring& name) {
  const std::wstring lower = qorvex::ToLowerCopy(name);
  return lower == L"fat32" || lower == L"ntfs";
}

}  // namespace

CString FormatGiB(std::uint64_t bytes) {
  CString text;
  // The divisor is 2^30, so 1610612736 bytes give "1.500 GiB".
  text.Format(L"%.3f GiB", static_cast<double>(bytes) / 1073741824.0);
  return text;
}

std::wstring FormatDiskTargetText(const qorvex::DiskListItem& disk, bool english) {
  const CString name(disk.name);
  const wchar_t* removable = disk.removable ? (english ? L" [removable]" : L" [可移动]") : L"";
  CString text;
  text.Format(english ? L"Disk %u: %s  %s%s" : L"磁盘 %u: %s  %s%s", disk.disk_number, name, FormatGiB(disk.size_bytes),
              removable);
  return text.str();
}

std::wstring FormatVolumeTargetText(const qorvex::VolumeListItem& volume, bool english) {
  CString partition;
  // Only a negative slot means none; slot 0 is a real one and prints as "0".
  if (volume.mbr_slot < 0) {
    partition = english ? L"auto" : L"自动";
  } else {
    partition.Format(L"%u", static_cast<unsigned>(volume.mbr_slot));
  }
  const CString label(volume.label);
  const CString file_system(volume.file_system);
  CString text;
  text.Format(english ? L"%c: [%s] %s  %s  -> Disk %u / Partition %s" : L"%c: [%s] %s  %s  → 磁盘 %u / 分区 %s",
              volume.letter, label, file_system, FormatGiB(volume.total_bytes), volume.disk_number, partition);
  return text.str();
}

std::vector<TargetEntry> BuildTargetEntries(TargetSelectMode mode, const std::vector<qorvex::DiskListItem>& disks,
                                            const std::vector<qorvex::VolumeListItem>& volumes, bool english) {
  std::vector<TargetEntry> entries;
  if (mode == TargetSelectMode::PhysicalDisk) {
    for (const qorvex::DiskListItem& disk : disks) entries.push_back({FormatDiskTargetText(disk, english), disk.disk_number});
  } else {
    for (std::size_t i = 0; i < volumes.size(); ++i) entries.push_back({FormatVolumeTargetText(volumes[i], english), i});
  }
  return entries;
}

std::optional<std::uint64_t> DefaultTargetData(TargetSelectMode mode,
                                               const std::vector<qorvex::VolumeListItem>& volumes) {
  std::optional<std::size_t> pick;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    // No break here, so a later match replaces an earlier one. With C: fixed NTFS, E: removable
    // FAT32 and G: removable NTFS, pick ends at 2, which is G:.
    if (volumes[i].removable && AnalysableFileSystem(volumes[i].file_system)) pick = i;
  }
  if (!pick) {
    for (std::size_t i = 0; i < volumes.size(); ++i) {
      if (!volumes[i].removable && AnalysableFileSystem(volumes[i].file_system)) {
        pick = i;
        break;
      }
    }
  }
  if (!pick) return std::nullopt;
  if (mode == TargetSelectMode::DriveLetter) return *pick;
  return volumes[*pick].disk_number;
}

int ChooseTargetEntry(const std::vector<TargetEntry>& entries, std::uint64_t preferred,
                      std::optional<std::uint64_t> default_pick) {
  if (entries.empty()) return -1;
  // A preference replaces the default instead of being tried before it. With entries 0 and 1,
  // preferred 5 and default 1, nothing matches and entry 0 is selected, not entry 1.
  const std::optional<std::uint64_t> wanted = preferred != kNoTargetData ? std::optional(preferred) : default_pick;
  if (wanted) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].data == *wanted) return static_cast<int>(i);
    }
  }
  return 0;
}

std::optional<qorvex::VolumeListItem> VolumeForTargetData(const std::vector<qorvex::VolumeListItem>& volumes,
                                                          std::uint64_t data) {
  // This also rejects kNoTargetData, the largest 64-bit value. The test comes before the cast,
  // which could cut the value down where size_t is narrower.
  if (data >= volumes.size()) return std::nullopt;
  return volumes[static_cast<std::size_t>(data)];
}

std::wstring ImageLineText(bool image_mode, const std::wstring& image_path, bool english) {
  if (!image_mode) return english ? L"Image: (none)" : L"镜像: (无)";
  return (english ? L"Image: " : L"镜像: ") + image_path;
}

wchar_t DriveLetterOfDirectory(const wchar_t* directory, unsigned length) {
  // GetWindowsDirectoryW returns 0 on failure and the required size when the buffer is too small,
  // so with 260 characters a complete path has at most 259. The lower bound of 3 is the length of
  // "C:\".
  if (directory == nullptr || length < 3 || length > 259 || directory[1] != L':') return 0;
  return directory[0];
}
