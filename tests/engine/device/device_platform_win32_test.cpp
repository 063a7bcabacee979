// The device access against what Windows itself defines: the decoders read
// answers laid out with the system's own structures, and the platform's
// overlapped requests move bytes at 64-bit offsets of a scratch file (never a
// disk).
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/text.h"
#include "engine/device/device_descriptor.h"
#include "engine/device/device_io.h"
#include "engine/device/disk_volumes.h"
#include "engine/device/partition_layout.h"
#include "tests/support/fixtures.h"

namespace qorvex {
namespace {

// Copies the object representation, padding included, which is the form in which a control request
// delivers it. T must be trivially copyable for memcpy to be valid.
template <typename T>
std::vector<std::uint8_t> BytesOf(const T& value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// A head structure followed by its array, as variable-length answers come.
template <typename Head, typename Entry>
std::vector<std::uint8_t> Answer(const Head& head, std::size_t entries_offset, const std::vector<Entry>& entries) {
  // The size follows the entries really present, not a count in the head. VOLUME_DISK_EXTENTS has
  // its array at offset 8 and 24 bytes per extent, so two extents give 8 + 48 = 56 bytes.
  std::vector<std::uint8_t> bytes(entries_offset + entries.size() * sizeof(Entry), 0);
  // The system's head structures already contain one array element, so sizeof head reaches past
  // entries_offset. Copying it whole would overrun the vector when there are no entries, as in the
  // case without a partition table.
  std::memcpy(bytes.data(), &head, std::min(sizeof head, entries_offset));
  // An empty vector may return a null pointer from data(), which memcpy must not be given even for
  // a length of 0.
  if (!entries.empty()) std::memcpy(bytes.data() + entries_offset, entries.data(), entries.size() * sizeof(Entry));
  return bytes;
}

// The count in the head matches the entries given; a test that wants a false count patches the
// bytes afterwards.
std::vector<std::uint8_t> Layout(DWORD style, const std::vector<PARTITION_INFORMATION_EX>& entries) {
  DRIVE_LAYOUT_INFORMATION_EX head{};
  head.PartitionStyle = style;
  head.PartitionCount = static_cast<DWORD>(entries.size());
  return Answer(head, offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry), entries);
}

PARTITION_INFORMATION_EX Entry(PARTITION_STYLE style) {
  PARTITION_INFORMATION_EX entry{};
  entry.PartitionStyle = style;
  entry.StartingOffset.QuadPart = 1048576;
  entry.PartitionLength.QuadPart = 1048576;
  entry.PartitionNumber = 1;
  return entry;
}

// A type of 0 marks an unused slot of an MBR table, so such an entry is also flagged as not
// recognised. Only the type and the boot flag differ between the cases.
PARTITION_INFORMATION_EX MbrEntry(BYTE type, bool boot) {
  PARTITION_INFORMATION_EX entry = Entry(PARTITION_STYLE_MBR);
  entry.Mbr.PartitionType = type;
  entry.Mbr.BootIndicator = boot ? TRUE : FALSE;
  entry.Mbr.RecognizedPartition = type != 0 ? TRUE : FALSE;
  return entry;
}

PARTITION_INFORMATION_EX GptEntry(const GUID& type) {
  PARTITION_INFORMATION_EX entry = Entry(PARTITION_STYLE_GPT);
  entry.Gpt.PartitionType = type;
  entry.Gpt.PartitionId = GUID{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  return entry;
}

TEST(DeviceWin32Layouts, PartitionLayoutsOfTheSystemStructures) {
  const GUID efi = {0xC12A7328, 0xF81F, 0x11D2, {0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B}};
  const GUID storage_spaces = {0xE75CAF8F, 0xF680, 0x4CEE, {0xAF, 0xA3, 0xB0, 0x01, 0xE5, 0x6E, 0xFC, 0x2D}};
  const GUID basic_data = {0xEBD0A0A2, 0xB9E5, 0x4433, {0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7}};
  const std::wstring active = L"磁盘含活动启动分区或动态磁盘分区，拒绝整盘写入验证";
  const std::wstring topology = L"磁盘含 EFI 启动分区或不支持的存储拓扑，拒绝整盘写入验证";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> layout;
    std::wstring refusal;  // empty: accepted
  };
  // The head claims two partitions while the bytes hold one. The decoder must check the count
  // against the length of the answer before reading, or it would run past the end.
  std::vector<std::uint8_t> overcounted = Layout(PARTITION_STYLE_GPT, {GptEntry(basic_data)});
  reinterpret_cast<DRIVE_LAYOUT_INFORMATION_EX*>(overcounted.data())->PartitionCount = 2;
  // The active partition and the EFI partition come second in their rows, behind a harmless entry,
  // so the judgement has to go through the whole table. The unused slot in the first row must not
  // cause a refusal.
  const std::vector<Case> cases = {
      {"FAT32 stick", Layout(PARTITION_STYLE_MBR, {MbrEntry(PARTITION_FAT32_XINT13, false), MbrEntry(0, false)}), L""},
      {"active MBR partition", Layout(PARTITION_STYLE_MBR, {MbrEntry(PARTITION_IFS, false), MbrEntry(PARTITION_FAT32, true)}),
       active},
      {"dynamic disk", Layout(PARTITION_STYLE_MBR, {MbrEntry(PARTITION_LDM, false)}), active},
      {"basic GPT", Layout(PARTITION_STYLE_GPT, {GptEntry(basic_data)}), L""},
      {"EFI system partition", Layout(PARTITION_STYLE_GPT, {GptEntry(basic_data), GptEntry(efi)}), topology},
      {"Storage Spaces", Layout(PARTITION_STYLE_GPT, {GptEntry(storage_spaces)}), topology},
      {"no partition table", Layout(PARTITION_STYLE_RAW, {}), L""},
      {"count beyond the answer", overcounted, L"磁盘分区布局无效"},
  };
  for (const Case& c : cases) {
    std::wstring error;
    // The judge returns true exactly when the row expects no refusal, so one comparison covers
    // both outcomes. The text is compared only for refused layouts.
    EXPECT_EQ(JudgePartitionLayout(c.layout, &error), c.refusal.empty()) << c.name;
    if (!c.refusal.empty()) {
      EXPECT_EQ(error, c.refusal) << c.name;
    }
  }
}

TEST(DeviceWin32Layouts, VolumeExtentsOfTheSystemStructure) {
  // Builds one extent per listed disk. DiskNumber is followed by four bytes of padding and then
  // the 64-bit start, so a decoder with a wrong stride or offset would pick up other fields.
  auto extents = [](const std::vector<DWORD>& disks) {
    std::vector<DISK_EXTENT> entries;
    for (DWORD disk : disks) {
      DISK_EXTENT extent{};
      extent.DiskNumber = disk;
      extent.StartingOffset.QuadPart = 1048576;
      extent.ExtentLength.QuadPart = 0x7FFFFFFF00ll;  // nonzero high bytes next to the number
      entries.push_back(extent);
    }
    VOLUME_DISK_EXTENTS head{};
    head.NumberOfDiskExtents = static_cast<DWORD>(entries.size());
    return Answer(head, offsetof(VOLUME_DISK_EXTENTS, Extents), entries);
  };
  EXPECT_EQ(JudgeVolumeExtents(extents({3}), 3), ExtentVerdict::SingleExtent);
  EXPECT_EQ(JudgeVolumeExtents(extents({1}), 3), ExtentVerdict::NotOnDisk);
  // One extent on disk 3 is enough to matter, but the volume also lives on disk 0, so it is a
  // verdict of its own. Disks 0 and 1 together never touch disk 3 and count as not on it, however
  // many extents there are.
  EXPECT_EQ(JudgeVolumeExtents(extents({0, 3}), 3), ExtentVerdict::MultiExtent);
  EXPECT_EQ(JudgeVolumeExtents(extents({0, 1}), 3), ExtentVerdict::NotOnDisk);
}

TEST(DeviceWin32Layouts, DescriptorAnswersOfTheSystemStructures) {
  STORAGE_DEVICE_NUMBER number{};
  number.DeviceType = FILE_DEVICE_DISK;
  number.DeviceNumber = 3;
  number.PartitionNumber = 0xFFFFFFFFu;
  EXPECT_TRUE(IsDiskNumberAnswer(BytesOf(number), 3));
  EXPECT_FALSE(IsDiskNumberAnswer(BytesOf(number), 4));
  // The number still matches, so this refusal rests on the device type alone.
  number.DeviceType = FILE_DEVICE_CD_ROM;
  EXPECT_FALSE(IsDiskNumberAnswer(BytesOf(number), 3));

  GET_LENGTH_INFORMATION length_info{};
  // 64 GiB has zeros in its low 32 bits, so a decoder that dropped the high half would return 0.
  length_info.Length.QuadPart = 64ll << 30;
  std::uint64_t length = 0;
  ASSERT_TRUE(DecodeDiskLength(BytesOf(length_info), &length));
  EXPECT_EQ(length, 64ull << 30);

  // The descriptor with its texts behind it, as the storage stack answers.
  const std::string texts = std::string("Qorvex  \0Stick   \0" "1.00\0" "0001\0", 28);
  // The offsets count from the start of the descriptor: the texts begin at 0, 9, 18 and 23 behind
  // the head and end at 28. Vendor and product are padded with blanks to eight characters, each
  // followed by a zero byte.
  STORAGE_DEVICE_DESCRIPTOR head{};
  head.Version = sizeof head;
  head.Size = static_cast<DWORD>(sizeof head + texts.size());
  head.RemovableMedia = TRUE;
  head.VendorIdOffset = sizeof head;
  head.ProductIdOffset = sizeof head + 9;
  head.ProductRevisionOffset = sizeof head + 18;
  head.SerialNumberOffset = sizeof head + 23;
  head.BusType = BusTypeUsb;
  std::vector<std::uint8_t> descriptor = BytesOf(head);
  descriptor.insert(descriptor.end(), texts.begin(), texts.end());

  STORAGE_DESCRIPTOR_HEADER header{};
  header.Version = sizeof head;
  // The header announces the length of the whole descriptor, texts included. The decoded size must
  // equal that of the assembled bytes, not that of the fixed structure.
  header.Size = head.Size;
  std::uint32_t size = 0;
  ASSERT_TRUE(DecodeDescriptorSize(BytesOf(header), &size));
  EXPECT_EQ(size, descriptor.size());

  EXPECT_TRUE(IsUsbDescriptor(descriptor));
  std::wstring model;
  std::wstring serial;
  DescribeDevice(descriptor, &model, &serial);
  // The padding is trimmed and a single blank joins vendor and product. The revision 1.00 does not
  // appear in the model.
  EXPECT_EQ(model, L"Qorvex Stick");
  EXPECT_EQ(serial, L"0001");
  for (STORAGE_BUS_TYPE bus : {BusTypeAta, BusTypeSata, BusTypeSd, BusTypeNvme, BusTypeScsi}) {
    // Just the bus type is overwritten; RemovableMedia stays TRUE. A removable device on another
    // bus must still not pass for a USB one.
    reinterpret_cast<STORAGE_DEVICE_DESCRIPTOR*>(descriptor.data())->BusType = bus;
    EXPECT_FALSE(IsUsbDescriptor(descriptor)) << bus;
  }

  STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR alignment{};
  alignment.Version = sizeof alignment;
  alignment.Size = sizeof alignment;
  alignment.BytesPerCacheLine = 64;
  alignment.BytesOffsetForCacheAlignment = 32;  // not a sector field
  alignment.BytesPerLogicalSector = 512;
  alignment.BytesPerPhysicalSector = 4096;
  SectorSizes sectors;
  ASSERT_TRUE(DecodeSectorSizes(BytesOf(alignment), 1048576, &sectors));
  EXPECT_EQ(sectors.logical, 512u);
  EXPECT_EQ(sectors.physical, 4096u);
  // The other fields keep the values accepted a moment ago, so the nonzero sector alignment offset
  // alone causes the refusal.
  alignment.BytesOffsetForSectorAlignment = 512;
  EXPECT_FALSE(DecodeSectorSizes(BytesOf(alignment), 1048576, &sectors));
}

// Overlapped requests of the system's platform on a scratch file that the
// test made; offsets above 4 GiB show that the high half of the offset goes
// into the request.
class DeviceWin32PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::TempPath(L"overlapped.bin");
    // OpenExisting does not create a file, so it has to be written first. Its 8192 zero bytes also
    // serve as the background that a misdirected write would disturb.
    ASSERT_TRUE(testing::WriteFileBytes(path_, std::vector<std::uint8_t>(8192, 0)));
    file_ = PlatformHandle(platform_, platform_.OpenExisting(path_, win32::kGenericRead | win32::kGenericWrite,
                                                             win32::kFileShareRead,
                                                             win32::kFlagOverlapped | win32::kFlagWriteThrough));
    ASSERT_TRUE(file_.Valid()) << platform_.LastError();
    options_.io_timeout_ms = 30000;
  }
  void TearDown() override {
    // The handle does not share deletion, so Windows would refuse to remove the file while it is
    // open.
    file_.Close();
    testing::RemoveFile(path_);
  }

