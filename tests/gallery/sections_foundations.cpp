// The foundations every control stands on: the vector icons and the
// drawing primitives with the theme's colour mixes.
#include <string>

#include "controls/drawing/check_glyph.h"
#include "controls/drawing/color_mix.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/icons.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

using Veltkit::ColorRole;
using Veltkit::GetThemeColor;

constexpr int kIconsPerRow = 12;
// Holds one icon and its number: 6 above the icon, 24 for the icon and 20 down to the label's
// bottom make 50, which leaves 6 spare.
constexpr int kIconRowHeight = 56;

void PaintIcons(HDC dc, const SectionContext& context, const RECT& area) {
  // Taken from the area in device pixels, so it is not scaled again. The division drops the
  // remainder: an area 500 wide gives cells of 41 and leaves 8 pixels unused at the right.
  const int cell_width = (area.right - area.left) / kIconsPerRow;
  const COLORREF ink = GetThemeColor(ColorRole::TextPrimary, context.theme, nullptr);
  // The id gives the position as well as the picture. Id 14, for example, falls in column 14 % 12
  // = 2 and row 14 / 12 = 1.
  for (int id = 0; id < Veltkit::VectorIcon::Count; ++id) {
    const int column = id % kIconsPerRow;
    const int row = id / kIconsPerRow;
    const int left = area.left + column * cell_width;
    const int top = area.top + context.Scale(row * kIconRowHeight + 6);
    const int side = context.Scale(24);
    // Centres the icon in its cell. With a cell of 32 and a side of 24 it starts 4 pixels in and
    // ends 4 pixels before the next cell.
    RECT icon{left + (cell_width - side) / 2, top, left + (cell_width - side) / 2 + side, top + side};
    Veltkit::DrawVectorIcon(dc, &icon, id, ink);
    RECT label{left, icon.bottom + context.Scale(4), left + cell_width, icon.bottom + context.Scale(20)};
    const std::wstring number = std::to_wstring(id);
    // The earlier font is selected back after the text, so the shared caption font does not stay
    // selected in the caller's device context.
    HGDIOBJ previous = ::SelectObject(dc, context.caption_font);
    ::SetTextColor(dc, GetThemeColor(ColorRole::TextSecondary, context.theme, nullptr));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, number.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, previous);
  }
}

// One labelled sample in a row of samples.
RECT SampleCell(const SectionContext& context, const RECT& area, int index, int top, int width) {
  // The width is in DIPs and Place is given the product, so index 2 at a width of 92 starts at
  // 184. The extra 6 is a margin above the sample.
  return context.Place(area, index * width, top + 6, width, 60);
}

// The text starts 30 below the cell's top, clear of the tallest sample box, which is 24. The other
// 30 of the cell's 60 leave room for a label that wraps.
void DrawLabel(HDC dc, const SectionContext& context, const RECT& cell, const wchar_t* text) {
  RECT label{cell.left, cell.top + context.Scale(30), cell.right, cell.bottom};
  HGDIOBJ previous = ::SelectObject(dc, context.caption_font);
  ::SetTextColor(dc, GetThemeColor(ColorRole::TextSecondary, context.theme, nullptr));
  ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, text, -1, &label, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  ::SelectObject(dc, previous);
}

// Centres across the cell but keeps to its top edge, which leaves the lower part to DrawLabel. In
// a cell from 0 to 92, a box 20 wide runs from 36 to 56.
RECT CenteredBox(const SectionContext& context, const RECT& cell, int width, int height) {
  const int w = context.Scale(width);
  const int h = context.Scale(height);
  const int left = (cell.left + cell.right - w) / 2;
  return RECT{left, cell.top, left + w, cell.top + h};
}

