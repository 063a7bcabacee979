// The pure judgements behind the write-safety checks, over answers laid out
// as the storage stack returns them.
#include <gtest/gtest.h>

#include "engine/device/device_descriptor.h"
#include "engine/device/disk_identity.h"
#include "engine/device/disk_volumes.h"
#include "engine/device/partition_layout.h"
#include "engine/device/protected_volumes.h"
#include "engine/device/raw_device_test_access.h"
#include "tests/support/bytes_writer.h"
#include "tests/support/ioctl_buffers.h"

namespace qorvex {
namespace {

using namespace qorvex::testing;

// These two texts live at namespace scope because the case table keeps bare pointers into them
// through c_str(); they must outlive the table and stay unmodified.
const std::wstring kActiveOrDynamic = L"磁盘含活动启动分区或动态磁盘分区，拒绝整盘写入验证";
const std::wstring kEfiOrTopology = L"磁盘含 EFI 启动分区或不支持的存储拓扑，拒绝整盘写入验证";

struct LayoutCase {
  const char* name;
  std::vector<std::uint8_t> layout;
  const wchar_t* refusal;  // null: accepted
};

// Runs whole layout answers through JudgePartitionLayout and checks both the verdict and the exact
// refusal text, since several refusals differ in nothing but their text.
TEST(DevicePartitionLayout, JudgesEveryStyleAndEntry) {
  std::vector<std::uint8_t> short_count = MbrLayoutBytes({{0x0C, false}});
  PutLe32(short_count, 4, 2);  // claims two entries, holds one
  std::vector<std::uint8_t> unknown_style = RawLayoutBytes();
  // The style is the 32-bit field at offset 0. MBR, GPT and RAW are 0, 1 and 2, so 3 is the first
  // value without a meaning.
  PutLe32(unknown_style, 0, 3);
  std::vector<std::uint8_t> mixed = GptLayoutBytes({kBasicDataType});
  PutLe32(mixed, 48, 2);  // a RAW-style entry holding an EFI type is not examined
  const auto efi = GuidFromText(kEfiSystemType);
  // The head takes 48 bytes and the GPT type lies 32 bytes into an entry, so the EFI type is
  // written from byte 80 on. The entry's own style field, at byte 48, decides whether those bytes
  // count.
  for (std::size_t i = 0; i < efi.size(); ++i) mixed[48 + 32 + i] = efi[i];

  // The boot flag refuses a disk even on a slot of type 0, while slots that are empty and not
  // bootable are harmless. The cut head is 47 bytes, one short of the 48 that must be there before
  // style and count are judged.
  const std::vector<LayoutCase> cases = {
      {"plain MBR", MbrLayoutBytes({{0x0C, false}, {0x07, false}, {0, false}, {0, false}}), nullptr},
      {"empty MBR slots", MbrLayoutBytes({{0, false}, {0, false}, {0, false}, {0, false}}), nullptr},
      {"no partition table", RawLayoutBytes(), nullptr},
      {"basic GPT", GptLayoutBytes({kBasicDataType, kMsReservedType}), nullptr},
      {"active MBR", MbrLayoutBytes({{0x0C, false}, {0x07, true}}), kActiveOrDynamic.c_str()},
      {"empty but bootable slot", MbrLayoutBytes({{0, true}}), kActiveOrDynamic.c_str()},
      {"dynamic MBR", MbrLayoutBytes({{0x42, false}}), kActiveOrDynamic.c_str()},
      {"EFI GPT", GptLayoutBytes({kBasicDataType, kEfiSystemType}), kEfiOrTopology.c_str()},
      {"LDM metadata", GptLayoutBytes({kLdmMetadataType}), kEfiOrTopology.c_str()},
      {"LDM data", GptLayoutBytes({kLdmDataType}), kEfiOrTopology.c_str()},
      {"Storage Spaces", GptLayoutBytes({kStorageSpacesType}), kEfiOrTopology.c_str()},
      {"entry of another style", mixed, nullptr},
      {"head cut short", std::vector<std::uint8_t>(47, 0), L"磁盘分区布局不完整"},
      {"count beyond the answer", short_count, L"磁盘分区布局无效"},
      {"unknown layout style", unknown_style, L"磁盘分区布局无效"},
  };
  for (const LayoutCase& c : cases) {
    // The marker text shows that an accepted layout leaves the caller's error string alone;
    // starting from an empty string would hide a stray clear.
    std::wstring error = L"untouched";
    const bool accepted = JudgePartitionLayout(c.layout, &error);
    EXPECT_EQ(accepted, c.refusal == nullptr) << c.name;
    EXPECT_EQ(error, c.refusal ? c.refusal : L"untouched") << c.name;
  }
}

// An entry takes 144 bytes, so a count of 0xFFFFFFFF would need about 618 GB, a product that does
// not fit in 32 bits. The count is checked against the answer's length even for the RAW style,
// which is otherwise accepted.
TEST(DevicePartitionLayout, CountNearTheTopDoesNotOverflow) {
  std::vector<std::uint8_t> layout = RawLayoutBytes();
  PutLe32(layout, 4, 0xFFFFFFFFu);
  std::wstring error;
  EXPECT_FALSE(JudgePartitionLayout(layout, &error));
  EXPECT_EQ(error, L"磁盘分区布局无效");
}

// Each extent is written as disk number, offset and length, and disk 3 is the one asked about. A
// volume counts as SingleExtent only if its sole extent is there; with a second extent anywhere it
// becomes MultiExtent as long as one of them touches disk 3. A volume spread over disks 0 and 1 is
// NotOnDisk, so it does not stand in the way.
TEST(DeviceVolumeExtents, JudgesTheDiskExtents) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> extents;
    ExtentVerdict verdict;
  };
  std::vector<std::uint8_t> overlong = VolumeExtentsBytes({{3, 0, 512}});
  // The count at offset 0 now says two extents where the answer holds one. That is Invalid,
  // whereas an answer too short for its head is Incomplete.
  PutLe32(overlong, 0, 2);
  const std::vector<Case> cases = {
      {"one extent on the disk", VolumeExtentsBytes({{3, 0, 1048576}}), ExtentVerdict::SingleExtent},
      {"on another disk", VolumeExtentsBytes({{0, 0, 1048576}}), ExtentVerdict::NotOnDisk},
      {"spanned onto the disk", VolumeExtentsBytes({{0, 0, 512}, {3, 0, 512}}), ExtentVerdict::MultiExtent},
      {"two extents on the disk", VolumeExtentsBytes({{3, 0, 512}, {3, 4096, 512}}), ExtentVerdict::MultiExtent},
      {"spanned over other disks", VolumeExtentsBytes({{0, 0, 512}, {1, 0, 512}}), ExtentVerdict::NotOnDisk},
      {"no extent", VolumeExtentsBytes({}), ExtentVerdict::Invalid},
      {"count beyond the answer", overlong, ExtentVerdict::Invalid},
      {"head cut short", std::vector<std::uint8_t>(7, 0), ExtentVerdict::Incomplete},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeVolumeExtents(c.extents, 3), c.verdict) << c.name;
}

