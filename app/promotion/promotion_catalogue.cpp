/*
 * Holds the promotion card's products as a fixed table with Chinese and English texts, a page
 * address and an icon in each row. Callers get a reference to the one table and pick a row by
 * wrapped index.
 */
#include "app/promotion/promotion_catalogue.h"

#include "controls/icons/vector_icons.h"

// Placeholder rows: the maker replaces names, texts and addresses with those
// of its real products before a release.
const std::array<PromotionProduct, kPromotionProductCount>& PromotionCatalogue() {
  namespace Icon = Veltkit::VectorIcon;
  // Built on the first call and kept until the program ends, so references to its rows stay valid.
  // A surplus row would not compile, but a missing one would, leaving a blank product at the end.
  static const std::array<PromotionProduct, kPromotionProductCount> catalogue = {{
      {L"数据备份助手", L"Backup Assistant", L"定时把文件夹备份到外部磁盘，并保留多个版本。",
       L"Backs up folders to an external disk on a schedule and keeps several versions.", L"备份", L"Backup",
       L"https://www.example.com/backup-assistant", Icon::Copy},
      {L"磁盘空间查看器", L"Disk Space Viewer", L"按文件夹查看哪些文件占用了磁盘空间。",
       L"Shows which folders and files take up the space on a disk.", L"空间", L"Space",
       L"https://www.example.com/disk-space-viewer", Icon::Folder},
      {L"文件校验工具", L"File Checksum", L"计算并核对文件校验值，发现复制后出现的损坏。",
       L"Computes and compares file checksums to catch damage after copying.", L"校验", L"Verify",
       L"https://www.example.com/file-checksum", Icon::Shield},
      {L"磁盘健康监视", L"Drive Health Monitor", L"读取磁盘的健康信息，出现变化时提醒。",
       L"Reads a drive's health data and tells you when it changes.", L"健康", L"Health",
       L"https://www.example.com/drive-health-monitor", Icon::HardDrive},
  }};
  return catalogue;
}