  // Runs one request from start to finish. The request object and the caller's bytes must both
  // stay alive until WaitOverlapped returns, as the system uses them until then. If no request can
  // be made, the error text is left as it was.
  bool Transfer(bool write, std::uint64_t offset, std::vector<std::uint8_t>* bytes, std::wstring* error) {
    std::unique_ptr<AsyncRequest> request = platform_.NewRequest(offset);
    if (!request) return false;
    const auto length = static_cast<std::uint32_t>(bytes->size());
    // With overlapped I/O a false result can mean either a failure or a request still running, so
    // it is not judged here but handed to the wait.
    const bool at_once = write ? platform_.StartWrite(file_.Get(), *request, bytes->data(), length)
                               : platform_.StartRead(file_.Get(), *request, bytes->data(), length);
    std::uint32_t transferred = 0;
    if (!WaitOverlapped(platform_, file_.Get(), *request, at_once, options_, &transferred, error, nullptr)) return false;
    EXPECT_EQ(transferred, length);
    return true;
  }

  // Declared before file_, which closes through this platform. Members are destroyed in reverse
  // order, so the reference is still there when the handle goes.
  IDevicePlatform& platform_ = SystemDevicePlatform();
  std::wstring path_;
  PlatformHandle file_;
  CapacityWriteOptions options_;
};

