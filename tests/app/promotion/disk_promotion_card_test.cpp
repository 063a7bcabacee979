// The promotion card in a real window: its buttons clicked, its rotation
// driven by the timer under the conditions that stop it, its language, the
// product page opened through the replaceable opener (no browser starts) and
// what it paints in the light and dark themes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/common/web_page.h"
#include "app/promotion/disk_promotion_card.h"
#include "app/promotion/promotion_catalogue.h"
#include "controls/theme/color_palette.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/framework_host.h"
#include "tests/support/pointer_watch.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::PumpPending;
using qorvex::testing::PumpUntil;

constexpr int kCardId = 1114;
constexpr int kPrevious = 2;
constexpr int kNext = 3;
constexpr int kPause = 4;
constexpr int kFirstDot = 10;

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

// A window of another application in front of the test's own.
class OtherWindow {
 public:
  OtherWindow() : window_(200, 100) {}
  HWND hwnd() const { return window_.hwnd(); }

 private:
  qorvex::testing::HostWindow window_;
};

class PromotionCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::SetWindowPos(host_.m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    created_ = ::GetTickCount64();
    ASSERT_TRUE(card_.Create(RECT{12, 12, 292, 300}, &host_, kCardId));
    EXPECT_FALSE(card_.IsWindowVisible());  // the page layout shows it
    // The tests send the rotation ticks themselves: the card's own timer
    // would add one whenever a test runs longer than its interval.
    if (!KeepsOwnTimer()) card_.KillTimer(DiskPromotionCard::PromotionRotationTimer);
    card_.ShowWindow(SW_SHOW);
    PumpPending();
  }
  virtual bool KeepsOwnTimer() const { return false; }
  void TearDown() override {
    card_.DestroyWindow();
    PumpPending();
  }

  HWND Child(int id) const { return ::GetDlgItem(card_.m_hWnd, id); }
  void Click(int id) {
    ::SendMessageW(Child(id), BM_CLICK, 0, 0);
    PumpPending();
  }
  std::wstring Dots() const {
    std::wstring dots;
    for (int dot = 0; dot < kPromotionProductCount; ++dot) dots += TextOf(Child(kFirstDot + dot));
    return dots;
  }
  std::wstring Tip(int id) const {
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = card_.m_hWnd;
    info.uId = reinterpret_cast<UINT_PTR>(Child(id));
    wchar_t text[256] = {};
    info.lpszText = text;
    ::SendMessageW(ToolTipWindow(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
    return text;
  }
  // The card's tooltip: a pop-up of the tooltip class, owned by the card's
  // top-level window (a pop-up cannot be owned by a child).
  HWND ToolTipWindow() const {
    struct Search {
      HWND owner;
      HWND found;
    } search{::GetAncestor(card_.m_hWnd, GA_ROOT), nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
          auto* state = reinterpret_cast<Search*>(context);
          wchar_t name[64] = {};
          ::GetClassNameW(window, name, 64);
          if (std::wstring(name) != TOOLTIPS_CLASSW || ::GetWindow(window, GW_OWNER) != state->owner) return TRUE;
          state->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  // The conditions under which the card may advance: in front, the pointer
  // and the focus elsewhere.  The system takes them in its own time: the
  // test goes on once it reports all three.
  void Idle() {
    ::SetForegroundWindow(host_.m_hWnd);
    ::SetFocus(host_.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] {
      return ::GetForegroundWindow() == host_.m_hWnd && ::GetFocus() == host_.m_hWnd;
    })) << "the test window did not come to the front";
    PointerTo({5, 5});
  }
  void PointerTo(POINT screen) { ASSERT_NE(pointer_.MoveTo(screen), nullptr) << "the pointer did not move"; }
  // What the card reads at a tick, for a failure message.
  std::string Facts() const {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    RECT card{};
    ::GetWindowRect(card_.m_hWnd, &card);
    std::ostringstream text;
    text << "pointer " << cursor.x << "," << cursor.y << " (card " << card.left << "," << card.top << "-" << card.right
         << "," << card.bottom << "), in front: " << (::GetForegroundWindow() == host_.m_hWnd)
         << ", focus on the host: " << (::GetFocus() == host_.m_hWnd);
    return text.str();
  }
  void Tick(UINT_PTR id = DiskPromotionCard::PromotionRotationTimer) {
    ::SendMessageW(card_.m_hWnd, WM_TIMER, id, 0);
    PumpPending();
  }

  veltkit_testing::ThemeScope theme_{Veltkit::ThemeMode::Light};
  qorvex::testing::FrameworkHost host_{320, 330};
  DiskPromotionCard card_;
  ULONGLONG created_ = 0;
  qorvex::testing::PointerWatch pointer_;
};

TEST_F(PromotionCardTest, StartsOnTheFirstProductWithItsButtons) {
  const PromotionProduct& first = PromotionCatalogue()[0];
  EXPECT_EQ(card_.index(), 0);
  EXPECT_EQ(TextOf(card_.m_hWnd), first.nameZh);  // the window text names the product for screen readers
  EXPECT_NE(card_.GetExStyle() & WS_EX_CONTROLPARENT, 0u);
  EXPECT_EQ(TextOf(Child(1)), L"了解详情 ↗");
  EXPECT_EQ(TextOf(Child(kPrevious)), L"\u2039");
  EXPECT_EQ(TextOf(Child(kNext)), L"\u203A");
  EXPECT_EQ(TextOf(Child(kPause)), L"\u2161");
  EXPECT_EQ(Dots(), L"●○○○");
  // Learn more above the row of seven equal slots along the bottom.
  RECT client{};
  card_.GetClientRect(&client);
  std::vector<int> order = {kPrevious, 10, 11, 12, 13, kNext, kPause};
  int left = -1;
  for (int id : order) {
    SCOPED_TRACE(id);
    HWND button = Child(id);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(::GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP, 0);
    RECT rect{};
    ::GetWindowRect(button, &rect);
    ::MapWindowPoints(nullptr, card_.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_GT(rect.left, left);
    left = rect.left;
    EXPECT_EQ(rect.right - rect.left, (280 - 8) / 7);
    EXPECT_EQ(rect.bottom, client.bottom - 28 + 24);
  }
  EXPECT_EQ(Tip(kPrevious), L"上一款产品");
  EXPECT_EQ(Tip(kNext), L"下一款产品");
  EXPECT_EQ(Tip(kPause), L"暂停轮播");
  EXPECT_EQ(Tip(12), PromotionCatalogue()[2].nameZh);
}

TEST_F(PromotionCardTest, ButtonsNavigateRoundTheCatalogue) {
  Click(kPrevious);  // previous on the first shows the fourth
  EXPECT_EQ(card_.index(), 3);
  EXPECT_EQ(Dots(), L"○○○●");
  EXPECT_EQ(TextOf(card_.m_hWnd), PromotionCatalogue()[3].nameZh);
  Click(kNext);  // next on the fourth shows the first
  EXPECT_EQ(card_.index(), 0);
  Click(kFirstDot + 2);  // a dot selects its product directly
  EXPECT_EQ(card_.index(), 2);
  EXPECT_EQ(Dots(), L"○○●○");
  // Ids 5 to 9 belong to no button: nothing happens.
  for (int id = 5; id <= 9; ++id) ::SendMessageW(card_.m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  EXPECT_EQ(card_.index(), 2);
  EXPECT_FALSE(card_.paused());
}

TEST_F(PromotionCardTest, PauseChangesTheGlyphAndTipButNotTheProduct) {
  card_.SetLanguage(true);
  Click(kNext);
  Click(kPause);
  EXPECT_TRUE(card_.paused());
  EXPECT_EQ(card_.index(), 1);
  EXPECT_EQ(TextOf(Child(kPause)), L"\u25B6");
  EXPECT_EQ(Tip(kPause), L"Start rotation");
  // Navigation works while paused.
  Click(kNext);
  EXPECT_EQ(card_.index(), 2);
  EXPECT_TRUE(card_.paused());
  Click(kPause);
  EXPECT_FALSE(card_.paused());
  EXPECT_EQ(TextOf(Child(kPause)), L"\u2161");
  EXPECT_EQ(Tip(kPause), L"Pause rotation");
}

TEST_F(PromotionCardTest, LanguageChangesEveryTextAtOnce) {
  Click(kFirstDot + 1);
  card_.SetLanguage(true);
  EXPECT_TRUE(card_.english());
  EXPECT_EQ(card_.index(), 1);
  EXPECT_EQ(TextOf(card_.m_hWnd), PromotionCatalogue()[1].nameEn);
  EXPECT_EQ(TextOf(Child(1)), L"Learn more ↗");
  EXPECT_EQ(Tip(kPrevious), L"Previous product");
  EXPECT_EQ(Tip(kNext), L"Next product");
  EXPECT_EQ(Tip(kPause), L"Pause rotation");
  for (int dot = 0; dot < kPromotionProductCount; ++dot) {
    EXPECT_EQ(Tip(kFirstDot + dot), PromotionCatalogue()[static_cast<std::size_t>(dot)].nameEn);
  }
  card_.SetLanguage(false);
  EXPECT_EQ(TextOf(Child(1)), L"了解详情 ↗");
  EXPECT_EQ(Tip(kFirstDot), PromotionCatalogue()[0].nameZh);
}

TEST_F(PromotionCardTest, TicksAdvanceOnlyWhileTheUserIsElsewhere) {
  ASSERT_NO_FATAL_FAILURE(Idle());
  Tick();
  EXPECT_EQ(card_.index(), 1);
  Tick(2);  // another timer id: nothing
  EXPECT_EQ(card_.index(), 1);

  // The pointer resting on the card keeps it; moving away lets the next tick advance.
  RECT card_rect{};
  card_.GetWindowRect(&card_rect);
  ASSERT_NO_FATAL_FAILURE(PointerTo({(card_rect.left + card_rect.right) / 2, card_rect.top + 40}));
  Tick();
  EXPECT_EQ(card_.index(), 1);
  ASSERT_NO_FATAL_FAILURE(PointerTo({5, 5}));
  Tick();
  EXPECT_EQ(card_.index(), 2) << Facts();

  // The focus on one of its buttons keeps it.
  ::SetFocus(Child(kNext));
  ASSERT_EQ(::GetFocus(), Child(kNext));
  Tick();
  EXPECT_EQ(card_.index(), 2);
  ASSERT_NO_FATAL_FAILURE(Idle());

  // Hidden, or paused by the user: no rotation.
  card_.ShowWindow(SW_HIDE);
  Tick();
  EXPECT_EQ(card_.index(), 2);
  card_.ShowWindow(SW_SHOW);
  Click(kPause);
  ASSERT_NO_FATAL_FAILURE(Idle());
  Tick();
  EXPECT_EQ(card_.index(), 2);
  Click(kPause);
  ASSERT_NO_FATAL_FAILURE(Idle());
  Tick();
  EXPECT_EQ(card_.index(), 3);
}

TEST_F(PromotionCardTest, NoRotationWhileTheWindowIsInTheBackground) {
  OtherWindow other;
  ::SetWindowPos(other.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_NO_FATAL_FAILURE(PointerTo({5, 5}));
  ::SetForegroundWindow(other.hwnd());
  ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.hwnd(); }));
  Tick();
  EXPECT_EQ(card_.index(), 0);
  ASSERT_NO_FATAL_FAILURE(Idle());
  Tick();
  EXPECT_EQ(card_.index(), 1);
}

// The card's own timer, left running.
class PromotionCardTimerTest : public PromotionCardTest {
 protected:
  bool KeepsOwnTimer() const override { return true; }
};

TEST_F(PromotionCardTimerTest, TheRotationTimerAdvancesEverySixSeconds) {
  // Measured from before the card's timer was set (in its creation), so the
  // time can only come out longer on a busy machine, never shorter.
  ASSERT_NO_FATAL_FAILURE(Idle());
  ASSERT_TRUE(PumpUntil([&] { return card_.index() == 1; }));
  EXPECT_GE(::GetTickCount64() - created_, 5800u);
}

TEST_F(PromotionCardTest, LearnMoreOpensTheShownProductsPage) {
  std::vector<std::wstring> opened;
  std::vector<HWND> owners;
  ScopedWebPageOpener opener([&](HWND owner, const std::wstring& address) {
    owners.push_back(owner);
    opened.push_back(address);
    return true;
  });
  Click(kFirstDot + 3);
  Click(1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], PromotionCatalogue()[3].pageAddress);
  EXPECT_EQ(owners[0], card_.m_hWnd);
  EXPECT_EQ(card_.index(), 3);
}

