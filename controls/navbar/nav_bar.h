// CVeltNavBar: a vertical list of navigation entries (an icon and a text per
// row) of which one is selected, like the page list at the side of a
// settings window.  It paints itself, tracks the pointer, keeps a keyboard
// focus cursor, tells its parent about every selection change with a
// WM_NOTIFY (NavBarSelChange) and exposes its items to screen readers.
//
// Keys: Up and Down move the cursor to the next enabled item (wrapping) and
// select it at once, Home and End the first and last enabled item, Enter and
// Space select the cursor's item.  Inside a dialog the bar asks for the arrow
// keys and Enter (WM_GETDLGCODE), so the dialog manager leaves them to it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/navbar/nav_bar_model.h"
#include "controls/navbar/nav_item.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme.h"
#include "controls/theme/theme_subscription.h"
#include "framework/framework.h"

namespace Veltkit {

class CVeltNavBar : public CWnd {
 public:
  CVeltNavBar();
  ~CVeltNavBar() override;

  using CWnd::Create;
  // The main window passes WS_CHILD | WS_VISIBLE | WS_TABSTOP.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style);

  // Appends an item and returns its index.  The first enabled item becomes
  // the selection and the cursor, without a notification.
  int AddItem(int id, const std::wstring& text, const IconDescriptor& icon, std::uint64_t value, bool enabled);
  void RemoveAllItems();
  // Out-of-range indexes and disabled items are ignored.  Selecting the
  // selected item again only moves the cursor there.  With notify the parent
  // has handled the notification when this returns.
  void SelectItem(int index, bool notify);
  // False when no item has the id or that item is disabled.
  bool SelectItemById(int id, bool notify);
  // No item selected (the cursor stays); the parent is not notified.
  void ClearSelection();
  void EnableAccessibility(bool enable);
  void SetSurfaceRole(ColorRole role);
  void SetThemeOverlay(std::shared_ptr<ColorPalette::IThemeOverlay> overlay);

  // The first enabled item whose rectangle holds the client point, or -1.
  int HitTestItem(POINT point) const;
  // The item's rectangle in client coordinates (false for a bad index).
  bool GetItemRect(int index, RECT* rect) const;

  int GetItemCount() const { return static_cast<int>(items_.size()); }
  const NavBarMetrics& metrics() const { return metrics_; }
  const NavItem* GetItem(int index) const;
  int GetSelectedIndex() const { return selected_index_; }
  int GetFocusIndex() const { return focus_index_; }
  int GetHotIndex() const { return hot_index_; }
  int GetPressedIndex() const { return pressed_index_; }

  // Accessibility (only while enabled; otherwise the system's answers).
  // Child 0 is the bar, child i + 1 item i.
  HRESULT get_accChildCount(long* count) override;
  HRESULT get_accChild(VARIANT child, IDispatch** dispatch) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* child) override;
  HRESULT get_accSelection(VARIANT* children) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
  HRESULT accHitTest(long x, long y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSetFocus(CWnd* oldWindow);
  afx_msg void OnKillFocus(CWnd* newWindow);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSettingChange(UINT flags, LPCWSTR section);
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnGetDlgCodeMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnCaptureChanged(CWnd* window);

  DECLARE_MESSAGE_MAP()

 private:
  void Paint(HDC dc, const RECT& client);
  void PaintItem(HDC dc, const RECT& client, int index, COLORREF background, Theme current_theme, UINT dpi);
  void ResolveTheme();
  void Repaint();
  HFONT EffectiveFont() const;
  // The index of a valid child id (VT_I4, 0 to the count): -1 for the bar
  // itself, else the item's index; false for a bad id.
  bool ChildIndex(const VARIANT& child, int* index) const;

  ColorPalette palette_;
  std::vector<NavItem> items_;
  ThemeMode theme_mode_ = ThemeMode::Inherit;
  Theme theme_;
  ThemeSubscription subscription_;
  int selected_index_ = -1;
  int hot_index_ = -1;
  int pressed_index_ = -1;
  int focus_index_ = -1;
  HFONT font_ = nullptr;  // not owned
  bool leave_tracking_ = false;
  bool created_ = false;
  NavBarMetrics metrics_;
  bool accessibility_enabled_ = false;
  std::wstring default_action_name_ = L"Select";
};

}  // namespace Veltkit
