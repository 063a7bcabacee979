// The mount-path text of a disk's volumes as recorded at screening time and
// shown in the write confirmation and the write report:
//   \\?\Volume{...}\        (a volume with mount points)
//       E:\                 (each mount point, four spaces in front)
// LF line ends; a volume without mount points contributes nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/records.h"

// Lists the mount points of one volume (its name ends with a backslash);
// false counts as no mount point.
using MountPointLister = std::function<bool(const std::wstring& volume_name, std::vector<std::wstring>* mount_points)>;

std::wstring FormatMountPaths(const qorvex::CapacityTestTarget& target, const MountPointLister& list_mount_points);

// The texts of a list of NUL-terminated texts ending in an empty one, within
// `length` characters.
std::vector<std::wstring> SplitMultiString(const wchar_t* buffer, std::size_t length);

// The system's mount points of a volume (GetVolumePathNamesForVolumeNameW).
bool ListVolumeMountPoints(const std::wstring& volume_name, std::vector<std::wstring>* mount_points);
