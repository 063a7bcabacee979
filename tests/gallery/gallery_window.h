// The gallery's top-level window: it lays its pages out side by side,
// paints the theme's window background under them, answers the
// surface-colour request and the default-button question for its children,
// hands WM_CTLCOLOR* to the pages and colours the system-drawn children in
// the theme.
#pragma once

#include <memory>
#include <vector>

#include "controls/drawing/dc_guards.h"
#include "framework/framework.h"
#include "tests/gallery/gallery_page.h"

namespace gallery {

class GalleryWindow : public CWnd {
 public:
  void AddPage(std::unique_ptr<GalleryPage> page);
  // Creates the window and builds every page in it.
  BOOL CreateGallery(const wchar_t* title, int width, int height);
  // The id that DM_GETDEFID names, as a dialog names its default button.
  void SetDefaultId(UINT id) { default_id_ = id; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  COLORREF Background() const;
  // The brush and colours of a child that the system draws (as the
  // program's dialogs colour theirs).
  HBRUSH ChildColors(HDC dc);

  std::vector<std::unique_ptr<GalleryPage>> pages_;
  Veltkit::GdiObject<HBRUSH> brush_;
  COLORREF brush_color_ = CLR_INVALID;
  UINT default_id_ = 0;
};

}  // namespace gallery
