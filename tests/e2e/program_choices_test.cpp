// The real program's choices driven from outside: refused starts with their
// message boxes, the target picker in both device modes, the interface
// language and the theme from the Settings page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/app/test_images.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/window_pixels.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_harness.h"

namespace {

using app_testing::TempImage;
using namespace qorvex::testing;

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessageW(window, message, wParam, lParam);
}

bool HasChinese(const std::wstring& text) {
  for (wchar_t ch : text) {
    if (ch >= 0x2E80) return true;
  }
  return false;
}

// The texts of every window inside the main window, shown or not.
std::vector<std::wstring> ChildTexts(HWND window) {
  std::vector<std::wstring> texts;
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM context) {
        reinterpret_cast<std::vector<std::wstring>*>(context)->push_back(WindowText(child));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}

int ChineseTextCount(HWND window) {
  int count = 0;
  for (const std::wstring& text : ChildTexts(window)) count += HasChinese(text) ? 1 : 0;
  return count;
}

TEST(ProgramChoices, RefusedStartsShowTheirMessageBoxesAndChangeNothing) {
  TempImage image(L"e2e_refusals.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  HWND window = run.window();

  struct Refusal {
    const char* what;
    bool image;           // an image is the target, else no entry of the list is selected
    const wchar_t* timeout;
    int command;
    const wchar_t* caption;
    const wchar_t* text;
  };
  const Refusal refusals[] = {
      {"no target, Analyze", false, L"5000", IDC_ANALYZE, L"提示", L"请先选择磁盘或盘符"},
      {"no target, Screen capacity", false, L"5000", IDC_SCREEN_CAPACITY, L"提示", L"请先选择磁盘或盘符"},
      {"time-out below 100", true, L"99", IDC_ANALYZE, L"参数错误", L"超时必须是 100 到 600000 毫秒"},
      {"time-out not a number", true, L"12a", IDC_SCREEN_CAPACITY, L"参数错误", L"超时必须是 100 到 600000 毫秒"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    if (refusal.image) {
      if (ItemText(window, IDC_IMAGE_PATH) != L"镜像: " + image.path) {
        ASSERT_TRUE(run.OpenImage(image.path));
      }
    } else {
      Send(FindItem(window, IDC_TARGET), CB_SETCURSEL, static_cast<WPARAM>(-1));
    }
    SetItemText(window, IDC_TIMEOUT, refusal.timeout);
    const std::wstring status = run.Status();
    PostButtonClick(window, refusal.command);
    HWND box = run.Popup();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(WindowText(box), refusal.caption);
    EXPECT_EQ(MessageBoxText(box), refusal.text);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_TRUE(WaitUntilClosed(box));
    ASSERT_TRUE(run.Settle());
    // Nothing started: not busy, no result, the status as it was.
    EXPECT_FALSE(ItemEnabled(window, IDC_CANCEL_TASK));
    EXPECT_FALSE(ItemEnabled(window, IDC_COPY));
    EXPECT_EQ(run.Status(), status);
  }
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

// The picker the picker button opens, and its list of cards.
struct Picker {
  HWND dialog = nullptr;
  HWND list = nullptr;
};

Picker OpenPicker(const e2e::ProgramRun& run, const std::wstring& caption = L"选择检测目标") {
  PostButtonClick(run.window(), IDC_CHOOSE_TARGET);
  Picker picker;
  picker.dialog = WaitForPopupTitled(run.ui_thread(), run.window(), caption);
  if (picker.dialog != nullptr) picker.list = ::GetDlgItem(picker.dialog, IDC_TARGET_LIST);
  return picker;
}

bool CancelPicker(const Picker& picker) {
  PostButtonClick(picker.dialog, IDCANCEL);
  return WaitUntilClosed(picker.dialog);
}

TEST(ProgramChoices, ThePickerListsTheTargetsOfEachModeAndChoosesACard) {
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  HWND window = run.window();
  HWND combo = FindItem(window, IDC_TARGET);

  for (const int mode : {IDC_MODE_PHYSICAL_DISK, IDC_MODE_DRIVE_LETTER}) {
    SCOPED_TRACE(mode == IDC_MODE_PHYSICAL_DISK ? "physical disks" : "drive letters");
    PostButtonClick(window, mode);
    ASSERT_TRUE(run.Settle());
    const int count = static_cast<int>(Send(combo, CB_GETCOUNT));
    const int selected = static_cast<int>(Send(combo, CB_GETCURSEL));

    // One card per entry of the target list, the selected one preselected.
    Picker picker = OpenPicker(run);
    ASSERT_NE(picker.dialog, nullptr);
    ASSERT_NE(picker.list, nullptr);
    EXPECT_EQ(Send(picker.list, LB_GETCOUNT), count);
    EXPECT_EQ(Send(picker.list, LB_GETCURSEL), count > 0 ? selected : LB_ERR);
    EXPECT_EQ(::IsWindowVisible(::GetDlgItem(picker.dialog, IDC_TARGET_EMPTY)) != FALSE, count == 0);
    EXPECT_EQ(::IsWindowVisible(picker.list) != FALSE, count > 0);
    ASSERT_TRUE(CancelPicker(picker));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Send(combo, CB_GETCURSEL), selected) << "Cancel changes nothing";

    // With no entry selected the picker opens without a selection: Enter
    // leaves it open; a click on the first card chooses it.
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    picker = OpenPicker(run);
    ASSERT_NE(picker.dialog, nullptr);
    EXPECT_EQ(Send(picker.list, LB_GETCURSEL), LB_ERR);
    if (count > 0) {
      PostKey(picker.list, VK_RETURN);
    } else {
      PostButtonClick(picker.dialog, IDOK);
    }
    ASSERT_TRUE(run.Settle());
    EXPECT_TRUE(::IsWindowVisible(picker.dialog)) << "nothing chosen, the picker stays open";
    if (count == 0) {
      ASSERT_TRUE(CancelPicker(picker));
      continue;
    }
    RECT card{};
    Send(picker.list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&card));
    PostClick(picker.list, {(card.left + card.right) / 2, (card.top + card.bottom) / 2});
    ASSERT_TRUE(WaitUntilClosed(picker.dialog));
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 0);
    EXPECT_EQ(run.Status(), L"就绪");
  }
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

TEST(ProgramChoices, EnglishRelabelsEveryWindowText) {
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  HWND window = run.window();
  const int chinese = ChineseTextCount(window);
  EXPECT_GT(chinese, 30);

  run.ShowPage(3);
  SelectComboEntry(window, IDC_UI_LANGUAGE, 1);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(WindowText(window), L"Sorvader Free Edition");
  EXPECT_EQ(ItemText(window, IDC_ANALYZE), L"Start analysis");
  EXPECT_EQ(ItemText(window, IDC_SCREEN_CAPACITY), L"Screen capacity");
  EXPECT_EQ(ItemText(window, IDC_UI_LANGUAGE), L"English");
  // Not one text of the window's labels, buttons and lists is left in Chinese.
  for (const std::wstring& text : ChildTexts(window)) EXPECT_FALSE(HasChinese(text)) << text.size();
  // The picker opens in English too.
  Picker picker = OpenPicker(run, L"Choose analysis target");
  ASSERT_NE(picker.dialog, nullptr);
  EXPECT_EQ(ItemText(picker.dialog, IDCANCEL), L"Cancel");
  EXPECT_EQ(ItemText(picker.dialog, IDC_TARGET_HINT), L"Select a device below. System disks remain read-only.");
  ASSERT_TRUE(CancelPicker(picker));

  // And back.
  SelectComboEntry(window, IDC_UI_LANGUAGE, 0);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(WindowText(window), L"Sorvader 免费版");
  EXPECT_EQ(ItemText(window, IDC_ANALYZE), L"开始检测");
  EXPECT_GE(ChineseTextCount(window), chinese);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

// The mean luminance of the main window's client area as the screen shows it.
double ClientLuminance(const e2e::ProgramRun& run) {
  if (!run.Settle()) return -1;
  e2e::WindowPixels pixels;
  if (!e2e::CaptureWindow(run.window(), &pixels)) return -1;
  RECT window{};
  ::GetWindowRect(run.window(), &window);
  RECT client{};
  ::GetClientRect(run.window(), &client);
  ::MapWindowPoints(run.window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  ::OffsetRect(&client, -window.left, -window.top);
  return e2e::MeanLuminance(pixels, client);
}

TEST(ProgramChoices, TheThemeFollowsTheSettingsPage) {
  e2e::ProgramRun run;
  ASSERT_TRUE(run.started()) << "SORVADER_EXE must name the program";
  run.ShowPage(3);
  struct ThemeCase {
    int entry;  // follow the system, light, dark
    bool dark;
  };
  // Wine's desktop asks for the light theme, so following the system is light.
  for (const ThemeCase& c : {ThemeCase{2, true}, ThemeCase{1, false}, ThemeCase{2, true}, ThemeCase{0, false}}) {
    SCOPED_TRACE(c.entry);
    SelectComboEntry(run.window(), IDC_THEME_MODE, c.entry);
    const double luminance = ClientLuminance(run);
    if (c.dark) {
      EXPECT_LT(luminance, 80.0);
    } else {
      EXPECT_GT(luminance, 180.0);
    }
  }
  ::PostMessageW(run.window(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit());
}

}  // namespace
