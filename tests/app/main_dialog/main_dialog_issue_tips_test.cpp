// The issues list's info tip: the list asks its parent, the content host,
// with LVN_GETINFOTIP for the cell under the pointer, and the answer is that
// cell's whole text, cut to the buffer the list offers.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/common/ui_text.h"
#include "engine/core/text.h"
#include "tests/app/main_dialog/main_dialog_session.h"
#include "tests/app/test_images.h"

namespace {

using app_testing::MainDialogSession;
using app_testing::RunMainDialog;
using app_testing::TempImage;
using qorvex::testing::FindItem;

std::wstring CellText(HWND list, int item, int subitem) {
  std::vector<wchar_t> buffer(4096, L'\0');
  LVITEMW cell{};
  cell.iSubItem = subitem;
  cell.pszText = buffer.data();
  cell.cchTextMax = static_cast<int>(buffer.size());
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
  return buffer.data();
}

// What the list would get back for the cell with a buffer of `capacity`
// characters, which holds the cut text shown before it is asked.
std::wstring AskTip(HWND list, int item, int subitem, int capacity) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity) + 8, L'#');
  buffer[0] = L'\0';
  NMLVGETINFOTIPW tip{};
  tip.hdr.hwndFrom = list;
  tip.hdr.idFrom = IDC_ISSUE_LIST;
  tip.hdr.code = LVN_GETINFOTIPW;
  tip.pszText = buffer.data();
  tip.cchTextMax = capacity;
  tip.iItem = item;
  tip.iSubItem = subitem;
  ::SendMessageW(::GetParent(list), WM_NOTIFY, IDC_ISSUE_LIST, reinterpret_cast<LPARAM>(&tip));
  // Nothing is written past the offered buffer.
  for (std::size_t k = static_cast<std::size_t>(capacity); k < buffer.size(); ++k) {
    if (buffer[k] != L'#') return L"(written past the buffer)";
  }
  return buffer.data();
}

TEST(MainDialogIssueTips, ACutTextKeepsWholeCharacters) {
  const std::wstring smile = L"ab\xD83D\xDE00" L"c";  // a, b, U+1F600 as a surrogate pair, c
  struct Case {
    std::wstring text;
    int capacity;
    std::wstring copied;  // the buffer holds 15 "#" before
  };
  const Case cases[] = {
      {L"abc", 10, L"abc"},
      {L"abcdef", 4, L"abc"},
      {L"abc", 4, L"abc"},
      {L"abc", 1, L""},
      {L"abc", 0, std::wstring(15, L'#')},
      {L"", 3, L""},
      {smile, 5, L"ab\xD83D\xDE00"},
      {smile, 4, L"ab"},  // not the high surrogate alone
      {smile, 3, L"ab"},
  };
  for (const Case& c : cases) {
    std::vector<wchar_t> buffer(16, L'#');
    buffer.back() = L'\0';
    CopyTextInto(c.text, buffer.data(), c.capacity);
    EXPECT_EQ(std::wstring(buffer.data()), c.copied) << qorvex::WideToUtf8(c.text) << " into " << c.capacity;
  }
}

TEST(MainDialogIssueTips, TheTipIsTheCellsWholeTextCutToTheBuffer) {
  TempImage image(L"tips_fat32.img", app_testing::Fat32Volume());
  ASSERT_TRUE(image.written);
  CSorvadeDlg dialog;
  RunMainDialog(dialog, [&](const MainDialogSession& session) {
    ASSERT_TRUE(session.ChooseFile(IDC_OPEN_IMAGE, image.path));
    session.Click(IDC_ANALYZE);
    ASSERT_TRUE(session.WaitIdle());
    // In both languages the categories are long: "磁盘信息 / Disk ...".
    session.Select(IDC_REPORT_LANGUAGE, 2);
    // The summary view lists every result row.
    session.Click(IDC_VIEW_REPORT);
    HWND list = FindItem(session.dialog(), IDC_ISSUE_LIST);
    ASSERT_TRUE(::IsWindowVisible(list));

    session.OnUi([&](CSorvadeDlg&) {
      const int rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      EXPECT_GT(rows, 1);
      int cut = 0;
      for (int item = 0; item < rows; ++item) {
        for (int column = 0; column < 3; ++column) {
          SCOPED_TRACE(testing::Message() << "row " << item << ", column " << column);
          const std::wstring whole = CellText(list, item, column);
          const int shown = static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
          const int needed =
              static_cast<int>(::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(whole.c_str())));
          cut += needed > shown ? 1 : 0;
          EXPECT_EQ(AskTip(list, item, column, INFOTIPSIZE), whole) << qorvex::WideToUtf8(whole);
          // A buffer too small for it gets the text's beginning, terminated.
          if (whole.size() > 4) {
            EXPECT_EQ(AskTip(list, item, column, 5), whole.substr(0, 4));
          }
          EXPECT_EQ(AskTip(list, item, column, 1), L"");
        }
      }
      EXPECT_GT(cut, 0) << "some cell is wider than its column, as the tips are there for";
      return 0;
    });
    session.PressEscape();
  });
}

}  // namespace
