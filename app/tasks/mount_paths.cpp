/*
 * Formats a target's volumes with their mount points and splits NUL-separated lists into texts.
 */
#include "app/tasks/mount_paths.h"

std::wstring FormatMountPaths(const qorvex::CapacityTestTarget& target, const MountPointLister& list_mount_points) {
  std::wstring text;
  for (const std::wstring& volume : target.volume_paths) {
    std::wstring name = volume;
    // Only the name given to the lister gets the backslash; the text shows the volume path as
    // recorded.
    if (name.empty() || name.back() != L'\\') name += L'\\';
    std::vector<std::wstring> mount_points;
    if (!list_mount_points || !list_mount_points(name, &mount_points) || mount_points.empty()) continue;
    text += volume;
    text += L'\n';
    for (const std::wstring& mount_point : mount_points) {
      text += L"    ";
      text += mount_point;
      text += L'\n';
    }
  }
  return text;
}

std::vector<std::wstring> SplitMultiString(const wchar_t* buffer, std::size_t length) {
  std::vector<std::wstring> texts;
  if (buffer == nullptr) return texts;
  std::size_t start = 0;
  // An empty text ends the list, and length bounds it when no terminator comes: "C:\", NUL, "D:\",
  // NUL, NUL gives two texts.
  while (start < length && buffer[start] != L'\0') {
    std::size_t end = start;
    while (end < length && buffer[end] != L'\0') ++end;
    texts.emplace_back(buffer + start, end - start);
    start = end + 1;
  }
  return texts;
}
