// The texts of choosing a target, in both interface languages.
#pragma once

#include "app/common/text_pair.h"

namespace target_texts {

inline constexpr TextPair kNoDisksFound{L"未找到可分析磁盘（需要管理员权限）", L"No disks found (administrator required)"};
inline constexpr TextPair kNothingToSelect{L"没有可选的磁盘/盘符", L"No disks/drive letters available"};
// The target picker's choice is no longer in the target list.
inline constexpr TextPair kTargetListChanged{L"设备列表已经变化，请刷新后重新选择。",
                                             L"The target list changed. Refresh and select again."};
inline constexpr TextPair kChooseTargetCaption{L"选择检测目标", L"Choose target"};

}  // namespace target_texts
