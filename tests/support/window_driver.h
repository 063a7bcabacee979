// Driving a program's windows from another thread or another process, as a
// user would: clicks and selections as the notifications the controls send,
// texts typed into fields, the system's file dialogs answered through their
// name field, message boxes read and dismissed.  Everything goes through
// window messages, so the same helpers serve a dialog of the test's own
// process (from a driver thread) and the real program (from a test process).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/window_harness.h"

namespace qorvex::testing {

// A dialog's control by id: a child of the dialog, else the first
// descendant with the id (controls inside a container window).
HWND FindItem(HWND dialog, int id);

// A button click (BN_CLICKED), posted to the button's parent as the button
// sends it.  Works for ids that have no window too (the notification then
// goes to the dialog and carries no control).
void PostButtonClick(HWND dialog, int id);
// Selects an entry of a combo box and tells its parent (CBN_SELCHANGE).
void SelectComboEntry(HWND dialog, int id, int index);
// Chooses item `item` of the library's navigation bar `bar` through the
// bar's default-action message, as a screen reader would: the bar selects
// it and notifies its parent.
void SelectNavItem(HWND dialog, int bar, int item);
// A check box or button pressed as by the mouse (BM_CLICK, sent).
void SendButtonPress(HWND control);

// The text of a window or of a dialog's control (marshalled across processes).
std::wstring WindowText(HWND window);
std::wstring ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::wstring& text);
bool ItemEnabled(HWND dialog, int id);

// Polls condition() every 20 ms for up to timeoutMs; returns its last answer.
bool WaitFor(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);

// The first visible, enabled dialog (#32770) of the thread other than
// `except`: the file dialog or message box a modal step opened.  Null when
// none came within timeoutMs (with 0, whether one is up now).
HWND WaitForPopup(DWORD threadId, HWND except, DWORD timeoutMs = kPatienceMs);
// A dialog of the thread other than `except` whose caption is `caption`.
HWND WaitForPopupTitled(DWORD threadId, HWND except, const std::wstring& caption, DWORD timeoutMs = kPatienceMs);
// Waits until `popup` is no longer a window.
bool WaitUntilClosed(HWND popup, DWORD timeoutMs = kPatienceMs);

// The text of a message box (its static text control).
std::wstring MessageBoxText(HWND box);

// The name field of the system's open or save dialog; null when none is found.
HWND FileDialogNameField(HWND fileDialog);
// Types `path` into the dialog's name field and presses its OK button.
// False when the dialog has no name field.
bool AnswerFileDialog(HWND fileDialog, const std::wstring& path);

}  // namespace qorvex::testing
