/*
 * Joins the two 32-bit halves of the size in a file's attributes, with no handle to close.
 */
#include "app/tasks/read_task_setup.h"
#include "framework/core/platform.h"

std::uint64_t ImageFileSize(const std::wstring& image_path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(image_path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
