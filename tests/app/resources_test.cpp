// The compiled resources of the program (linked into this test program from
// resources/sorvader.rc): the dialog templates against their tables, the
// icon at the sizes the window loads, the logo as CImage decodes it and the
// manifest.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/framework.h"

#include <shlwapi.h>
#include "resources/resource.h"

namespace {

// The base of each expected control style below; the tables add only what differs.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Serves both as a parsed entry and as a row of the expected tables. Those rows are filled by
// position, so changing the field order changes what each number in them means.
struct TemplateItem {
  DWORD id;
  std::wstring class_name;  // lower case
  std::wstring text;
  DWORD style;
  DWORD ex_style;
  // Dialog units, which scale with the dialog font, not pixels.
  short x, y, cx, cy;
};

// The font fields keep their defaults when the template has no DS_SETFONT, as the font block is
// then absent.
struct DialogTemplateData {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring caption;
  WORD point_size = 0;
  WORD weight = 0;
  BYTE italic = 0;
  std::wstring font;
  std::vector<TemplateItem> items;
};

// Reads DLGTEMPLATEEX and its DLGITEMTEMPLATEEX entries.
class TemplateReader {
 public:
  // Keeps the pointer without copying, so the bytes must outlive the reader. Resource memory does,
  // as it stays mapped while the module is loaded.
  TemplateReader(const BYTE* data, DWORD size) : data_(data), size_(size) {}

  // The order of the reads is the layout of the template: each one moves the position, so even
  // unused fields must be read. A short read does not stop the header at once; it clears a flag
  // that makes later reads give zero, and the result turns false at the end.
  bool Read(DialogTemplateData* out) {
    // The version word comes first, then the 0xFFFF signature. Together they tell the extended
    // template from the older DLGTEMPLATE, whose layout differs.
    if (Word() != 1 || Word() != 0xFFFF) return false;
    Dword();  // help id
    out->ex_style = Dword();
    out->style = Dword();
    const WORD count = Word();
    out->x = static_cast<short>(Word());
    out->y = static_cast<short>(Word());
    out->cx = static_cast<short>(Word());
    out->cy = static_cast<short>(Word());
    // The menu and the class are each a zero word, an ordinal or a text, and this one call steps
    // over all three forms.
    SzOrOrd();  // menu
    SzOrOrd();  // class
    out->caption = Sz();
    // Reading the font block without this style would take item bytes for font data and shift
    // everything after it.
    if (out->style & DS_SETFONT) {
      out->point_size = Word();
      out->weight = Word();
      out->italic = Byte();
      Byte();  // charset
      out->font = Sz();
    }
    // Testing the flag as well stops the loop after the first short read, however large the count
    // is.
    for (WORD i = 0; i < count && ok_; ++i) {
      // Each item starts on a 4-byte boundary counted from the start of the template, and the
      // texts before it can end off one.
      Align(4);
      TemplateItem item;
      Dword();  // help id
      item.ex_style = Dword();
      item.style = Dword();
      item.x = static_cast<short>(Word());
      item.y = static_cast<short>(Word());
      item.cx = static_cast<short>(Word());
      item.cy = static_cast<short>(Word());
      // A full DWORD in the extended format, where the older item entry has only a WORD.
      item.id = Dword();
      item.class_name = ClassName();
      item.text = SzOrOrd();
      // The length in bytes of the creation data that follows the item. The data is skipped
      // unread, so the next item is found after it.
      const WORD extra = Word();
      pos_ += extra;
      out->items.push_back(item);
    }
    // The skip over creation data is not checked when it is made, so the position is compared here
    // too. It catches a last item whose length runs past the end, with no read after it to notice.
    return ok_ && pos_ <= size_;
  }

