#include "tests/e2e/program_run.h"

#include <cstdlib>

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
  window_ = WaitForPopupTitled(info_.dwThreadId, nullptr, L"Sorvader 免费版", 30000);
  if (window_ == nullptr) return;
  // The first sizing is posted at start-up: wait until it is done.
  WaitFor(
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

void ProgramRun::Settle(DWORD ms) const {
  // A sent message is handled after everything posted before it.
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
  ::Sleep(ms);
}

void ProgramRun::ShowPage(int page) const {
  SelectNavItem(window_, page < 3 ? IDC_NAV_PRIMARY : IDC_NAV_SECONDARY, page);
  Settle();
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