// Windows numbers devices separately for each device type, so a CD-ROM drive (type 2) and a disk
// (type 7) can both be number 3. The type therefore has to match as well as the number.
TEST(DeviceDescriptor, DeviceNumberMustBeTheExpectedDisk) {
  EXPECT_TRUE(IsDiskNumberAnswer(DeviceNumberBytes(7, 3), 3));
  EXPECT_FALSE(IsDiskNumberAnswer(DeviceNumberBytes(7, 4), 3));
  EXPECT_FALSE(IsDiskNumberAnswer(DeviceNumberBytes(2, 3), 3));  // a CD-ROM
  std::vector<std::uint8_t> cut = DeviceNumberBytes(7, 3);
  // A full answer has 12 bytes. With 11 the type and the disk number are still readable, but the
  // answer is refused as a whole.
  cut.resize(11);
  EXPECT_FALSE(IsDiskNumberAnswer(cut, 3));
}

// The length is a signed 64-bit value in the Windows structure, so a set top bit means a negative
// length and not a huge disk.
TEST(DeviceDescriptor, LengthMustBePositive) {
  std::uint64_t length = 0;
  EXPECT_TRUE(DecodeDiskLength(LengthBytes(1048576), &length));
  EXPECT_EQ(length, 1048576u);
  EXPECT_FALSE(DecodeDiskLength(LengthBytes(0), &length));
  EXPECT_FALSE(DecodeDiskLength(LengthBytes(0x8000000000000000ull), &length));  // negative as signed
  std::vector<std::uint8_t> cut = LengthBytes(512);
  cut.resize(7);
  EXPECT_FALSE(DecodeDiskLength(cut, &length));
}

