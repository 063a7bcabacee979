#include "framework/controls/controls.h"

#include <mutex>
#include <vector>

// Adds the run-time class record, with CWnd as base, that IsKindOf and checked casts rely on. This
// macro gives type information but no creation by class name.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

void afx_detail::EnsureCommonControls() {
  // The flag lives as long as the process. Threads that arrive during the first call wait for it
  // to finish, so no caller goes on to create a window before the registration has been tried.
  static std::once_flag once;
  std::call_once(once, [] {
    INITCOMMONCONTROLSEX init{};
    // The function checks the structure size first and refuses the call when it is not set.
    init.dwSize = sizeof(init);
    // A class that is not registered makes window creation fail, so a new kind of control in this
    // file may need its ICC flag added here. The list-view flag covers the header control as well,
    // and the tab and bar flags cover tooltips.
    init.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS |
                 ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES;
    ::InitCommonControlsEx(&init);
  });
}

// Uses the same typed handle lookup as CListCtrl::GetHeaderCtrl.
CScrollBar* afx_detail::ScrollBarFromHandle(HWND handle) { return afx_detail::WindowAs<CScrollBar>(handle); }

namespace {

// Common path of the Create methods for child controls. Registration comes before CreateEx because
// the class must exist by then. WS_CHILD is added here, so callers pass just the other bits;
// without WS_VISIBLE among them the control starts hidden. CToolTipCtrl does not come through
// here, since a tooltip is a popup window.
BOOL CreateControl(CWnd& control, LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  afx_detail::EnsureCommonControls();
  return control.CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

// Turns a reflected WM_DRAWITEM into the control's DrawItem and, for the
// kinds that measure (kMeasures), WM_MEASUREITEM into its MeasureItem; false
// for any other message.
template <bool kMeasures, class Control>
bool AnswerOwnerDraw(Control& control, UINT message, LPARAM lParam, LRESULT* result) {
  bool answered = false;
  if (message == WM_DRAWITEM) {
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    answered = true;
  } else if constexpr (kMeasures) {
    if (message == WM_MEASUREITEM) {
      control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      answered = true;
    }
  }
  if (answered && result != nullptr) *result = TRUE;
  return answered;
}

// Reads a text whose length is asked first, as the list messages hand it out.
template <class ReadLength, class ReadText>
CString ReadSizedText(ReadLength readLength, ReadText readText) {
  CString text;
  // Zero means an empty text and a negative value is the control's error code (LB_ERR and CB_ERR
  // are -1); both give an empty string without asking for the text.
  const int length = readLength();
  if (length <= 0) return text;
  // The reported length leaves out the terminator, which the control writes too: a text of 5
  // characters needs a buffer of 6.
  const int copied = readText(text.GetBufferSetLength(length + 1));
  // The count returned is used only when it lies within the announced length. With length 5, a
  // return of 5 fixes the string at 5 characters, while -1 or 9 passes -1, which makes the string
  // find its length from the terminator.
  text.ReleaseBuffer(copied >= 0 && copied <= length ? copied : -1);
  return text;
}

}  // namespace

// --- CButton ---
BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_BUTTONW, caption, style, rect, parent, id);
}
int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
void CButton::SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFF); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }
HICON CButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<false>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CEdit ---
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_EDITW, L"", style, rect, parent, id);
}
// Windows gives EM_SETLIMITTEXT and EM_LIMITTEXT the same value, so this and LimitText send the
// same message. The limit applies to what the user enters; it neither cuts existing text nor
// restrains text set by the program.
void CEdit::SetLimitText(UINT limit) { SendMessage(EM_SETLIMITTEXT, limit); }
void CEdit::LimitText(int limit) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(limit)); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
int CEdit::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
// Selects from start up to, but not including, end: 2 and 5 select three characters. The pair 0
// and -1 selects the whole text, and a start of -1 removes the selection.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  // EM_SETSEL leaves the view where it is, so the caret has to be scrolled into sight by a second
  // message, sent after the caret has moved.
  if (!noScroll) SendMessage(EM_SCROLLCARET);
}
// Takes the positions through two 32-bit variables instead of the message's return value, which
// packs them into 16 bits each and fails for positions beyond 65535.
void CEdit::GetSel(int& start, int& end) const {
  DWORD first = 0, last = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}
