/*
 * Hands the Windows directory and its reported length to DriveLetterOfDirectory for checking.
 */
#include "app/targets/target_list.h"
#include "framework/core/platform.h"

wchar_t GetSystemDriveLetter() {
  wchar_t directory[260] = {};
  const UINT length = ::GetWindowsDirectoryW(directory, 260);
  return DriveLetterOfDirectory(directory, length);
}
