// The partition-layout judgement of a disk that is to be overwritten: no
// active or dynamic-disk MBR partition, no EFI, LDM or Storage Spaces GPT
// partition.
#pragma once

#include <string>

#include "engine/core/bytes.h"
#include "engine/core/records.h"
#include "engine/device/device_platform.h"

namespace qorvex {

// Judges the answered bytes of IOCTL_DISK_GET_DRIVE_LAYOUT_EX
// (DRIVE_LAYOUT_INFORMATION_EX); false with the refusal's text.
bool JudgePartitionLayout(ByteSpan layout, std::wstring* error);

// Reads the layout of an open disk and judges it.
bool CheckPartitionLayout(IDevicePlatform& platform, NativeHandle device, std::wstring* error,
                          const CapacityWriteOptions* options);

}  // namespace qorvex
