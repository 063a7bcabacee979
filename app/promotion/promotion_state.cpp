/*
 * Computes what the promotion card shows and where, without touching a window. Commands turn one
 * state into the next, and the texts and rectangles are derived afresh from a state or a client
 * area. Nothing is stored between calls, and indexes are wrapped before they reach the catalogue.
 */
#include "app/promotion/promotion_state.h"

#include "app/common/ui_text.h"
#include "app/promotion/promotion_catalogue.h"
#include "controls/system/dpi.h"

namespace {

int S(int value, UINT dpi) { return Veltkit::ScaleForDpi(value, dpi); }

std::wstring ProductName(int index, bool english) {
  const PromotionProduct& product = PromotionCatalogue()[static_cast<std::size_t>(WrapPromotionIndex(index))];
  return english ? product.nameEn : product.nameZh;
}

}  // namespace

int WrapPromotionIndex(int position) {
  // A true modulo, so that any position lands inside the catalogue.
  const int rest = position % kPromotionProductCount;
  // In C++ the remainder takes the sign of the dividend: -1 % 4 is -1, which becomes 3.
  return rest < 0 ? rest + kPromotionProductCount : rest;
}

PromotionCardState ApplyPromotionCommand(const PromotionCardState& state, int id) {
  PromotionCardState next = state;
  if (id == 2) {
    next.index = WrapPromotionIndex(state.index - 1);
  } else if (id == 3) {
    next.index = WrapPromotionIndex(state.index + 1);
  } else if (id == 4) {
    // The index stays, so pausing keeps the current product on show.
    next.paused = !state.paused;
  } else if (id >= 10 && id <= 13) {
    // Id 10 is product 0 and id 13 is product 3, which ties this range to a catalogue of four.
    next.index = id - 10;
  }
  return next;
}

bool ShouldRotatePromotion(const PromotionRotationFacts& facts) {
  return !facts.paused && facts.visible && facts.top_level_is_foreground && !facts.cursor_inside &&
         !facts.focus_inside;
}

PromotionCardTexts DescribePromotionCard(const PromotionCardState& state) {
  const bool english = state.english;
  const int index = WrapPromotionIndex(state.index);
  const PromotionProduct& product = PromotionCatalogue()[static_cast<std::size_t>(index)];
  PromotionCardTexts texts;
  texts.window_text = ProductName(index, english);
  texts.learn_more = UiText(english, L"了解详情 ↗", L"Learn more ↗");
  texts.navigation[0] = L"\u2039";
  texts.tips[0] = UiText(english, L"上一款产品", L"Previous product");
  for (int dot = 0; dot < kPromotionProductCount; ++dot) {
    // The dots fill positions 1 to 4, between the previous sign at 0 and the next sign at 5; the
    // filled dot marks the product shown.
    texts.navigation[1 + dot] = dot == index ? L"\u25CF" : L"\u25CB";
    texts.tips[1 + dot] = ProductName(dot, english);
  }
  texts.navigation[5] = L"\u203A";
  texts.tips[5] = UiText(english, L"下一款产品", L"Next product");
  // The sign shows what a click will do: start while paused, pause while rotating.
  texts.navigation[6] = state.paused ? L"\u25B6" : L"\u2161";
  texts.tips[6] = state.paused ? UiText(english, L"开始轮播", L"Start rotation")
                               : UiText(english, L"暂停轮播", L"Pause rotation");
  texts.name = english ? product.nameEn : product.nameZh;
  texts.tagline = english ? product.taglineEn : product.taglineZh;
  texts.badge = english ? product.badgeEn : product.badgeZh;
  texts.failure_text = UiText(english, L"无法打开产品官网。", L"Could not open the product website.");
  texts.failure_caption = UiText(english, L"提示", L"Notice");
  return texts;
}

PromotionCardLayout LayoutPromotionCard(const RECT& client, UINT dpi) {
  PromotionCardLayout layout;
  const int width = client.right - client.left;
  // The bottom rows are measured from the lower edge. At 96 DPI in a card 240 high, the link spans
  // 180 to 206 and the small buttons 212 to 236.
  layout.learn_more = {client.left + S(8, dpi), client.bottom - S(60, dpi),
                       client.left + S(8, dpi) + width - S(16, dpi), client.bottom - S(60, dpi) + S(26, dpi)};
  // Whole pixels per button: a width of 260 at 96 DPI gives 252 / 7 = 36. A remainder of up to 6
  // pixels stays free on the right.
  const int slot = (width - S(8, dpi)) / 7;
  for (int k = 0; k < 7; ++k) {
    const int x = client.left + S(4, dpi) + k * slot;
    layout.navigation[static_cast<std::size_t>(k)] = {x, client.bottom - S(28, dpi), x + slot,
                                                      client.bottom - S(28, dpi) + S(24, dpi)};
  }
  const int left = client.left;
  const int top = client.top;
  layout.band = {left + S(12, dpi), top + S(12, dpi), client.right - S(12, dpi), top + S(68, dpi)};
  layout.icon = {left + S(20, dpi), top + S(24, dpi), left + S(48, dpi), top + S(52, dpi)};
  layout.badge = {left + S(56, dpi), top + S(12, dpi), client.right - S(12, dpi), top + S(68, dpi)};
  layout.name = {left + S(12, dpi), top + S(78, dpi), client.right - S(12, dpi), top + S(130, dpi)};
  // The one part that grows with the card's height, from 136 DIP below the top to 64 above the
  // bottom, so it has room only in a card taller than 200 DIP.
  layout.tagline = {left + S(12, dpi), top + S(136, dpi), client.right - S(12, dpi), client.bottom - S(64, dpi)};
  return layout;
}
