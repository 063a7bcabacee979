// The volumes a whole-disk overwrite must never touch: the one holding the
// Windows directory, the one holding this program and every page file's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/device/device_platform.h"

namespace qorvex {

// The path rule for protected files: a leading "\??\" (page-file names carry
// it) is removed; then only a drive-letter path ("X:\" or "X:/") or a path
// that begins with two backslashes can be mapped to a volume.
bool NormalizeProtectedPath(std::wstring_view path, std::wstring* normalized);

// The volume GUID name (with its trailing backslash) of a file path; empty
// for a file on a remote volume.
bool VolumeOfPath(IDevicePlatform& platform, const std::wstring& path, std::wstring* volume, std::wstring* error);

// The volume names of the Windows directory, the program file and every page
// file, in that order (duplicates stay).
bool CollectProtectedVolumes(IDevicePlatform& platform, std::vector<std::wstring>* out, std::wstring* error);

}  // namespace qorvex
