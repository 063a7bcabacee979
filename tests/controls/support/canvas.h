// A 32-bit memory bitmap selected into a memory DC, for pixel checks.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace veltkit_testing {

// Gives drawing code a DC to paint on and lets a test read the result straight from memory. The
// constructor creates a DIB section, keeps the pointer to its pixels and fills them with the
// background; drawing then goes through dc(), while Fill and Pixel work on the memory itself. GDI
// may batch its calls, so both flush before they touch the bits. The object owns the DC and the
// bitmap, hence the deleted copies.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
    Fill(background);
  }
  ~Canvas() {
    // The original object goes back first, because a bitmap still selected into a DC can't be
    // deleted.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  bool ok() const { return dc_ != nullptr && bits_ != nullptr; }
  RECT rect() const { return {0, 0, width_, height_}; }

  void Fill(COLORREF color) {
    GdiFlush();
    // A COLORREF holds red in its low byte, the DIB holds blue there, so the bytes are swapped:
    // RGB(0x12, 0x34, 0x56) is stored as 0x00123456.
    const std::uint32_t value = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = value;
  }

  COLORREF Pixel(int x, int y) const {
    GdiFlush();
    // Rows are packed without padding, so on a canvas 10 wide the point (3, 2) is index 23; the
    // caller keeps x and y inside the bitmap.
    const std::uint32_t value = bits_[y * width_ + x];
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }

  // How many pixels of a rectangle have the colour.
  int Count(const RECT& area, COLORREF color) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += Pixel(x, y) == color ? 1 : 0;
    return count;
  }
  int CountAll(COLORREF color) const { return Count(rect(), color); }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

// One expected pixel.
struct Probe {
  int x;
  int y;
  COLORREF color;
};

inline void ExpectPixels(const Canvas& canvas, std::initializer_list<Probe> probes) {
  for (const Probe& probe : probes) {
    EXPECT_EQ(canvas.Pixel(probe.x, probe.y), probe.color) << "at (" << probe.x << ", " << probe.y << ")";
  }
}

}  // namespace veltkit_testing
