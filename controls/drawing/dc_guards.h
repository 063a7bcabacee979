// Holders that put a device context back the way a paint found it, and own
// the GDI objects a primitive creates.
#pragma once

#include <windows.h>

#include <utility>

namespace Veltkit {

// Re-selects the object that was selected before, unless that was null or
// the selection failed.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// SaveDC now, RestoreDC at the end of the scope (when SaveDC succeeded).
class SavedDc {
 public:
  explicit SavedDc(HDC dc) : dc_(dc), state_(dc != nullptr ? SaveDC(dc) : 0) {}
  ~SavedDc() {
    if (state_ != 0) RestoreDC(dc_, state_);
  }
  SavedDc(const SavedDc&) = delete;
  SavedDc& operator=(const SavedDc&) = delete;
  bool ok() const { return state_ != 0; }

 private:
  HDC dc_;
  int state_;
};

// Owns one GDI object (pen, brush, font, bitmap, region).
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

// Clips dc to rect; false when nothing of it remains visible.
inline bool ClipTo(HDC dc, const RECT& rect) {
  const int result = IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  return result != NULLREGION && result != ERROR;
}

}  // namespace Veltkit
