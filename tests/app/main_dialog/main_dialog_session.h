// The main dialog run modally on the test's thread, as the program runs it,
// while a script on a driver thread uses it through its windows: clicks,
// selections, typed texts, the file dialogs and message boxes it opens.
// State that no window shows is read on the UI thread through the invoker.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/main_dialog/sorvader_dlg.h"
#include "resources/resource.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_harness.h"

namespace app_testing {

class MainDialogSession {
 public:
  MainDialogSession(CSorvadeDlg& object, HWND dialog, const qorvex::testing::UiInvoker& invoker)
      : object_(object), dialog_(dialog), invoker_(invoker) {}

  HWND dialog() const { return dialog_; }
  DWORD ui_thread() const { return invoker_.ui_thread(); }

  // Runs `read` on the UI thread and returns its answer.
  template <typename Read>
  auto OnUi(Read read) const {
    decltype(read(object_)) answer{};
    invoker_.Run([&] { answer = read(object_); });
    return answer;
  }
  void Settle() const { qorvex::testing::SettleUi(invoker_); }

  void Click(int id) const {
    qorvex::testing::PostButtonClick(dialog_, id);
    Settle();
  }
  void Select(int combo, int index) const {
    qorvex::testing::SelectComboEntry(dialog_, combo, index);
    Settle();
  }
  std::wstring Text(int id) const { return qorvex::testing::ItemText(dialog_, id); }
  bool Enabled(int id) const { return qorvex::testing::ItemEnabled(dialog_, id); }
  bool Busy() const {
    return OnUi([](CSorvadeDlg& dialog) { return dialog.IsBusy(); });
  }
  // Waits until the run's result has been taken in.
  bool WaitIdle(DWORD timeoutMs = qorvex::testing::kPatienceMs) const {
    // A click posted just before must start its run before "idle" can mean "done".
    invoker_.Flush();
    return qorvex::testing::WaitFor([&] { return !Busy(); }, timeoutMs);
  }

  // A file dialog, message box or confirmation the last step opened.
  HWND Popup(DWORD timeoutMs = qorvex::testing::kPatienceMs) const {
    return qorvex::testing::WaitForPopup(ui_thread(), dialog_, timeoutMs);
  }
  // The one that is up once the dialog has handled what was posted to it
  // (a step that opens one has opened it by then); null when there is none.
  HWND PopupAfterSettling() const {
    Settle();
    return Popup(0);
  }
  // Answers the file dialog that `command` opens with `path`.
  bool ChooseFile(int command, const std::wstring& path) const {
    qorvex::testing::PostButtonClick(dialog_, command);
    HWND file_dialog = Popup();
    if (file_dialog == nullptr || !qorvex::testing::AnswerFileDialog(file_dialog, path)) return false;
    const bool closed = qorvex::testing::WaitUntilClosed(file_dialog);
    Settle();
    return closed;
  }
  // Reads the message box that is up, dismisses it, and returns its text.
  std::wstring DismissMessageBox() const {
    HWND box = Popup();
    if (box == nullptr) return L"(no message box)";
    const std::wstring text = qorvex::testing::MessageBoxText(box);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    qorvex::testing::WaitUntilClosed(box);
    Settle();
    return text;
  }
  // Esc, the close box and Alt+F4 all reach the dialog as IDCANCEL.
  void PressEscape() const {
    ::PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    Settle();
  }
  bool Closed(DWORD timeoutMs = qorvex::testing::kPatienceMs) const {
    return qorvex::testing::WaitUntilClosed(dialog_, timeoutMs);
  }

 private:
  CSorvadeDlg& object_;
  HWND dialog_;
  const qorvex::testing::UiInvoker& invoker_;
};

// Runs the dialog until the script has closed it; returns DoModal's result.
inline INT_PTR RunMainDialog(CSorvadeDlg& dialog, const std::function<void(const MainDialogSession&)>& script) {
  return qorvex::testing::RunModalOnDialog(
      [&] { return dialog.DoModal(); },
      [&](HWND window, const qorvex::testing::UiInvoker& invoker) {
        MainDialogSession session(dialog, window, invoker);
        script(session);
      });
}

}  // namespace app_testing
