// The title bar inside a real custom-frame dialog: caption clicks, presses
// dragged off a button, hover and pressed looks, and what the strip shows.
#include <gtest/gtest.h>

#include "controls/titlebar/caption_glyph.h"
#include "controls/titlebar/title_bar_layout.h"
#include "tests/controls/support/colors.h"
#include "tests/controls/support/test_dialog.h"
#include "tests/support/pointer_watch.h"

namespace Veltkit {
namespace {

using qorvex::testing::Capture;
using qorvex::testing::CaptureClient;
using qorvex::testing::PumpPending;
using veltkit_testing::CustomFrameOptions;
using veltkit_testing::Hex;
using veltkit_testing::OnScreen;
using veltkit_testing::TestDialog;

// Drives a real custom-frame dialog with posted mouse messages and checks the system commands it
// records, the title bar's hover and pressed parts, and pixels captured from the window.
// OpenDialog must come first: it creates the dialog and lays out the button rectangles that the
// tests aim at. Click goes through Post, which moves the real pointer, posts the message and pumps
// the queue, so a check may follow at once. The fixture remembers whether the button is held, so
// that moves during a press carry the right key state.
class TitleBarWindow : public veltkit_testing::DialogWindowTest {
 protected:
  // Opens a light custom-frame dialog and finds its buttons (40-DIP strip, 96 DPI).
  void OpenDialog(ThemeMode mode = ThemeMode::Light) {
    // In the tests that call this in a loop, the assignment destroys the previous case's dialog
    // before the new one opens.
    dialog_ = std::make_unique<TestDialog>(CustomFrameOptions(mode));
    ASSERT_TRUE(dialog_->Open());
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    // Computed once, for the client size at opening. A test that resizes the dialog has to lay the
    // buttons out again before it clicks or samples them.
    buttons_ = LayoutCaptionButtons(client, 40, 96, veltkit_testing::kSizableDialog, false,
                                    TitleBarCaptionMode::Standard);
  }
  HWND hwnd() const { return dialog_->hwnd(); }
  static POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

  // The pointer really goes there too, so that the system's leave tracking
  // agrees with the posted messages.
  void Post(UINT message, POINT client) {
    // On failure this leaves Post only, with nothing posted and pressing_ unchanged.
    ASSERT_NE(pointer_.MoveTo(OnScreen(hwnd(), client)), nullptr) << "the pointer did not move";
    ::PostMessageW(hwnd(), message, message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && pressing_) ? MK_LBUTTON : 0,
                   MAKELPARAM(client.x, client.y));
    // The key state tells what is held after the event: the press itself and later moves carry
    // MK_LBUTTON, the release carries 0. The flag follows the physical button, not the mouse
    // capture, so it stays true when a test releases the capture in the middle of a press.
    if (message == WM_LBUTTONDOWN) pressing_ = true;
    if (message == WM_LBUTTONUP) pressing_ = false;
    // Posted messages only wait in the queue; without the pump the caller would check the state
    // from before them.
    PumpPending();
  }
  void Click(POINT client) {
    Post(WM_MOUSEMOVE, client);
    Post(WM_LBUTTONDOWN, client);
    Post(WM_LBUTTONUP, client);
  }
  // The look of a button, two pixels inside its top-left corner.
  COLORREF ButtonFill(const RECT& button) {
    // Captured anew on each call, so two calls around a Post can show different looks.
    const Capture capture = CaptureClient(hwnd());
    return capture.At(button.left + 2, button.top + 2);
  }