// The size is reported by the device and is bounded on both sides: 40 and 1048576 are still
// accepted, 39 and 1048577 are not.
TEST(DeviceDescriptor, HeaderSizeFrom40To1MiB) {
  auto header = [](std::uint32_t size) {
    std::vector<std::uint8_t> bytes(8, 0);
    // The first field is the version, the second the size. Only the second varies, so header(39)
    // is refused although its version field still says 40.
    PutLe32(bytes, 0, 40);
    PutLe32(bytes, 4, size);
    return bytes;
  };
  std::uint32_t size = 0;
  EXPECT_TRUE(DecodeDescriptorSize(header(40), &size));
  EXPECT_EQ(size, 40u);
  EXPECT_TRUE(DecodeDescriptorSize(header(1048576), &size));
  EXPECT_FALSE(DecodeDescriptorSize(header(39), &size));
  EXPECT_FALSE(DecodeDescriptorSize(header(1048577), &size));
  EXPECT_FALSE(DecodeDescriptorSize(std::vector<std::uint8_t>(7, 0), &size));
}

// Bus type 7 is USB. The vendor, product and serial texts are the same for every bus, so the bus
// type alone decides.
TEST(DeviceDescriptor, OnlyTheUsbBusPasses) {
  EXPECT_TRUE(IsUsbDescriptor(StorageDescriptorBytes("V", "P", "S", 7)));
  // SCSI, ATA, SATA, SD, NVMe.
  for (std::uint32_t bus : {1u, 3u, 11u, 12u, 17u}) {
    EXPECT_FALSE(IsUsbDescriptor(StorageDescriptorBytes("V", "P", "S", bus))) << bus;
  }
}

// Accepted sizes are powers of two with a logical size of at least 512 and a physical size from
// the logical one up to 65536. The alignment offset must be 0 and the length a whole number of
// sectors.
TEST(DeviceDescriptor, SectorSizesAndAlignment) {
  struct Case {
    std::uint32_t logical;
    std::uint32_t physical;
    std::uint32_t alignment_offset;
    std::uint64_t length;
    bool accepted;
  };
  // The 768/1536 case uses a length of 1536 * 64, which divides evenly by both sizes, so the
  // refusal comes from the sizes themselves and not from a remainder. The last case is the
  // opposite: good sizes, but 512 bytes left over after whole 4096-byte sectors.
  const std::vector<Case> cases = {
      {512, 512, 0, 1048576, true},    {512, 4096, 0, 1048576, true},  {4096, 4096, 0, 1048576, true},
      {512, 65536, 0, 1048576, true},  {4096, 512, 0, 1048576, false}, {512, 131072, 0, 1048576, false},
      {256, 512, 0, 1048576, false},   {0, 512, 0, 1048576, false},    {768, 1536, 0, 1536 * 64, false},
      {512, 4096, 3584, 1048576, false}, {4096, 4096, 0, 1048576 + 512, false},
  };
  for (const Case& c : cases) {
    SectorSizes sizes;
    EXPECT_EQ(DecodeSectorSizes(AccessAlignmentBytes(c.logical, c.physical, c.alignment_offset), c.length, &sizes),
              c.accepted)
        << c.logical << "/" << c.physical << " offset " << c.alignment_offset << " length " << c.length;
    // The decoded sizes are compared on success only; what a refusal leaves in them is not
    // promised.
    if (c.accepted) {
      EXPECT_EQ(sizes.logical, c.logical);
      EXPECT_EQ(sizes.physical, c.physical);
    }
  }
  std::vector<std::uint8_t> cut = AccessAlignmentBytes(512, 512);
  // The full descriptor has 28 bytes, so this one lacks the last byte of its final field, the
  // alignment offset.
  cut.resize(27);
  SectorSizes sizes;
  EXPECT_FALSE(DecodeSectorSizes(cut, 1048576, &sizes));
}

