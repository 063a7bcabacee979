// The promotion card's behaviour without its window: which product it
// shows, its language and pause state, what each of its buttons does, when
// the rotation timer may advance it, its texts and tips, and where its
// buttons and painted parts go.
//
// DiskPromotionCard keeps a PromotionCardState; ShowProduct stores
// WrapPromotionIndex(position) and applies DescribePromotionCard's texts;
// OnCommandRange applies ApplyPromotionCommand (id 1 opens the page of
// PromotionCatalogue()[index]); OnTimer advances when ShouldRotatePromotion
// holds; LayoutChildren and OnPaint use LayoutPromotionCard.
#pragma once

#include <windows.h>

#include <array>
#include <string>

// The ids of the card's child buttons, in member order of the navigation row.
inline constexpr int kPromotionLearnMoreId = 1;
inline constexpr std::array<int, 7> kPromotionNavigationIds = {2, 10, 11, 12, 13, 3, 4};

struct PromotionCardState {
  int index = 0;  // product shown, 0..3
  bool english = false;
  bool paused = false;  // rotation stopped by the user
};

// A position taken round the catalogue: -1 is the last product, 4 the first.
int WrapPromotionIndex(int position);

// The state after a command of the card's buttons (2 previous, 3 next,
// 4 pause/start, 10..13 a dot); any other id changes nothing.
PromotionCardState ApplyPromotionCommand(const PromotionCardState& state, int id);

// What the rotation timer looks at before it advances the card.
struct PromotionRotationFacts {
  bool paused = false;
  bool visible = true;
  bool top_level_is_foreground = true;
  bool cursor_inside = false;
  bool focus_inside = false;  // the card or one of its descendants
};

// The card advances only while the user is neither looking at nor working
// in it.
bool ShouldRotatePromotion(const PromotionRotationFacts& facts);

struct PromotionCardTexts {
  std::wstring window_text;  // the shown product's name, for accessibility
  std::wstring learn_more;
  std::array<std::wstring, 7> navigation;  // in kPromotionNavigationIds order
  std::array<std::wstring, 7> tips;
  std::wstring name;
  std::wstring tagline;
  std::wstring badge;
  std::wstring failure_text;  // when the product page cannot be opened
  std::wstring failure_caption;
};

PromotionCardTexts DescribePromotionCard(const PromotionCardState& state);

// Pixels in the card's client coordinates (lengths in DIP at dpi).
struct PromotionCardLayout {
  RECT learn_more{};
  std::array<RECT, 7> navigation{};
  RECT band{};
  RECT icon{};
  RECT badge{};
  RECT name{};
  RECT tagline{};
};

PromotionCardLayout LayoutPromotionCard(const RECT& client, UINT dpi);