// Replaces the selection, or inserts at the caret when nothing is selected. Null counts as empty
// text and so deletes the selection. Without canUndo the user cannot take the change back.
void CEdit::ReplaceSel(LPCWSTR text, BOOL canUndo) {
  SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text != nullptr ? text : L""));
}
void CEdit::GetRect(RECT* rect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
// Sets the formatting rectangle of a multiline edit and repaints it; a null rectangle restores the
// default. SetRectNP does the same without the repaint, for callers that redraw themselves.
void CEdit::SetRect(const RECT* rect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(rect)); }
void CEdit::SetRectNP(const RECT* rect) { SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(rect)); }
DWORD CEdit::GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
// Both flags are sent, so both margins change together. They share one 32-bit value, left in the
// low word and right in the high word, which is also how GetMargins returns them.
void CEdit::SetMargins(UINT left, UINT right) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
// The message takes characters first and lines second, the reverse of this method's parameters.
// Negative values scroll back; the caret does not move.
int CEdit::LineScroll(int lines, int chars) { return static_cast<int>(SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines)); }
int CEdit::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }

// --- CStatic ---
BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_STATICW, text, style, rect, parent, id);
}
HICON CStatic::SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<false>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CComboBox ---
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_COMBOBOXW, L"", style, rect, parent, id);
}
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
int CComboBox::AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CComboBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::FindStringExact(int startAfter, LPCWSTR text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::GetLBText(int index, LPWSTR buffer) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  text = ReadSizedText([&] { return GetLBTextLen(index); }, [&](wchar_t* buffer) { return GetLBText(index, buffer); });
}
int CComboBox::GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CComboBox::GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), static_cast<LPARAM>(height)));
}
BOOL CComboBox::GetComboBoxInfo(COMBOBOXINFO* info) const {
  if (m_hWnd == nullptr || info == nullptr) return FALSE;
  info->cbSize = sizeof(COMBOBOXINFO);
  return ::GetComboBoxInfo(m_hWnd, info);
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<true>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CListBox ---
BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_LISTBOXW, L"", style, rect, parent, id);
}
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::AddString(LPCWSTR text) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CListBox::InsertString(int index, LPCWSTR text) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetText(int index, LPWSTR buffer) const {
  return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  text = ReadSizedText([&] { return GetTextLen(index); }, [&](wchar_t* buffer) { return GetText(index, buffer); });
}
int CListBox::GetTextLen(int index) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
DWORD_PTR CListBox::GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
int CListBox::GetItemRect(int index, RECT* rect) const {
  return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  const DWORD answer = static_cast<DWORD>(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
  outside = HIWORD(answer) != 0;
  return LOWORD(answer);
}
int CListBox::GetItemHeight(int index) const { return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0)));
}
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<true>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CScrollBar ---
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_SCROLLBARW, L"", style, rect, parent, id);
}
// Overwrites the size field in the caller's structure; the caller still chooses through fMask
// which values apply.
BOOL CScrollBar::SetScrollInfo(SCROLLINFO* info, BOOL redraw) {
  if (m_hWnd == nullptr || info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  // The Windows function returns the scroll position, where 0 is valid, so its value cannot serve
  // as a success flag. TRUE here means that a window and a structure were present.
  return TRUE;
}
// Fills just the fields selected by mask; the rest of the caller's structure stays as it was,
// apart from the size and the mask itself.
BOOL CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  if (m_hWnd == nullptr || info == nullptr) return FALSE;
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
int CScrollBar::GetScrollPos() const { return m_hWnd != nullptr ? ::GetScrollPos(m_hWnd, SB_CTL) : 0; }
int CScrollBar::SetScrollPos(int position, BOOL redraw) { return m_hWnd != nullptr ? ::SetScrollPos(m_hWnd, SB_CTL, position, redraw) : 0; }
// Without a window both outputs stay untouched, so callers should give them starting values.
void CScrollBar::GetScrollRange(int* minimum, int* maximum) const {
  if (m_hWnd != nullptr) ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum);
}
void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw) {
  if (m_hWnd != nullptr) ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
}
BOOL CScrollBar::EnableScrollBar(UINT arrowFlags) { return m_hWnd != nullptr && ::EnableScrollBar(m_hWnd, SB_CTL, arrowFlags); }
// Finds the highest position a user can scroll to, which is below the range maximum when the thumb
// stands for a page.
int CScrollBar::GetScrollLimit() {
  SCROLLINFO info{};
  if (!GetScrollInfo(&info, SIF_RANGE | SIF_PAGE)) return 0;
  // The range includes its maximum, so a page of n units covers n - 1 steps beyond its position.
  // Range 0 to 99 with page 10 gives 99 - 9 = 90: at 90 the page shows 90 to 99. A page of 0 takes
  // nothing off.
  const int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  // A page larger than the range would push the limit below the minimum: range 0 to 99 with page
  // 200 gives -100, so the minimum 0 is returned.
  return info.nMax - page > info.nMin ? info.nMax - page : info.nMin;
}

