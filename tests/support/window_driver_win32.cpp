#include "tests/support/window_driver.h"

#include <vector>

namespace qorvex::testing {

namespace {

struct ItemSearch {
  int id;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first match stays in the search; a non-matching
// window returns TRUE to continue.
BOOL CALLBACK FindItemById(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<ItemSearch*>(context);
  if (::GetDlgCtrlID(window) != search->id) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

HWND FindItem(HWND dialog, int id) {
  // GetDlgItem sees direct children only; the enumeration below also reaches controls inside
  // containers, and yields null when no id matches.
  if (HWND child = ::GetDlgItem(dialog, id)) return child;
  // Parents come before their children, so a container's own id wins over
  // an inner window that repeats it.
  ItemSearch search{id, nullptr};
  ::EnumChildWindows(dialog, FindItemById, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void PostButtonClick(HWND dialog, int id) {
  // To the button's parent, as the button itself sends it: a container
  // between the button and the dialog passes it on.
  HWND button = FindItem(dialog, id);
  HWND parent = button != nullptr ? ::GetParent(button) : dialog;
  ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void SelectComboEntry(HWND dialog, int id, int index) {
  HWND combo = FindItem(dialog, id);
  ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // CB_SETCURSEL changes the selection without notifying the parent, so the notification a user's
  // choice would cause is posted by hand.
  HWND parent = combo != nullptr ? ::GetParent(combo) : dialog;
  ::PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void SelectNavItem(HWND dialog, int bar, int item) {
  // Every registration of the same string yields the same message number, so this string has to
  // match the one the control registers.
  static const UINT default_action = ::RegisterWindowMessageW(L"Veltkit.NavBar.DefaultAction.v1");
  if (HWND nav = FindItem(dialog, bar)) ::PostMessageW(nav, default_action, static_cast<WPARAM>(item), 0);
}

// Sent, not posted: the call returns only after the click is handled, so a handler that opens a
// modal dialog holds the caller until it closes.
void SendButtonPress(HWND control) { ::SendMessageW(control, BM_CLICK, 0, 0); }

std::wstring WindowText(HWND window) {
  if (window == nullptr) return {};
  const LRESULT length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  // WM_GETTEXT counts the terminator in the buffer size. A length of 5 gives 7 zeroed characters,
  // so the text is terminated even when nothing is copied.
  std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 2, L'\0');
  ::SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  return buffer.data();
}

std::wstring ItemText(HWND dialog, int id) { return WindowText(FindItem(dialog, id)); }

void SetItemText(HWND dialog, int id, const std::wstring& text) {
  ::SendMessageW(FindItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool ItemEnabled(HWND dialog, int id) { return ::IsWindowEnabled(FindItem(dialog, id)) != FALSE; }

bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    // One last check after the deadline catches a condition that came true during the final sleep;
    // a zero timeout still tests it.
    if (::GetTickCount64() >= deadline) return condition();
    ::Sleep(20);
  }
}

namespace {

struct PopupSearch {
  HWND except;
  const std::wstring* caption;
  HWND found;
};

BOOL CALLBACK FindPopup(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<PopupSearch*>(context);
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  // The enabled test passes over a dialog that is disabled while a modal child of its own is open.
  if (window == search->except || std::wstring(name) != L"#32770" || !::IsWindowVisible(window) ||
      !::IsWindowEnabled(window)) {
    return TRUE;
  }
  if (search->caption != nullptr && WindowText(window) != *search->caption) return TRUE;
  search->found = window;
  return FALSE;
}

// Returns null when no matching popup appears in time; a null caption accepts any title.
HWND SearchPopup(DWORD threadId, HWND except, const std::wstring* caption, DWORD timeoutMs) {
  PopupSearch search{except, caption, nullptr};
  WaitFor(
      [&] {
        search.found = nullptr;
        ::EnumThreadWindows(threadId, FindPopup, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeoutMs);
  return search.found;
}

}  // namespace

HWND WaitForPopup(DWORD threadId, HWND except, DWORD timeoutMs) {
  return SearchPopup(threadId, except, nullptr, timeoutMs);
}

HWND WaitForPopupTitled(DWORD threadId, HWND except, const std::wstring& caption, DWORD timeoutMs) {
  return SearchPopup(threadId, except, &caption, timeoutMs);
}

bool WaitUntilClosed(HWND popup, DWORD timeoutMs) {
  return WaitFor([&] { return !::IsWindow(popup); }, timeoutMs);
}

std::wstring MessageBoxText(HWND box) {
  // The message text is the box's static control 0xFFFF.
  return ItemText(box, 0xFFFF);
}

namespace {

BOOL CALLBACK FindNameField(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<HWND*>(context);
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"Edit" || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
  // The name field, not an edit that a list view opens for renaming.
  HWND parent = ::GetParent(window);
  wchar_t parent_name[32] = {};
  ::GetClassNameW(parent, parent_name, 32);
  if (std::wstring(parent_name) == L"SysListView32") return TRUE;
  *found = window;
  return FALSE;
}

}  // namespace

HWND FileDialogNameField(HWND fileDialog) {
  HWND found = nullptr;
  WaitFor(
      [&] {
        ::EnumChildWindows(fileDialog, FindNameField, reinterpret_cast<LPARAM>(&found));
        return found != nullptr;
      });
  return found;
}

// True means that the path was set and OK was posted, not that the dialog accepted it or closed;
// WaitUntilClosed can tell the latter.
bool AnswerFileDialog(HWND fileDialog, const std::wstring& path) {
  HWND field = FileDialogNameField(fileDialog);
  if (field == nullptr) return false;
  ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageW(fileDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(fileDialog, IDOK)));
  return true;
}

}  // namespace qorvex::testing