 private:
  // Once a read does not fit, the flag stays false and all later reads fail, even ones that would
  // fit. With 10 bytes and the position at 9, a WORD needs 11, so it fails and the position stays
  // at 9.
  bool Need(DWORD bytes) {
    if (pos_ + bytes > size_) ok_ = false;
    return ok_;
  }
  BYTE Byte() { return Need(1) ? data_[pos_++] : 0; }
  WORD Word() {
    if (!Need(2)) return 0;
    WORD value;
    // Copied rather than read through a cast pointer, which would depend on the alignment of the
    // position.
    std::memcpy(&value, data_ + pos_, 2);
    pos_ += 2;
    return value;
  }
  DWORD Dword() {
    if (!Need(4)) return 0;
    DWORD value;
    std::memcpy(&value, data_ + pos_, 4);
    pos_ += 4;
    return value;
  }
  // Rounds up to a multiple: 46 becomes (46 + 3) / 4 * 4 = 48, and 48 stays 48.
  void Align(DWORD to) { pos_ = (pos_ + to - 1) / to * to; }
  std::wstring Sz() {
    std::wstring text;
    // A failed read also gives 0, so the loop ends at the terminator or at the end of the data,
    // whichever comes first.
    for (WORD ch = Word(); ok_ && ch != 0; ch = Word()) text.push_back(static_cast<wchar_t>(ch));
    return text;
  }
  // A text, or "#" and the ordinal.
  std::wstring SzOrOrd() {
    // Looks at the first word without moving past it, because unless it is the 0xFFFF marker it is
    // already the first character, which Sz must read again.
    if (!Need(2)) return {};
    WORD first;
    std::memcpy(&first, data_ + pos_, 2);
    if (first == 0xFFFF) {
      pos_ += 2;
      // The words 0xFFFF and 0x0080 give "#128".
      return L"#" + std::to_wstring(Word());
    }
    return Sz();
  }
  // The standard controls are stored as the ordinals 128 to 133 and get their names here. Other
  // classes, such as the progress bar, are stored by name and put in lower case, so the tables
  // need not follow the spelling in the resource script.
  std::wstring ClassName() {
    std::wstring name = SzOrOrd();
    if (name == L"#128") return L"button";
    if (name == L"#129") return L"edit";
    if (name == L"#130") return L"static";
    if (name == L"#131") return L"listbox";
    if (name == L"#132") return L"scrollbar";
    if (name == L"#133") return L"combobox";
    for (wchar_t& ch : name) ch = static_cast<wchar_t>(towlower(ch));
    return name;
  }

  const BYTE* data_;
  DWORD size_;
  // An offset in bytes from the start of the template. Alignment or skipped creation data can move
  // it past the size, which the next checked read then catches.
  DWORD pos_ = 0;
  bool ok_ = true;
};

// Finds the dialog in the running test program itself. A missing resource and a template that
// cannot be parsed both give false. The locked pointer needs no release.
bool LoadTemplate(UINT id, DialogTemplateData* out) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
  if (resource == nullptr) return false;
  HGLOBAL loaded = ::LoadResource(module, resource);
  const auto* bytes = static_cast<const BYTE*>(loaded ? ::LockResource(loaded) : nullptr);
  return bytes != nullptr && TemplateReader(bytes, ::SizeofResource(module, resource)).Read(out);
}

// Compares by position, so the order of the controls, which sets the tab order, is checked too.
// The size check must be fatal because the loop indexes both lists; it leaves only this function,
// not the calling test.
void ExpectItems(const std::vector<TemplateItem>& actual, const std::vector<TemplateItem>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TemplateItem& a = actual[i];
    const TemplateItem& e = expected[i];
    // Adds the expected id to each failure message, since the comparisons alone do not say which
    // row they belong to.
    SCOPED_TRACE("control " + std::to_string(e.id));
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.class_name, e.class_name);
    EXPECT_EQ(a.text, e.text);
    EXPECT_EQ(a.style, e.style) << std::hex << a.style << " vs " << e.style;
    EXPECT_EQ(a.ex_style, e.ex_style);
    EXPECT_EQ(a.x, e.x);
    EXPECT_EQ(a.y, e.y);
    EXPECT_EQ(a.cx, e.cx);
    EXPECT_EQ(a.cy, e.cy);
  }
}