// --- CProgressCtrl ---
BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, PROGRESS_CLASSW, L"", style, rect, parent, id);
}
// Both limits are packed into 16 bits each; SetRange32 is the form for larger values.
void CProgressCtrl::SetRange(short lower, short upper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
void CProgressCtrl::SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
// Both limits come back in the structure because the return value has room for one of them. TRUE
// merely selects the lower limit as that unused return value.
void CProgressCtrl::GetRange(int& lower, int& upper) const {
  PBRANGE range{};
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
  lower = range.iLow;
  upper = range.iHigh;
}
int CProgressCtrl::GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
// Returns the previous position, not the new one; OffsetPos and StepIt do likewise.
int CProgressCtrl::SetPos(int position) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(position))); }
int CProgressCtrl::OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
int CProgressCtrl::SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
// Advances by the amount given to SetStep. A step past the upper limit starts the bar over from
// the beginning instead of stopping at the end.
int CProgressCtrl::StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
// The moving display also needs the PBS_MARQUEE window style. The interval is the time between
// animation updates in milliseconds.
BOOL CProgressCtrl::SetMarquee(BOOL on, int intervalMs) {
  return static_cast<BOOL>(SendMessage(PBM_SETMARQUEE, static_cast<WPARAM>(on), intervalMs));
}
int CProgressCtrl::SetState(int state) { return static_cast<int>(SendMessage(PBM_SETSTATE, static_cast<WPARAM>(state))); }
int CProgressCtrl::GetState() const { return static_cast<int>(SendMessage(PBM_GETSTATE)); }
// Returns the previous colour. With visual styles active the theme draws the bar and this colour
// has no effect.
COLORREF CProgressCtrl::SetBarColor(COLORREF color) { return static_cast<COLORREF>(SendMessage(PBM_SETBARCOLOR, 0, color)); }
COLORREF CProgressCtrl::GetBarColor() const { return static_cast<COLORREF>(SendMessage(PBM_GETBARCOLOR)); }
COLORREF CProgressCtrl::SetBkColor(COLORREF color) { return static_cast<COLORREF>(SendMessage(PBM_SETBKCOLOR, 0, color)); }
COLORREF CProgressCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(PBM_GETBKCOLOR)); }

// --- CTabCtrl ---
BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_TABCONTROLW, L"", style, rect, parent, id);
}
LONG CTabCtrl::InsertItem(int index, LPCWSTR text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  // The structure is shared with reading messages and so holds a non-const pointer; an insertion
  // just reads the text, which makes the cast acceptable. Null becomes an empty label.
  item.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
  return static_cast<LONG>(SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
BOOL CTabCtrl::SetItemText(int index, LPCWSTR text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
  return static_cast<BOOL>(SendMessage(TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
// Returns the previously selected index, or -1. The tab control sends no selection notices for
// this message, so the caller must switch the visible page itself.
int CTabCtrl::SetCurSel(int index) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index))); }

// --- CHeaderCtrl ---
BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_HEADERW, L"", style, rect, parent, id);
}
int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
BOOL CHeaderCtrl::GetItem(int index, HDITEMW* item) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::SetItem(int index, HDITEMW* item) {
  return static_cast<BOOL>(SendMessage(HDM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CHeaderCtrl::GetItemRect(int index, RECT* rect) const {
  return static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* layout) { return static_cast<BOOL>(SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<false>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CListCtrl ---
BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(*this, WC_LISTVIEWW, L"", style, rect, parent, id);
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return afx_detail::WindowAs<CHeaderCtrl>(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)));
}
int CListCtrl::InsertColumn(int index, LPCWSTR heading, int format, int width, int subItem) {
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_TEXT;
  column.fmt = format;
  column.pszText = const_cast<LPWSTR>(heading != nullptr ? heading : L"");
  if (width != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = width;
  }
  if (subItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = subItem;
  }
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}
BOOL CListCtrl::DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index))); }
int CListCtrl::GetColumnWidth(int index) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }
BOOL CListCtrl::SetColumnWidth(int index, int width) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)));
}
BOOL CListCtrl::GetColumn(int index, LVCOLUMNW* column) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}
BOOL CListCtrl::SetColumn(int index, const LVCOLUMNW* column) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}
int CListCtrl::InsertItem(int index, LPCWSTR text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}
int CListCtrl::InsertItem(const LVITEMW* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CListCtrl::GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
  LVITEMW item{};
  item.iSubItem = subItem;
  item.pszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
CString CListCtrl::GetItemText(int index, int subItem) const {
  // The list view copies at most the buffer's size; grow until the text fits.
  for (int size = 256; size <= (1 << 20); size *= 4) {
    std::vector<wchar_t> buffer(static_cast<size_t>(size), L'\0');
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    const int copied = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    if (copied < size - 1) return CString(buffer.data(), copied);
  }
  return CString();
}
BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::SetItemCountEx(int count, DWORD flags) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags)));
}
UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
}
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
DWORD CListCtrl::SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style)); }
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, color)); }
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, color)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, color)); }
HIMAGELIST CListCtrl::GetImageList(int kind) const {
  return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
}
HIMAGELIST CListCtrl::SetImageList(HIMAGELIST imageList, int kind) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(imageList)));
}
BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const {
  if (rect == nullptr) return FALSE;
  rect->left = static_cast<LONG>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
int CListCtrl::GetNextItem(int start, int flags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), MAKELPARAM(partialOk, 0)));
}
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return AnswerOwnerDraw<false>(*this, message, lParam, result) ? TRUE : CWnd::OnChildNotify(message, wParam, lParam, result);
}

