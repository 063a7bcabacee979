// The dialog font and DPI changes: the layout recorded once after start-up is
// what every rescale starts from, so that several changes in a row never
// accumulate rounding.
#include "controls/dialog/dialog_geometry.h"
#include "controls/dialog/velt_dialog_ex.h"
#include "controls/system/dpi.h"

namespace Veltkit {
namespace {

template <typename Visit>
void ForEachDirectChild(HWND parent, Visit visit) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetParent(child) == parent) visit(child);
  }
}

}  // namespace

void CVeltDialogEx::SetDialogFont(HFONT font) {
  // The old font is deleted only after every holder has the new one.
  GdiObject<HFONT> previous = std::move(dialog_font_);
  dialog_font_ = GdiObject<HFONT>(font);
  const WPARAM handle = reinterpret_cast<WPARAM>(font);
  ::SendMessageW(m_hWnd, WM_SETFONT, handle, FALSE);
  ForEachDirectChild(m_hWnd, [&](HWND child) { ::SendMessageW(child, WM_SETFONT, handle, FALSE); });
}

void CVeltDialogEx::RecordLayout() {
  if (!HasWindow()) return;
  const UINT dpi = GetWindowDpi(m_hWnd);
  recorded_dpi_ = dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
  recorded_children_.clear();
  ForEachDirectChild(m_hWnd, [&](HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    recorded_children_.push_back(RecordedChild{child, rect});
  });
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  font_recorded_ = font != nullptr && ::GetObjectW(font, sizeof(recorded_font_), &recorded_font_) != 0;
}

LRESULT CVeltDialogEx::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam)) {
    ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
  UINT dpi = LOWORD(wParam);
  if (dpi == 0) dpi = GetWindowDpi(m_hWnd);
  if (options_.rescaleOnDpiChange) Rescale(dpi);
  title_bar_.ResetInteraction(m_hWnd);
  OnDpiChangedHook(dpi);
  PostDeferredRedraw();
  return 0;
}

void CVeltDialogEx::Rescale(UINT dpi) {
  if (!HasWindow() || dpi == 0 || recorded_dpi_ == 0) return;
  // WM_SETREDRAW TRUE marks the window visible again, so a hidden dialog is
  // left alone; it paints anew when it is shown.
  const bool visible = ::IsWindowVisible(m_hWnd) != FALSE;
  if (visible) ::SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  if (font_recorded_) {
    const LOGFONTW scaled = ScaleRecordedFont(recorded_font_, dpi, recorded_dpi_);
    if (HFONT font = ::CreateFontIndirectW(&scaled)) SetDialogFont(font);
  }
  for (const RecordedChild& recorded : recorded_children_) {
    if (!::IsWindow(recorded.child) || ::GetParent(recorded.child) != m_hWnd) continue;
    const RECT rect = ScaleRecordedRect(recorded.rect, dpi, recorded_dpi_);
    ::SetWindowPos(recorded.child, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
  }
  if (visible) ::SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

}  // namespace Veltkit
