/*
 * Draws a drop-down list's closed field and its rows in the current theme and keeps their heights
 * at the themed sizes. WindowProc takes over painting and erasing of the field and calls
 * PaintField, while rows arrive through DrawItem and go to PaintItem; both take their colours from
 * GetStateColors. Other messages go to the base class first, after which heights are adjusted or
 * the field is invalidated. All this applies only while OwnsDrawing holds; any other combo keeps
 * the system's drawing.
 */
#include "controls/combo/combo_box.h"

#include <string>

#include "controls/drawing/color_mix.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/double_buffer.h"
#include "controls/drawing/item_painters.h"
#include "controls/system/dpi.h"
#include "controls/theme/theme_manager.h"

namespace Veltkit {

IMPLEMENT_DYNAMIC(CVeltComboBox, CComboBox)

namespace {

// The text's ink may run past its measured end into the inset beside it.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP;

// Returns an empty string for an index outside the list, including the -1 that GetCurSel gives
// when nothing is selected. A failed count is negative, so it rejects each index too.
std::wstring ItemText(HWND combo, int index) {
  const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) return std::wstring();
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return std::wstring();
  // The reported length leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
  // element.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator, and empties the text if the copy failed or gave an unexpected length.
  text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
  return text;
}

}  // namespace

CVeltComboBox::~CVeltComboBox() {
  // The theme callback holds this object's pointer, so the subscription must end before the
  // members go.
  subscription_.Release();
  palette_.SetOverlay(nullptr);
}

BOOL CVeltComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CComboBox::Create(OwnedComboStyle(style), rect, parent, id);
}

void CVeltComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  SubscribeTheme();
  // If the combo cannot report its sizes yet, this leaves them alone; WM_SIZE, WM_SETFONT or a DPI
  // change tries again.
  UpdateItemHeights();
}

bool CVeltComboBox::OwnsDrawing() const { return m_hWnd != nullptr && IsOwnedDropDownList(GetStyle()); }

void CVeltComboBox::SubscribeTheme() {
  subscription_.Subscribe([this] {
    if (m_hWnd == nullptr) return;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // The open list is a window of its own, so invalidating the combo does not repaint it.
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(&info) && info.hwndList != nullptr && ::IsWindowVisible(info.hwndList)) {
      ::InvalidateRect(info.hwndList, nullptr, FALSE);
    }
  });
}

void CVeltComboBox::MeasureItem(LPMEASUREITEMSTRUCT measureItem) {
  if (measureItem != nullptr) measureItem->itemHeight = static_cast<UINT>(ScaleForWindow(metrics_.itemHeight, m_hWnd));
}

void CVeltComboBox::UpdateItemHeights() {
  // Setting a height can resize the combo and send WM_SIZE, which leads back here through
  // WindowProc; the flag stops that recursion.
  if (!OwnsDrawing() || adjusting_heights_) return;
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!GetComboBoxInfo(&info)) return;
  const int field_item = GetItemHeight(-1);
  // Takes the margin below the button to equal the one above: a button from 1 to 23 means a combo
  // 24 high.
  const int combo_height = info.rcButton.top + info.rcButton.bottom;
  if (field_item <= 0 || combo_height <= 0) return;

  int font_height = 0;
  {
    HDC dc = ::GetDC(m_hWnd);
    if (dc == nullptr) return;
    // Saving the DC lets RestoreDC deselect the control's font before the DC is released. With no
    // font set, the DC's own font is measured.
    const int saved = SaveDC(dc);
    TEXTMETRICW metrics{};
    bool measured = false;
    if (saved != 0) {
      HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
      if (font != nullptr) SelectObject(dc, font);
      measured = GetTextMetricsW(dc, &metrics) != FALSE;
      RestoreDC(dc, saved);
    }
    ::ReleaseDC(m_hWnd, dc);
    if (!measured) return;
    font_height = metrics.tmHeight;
  }

  const UINT dpi = GetWindowDpi(m_hWnd);
  const int field = DesiredFieldItemHeight(font_height, field_item, combo_height, dpi, metrics_);
  const int list = ScaleForDpi(metrics_.itemHeight, dpi);
  adjusting_heights_ = true;
  // Heights that already match are not set again, which spares the combo a needless layout.
  if (GetItemHeight(0) != list) SetItemHeight(0, static_cast<UINT>(list));
  if (field_item != field) {
    SetItemHeight(-1, static_cast<UINT>(field));
    // Wine's combo reports and lays out two pixels more than it was given;
    // one correction by what the setting really gave reaches the height.
    const int reached = GetItemHeight(-1);
    // If 30 was asked for and 32 reached, 28 is set so that the same surplus of 2 gives 30. A
    // correction that would fall to zero or below is skipped.
    if (reached != field && field - (reached - field) > 0)
      SetItemHeight(-1, static_cast<UINT>(field - (reached - field)));
  }
  adjusting_heights_ = false;
}

