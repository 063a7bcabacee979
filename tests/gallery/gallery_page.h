// One page of the control gallery: a group of controls that it creates as
// children of the gallery window and owns.
#pragma once

#include <windows.h>

#include "framework/framework.h"

namespace gallery {

// What a page is given to build with.
struct GalleryContext {
  CWnd* parent = nullptr;  // the gallery window
  POINT origin{};          // the page's top-left corner in the parent's client area
  HFONT body = nullptr;    // the type ramp's Body font
  HFONT strong = nullptr;  // BodyStrong, for section titles
  UINT nextId = 2000;      // control ids; a page takes the ones it uses
};

class GalleryPage {
 public:
  virtual ~GalleryPage() = default;
  virtual const wchar_t* Title() const = 0;
  // Creates the page's controls; returns the size they take.
  virtual SIZE Build(GalleryContext& context) = 0;
  // The gallery window's WM_CTLCOLOR* for a control of the page (an EDIT
  // dressed by an edit surface); true with the brush to return.
  virtual bool HandleCtlColor(HWND /*control*/, HDC /*dc*/, HBRUSH* /*brush*/) { return false; }
};

}  // namespace gallery
