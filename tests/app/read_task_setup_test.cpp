// What the window prepares for a read task, and the mount-path text of a
// screened disk.
#include <gtest/gtest.h>

#include "app/tasks/mount_paths.h"
#include "app/tasks/read_task_setup.h"
#include "tests/app/test_images.h"

namespace {

// Three choices are moved away from what a plain run uses, so that an option which ignores its
// check box is noticed.
TEST(ReadTaskSetup, OptionsFromTheCheckBoxes) {
  std::atomic<bool> cancel{false};
  ReadTaskChoices choices;
  choices.collect_file_list = true;
  choices.capacity_check = false;
  choices.integrity_check = false;
  choices.timeout_ms = 250;
  choices.cancel = &cancel;
  const qorvex::AnalyzeOptions analysis = BuildReadTaskOptions(choices);
  EXPECT_TRUE(analysis.collect_file_list);
  EXPECT_FALSE(analysis.capacity_screening);
  EXPECT_FALSE(analysis.check_integrity);
  EXPECT_EQ(analysis.read_timeout_ms, 250u);
  // The address itself is compared: the engine has to watch the caller's flag, since a copy would
  // never see a later cancel.
  EXPECT_EQ(analysis.cancel, &cancel);
  EXPECT_FALSE(analysis.progress) << "left to the worker";
  // Everything else keeps the engine's defaults.
  const qorvex::AnalyzeOptions defaults;
  // Compared with a default-constructed object and not with numbers, so the test holds when the
  // engine's defaults change.
  EXPECT_EQ(analysis.read_budget_bytes, defaults.read_budget_bytes);
  EXPECT_EQ(analysis.sample_file_data, defaults.sample_file_data);

  choices.operation = RunOperation::ScreenCapacity;
  // capacity_check is still false from above, so it is the operation that turns the sampling on
  // here.
  EXPECT_TRUE(BuildReadTaskOptions(choices).capacity_screening) << "a screening always samples";
}

TEST(ReadTaskSetup, ShownDiskOfAnImage) {
  // 3000 is no multiple of 512 (five sectors make 2560), so the check below shows that the size is
  // reported in bytes and not rounded to sectors.
  app_testing::TempImage image(L"sized.img", std::vector<std::uint8_t>(3000, 1));
  ASSERT_TRUE(image.written);
  const qorvex::DiskInfo disk = ShownDiskForImage(image.path, ImageFileSize(image.path));
  EXPECT_EQ(disk.device_path, image.path);
  EXPECT_EQ(disk.product, image.path);
  EXPECT_EQ(disk.vendor, L"Image");
  EXPECT_EQ(disk.logical_sector_size, 512u);
  EXPECT_EQ(disk.physical_sector_size, 0u);
  EXPECT_EQ(disk.size_bytes, 3000u);
  // A missing file gives size 0 and not an error, so the window can describe a target before the
  // run reports that it does not open.
  EXPECT_EQ(ImageFileSize(qorvex::testing::TempPath(L"absent.img")), 0u);
  EXPECT_EQ(ImageTargetDescription(L"D:\\a.img", false), L"镜像: D:\\a.img");
  EXPECT_EQ(ImageTargetDescription(L"D:\\a.img", true), L"Image: D:\\a.img");
}

TEST(ReadTaskSetup, ShownDiskOfAPhysicalDisk) {
  qorvex::DiskListItem listed;
  listed.disk_number = 2;
  listed.name = L"Example Stick";
  listed.serial = L"S2";
  listed.size_bytes = 8ull << 30;
  listed.removable = true;
  // Disk 2 stands at index 1 behind an empty entry, so the lookup has to go by disk number and not
  // by position.
  const qorvex::DiskInfo disk = ShownDiskForPhysicalDisk(2, {qorvex::DiskListItem{}, listed});
  EXPECT_EQ(disk.disk_number, 2u);
  EXPECT_EQ(disk.device_path, L"\\\\.\\PhysicalDrive2");
  EXPECT_EQ(disk.product, L"Example Stick");
  EXPECT_EQ(disk.serial, L"S2");
  EXPECT_EQ(disk.size_bytes, 8ull << 30);
  EXPECT_TRUE(disk.removable);
  // The disk list holds no sector size, so 0 stands for unknown until a run fills it in.
  EXPECT_EQ(disk.logical_sector_size, 0u);
  // A disk that is not in the list still gets its device path, which is derived from the number
  // alone.
  const qorvex::DiskInfo unlisted = ShownDiskForPhysicalDisk(9, {listed});
  EXPECT_EQ(unlisted.device_path, L"\\\\.\\PhysicalDrive9");
  EXPECT_TRUE(unlisted.product.empty());
}

TEST(MountPaths, OneLinePerVolumeAndItsMountPointsBelow) {
  qorvex::CapacityTestTarget target;
  // The first name lacks its trailing backslash and has to gain one before it is asked for and
  // printed.
  target.volume_paths = {L"\\\\?\\Volume{a}", L"\\\\?\\Volume{b}\\", L"\\\\?\\Volume{c}\\"};
  std::vector<std::wstring> asked;
  const std::wstring text = FormatMountPaths(target, [&asked](const std::wstring& name, std::vector<std::wstring>* out) {
    asked.push_back(name);
    if (name == L"\\\\?\\Volume{a}\\") *out = {L"E:\\", L"C:\\Mounts\\Stick\\"};
    // The volume c fails and b succeeds with an empty list. Neither gets a line, and the failure
    // does not discard the text already built for a.
    if (name == L"\\\\?\\Volume{c}\\") return false;
    return true;
  });
  EXPECT_EQ(text, L"\\\\?\\Volume{a}\n    E:\\\n    C:\\Mounts\\Stick\\\n");
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"\\\\?\\Volume{a}\\", L"\\\\?\\Volume{b}\\", L"\\\\?\\Volume{c}\\"}))
      << "each name asked with its trailing backslash";
  // Without volumes the lister is not called, so even a null one will do.
  EXPECT_TRUE(FormatMountPaths(qorvex::CapacityTestTarget{}, nullptr).empty());
}

TEST(MountPaths, SystemListsOfTexts) {
  const wchar_t list[] = L"E:\\\0C:\\Mounts\\\0\0";
  // The array has 17 elements, as the compiler adds one more null to the two written at the end.
  // Splitting has to stop at the first empty text and not return further empty entries.
  EXPECT_EQ(SplitMultiString(list, sizeof list / sizeof list[0]),
            (std::vector<std::wstring>{L"E:\\", L"C:\\Mounts\\"}));
  EXPECT_TRUE(SplitMultiString(L"\0", 1).empty());
  const wchar_t unterminated[] = {L'A', L':'};
  // No null at all: the given length has to end the last text, or the scan would run past the
  // array.
  EXPECT_EQ(SplitMultiString(unterminated, 2), (std::vector<std::wstring>{L"A:"}));
  std::vector<std::wstring> points;
  EXPECT_FALSE(ListVolumeMountPoints(L"\\\\?\\Volume{00000000-0000-0000-0000-000000000000}\\", &points));
}

}  // namespace
