#include "tests/e2e/program_run.h"

#include <cstdlib>

#include "tests/support/window_driver.h"

namespace e2e {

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
  window_ = qorvex::testing::WaitForPopupTitled(info_.dwThreadId, nullptr, L"Sorvader 免费版", 30000);
  if (window_ == nullptr) return;
  // The first sizing is posted at start-up: wait until it is done.
  qorvex::testing::WaitFor(
      [&] {
        RECT rect{};
        ::GetWindowRect(window_, &rect);
        return rect.right - rect.left >= 900;
      },
      5000);
}

ProgramRun::~ProgramRun() {
  if (info_.hProcess == nullptr) return;
  if (::WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
    ::TerminateProcess(info_.hProcess, 1);
    ::WaitForSingleObject(info_.hProcess, 5000);
  }
  ::CloseHandle(info_.hThread);
  ::CloseHandle(info_.hProcess);
}

bool ProgramRun::WaitForExit(DWORD timeoutMs) {
  return info_.hProcess != nullptr && ::WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace e2e