// --- CToolTipCtrl ---
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  afx_detail::EnsureCommonControls();
  const BOOL made = CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent != nullptr ? parent->GetSafeHwnd() : nullptr, nullptr);
  // Puts the tip above other windows without moving, resizing or activating it, so the focus stays
  // where it was.
  if (made) ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return made;
}

// Builds the pair of window and identifier by which the tooltip control knows a tool. Adding,
// deleting, updating and reading go through here, so the same window and toolId lead to the same
// tool. If a window gets another parent in between, its tool with toolId 0 is no longer found.
void CToolTipCtrl::FillToolInfo(TTTOOLINFOW& info, CWnd* window, UINT_PTR toolId) const {
  info = TTTOOLINFOW{};
  // The version-2 size works with common controls 5 and 6 alike.
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  HWND handle = window != nullptr ? window->GetSafeHwnd() : nullptr;
  // With toolId 0 the tool is the whole window: a button in a dialog gives the dialog as owner and
  // the button's handle as identifier, marked by TTF_IDISHWND. A window without a parent is its
  // own owner. Another toolId, say 7, names an area inside the window itself.
  if (toolId == 0) {
    HWND parent = handle != nullptr ? ::GetParent(handle) : nullptr;
    info.hwnd = parent != nullptr ? parent : handle;
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(handle);
  } else {
    info.hwnd = handle;
    info.uId = toolId;
  }
}

// Registers a tool for a whole window or, with a nonzero toolId, for a rectangle in its client
// coordinates. The control does not watch the window by itself, as no subclassing flag is set;
// mouse messages must reach it through RelayEvent.
BOOL CToolTipCtrl::AddTool(CWnd* window, LPCWSTR text, const RECT* toolRect, UINT_PTR toolId) {
  if (m_hWnd == nullptr || window == nullptr) return FALSE;
  TTTOOLINFOW info;
  FillToolInfo(info, window, toolId);
  // The rectangle matters for tools with a nonzero toolId; it is ignored for whole-window tools.
  if (toolRect != nullptr) info.rect = *toolRect;
  info.lpszText = const_cast<LPWSTR>(text);
  return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

// Must get the same window and toolId as AddTool, and while the window still exists, since its
// parent is looked up again.
void CToolTipCtrl::DelTool(CWnd* window, UINT_PTR toolId) {
  if (m_hWnd == nullptr || window == nullptr) return;
  TTTOOLINFOW info;
  FillToolInfo(info, window, toolId);
  SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR toolId) {
  if (m_hWnd == nullptr || window == nullptr) return;
  TTTOOLINFOW info;
  FillToolInfo(info, window, toolId);
  // Null clears the tip text, and the tool stays registered.
  info.lpszText = const_cast<LPWSTR>(text != nullptr ? text : L"");
  SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

// To be called with mouse messages before they are dispatched; the control uses them to time the
// tip and to tell which tool the pointer is over.
void CToolTipCtrl::RelayEvent(MSG* msg) {
  if (m_hWnd != nullptr && msg != nullptr) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
// Switching off keeps the registered tools, so switching on again needs no new AddTool.
void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
// Setting a width also permits tips of several lines; -1 means no limit. The previous width is
// returned.
int CToolTipCtrl::SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }

BOOL CToolTipCtrl::GetText(CString& text, CWnd* window, UINT_PTR toolId) const {
  // Emptied first, so a FALSE return cannot leave an old text in the caller's string.
  text.Empty();
  if (m_hWnd == nullptr || window == nullptr) return FALSE;
  // The zeroed buffer reads as an empty text if the control writes nothing. Its 1024 places
  // include the terminator and are the size named in the message below.
  wchar_t buffer[1024] = {};
  TTTOOLINFOW info;
  FillToolInfo(info, window, toolId);
  info.lpszText = buffer;
  SendMessage(TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
  text = buffer;
  // TRUE says that the request could be made; a tool without text gives TRUE with an empty string.
  return TRUE;
}