TEST_F(DeviceWin32PlatformTest, RequestsReachTheirSixtyFourBitOffset) {
  // This is 4294971296, whose low 32 bits are 4096. A lost high half would put the data inside the
  // original zeros of the file, where the last read looks for it.
  const std::uint64_t high_offset = (1ull << 32) + 4096;
  std::vector<std::uint8_t> written(4096);
  // The pattern starts with 1, 8, 15 and so differs from both the zeros of the file and the 0xEE
  // of the read buffer.
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::wstring error;
  ASSERT_TRUE(Transfer(true, high_offset, &written, &error)) << WideToUtf8(error);
  ASSERT_TRUE(platform_.FlushBuffers(file_.Get()));

  std::vector<std::uint8_t> back(4096, 0xEE);
  ASSERT_TRUE(Transfer(false, high_offset, &back, &error)) << WideToUtf8(error);
  EXPECT_EQ(back, written);
  // Without the high half the bytes would have landed at 4096.
  std::vector<std::uint8_t> low(4096, 0xEE);
  ASSERT_TRUE(Transfer(false, 4096, &low, &error)) << WideToUtf8(error);
  EXPECT_EQ(low, std::vector<std::uint8_t>(4096, 0));
}

TEST_F(DeviceWin32PlatformTest, FailureKeepsItsCodeAndAFreshRequestIsNotSignalled) {
  std::unique_ptr<AsyncRequest> request = platform_.NewRequest(0);
  ASSERT_TRUE(request);
  EXPECT_EQ(platform_.WaitRequest(*request, 0), win32::kWaitTimeout) << "a manual-reset event made unsignalled";
  request.reset();

  // A read behind the end of the file fails with the end-of-file code, which
  // stays in the last-error value for the caller.
  std::vector<std::uint8_t> beyond(512);
  std::wstring error;
  // Offset 8 GiB lies far behind the 8192 bytes of the file. Transfer destroys its request on
  // returning, so the check that follows also shows that this cleanup does not overwrite the
  // last-error value.
  EXPECT_FALSE(Transfer(false, 1ull << 33, &beyond, &error));
  EXPECT_EQ(platform_.LastError(), static_cast<std::uint32_t>(ERROR_HANDLE_EOF)) << WideToUtf8(error);
  EXPECT_NE(error.find(FormatWin32Error(ERROR_HANDLE_EOF)), std::wstring::npos) << WideToUtf8(error);

  // Closing a handle leaves the code of the failure before it.
  platform_.SetLastErrorCode(1234);
  // TearDown closes the same handle object again, so Close must accept one that is already closed.
  file_.Close();
  EXPECT_EQ(platform_.LastError(), 1234u);
}

TEST(DeviceWin32System, SeedsComeFromTheSystemGenerator) {
  IDevicePlatform& platform = SystemDevicePlatform();
  std::uint64_t first = 0;
  std::uint64_t second = 0;
  ASSERT_TRUE(platform.GenerateRandom(&first, sizeof first));
  ASSERT_TRUE(platform.GenerateRandom(&second, sizeof second));
  // Two independent 64-bit values agree once in 2^64 draws, so equality here would in practice
  // mean that the generator repeats itself or leaves the buffer unfilled.
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace qorvex