// The rows use literal ids rather than names from the resource header, so renumbering a control
// shows up here.
TEST(ProgramResources, MainDialogTemplate) {
  DialogTemplateData dialog;
  ASSERT_TRUE(LoadTemplate(IDD_MAIN_DIALOG, &dialog));
  // Compared whole, so one extra style bit fails as surely as a missing one.
  EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                             WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT));
  EXPECT_EQ(dialog.ex_style, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(dialog.cx, 820);
  EXPECT_EQ(dialog.cy, 620);
  EXPECT_EQ(dialog.caption, L"Sorvader");
  EXPECT_EQ(dialog.font, L"Segoe UI");
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.weight, 400);
  EXPECT_EQ(dialog.italic, 0);

  // CBS_HASSTRINGS makes an owner-drawn combo box keep its item texts itself; without it the box
  // would hold only item data.
  const DWORD owner_list = CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
  // The rows follow the template, not the ids: 1030 stands between 1019 and 1020, and a new
  // control belongs at its place in the tab order.
  ExpectItems(dialog.items,
              {
                  {1001, L"static", L"Select by:", kChild | WS_GROUP, 0, 7, 10, 48, 8},
                  {1002, L"combobox", L"", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 58, 8, 112, 80},
                  {1003, L"static", L"Target:", kChild | WS_GROUP, 0, 180, 10, 34, 8},
                  {1004, L"combobox", L"", kChild | owner_list, 0, 218, 8, 428, 160},
                  {1005, L"button", L"Refresh", kChild | WS_TABSTOP, 0, 654, 7, 50, 14},
                  {1006, L"button", L"Image...", kChild | WS_TABSTOP, 0, 708, 7, 50, 14},
                  {1007, L"static", L"Image: (none)", kChild | SS_ENDELLIPSIS | WS_GROUP, 0, 7, 27, 750, 8},
                  {1010, L"static", L"UI language:", kChild | WS_GROUP, 0, 330, 42, 56, 8},
                  {1011, L"combobox", L"", kChild | owner_list, 0, 390, 40, 80, 60},
                  {1012, L"static", L"Report:", kChild | WS_GROUP, 0, 480, 42, 40, 8},
                  {1013, L"combobox", L"", kChild | owner_list, 0, 522, 40, 90, 80},
                  {1014, L"static", L"Timeout(ms):", kChild | WS_GROUP, 0, 620, 42, 56, 8},
                  {1015, L"edit", L"", kChild | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 680, 40, 60,
                   14},
                  {1016, L"button", L"Capacity check", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 58, 96, 10},
                  {1017, L"button", L"Integrity check", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 108, 58, 96, 10},
                  {1018, L"button", L"Collect file list (CSV)", kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 210, 58,
                   140, 10},
                  {1019, L"button", L"Analyze", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 7, 74, 60, 16},
                  {1030, L"button", L"Screen capacity", kChild | WS_TABSTOP, 0, 72, 74, 105, 16},
                  {1020, L"button", L"Cancel", kChild | WS_DISABLED | WS_TABSTOP, 0, 182, 74, 60, 16},
                  {1021, L"msctls_progress32", L"", kChild | WS_BORDER | WS_CLIPSIBLINGS, 0, 250, 77, 320, 10},
                  {1022, L"static", L"Ready", kChild | SS_ENDELLIPSIS | WS_GROUP, 0, 580, 76, 230, 12},
                  {1023, L"systabcontrol32", L"", kChild | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, 0, 7, 96,
                   806, 490},
                  {1024, L"edit", L"",
                   kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_CLIPSIBLINGS | WS_TABSTOP,
                   0, 15, 118, 790, 460},
                  {1026, L"button", L"Copy", kChild | WS_TABSTOP, 0, 7, 596, 50, 16},
                  {1027, L"button", L"Export TXT", kChild | WS_TABSTOP, 0, 62, 596, 70, 16},
                  {1028, L"button", L"Export JSON", kChild | WS_TABSTOP, 0, 137, 596, 70, 16},
                  {1029, L"button", L"Export CSV", kChild | WS_TABSTOP, 0, 212, 596, 70, 16},
              });
}

TEST(ProgramResources, WriteConfirmationTemplate) {
  DialogTemplateData dialog;
  ASSERT_TRUE(LoadTemplate(IDD_WRITE_CONFIRM, &dialog));
  EXPECT_EQ(dialog.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(dialog.ex_style, 0u);
  EXPECT_EQ(dialog.cx, 540);
  EXPECT_EQ(dialog.cy, 326);
  EXPECT_EQ(dialog.caption, L"Confirm whole-disk write verification");
  EXPECT_EQ(dialog.font, L"Segoe UI");
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.weight, 400);
  // The overwrite button starts disabled and Skip is the default button, so pressing Enter in a
  // newly opened dialog does not choose the overwrite.
  ExpectItems(
      dialog.items,
      {
          {1034, L"static", L"Read-only screening found suspicious capacity. Verify the complete target below:",
           kChild | SS_LEFT | WS_GROUP, 0, 10, 10, 520, 22},
          {1031, L"edit", L"", kChild | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 10,
           36, 520, 170},
          {1032, L"static",
           L"This overwrites ALL partitions and files on the WHOLE disk. Back up all data first. Stopping the test "
           L"cannot restore overwritten data. Repartitioning or formatting is required afterward.",
           kChild | SS_LEFT | WS_GROUP, 0, 10, 214, 520, 48},
          {1033, L"button", L"I have backed up the data and agree to overwrite this whole disk.",
           kChild | BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 0, 10, 270, 520, 18},
          {IDOK, L"button", L"Start whole-disk overwrite", kChild | BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP, 0, 284,
           298, 146, 18},
          {IDCANCEL, L"button", L"Skip", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 440, 298, 90, 18},
      });
}

TEST(ProgramResources, TargetPickerTemplateHasNoControls) {
  DialogTemplateData dialog;
  ASSERT_TRUE(LoadTemplate(IDD_TARGET_PICKER, &dialog));
  // Only these three bits are required and WS_CHILD is ruled out below; other style bits may
  // change without failing, unlike in the two tests above.
  EXPECT_EQ(dialog.style & (WS_POPUP | WS_CAPTION | DS_SETFONT), static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(dialog.style & WS_CHILD, 0u);
  EXPECT_EQ(dialog.cx, 450);
  EXPECT_EQ(dialog.cy, 280);
  EXPECT_EQ(dialog.caption, L"选择检测目标");
  EXPECT_EQ(dialog.font, L"Segoe UI");
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.weight, 400);
  EXPECT_TRUE(dialog.items.empty());
}

