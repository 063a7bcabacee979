/*
 * Builds the picker window, keeps the list and its separate scroll bar in step, and turns the
 * selected card into an id. OnInitDialog creates the controls with empty rectangles and fills the
 * list; FitToMonitor then sizes the window and LayoutControls gives each control its place. The
 * list box's top index is the real scroll position, and the bar is a copy that SyncScrollBar
 * rewrites from it. Bar actions and wheel turns work out a new top index, set it on the list and
 * sync again. A choice arrives as IDOK, and OnOK looks it up by list index, so the list must keep
 * the order of m_items.
 */
#include "app/picker/disk_target_dialog.h"

#include <windowsx.h>

#include <utility>

#include "app/common/ui_text.h"
#include "app/picker/picker_metrics.h"
#include "controls/system/dpi.h"
#include "controls/typography/typography.h"
#include "resources/resource.h"

namespace {

using Veltkit::ColorRole;

Veltkit::DialogOptions PickerDialogOptions() {
  Veltkit::DialogOptions options;
  options.roundedCorners = true;
  options.backdrop = false;
  options.darkTitleBar = true;
  options.cornerPreference = 2;
  options.backdropType = 2;
  options.themeMode = Veltkit::ThemeMode::Inherit;
  options.customFrame = true;
  options.titleBarHeight = 40;
  options.lightBackground = RGB(0xF3, 0xF3, 0xF3);
  options.darkBackground = RGB(0x20, 0x20, 0x20);
  options.lightText = RGB(0x20, 0x20, 0x20);
  options.darkText = RGB(0xF2, 0xF2, 0xF2);
  options.captionButtonsFollowStyle = false;
  // The dialog refits itself to its content and monitor instead.
  options.rescaleOnDpiChange = false;
  options.notifyDpiChangedAfterParent = false;
  options.lightBorder = Veltkit::kStrokeBorder;
  options.darkBorder = Veltkit::kStrokeBorder;
  options.answerSurfaceColor = true;
  options.titleBar = Veltkit::TitleBarOptions{};
  options.titleBar.bottomSeparator = true;
  options.minTrackWidth = 0;
  options.minTrackHeight = 0;
  return options;
}

// A control whose creation failed has no window and is skipped. SW_SHOWNOACTIVATE shows a control
// without activating it, so a new layout leaves the activation alone.
void Place(CWnd& control, const PickerControlRect& place) {
  if (control.m_hWnd == nullptr) return;
  control.MoveWindow(&place.rect, TRUE);
  control.ShowWindow(place.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void SetBodyFont(CWnd& control, HFONT font) {
  if (control.m_hWnd != nullptr && font != nullptr) control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// Both the point and GetWindowRect are in screen coordinates. A hidden window never counts,
// because the scroll bar still gets a rectangle when all the cards fit.
bool IsOver(const CWnd& window, POINT screen) {
  if (window.m_hWnd == nullptr || !window.IsWindowVisible()) return false;
  RECT rect{};
  window.GetWindowRect(&rect);
  return ::PtInRect(&rect, screen) != FALSE;
}

}  // namespace

DiskTargetDialog::DiskTargetDialog(std::vector<TargetListItem> items, std::optional<std::uint64_t> preselected,
                                   bool english, CWnd* parent)
    : CVeltDialogEx(IDD_TARGET_PICKER, parent),
      m_items(std::move(items)),
      m_preselected(preselected),
      m_english(english) {
  ApplyOptions(PickerDialogOptions());
}

DiskTargetDialog::~DiskTargetDialog() = default;

BOOL DiskTargetDialog::OnInitDialog() {
  CVeltDialogEx::OnInitDialog();
  SetWindowText(UiText(m_english, L"选择检测目标", L"Choose analysis target").c_str());

  const RECT empty{};
  m_hint.Create(UiText(m_english, L"请选择检测目标。系统盘仅提供只读检测。",
                       L"Select a device below. System disks remain read-only.")
                    .c_str(),
                WS_CHILD | WS_VISIBLE, empty, this, IDC_TARGET_HINT);
  m_emptyText.Create(UiText(m_english, L"未找到可选设备，请关闭窗口后刷新设备列表。",
                            L"No targets available. Close this window and refresh devices.")
                         .c_str(),
                     WS_CHILD, empty, this, IDC_TARGET_EMPTY);
  for (Veltkit::CVeltStatic* label : {&m_hint, &m_emptyText}) {
    label->SetBackgroundRole(ColorRole::WindowBackground);
    label->SetTextRole(ColorRole::TextSecondary);
  }

  // The list keeps this pointer, not a copy. m_items is declared before m_list in the class, so it
  // is destroyed after it.
  m_list.SetItems(&m_items);
  // There is no LBS_SORT, so AddString appends and a list index is also an index into m_items;
  // DrawItem and OnOK rely on that. LBS_NOINTEGRALHEIGHT keeps the exact height LayoutPicker
  // computes. WS_VISIBLE is left out because Place decides whether to show the list or the empty
  // text.
  m_list.Create(WS_CHILD | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, empty,
                this, IDC_TARGET_LIST);
  if (m_list.m_hWnd != nullptr) {
    m_list.ApplyDpiMetrics();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      const TargetListItem& item = m_items[i];
      // The string serves type-ahead and screen readers; the card is drawn from the record.
      const std::wstring text = item.title + L" · " + item.subtitle + L" · " + item.badge;
      const int index = m_list.AddString(text.c_str());
      // A failed AddString gives a negative index and is not selected. When no id matches, the
      // list opens without a selection, and OnOK stays in the dialog until there is one.
      if (index >= 0 && m_preselected && *m_preselected == item.id) m_list.SetCurSel(index);
    }
  }

  m_scrollBar.Create(WS_CHILD | SBS_VERT, empty, this, IDC_TARGET_SCROLLBAR);
  m_cancel.Create(UiText(m_english, L"取消", L"Cancel").c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, empty, this,
                  IDCANCEL);
  Veltkit::ButtonStyle cancel_style;
  cancel_style.enterClicks = true;
  m_cancel.SetStyle(cancel_style);

  // This comes last, because the layout places the controls created above and returns early while
  // the list has no window.
  FitToMonitor();
  return TRUE;
}

void DiskTargetDialog::FitToMonitor() {
  if (m_hWnd == nullptr) return;
  HMONITOR monitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // rcWork leaves out the taskbar, so the dialog is centred in the space that is really free.
  if (monitor != nullptr && ::GetMonitorInfoW(monitor, &info)) {
    const RECT rect = PickerWindowRect(m_items.size(), Veltkit::GetWindowDpi(m_hWnd), info.rcWork);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
  }
  // Without a monitor the dialog keeps its template size; its controls
  // still need their places.
  LayoutControls();
}

void DiskTargetDialog::LayoutControls() {
  // WM_SIZE can arrive before OnInitDialog has created the list; there is nothing to place then.
  if (m_list.m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  const PickerLayout layout =
      LayoutPicker(client.right - client.left, client.bottom - client.top, GetTitleBarHeight(), dpi, m_items.size());
  Place(m_hint, layout.hint);
  Place(m_emptyText, layout.empty_text);
  Place(m_list, layout.list);
  Place(m_scrollBar, layout.scroll_bar);
  Place(m_cancel, layout.cancel);
  // Item height has to be right before SyncScrollBar below, which divides the list's height by it
  // to get the page.
  m_list.ApplyDpiMetrics();
  HFONT body = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Body, dpi);
  SetBodyFont(m_hint, body);
  SetBodyFont(m_emptyText, body);
  SetBodyFont(m_cancel, body);
  SyncScrollBar();
}

// Reads the list and writes the bar, never the other way round. Without a list the zeros go
// through MeasurePickerScroll, which still answers a page of at least one.
void DiskTargetDialog::SyncScrollBar() {
  if (m_scrollBar.m_hWnd == nullptr) return;
  RECT list_client{};
  int item_height = 0;
  int top_index = 0;
  if (m_list.m_hWnd != nullptr) {
    m_list.GetClientRect(&list_client);
    item_height = m_list.GetItemHeight(0);
    top_index = m_list.GetTopIndex();
  }
  const PickerScrollState state =
      MeasurePickerScroll(m_items.size(), list_client.bottom - list_client.top, item_height, top_index);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = state.minimum;
  info.nMax = state.maximum;
  info.nPage = state.page;
  info.nPos = state.position;
  m_scrollBar.SetScrollInfo(&info, true);
}

LRESULT DiskTargetDialog::OnScrollBarAction(UINT code) {
  if (m_list.m_hWnd == nullptr) return 0;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  // The drag position is taken from nTrackPos, since the high word of WM_VSCROLL's wParam holds
  // only 16 bits.
  m_scrollBar.GetScrollInfo(&info, SIF_ALL);
  // Home and End on the bar (SB_TOP, SB_BOTTOM) and SB_ENDSCROLL move nothing.
  const std::optional<int> top = PickerTopForScrollCode(code, m_list.GetTopIndex(), static_cast<int>(info.nPage),
                                                        info.nTrackPos, m_items.size());
  if (!top) return 0;
  m_list.SetTopIndex(*top);
  SyncScrollBar();
  return 0;
}

bool DiskTargetDialog::HandleMouseWheel(WPARAM wParam, LPARAM lParam) {
  if (m_list.m_hWnd == nullptr || m_scrollBar.m_hWnd == nullptr || !m_list.IsWindowEnabled()) return false;
  // WM_MOUSEWHEEL carries screen coordinates. They are read as signed values, as a monitor left of
  // or above the primary one has negative ones.
  const POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (!IsOver(m_list, cursor) && !IsOver(m_scrollBar, cursor)) return false;
  // Brings the bar's range and page up to date first, because the step below is computed from
  // them.
  SyncScrollBar();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  m_scrollBar.GetScrollInfo(&info, SIF_ALL);
  UINT lines = 3;
  // The user's setting may be zero (no scrolling) or WHEEL_PAGESCROLL; ScrollPickerByWheel handles
  // both. Three lines stand in when the setting can't be read.
  if (!::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  const PickerWheelStep step = ScrollPickerByWheel(GET_WHEEL_DELTA_WPARAM(wParam), m_wheelRemainder,
                                                   m_list.GetTopIndex(), info.nMax, info.nPage, lines);
  // Stored before the early return, so that a list with nothing to scroll also drops a partial
  // notch left from earlier.
  m_wheelRemainder = step.remainder;
  if (!step.scrolled) return true;
  m_list.SetTopIndex(step.top_index);
  SyncScrollBar();
  return true;
}

BOOL DiskTargetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam must be the list's own handle, so a command that merely has the same id goes on to the
  // base class. Moving the selection with the keyboard can scroll the list, hence the sync.
  if (LOWORD(wParam) == IDC_TARGET_LIST && HIWORD(wParam) == LBN_SELCHANGE && m_list.m_hWnd != nullptr &&
      reinterpret_cast<HWND>(lParam) == m_list.m_hWnd) {
    SyncScrollBar();
    return TRUE;
  }
  return CVeltDialogEx::OnCommand(wParam, lParam);
}

BOOL DiskTargetDialog::PreTranslateMessage(MSG* msg) {
  // Every wheel turn inside the dialog is the dialog's: over the list or the
  // bar it scrolls the list, anywhere else it does nothing.
  if (msg->message == WM_MOUSEWHEEL && m_hWnd != nullptr &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    HandleMouseWheel(msg->wParam, msg->lParam);
    return TRUE;
  }
  return CVeltDialogEx::PreTranslateMessage(msg);
}

LRESULT DiskTargetDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_VSCROLL:
      if (m_scrollBar.m_hWnd != nullptr && reinterpret_cast<HWND>(lParam) == m_scrollBar.m_hWnd) {
        return OnScrollBarAction(LOWORD(wParam));
      }
      break;
    // PreTranslateMessage takes the posted wheel messages; this case serves those sent directly,
    // as DiskTargetList does, since sent messages skip PreTranslateMessage.
    case WM_MOUSEWHEEL:
      HandleMouseWheel(wParam, lParam);
      return 1;
    case WM_TARGET_LIST_SYNC:
      SyncScrollBar();
      return 0;
    default:
      break;
  }
  const LRESULT answer = CVeltDialogEx::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) LayoutControls();
  return answer;
}

void DiskTargetDialog::OnOK() {
  // LB_ERR is negative, so GetTargetIdAt answers it with an empty result, just as it does an index
  // past the end.
  const int selection = m_list.m_hWnd != nullptr ? m_list.GetCurSel() : LB_ERR;
  m_result = GetTargetIdAt(m_items, selection);
  // Without a chosen card the picker stays open.
  if (m_result) EndDialog(IDOK);
}

void DiskTargetDialog::OnCancel() {
  // Clears a choice from an earlier run, so that result() is empty after every cancel.
  m_result.reset();
  EndDialog(IDCANCEL);
}

void DiskTargetDialog::OnDpiChangedHook(UINT dpi) {
  CVeltDialogEx::OnDpiChangedHook(dpi);
  // The window already reports its new DPI, and FitToMonitor reads it from there; the parameter is
  // needed only by the base class.
  FitToMonitor();
}
