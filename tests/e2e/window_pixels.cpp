/*
 * Copies part of the screen into a 24-bit pixel buffer and measures brightness in it.
 * CaptureWindow passes the window's rectangle to CaptureScreenRect, so anything covering the
 * window is captured too. At and MeanLuminance then take coordinates relative to the captured
 * rectangle's top left corner.
 */
#include "tests/e2e/window_pixels.h"

#include <algorithm>
#include <cstring>

namespace e2e {

COLORREF WindowPixels::At(int x, int y) const {
  // Rows are stored bottom-up: with height 100, y = 0 reads row 99. The caller keeps x and y
  // inside the image.
  const std::size_t offset = static_cast<std::size_t>(height - 1 - y) * stride() + static_cast<std::size_t>(x) * 3;
  return RGB(bgr[offset + 2], bgr[offset + 1], bgr[offset]);
}

bool CaptureWindow(HWND window, WindowPixels* pixels) {
  RECT rect{};
  if (!::GetWindowRect(window, &rect)) return false;
  return CaptureScreenRect(rect, pixels);
}

bool CaptureScreenRect(const RECT& rect, WindowPixels* pixels) {
  pixels->width = rect.right - rect.left;
  pixels->height = rect.bottom - rect.top;
  if (pixels->width <= 0 || pixels->height <= 0) return false;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = pixels->width;
  info.bmiHeader.biHeight = pixels->height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool captured = false;
  if (bitmap != nullptr) {
    HGDIOBJ previous = ::SelectObject(memory, bitmap);
    captured = ::BitBlt(memory, 0, 0, pixels->width, pixels->height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    ::GdiFlush();
    // The bits belong to the bitmap, so they are copied out after the flush has finished the
    // batched drawing and before DeleteObject frees them.
    pixels->bgr.resize(static_cast<std::size_t>(pixels->stride()) * static_cast<std::size_t>(pixels->height));
    std::memcpy(pixels->bgr.data(), bits, pixels->bgr.size());
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return captured;
}

double MeanLuminance(const WindowPixels& pixels, const RECT& area, int margin) {
  // The margin shrinks the area on each side before clipping to the image: 10 to 20 with margin 2
  // covers 12 to 17.
  const int left = std::max(0, static_cast<int>(area.left) + margin);
  const int top = std::max(0, static_cast<int>(area.top) + margin);
  const int right = std::min(pixels.width, static_cast<int>(area.right) - margin);
  const int bottom = std::min(pixels.height, static_cast<int>(area.bottom) - margin);
  double sum = 0;
  long long count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const COLORREF c = pixels.At(x, y);
      // The weights add up to 1, so a mean stays within 0 to 255 and -1 can mark an area without
      // pixels.
      sum += 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c);
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : -1;
}

}  // namespace e2e
