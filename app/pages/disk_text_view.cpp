#include "app/pages/disk_text_view.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "app/pages/text_fill.h"

// clang-format off
BEGIN_MESSAGE_MAP(DiskTextView, CEdit)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()
// clang-format on

bool DiskTextView::ShowText(const std::wstring& text) {
  if (GetSafeHwnd() == nullptr) return false;
  if (m_filling) {
    if (text == m_fillText) return false;
  } else if (static_cast<std::size_t>(GetWindowTextLength()) == text.size()) {
    // Comparing costs little beside what the EDIT does with a long text it
    // is given, and the same text changes nothing that is shown.
    CString current;
    GetWindowText(current);
    if (text == current.GetString()) return false;
  }
  StopFill();
  const std::size_t first = TextFillFirstPartEnd(text);
  m_ownText = true;
  if (first == text.size()) {
    SetWindowText(text.c_str());
  } else {
    // Appending keeps to the EDIT's limit, which WM_SETTEXT does not.
    if (GetLimitText() < text.size()) SetLimitText(0);
    SetWindowText(text.substr(0, first).c_str());
    m_fillText = text;
    m_filled = first;
    m_pace = TextSlicePace{};
    m_filling = true;
    ArmTimer();
  }
  m_ownText = false;
  return true;
}

void DiskTextView::HoldFill(bool hold) {
  m_held = hold;
  if (!m_filling || GetSafeHwnd() == nullptr) return;
  if (hold) {
    KillTimer(kFillTimer);
  } else {
    ArmTimer();
  }
}

void DiskTextView::ArmTimer() {
  // A repeating timer: the next slice is due as soon as the queue holds
  // nothing else, and a timer that cannot be set leaves the text short
  // rather than the window frozen.
  if (!m_held) SetTimer(kFillTimer, USER_TIMER_MINIMUM);
}

void DiskTextView::StopFill() {
  if (m_filling && GetSafeHwnd() != nullptr) KillTimer(kFillTimer);
  m_filling = false;
  m_filled = 0;
  std::wstring().swap(m_fillText);
}

void DiskTextView::OnTimer(UINT_PTR id) {
  if (id != kFillTimer) {
    CEdit::OnTimer(id);
    return;
  }
  if (!m_filling) {
    KillTimer(kFillTimer);
    return;
  }
  AppendSlice();
}

void DiskTextView::AppendSlice() {
  const auto started = std::chrono::steady_clock::now();
  const std::size_t end = TextSliceEnd(m_fillText, m_filled, m_pace.lines);
  const std::wstring slice = m_fillText.substr(m_filled, end - m_filled);

  // What the user set while the text came: replacing the selection at the
  // end moves the caret there and scrolls to it, so both are put back.
  DWORD selection_start = 0;
  DWORD selection_end = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&selection_start), reinterpret_cast<LPARAM>(&selection_end));
  const int first_line = static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
  const bool horizontal = (GetStyle() & WS_HSCROLL) != 0;
  const int column = horizontal ? ::GetScrollPos(m_hWnd, SB_HORZ) : 0;

  m_ownText = true;
  SendMessage(EM_SETSEL, m_filled, m_filled);
  SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(slice.c_str()));
  SendMessage(EM_SETSEL, selection_start, selection_end);
  const int shown_line = static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE));
  if (shown_line != first_line) SendMessage(EM_LINESCROLL, 0, first_line - shown_line);
  if (horizontal && ::GetScrollPos(m_hWnd, SB_HORZ) != column) {
    SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, column), 0);
  }
  m_ownText = false;

  m_filled = end;
  if (m_filled >= m_fillText.size()) {
    StopFill();
    return;
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  m_pace = NextTextSlicePace(m_pace, static_cast<std::uint64_t>(std::max<std::int64_t>(elapsed.count(), 0)));
}

LRESULT DiskTextView::OnSetText(WPARAM, LPARAM) {
  // A text from elsewhere replaces the one still coming.
  if (!m_ownText) StopFill();
  return Default();
}

void DiskTextView::OnDestroy() {
  StopFill();
  CEdit::OnDestroy();
}