// Leading spaces are kept and trailing ones go, for vendor and product separately before they are
// joined with one space: "  Qorvex  " and the product text give "  Qorvex Stick" plus U+00E9. The
// bytes C3 A9 show that the texts are read as UTF-8.
TEST(DeviceDescriptor, TextsAreTrimmedAtTheEndOnly) {
  const std::vector<std::uint8_t> descriptor = StorageDescriptorBytes("  Qorvex  ", "Stick\xC3\xA9  ", "0001 ", 7);
  std::wstring model;
  std::wstring serial;
  DescribeDevice(descriptor, &model, &serial);
  EXPECT_EQ(model, std::wstring(L"  Qorvex Stick") + wchar_t(0xE9));
  EXPECT_EQ(serial, L"0001");

  // An empty vendor keeps the separating space.
  DescribeDevice(StorageDescriptorBytes("", "Stick", "", 7), &model, &serial);
  EXPECT_EQ(model, L" Stick");
  EXPECT_EQ(serial, L"");
}

TEST(DeviceDescriptor, TextOffsetsOutsideOrUnterminatedGiveNothing) {
  std::vector<std::uint8_t> descriptor(40, 0);
  // The text fills bytes 40 to 45 and the vector ends there, so a reader that looks for the NUL
  // without a limit would run past the buffer. Offset 0 means that the descriptor has no such
  // text, and the vector's size is the first offset outside it.
  PutBytes(descriptor, 40, "VENDOR");  // no NUL before the end
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, 40), L"");
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, 0), L"");
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, static_cast<std::uint32_t>(descriptor.size())), L"");
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, 0xFFFFFFFFu), L"");
  // With the terminator in place the same offset gives the text. Offset 43 points into its middle
  // and gives the rest from there, since a start offset need not be the beginning of a word.
  descriptor.push_back(0);
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, 40), L"VENDOR");
  EXPECT_EQ(DescriptorStringTrimmed(descriptor, 43), L"DOR");
}

TEST(DeviceProtectedPaths, OnlyDriveLetterAndUncFormsMap) {
  struct Case {
    const wchar_t* path;
    const wchar_t* normalized;  // null: refused
  };
  const std::vector<Case> cases = {
      {L"C:\\Windows", L"C:\\Windows"},
      {L"C:/Tools/sorvader.exe", L"C:/Tools/sorvader.exe"},
      {L"\\??\\D:\\pagefile.sys", L"D:\\pagefile.sys"},
      {L"\\\\server\\share\\sorvader.exe", L"\\\\server\\share\\sorvader.exe"},
      {L"\\\\?\\Volume{1}\\pagefile.sys", L"\\\\?\\Volume{1}\\pagefile.sys"},
      {L"C:pagefile.sys", nullptr},
      {L"pagefile.sys", nullptr},
      {L"\\Windows", nullptr},
      {L"\\??D:\\pagefile.sys", nullptr},
      {L"", nullptr},
  };
  for (const Case& c : cases) {
    std::wstring normalized;
    EXPECT_EQ(NormalizeProtectedPath(c.path, &normalized), c.normalized != nullptr);
    if (c.normalized) {
      EXPECT_EQ(normalized, c.normalized);
    }
  }
}

// A consistent target from which the tests below change one thing at a time. Its serial mixes
// upper and lower case so that a case change is visible, and its size is whole in sectors of 512
// as well as 4096.
CapacityTestTarget SampleTarget() {
  CapacityTestTarget target;
  target.disk_number = 3;
  target.device_path = L"\\\\?\\usbstor#disk&ven_qorvex#0001#{53f56307-b6bf-11d0-94f2-00a0c91efb8b}";
  target.device_instance_id = L"USBSTOR\\DISK&VEN_QORVEX\\0001";
  target.model = L"Qorvex Stick";
  target.serial = L"AbC1";
  target.declared_bytes = 1048576;
  target.logical_sector_size = 512;
  target.physical_sector_size = 512;
  target.volume_paths = {L"\\\\?\\Volume{a0}\\", L"\\\\?\\Volume{b0}\\"};
  target.arrival_time = 133600000000000000ull;
  return target;
}

