// The information bar as a dialog holds it: subclassed from a template
// static, measured for a width and painted in a memory bitmap.
#include <gtest/gtest.h>

#include "controls/info_bar/info_bar.h"
#include "tests/controls/support/canvas.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::DialogTemplate;
using veltkit_testing::Canvas;
using veltkit_testing::Hex;
using veltkit_testing::ThemeScope;

// The template entry and SubclassDlgItem must use the same id, or the bar never gets a window.
constexpr int kBar = 1032;
constexpr COLORREF kParentBackground = Hex(0x4080C0);

// A dialog whose answer to the bar's WM_CTLCOLORSTATIC the test chooses.
class BarDialog : public CDialogEx {
 public:
  // Default leaves the answer to MFC. SolidBrush hands back a brush of the dialog's own.
  // HollowBrush hands back a brush that paints nothing, so the colour travels only as the DC's
  // background colour.
  enum class Answer { Default, SolidBrush, HollowBrush };
  Answer answer = Answer::Default;
  CVeltInfoBar bar;

 protected:
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    // The template's child windows exist by the time of WM_INITDIALOG, so the static can be found
    // and taken over here.
    bar.SubclassDlgItem(kBar, this);
    return TRUE;
  }
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctl_color) {
    // Other controls, and a message without a window, get the base class's answer.
    if (window != nullptr && window->GetSafeHwnd() == bar.GetSafeHwnd()) {
      if (answer == Answer::SolidBrush) return static_cast<HBRUSH>(brush_);
      if (answer == Answer::HollowBrush) {
        dc->SetBkColor(kParentBackground);
        return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
      }
    }
    return CDialogEx::OnCtlColor(dc, window, ctl_color);
  }
  DECLARE_MESSAGE_MAP()

 private:
  // The caller uses the returned handle after OnCtlColor has ended, so the brush lives as long as
  // the dialog.
  CBrush brush_{Hex(0x20A040)};
};

BEGIN_MESSAGE_MAP(BarDialog, CDialogEx)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class InfoBarWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_template.Add(DialogTemplate::kStatic, L"", kBar, WS_VISIBLE, 10, 10, 200, 40);
    ASSERT_TRUE(dialog.CreateIndirect(dialog_template.Get()));
    ASSERT_NE(dialog.bar.GetSafeHwnd(), nullptr);
    // Template sizes are in dialog units, which depend on the font. Moving the bar to 300 by 60
    // pixels makes the pixel positions in the tests hold.
    dialog.bar.MoveWindow(10, 10, 300, 60);
  }
  // Runs while dialog and bar are still whole objects, since the fixture's members are destroyed
  // only after TearDown.
  void TearDown() override { dialog.DestroyWindow(); }

  // SendMessage returns once the bar has painted into the canvas, so the pixels can be read
  // straight away without a screen repaint.
  void Print(Canvas& canvas) {
    dialog.bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
  }
  // A point of the card away from its glyph and text.
  static constexpr int kCardX = 150;
  // Row 4 is above the text's top inset of 10, and its mirror, 60 - 4 = 56, is below the text's
  // bottom at 50.
  static constexpr int kCardY = 4;

  // Declared first, so the theme is set before the dialog is built and its scope ends after the
  // dialog is gone.
  ThemeScope theme{Theme::Light};
  DialogTemplate dialog_template{WS_POPUP | WS_CAPTION | WS_VISIBLE, 260, 120};
  BarDialog dialog;
};

TEST_F(InfoBarWindow, PreferredHeightFollowsTheText) {
  EXPECT_EQ(dialog.bar.GetPreferredHeight(300), 37) << "an empty text: the glyph alone";
  // A width that isn't positive, or a bar without a window, gives 0 and not the glyph's minimum of
  // 37.
  EXPECT_EQ(dialog.bar.GetPreferredHeight(0), 0);
  EXPECT_EQ(dialog.bar.GetPreferredHeight(-5), 0);
  EXPECT_EQ(CVeltInfoBar().GetPreferredHeight(300), 0) << "no window";

  dialog.bar.SetWindowText(L"Short.");
  const int one_line = dialog.bar.GetPreferredHeight(300);
  EXPECT_GE(one_line, 37);
  dialog.bar.SetWindowText(
      L"Every sector of the disk will be overwritten with a test pattern and read back, so all of its data is lost.");
  // Text heights depend on the machine's font, so the heights are compared with each other and not
  // with fixed numbers.
  const int wide = dialog.bar.GetPreferredHeight(600);
  const int narrow = dialog.bar.GetPreferredHeight(200);
  EXPECT_GT(narrow, wide) << "the text wraps onto more lines";
  // Too narrow for the text column: still a height for every word, not 0 or a single line.
  EXPECT_GE(dialog.bar.GetPreferredHeight(30), narrow);
}

