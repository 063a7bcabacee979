/*
 * Supplies the promotion card with one fixed table, in which a row pairs Chinese and English
 * wording with a page address and an icon id.
 */
#include "app/config/maker_info.h"

#include "controls/icons/vector_icons.h"

const std::array<PromotionProduct, 4>& PromotionProducts() {
  namespace icon = Veltkit::VectorIcon;
  // Built on the first call and kept until the program ends, so callers may hold the reference and
  // the literal pointers in it.
  static const std::array<PromotionProduct, 4> products{{
      {L"示例备份工具", L"Example Backup", L"把重要文件定期复制到另一块磁盘。",
       L"Copies files to another disk.", L"备份", L"Backup",
       L"https://www.example.com/backup", icon::Folder},
      {L"示例分区助手", L"Example Partitions", L"查看和整理磁盘上的分区布局。", L"Tidies a disk's partitions.",
       L"分区", L"Partitions", L"https://www.example.org/partitions", icon::HardDrive},
      {L"示例文件恢复", L"Example Recovery", L"在只读模式下查找误删的文件。",
       L"Finds lost files read-only.", L"恢复", L"Recovery", L"https://www.example.net/recovery",
       icon::Search},
      {L"示例安全擦除", L"Example Eraser", L"在送修或转让前彻底清除数据。",
       L"Wipes a disk before resale.", L"擦除", L"Erase", L"https://www.example.com/eraser",
       icon::Shield},
  }};
  return products;
}
