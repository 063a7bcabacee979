/*
 * Chooses which sections make up each page and gives the sections shared helpers for notes, fonts
 * and the pointer.
 */
#include "tests/gallery/sections.h"

#include "controls/theme/color_palette.h"

namespace gallery {

// Within a column, the order of these calls is the order down the page, because the layout stacks
// sections as they come. Calls for different columns do not affect each other's place.
std::vector<Section> AllSections(PageId page) {
  std::vector<Section> sections;
  if (page == PageId::Lists) {
    AddNavigationSections(sections, 0);
    AddIconSections(sections, 0);
    AddDrawingSections(sections, 0);
    AddListSections(sections, 1);
    AddComboSections(sections, 1);
    return sections;
  }
  AddButtonSections(sections, 0);
  AddCheckBoxSections(sections, 0);
  AddInfoBarSections(sections, 1);
  AddFieldSections(sections, 1);
  AddLabelSections(sections, 2);
  AddProgressSections(sections, 2);
  AddTitleBarSections(sections, 2);
  AddDialogSections(sections, 2);
  return sections;
}

// The font is put back but the text colour and background mode stay changed; PaintPage saves and
// restores the DC around a section's painting, which undoes them.
void DrawNote(HDC dc, const SectionContext& context, const RECT& rect, const wchar_t* text, UINT format) {
  HGDIOBJ previous = ::SelectObject(dc, context.caption_font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, Veltkit::GetThemeColor(Veltkit::ColorRole::TextSecondary, context.theme, nullptr));
  RECT area = rect;
  ::DrawTextW(dc, text, -1, &area, DT_NOPREFIX | format);
  ::SelectObject(dc, previous);
}

void UseBodyFont(CWnd& control, const SectionContext& context) {
  control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(context.body_font), TRUE);
}

void PointAt(CWnd& window) {
  RECT client{};
  window.GetClientRect(&client);
  PointAt(window, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

void PointAt(CWnd& window, POINT client) {
  POINT screen = client;
  ::ClientToScreen(window.GetSafeHwnd(), &screen);
  ::SetCursorPos(screen.x, screen.y);
  // The system's own move may come late or not at all on a virtual display.
  window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

}  // namespace gallery