void CVeltComboBox::GetLayout(const RECT& field, const ComboBoxDrawState& state, ComboBoxLayout& layout) {
  ComputeComboBoxLayout(field, state, metrics_, &layout);
}

void CVeltComboBox::GetStateColors(const ComboBoxDrawState& state, ComboBoxColors& colors) {
  COLORREF surface = kNoColor;
  // Rows pass kNoColor as the surface, since only the field shows what lies under it.
  if (state.isField && state.theme != Theme::HighContrast) {
    surface = palette_.ResolveSurface(m_hWnd, state.theme, palette_.GetColor(ColorRole::WindowBackground, state.theme));
  }
  ComputeComboBoxColors(state, palette_, surface, &colors);
}

void CVeltComboBox::PaintField(HDC dc, const RECT& client) {
  ComboBoxDrawState state;
  state.isField = true;
  state.enabled = IsWindowEnabled() != FALSE;
  state.focused = ::GetFocus() == m_hWnd;
  state.focusCues = state.focused && (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) == 0;
  state.selected = false;
  state.theme = CThemeManager::Instance().GetEffectiveTheme();
  state.dpi = static_cast<int>(GetWindowDpi(m_hWnd));

  ComboBoxColors colors;
  GetStateColors(state, colors);
  // Applied after GetStateColors, so it also replaces a border chosen by a derived class. High
  // contrast keeps its border and relies on the layout's focus rectangle.
  if (state.theme != Theme::HighContrast && state.enabled && state.focused) {
    colors.border = SoftAccent(state.theme, palette_.overlay().get(), kNoColor);
  }
  ComboBoxLayout layout;
  GetLayout(client, state, layout);
  // Must stay alive until DrawDropDownFace returns, because the face holds only a pointer to its
  // characters.
  const std::wstring text = ItemText(m_hWnd, GetCurSel());

  DropDownFaceStyle face;
  // The colour under the field is needed only where rounded corners leave part of the client
  // uncovered.
  face.background = layout.cornerRadius >= 1 ? colors.background : kNoColor;
  face.surface.fill = colors.fill;
  face.surface.border = colors.border;
  face.surface.border_width = 1;
  face.surface.radius = layout.cornerRadius;
  face.text = text.c_str();
  face.font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  face.text_color = colors.text;
  face.text_rect = layout.textRect;
  face.text_format = kTextFormat;
  face.arrow_kind = kArrowKind;
  face.arrow_center_x = layout.arrowCenter.x;
  face.arrow_center_y = layout.arrowCenter.y;
  face.arrow_half_size = layout.arrowHalfSize;
  face.arrow_stroke_width = layout.arrowStrokeWidth;
  face.arrow_color = colors.arrow;
  face.focus_rect = layout.focusRect;
  DrawDropDownFace(dc, client, face);
}

void CVeltComboBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (drawItem == nullptr || drawItem->hDC == nullptr) return;
  // PaintItem draws with the DC and rectangle that the buffer supplies, and reads only the item's
  // state and ID from this copy.
  const DRAWITEMSTRUCT item = *drawItem;
  DoubleBufferedPaint(
      drawItem->hDC, &drawItem->rcItem, [this, &item](HDC dc, const RECT& area) { PaintItem(dc, area, item); }, false);
}