  std::unique_ptr<TestDialog> dialog_;
  // In client coordinates; empty until OpenDialog has run.
  CaptionButtons buttons_;
  bool pressing_ = false;
  qorvex::testing::PointerWatch pointer_;
};

TEST_F(TitleBarWindow, CaptionClicksSendTheirSystemCommands) {
  OpenDialog();
  Click(Centre(buttons_.minimize));
  Click(Centre(buttons_.maximize));
  Click(Centre(buttons_.close));
  EXPECT_EQ(dialog_->commands, (std::vector<UINT>{SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE}));
  EXPECT_EQ(dialog_->GetTitleBar().pressed(), TitleBarPart::None);
  EXPECT_EQ(::GetCapture(), nullptr);
  Click({100, 20});  // the caption outside the buttons is not the title bar's
  EXPECT_EQ(dialog_->commands.size(), 3u);
}

TEST_F(TitleBarWindow, MaximizeButtonRestoresWhileZoomed) {
  OpenDialog();
  // The maximize has to take effect here, not just be recorded, or the dialog would never be
  // zoomed.
  dialog_->run_commands = true;
  Click(Centre(buttons_.maximize));
  ASSERT_TRUE(::IsZoomed(hwnd()));
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // The client area has grown, so the rectangles in buttons_ no longer match where the buttons
  // are.
  const CaptionButtons zoomed =
      LayoutCaptionButtons(client, 40, 96, veltkit_testing::kSizableDialog, false, TitleBarCaptionMode::Standard);
  ::SendMessageW(hwnd(), WM_MOUSELEAVE, 0, 0);  // no hover look over the glyph
  // The restore glyph: two offset squares, so the corner of the plain square stays empty.
  const std::vector<GlyphLine> restore = CaptionGlyphLines(zoomed.maximize, kGlyphRestore, 96);
  const Capture capture = CaptureClient(hwnd());
  // The column of the fifth line and the row of the first meet at a corner that neither offset
  // square covers. A plain maximize square would put ink there.
  EXPECT_EQ(capture.At(restore[4].from.x, restore[0].from.y), Hex(0xF3F3F3));
  // Three pixels along the first line there is ink, which shows that the empty corner above is not
  // just a missing glyph.
  EXPECT_NE(capture.At(restore[0].from.x + 3, restore[0].from.y), Hex(0xF3F3F3));
  Click(Centre(zoomed.maximize));
  EXPECT_EQ(dialog_->commands, (std::vector<UINT>{SC_MAXIMIZE, SC_RESTORE}));
  EXPECT_FALSE(::IsZoomed(hwnd()));
}

TEST_F(TitleBarWindow, PressDraggedOffAndReleasedDoesNothing) {
  OpenDialog();
  const POINT close = Centre(buttons_.close);
  Post(WM_MOUSEMOVE, close);
  Post(WM_LBUTTONDOWN, close);
  EXPECT_EQ(::GetCapture(), hwnd());
  EXPECT_EQ(ButtonFill(buttons_.close), kClosePressedFill);
  // Row 120 is well below the 40-pixel strip; the capture still brings the move to the dialog.
  Post(WM_MOUSEMOVE, {100, 120});
  EXPECT_EQ(ButtonFill(buttons_.close), Hex(0xF3F3F3)) << "no pressed look away from the button";
  Post(WM_MOUSEMOVE, close);
  EXPECT_EQ(ButtonFill(buttons_.close), kClosePressedFill) << "back over it: pressed again";
  Post(WM_MOUSEMOVE, Centre(buttons_.maximize));
  Post(WM_LBUTTONUP, Centre(buttons_.maximize));  // released over another button
  EXPECT_TRUE(dialog_->commands.empty());
  EXPECT_EQ(dialog_->GetTitleBar().pressed(), TitleBarPart::None);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_NE(ButtonFill(buttons_.close), kClosePressedFill);
}

TEST_F(TitleBarWindow, LosingTheCaptureCancelsThePress) {
  OpenDialog();
  const POINT minimize = Centre(buttons_.minimize);
  Post(WM_LBUTTONDOWN, minimize);
  // Without a press in place, the None expected after the capture is lost would prove nothing.
  ASSERT_EQ(dialog_->GetTitleBar().pressed(), TitleBarPart::Minimize);
  ::ReleaseCapture();
  PumpPending();
  EXPECT_EQ(dialog_->GetTitleBar().pressed(), TitleBarPart::None);
  // The late release lands on the very button that was pressed, yet sends no command, since the
  // press is already forgotten.
  Post(WM_LBUTTONUP, minimize);
  EXPECT_TRUE(dialog_->commands.empty());
}

TEST_F(TitleBarWindow, HoverFillsTheButtonUnderThePointer) {
  struct Case {
    ThemeMode mode;
    bool high_contrast;
    COLORREF background, hover, hover_glyph;
  };
  // The high contrast row asks for the dark mode but expects the system colours, so high contrast
  // wins over the theme.
  const Case cases[] = {
      {ThemeMode::Light, false, Hex(0xF3F3F3), Hex(0xE9E9E9), Hex(0x202020)},
      {ThemeMode::Dark, false, Hex(0x202020), Hex(0x3A3A3A), Hex(0xF2F2F2)},
      {ThemeMode::Dark, true, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.high_contrast ? "high contrast" : c.mode == ThemeMode::Dark ? "dark" : "light");
    // Set before the dialog opens, so that it is created and first painted under these conditions.
    Use(veltkit_testing::kWindows10, c.high_contrast);
    OpenDialog(c.mode);
    EXPECT_EQ(ButtonFill(buttons_.maximize), c.background);
    Post(WM_MOUSEMOVE, Centre(buttons_.maximize));
    EXPECT_EQ(dialog_->GetTitleBar().hover(), TitleBarPart::MaximizeRestore);
    EXPECT_EQ(ButtonFill(buttons_.maximize), c.hover);
    const std::vector<GlyphLine> square = CaptionGlyphLines(buttons_.maximize, kGlyphMaximize, 96);
    EXPECT_EQ(CaptureClient(hwnd()).At(square[0].from.x + 3, square[0].from.y), c.hover_glyph);
    EXPECT_EQ(ButtonFill(buttons_.close), c.background);
    Post(WM_MOUSEMOVE, Centre(buttons_.close));
    EXPECT_EQ(ButtonFill(buttons_.close), kCloseHoverFill);
    // The hover moves rather than spreads: entering one button gives the other its background
    // back.
    EXPECT_EQ(ButtonFill(buttons_.maximize), c.background);
    // The close glyph turns white on red.
    const Capture capture = CaptureClient(hwnd());
    const std::vector<GlyphLine> cross = CaptionGlyphLines(buttons_.close, kGlyphClose, 96);
    // The midpoint of one diagonal, where the two strokes of the cross meet.
    const POINT middle{(cross[0].from.x + cross[0].to.x) / 2, (cross[0].from.y + cross[0].to.y) / 2};
    EXPECT_EQ(capture.At(middle.x, middle.y), Hex(0xFFFFFF));
    // Leaving the window takes the hover away.
    ::SendMessageW(hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(dialog_->GetTitleBar().hover(), TitleBarPart::None);
    EXPECT_EQ(ButtonFill(buttons_.close), c.background);
  }
}

TEST_F(TitleBarWindow, StripShowsTitleGlyphsAndSeparatorOnTheBackground) {
  struct Case {
    ThemeMode mode;
    COLORREF background, text, separator;
  };
  const Case cases[] = {
      {ThemeMode::Light, Hex(0xF3F3F3), Hex(0x202020), Hex(0xE5E5E5)},
      {ThemeMode::Dark, Hex(0x202020), Hex(0xF2F2F2), Hex(0x383838)},
  };
  for (const Case& c : cases) {
    OpenDialog(c.mode);
    for (const Capture& capture : {CaptureClient(hwnd()), qorvex::testing::CaptureVisible(hwnd())}) {
      ASSERT_FALSE(capture.empty());
      EXPECT_EQ(capture.At(300, 10), c.background);  // the strip between title and buttons
      // Row 39 is the last of the 40-pixel strip, so the separator lies inside it.
      EXPECT_EQ(capture.At(300, 39), c.separator);
      EXPECT_EQ(capture.At(300, 60), c.background);  // below the strip
      // The minimize bar is drawn in the text colour.
      const std::vector<GlyphLine> bar = CaptionGlyphLines(buttons_.minimize, kGlyphMinimize, 96);
      EXPECT_EQ(capture.At(bar[0].from.x + 4, bar[0].from.y), c.text);
      // The title leaves marks between its left edge and the buttons.
      int marks = 0;
      for (int x = 32; x < 200; ++x) {
        for (int y = 12; y < 28; ++y) marks += capture.At(x, y) != c.background ? 1 : 0;
      }
      // The scanned band is 168 by 16 pixels, 2688 in all. A low bound proves that text is there
      // without depending on the font's exact shapes.
      EXPECT_GT(marks, 20);
    }
  }
}

TEST_F(TitleBarWindow, CaptionButtonsFollowTheStyleWhenAsked) {
  DialogOptions options = CustomFrameOptions();
  options.captionButtonsFollowStyle = true;
  dialog_ = std::make_unique<TestDialog>(options);
  // Opened by hand because OpenDialog takes neither these options nor a style. buttons_ therefore
  // stays empty, and the points below are worked out from the client's right edge.
  ASSERT_TRUE(dialog_->Open(veltkit_testing::kSizableDialog & ~WS_MAXIMIZEBOX));
  RECT client{};
  ::GetClientRect(hwnd(), &client);
  // The minimize button sits where maximize would be.
  const POINT beside_close{client.right - 46 - 23, 20};
  EXPECT_EQ(dialog_->GetTitleBar().HitTestPart(hwnd(), beside_close), TitleBarPart::Minimize);
  Click(beside_close);
  EXPECT_EQ(dialog_->commands, (std::vector<UINT>{SC_MINIMIZE}));
  // Buttons are 46 pixels wide. With a client 600 wide, close spans 554 to 600 and minimize 508 to
  // 554, hit at 531; the third place, hit at 485, holds nothing.
  EXPECT_EQ(dialog_->GetTitleBar().HitTestPart(hwnd(), {client.right - 92 - 23, 20}), TitleBarPart::None);
}

}  // namespace
}  // namespace Veltkit
