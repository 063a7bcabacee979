/*
 * Checks the promotion card's logic through plain functions, with no window or timer.
 * ApplyPromotionCommand takes a card state and a button id and returns the next state, which
 * DescribePromotionCard turns into the texts to show. Rotation is decided separately from a set of
 * facts, and the layout from a rectangle and the DPI. Expected product texts are read from the
 * catalogue, so rewording a product does not break them, but the wrapping and dot cases assume
 * four products.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/promotion/promotion_catalogue.h"
#include "app/promotion/promotion_state.h"
#include "controls/icons/vector_icons.h"

namespace {

TEST(PromotionState, PositionsWrapRoundTheCatalogue) {
  // Pairs of input and expected index. A plain remainder stays negative for negative input: -5 % 4
  // is -1, and adding 4 gives the 3 expected here. The last input is the smallest int, written as
  // a subtraction because 2147483648 does not fit in an int; it is a multiple of 4 and so wraps to
  // 0.
  const int cases[][2] = {{0, 0}, {3, 3}, {-1, 3}, {4, 0}, {5, 1}, {-4, 0}, {-5, 3}, {-2147483647 - 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(WrapPromotionIndex(c[0]), c[1]) << c[0];
}

TEST(PromotionState, Commands) {
  struct CommandCase {
    // Initialised in the order index, English, paused.
    PromotionCardState before;
    int id;
    int index;
    bool paused;
  };
  // Ids 10 to 13 select product id - 10, so 12 gives 2. Ids 5 and 9 are the ends of the gap below
  // the dots and 14 is the first id past them; they must leave the state unchanged.
  const CommandCase cases[] = {
      {{0, false, false}, 2, 3, false},  // previous on the first shows the fourth
      {{3, false, false}, 3, 0, false},  // next on the fourth shows the first
      {{1, false, false}, 3, 2, false},
      {{1, false, false}, 4, 1, true},   // pausing keeps the product
      {{1, false, true}, 4, 1, false},
      {{1, false, true}, 2, 0, true},    // navigation works while paused
      {{0, false, false}, 12, 2, false}, // a dot selects its product directly
      {{2, false, false}, 10, 0, false},
      {{2, false, false}, 13, 3, false},
      {{2, false, false}, 1, 2, false},  // learn more changes nothing here
      {{2, false, false}, 5, 2, false},
      {{2, false, false}, 9, 2, false},
      {{2, false, false}, 14, 2, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << " from " << c.before.index);
    const PromotionCardState after = ApplyPromotionCommand(c.before, c.id);
    EXPECT_EQ(after.index, c.index);
    EXPECT_EQ(after.paused, c.paused);
    EXPECT_EQ(after.english, c.before.english);
  }
}

TEST(PromotionState, RotatesOnlyWhileNobodyLooksOrWorks) {
  struct RotationCase {
    const char* name;
    PromotionRotationFacts facts;
    bool rotates;
  };
  // Facts in order: paused, visible, foreground, pointer on the card, focus in the card. Each
  // blocked row differs from the idle one in a single fact, so a failure points to the condition
  // that was ignored.
  const RotationCase cases[] = {
      {"idle in the foreground", {false, true, true, false, false}, true},
      {"paused", {true, true, true, false, false}, false},
      {"hidden", {false, false, true, false, false}, false},
      {"window in the background", {false, true, false, false, false}, false},
      {"pointer resting on the card", {false, true, true, true, false}, false},
      {"focus in the card", {false, true, true, false, true}, false},
  };
  for (const RotationCase& c : cases) EXPECT_EQ(ShouldRotatePromotion(c.facts), c.rotates) << c.name;
}

TEST(PromotionState, TextsFollowTheStateAndLanguage) {
  const auto& catalogue = PromotionCatalogue();
  PromotionCardState state{2, true, false};
  PromotionCardTexts texts = DescribePromotionCard(state);
  EXPECT_EQ(texts.window_text, catalogue[2].nameEn);
  EXPECT_EQ(texts.name, catalogue[2].nameEn);
  EXPECT_EQ(texts.tagline, catalogue[2].taglineEn);
  EXPECT_EQ(texts.badge, catalogue[2].badgeEn);
  EXPECT_EQ(texts.learn_more, L"Learn more ↗");
  // Navigation and tips share seven slots in screen order: 0 previous, 1 to 4 the dots, 5 next, 6
  // pause. These are not the command ids, where next is 3 and pause is 4.
  EXPECT_EQ(texts.navigation[0], L"\u2039");
  EXPECT_EQ(texts.tips[0], L"Previous product");
  EXPECT_EQ(texts.navigation[5], L"\u203A");
  EXPECT_EQ(texts.tips[5], L"Next product");
  for (int dot = 0; dot < 4; ++dot) {
    // With index 2, slot 3 holds the filled circle and the other three dots are hollow.
    EXPECT_EQ(texts.navigation[1 + dot], dot == 2 ? L"\u25CF" : L"\u25CB") << dot;
    EXPECT_EQ(texts.tips[1 + dot], catalogue[static_cast<std::size_t>(dot)].nameEn) << dot;
  }
  EXPECT_EQ(texts.navigation[6], L"\u2161");
  EXPECT_EQ(texts.tips[6], L"Pause rotation");
  EXPECT_EQ(texts.failure_text, L"Could not open the product website.");
  EXPECT_EQ(texts.failure_caption, L"Notice");

  // Pausing changes the glyph and its tip; the product stays.
  state = ApplyPromotionCommand(state, 4);
  // The texts are a snapshot of the state passed in, so they must be built again after each
  // change.
  texts = DescribePromotionCard(state);
  EXPECT_EQ(texts.navigation[6], L"\u25B6");
  EXPECT_EQ(texts.tips[6], L"Start rotation");
  EXPECT_EQ(texts.name, catalogue[2].nameEn);

  // Changing the language changes every text at once.
  state.english = false;
  texts = DescribePromotionCard(state);
  EXPECT_EQ(texts.window_text, catalogue[2].nameZh);
  EXPECT_EQ(texts.learn_more, L"了解详情 ↗");
  EXPECT_EQ(texts.tips[0], L"上一款产品");
  EXPECT_EQ(texts.tips[1], catalogue[0].nameZh);
  EXPECT_EQ(texts.tips[5], L"下一款产品");
  EXPECT_EQ(texts.tips[6], L"开始轮播");
  EXPECT_EQ(texts.failure_text, L"无法打开产品官网。");
  EXPECT_EQ(texts.failure_caption, L"提示");
  state.paused = false;
  EXPECT_EQ(DescribePromotionCard(state).tips[6], L"暂停轮播");
}

TEST(PromotionState, CatalogueHasFourCompleteRows) {
  std::set<std::wstring> names;
  for (const PromotionProduct& product : PromotionCatalogue()) {
    for (const wchar_t* text : {product.nameZh, product.nameEn, product.taglineZh, product.taglineEn, product.badgeZh,
                                product.badgeEn, product.pageAddress}) {
      // Ends the test at a null pointer, since building a std::wstring from one is undefined
      // behaviour.
      ASSERT_NE(text, nullptr);
      EXPECT_NE(std::wstring(text), L"");
    }
    // A backward search from position 0 can match only at the start, so any other address gives
    // npos.
    EXPECT_EQ(std::wstring(product.pageAddress).rfind(L"https://", 0), 0u);
    EXPECT_GE(product.icon, 0);
    EXPECT_LT(product.icon, Veltkit::VectorIcon::Count);
    names.insert(product.nameEn);
  }
  // The set keeps equal names once, so a repeated name among four rows would leave fewer than 4.
  EXPECT_EQ(names.size(), 4u);
}

TEST(PromotionState, Layout) {
  // A card 164 x 236 DIP at 96 DPI, as the page layout places it at 1000 DIP.
  const PromotionCardLayout layout = LayoutPromotionCard(RECT{0, 0, 164, 236}, 96);
  EXPECT_EQ(layout.learn_more.left, 8);
  // Counted from the bottom edge: 236 - 60 = 176, and 236 - 34 = 202 for the bottom, 6 pixels
  // above the slots.
  EXPECT_EQ(layout.learn_more.top, 176);
  EXPECT_EQ(layout.learn_more.right, 156);
  EXPECT_EQ(layout.learn_more.bottom, 202);
  // Slots of (164 - 8) / 7 = 22 pixels from x 4.
  for (int k = 0; k < 7; ++k) {
    // Integer division drops the remainder of 156 / 7, so the last slot ends at 158, two pixels
    // short of the margin at 160.
    EXPECT_EQ(layout.navigation[static_cast<std::size_t>(k)].left, 4 + 22 * k) << k;
    EXPECT_EQ(layout.navigation[static_cast<std::size_t>(k)].right, 26 + 22 * k) << k;
    EXPECT_EQ(layout.navigation[static_cast<std::size_t>(k)].top, 208) << k;
    EXPECT_EQ(layout.navigation[static_cast<std::size_t>(k)].bottom, 232) << k;
  }
  EXPECT_EQ(layout.band.left, 12);
  EXPECT_EQ(layout.band.right, 152);
  EXPECT_EQ(layout.band.bottom, 68);
  EXPECT_EQ(layout.icon.left, 20);
  EXPECT_EQ(layout.icon.bottom, 52);
  EXPECT_EQ(layout.badge.left, 56);
  EXPECT_EQ(layout.name.top, 78);
  EXPECT_EQ(layout.tagline.top, 136);
  EXPECT_EQ(layout.tagline.bottom, 172);

  const PromotionCardLayout large = LayoutPromotionCard(RECT{0, 0, 246, 354}, 144);
  // 60 DIP from the bottom become 90 pixels at 1.5 pixels per DIP.
  EXPECT_EQ(large.learn_more.top, 354 - 90);
  // The 4-DIP margin becomes 6 pixels and 234 / 7 is cut to 33, so the second slot starts at 39.
  EXPECT_EQ(large.navigation[1].left, 6 + (246 - 12) / 7);
  EXPECT_EQ(large.band.top, 18);
}

}  // namespace