TEST_F(PromotionCardTest, APageThatCannotOpenIsANotice) {
  ScopedWebPageOpener opener([](HWND, const std::wstring&) { return false; });
  struct NoticeCase {
    bool english;
    const wchar_t* text;
    const wchar_t* caption;
  };
  const NoticeCase cases[] = {{false, L"无法打开产品官网。", L"提示"},
                              {true, L"Could not open the product website.", L"Notice"}};
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.english);
    card_.SetLanguage(c.english);
    std::wstring text;
    std::wstring caption;
    bool host_disabled = false;
    qorvex::testing::RunModalOnDialog(
        [&] {
          Click(1);
          return INT_PTR{0};
        },
        [&](HWND box, const qorvex::testing::UiInvoker& invoker) {
          caption = TextOf(box);
          text = TextOf(::GetDlgItem(box, 0xFFFF));
          invoker.Run([&] { host_disabled = !host_.IsWindowEnabled(); });
          ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(host_disabled);  // the whole window waits for the answer
    EXPECT_EQ(card_.index(), 0);
  }
}

struct PaintCase {
  Veltkit::ThemeMode mode;
  Veltkit::Theme theme;
};

class PromotionCardPaint : public PromotionCardTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PromotionCardPaint, BandCardAndFrameInTheThemeColours) {
  veltkit_testing::ThemeScope theme(GetParam().mode);
  card_.ApplyFonts();
  const qorvex::testing::Capture capture = qorvex::testing::CaptureVisible(card_.m_hWnd);
  ASSERT_FALSE(capture.empty());
  const auto color = [&](Veltkit::ColorRole role) { return Veltkit::GetThemeColor(role, GetParam().theme, nullptr); };
  // The band's far right (the badge text is at its left), and the card
  // between the band and the name and beside the tagline.
  EXPECT_EQ(capture.At(capture.width - 20, 16), color(Veltkit::ColorRole::SelectionBackground));
  EXPECT_EQ(capture.At(capture.width - 20, 73), color(Veltkit::ColorRole::ControlFill));
  EXPECT_EQ(capture.At(4, capture.height / 2), color(Veltkit::ColorRole::ControlFill));
  // The icon square holds accent-coloured strokes.
  bool accent = false;
  for (int y = 26; y < 50 && !accent; ++y) {
    for (int x = 22; x < 46 && !accent; ++x) accent = capture.At(x, y) == color(Veltkit::ColorRole::AccentFill);
  }
  EXPECT_TRUE(accent);
}

INSTANTIATE_TEST_SUITE_P(Themes, PromotionCardPaint,
                         ::testing::Values(PaintCase{Veltkit::ThemeMode::Light, Veltkit::Theme::Light},
                                           PaintCase{Veltkit::ThemeMode::Dark, Veltkit::Theme::Dark}));

}  // namespace
