/*
 * Covers the tooltip control, the file dialog and the common controls library they rest on. Filter
 * parsing and flag translation are checked as plain functions from tables of cases. The dialogs
 * themselves are really opened, and RunModalAndAnswer closes them with a given button, since
 * DoModal does not return before that.
 */
#include <gtest/gtest.h>

#include <shlwapi.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/framework.h"
#include "tests/support/window_harness.h"

namespace {

TEST(CToolTipCtrlTools, WholeWindowToolWithUpdatedText) {
  qorvex::testing::HostWindow host;
  // Wraps the host's window without owning it; host stays responsible for destroying it.
  CWnd* parent = CWnd::FromHandle(host.hwnd());
  CButton button;
  ASSERT_TRUE(button.Create(L"next", WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 80, 40), parent, 3));
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(parent, TTS_ALWAYSTIP));
  EXPECT_TRUE(tip.AddTool(&button, L""));
  EXPECT_EQ(tip.GetToolCount(), 1);
  // The tool is found by its button, so the text changes in place and no second tool is added.
  tip.UpdateTipText(L"下一款产品", &button);
  CString text;
  EXPECT_TRUE(tip.GetText(text, &button));
  EXPECT_STREQ(text, L"下一款产品");
  // Built by hand, so the test does not depend on where the real mouse pointer is.
  MSG move{button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
  tip.RelayEvent(&move);
  tip.DestroyWindow();
  button.DestroyWindow();
}

TEST(CFileDialogFilter, PairsOfDescriptionAndPatterns) {
  struct Case {
    const wchar_t* filter;
    std::vector<std::pair<std::wstring, std::wstring>> entries;
  };
  const Case cases[] = {
      {L"Disk images (*.vhd;*.vhdx;*.img;*.raw)|*.vhd;*.vhdx;*.img;*.raw|All files (*.*)|*.*||",
       {{L"Disk images (*.vhd;*.vhdx;*.img;*.raw)", L"*.vhd;*.vhdx;*.img;*.raw"}, {L"All files (*.*)", L"*.*"}}},
      {nullptr, {}},
      {L"Text|*.txt|Unpaired", {{L"Text", L"*.txt"}}},  // a description without patterns is dropped
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    // The index is printed on failure because the entries alone do not say which case it was.
    EXPECT_EQ(AfxParseFileDialogFilter(c.filter), c.entries) << n;
  }
}

TEST(CFileDialogFilter, FlagsBecomeDialogOptions) {
  struct Case {
    BOOL open;
    DWORD flags;
    DWORD set;
    DWORD clear;
  };
  const Case cases[] = {
      {TRUE, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, FOS_FILEMUSTEXIST | FOS_FORCEFILESYSTEM, FOS_OVERWRITEPROMPT},
      {FALSE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FOS_OVERWRITEPROMPT, FOS_FILEMUSTEXIST},
  };
  for (const Case& c : cases) {
    const DWORD options = CFileDialog::OptionsFromFlags(c.open, c.flags);
    // Compares with the whole mask, as every bit in set must be present. Bits in neither mask are
    // left unchecked.
    EXPECT_EQ(options & c.set, c.set) << c.open;
    EXPECT_EQ(options & c.clear, 0u) << c.open;
  }
}

}  // namespace

namespace {

TEST(CFileDialogShow, CancelGivesIdCancelAndNoPath) {
  CFileDialog dialog(TRUE, L"vhd", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     L"Disk images (*.vhd;*.vhdx;*.img;*.raw)|*.vhd;*.vhdx;*.img;*.raw|All files (*.*)|*.*||");
  const INT_PTR result = qorvex::testing::RunModalAndAnswer([&] { return dialog.DoModal(); }, IDCANCEL);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(dialog.GetPathName().IsEmpty());
}

TEST(CFileDialogShow, SaveDialogReturnsTheProposedName) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // Any file of this name is deleted first. If one existed, OFN_OVERWRITEPROMPT would bring up a
  // second question after IDOK.
  const std::wstring path = std::wstring(folder) + L"sorvader_file_dialog_test.txt";
  ::DeleteFileW(path.c_str());
  CFileDialog dialog(FALSE, L"txt", path.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     L"Text files (*.txt)|*.txt|All files (*.*)|*.*||");
  const INT_PTR result = qorvex::testing::RunModalAndAnswer([&] { return dialog.DoModal(); }, IDOK);
  EXPECT_EQ(result, IDOK);
  // Windows paths do not depend on case, so a different spelling of the temporary folder is
  // accepted.
  EXPECT_EQ(dialog.GetPathName().CompareNoCase(path.c_str()), 0) << dialog.GetPathName().GetString();
  EXPECT_STREQ(dialog.GetFileName(), L"sorvader_file_dialog_test.txt");
  EXPECT_STREQ(dialog.GetFileExt(), L"txt");
}

}  // namespace

namespace {

// The test program runs with common controls 6, as the program does (its
// manifest asks for them): the loader takes comctl32 from the side-by-side
// assembly.  (Wine's version 6 answers DllGetVersion with 5.x, so a check by
// version number does not tell the two apart there.)
TEST(CommonControls, VersionSixThroughTheManifest) {
  // Comes first because GetModuleHandleW only finds a library that is already loaded.
  afx_detail::EnsureCommonControls();
  HMODULE module = ::GetModuleHandleW(L"comctl32.dll");
  ASSERT_NE(module, nullptr);
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(module, path, MAX_PATH);
  CString lowered(path);
  lowered.MakeLower();
  // The side-by-side folder has this text in its name, the system folder does not. Find returns -1
  // when it is missing.
  EXPECT_GE(lowered.Find(L"common-controls"), 0) << lowered.GetString();
  // Version 5 of the library does not export this function, so it confirms the result of the path
  // check.
  EXPECT_NE(::GetProcAddress(module, "TaskDialogIndirect"), nullptr);
}

}  // namespace
