/*
 * Shows the Windows open or save dialog and keeps the chosen path for the name and extension
 * getters. The constructor parses the filter text into pairs and stores the old-style OFN flags,
 * which DoModal translates into options for the COM dialog. DoModal must return IDOK before the
 * getters have anything to report. It starts COM for the call, releases each interface it
 * obtained, and only then balances the start.
 */
#include "framework/shell/file_dialog.h"

#include "framework/window/app.h"

namespace {

const CLSID kClsidFileOpenDialog = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
const CLSID kClsidFileSaveDialog = {0xC0B4E2F3, 0xBA21, 0x4773, {0x8D, 0xBA, 0x33, 0x5E, 0xC9, 0x46, 0xEB, 0x8B}};
const IID kIidFileDialog = {0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};

}  // namespace

// Descriptions and patterns alternate between bars: "Text|*.txt|All|*.*||" gives two pairs. A
// description without a pattern is dropped.
std::vector<std::pair<std::wstring, std::wstring>> AfxParseFileDialogFilter(LPCWSTR filter) {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  if (filter == nullptr) return entries;
  std::vector<std::wstring> parts;
  std::wstring current;
  for (const wchar_t* at = filter; *at != L'\0'; ++at) {
    if (*at == L'|') {
      parts.push_back(current);
      current.clear();
    } else {
      current += *at;
    }
  }
  // A last piece without a closing bar still counts, so "Text|*.txt" works as well.
  if (!current.empty()) parts.push_back(current);
  // "||" ends the list: an empty description stops it.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    entries.emplace_back(parts[i], parts[i + 1]);
  }
  return entries;
}

// The two unnamed parameters are accepted but have no effect.
CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent, DWORD /*size*/, BOOL /*vistaStyle*/)
    : open_(openFileDialog),
      defaultExtension_(defaultExtension != nullptr ? defaultExtension : L""),
      fileName_(fileName != nullptr ? fileName : L""),
      flags_(flags),
      filter_(AfxParseFileDialogFilter(filter)),
      parent_(parent) {}

// Flags not tested here are ignored. The overwrite prompt is passed on only for saving.
DWORD CFileDialog::OptionsFromFlags(BOOL openFileDialog, DWORD flags) {
  DWORD options = FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (flags & OFN_FILEMUSTEXIST) options |= FOS_FILEMUSTEXIST;
  if (flags & OFN_PATHMUSTEXIST) options |= FOS_PATHMUSTEXIST;
  if (!openFileDialog && (flags & OFN_OVERWRITEPROMPT)) options |= FOS_OVERWRITEPROMPT;
  if (flags & OFN_NOVALIDATE) options |= FOS_NOVALIDATE;
  if (flags & OFN_DONTADDTORECENT) options |= FOS_DONTADDTORECENT;
  return options;
}

INT_PTR CFileDialog::DoModal() {
  // Cleared first, so a cancelled or failed run doesn't leave the path of an earlier one.
  path_.Empty();
  const HRESULT comStarted = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INT_PTR answer = IDCANCEL;
  IFileDialog* dialog = nullptr;
  if (SUCCEEDED(::CoCreateInstance(open_ ? kClsidFileOpenDialog : kClsidFileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                   kIidFileDialog, reinterpret_cast<void**>(&dialog)))) {
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | OptionsFromFlags(open_, flags_));
    std::vector<COMDLG_FILTERSPEC> specs;
    // The specs point into the strings of filter_, which must stay unchanged while they are in
    // use.
    for (const auto& entry : filter_) specs.push_back(COMDLG_FILTERSPEC{entry.first.c_str(), entry.second.c_str()});
    if (!specs.empty()) {
      dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
      // The dialog counts file types from 1, so this selects the first pair.
      dialog->SetFileTypeIndex(1);
    }
    if (!defaultExtension_.empty()) dialog->SetDefaultExtension(defaultExtension_.c_str());
    if (!fileName_.empty()) dialog->SetFileName(fileName_.c_str());
    CWnd* owner = parent_ != nullptr ? parent_ : AfxGetMainWnd();
    HWND ownerWindow = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
    if (SUCCEEDED(dialog->Show(ownerWindow))) {
      IShellItem* item = nullptr;
      if (SUCCEEDED(dialog->GetResult(&item)) && item != nullptr) {
        LPWSTR path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr) {
          // COM allocated the text, so it is copied before being freed. IDOK is set only here,
          // once a real file system path is in hand.
          path_ = path;
          ::CoTaskMemFree(path);
          answer = IDOK;
        }
        item->Release();
      }
    }
    dialog->Release();
  }
  // Success includes S_FALSE, when COM was already running on this thread, and that call needs
  // balancing too. A failed start must not be balanced.
  if (SUCCEEDED(comStarted)) ::CoUninitialize();
  return answer;
}

CString CFileDialog::GetFileName() const {
  const int slash = path_.ReverseFind(L'\\');
  return slash < 0 ? path_ : path_.Mid(slash + 1);
}

// Searching the name alone keeps a dot in a folder from counting: "C:\v1.2\readme" has no
// extension, and "a.tar.gz" gives "gz" without the dot.
CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind(L'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}