TEST_F(InfoBarWindow, CardInTheSeverityColours) {
  struct Case {
    InfoBarSeverity severity;
    COLORREF card;
  };
  const Case cases[] = {
      {InfoBarSeverity::Informational, Hex(0xF6F6F6)},
      {InfoBarSeverity::Warning, Hex(0xFFF4CE)},
      {InfoBarSeverity::Error, Hex(0xFDE7E9)},
      {InfoBarSeverity::Success, Hex(0xDFF6DD)},
      {static_cast<InfoBarSeverity>(7), Hex(0xF6F6F6)},
  };
  for (const Case& c : cases) {
    dialog.bar.SetSeverity(c.severity);
    // The magenta fill matches none of the card colours, so a pixel the bar failed to paint can't
    // pass for the card.
    Canvas canvas(300, 60, Hex(0xFF00FF));
    Print(canvas);
    EXPECT_EQ(canvas.Pixel(kCardX, kCardY), c.card) << static_cast<int>(c.severity);
    EXPECT_EQ(canvas.Pixel(kCardX, 60 - kCardY), c.card) << static_cast<int>(c.severity);
  }
}

TEST_F(InfoBarWindow, GlyphFallsBackToTheVectorIcon) {
  dialog.bar.SetSeverity(InfoBarSeverity::Error);
  Canvas canvas(300, 60, Hex(0xFF00FF));
  Print(canvas);
  // Whether or not this machine has the icon font, the glyph column shows
  // the severity's colour: the font's glyph, or the vector icon for it.
  EXPECT_GT(canvas.Count({14, 21, 31, 38}, Hex(0xC42B1C)), 4);
  // The bar has no text here, so the glyph's colour must not appear to the right of the glyph
  // column.
  EXPECT_EQ(canvas.Count({100, 2, 300, 58}, Hex(0xC42B1C)), 0);
}

TEST_F(InfoBarWindow, HighContrastErrorBar) {
  // The dialog was created under the light theme, so the bar has to take up the change before it
  // prints.
  ThemeScope high_contrast(Theme::HighContrast);
  dialog.bar.SetSeverity(InfoBarSeverity::Error);
  Canvas canvas(300, 60, Hex(0xFF00FF));
  Print(canvas);
  EXPECT_EQ(canvas.Pixel(kCardX, kCardY), GetSysColor(COLOR_WINDOW));
  EXPECT_GT(canvas.Count({14, 21, 31, 38}, GetSysColor(COLOR_WINDOWTEXT)), 4);
}

TEST_F(InfoBarWindow, CornersShowWhatTheParentPutsUnderTheBar) {
  // The card's corners are rounded, so part of this square lies outside the card and shows the
  // parent's background.
  const RECT corner{0, 0, 3, 3};
  // Each call prints again and so asks the parent again, which lets the test change dialog.answer
  // in between. It also checks that the parent's colour stays out of the card.
  auto corner_count = [&](COLORREF color) {
    Canvas canvas(300, 60, Hex(0xFF00FF));
    Print(canvas);
    EXPECT_EQ(canvas.Pixel(kCardX, kCardY), Hex(0xF6F6F6));
    return canvas.Count(corner, color);
  };
  dialog.answer = BarDialog::Answer::SolidBrush;
  EXPECT_GT(corner_count(Hex(0x20A040)), 0);
  // Filling with a hollow brush alone would leave the canvas's magenta in the corners.
  dialog.answer = BarDialog::Answer::HollowBrush;
  EXPECT_GT(corner_count(kParentBackground), 0) << "a hollow brush: the background colour the parent set";
}

TEST_F(InfoBarWindow, ShortTextIsCentredVertically) {
  dialog.bar.SetSeverity(InfoBarSeverity::Neutral);
  dialog.bar.SetWindowText(L"Short.");
  Canvas canvas(300, 60, Hex(0xFF00FF));
  Print(canvas);
  // Rows of the text column that hold text pixels: as many above the middle as below.
  const COLORREF card = Hex(0xF9F9F9);
  int first = -1;
  int last = -1;
  for (int y = 2; y < 58; ++y) {
    // The text column is 286 - 42 = 244 pixels wide, so a row with fewer card pixels holds some
    // text.
    if (canvas.Count({42, y, 286, y + 1}, card) < 244) {
      if (first < 0) first = y;
      last = y;
    }
  }
  ASSERT_GE(first, 0);
  EXPECT_GT(first, 10) << "not at the top inset";
  // The middle of the bar is row 30. The margin of 3 allows for letters that don't fill their line
  // evenly: "Short." has no descenders, so its ink sits a little high.
  EXPECT_LE(std::abs((first + last) / 2 - 30), 3);
}

}  // namespace
}  // namespace Veltkit
