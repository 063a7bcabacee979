// CImage: a DIB section with its pixels in reach (width, height, bits per
// pixel, pitch, bits), loaded from a PNG (or any format GDI+ decodes) through
// a stream.  A picture with an alpha channel loads as 32 bits per pixel with
// straight (not premultiplied) alpha; one without keeps 24 bits per pixel.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

class CImage {
public:
  CImage() = default;
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // A bottom-up DIB section of 1, 4, 8, 16, 24 or 32 bits per pixel, zeroed.
  // createAlphaChannel marks a 32-bit image as carrying alpha.
  BOOL Create(int width, int height, int bitsPerPixel, DWORD createAlphaChannel = 0);
  // Decodes a picture from the stream (the stream's position is where it starts).
  HRESULT Load(IStream* stream);
  HRESULT Load(LPCWSTR path);
  void Destroy();
  void Attach(HBITMAP bitmap);
  HBITMAP Detach();

  bool IsNull() const noexcept { return bitmap_ == nullptr; }
  int GetWidth() const noexcept { return width_; }
  int GetHeight() const noexcept { return height_; }
  int GetBPP() const noexcept { return bitsPerPixel_; }
  // Bytes from one row to the next; negative for a bottom-up image, whose
  // GetBits is the top row.
  int GetPitch() const noexcept { return pitch_; }
  void* GetBits() noexcept { return topRow_; }
  const void* GetBits() const noexcept { return topRow_; }
  void* GetPixelAddress(int x, int y) noexcept;
  bool HasAlphaChannel() const noexcept { return hasAlpha_; }
  operator HBITMAP() const noexcept { return bitmap_; }

  // A memory DC with the image selected (for drawing onto it); ReleaseDC ends it.
  HDC GetDC() const;
  void ReleaseDC() const;
  // Draws the image stretched into the rectangle (alpha blended when it has alpha).
  BOOL Draw(HDC target, const RECT& destination) const;

private:
  void ReadLayout();

  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 0;
  int pitch_ = 0;
  void* topRow_ = nullptr;
  bool hasAlpha_ = false;
  mutable HDC dc_ = nullptr;
  mutable HGDIOBJ previous_ = nullptr;
  mutable int dcUses_ = 0;
};
