// The edit surface's and the framed field's colours and layout, apart from
// any window.  Sizes are pixels at a DPI unless a name says DIPs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "controls/theme/color_palette.h"

namespace Veltkit {

// Must match the EDIT's ES_MULTILINE; fixed when a surface is made.
enum class EditSurfaceMode : std::int32_t {
  SingleLine = 0,
  MultiLine = 1,
};

enum class EditSurfaceVariant : std::int32_t {
  Framed = 0,
  Reading = 1,  // a padded reading view: the report views and the target text
  Native = 2,
};

// The window property that marks an EDIT as owned by a surface or a framed
// field, so that a second owner is refused.
inline constexpr const wchar_t* kAppearanceOwnerProperty = L"Veltkit.AppearanceOwner";
// The edit surface's window-subclass id: "VESF", first character in the
// most significant byte.
inline constexpr UINT_PTR kEditSurfaceSubclassId = 0x56455346;

// kNoColor in a field means "not set".
struct EditSurfaceColors {
  COLORREF fill = kNoColor;        // the field's background
  COLORREF background = kNoColor;  // the colour under the field
  COLORREF text = kNoColor;
  COLORREF placeholder = kNoColor;
  COLORREF border = kNoColor;
  COLORREF focus = kNoColor;
};

// In high contrast every field from the system colours; otherwise each
// field still unset from the palette (background: the given surface colour).
void FillEditSurfaceColors(Theme theme, const ColorPalette& palette, COLORREF surface, EditSurfaceColors* colors);

// The Reading variant's text insets in DIPs.
inline constexpr int kReadingInsetX = 18;
inline constexpr int kReadingInsetY = 15;
// The format rectangle inset by h and v; false when the insets do not fit
// (the EDIT keeps its own rectangle then).
bool ReadingFormatRect(const RECT& client, int h, int v, RECT* format);
// A text needs the vertical scroll bar when it has more lines than the
// format rectangle shows (and at least one line more than one).
bool NeedsVerticalScrollBar(bool has_text, int line_count, int format_height, int font_height);

// The framed field (CVeltEdit) in DIPs: corner radius and the insets of the
// inner EDIT from the left and right edges.
inline constexpr int kEditFieldRadius = 4;
inline constexpr int kEditTextInsetLeft = 8;
inline constexpr int kEditTextInsetRight = 2;

// Where the inner EDIT goes: the band inside the border, the text's height
// (font height + 2 DIPs, or the whole band when the font height is unknown,
// 0 or less) centred in it.  False when the band has no room.
bool InnerEditRect(const RECT& client, UINT dpi, int font_height, RECT* rect);

struct EditFieldLook {
  COLORREF fill;
  COLORREF border;
  COLORREF text;
  int borderWidth;
};
// enabled: both the field and its inner EDIT are enabled.
EditFieldLook ResolveEditFieldLook(Theme theme, const ColorPalette& palette, bool enabled, bool focused, UINT dpi);

}  // namespace Veltkit
