// The fixed texts of the owner-drawn pages in both interface languages: the
// navigation items, the page buttons and check boxes, the card and note
// labels, the settings captions, the theme choices, the about block, and the
// title, subtitle and help text of each page.  The dynamic texts (target
// card, result panel, status line) are app/cards'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/common/text_pair.h"
#include "app/layout/content_page.h"

// One navigation item: bar 1100 holds pages 0 to 2, bar 1101 pages 3 and 4;
// an item's id is its page.
struct NavItemText {
  int bar_id;
  int item_id;
  TextPair text;
  bool stock_glyph;  // the icon is stock glyph `icon`, else vector icon `icon`
  std::int32_t icon;
};
const std::vector<NavItemText>& NavigationItems();

// A control's text as ApplyOwnerDrawnTexts sets it.
struct ControlText {
  int id;
  std::wstring text;
};

// The buttons, check boxes and labels whose texts do not depend on the
// state: page buttons (over the template's wording), the about block and the
// labels of the cards, notes and settings.
std::vector<ControlText> OwnerDrawnTexts(bool english);

// The theme combo 1107: follow the system, light, dark.
std::vector<std::wstring> ThemeChoices(bool english);

TextPair PageTitle(ContentPage page);
TextPair PageSubtitle(ContentPage page);
// The Help page's text in the text view: CR LF line ends.
const wchar_t* HelpText(bool english);
