// What the screen shows of a window, read from outside the program.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

// A window's pixels as the screen shows them: 24-bit rows, bottom-up, each
// padded to four bytes, blue-green-red (the layout of a BMP file).
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;

  int stride() const { return (width * 3 + 3) & ~3; }
  // The pixel at (x, y) from the window's top-left corner.
  COLORREF At(int x, int y) const;
};

bool CaptureWindow(HWND window, WindowPixels* pixels);
// The pixels of a rectangle of the screen.
bool CaptureScreenRect(const RECT& rect, WindowPixels* pixels);

// The mean luminance (0 to 255) of the pixels at least `margin` pixels
// inside the rectangle (window coordinates).
double MeanLuminance(const WindowPixels& pixels, const RECT& area, int margin = 2);

}  // namespace e2e
