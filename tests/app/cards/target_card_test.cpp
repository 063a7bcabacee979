/*
 * Checks the texts and mode flags that DescribeTargetCard derives from a TargetCardInput, in
 * English and, for some texts, in Chinese. Disks() and Volumes() supply one fixed device list, and
 * the fixture hands it to the function through pointers in input_. Each test changes a few fields
 * of input_, calls the function again and compares the returned card. Tests that need a finished
 * analysis build a report with Analysis(), and that report has to outlive the calls that read it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/cards/target_card.h"

namespace {

using qorvex::DiskListItem;
using qorvex::VolumeListItem;

// The disk numbers 0 and 2 leave a gap, so disk 2 sits at index 1 and a mix-up of number and index
// shows. The stick gets no serial, which is what leads to "SN: Not reported" in the subtitle.
std::vector<DiskListItem> Disks() {
  DiskListItem system;
  system.disk_number = 0;
  system.name = L"Samsung SSD 980";
  system.serial = L"S64";
  system.size_bytes = 500107862016ull;
  system.sector_size = 512;
  system.bus_type = 17;
  DiskListItem stick;
  stick.disk_number = 2;
  stick.name = L"Generic Flash Disk";
  stick.size_bytes = 64ull << 30;
  stick.removable = true;
  stick.sector_size = 512;
  stick.bus_type = 7;
  return {system, stick};
}

// The order matters, because drive-letter mode selects by index: 0 is C:, 1 is E:, 2 is F:. E: and
// F: share disk 2, so a test can tell all volumes of a disk from a single one.
std::vector<VolumeListItem> Volumes() {
  VolumeListItem c;
  c.letter = L'C';
  c.label = L"Windows";
  c.file_system = L"NTFS";
  c.disk_number = 0;
  VolumeListItem e;
  e.letter = L'E';
  e.label = L"DATA";
  e.file_system = L"FAT32";
  e.disk_number = 2;
  e.removable = true;
  VolumeListItem f = e;
  f.letter = L'F';
  f.label = L"MORE";
  return {c, e, f};
}

// Builds a report with exactly one analysis, a FAT32 volume, whose entry list has one entry per
// offset. Empty offsets still give that one analysis, only without entries; a report without
// analyses has to be made by hand.
qorvex::PartitionAnalysisReport Analysis(std::vector<std::uint64_t> offsets, std::uint16_t sector,
                                         bool selected_volume = false) {
  qorvex::PartitionAnalysisReport report;
  report.selected_volume = selected_volume;
  qorvex::PartitionAnalysis p;
  for (std::uint64_t offset : offsets) {
    qorvex::PartitionEntry entry;
    entry.start_offset_bytes = offset;
    p.analysis.partitions.push_back(entry);
  }
  p.analysis.volume.type = qorvex::FileSystemKind::Fat32;
  p.analysis.volume.bytes_per_sector = sector;
  report.partitions.push_back(p);
  return report;
}

// input_ points into disks_ and volumes_ of the same object, so these must live as long as it
// does. GoogleTest makes a new fixture for each test, so changes to input_ do not reach the next
// one.
class TargetCardTest : public ::testing::Test {
 protected:
  TargetCardTest() : disks_(Disks()), volumes_(Volumes()) {
    input_.disks = &disks_;
    input_.volumes = &volumes_;
    input_.english = true;
    input_.system_letter = L'C';
  }
  std::vector<DiskListItem> disks_;
  std::vector<VolumeListItem> volumes_;
  TargetCardInput input_;
};

// selected_key keeps its default here. With neither mode flag set, physical disk is the mode that
// shows as checked.
TEST_F(TargetCardTest, NothingSelected) {
  const TargetCardTexts card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"No device selected");
  EXPECT_EQ(card.subtitle, L"Refresh devices or open an image.");
  EXPECT_EQ(card.badge, L"Select a target");
  EXPECT_EQ(card.volumes, L"Not read");
  EXPECT_EQ(card.partition_style, L"Not read");
  EXPECT_EQ(card.sector, L"Not read");
  EXPECT_EQ(card.size, L"\u2014");
  EXPECT_TRUE(card.physical_disk_checked);
  EXPECT_FALSE(card.drive_letter_checked);
  EXPECT_FALSE(card.image_checked);
  input_.english = false;
  const TargetCardTexts chinese = DescribeTargetCard(input_);
  EXPECT_EQ(chinese.title, L"尚未选择设备");
  EXPECT_EQ(chinese.badge, L"等待选择");
  EXPECT_EQ(chinese.volumes, L"未读取");
}

TEST_F(TargetCardTest, PhysicalDiskShowsAllItsLetters) {
  // In physical-disk mode the key is the disk number, not a list index: 2 finds the stick at index
  // 1, and its volumes are those whose disk_number is 2.
  input_.selected_key = 2;
  input_.selected_target_text = L"Disk 2: Generic Flash Disk  64.00 GiB [removable]";
  const TargetCardTexts card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"Generic Flash Disk");
  EXPECT_EQ(card.badge, L"Removable");
  EXPECT_EQ(card.subtitle, L"Disk 2 · USB · SN: Not reported");
  EXPECT_EQ(card.volumes, L"E: DATA FAT32 / F: MORE FAT32");
  EXPECT_EQ(card.sector, L"512 B");
  EXPECT_EQ(card.size, L"64.00 GiB");
  EXPECT_EQ(card.scope, L"All FAT32 / NTFS partitions");
  EXPECT_EQ(card.target_line, input_.selected_target_text);

  // Key 0 is a real disk, not an empty selection. It holds C:, the system letter set in the
  // fixture, and 500107862016 bytes / 2^30 gives 465.76 GiB.
  input_.selected_key = 0;
  EXPECT_EQ(DescribeTargetCard(input_).badge, L"System disk · read-only");
  EXPECT_EQ(DescribeTargetCard(input_).size, L"465.76 GiB");
}

TEST_F(TargetCardTest, DriveLetterShowsOnlyItsVolume) {
  input_.drive_letter_mode = true;
  // The title is reached in two steps: index 1 gives E:, and its disk_number 2 gives the stick.
  // Read as a disk number, 1 would match nothing in the list.
  input_.selected_key = 1;  // index of E:
  TargetCardTexts card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"Generic Flash Disk");
  EXPECT_EQ(card.volumes, L"E: DATA FAT32");
  EXPECT_EQ(card.scope, L"Selected drive volume");
  EXPECT_TRUE(card.drive_letter_checked);
  EXPECT_FALSE(card.physical_disk_checked);
  // An index beyond the letters names no disk.
  input_.selected_key = 7;
  card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"No device selected");
  input_.selected_key = kNoTargetSelected;
  EXPECT_EQ(DescribeTargetCard(input_).title, L"No device selected");
}

TEST_F(TargetCardTest, DiskNoLongerListedKeepsTheStartValues) {
  // The list holds only disks 0 and 2, as after a device was unplugged while still selected.
  input_.selected_key = 5;
  const TargetCardTexts card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"No device selected");
  EXPECT_EQ(card.sector, L"Not read");
  EXPECT_EQ(card.size, L"\u2014");
}

TEST_F(TargetCardTest, ImageModeAndItsAnalysedVolume) {
  input_.image_mode = true;
  input_.image_path = L"D:\\images\\stick.img";
  // 2^30 bytes, the smallest size that reads as 1.00 GiB exactly.
  input_.image_size = 1ull << 30;
  TargetCardTexts card = DescribeTargetCard(input_);
  EXPECT_EQ(card.title, L"stick.img");
  EXPECT_EQ(card.subtitle, L"D:\\images\\stick.img");
  EXPECT_EQ(card.badge, L"Read-only image");
  EXPECT_EQ(card.size, L"1.00 GiB");
  EXPECT_EQ(card.sector, L"Not read");
  EXPECT_EQ(card.target_line, L"D:\\images\\stick.img");
  EXPECT_TRUE(card.image_checked);
  EXPECT_FALSE(card.physical_disk_checked);
  EXPECT_FALSE(card.drive_letter_checked);

  // After an analysis: the analysed file system and the volume's sector.
  const qorvex::PartitionAnalysisReport report = Analysis({0}, 4096);
  input_.analysis_report = &report;
  input_.has_result = true;
  input_.report_language = qorvex::ReportLanguage::English;
  card = DescribeTargetCard(input_);
  EXPECT_EQ(card.volumes, L"FAT32");
  EXPECT_EQ(card.sector, L"4096 B");
  EXPECT_EQ(card.partition_style, L"Unpartitioned");
  // Not while busy, and not for a screening.
  input_.busy = true;
  // The report and has_result are still set, so busy alone must hide the analysed values.
  EXPECT_EQ(DescribeTargetCard(input_).sector, L"Not read");
  // Cleared first, so that the next check depends on the shown operation alone.
  input_.busy = false;
  input_.shown_operation = RunOperation::ScreenCapacity;
  EXPECT_EQ(DescribeTargetCard(input_).partition_style, L"Not read");
  // A failed size read shows the dash.
  input_.image_size = 0;
  EXPECT_EQ(DescribeTargetCard(input_).size, L"\u2014");
}

TEST_F(TargetCardTest, PartitionStyle) {
  struct StyleCase {
    const char* name;
    std::vector<std::uint64_t> offsets;
    const wchar_t* style;
  };
  // Only a single entry at offset 0 counts as unpartitioned. A second entry makes it MBR even when
  // the first starts at 0, and 1048576 is 1 MiB into the disk.
  const StyleCase cases[] = {
      {"one entry at offset 0", {0}, L"Unpartitioned"},
      {"one partition further in", {1048576}, L"MBR"},
      {"two partitions", {0, 1048576}, L"MBR"},
      {"empty entry list", {}, L"Not read"},
  };
  input_.selected_key = 2;
  input_.has_result = true;
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const qorvex::PartitionAnalysisReport report = Analysis(c.offsets, 512);
    // Has to be set in each pass, because report is destroyed at the end of the pass.
    input_.analysis_report = &report;
    EXPECT_EQ(DescribeTargetCard(input_).partition_style, c.style);
    // A physical disk keeps its mounted volumes and its own sector.
    EXPECT_EQ(DescribeTargetCard(input_).volumes, L"E: DATA FAT32 / F: MORE FAT32");
  }
  // No analysis at all, unlike the empty entry list above, where one analysis exists without
  // entries. Both give "Not read".
  qorvex::PartitionAnalysisReport none;
  input_.analysis_report = &none;
  EXPECT_EQ(DescribeTargetCard(input_).partition_style, L"Not read");
}

TEST_F(TargetCardTest, AnalysisScope) {
  // The two reports differ only in selected_volume, so a different scope on the report page comes
  // from that flag.
  const qorvex::PartitionAnalysisReport volume_run = Analysis({1048576}, 512, true);
  const qorvex::PartitionAnalysisReport disk_run = Analysis({1048576}, 512, false);
  struct ScopeCase {
    const char* name;
    ContentPage page;
    bool drive_letter_mode;
    bool image_mode;
    bool has_result;
    RunOperation shown;
    const qorvex::PartitionAnalysisReport* report;
    const wchar_t* scope;
  };
  // The rows set the stored run against the current mode to show which one wins. A screening
  // covers the entire device even when the report says volume_run; without a result the report
  // page falls back to the mode; image mode beats the drive letter; and the analysis page follows
  // the mode although volume_run is stored.
  const ScopeCase cases[] = {
      {"screening page", ContentPage::Screening, true, false, false, RunOperation::Analyze, nullptr,
       L"Entire device / image"},
      {"report of a screening", ContentPage::Report, true, false, true, RunOperation::ScreenCapacity, &volume_run,
       L"Entire device / image"},
      {"report of a volume run", ContentPage::Report, false, false, true, RunOperation::Analyze, &volume_run,
       L"Selected drive volume"},
      // The report page tells what the stored run covered, not the mode now.
      {"report of a disk run", ContentPage::Report, true, false, true, RunOperation::Analyze, &disk_run,
       L"All FAT32 / NTFS partitions"},
      {"report without result", ContentPage::Report, true, false, false, RunOperation::Analyze, nullptr,
       L"Selected drive volume"},
      {"analysis, drive letter", ContentPage::Analysis, true, false, false, RunOperation::Analyze, nullptr,
       L"Selected drive volume"},
      {"analysis, image", ContentPage::Analysis, true, true, false, RunOperation::Analyze, nullptr,
       L"All FAT32 / NTFS partitions"},
      {"analysis, physical disk", ContentPage::Analysis, false, false, true, RunOperation::Analyze, &volume_run,
       L"All FAT32 / NTFS partitions"},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.name);
    input_.page = c.page;
    input_.drive_letter_mode = c.drive_letter_mode;
    input_.image_mode = c.image_mode;
    input_.has_result = c.has_result;
    input_.shown_operation = c.shown;
    input_.analysis_report = c.report;
    EXPECT_EQ(DescribeTargetCard(input_).scope, c.scope);
  }
  // The other fields keep the values of the last row; the Screening page decides the scope
  // regardless of them.
  input_.english = false;
  input_.page = ContentPage::Screening;
  EXPECT_EQ(DescribeTargetCard(input_).scope, L"整个设备 / 镜像");
}

}  // namespace
