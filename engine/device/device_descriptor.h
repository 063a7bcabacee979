// What an open disk says about itself: its number, length, bus, sector sizes
// and alignment, model and serial.  The judgements over the answered bytes are
// pure functions; ReadDeviceDescriptor asks the device and applies them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/bytes.h"
#include "engine/core/records.h"
#include "engine/device/device_platform.h"
#include "engine/device/disk_identity.h"

namespace qorvex {

// STORAGE_DEVICE_NUMBER (12 bytes): a disk (FILE_DEVICE_DISK) with the expected number.
bool IsDiskNumberAnswer(ByteSpan answer, std::uint32_t disk_number);

// GET_LENGTH_INFORMATION (8 bytes): the length when it is above 0 as a signed number.
bool DecodeDiskLength(ByteSpan answer, std::uint64_t* length);

// STORAGE_DESCRIPTOR_HEADER (8 bytes): the full descriptor's size, from 40 to 1 MiB.
bool DecodeDescriptorSize(ByteSpan answer, std::uint32_t* size);

// STORAGE_DEVICE_DESCRIPTOR: the bus type at byte 28 is USB.
bool IsUsbDescriptor(ByteSpan descriptor);

struct SectorSizes {
  std::uint32_t logical = 0;
  std::uint32_t physical = 0;
};

// STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR (28 bytes): logical and physical sizes
// that are powers of two with 512 <= logical <= physical <= 65536, sectors
// that start at offset 0, and a disk length that is whole logical sectors.
bool DecodeSectorSizes(ByteSpan answer, std::uint64_t disk_length, SectorSizes* sizes);

// A descriptor text at a byte offset: empty for offset 0, an offset past the
// descriptor or a text without its NUL; otherwise the UTF-8 bytes up to the
// NUL with trailing spaces (U+0020 only) cut.
std::wstring DescriptorStringTrimmed(ByteSpan descriptor, std::uint32_t offset);

// The model ("vendor product", the space kept when the vendor is empty) and
// the serial of a descriptor.
void DescribeDevice(ByteSpan descriptor, std::wstring* model, std::wstring* serial);

// Number, length, bus, sector sizes, model and serial of an open disk into
// `out`; the identity and the number fill the rest, the volume list is not
// touched.  With options every request has their time limit and cancellation,
// without them the default time limit.
bool ReadDeviceDescriptor(IDevicePlatform& platform, NativeHandle device, const DiskIdentity& identity,
                          std::uint32_t disk_number, CapacityTestTarget* out, std::wstring* error,
                          const CapacityWriteOptions* options);

}  // namespace qorvex
