/*
 * Identifies an opened disk through a fixed series of control requests and fills a
 * CapacityTestTarget only if it is a USB disk with acceptable sector sizes. Each answer is first
 * cut to the bytes really returned and then passed to a small decoder that checks its length and
 * values. The decoders touch no device, so they work on any byte span. The first failed check ends
 * the series.
 */
#include "engine/device/device_descriptor.h"

#include <array>
#include <vector>

#include "engine/capacity/write_limits.h"
#include "engine/core/text.h"
#include "engine/device/device_io.h"

namespace qorvex {

namespace {

// Field offsets of the structures the storage stack answers with.
constexpr std::size_t kDeviceNumberBytes = 12;  // STORAGE_DEVICE_NUMBER
constexpr std::size_t kLengthBytes = 8;         // GET_LENGTH_INFORMATION
constexpr std::size_t kHeaderBytes = 8;         // STORAGE_DESCRIPTOR_HEADER {Version, Size}
// Bounds the buffer that ReadDeviceDescriptor allocates, because the size comes from the device's
// answer.
constexpr std::uint32_t kDescriptorMaxBytes = 1048576;
constexpr std::size_t kAlignmentBytes = 28;  // STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR
constexpr std::size_t kLogicalSectorField = 16;
constexpr std::size_t kPhysicalSectorField = 20;
// The last field: 24 plus 4 bytes gives the 28 of kAlignmentBytes.
constexpr std::size_t kSectorAlignmentField = 24;

// The answered part of a buffer; nothing when the system claims more bytes
// than the buffer holds.
ByteSpan Answered(const std::uint8_t* buffer, std::size_t size, std::uint32_t returned) {
  // An empty span fails the length checks of the decoders, so an impossible count is rejected
  // without a separate error path.
  return returned <= size ? ByteSpan(buffer, returned) : ByteSpan();
}

// STORAGE_PROPERTY_QUERY {PropertyId, QueryType, AdditionalParameters[1]}.
std::array<std::uint8_t, 12> PropertyQuery(std::uint32_t property_id) {
  std::array<std::uint8_t, 12> query{};
  for (int i = 0; i < 4; ++i) {
    // Lowest byte first: a property id of 0x0102 is stored as 02 01 00 00. The last four bytes of
    // the query stay zero.
    query[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(property_id >> (8 * i));
    query[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(win32::kPropertyStandardQuery >> (8 * i));
  }
  return query;
}

}  // namespace

// The device type is checked along with the number, because a number alone does not show that the
// answer comes from a disk.
bool IsDiskNumberAnswer(ByteSpan answer, std::uint32_t disk_number) {
  return answer.size() >= kDeviceNumberBytes && ReadLe32(answer, 0) == win32::kFileDeviceDisk &&
         ReadLe32(answer, 4) == disk_number;
}

bool DecodeDiskLength(ByteSpan answer, std::uint64_t* length) {
  if (answer.size() < kLengthBytes) return false;
  // Windows reports the length as a signed number. Zero and negative values are refused, and the
  // output stays untouched.
  const auto value = static_cast<std::int64_t>(ReadLe64(answer, 0));
  if (value <= 0) return false;
  *length = static_cast<std::uint64_t>(value);
  return true;
}

bool DecodeDescriptorSize(ByteSpan answer, std::uint32_t* size) {
  if (answer.size() < kHeaderBytes) return false;
  const std::uint32_t value = ReadLe32(answer, 4);
  // Too small a size could not hold the fixed fields read later; too large a one would drive the
  // allocation.
  if (value < win32::kDescriptorMinBytes || value > kDescriptorMaxBytes) return false;
  *size = value;
  return true;
}

bool IsUsbDescriptor(ByteSpan descriptor) {
  return descriptor.size() >= win32::kDescriptorMinBytes &&
         ReadLe32(descriptor, win32::kDescriptorBusTypeField) == win32::kBusTypeUsb;
}

bool DecodeSectorSizes(ByteSpan answer, std::uint64_t disk_length, SectorSizes* sizes) {
  if (answer.size() < kAlignmentBytes) return false;
  const std::uint32_t logical = ReadLe32(answer, kLogicalSectorField);
  const std::uint32_t physical = ReadLe32(answer, kPhysicalSectorField);
  // A non-zero value means that sector boundaries are shifted against the start of the disk, and
  // such a disk is refused.
  if (ReadLe32(answer, kSectorAlignmentField) != 0) return false;
  // The sizes are judged together with the disk length, and the outputs are set only after this
  // passes.
  if (!WithinWriteLimits({disk_length, logical, physical, std::nullopt, std::nullopt})) return false;
  sizes->logical = logical;
  sizes->physical = physical;
  return true;
}

// Offset 0 stands for a string the device does not supply. A string that runs to the end of the
// span without a zero byte is dropped whole, not cut. Only trailing spaces are removed.
std::wstring DescriptorStringTrimmed(ByteSpan descriptor, std::uint32_t offset) {
  if (offset == 0 || offset >= descriptor.size()) return {};
  std::size_t end = offset;
  while (end < descriptor.size() && descriptor[end] != 0) ++end;
  if (end == descriptor.size()) return {};
  std::wstring text =
      Utf8ToWide(std::string_view(reinterpret_cast<const char*>(descriptor.data()) + offset, end - offset));
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

// Reads the string offsets from the descriptor itself. An offset field beyond its end reads as 0
// and so yields an empty string.
void DescribeDevice(ByteSpan descriptor, std::wstring* model, std::wstring* serial) {
  *model = DescriptorStringTrimmed(descriptor, ReadLe32(descriptor, win32::kDescriptorVendorOffsetField)) + L" " +
           DescriptorStringTrimmed(descriptor, ReadLe32(descriptor, win32::kDescriptorProductOffsetField));
  *serial = DescriptorStringTrimmed(descriptor, ReadLe32(descriptor, win32::kDescriptorSerialOffsetField));
}

// Each request gets its own answer buffer, and the decoder behind each || runs only when the
// request succeeded. The caller's target is written at the very end, so a failure leaves it
// unchanged.
bool ReadDeviceDescriptor(IDevicePlatform& platform, NativeHandle device, const DiskIdentity& identity,
                          std::uint32_t disk_number, CapacityTestTarget* out, std::wstring* error,
                          const CapacityWriteOptions* options) {
  if (out == nullptr) return FailWithText(error, L"ReadDeviceDescriptor: target 为空");

  // A device that stopped answering keeps the text that says so.
  bool unresponsive = false;
  // Returns false either way; the flag only decides whether the error text is replaced by the one
  // for this step.
  auto fail = [&](const wchar_t* text) { return unresponsive ? false : FailWithText(error, text); };

  std::uint8_t number[kDeviceNumberBytes] = {};
  std::uint32_t returned = 0;
  if (!IoctlWithTimeout(platform, device, win32::kIoctlStorageGetDeviceNumber, nullptr, 0, number, sizeof number,
                        &returned, error, options, &unresponsive) ||
      !IsDiskNumberAnswer(Answered(number, sizeof number, returned), disk_number)) {
    return fail(L"目标磁盘号或设备类型已经变化");
  }

  std::uint8_t length_answer[kLengthBytes] = {};
  std::uint64_t length = 0;
  // Cleared before each request so that no count from the previous one carries over.
  returned = 0;
  if (!IoctlWithTimeout(platform, device, win32::kIoctlDiskGetLengthInfo, nullptr, 0, length_answer,
                        sizeof length_answer, &returned, error, options, &unresponsive) ||
      !DecodeDiskLength(Answered(length_answer, sizeof length_answer, returned), &length)) {
    return fail(L"无法可靠获取目标磁盘声明容量");
  }

  const auto device_query = PropertyQuery(win32::kStorageDeviceProperty);
  std::uint8_t header[kHeaderBytes] = {};
  std::uint32_t descriptor_size = 0;
  returned = 0;
  // Asks for the header alone first, since it states how long the full descriptor is. The second
  // request uses that size.
  if (!IoctlWithTimeout(platform, device, win32::kIoctlStorageQueryProperty, device_query.data(),
                        static_cast<std::uint32_t>(device_query.size()), header, sizeof header, &returned, error,
                        options, &unresponsive) ||
      !DecodeDescriptorSize(Answered(header, sizeof header, returned), &descriptor_size)) {
    return fail(L"无法可靠获取磁盘设备描述");
  }

  std::vector<std::uint8_t> descriptor(descriptor_size, 0);
  returned = 0;
  if (!IoctlWithTimeout(platform, device, win32::kIoctlStorageQueryProperty, device_query.data(),
                        static_cast<std::uint32_t>(device_query.size()), descriptor.data(), descriptor_size,
                        &returned, error, options, &unresponsive) ||
      returned < win32::kDescriptorMinBytes || returned > descriptor_size) {
    return fail(L"读取磁盘设备描述失败");
  }
  // Drops the zero-filled tail, so the string lookups below are bounded by what the device
  // returned and not by the size it announced.
  descriptor.resize(returned);

  // Comes before the sector query, so a disk on another bus is refused with this reason whatever
  // its sector sizes are.
  if (!IsUsbDescriptor(descriptor)) return FailWithText(error, L"写入验证仅允许 USB 磁盘");

  const auto alignment_query = PropertyQuery(win32::kStorageAccessAlignmentProperty);
  std::uint8_t alignment[kAlignmentBytes] = {};
  SectorSizes sectors;
  returned = 0;
  if (!IoctlWithTimeout(platform, device, win32::kIoctlStorageQueryProperty, alignment_query.data(),
                        static_cast<std::uint32_t>(alignment_query.size()), alignment, sizeof alignment, &returned,
                        error, options, &unresponsive) ||
      !DecodeSectorSizes(Answered(alignment, sizeof alignment, returned), length, &sectors)) {
    return fail(L"无法确认设备扇区大小或对齐要求，拒绝写入验证");
  }

  // From here on nothing can be refused. The identity fields are copied from the caller's record;
  // the remaining values come from the answers checked above.
  out->disk_number = disk_number;
  out->device_path = identity.device_path;
  out->device_instance_id = identity.device_instance_id;
  out->arrival_time = identity.arrival_time;
  DescribeDevice(descriptor, &out->model, &out->serial);
  out->declared_bytes = length;
  out->logical_sector_size = sectors.logical;
  out->physical_sector_size = sectors.physical;
  return true;
}

}  // namespace qorvex