void CVeltComboBox::PaintItem(HDC dc, const RECT& rect, const DRAWITEMSTRUCT& item) {
  ComboBoxDrawState state;
  state.isField = false;
  state.enabled = (item.itemState & ODS_DISABLED) == 0 && IsWindowEnabled();
  // ODS_COMBOBOXEDIT marks a request to draw the selection field, which is not shown as a selected
  // row.
  state.selected = (item.itemState & ODS_SELECTED) != 0 && (item.itemState & ODS_COMBOBOXEDIT) == 0;
  state.focused = (item.itemState & ODS_FOCUS) != 0;
  state.focusCues = (item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0;
  state.theme = CThemeManager::Instance().GetEffectiveTheme();
  state.dpi = static_cast<int>(GetWindowDpi(m_hWnd));

  ComboBoxColors colors;
  GetStateColors(state, colors);
  // Focus colours replace the row's fill and text here. High contrast gets a focus rectangle below
  // instead, and only if cues are allowed.
  if (state.theme != Theme::HighContrast && state.enabled && state.focused) {
    const FocusColors focus = GetFocusColors(state.theme, false, state.selected, palette_.overlay().get());
    colors.fill = focus.fill;
    colors.text = focus.text;
  }
  const std::wstring text =
      item.itemID != static_cast<UINT>(-1) ? ItemText(m_hWnd, static_cast<int>(item.itemID)) : std::wstring();
  const int inset = ScaleForDpi(metrics_.textInset, static_cast<UINT>(state.dpi));
  TextItemStyle style;
  style.fill = colors.fill;
  style.text = text.c_str();
  style.font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  style.text_color = colors.text;
  // The inset applies at both ends: 8 DIPs at 144 DPI is 12 pixels, so a row from 0 to 200 has
  // text from 12 to 188.
  style.text_rect = RECT{rect.left + inset, rect.top, rect.right - inset, rect.bottom};
  style.text_format = kTextFormat;
  if (state.focusCues && state.theme == Theme::HighContrast) style.focus_rect = style.text_rect;
  DrawTextItem(dc, rect, style);
}

LRESULT CVeltComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (OwnsDrawing()) {
    switch (message) {
      case WM_PAINT: {
        // Must be constructed even though the base class is bypassed: it validates the update
        // region, without which WM_PAINT would keep coming.
        CPaintDC paint(this);
        RECT client{};
        GetClientRect(&client);
        DoubleBufferedPaint(
            paint.GetSafeHdc(), &client, [this](HDC dc, const RECT& area) { PaintField(dc, area); }, false);
        return 0;
      }
      case WM_PRINTCLIENT:
        // A print request without a DC goes on to the base class.
        if (wParam != 0) {
          RECT client{};
          GetClientRect(&client);
          DoubleBufferedPaint(
              reinterpret_cast<HDC>(wParam), &client, [this](HDC dc, const RECT& area) { PaintField(dc, area); },
              false);
          return 0;
        }
        break;
      case WM_ERASEBKGND:
        // Reports the background as erased, which avoids a flash before the buffered paint covers
        // the whole client.
        return 1;
      default:
        break;
    }
  }
  if (message == WM_NCDESTROY) {
    // Ends the theme callbacks before the base class finishes with the window, and returns at once
    // so that nothing below runs on a destroyed one.
    subscription_.Release();
    return CComboBox::WindowProc(message, wParam, lParam);
  }
  // The base class goes first so that the new size, font or selection is in place when heights are
  // measured and the field is repainted.
  const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SIZE:
    case WM_SETFONT:
    case WM_DPICHANGED_AFTERPARENT:
      UpdateItemHeights();
      break;
    default:
      break;
  }
  // Asked again because the base call may have changed the style or the handle. The messages below
  // change what PaintField reads: focus, cues, enabled state, font or selection.
  if (OwnsDrawing()) {
    switch (message) {
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_ENABLE:
      case WM_SETFONT:
      case CB_SETCURSEL:
      case WM_UPDATEUISTATE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace Veltkit
