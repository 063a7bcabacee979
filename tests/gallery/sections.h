// The gallery's sections, one function per part of the library.  A part
// that joins the library adds a function here and one line to AllSections.
#pragma once

#include <vector>

#include "tests/gallery/gallery_page.h"

namespace gallery {

void AddIconSections(std::vector<Section>& sections);        // vector icons
void AddDrawingSections(std::vector<Section>& sections);     // check glyphs, surfaces, colour mixes
void AddNavigationSections(std::vector<Section>& sections);  // CVeltNavBar
void AddListSections(std::vector<Section>& sections);        // CVeltListCtrl with CVeltHeaderCtrl
void AddComboSections(std::vector<Section>& sections);       // CVeltComboBox

// Every section, in page order (each keeps to its own column).
std::vector<Section> AllSections();

// A caption line in TextSecondary.
void DrawNote(HDC dc, const SectionContext& context, const RECT& rect, const wchar_t* text);

}  // namespace gallery
