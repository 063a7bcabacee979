// Opening a web page in the user's default browser (the shell's "open"
// verb).  Window code calls OpenWebPage; a test replaces the opener for a
// scope, so that clicking a link in a test never starts a browser.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// ShellExecuteW(owner, "open", address, no parameters, no directory,
// SW_SHOWNORMAL); true when the shell reported success (a result above 32).
bool OpenWebPage(HWND owner, const wchar_t* address);

// What OpenWebPage does instead of asking the shell while one of these lives.
using WebPageOpener = std::function<bool(HWND owner, const std::wstring& address)>;

class ScopedWebPageOpener {
 public:
  explicit ScopedWebPageOpener(WebPageOpener opener);
  ~ScopedWebPageOpener();
  ScopedWebPageOpener(const ScopedWebPageOpener&) = delete;
  ScopedWebPageOpener& operator=(const ScopedWebPageOpener&) = delete;

 private:
  WebPageOpener saved_;
};
