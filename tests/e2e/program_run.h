// The real program, started with no arguments, its main window, and the
// steps a user takes in it, driven from outside through window messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "tests/support/window_harness.h"

namespace e2e {

class ProgramRun {
 public:
  // Starts the program named by SORVADER_EXE and waits for its main window.
  ProgramRun();
  // Ends a program that is still running (a failed test).
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return window_ != nullptr; }
  HWND window() const { return window_; }
  DWORD ui_thread() const { return info_.dwThreadId; }
  // Waits for the process to end; true when it did.
  bool WaitForExit(DWORD timeoutMs = qorvex::testing::kPatienceMs);
  // Whether the process is still running, now.
  bool Running() const;

  // Waits until the program has handled what was posted to it (and what its
  // handlers posted in turn) and has painted its window; false at the bound.
  bool Settle() const;
  // Runs `post` (a few PostMessage calls) while the program's UI thread is
  // held, so that it takes in none of them before the last is queued: a
  // Cancel posted with a Start then finds the run still busy, however fast
  // the run would be.
  void PostAtOnce(const std::function<void()>& post) const;
  // Shows page 0 to 4 (Analysis, Screening, Report, Settings, Help) through
  // the navigation bars.
  void ShowPage(int page) const;
  // The status line's text.
  std::wstring Status() const;
  // Waits until the status line starts with `start`.
  bool WaitForStatus(const std::wstring& start, DWORD timeoutMs = qorvex::testing::kPatienceMs) const;
  // Presses `command` and answers the file dialog it opens with `path`.
  bool ChooseFile(int command, const std::wstring& path) const;
  // Chooses an image in the open dialog and waits until the window shows it.
  bool OpenImage(const std::wstring& path) const;
  // The first dialog other than the main window that the program opens
  // (a message box, the picker, a file dialog); null when none comes (with
  // 0, whether one is up now).
  HWND Popup(DWORD timeoutMs = qorvex::testing::kPatienceMs) const;

 private:
  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
};

// SORVADER_EXE as a path the program can be started from.
std::wstring ProgramPath();

}  // namespace e2e
