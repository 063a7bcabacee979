#include "app/common/web_page.h"

#include <shellapi.h>

#include <utility>

namespace {

// Set only by tests (UI thread).
WebPageOpener& ReplacedOpener() {
  static WebPageOpener opener;
  return opener;
}

}  // namespace

bool OpenWebPage(HWND owner, const wchar_t* address) {
  if (address == nullptr) return false;
  if (const WebPageOpener& replaced = ReplacedOpener()) return replaced(owner, address);
  const HINSTANCE result = ::ShellExecuteW(owner, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
  // The shell's old contract: values up to 32 are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

ScopedWebPageOpener::ScopedWebPageOpener(WebPageOpener opener)
    : saved_(std::exchange(ReplacedOpener(), std::move(opener))) {}

ScopedWebPageOpener::~ScopedWebPageOpener() { ReplacedOpener() = std::move(saved_); }
