/*
 * Checks the texts shown in result rows: size, offset and bus formatting, the nine device rows
 * built from a DiskInfo, and the selection of rows that count as issues. The formatters are tested
 * alone first, and the same size and bus forms reappear in the BuildDeviceRows expectations.
 * ExpectRows compares a whole row list by position, and other tests index rows by number, so
 * adding or reordering a device row affects both. The language is passed in explicitly, and
 * bilingual text puts Chinese before English.
 */
#include "report/result_rows.h"

#include <gtest/gtest.h>

#include "tests/report/sample_reports.h"

namespace qorvex {
namespace {

using State = ResultRowState;
constexpr auto kEn = ReportLanguage::English;
constexpr auto kZh = ReportLanguage::Chinese;
constexpr auto kBoth = ReportLanguage::Bilingual;

TEST(FormatSizeWithBytes, TwoDecimalsAndLocalizedUnit) {
  EXPECT_EQ(FormatSizeWithBytes(1610612736, kEn), L"1.50 GiB (1610612736 bytes)");
  EXPECT_EQ(FormatSizeWithBytes(1610612736, kZh), L"1.50 GiB (1610612736 字节)");
  // Both languages' unit inside the one pair of brackets.
  EXPECT_EQ(FormatSizeWithBytes(1073741824, kBoth), L"1.00 GiB (1073741824 字节 / bytes)");
  EXPECT_EQ(FormatSizeWithBytes(0, kEn), L"0.00 GiB (0 bytes)");
  // The largest value is one byte short of 17179869184 GiB and rounds up to it at two decimals.
  EXPECT_EQ(FormatSizeWithBytes(0xFFFFFFFFFFFFFFFFull, kEn), L"17179869184.00 GiB (18446744073709551615 bytes)");
}

TEST(FormatOffset, HexAndLbaOnlyWhenTheSectorSizeDivides) {
  // The LBA is added only when the division is exact: 1048576 / 512 = 2048, but 1000 leaves 488
  // over and gets none. Offset 0 counts as exact and gives LBA 0. A sector size of 0 must be
  // caught before dividing.
  struct Case {
    std::uint64_t bytes;
    std::uint32_t sector;
    const wchar_t* expected;
  } cases[] = {
      {1048576, 512, L"1048576 bytes / 0x100000 / LBA 2048"},
      {1000, 512, L"1000 bytes / 0x3E8"},
      {0, 512, L"0 bytes / 0x0 / LBA 0"},
      {4096, 0, L"4096 bytes / 0x1000"},
      {0xFFFFFFFFFFFFFFFFull, 4096, L"18446744073709551615 bytes / 0xFFFFFFFFFFFFFFFF"},
      {12288, 4096, L"12288 bytes / 0x3000 / LBA 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatOffset(c.bytes, c.sector), c.expected) << c.bytes;
}

TEST(BusTypeName, NamedBusesAndFallback) {
  struct Case {
    std::uint32_t bus;
    const wchar_t* english;
    const wchar_t* chinese;
  } cases[] = {
      {0, L"Not reported", L"未提供"}, {1, L"SCSI", L"SCSI"},    {3, L"ATA", L"ATA"},
      {7, L"USB", L"USB"},             {8, L"RAID", L"RAID"},    {11, L"SATA", L"SATA"},
      {12, L"SD", L"SD"},              {13, L"MMC", L"MMC"},     {14, L"Virtual", L"虚拟设备"},
      {17, L"NVMe", L"NVMe"},          {9, L"BusType 9", L"BusType 9"},
      {4294967295u, L"BusType 4294967295", L"BusType 4294967295"},
  };
  // Unnamed numbers keep their value in the text, so an unlisted bus such as 9 can still be
  // identified, and that text is the same in both languages.
  for (const Case& c : cases) {
    EXPECT_EQ(BusTypeName(c.bus, kEn), c.english) << c.bus;
    EXPECT_EQ(BusTypeName(c.bus, kZh), c.chinese) << c.bus;
  }
  EXPECT_EQ(BusTypeName(14, kBoth), L"虚拟设备 / Virtual");
}

struct Expected {
  const wchar_t* key;
  const wchar_t* item;
  const wchar_t* result;
  State state;
};

void ExpectRows(const std::vector<ResultRow>& rows, const std::vector<Expected>& expected, const wchar_t* group) {
  // Stops on a size mismatch, because the loop indexes both lists with the same i. It leaves only
  // this helper, not the calling test.
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, expected[i].key) << i;
    EXPECT_EQ(rows[i].group, group) << i;
    EXPECT_EQ(rows[i].item, expected[i].item) << i;
    EXPECT_EQ(rows[i].result, expected[i].result) << i;
    EXPECT_EQ(rows[i].state, expected[i].state) << i;
    // Device rows keep severity Warning even though they only inform. CollectIssueRows still drops
    // them, because it asks for State::Problem.
    EXPECT_EQ(rows[i].severity, Severity::Warning) << i;
  }
}

TEST(BuildDeviceRows, PhysicalDisk) {
  ExpectRows(BuildDeviceRows(testing::SampleDisk(), false, kEn),
             {
                 {L"device.number", L"Disk number", L"3", State::Information},
                 {L"device.path", L"Device / image path", L"\\\\.\\PhysicalDrive3", State::Information},
                 {L"device.model", L"Vendor / model", L"Kingmax Flash Disk", State::Information},
                 {L"device.serial", L"Serial", L"SN-0042", State::Information},
                 {L"device.size", L"Declared device size", L"7.50 GiB (8053063680 bytes)", State::Information},
                 {L"device.bus", L"Bus", L"USB", State::Information},
                 {L"device.logical_sector", L"Logical sector size", L"512 B", State::Information},
                 {L"device.physical_sector", L"Physical sector size", L"4096 B", State::Information},
                 {L"device.removable", L"Device type", L"Removable", State::Information},
             },
             L"Device");
}

// The number and physical sector rows are NotApplicable, but the bus row shows the same text with
// state Information. The path is also the product, so it appears again in the model row, and
// 33554432 / 1073741824 = 0.03125 prints as 0.03.
TEST(BuildDeviceRows, ImageIsNotApplicableWhereADeviceWouldAnswer) {
  DiskInfo image;
  image.device_path = L"C:\\images\\card.img";
  image.vendor = L"Image";
  image.product = L"C:\\images\\card.img";
  image.size_bytes = 33554432;
  ExpectRows(BuildDeviceRows(image, true, kEn),
             {
                 {L"device.number", L"Disk number", L"Not applicable (image)", State::NotApplicable},
                 {L"device.path", L"Device / image path", L"C:\\images\\card.img", State::Information},
                 {L"device.model", L"Vendor / model", L"Image C:\\images\\card.img", State::Information},
                 {L"device.serial", L"Serial", L"Not reported", State::Information},
                 {L"device.size", L"Image scope size", L"0.03 GiB (33554432 bytes)", State::Information},
                 {L"device.bus", L"Bus", L"Not applicable (image)", State::Information},
                 {L"device.logical_sector", L"Logical sector size", L"512 B", State::Information},
                 {L"device.physical_sector", L"Physical sector size", L"Not applicable (image)", State::NotApplicable},
                 {L"device.removable", L"Device type", L"Image file", State::Information},
             },
             L"Device");
}

TEST(BuildDeviceRows, EmptyDescriptorFieldsAreNotReported) {
  DiskInfo disk;  // no path, no texts, no size, no sector sizes
  // Zeroed explicitly: the image test leaves the logical size alone and still gets 512 B.
  disk.logical_sector_size = 0;
  disk.physical_sector_size = 0;
  // The number is set, yet its row says not reported, as does the device type row although
  // removable was left alone. In an otherwise empty descriptor neither value counts as an answer.
  disk.disk_number = 5;
  ExpectRows(BuildDeviceRows(disk, false, kZh),
             {
                 {L"device.number", L"磁盘编号", L"未提供", State::Information},
                 {L"device.path", L"设备或镜像路径", L"未提供", State::Information},
                 {L"device.model", L"厂商与型号", L"未提供", State::Information},
                 {L"device.serial", L"序列号", L"未提供", State::Information},
                 {L"device.size", L"设备声明容量", L"未提供", State::Information},
                 {L"device.bus", L"接口类型", L"未提供", State::Information},
                 {L"device.logical_sector", L"逻辑扇区大小", L"未提供", State::Information},
                 {L"device.physical_sector", L"物理扇区大小", L"未提供", State::Information},
                 {L"device.removable", L"设备类型", L"未提供", State::Information},
             },
             L"磁盘信息");
}

TEST(BuildDeviceRows, ModelFromVendorAndProduct) {
  struct Case {
    const wchar_t* vendor;
    const wchar_t* product;
    const wchar_t* expected;
  } cases[] = {
      {L"Acme", L"Stick", L"Acme Stick"},
      {L"", L"Stick", L"Stick"},
      {L"Acme", L"", L"Acme"},
      {L"", L"", L"Not reported"},
  };
  for (const Case& c : cases) {
    DiskInfo disk;
    disk.vendor = c.vendor;
    disk.product = c.product;
    // Index 2 is the model row. The parts are joined by one space only when both are present, so a
    // missing one leaves no stray space.
    EXPECT_EQ(BuildDeviceRows(disk, false, kEn)[2].result, c.expected);
  }
}

TEST(BuildDeviceRows, BilingualLabelsAndFixedDisk) {
  DiskInfo disk = testing::SampleDisk();
  disk.removable = false;
  const auto rows = BuildDeviceRows(disk, false, kBoth);
  EXPECT_EQ(rows[0].group, L"磁盘信息 / Device");
  EXPECT_EQ(rows[0].item, L"磁盘编号 / Disk number");
  EXPECT_EQ(rows[8].result, L"固定设备 / Fixed");
}

ResultRow Row(const wchar_t* key, State state, Severity severity) {
  ResultRow row;
  row.key = key;
  row.state = state;
  row.severity = severity;
  return row;
}

// Only rows in state Problem with a severity other than Info survive, so clear and inc drop out by
// state and info by severity. Errors move to the front, and rows of equal severity keep their
// input order: e1 before e2, w1 before w2. The unknown severity 7 is kept and listed after the
// warnings.
TEST(CollectIssueRows, KeepsProblemsAboveInfoWithErrorsFirstInStableOrder) {
  const std::vector<ResultRow> rows = {
      Row(L"w1", State::Problem, Severity::Warning), Row(L"info", State::Problem, Severity::Info),
      Row(L"e1", State::Problem, Severity::Error),   Row(L"clear", State::Clear, Severity::Error),
      Row(L"w2", State::Problem, Severity::Warning), Row(L"inc", State::Incomplete, Severity::Warning),
      Row(L"e2", State::Problem, Severity::Error),   Row(L"odd", State::Problem, static_cast<Severity>(7)),
  };
  std::vector<std::wstring> keys;
  for (const ResultRow& row : CollectIssueRows(rows)) keys.push_back(row.key);
  // The extra parentheses are needed because the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"e1", L"e2", L"w1", L"w2", L"odd"}));
  EXPECT_TRUE(CollectIssueRows({}).empty());
}

}  // namespace
}  // namespace qorvex
