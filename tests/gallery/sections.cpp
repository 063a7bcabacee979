#include "tests/gallery/sections.h"

#include "controls/theme/color_palette.h"

namespace gallery {

std::vector<Section> AllSections() {
  std::vector<Section> sections;
  AddNavigationSections(sections);
  AddIconSections(sections);
  AddDrawingSections(sections);
  AddListSections(sections);
  AddComboSections(sections);
  return sections;
}

void DrawNote(HDC dc, const SectionContext& context, const RECT& rect, const wchar_t* text) {
  HGDIOBJ previous = ::SelectObject(dc, context.caption_font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, Veltkit::GetThemeColor(Veltkit::ColorRole::TextSecondary, context.theme, nullptr));
  RECT area = rect;
  ::DrawTextW(dc, text, -1, &area, DT_NOPREFIX | DT_WORDBREAK);
  ::SelectObject(dc, previous);
}

}  // namespace gallery
