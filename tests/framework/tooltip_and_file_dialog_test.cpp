#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/window_harness.h"

namespace {

TEST(CToolTipCtrlTools, WholeWindowToolWithUpdatedText) {
  qorvex::testing::HostWindow host;
  CWnd* parent = CWnd::FromHandle(host.hwnd());
  CButton button;
  ASSERT_TRUE(button.Create(L"next", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 40), parent, 3));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(parent, TTS_ALWAYSTIP));
  EXPECT_TRUE(tip.AddTool(&button, L""));
  EXPECT_EQ(tip.GetToolCount(), 1);
  tip.UpdateTipText(L"下一款产品", &button);
  CString text;
  EXPECT_TRUE(tip.GetText(text, &button));
  EXPECT_STREQ(text, L"下一款产品");
  MSG move{button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
  tip.RelayEvent(&move);
  tip.DestroyWindow();
  button.DestroyWindow();
}

TEST(CFileDialogFilter, PairsOfDescriptionAndPatterns) {
  const auto entries = AfxParseFileDialogFilter(
      L"Disk images (*.vhd;*.vhdx;*.img;*.raw)|*.vhd;*.vhdx;*.img;*.raw|All files (*.*)|*.*||");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, L"Disk images (*.vhd;*.vhdx;*.img;*.raw)");
  EXPECT_EQ(entries[0].second, L"*.vhd;*.vhdx;*.img;*.raw");
  EXPECT_EQ(entries[1].first, L"All files (*.*)");
  EXPECT_EQ(entries[1].second, L"*.*");
  EXPECT_TRUE(AfxParseFileDialogFilter(nullptr).empty());
  EXPECT_EQ(AfxParseFileDialogFilter(L"Text|*.txt|Unpaired").size(), 1u);
}

TEST(CFileDialogFilter, FlagsBecomeDialogOptions) {
  const DWORD open = CFileDialog::OptionsFromFlags(TRUE, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  EXPECT_TRUE(open & FOS_FILEMUSTEXIST);
  EXPECT_TRUE(open & FOS_FORCEFILESYSTEM);
  EXPECT_FALSE(open & FOS_OVERWRITEPROMPT);
  const DWORD save = CFileDialog::OptionsFromFlags(FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(save & FOS_OVERWRITEPROMPT);
  EXPECT_FALSE(save & FOS_FILEMUSTEXIST);
}

}  // namespace
