#include "tests/e2e/program_run.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/support/window_driver.h"

namespace e2e {

using namespace qorvex::testing;

std::wstring ProgramPath() {
  const char* value = std::getenv("SORVADER_EXE");
  if (value == nullptr) return {};
  std::string path(value);
  // A Unix path reaches Wine through its Z: drive.
  if (!path.empty() && path[0] == '/') {
    for (char& ch : path) {
      if (ch == '/') ch = '\\';
    }
    path = "Z:" + path;
  }
  return std::wstring(path.begin(), path.end());
}

ProgramRun::ProgramRun() {
  const std::wstring program = ProgramPath();
  if (program.empty()) return;
  // No arguments: the command line is the quoted program name alone.
  std::wstring command_line = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info_)) {
    info_ = {};
    return;
  }
  window_ = WaitForPopupTitled(info_.dwThreadId, nullptr, L"Sorvader 免费版");
  if (window_ == nullptr) return;
  // The first sizing is posted at start-up: wait until it is done.
  Settle();
}

ProgramRun::~ProgramRun() {
  if (info_.hProcess == nullptr) return;
  if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, kPatienceMs);
  }
  ::CloseHandle(info_.hThread);
  ::CloseHandle(info_.hProcess);
}

bool ProgramRun::WaitForExit(DWORD timeoutMs) {
  return info_.hProcess != nullptr && ::WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool ProgramRun::Running() const {
  return info_.hProcess != nullptr && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

namespace {

LRESULT Send(HWND window, UINT message, WPARAM wParam = 0) {
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(window, message, wParam, 0, SMTO_NORMAL, kPatienceMs, &answer);
  return static_cast<LRESULT>(answer);
}

}  // namespace

bool ProgramRun::Settle() const {
  // Another process's queue cannot be looked into, and a sent message
  // overtakes the posted ones.  So a marker is posted behind them: a new text
  // limit for the read-only JSON view (no one types there), read back until
  // it has been taken in, then the old limit the same way, which also lets
  // through what the handlers before the first marker posted.
  HWND marker = FindItem(window_, IDC_JSON_REPORT);
  if (marker == nullptr) return false;
  const LRESULT limit = Send(marker, EM_GETLIMITTEXT);
  for (const LRESULT step : {limit - 1, limit}) {
    if (!::PostMessageW(marker, EM_SETLIMITTEXT, static_cast<WPARAM>(step), 0)) return false;
    if (!WaitFor([&] { return Send(marker, EM_GETLIMITTEXT) == step; })) return false;
  }
  return WaitFor([&] { return !WaitsForPaint(window_); });
}

void ProgramRun::PostAtOnce(const std::function<void()>& post) const {
  const bool held = ::SuspendThread(info_.hThread) != static_cast<DWORD>(-1);
  // A suspension takes effect a little later; reading the thread's context
  // waits until the thread has stopped.
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  if (held) ::GetThreadContext(info_.hThread, &context);
  post();
  if (held) ::ResumeThread(info_.hThread);
}

void ProgramRun::ShowPage(int page) const {
  SelectNavItem(window_, page < 3 ? IDC_NAV_PRIMARY : IDC_NAV_SECONDARY, page);
  EXPECT_TRUE(Settle());
}

std::wstring ProgramRun::Status() const { return ItemText(window_, IDC_STATUS); }

bool ProgramRun::WaitForStatus(const std::wstring& start, DWORD timeoutMs) const {
  return WaitFor([&] { return Status().rfind(start, 0) == 0; }, timeoutMs);
}

bool ProgramRun::ChooseFile(int command, const std::wstring& path) const {
  PostButtonClick(window_, command);
  HWND file_dialog = Popup();
  return file_dialog != nullptr && AnswerFileDialog(file_dialog, path) && WaitUntilClosed(file_dialog);
}

bool ProgramRun::OpenImage(const std::wstring& path) const {
  if (!ChooseFile(IDC_OPEN_IMAGE, path)) return false;
  // The image line ends with the path once the window has taken the image
  // (and reset what an earlier run showed).
  return WaitFor([&] {
    const std::wstring line = ItemText(window_, IDC_IMAGE_PATH);
    return line.size() > path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0;
  });
}

HWND ProgramRun::Popup(DWORD timeoutMs) const { return WaitForPopup(info_.dwThreadId, window_, timeoutMs); }

}  // namespace e2e
