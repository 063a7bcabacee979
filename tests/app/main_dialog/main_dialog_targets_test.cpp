// Choosing the target in the main dialog: the select-by modes of the target
// list, the image mode with its open dialog, Refresh, and the interface
// language that re-labels everything but keeps the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;

// Reads the target list's entries in list order, so two results compare equal only if the texts
// and their order both match. The tests take one such snapshot at the start and compare later
// states with it. An empty list gives an empty vector.
std::vector<std::wstring> TargetEntries(HWND dialog) {
  HWND combo = qorvex::testing::FindItem(dialog, IDC_TARGET);
  std::vector<std::wstring> entries;
  const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    // CB_GETLBTEXTLEN leaves out the terminator, while CB_GETLBTEXT writes it, hence the extra
    // element: an entry of 12 characters gets a buffer of 13.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    // Cut at the first terminator. Without this the string would keep its trailing null, and a
    // comparison with a label's text would fail.
    text.resize(text.find(L'\0'));
    entries.push_back(text);
  }
  return entries;
}

// With position 0, rfind tries only the very beginning, so the result is 0 for a match and npos
// otherwise: "Disk 1" starts with "Disk ", "My Disk 1" does not.
bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

// The machine decides which disks and letters exist, so the checks branch on what was listed.
// Index 0 of the select-by box is the disk mode and index 1 the drive letters. Going back to 0
// must give the first snapshot again, so the set of disks must not change during the test.
TEST(MainDialogTargets, SelectByListsDisksOrDriveLetters) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    const std::vector<std::wstring> disks = TargetEntries(session.dialog());
    for (const std::wstring& entry : disks) EXPECT_TRUE(StartsWith(entry, L"磁盘 ")) << entry.size();
    // The loop above checks nothing for an empty list; this branch covers that case.
    if (disks.empty()) {
      EXPECT_EQ(session.Text(IDC_STATUS), L"未找到可分析磁盘（需要管理员权限）");
      EXPECT_FALSE(session.Enabled(IDC_ANALYZE));
    }

    session.Select(IDC_SELECT_BY, 1);
    const std::vector<std::wstring> letters = TargetEntries(session.dialog());
    for (const std::wstring& entry : letters) {
      // The letter is at index 0, so for an entry beginning "E: " the two characters from index 1
      // are the colon and the space.
      EXPECT_EQ(entry.substr(1, 2), L": ");
      EXPECT_NE(entry.find(L"→ 磁盘 "), std::wstring::npos);
    }
    // When both lists are empty, the status is deliberately left unchecked after the switch.
    if (!disks.empty() && letters.empty()) {
      EXPECT_EQ(session.Text(IDC_STATUS), L"没有可选的磁盘/盘符");
      EXPECT_FALSE(session.Enabled(IDC_ANALYZE));
    }
    if (!letters.empty()) {
      // CB_GETCURSEL answers CB_ERR, which is -1, when nothing is selected, so 0 or more means
      // that an entry was chosen without the test's doing.
      EXPECT_GE(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_TARGET), CB_GETCURSEL, 0, 0), 0);
      EXPECT_TRUE(session.Enabled(IDC_ANALYZE));
    }

    session.Select(IDC_SELECT_BY, 0);
    EXPECT_EQ(TargetEntries(session.dialog()), disks);
    session.PressEscape();
  });
}

TEST(MainDialogTargets, AnImageReplacesTheListUntilRefresh) {
  TempImage image(L"targets_image.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    const std::vector<std::wstring> disks = TargetEntries(session.dialog());
    // Cancelling the open dialog changes nothing.
    qorvex::testing::PostButtonClick(session.dialog(), IDC_OPEN_IMAGE);
    HWND open = session.Popup();
    ASSERT_NE(open, nullptr);
    ::PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    // The cancel was only posted. The open dialog has to be gone, and the UI thread settled,
    // before the label shows the outcome.
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(open));
    session.Settle();
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: (无)");

    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: " + image.path);
    EXPECT_FALSE(session.Enabled(IDC_TARGET));
    EXPECT_TRUE(session.Enabled(IDC_ANALYZE));
    EXPECT_TRUE(session.Enabled(IDC_SCREEN_CAPACITY));
    // The list keeps its contents; its mode cannot change meanwhile.
    EXPECT_EQ(TargetEntries(session.dialog()), disks);
    session.Select(IDC_SELECT_BY, 1);
    // Had the mode change taken effect, the list would now hold drive letters instead of the
    // disks.
    EXPECT_EQ(TargetEntries(session.dialog()), disks);
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: " + image.path);

    // The interface language keeps the image and leaves the list alone.
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"Image: " + image.path);
    // In image mode the entries even keep their Chinese wording; outside it, a language change
    // rewrites them, as the next test shows.
    EXPECT_EQ(TargetEntries(session.dialog()), disks);
    // Back to Chinese, because the label expected after Refresh is the Chinese one.
    session.Select(IDC_UI_LANGUAGE, 0);

    session.Click(IDC_REFRESH);
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: (无)");
    EXPECT_TRUE(session.Enabled(IDC_SELECT_BY));
    EXPECT_EQ(session.Enabled(IDC_TARGET), true);
    session.PressEscape();
  });
}

