// The gallery's sections, one function per part of the library, and the
// pages they make up.  A part that joins the library adds a function here
// and one line to AllSections.
#pragma once

#include <memory>
#include <vector>

#include "framework/framework.h"
#include "tests/gallery/gallery_options.h"
#include "tests/gallery/gallery_page.h"

namespace gallery {

// Each adds its sections to the given column of its page.
void AddButtonSections(std::vector<Section>& sections, int column);      // CVeltButton
void AddCheckBoxSections(std::vector<Section>& sections, int column);    // CVeltCheckBox
void AddInfoBarSections(std::vector<Section>& sections, int column);     // CVeltInfoBar
void AddFieldSections(std::vector<Section>& sections, int column);       // CVeltEdit, CVeltEditSurface
void AddLabelSections(std::vector<Section>& sections, int column);       // CVeltStatic
void AddProgressSections(std::vector<Section>& sections, int column);    // CVeltProgressCtrl
void AddTitleBarSections(std::vector<Section>& sections, int column);    // TitleBar
void AddDialogSections(std::vector<Section>& sections, int column);      // CVeltDialogEx and system children
void AddNavigationSections(std::vector<Section>& sections, int column);  // CVeltNavBar
void AddIconSections(std::vector<Section>& sections, int column);        // vector icons
void AddDrawingSections(std::vector<Section>& sections, int column);     // check glyphs, surfaces, colour mixes
void AddListSections(std::vector<Section>& sections, int column);        // CVeltListCtrl with CVeltHeaderCtrl
void AddComboSections(std::vector<Section>& sections, int column);       // CVeltComboBox

// A page's sections, in page order (each keeps to its own column).
std::vector<Section> AllSections(PageId page);

// A caption line in TextSecondary (word-wrapped unless format says otherwise).
void DrawNote(HDC dc, const SectionContext& context, const RECT& rect, const wchar_t* text,
              UINT format = DT_WORDBREAK);
// Gives a control the page's Body font.
void UseBodyFont(CWnd& control, const SectionContext& context);
// Makes a control of the page through its Create(text, style, rect, parent,
// id), visible, in the Body font.
template <class Control>
Control& MakeControl(SectionContext& context, std::unique_ptr<Control> made, const wchar_t* text, DWORD style,
                     const RECT& rect) {
  Control& control = context.page->Own(std::move(made));
  context.page->Check(control.Create(text, WS_CHILD | WS_VISIBLE | style, rect, context.page,
                                     context.page->NextControlId()) != FALSE,
                      text);
  UseBodyFont(control, context);
  return control;
}
template <class Control>
Control& MakeControl(SectionContext& context, const wchar_t* text, DWORD style, const RECT& rect) {
  return MakeControl(context, std::make_unique<Control>(), text, style, rect);
}
// Puts the pointer on a client point of a window (the window's centre by
// default), so that the page shows what it looks like under the pointer.
void PointAt(CWnd& window);
void PointAt(CWnd& window, POINT client);

}  // namespace gallery
