// What the gallery shows: its command line.
//   gallery.exe [light|dark] [96|144] [--exit]
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "controls/theme/theme.h"

namespace gallery {

struct Options {
  Veltkit::ThemeMode theme = Veltkit::ThemeMode::Light;
  UINT dpi = 96;
  // Close once everything has been created and painted (a smoke run).
  bool exit_after_paint = false;
  std::wstring error;  // an argument that was not understood
};

Options ParseOptions(const std::vector<std::wstring>& arguments);

}  // namespace gallery
