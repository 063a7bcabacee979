// CFileDialog: the system's open and save dialogs (the Vista-style
// IFileOpenDialog and IFileSaveDialog).  The filter is written as
// "Description|pattern;pattern|Description|pattern||".
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/core/string.h"
#include "framework/window/wnd.h"

// One (description, patterns) pair per entry of a "a|b|c|d||" filter; an
// unpaired description at the end is dropped.
std::vector<std::pair<std::wstring, std::wstring>> AfxParseFileDialogFilter(LPCWSTR filter);

class CFileDialog {
public:
  CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr, CWnd* parent = nullptr,
              DWORD size = 0, BOOL vistaStyle = TRUE);
  virtual ~CFileDialog() = default;

  // IDOK with a chosen path, IDCANCEL when the user cancelled or the dialog
  // could not be shown.
  virtual INT_PTR DoModal();
  CString GetPathName() const { return path_; }
  CString GetFileName() const;
  CString GetFileExt() const;

  // The dialog's options as the OFN_* flags of the constructor map to them.
  static DWORD OptionsFromFlags(BOOL openFileDialog, DWORD flags);

private:
  BOOL open_;
  std::wstring defaultExtension_;
  std::wstring fileName_;
  DWORD flags_;
  std::vector<std::pair<std::wstring, std::wstring>> filter_;
  CWnd* parent_;
  CString path_;
};
