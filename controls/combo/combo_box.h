// CVeltComboBox: the library's drop-down list.  A standard COMBOBOX of the
// drop-down-list kind whose closed field (a rounded, framed face with the
// selected item's text and a chevron) and list rows the class draws in the
// current theme.  It sets its own heights (a 36-DIP field, 32-DIP rows) and
// repaints itself, and its open list, when the theme changes.  A derived
// class may change the look through GetLayout and GetStateColors.
//
// Create adds CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; a template combo that is
// subclassed must carry CBS_DROPDOWNLIST, CBS_OWNERDRAWFIXED and
// CBS_HASSTRINGS itself, or it keeps the system's drawing.
#pragma once

#include <windows.h>

#include "controls/combo/combo_box_look.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme_subscription.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltComboBox : public CComboBox {
  DECLARE_DYNAMIC(CVeltComboBox)

 public:
  CVeltComboBox() = default;
  ~CVeltComboBox() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

  virtual void GetLayout(const RECT& field, const ComboBoxDrawState& state, ComboBoxLayout& layout);
  // Fills the colours of a state into `colors` (fields it does not decide
  // stay as passed).
  virtual void GetStateColors(const ComboBoxDrawState& state, ComboBoxColors& colors);

  const ComboBoxMetrics& metrics() const { return metrics_; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SubscribeTheme();
  void UpdateItemHeights();
  void PaintField(HDC dc, const RECT& client);
  void PaintItem(HDC dc, const RECT& rect, const DRAWITEMSTRUCT& item);
  bool OwnsDrawing() const;

  const ComboBoxMetrics metrics_;
  static constexpr int kArrowKind = 0;  // a stroked chevron
  ColorPalette palette_;
  ThemeSubscription subscription_;
  bool adjusting_heights_ = false;
};

}  // namespace Veltkit
