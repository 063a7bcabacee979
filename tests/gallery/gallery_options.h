// What the gallery shows: its command line.
//   gallery.exe [light|dark] [96|144] [basic|lists] [--exit]
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "controls/theme/theme.h"

namespace gallery {

// The gallery's two pages (one page does not fit a 144-DPI screen).
enum class PageId {
  Basic,  // buttons, check boxes, information bars, fields, labels, progress, title bar, dialog
  Lists,  // navigation bar, list and header, combo box, vector icons, drawing primitives
};

struct Options {
  Veltkit::ThemeMode theme = Veltkit::ThemeMode::Light;
  UINT dpi = 96;
  PageId page = PageId::Basic;
  // Close once everything has been created and painted (a smoke run).
  bool exit_after_paint = false;
  std::wstring error;  // an argument that was not understood
};

Options ParseOptions(const std::vector<std::wstring>& arguments);

// The page's name on the command line and in the window title.
const wchar_t* PageName(PageId page);
const wchar_t* PageTitle(PageId page);

}  // namespace gallery
