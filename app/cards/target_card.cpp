/*
 * Describes the selected target and, after an analysis, adds what that analysis learned about it.
 * DescribeTargetCard resolves the selection to a disk, starts from "nothing selected" texts,
 * overwrites them from the image or from DescribeDeviceCard, and then refines partition style and,
 * for images, sector and volumes from the report. The order matters, as each step overwrites the
 * one before.
 */
#include "app/cards/target_card.h"

#include "app/cards/device_card.h"
#include "app/common/ui_text.h"
#include "engine/core/text.h"
#include "engine/fat32/file_names.h"

TargetCardTexts DescribeTargetCard(const TargetCardInput& input) {
  static const std::vector<qorvex::DiskListItem> kNoDisks;
  static const std::vector<qorvex::VolumeListItem> kNoVolumes;
  const std::vector<qorvex::DiskListItem>& disks = input.disks ? *input.disks : kNoDisks;
  const std::vector<qorvex::VolumeListItem>& volumes = input.volumes ? *input.volumes : kNoVolumes;
  const bool english = input.english;

  std::uint64_t key = input.selected_key;
  const qorvex::VolumeListItem* volume = nullptr;
  // In drive-letter mode the key is an index that has to become a disk number before the search
  // below. With key 2 and volumes[2] on disk 1, the search looks for disk 1. The bounds test also
  // rejects kNoTargetSelected, which is larger than any index.
  if (!input.image_mode && input.drive_letter_mode && key < volumes.size()) {
    volume = &volumes[static_cast<std::size_t>(key)];
    key = volume->disk_number;
  }
  const qorvex::DiskListItem* disk = nullptr;
  for (const qorvex::DiskListItem& candidate : disks) {
    if (candidate.disk_number == key) {
      disk = &candidate;
      break;
    }
  }

  TargetCardTexts card;
  card.title = UiText(english, L"尚未选择设备", L"No device selected");
  card.subtitle = UiText(english, L"请刷新设备列表或打开镜像。", L"Refresh devices or open an image.");
  card.badge = UiText(english, L"等待选择", L"Select a target");
  card.volumes = card.partition_style = card.sector = UiText(english, L"未读取", L"Not read");
  std::uint64_t size = 0;
  if (input.image_mode) {
    card.title = qorvex::FileNameOfPath(input.image_path);
    card.subtitle = input.image_path;
    card.badge = UiText(english, L"只读镜像", L"Read-only image");
    size = input.image_size;
  } else if (disk != nullptr) {
    // In drive-letter mode volume limits the card to the chosen letter; otherwise it is null and
    // all volumes of the disk are listed.
    const DeviceCardText device = DescribeDeviceCard(*disk, volumes, volume, english, input.system_letter);
    card.title = device.title;
    card.badge = device.kind;
    card.subtitle = device.subtitle;
    card.volumes = device.volumes;
    card.sector = device.sector;
    size = disk->size_bytes;
  }

  const qorvex::PartitionAnalysisReport* report = input.analysis_report;
  if (input.has_result && !input.busy && input.shown_operation == RunOperation::Analyze && report != nullptr &&
      !report->partitions.empty()) {
    const qorvex::AnalysisReport& first = report->partitions.front().analysis;
    if (!first.partitions.empty()) {
      // One partition starting at offset 0 means the volume fills the target without a table. One
      // that starts at 1048576, or a second partition, means there is a table.
      const bool partitioned = first.partitions.size() > 1 || first.partitions.front().start_offset_bytes != 0;
      card.partition_style = partitioned ? std::wstring(L"MBR") : UiText(english, L"无分区表", L"Unpartitioned");
      // An image has no mounted volumes: its card shows the analysed file
      // system and the volume's own sector size instead.
      if (input.image_mode && first.volume.bytes_per_sector != 0) {
        card.sector = qorvex::ToWideDecimal(first.volume.bytes_per_sector) + L" B";
        card.volumes = qorvex::FileSystemName(first.volume.type, input.report_language);
      }
    }
  }

  // A size of 0 stands for unknown and shows a dash instead of "0.00 GiB".
  card.size = size == 0 ? std::wstring(L"\u2014") : GibText(size);

  const bool whole_device = input.page == ContentPage::Screening ||
                            (input.page == ContentPage::Report && input.shown_operation != RunOperation::Analyze);
  bool selected_volume = !input.image_mode && input.drive_letter_mode;
  // On the report page the scope comes from the stored report, since the selection may have
  // changed after the run.
  if (input.page == ContentPage::Report && input.has_result) selected_volume = report != nullptr && report->selected_volume;
  if (whole_device) {
    card.scope = UiText(english, L"整个设备 / 镜像", L"Entire device / image");
  } else if (selected_volume) {
    card.scope = UiText(english, L"仅所选盘符对应卷", L"Selected drive volume");
  } else {
    card.scope = UiText(english, L"所有 FAT32 / NTFS 分区", L"All FAT32 / NTFS partitions");
  }

  card.target_line = input.image_mode ? input.image_path : input.selected_target_text;
  // Exactly one of the three is true; image mode wins over a drive-letter flag that is still set.
  card.physical_disk_checked = !input.image_mode && !input.drive_letter_mode;
  card.drive_letter_checked = !input.image_mode && input.drive_letter_mode;
  card.image_checked = input.image_mode;
  return card;
}