// Windows treats device paths, instance ids and volume names without regard to case, so another
// spelling is still the same device. Model and serial are data read from the device and must match
// exactly.
TEST(DeviceTargetIdentity, SameTargetIgnoresCaseOnlyOfPathsAndIds) {
  const CapacityTestTarget base = SampleTarget();
  EXPECT_TRUE(SameTarget(base, base));

  CapacityTestTarget upper = base;
  upper.device_path = L"\\\\?\\USBSTOR#DISK&VEN_QORVEX#0001#{53F56307-B6BF-11D0-94F2-00A0C91EFB8B}";
  upper.device_instance_id = L"usbstor\\disk&ven_qorvex\\0001";
  upper.volume_paths = {L"\\\\?\\VOLUME{A0}\\", L"\\\\?\\volume{b0}\\"};
  EXPECT_TRUE(SameTarget(base, upper));

  struct Change {
    const char* name;
    void (*apply)(CapacityTestTarget&);
  };
  // Each entry changes one field, so a comparison that forgets that field fails under its name. An
  // arrival time that differs by a single unit is enough, which catches a stick that was pulled
  // out and put back.
  const std::vector<Change> changes = {
      {"disk number", [](CapacityTestTarget& t) { t.disk_number = 4; }},
      {"interface path", [](CapacityTestTarget& t) { t.device_path += L"x"; }},
      {"instance id", [](CapacityTestTarget& t) { t.device_instance_id = L"USBSTOR\\DISK&VEN_QORVEX\\0002"; }},
      {"model case", [](CapacityTestTarget& t) { t.model = L"QORVEX STICK"; }},
      {"serial case", [](CapacityTestTarget& t) { t.serial = L"abc1"; }},
      {"declared size", [](CapacityTestTarget& t) { t.declared_bytes += 512; }},
      {"logical sector", [](CapacityTestTarget& t) { t.logical_sector_size = 4096; }},
      {"physical sector", [](CapacityTestTarget& t) { t.physical_sector_size = 4096; }},
      {"arrival (re-plugged)", [](CapacityTestTarget& t) { t.arrival_time += 1; }},
      {"a volume more", [](CapacityTestTarget& t) { t.volume_paths.push_back(L"\\\\?\\Volume{c0}\\"); }},
      {"a volume less", [](CapacityTestTarget& t) { t.volume_paths.pop_back(); }},
      {"another volume", [](CapacityTestTarget& t) { t.volume_paths[1] = L"\\\\?\\Volume{b1}\\"; }},
  };
  for (const Change& change : changes) {
    CapacityTestTarget other = base;
    change.apply(other);
    EXPECT_FALSE(SameTarget(base, other)) << change.name;
    // Both directions are tried because a comparison that walks just the first volume list would
    // miss an extra volume in the second.
    EXPECT_FALSE(SameTarget(other, base)) << change.name;
  }
}

TEST(DeviceTargetIdentity, CaseFoldingIsOrdinalAndEndsAtNul) {
  EXPECT_TRUE(EqualsIgnoreCase(L"Volume{AB}", L"vOLUME{ab}"));
  EXPECT_FALSE(EqualsIgnoreCase(L"Volume", L"Volume "));
  // Only ASCII letters fold: the C run time's default locale.
  EXPECT_FALSE(EqualsIgnoreCase(std::wstring(1, wchar_t(0xC9)), std::wstring(1, wchar_t(0xE9))));
  // The length 5 puts the NUL and the 'x' inside the string. Comparison stops at the NUL, so what
  // follows it does not count.
  EXPECT_TRUE(EqualsIgnoreCase(std::wstring(L"abc\0x", 5), L"ABC"));
  EXPECT_TRUE(LessIgnoringCase(L"\\\\?\\Volume{A0}", L"\\\\?\\volume{b0}"));
  EXPECT_FALSE(LessIgnoringCase(L"b", L"A"));
  // '_' (0x5F) lies between the upper and lower letters: letters fold to
  // lower case, so it sorts before every letter.
  EXPECT_TRUE(LessIgnoringCase(L"_", L"A"));
  EXPECT_FALSE(LessIgnoringCase(L"A", L"_"));
}

