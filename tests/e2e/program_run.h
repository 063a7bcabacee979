// The real program, started with no arguments, and its main window.
#pragma once

#include <windows.h>

#include <string>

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
  bool WaitForExit(DWORD timeoutMs = 15000);

 private:
  PROCESS_INFORMATION info_{};
  HWND window_ = nullptr;
};

// SORVADER_EXE as a path the program can be started from.
std::wstring ProgramPath();

}  // namespace e2e
