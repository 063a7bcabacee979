/*
 * Keeps a picture as a DIB section whose pixels can be read directly, fills it from a stream
 * through GDI+, and draws it with GDI. Create and Attach both end in ReadLayout, which derives
 * size, pitch and top row from the bitmap itself, and Load decodes into a bitmap made by Create.
 * GetDC and ReleaseDC count their uses of one shared memory DC, so the calls must balance. Destroy
 * returns everything to the empty state and is the first step of each of the ways to fill the
 * image.
 */
#include "framework/gdi/image.h"

#include <cstring>
#include <mutex>
#include <shlwapi.h>

// GDI+'s C++ headers want min and max as functions or macros of their own.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

namespace {

// The image class's own GDI+ session, started on first use and shut down at
// process exit.  Other parts of the program may hold sessions of their own;
// GDI+ counts them.
class ImageGdiplus {
public:
  static bool Started() {
    // The local static is built once, even when several threads arrive together. A failed start is
    // remembered too, so later calls return false without trying again.
    static ImageGdiplus session;
    return session.started_;
  }

private:
  ImageGdiplus() {
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~ImageGdiplus() {
    // Only a successful start yields a token that may be shut down.
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

}  // namespace

CImage::~CImage() { Destroy(); }

// The old image goes first, so it is lost even when the arguments are then rejected.
BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD createAlphaChannel) {
  Destroy();
  if (width <= 0 || height <= 0) return FALSE;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
      bitsPerPixel != 32) {
    return FALSE;
  }
  // BITMAPINFO itself has room for one colour only. This layout puts 256 behind the header, enough
  // for 8 bits per pixel.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;  // bottom-up
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
  info.header.biCompression = BI_RGB;
  if (bitsPerPixel <= 8) {
    // A grey ramp, so that an indexed image is something sensible to look at.
    const int entries = 1 << bitsPerPixel;
    for (int i = 0; i < entries; ++i) {
      // Spreads the levels evenly from 0 to 255. With 4 bits there are 16 entries in steps of 17,
      // and with 1 bit just 0 and 255.
      const BYTE level = static_cast<BYTE>(i * 255 / (entries - 1));
      info.colors[i] = RGBQUAD{level, level, level, 0};
    }
  }
  void* bits = nullptr;
  HBITMAP made = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (made == nullptr) return FALSE;
  bitmap_ = made;
  ReadLayout();
  // Set after Destroy has cleared it, and only for 32 bits, as Draw reads a fourth byte in each
  // pixel when this is true.
  hasAlpha_ = bitsPerPixel == 32 && createAlphaChannel != 0;
  return TRUE;
}

void CImage::ReadLayout() {
  DIBSECTION section{};
  // A bitmap that isn't a DIB section fills only the smaller BITMAP part. It stays attached, but
  // with zero sizes and no reachable pixels.
  if (::GetObjectW(bitmap_, sizeof(section), &section) != sizeof(section)) {
    width_ = height_ = bitsPerPixel_ = pitch_ = 0;
    topRow_ = nullptr;
    return;
  }
  width_ = section.dsBm.bmWidth;
  height_ = section.dsBm.bmHeight;
  bitsPerPixel_ = section.dsBm.bmBitsPixel;
  // Rows are padded to whole groups of 4 bytes. Five pixels at 24 bits are 120 bits, and (120 +
  // 31) / 32 * 4 gives 16 bytes for 15 bytes of colour.
  const int stride = ((width_ * bitsPerPixel_ + 31) / 32) * 4;
  BYTE* first = static_cast<BYTE*>(section.dsBm.bmBits);
  if (section.dsBmih.biHeight > 0) {
    // Bottom-up: the top row is the last one in memory.
    pitch_ = -stride;
    // With 3 rows of 16 bytes the top row is at offset 32 and the pitch is -16, so row 2 is found
    // at offset 0.
    topRow_ = first + static_cast<size_t>(stride) * static_cast<size_t>(height_ - 1);
  } else {
    pitch_ = stride;
    topRow_ = first;
  }
}

// Outstanding uses of the DC are ended first, because GDI won't delete a bitmap that is still
// selected. An HDC obtained from GetDC is invalid after this.
void CImage::Destroy() {
  while (dcUses_ > 0) ReleaseDC();
  if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
  bitmap_ = nullptr;
  width_ = height_ = bitsPerPixel_ = pitch_ = 0;
  topRow_ = nullptr;
  hasAlpha_ = false;
}

// Takes ownership of the bitmap. The alpha flag stays false, so Draw copies an attached image as
// opaque even at 32 bits.
void CImage::Attach(HBITMAP bitmap) {
  Destroy();
  bitmap_ = bitmap;
  if (bitmap_ != nullptr) ReadLayout();
}

HBITMAP CImage::Detach() {
  HBITMAP bitmap = bitmap_;
  // Cleared before Destroy, which then deselects the bitmap and resets the fields but has no
  // handle to delete.
  bitmap_ = nullptr;
  Destroy();
  return bitmap;
}

void* CImage::GetPixelAddress(int x, int y) noexcept {
  if (topRow_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  // Below 8 bits this is the byte that contains the pixel: x = 5 at 4 bits gives 20 / 8 = 2. The
  // signed arithmetic is needed because the pitch can be negative.
  return static_cast<BYTE*>(topRow_) + static_cast<ptrdiff_t>(y) * pitch_ + (static_cast<ptrdiff_t>(x) * bitsPerPixel_) / 8;
}

HRESULT CImage::Load(IStream* stream) {
  Destroy();
  if (stream == nullptr) return E_POINTER;
  if (!ImageGdiplus::Started()) return E_FAIL;
  Gdiplus::Bitmap decoded(stream, FALSE);
  if (decoded.GetLastStatus() != Gdiplus::Ok) return E_FAIL;
  const int width = static_cast<int>(decoded.GetWidth());
  const int height = static_cast<int>(decoded.GetHeight());
  const Gdiplus::PixelFormat source = decoded.GetPixelFormat();
  const bool alpha = Gdiplus::IsAlphaPixelFormat(source) != FALSE;
  // 32 bits keep an alpha channel (or the fourth byte of a 32-bit source);
  // everything else is stored as 24-bit colour.
  const bool wide = alpha || source == PixelFormat32bppRGB;
  const int bitsPerPixel = wide ? 32 : 24;
  if (!Create(width, height, bitsPerPixel, alpha ? 1 : 0)) return E_OUTOFMEMORY;

  Gdiplus::Rect whole(0, 0, width, height);
  Gdiplus::BitmapData data{};
  // Must match the depth passed to Create, since GDI+ converts to this format and the rows are
  // then copied unchanged.
  const Gdiplus::PixelFormat wanted = alpha ? PixelFormat32bppARGB : (wide ? PixelFormat32bppRGB : PixelFormat24bppRGB);
  if (decoded.LockBits(&whole, Gdiplus::ImageLockModeRead, wanted, &data) != Gdiplus::Ok) {
    Destroy();
    return E_FAIL;
  }
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel / 8);
  // Copying by row lets the two sides differ in padding and direction. Only the pixel bytes are
  // copied, not the padding.
  for (int y = 0; y < height; ++y) {
    const BYTE* from = static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    std::memcpy(GetPixelAddress(0, y), from, rowBytes);
  }
  decoded.UnlockBits(&data);
  return S_OK;
}

HRESULT CImage::Load(LPCWSTR path) {
  IStream* stream = nullptr;
  const HRESULT opened = ::SHCreateStreamOnFileEx(path, STGM_READ | STGM_SHARE_DENY_WRITE, 0, FALSE, nullptr, &stream);
  if (FAILED(opened)) return opened;
  const HRESULT loaded = Load(stream);
  // By now the decoder inside Load has been destroyed, so nothing there still reads from the
  // stream.
  stream->Release();
  return loaded;
}

HDC CImage::GetDC() const {
  if (bitmap_ == nullptr) return nullptr;
  // Only the first use creates the DC and selects the bitmap; nested calls get the same HDC.
  if (dcUses_ == 0) {
    dc_ = ::CreateCompatibleDC(nullptr);
    if (dc_ == nullptr) return nullptr;
    previous_ = ::SelectObject(dc_, bitmap_);
  }
  ++dcUses_;
  return dc_;
}

void CImage::ReleaseDC() const {
  if (dcUses_ == 0) return;
  // The last release puts the original bitmap back before deleting the DC, which frees the image's
  // bitmap for other use. Extra calls do nothing.
  if (--dcUses_ == 0) {
    ::SelectObject(dc_, previous_);
    ::DeleteDC(dc_);
    dc_ = nullptr;
    previous_ = nullptr;
  }
}

BOOL CImage::Draw(HDC target, const RECT& destination) const {
  HDC source = GetDC();
  if (source == nullptr) return FALSE;
  BOOL drawn = FALSE;
  const int width = destination.right - destination.left;
  const int height = destination.bottom - destination.top;
  if (hasAlpha_) {
    // AlphaBlend wants premultiplied pixels; blend a premultiplied copy.
    CImage premultiplied;
    if (premultiplied.Create(width_, height_, 32, 1)) {
      for (int y = 0; y < height_; ++y) {
        const BYTE* from = static_cast<const BYTE*>(topRow_) + static_cast<ptrdiff_t>(y) * pitch_;
        BYTE* to = static_cast<BYTE*>(premultiplied.GetPixelAddress(0, y));
        for (int x = 0; x < width_; ++x) {
          const BYTE a = from[x * 4 + 3];
          // A value of 200 with alpha 128 becomes 200 * 128 / 255 = 100. The stored pixels keep
          // their straight alpha, since only the copy changes.
          for (int c = 0; c < 3; ++c) to[x * 4 + c] = static_cast<BYTE>(from[x * 4 + c] * a / 255);
          to[x * 4 + 3] = a;
        }
      }
      HDC blendSource = premultiplied.GetDC();
      // The constant 255 adds no further transparency, so the pixels' own alpha alone decides.
      const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      drawn = ::AlphaBlend(target, destination.left, destination.top, width, height, blendSource, 0, 0, width_, height_, blend);
      premultiplied.ReleaseDC();
    }
  } else {
    ::SetStretchBltMode(target, HALFTONE);
    drawn = ::StretchBlt(target, destination.left, destination.top, width, height, source, 0, 0, width_, height_, SRCCOPY);
  }
  ReleaseDC();
  return drawn;
}