// The template instantiates: every control class exists once the common
// controls are registered, and the window classes are the expected ones.
TEST(ProgramResources, MainDialogTemplateCreatesItsControls) {
  // Must come before the dialog is created: a template naming an unregistered window class makes
  // the creation fail.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  ASSERT_TRUE(::InitCommonControlsEx(&init));
  // The procedure returns FALSE for every message, leaving all of them to the default handling, so
  // the controls stay as the template made them.
  HWND dialog = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN_DIALOG), nullptr,
                                     [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  ASSERT_NE(dialog, nullptr);
  const std::pair<int, const wchar_t*> controls[] = {
      {IDC_SELECT_BY, L"ComboBox"},        {IDC_TARGET, L"ComboBox"},      {IDC_TIMEOUT, L"Edit"},
      {IDC_PROGRESS, L"msctls_progress32"}, {IDC_REPORT_TABS, L"SysTabControl32"}, {IDC_TEXT_REPORT, L"Edit"},
      {IDC_EXPORT_CSV, L"Button"},         {IDC_STATUS, L"Static"},
  };
  for (const auto& [id, expected] : controls) {
    HWND control = ::GetDlgItem(dialog, id);
    ASSERT_NE(control, nullptr) << id;
    wchar_t name[64] = {};
    ::GetClassNameW(control, name, 64);
    // Case is ignored because window class names are not case-sensitive.
    EXPECT_EQ(_wcsicmp(name, expected), 0) << id;
  }
  // No code has touched the button, so its disabled state comes from the template alone.
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_CANCEL_TASK)));
  ::DestroyWindow(dialog);
}

TEST(ProgramResources, IconLoadsAtTheWindowSizes) {
  // 16 and 32 DIP at 96 and at 144 DPI.
  for (int size : {16, 32, 24, 48}) {
    // The sizes follow from the DPI: at 144, 16 * 144 / 96 = 24 and 32 * 144 / 96 = 48. LoadImage
    // stretches an image when the icon has none of the wanted size, so this checks what the window
    // receives, not which sizes are stored.
    HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    // Hands out copies of the colour and mask bitmaps that the caller owns, which is why both are
    // deleted apart from the icon.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
  }
}

TEST(ProgramResources, LogoDecodesAsThirtyTwoBitsWithAlpha) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  // The logo sits under a custom type named PNG, not RT_BITMAP, so the lookup needs that string
  // and gives the bytes of the image file.
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(IDB_BRAND), L"PNG");
  ASSERT_NE(resource, nullptr);
  HGLOBAL loaded = ::LoadResource(module, resource);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  ASSERT_NE(bytes, nullptr);
  // The stream takes its own copy of the bytes and starts with one reference, which the Release
  // below gives back.
  IStream* stream = ::SHCreateMemStream(static_cast<const BYTE*>(bytes), ::SizeofResource(module, resource));
  ASSERT_NE(stream, nullptr);
  CImage image;
  const HRESULT result = image.Load(stream);
  // Released before the result is asserted, so a failed decode does not leak the stream.
  stream->Release();
  ASSERT_EQ(result, S_OK);
  EXPECT_EQ(image.GetWidth(), 1254);
  EXPECT_EQ(image.GetHeight(), 1254);
  EXPECT_EQ(image.GetBPP(), 32);
  EXPECT_TRUE(image.HasAlphaChannel());
  // Transparent outside the rounded tile, opaque in its middle.
  const auto alpha = [&image](int x, int y) { return static_cast<const BYTE*>(image.GetPixelAddress(x, y))[3]; };
  EXPECT_EQ(alpha(3, 3), 0);
  // 627 is half of 1254, the centre of the image.
  EXPECT_EQ(alpha(627, 627), 255);
}

TEST(ProgramResources, ManifestAsksForAdministratorCommonControlsAndPerMonitorDpi) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  // The number 1 is the id under which Windows looks for the manifest of an executable.
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(resource, nullptr);
  HGLOBAL loaded = ::LoadResource(module, resource);
  const char* bytes = static_cast<const char*>(loaded ? ::LockResource(loaded) : nullptr);
  ASSERT_NE(bytes, nullptr);
  // Built with an explicit length because resource data has no terminating zero.
  const std::string manifest(bytes, ::SizeofResource(module, resource));
  EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);
  // A plain text search: the attributes must stand in this order with one space between them, so
  // reformatting the manifest can fail the test.
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
  // The older dpiAware setting, for Windows versions that do not know PerMonitorV2; both must be
  // present.
  EXPECT_NE(manifest.find("true/pm"), std::string::npos);
}

}  // namespace
