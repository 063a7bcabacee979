// Wrappers of the system's controls.  Create makes the control as a child
// (WS_CHILD is added); the members send the control's own messages.  The
// owner-drawn kinds receive their WM_DRAWITEM and WM_MEASUREITEM back from
// the parent (reflection) as the virtual DrawItem and MeasureItem.
#pragma once

#include "framework/core/string.h"
#include "framework/window/wnd.h"

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
public:
  virtual BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  // Bits, not a plain value: the check state sits in the low two bits, with BST_PUSHED (4) and
  // BST_FOCUS (8) above it. A checked, pushed button without the focus reads 1 + 4 = 5, so mask
  // before comparing.
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HICON SetIcon(HICON icon);
  // Paints an owner-drawn button (BS_OWNERDRAW).
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetLimitText(UINT limit);
  // The limit binds what the user types or pastes, not text already there or set by the program,
  // and 0 asks for the largest limit the control supports.
  void LimitText(int limit = 0);
  UINT GetLimitText() const;
  int GetLineCount() const;
  // end is the position after the last selected character: 2 and 5 select characters 2, 3 and 4. 0
  // and -1 select everything; a start of -1 drops the selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE);
  void GetRect(RECT* rect) const;
  void SetRect(const RECT* rect);
  void SetRectNP(const RECT* rect);
  // Both margins in pixels in one value, left in the low word and right in the high one: 4 and 6
  // give 0x00060004.
  DWORD GetMargins() const;
  void SetMargins(UINT left, UINT right);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  int LineScroll(int lines, int chars = 0);
  int GetFirstVisibleLine() const;
};

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
public:
  virtual BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  HICON SetIcon(HICON icon);
  HBITMAP SetBitmap(HBITMAP bitmap);
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCount() const;
  int GetCurSel() const;
  // An index of -1 clears the selection. A change made by the program sends no CBN_SELCHANGE, so
  // the caller has to update whatever depends on it.
  int SetCurSel(int index);
  // With CBS_SORT the item lands at its sorted place, so use the returned index for SetItemData.
  // InsertString ignores sorting, and its index -1 appends.
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindStringExact(int startAfter, LPCWSTR text) const;
  // CB_GETLBTEXT knows no buffer size: buffer needs GetLBTextLen(index) + 1 characters, the extra
  // one for the terminator.
  int GetLBText(int index, LPWSTR buffer) const;
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetItemHeight(int index) const;
  // Index -1 means the selection field rather than a list item. In a fixed-height combo box all
  // items share one height, set through index 0.
  int SetItemHeight(int index, UINT height);
  BOOL GetComboBoxInfo(COMBOBOXINFO* info) const;
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  // Owner-drawn combo boxes (CBS_OWNERDRAWFIXED / CBS_OWNERDRAWVARIABLE).
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetText(int index, LPWSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemRect(int index, RECT* rect) const;
  // The item nearest the point; outside is TRUE when the point lies outside the items.
  UINT ItemFromPoint(CPoint point, BOOL& outside) const;
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT measureItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
  int GetScrollPos() const;
  int SetScrollPos(int position, BOOL redraw = TRUE);
  void GetScrollRange(int* minimum, int* maximum) const;
  void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
  BOOL EnableScrollBar(UINT arrowFlags = ESB_ENABLE_BOTH);
  // With a page the scroll box stops short of the maximum: for a range of 0 to 99 and a page of 10
  // the highest position is 99 - (10 - 1) = 90.
  int GetScrollLimit();
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const;
  int SetPos(int position);
  int OffsetPos(int delta);
  int SetStep(int step);
  // Moves on by the amount given to SetStep, 10 if none was given; past the upper bound the bar
  // starts over.
  int StepIt();
  BOOL SetMarquee(BOOL on, int intervalMs);
  int SetState(int state);
  int GetState() const;
  COLORREF SetBarColor(COLORREF color);
  COLORREF GetBarColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  LONG InsertItem(int index, LPCWSTR text);
  BOOL SetItemText(int index, LPCWSTR text);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  // A selection set this way sends no TCN_SELCHANGE, so the caller switches the page itself.
  int SetCurSel(int index);
};

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetItemCount() const;
  BOOL GetItem(int index, HDITEMW* item) const;
  BOOL SetItem(int index, HDITEMW* item);
  BOOL GetItemRect(int index, RECT* rect) const;
  BOOL Layout(HDLAYOUT* layout);
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
public:
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CHeaderCtrl* GetHeaderCtrl() const;
  int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int index);
  int GetColumnWidth(int index) const;
  BOOL SetColumnWidth(int index, int width);
  BOOL GetColumn(int index, LVCOLUMNW* column) const;
  BOOL SetColumn(int index, const LVCOLUMNW* column);
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(const LVITEMW* item);
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItem(const LVITEMW* item);
  BOOL SetItemText(int index, int subItem, LPCWSTR text);
  CString GetItemText(int index, int subItem) const;
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  // The number of rows of a virtual list (LVS_OWNERDATA), which asks its
  // parent for the texts of the rows it draws (LVN_GETDISPINFO).
  BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  DWORD GetExtendedStyle() const;
  DWORD SetExtendedStyle(DWORD style);
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF color);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF color);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF color);
  HIMAGELIST GetImageList(int kind) const;
  HIMAGELIST SetImageList(HIMAGELIST imageList, int kind);
  BOOL GetItemRect(int index, RECT* rect, UINT code) const;
  int GetNextItem(int start, int flags) const;
  BOOL EnsureVisible(int index, BOOL partialOk);
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
public:
  // A pop-up tooltip window owned by parent.
  virtual BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool for window's whole area (id 0: the window itself is the tool), or
  // for a rectangle of it with an id of its own.
  BOOL AddTool(CWnd* window, LPCWSTR text = LPSTR_TEXTCALLBACKW, const RECT* toolRect = nullptr, UINT_PTR toolId = 0);
  // A tool is known by window and toolId together, so both must match those given to AddTool.
  void DelTool(CWnd* window, UINT_PTR toolId = 0);
  void UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR toolId = 0);
  // Hands a mouse message of the tool's window to the tooltip, which then shows and hides itself.
  void RelayEvent(MSG* msg);
  void Activate(BOOL activate);
  // Without a maximum width a tip stays on one line; setting one makes it wrap and obey line
  // breaks.
  int SetMaxTipWidth(int width);
  int GetToolCount() const;
  BOOL GetText(CString& text, CWnd* window, UINT_PTR toolId = 0) const;

private:
  void FillToolInfo(TTTOOLINFOW& info, CWnd* window, UINT_PTR toolId) const;
};