TEST(MainDialogTargets, EnglishRelabelsTheWindowAndKeepsTheSelectedTarget) {
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [](const MainDialogSession& session) {
    HWND combo = qorvex::testing::FindItem(session.dialog(), IDC_TARGET);
    // This may be -1 on a machine with no disks. The later comparison still holds then, and the
    // status check is skipped.
    const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    session.Select(IDC_UI_LANGUAGE, 1);
    EXPECT_EQ(qorvex::testing::WindowText(session.dialog()), L"Sorvader Free Edition");
    EXPECT_EQ(session.Text(IDC_ANALYZE), L"Start analysis");
    EXPECT_EQ(session.Text(IDC_SELECT_BY_LABEL), L"Select by:");
    EXPECT_EQ(session.Text(IDC_COLLECT_FILE_LIST), L"Collect file list");
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"Image: (none)");
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), selected);
    for (const std::wstring& entry : TargetEntries(session.dialog())) EXPECT_TRUE(StartsWith(entry, L"Disk "));
    if (selected >= 0) {
      EXPECT_EQ(session.Text(IDC_STATUS), L"Ready");
    }

    // The report language keeps its entry across the change.
    session.Select(IDC_REPORT_LANGUAGE, 2);
    session.Select(IDC_UI_LANGUAGE, 0);
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(session.dialog(), IDC_REPORT_LANGUAGE), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(session.Text(IDC_ANALYZE), L"开始检测");
    session.PressEscape();
  });
}

// The target picker (dialog 104) as the picker button opens it.
HWND OpenPicker(const MainDialogSession& session) {
  // The click is posted so that this thread is free to look for the picker. The title searched for
  // is Chinese, so the interface must be in Chinese when this is called.
  qorvex::testing::PostButtonClick(session.dialog(), IDC_CHOOSE_TARGET);
  return qorvex::testing::WaitForPopupTitled(session.ui_thread(), session.dialog(), L"选择检测目标");
}

// Selects a card of the picker's list and chooses it as Enter does.
void ChooseInPicker(HWND picker, int index) {
  ::SendMessageW(qorvex::testing::FindItem(picker, IDC_TARGET_LIST), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(MainDialogTargets, ThePickerButtonChoosesACardOrInImageModeAnImage) {
  TempImage image(L"targets_picker.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    // Drive letters are the targets the virtual machine is sure to have.
    session.Click(IDC_MODE_DRIVE_LETTER);
    HWND combo = qorvex::testing::FindItem(session.dialog(), IDC_TARGET);
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    const LRESULT selected = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);

    // Cancel changes nothing; so does the card already chosen.
    HWND picker = OpenPicker(session);
    ASSERT_NE(picker, nullptr);
    // The picker has one card for each entry of the target list, and starts on the same index.
    // With no selection both sides are -1, since LB_ERR equals CB_ERR.
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(picker, IDC_TARGET_LIST), LB_GETCOUNT, 0, 0), count);
    EXPECT_EQ(::SendMessageW(qorvex::testing::FindItem(picker, IDC_TARGET_LIST), LB_GETCURSEL, 0, 0), selected);
    ::PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(picker));
    session.Settle();
    EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), selected);
    if (selected >= 0) {
      picker = OpenPicker(session);
      ASSERT_NE(picker, nullptr);
      ChooseInPicker(picker, static_cast<int>(selected));
      ASSERT_TRUE(qorvex::testing::WaitUntilClosed(picker));
      session.Settle();
      EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), selected);
    }
    // Another card becomes the target list's selection, and the card shows it.
    if (count >= 2) {
      // Picks an index that differs from the current one: 0 gives 1, while 2 or -1 gives 0. The
      // count of at least 2 guarantees that index 1 exists.
      const int other = selected == 0 ? 1 : 0;
      picker = OpenPicker(session);
      ASSERT_NE(picker, nullptr);
      ChooseInPicker(picker, other);
      ASSERT_TRUE(qorvex::testing::WaitUntilClosed(picker));
      session.Settle();
      EXPECT_EQ(::SendMessageW(combo, CB_GETCURSEL, 0, 0), other);
      EXPECT_EQ(session.Text(IDC_STATUS), L"就绪");
      // Card and list share one index, so this also fails if the picker orders its cards
      // differently from the list.
      EXPECT_EQ(session.Text(1223), TargetEntries(session.dialog())[static_cast<std::size_t>(other)]);
    }
    // The button's name for screen readers.
    EXPECT_EQ(session.OnUi([](CSorvadeDlg& d) {
      // MFC keeps its handle maps per thread, so FromHandlePermanent finds the button object only
      // on the UI thread. The name is copied into a std::wstring before it goes back to the
      // script.
      auto* button = static_cast<DiskTargetButton*>(
          CWnd::FromHandlePermanent(qorvex::testing::FindItem(d.GetSafeHwnd(), IDC_CHOOSE_TARGET)));
      return std::wstring(button->accessible_name().GetString());
    }), L"更换检测目标");

    // With an image chosen, the button chooses another image.
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    // OpenPicker would not do here, as it waits for the picker's title. Popup takes whichever
    // window opens, and the name field then shows that it is a file dialog.
    qorvex::testing::PostButtonClick(session.dialog(), IDC_CHOOSE_TARGET);
    HWND open = session.Popup();
    ASSERT_NE(open, nullptr);
    EXPECT_NE(qorvex::testing::FileDialogNameField(open), nullptr);
    ::PostMessageW(open, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(qorvex::testing::WaitUntilClosed(open));
    session.Settle();
    EXPECT_EQ(session.Text(IDC_IMAGE_PATH), L"镜像: " + image.path);
    session.PressEscape();
  });
}

}  // namespace
