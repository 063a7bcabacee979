// The gallery's window: a page of titled sections in two columns.  Each
// section creates its controls in the area it is given and may paint
// pictures there; the page owns the controls and answers the surface-colour
// request with its background, as a themed dialog does.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/theme/theme.h"
#include "framework/framework.h"

namespace gallery {

class GalleryPage;

// What a section's functions get: the page, its DPI and theme, its fonts.
struct SectionContext {
  GalleryPage* page = nullptr;
  UINT dpi = 96;
  Veltkit::Theme theme = Veltkit::Theme::Light;
  HFONT body_font = nullptr;
  HFONT caption_font = nullptr;
  int Scale(int dips) const;
  // A rectangle of the area, given in DIPs from its top-left corner.
  RECT Place(const RECT& area, int x, int y, int width, int height) const;
};

struct Section {
  std::wstring title;
  int column = 0;          // 0 left, 1 right
  int content_height = 0;  // DIPs below the title
  // Creates the section's controls in `area` (page client pixels).
  std::function<void(SectionContext& context, const RECT& area)> create;
  // Draws into `area` when the page paints (optional).
  std::function<void(HDC dc, const SectionContext& context, const RECT& area)> paint;
};

class GalleryPage : public CWnd {
 public:
  GalleryPage(std::vector<Section> sections, UINT dpi, Veltkit::Theme theme);
  BOOL CreatePage(const std::wstring& caption);

  // Takes a control object for the page's lifetime and gives it an id.
  template <class Control>
  Control& Own(std::unique_ptr<Control> control) {
    Control& kept = *control;
    controls_.push_back(std::move(control));
    return kept;
  }
  UINT NextControlId() { return next_id_++; }
  // Runs after every section was created (focus, hover, open lists).
  void AfterCreation(std::function<void()> step) { after_creation_.push_back(std::move(step)); }
  const SectionContext& context() const { return context_; }

  static constexpr int kPageWidth = 1180;  // DIPs
  static constexpr int kPageHeight = 720;
  static constexpr int kMargin = 20;
  static constexpr int kColumnGap = 24;
  static constexpr int kTitleHeight = 30;
  static constexpr int kSectionGap = 14;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDestroy();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  struct Placed {
    const Section* section;
    RECT title;
    RECT area;
  };
  void LayOut();

  std::vector<Section> sections_;
  std::vector<Placed> placed_;
  std::vector<std::unique_ptr<CWnd>> controls_;
  std::vector<std::function<void()>> after_creation_;
  SectionContext context_;
  UINT next_id_ = 2000;
};

}  // namespace gallery
