// The words of the target card of the Analysis, Screening and Report pages:
// what is selected (a physical disk, a drive letter's disk or an image), its
// kind, size and four facts (mounted volumes, partition style, logical
// sector, analysis scope), the target line and which mode segment is checked.
//
// The dialog's UpdateTargetCard fills a TargetCardInput (the selected item
// data of the target combo and its text, the image's size from
// GetFileAttributesExW or 0, GetSystemDriveLetter()), calls
// DescribeTargetCard and copies the texts into labels 1232 title, 1202
// subtitle, 1233 badge, 1236 volumes, 1238 partition style, 1240 sector, 1203
// size, 1204 scope and 1223 target line, and the checked states into the mode
// buttons 1102, 1103 and 1006.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/run_operation.h"
#include "app/layout/content_page.h"
#include "engine/core/records.h"

// The target combo's item data when nothing is selected.
inline constexpr std::uint64_t kNoTargetSelected = ~std::uint64_t{0};

struct TargetCardInput {
  ContentPage page = ContentPage::Analysis;
  bool english = false;
  bool busy = false;
  bool has_result = false;
  RunOperation shown_operation = RunOperation::Analyze;
  bool image_mode = false;
  std::wstring image_path;
  std::uint64_t image_size = 0;  // 0 when the file's size could not be read
  bool drive_letter_mode = false;
  // The target combo's selected item data: a disk number, or in drive-letter
  // mode an index into the drive letters.
  std::uint64_t selected_key = kNoTargetSelected;
  std::wstring selected_target_text;
  const std::vector<qorvex::DiskListItem>* disks = nullptr;
  const std::vector<qorvex::VolumeListItem>* volumes = nullptr;
  wchar_t system_letter = 0;
  const qorvex::PartitionAnalysisReport* analysis_report = nullptr;
  qorvex::ReportLanguage report_language = qorvex::ReportLanguage::Chinese;
};

struct TargetCardTexts {
  std::wstring title;
  std::wstring subtitle;
  std::wstring badge;
  std::wstring volumes;
  std::wstring partition_style;
  std::wstring sector;
  std::wstring size;
  std::wstring scope;
  std::wstring target_line;
  bool physical_disk_checked = false;
  bool drive_letter_checked = false;
  bool image_checked = false;
};

TargetCardTexts DescribeTargetCard(const TargetCardInput& input);
