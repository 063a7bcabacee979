/*
 * Pins down where a theme colour comes from: overlays, the installed accent, the built-in table or
 * the high contrast colours. Recording overlays supply marker colours that show which source
 * answered, and their list of questions shows which sources were consulted at all. The
 * process-wide overlay and accent are shared by all tests here, so the fixture clears them after
 * each one. The later tests cover the palette object, which adds its own overlay and a surface
 * role to the same lookup.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "controls/theme/color_palette.h"
#include "tests/controls/support/colors.h"

namespace Veltkit {
namespace {

using veltkit_testing::Hex;

// An overlay that answers chosen (role, theme) pairs and records each
// question it is asked.
class RecordingOverlay : public ColorPalette::IThemeOverlay {
 public:
  void Answer(ColorRole role, Theme theme, COLORREF color) { answers_[{role, theme}] = color; }
  bool TryGetColor(ColorRole role, Theme theme, COLORREF* color) override {
    // Recorded before the search, so a question the overlay declines counts as well; the tests
    // rely on this to see that an overlay was consulted.
    asked.push_back(role);
    auto found = answers_.find({role, theme});
    if (found == answers_.end()) return false;
    *color = found->second;
    return true;
  }
  std::vector<ColorRole> asked;

 private:
  std::map<std::pair<ColorRole, Theme>, COLORREF> answers_;
};

// Leaves the process-wide colour state empty after each test.
class ColorPaletteTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early, so a failed test can't pass its overlay or
  // accent on to the next.
  void TearDown() override {
    ClearProcessThemeOverlay();
    ClearProcessAccent();
  }
};

TEST_F(ColorPaletteTest, OverlayAnswersBeforeTheTable) {
  RecordingOverlay overlay;
  overlay.Answer(ColorRole::ControlFill, Theme::Dark, Hex(0x123456));
  EXPECT_EQ(GetThemeColor(ColorRole::ControlFill, Theme::Dark, &overlay), Hex(0x123456));
  // Another theme or role falls through to the table.
  EXPECT_EQ(GetThemeColor(ColorRole::ControlFill, Theme::Light, &overlay), Hex(0xFFFFFF));
  EXPECT_EQ(GetThemeColor(ColorRole::Stroke, Theme::Dark, &overlay), Hex(0x3A3A3A));
}

// One row of LookupOrder: which sources are set up, what is asked, and the expected colour as
// 0xRRGGBB.
struct OrderCase {
  bool control_answers;
  bool process_answers;
  bool accent_installed;
  ColorRole role;
  Theme theme;
  unsigned expected;
};

// The order of the lookup: the control's overlay, the process-wide overlay,
// the table, and for the accent roles the process-wide accent over the table.
TEST_F(ColorPaletteTest, LookupOrder) {
  // Each source has its own marker, so a wrong result names the source that won. Accent values
  // also tell the set and the entry: AccentFillPressed in Dark expects 0xB00003, the third colour
  // of the second set.
  const OrderCase cases[] = {
      {true, true, true, ColorRole::AccentFill, Theme::Light, 0x111111},
      {false, true, true, ColorRole::AccentFill, Theme::Light, 0x222222},
      {false, false, true, ColorRole::AccentFill, Theme::Light, 0xA00001},
      {false, false, true, ColorRole::AccentStroke, Theme::Dark, 0xB00001},
      {false, false, true, ColorRole::AccentFillHover, Theme::Light, 0xA00002},
      {false, false, true, ColorRole::AccentFillPressed, Theme::Dark, 0xB00003},
      {false, false, true, ColorRole::CriticalFill, Theme::Light, 0xC42B1C},  // not an accent role
      {false, false, true, ColorRole::Stroke, Theme::Dark, 0x3A3A3A},
      {false, false, false, ColorRole::AccentFill, Theme::Light, 0x0078D4},
      {true, false, false, ColorRole::AccentFill, Theme::Dark, 0x111111},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    auto control = std::make_shared<RecordingOverlay>();
    if (c.control_answers) control->Answer(c.role, c.theme, Hex(0x111111));
    auto process = std::make_shared<RecordingOverlay>();
    if (c.process_answers) process->Answer(c.role, c.theme, Hex(0x222222));
    // Installed even when it has no answer for this row, so that it can still record being asked.
    SetProcessThemeOverlay(process);
    if (c.accent_installed) {
      SetProcessAccent({Hex(0xA00001), Hex(0xA00002), Hex(0xA00003)}, {Hex(0xB00001), Hex(0xB00002), Hex(0xB00003)});
    } else {
      // The accent outlives a row. Without this, the row expecting 0x0078D4 would still get
      // 0xA00001 from the rows before it.
      ClearProcessAccent();
    }
    // Exactly one lookup per row: a second one here would make the count below 2 whenever the
    // control's overlay declines.
    EXPECT_EQ(GetThemeColor(c.role, c.theme, control.get()), Hex(c.expected));
    // The process-wide overlay is asked only when the control's did not answer.
    EXPECT_EQ(process->asked.size(), c.control_answers ? 0u : 1u);
    ClearProcessThemeOverlay();
  }
}

TEST_F(ColorPaletteTest, HighContrastIgnoresEveryOverlay) {
  auto control = std::make_shared<RecordingOverlay>();
  auto process = std::make_shared<RecordingOverlay>();
  for (int role = 0; role < kColorRoleCount; ++role) {
    // Both overlays have an answer ready for every role, so a lookup that consulted one would
    // return 0x010203 and leave a trace in its list.
    control->Answer(static_cast<ColorRole>(role), Theme::HighContrast, Hex(0x010203));
    process->Answer(static_cast<ColorRole>(role), Theme::HighContrast, Hex(0x010203));
  }
  SetProcessThemeOverlay(process);
  SetProcessAccent({1, 2, 3}, {4, 5, 6});
  ColorPalette palette;
  palette.SetOverlay(control);
  for (int value = 0; value < kColorRoleCount; ++value) {
    const auto role = static_cast<ColorRole>(value);
    EXPECT_EQ(palette.GetColor(role, Theme::HighContrast), GetHighContrastColor(role)) << value;
    COLORREF color = 0;
    EXPECT_FALSE(palette.TryGetOverlayColor(role, Theme::HighContrast, &color)) << value;
  }
  EXPECT_TRUE(control->asked.empty());
  EXPECT_TRUE(process->asked.empty());
  EXPECT_EQ(palette.GetColor(ColorRole::CriticalFill, Theme::HighContrast), Hex(0xFFFFFF));
  EXPECT_EQ(palette.GetColor(ColorRole::CriticalText, Theme::HighContrast), Hex(0xFFFFFF));
}

TEST_F(ColorPaletteTest, TryGetOverlayColorNeverTakesTheTable) {
  ColorPalette palette;
  COLORREF color = 0;
  // With no overlay set anywhere the call reports failure, which lets a caller tell an overlay's
  // colour from a default.
  EXPECT_FALSE(palette.TryGetOverlayColor(ColorRole::NavBackground, Theme::Light, &color));

  auto overlay = std::make_shared<RecordingOverlay>();
  overlay->Answer(ColorRole::NavBackground, Theme::Light, Hex(0xABCDEF));
  palette.SetOverlay(overlay);
  ASSERT_TRUE(palette.TryGetOverlayColor(ColorRole::NavBackground, Theme::Light, &color));
  EXPECT_EQ(color, Hex(0xABCDEF));
  // The palette's overlay has no entry for NavText and no process-wide overlay is installed yet,
  // so this check must come before the one set up below.
  EXPECT_FALSE(palette.TryGetOverlayColor(ColorRole::NavText, Theme::Light, &color));

  // The process-wide overlay counts as an overlay too.
  auto process = std::make_shared<RecordingOverlay>();
  process->Answer(ColorRole::NavText, Theme::Dark, Hex(0x0A0B0C));
  SetProcessThemeOverlay(process);
  ASSERT_TRUE(TryGetOverlayColor(ColorRole::NavText, Theme::Dark, nullptr, &color));
  EXPECT_EQ(color, Hex(0x0A0B0C));
}

TEST_F(ColorPaletteTest, SetOverlayReleasesTheOldOne) {
  auto first = std::make_shared<RecordingOverlay>();
  std::weak_ptr<RecordingOverlay> watch = first;
  ColorPalette palette;
  // Moved, not copied, so the palette holds the only owning reference; a copy left in the test
  // would keep the overlay alive and the last check would fail. The weak pointer watches without
  // owning.
  palette.SetOverlay(std::move(first));
  EXPECT_FALSE(watch.expired());
  palette.SetOverlay(std::make_shared<RecordingOverlay>());
  EXPECT_TRUE(watch.expired());
}

TEST_F(ColorPaletteTest, SurfaceRoleWins) {
  ColorPalette palette;
  COLORREF color = 0;
  EXPECT_FALSE(palette.TryGetSurface(nullptr, Theme::Light, &color));
  // With no surface role and a null first argument there is no surface to find, so the caller's
  // fallback comes back unchanged.
  EXPECT_EQ(palette.ResolveSurface(nullptr, Theme::Light, Hex(0x010101)), Hex(0x010101));

  palette.SetSurfaceRole(ColorRole::LayerBackground);
  EXPECT_TRUE(palette.has_surface_role());
  // Once a role is set the fallback 0x010101 is ignored and the role's own colour for the theme is
  // used.
  EXPECT_EQ(palette.ResolveSurface(nullptr, Theme::Dark, Hex(0x010101)), Hex(0x272727));
  ASSERT_TRUE(palette.TryGetSurface(nullptr, Theme::Light, &color));
  EXPECT_EQ(color, Hex(0xF9F9F9));

  // The surface role goes through the palette's overlay.
  auto overlay = std::make_shared<RecordingOverlay>();
  overlay->Answer(ColorRole::LayerBackground, Theme::Light, Hex(0x445566));
  palette.SetOverlay(overlay);
  EXPECT_EQ(palette.ResolveSurface(nullptr, Theme::Light, 0), Hex(0x445566));
}

}  // namespace
}  // namespace Veltkit
