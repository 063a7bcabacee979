// The gallery page of the small controls: buttons of every kind, the
// information bars, the framed field and the edit surface, labels, check
// boxes and progress bars.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/button/button.h"
#include "controls/check_box/check_box.h"
#include "controls/edit/edit.h"
#include "controls/edit/edit_surface.h"
#include "controls/info_bar/info_bar.h"
#include "controls/label/static.h"
#include "controls/progress/progress.h"
#include "tests/gallery/gallery_page.h"

namespace gallery {

class BasicControlsPage : public GalleryPage {
 public:
  const wchar_t* Title() const override { return L"Buttons, bars, fields and boxes"; }
  SIZE Build(GalleryContext& context) override;
  bool HandleCtlColor(HWND control, HDC dc, HBRUSH* brush) override;

 private:
  void Title(GalleryContext& context, const wchar_t* text, int x, int y, int width);
  Veltkit::CVeltButton& Button(GalleryContext& context, const wchar_t* text, const Veltkit::ButtonStyle& style,
                               const RECT& rect);

  std::vector<std::unique_ptr<Veltkit::CVeltStatic>> titles_;
  std::vector<std::unique_ptr<Veltkit::CVeltButton>> buttons_;
  std::vector<std::unique_ptr<Veltkit::CVeltInfoBar>> bars_;
  Veltkit::CVeltEdit field_;
  CEdit report_;
  Veltkit::CVeltEditSurface report_surface_{Veltkit::EditSurfaceMode::MultiLine};
  std::vector<std::unique_ptr<Veltkit::CVeltStatic>> labels_;
  std::vector<std::unique_ptr<Veltkit::CVeltCheckBox>> boxes_;
  std::vector<std::unique_ptr<Veltkit::CVeltProgressCtrl>> progress_;
};

}  // namespace gallery