void PaintDrawing(HDC dc, const SectionContext& context, const RECT& area) {
  const Veltkit::Theme theme = context.theme;
  // As the table below uses them, kind 0 is a check box and 1 a radio button; state 0 is clear, 1
  // is set and 2 is indeterminate.
  struct Glyph {
    int kind;
    int state;
    bool enabled;
    const wchar_t* label;
  };
  const Glyph glyphs[] = {
      {0, 0, true, L"check box"}, {0, 1, true, L"checked"}, {0, 2, true, L"indeterminate"},
      {0, 1, false, L"disabled"}, {1, 0, true, L"radio"},   {1, 1, true, L"selected"},
  };
  const int cell_width = 92;
  int index = 0;
  for (const Glyph& glyph : glyphs) {
    const RECT cell = SampleCell(context, area, index++, 0, cell_width);
    Veltkit::CheckGlyphState state;
    state.kind = glyph.kind;
    state.state = glyph.state;
    state.enabled = glyph.enabled;
    state.theme = theme;
    Veltkit::CheckGlyphStyle style;
    // The colours are filled in first and the shape fields after them, so the sizes chosen here
    // stand whatever the call wrote to the style.
    Veltkit::GetCheckGlyphColors(state, &style, nullptr);
    style.kind = glyph.kind;
    style.border_width = 1;
    style.radius = context.Scale(4);
    style.dot_inset = context.Scale(5);
    style.mark_width = context.Scale(2);
    Veltkit::DrawCheckGlyph(dc, CenteredBox(context, cell, 20, 20), style);
    DrawLabel(dc, context, cell, glyph.label);
  }

  index = 0;
  // The first row ends at 6 + 60 = 66, so a second row starting from 70 stays clear of it.
  const int top = 70;
  // Each call uses up one cell: it draws the label, advances the shared index and returns the box
  // for the shape. The order of the calls is therefore the order on screen, and calling it twice
  // for one shape would leave a gap.
  auto next = [&](const wchar_t* label) {
    const RECT cell = SampleCell(context, area, index++, top, cell_width);
    DrawLabel(dc, context, cell, label);
    return CenteredBox(context, cell, 64, 24);
  };
  Veltkit::SurfaceStyle surface;
  surface.fill = GetThemeColor(ColorRole::ControlFill, theme, nullptr);
  surface.border = GetThemeColor(ColorRole::Stroke, theme, nullptr);
  surface.radius = context.Scale(4);
  Veltkit::DrawSurface(dc, next(L"surface"), surface);
  // The style of the plain surface is reused, so the two samples differ only in their focus
  // settings.
  surface.focused = true;
  surface.focused_border = Veltkit::SoftAccent(theme, nullptr, Veltkit::kNoColor);
  Veltkit::DrawSurface(dc, next(L"focused"), surface);
  const COLORREF accent = GetThemeColor(ColorRole::AccentFill, theme, nullptr);
  // A radius of 12 is half the box's height of 24, which makes the ends full half circles.
  Veltkit::FillRoundRect(dc, next(L"accent pill"), context.Scale(12), accent, accent, 0);
  const Veltkit::FocusColors focus = Veltkit::GetFocusColors(theme, false, false, nullptr);
  Veltkit::FillRoundRect(dc, next(L"focus fill"), context.Scale(4), focus.fill, focus.fill, 0);
  const Veltkit::FocusColors accent_focus = Veltkit::GetFocusColors(theme, false, true, nullptr);
  Veltkit::FillRoundRect(dc, next(L"accent focus"), context.Scale(4), accent_focus.fill, accent_focus.fill, 0);
  Veltkit::ShapeStyle ellipse;
  ellipse.fill = GetThemeColor(ColorRole::SelectionBackground, theme, nullptr);
  ellipse.border = GetThemeColor(ColorRole::AccentStroke, theme, nullptr);
  ellipse.border_width = context.Scale(1);
  Veltkit::DrawEllipseShape(dc, next(L"ellipse"), ellipse);
}

}  // namespace

void AddIconSections(std::vector<Section>& sections, int column) {
  // Three rows of twelve hold 36 icons in 168 DIPs; a larger icon count needs a taller section.
  // The null entry stands where other sections pass a function that creates controls, as the icons
  // are only painted.
  sections.push_back({L"Vector icons", column, 3 * kIconRowHeight, nullptr, PaintIcons});
}

void AddDrawingSections(std::vector<Section>& sections, int column) {
  // The second row ends at 70 + 6 + 60 = 136, which leaves 6 below it.
  sections.push_back({L"Drawing primitives", column, 142, nullptr, PaintDrawing});
}

}  // namespace gallery
