// The gallery's window: a themed dialog of the library with its custom frame
// and title bar, holding a page of titled sections in columns.  Each section
// creates its controls in the area it is given and may paint pictures
// there; the page owns the controls, answers the surface-colour request with
// its background, as the program's dialogs do, and hands the colour
// requests of system-drawn children to the sections that dress them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/dialog/velt_dialog_ex.h"
#include "controls/theme/theme.h"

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
  int column = 0;          // 0 is the leftmost; the page has as many columns as its sections use
  int content_height = 0;  // DIPs below the title
  // Creates the section's controls in `area` (page client pixels).
  std::function<void(SectionContext& context, const RECT& area)> create;
  // Draws into `area` when the page paints (optional).
  std::function<void(HDC dc, const SectionContext& context, const RECT& area)> paint;
};

class GalleryPage : public Veltkit::CVeltDialogEx {
 public:
  GalleryPage(std::vector<Section> sections, UINT dpi, Veltkit::ThemeMode mode, Veltkit::Theme theme,
              std::wstring caption, bool exit_after_paint);
  ~GalleryPage() override;

  // Shows the page until it is closed; 0, or 1 when a control could not be made.
  int Run();

  // Takes an object (a control, a surface) for the page's lifetime.
  template <class Kept>
  Kept& Own(std::unique_ptr<Kept> kept) {
    Kept& reference = *kept;
    owned_.push_back(std::shared_ptr<void>(std::move(kept)));
    return reference;
  }
  UINT NextControlId() { return next_id_++; }
  // Records a control that could not be made (the smoke run then fails).
  void Check(bool made, const wchar_t* what);
  // Runs once the page is shown (focus, hover).
  void AfterCreation(std::function<void()> step) { after_creation_.push_back(std::move(step)); }
  // Asked first for WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC: true with the brush.
  void OnControlColor(std::function<bool(HWND control, HDC dc, HBRUSH* brush)> handler) {
    control_colors_.push_back(std::move(handler));
  }
  const SectionContext& context() const { return context_; }

  // The page below the title bar, in DIPs; a 144-DPI page with its title bar
  // stays inside the 1920 x 1200 screen of scripts/screenshot.
  static constexpr int kPageWidth = 1240;
  static constexpr int kPageHeight = 740;
  static constexpr int kTitleBarHeight = 40;
  static constexpr int kMargin = 20;
  static constexpr int kColumnGap = 24;
  static constexpr int kTitleHeight = 30;
  static constexpr int kSectionGap = 14;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnShown(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Placed {
    const Section* section;
    RECT title;
    RECT area;
  };
  static constexpr UINT kShownMessage = WM_APP + 1;
  static constexpr UINT_PTR kExitTimer = 1;

  void SizeWindow();
  void LayOut();
  void PaintPage(HDC dc);

  std::vector<Section> sections_;
  std::vector<Placed> placed_;
  std::vector<std::shared_ptr<void>> owned_;
  std::vector<std::function<void()>> after_creation_;
  std::vector<std::function<bool(HWND, HDC, HBRUSH*)>> control_colors_;
  std::wstring caption_;
  std::vector<std::wstring> failures_;
  SectionContext context_;
  bool exit_after_paint_;
  UINT next_id_ = 2000;
};

}  // namespace gallery
