// The cards of the target picker: one per physical disk, or in drive-letter
// mode one per drive letter, each with the id the picker returns when it is
// chosen (the same value as the target combo's item data).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/records.h"

struct TargetListItem {
  std::uint64_t id = 0;  // disk number, or index into the drive letters
  std::wstring title;
  std::wstring subtitle;
  std::wstring badge;  // kind: system disk, removable or fixed
};

std::vector<TargetListItem> BuildTargetItems(const std::vector<qorvex::DiskListItem>& disks,
                                             const std::vector<qorvex::VolumeListItem>& volumes,
                                             bool drive_letter_mode, wchar_t system_letter, bool english);

// "931.51 GiB"; 0 bytes is a size that was not reported.
std::wstring FormatCapacityGiB(bool english, std::uint64_t bytes);

// The id of the item at index, or nothing when index is outside the list.
std::optional<std::uint64_t> GetTargetIdAt(const std::vector<TargetListItem>& items, int index);