TEST(DeviceTestParameters, BoundsOfTheConfirmedTargetAndOptions) {
  // The unchanged target and options must pass first; otherwise the refusals below would prove
  // nothing. The overwrite confirmation is set here, and the remaining options keep their
  // defaults, which are thereby shown to be valid.
  CapacityWriteOptions options;
  options.confirmed_overwrite = true;
  const CapacityTestTarget target = SampleTarget();
  EXPECT_TRUE(ValidTestParameters(target, options));

  struct Case {
    const char* name;
    void (*target)(CapacityTestTarget&);
    void (*options)(CapacityWriteOptions&);
    bool accepted;
  };
  // Fillers for the side a case leaves alone. They capture nothing, so like the other lambdas they
  // convert to the plain function pointers in Case.
  auto none_t = [](CapacityTestTarget&) {};
  auto none_o = [](CapacityWriteOptions&) {};
  // The limits are inclusive: blocks up to 16777216 bytes, time-outs from 100 to 600000 ms,
  // physical sectors up to 65536 bytes. A block of 1537 bytes is one byte more than three sectors
  // and is refused.
  const std::vector<Case> cases = {
      {"no interface path", [](CapacityTestTarget& t) { t.device_path.clear(); }, none_o, false},
      {"no instance id", [](CapacityTestTarget& t) { t.device_instance_id.clear(); }, none_o, false},
      {"no arrival time", [](CapacityTestTarget& t) { t.arrival_time = 0; }, none_o, false},
      {"no size", [](CapacityTestTarget& t) { t.declared_bytes = 0; }, none_o, false},
      {"logical 768", [](CapacityTestTarget& t) { t.logical_sector_size = 768; t.physical_sector_size = 768; }, none_o, false},
      {"logical 256", [](CapacityTestTarget& t) { t.logical_sector_size = 256; }, none_o, false},
      {"physical below logical", [](CapacityTestTarget& t) { t.logical_sector_size = 4096; }, none_o, false},
      {"physical 131072", [](CapacityTestTarget& t) { t.physical_sector_size = 131072; }, none_o, false},
      {"physical 65536", [](CapacityTestTarget& t) { t.physical_sector_size = 65536; }, none_o, true},
      {"size not whole sectors", [](CapacityTestTarget& t) { t.declared_bytes += 1; }, none_o, false},
      {"block 16 MiB", none_t, [](CapacityWriteOptions& o) { o.block_bytes = 16777216; }, true},
      {"block 16 MiB + a sector", none_t, [](CapacityWriteOptions& o) { o.block_bytes = 16777216 + 512; }, false},
      {"block below a sector", none_t, [](CapacityWriteOptions& o) { o.block_bytes = 256; }, false},
      {"block not whole sectors", none_t, [](CapacityWriteOptions& o) { o.block_bytes = 1536 + 1; }, false},
      {"time-out 99", none_t, [](CapacityWriteOptions& o) { o.io_timeout_ms = 99; }, false},
      {"time-out 100", none_t, [](CapacityWriteOptions& o) { o.io_timeout_ms = 100; }, true},
      {"time-out 600000", none_t, [](CapacityWriteOptions& o) { o.io_timeout_ms = 600000; }, true},
      {"time-out 600001", none_t, [](CapacityWriteOptions& o) { o.io_timeout_ms = 600001; }, false},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case keep one change from leaking into the next.
    CapacityTestTarget t = target;
    CapacityWriteOptions o = options;
    c.target(t);
    c.options(o);
    EXPECT_EQ(ValidTestParameters(t, o), c.accepted) << c.name;
  }
}

// The arguments are offset, length, device size, sector size and whether a buffer is given. Offset
// and length must both be multiples of the sector size.
TEST(DeviceTestParameters, TransferRangeInsideWholeSectors) {
  const std::uint64_t size = 1048576;
  EXPECT_TRUE(ValidTransferRange(size - 512, 512, size, 512, true));  // the last sector
  EXPECT_FALSE(ValidTransferRange(size, 512, size, 512, true));       // one sector further
  // An empty transfer needs no buffer and may stand exactly at the end of the device, but not
  // beyond it.
  EXPECT_TRUE(ValidTransferRange(size, 0, size, 512, false));
  EXPECT_FALSE(ValidTransferRange(size + 512, 0, size, 512, false));
  EXPECT_FALSE(ValidTransferRange(100, 512, size, 512, true));
  EXPECT_FALSE(ValidTransferRange(0, 100, size, 512, true));
  EXPECT_FALSE(ValidTransferRange(0, 512, size, 512, false));  // no buffer
  // The device is 32 MiB here so that the 16 MiB limit on one transfer is what decides, not the
  // end of the device.
  EXPECT_TRUE(ValidTransferRange(0, 16777216, 33554432, 512, true));
  EXPECT_FALSE(ValidTransferRange(0, 16777216 + 512, 33554432, 512, true));
  // The length is 2^64 - 512, so offset plus length wraps to 0, and a check on that sum alone
  // would find the range inside the device.
  EXPECT_FALSE(ValidTransferRange(512, UINT64_MAX - 511, size, 512, true));
}

}  // namespace
}  // namespace qorvex
