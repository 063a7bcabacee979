// CVeltEditSurface: gives an existing EDIT the library's look by window
// subclassing.  It strips the EDIT's own border, pads its text, shows the
// vertical scroll bar only when the text needs it, keeps its colours in step
// with the theme and answers the owner's WM_CTLCOLOREDIT/WM_CTLCOLORSTATIC
// for it (the owner calls HandleCtlColor).  The EDIT paints itself.
//
// Every EDIT is marked with the "Veltkit.AppearanceOwner" property while a
// surface owns it, and a second owner is refused.  Set the variant before
// attaching.  The Reading variant pads the text by 18 x 15 DIPs; Framed and
// Native keep the EDIT's own format rectangle.  A SingleLine surface only
// strips the border and colours the EDIT (no scroll bar follows the text).
// UI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "controls/drawing/dc_guards.h"
#include "controls/edit/edit_look.h"
#include "controls/theme/color_palette.h"

namespace Veltkit {

class CVeltEditSurface {
 public:
  explicit CVeltEditSurface(EditSurfaceMode mode);
  // Detaches and gives up the theme subscription.
  virtual ~CVeltEditSurface();
  CVeltEditSurface(const CVeltEditSurface&) = delete;
  CVeltEditSurface& operator=(const CVeltEditSurface&) = delete;

  void SetVariant(EditSurfaceVariant variant);
  EditSurfaceVariant variant() const { return variant_; }
  EditSurfaceMode mode() const { return mode_; }

  // False, leaving the EDIT untouched, for a window of another class or
  // thread, a mode that does not match ES_MULTILINE, or an EDIT that a
  // surface or a framed field already owns.  Attaching the attached EDIT
  // again is true and changes nothing.
  bool Attach(HWND edit);
  // Puts back the border, edges, position, margins, scroll bar and format
  // rectangle the EDIT had before attaching.
  void Detach();
  HWND attached() const { return edit_; }

  // For the owner's WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC: true with the
  // brush to return when control is the attached EDIT.
  bool HandleCtlColor(HWND control, HDC dc, HBRUSH* brush);

  const EditSurfaceColors& colors() const { return colors_; }

 protected:
  // Fills the fields that are still unset (kNoColor).
  virtual void ResolveColors(Theme theme, EditSurfaceColors& colors);

  void RefreshColors();
  void Layout();
  void Invalidate();
  void UpdateBrush();

  ColorPalette palette_;

 private:
  static LRESULT CALLBACK EditSurfaceSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                                  UINT_PTR id, DWORD_PTR reference);
  // The EDIT is still a window and subclassed by this very surface.
  bool OwnsLiveEdit() const;
  void React(UINT message);
  // Before WM_SETTEXT: shows the vertical scroll bar when the new text
  // surely needs it, so that the EDIT lays the text out once, at its width.
  void PrepareForText(const wchar_t* text);
  void SubscribeTheme();
  void UnsubscribeTheme();
  void Forget();

  HWND edit_ = nullptr;
  EditSurfaceMode mode_;
  EditSurfaceVariant variant_ = EditSurfaceVariant::Framed;
  EditSurfaceColors colors_;

  // What the EDIT looked like before attaching.
  struct SavedLook {
    bool border = false;
    bool clientEdge = false;
    bool staticEdge = false;
    bool verticalScroll = false;
    DWORD margins = 0;
    RECT format{};
    RECT window{};  // in the parent's client coordinates
  };
  SavedLook saved_;
  bool changed_scroll_bar_ = false;
  // The format rectangle Layout last asked for and what the EDIT reported then.
  RECT format_wanted_{};
  RECT format_got_{};
  bool format_set_ = false;
  // PrepareForText has shown the scroll bar for a text not yet in the EDIT.
  bool text_coming_ = false;

  GdiObject<HBRUSH> brush_;
  COLORREF brush_color_ = kNoColor;
  bool laying_out_ = false;
  int subscription_ = 0;
  std::shared_ptr<int> alive_;
};

}  // namespace Veltkit
