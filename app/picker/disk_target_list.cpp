/*
 * Paints each entry of the list box as a card from the record with the same index, and reports
 * choices and movement to the parent window. After the list box has handled a key, a new selection
 * or a new top index, a sync message is posted; after a button release, the point is tested
 * against the card. Choices and sync messages are posted, while wheel turns are sent because the
 * parent's answer is returned. Painting reads the vector given to SetItems, which must outlive its
 * use here. Drawing and hit testing take the card's outline from the same arithmetic, so what
 * looks like the card is what can be clicked.
 */
#include "app/picker/disk_target_list.h"

#include <windowsx.h>

#include "app/common/theme_color.h"
#include "app/picker/picker_metrics.h"
#include "controls/drawing/dc_guards.h"
#include "controls/drawing/shapes.h"
#include "controls/icons/icons.h"
#include "controls/system/dpi.h"
#include "controls/theme/color_palette.h"
#include "controls/theme/theme_manager.h"
#include "controls/typography/typography.h"

namespace {

using Veltkit::ColorRole;
using Veltkit::GdiObject;
using Veltkit::SelectGuard;

// DT_NOPREFIX draws an ampersand in a volume label as it is instead of underlining the next
// letter. Text too long for its rectangle ends in an ellipsis.
void DrawLine(HDC dc, const std::wstring& text, RECT rect, UINT alignment) {
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              alignment | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

DiskTargetList::~DiskTargetList() = default;

void DiskTargetList::ApplyDpiMetrics() {
  if (m_hWnd == nullptr) return;
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  // The font first: a list box may measure its items again when it changes.
  HFONT font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Body, dpi);
  if (font != nullptr) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // In a fixed-height list the height of item 0 holds for every item. At 144 DPI the 88 DIP become
  // 132 pixels.
  SetItemHeight(0, static_cast<UINT>(Veltkit::ScaleForDpi(kPickerRowHeight, dpi)));
}

void DiskTargetList::PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
  // Posted rather than sent, so the list finishes its own message before the dialog reads its
  // state or closes.
  if (parent != nullptr) ::PostMessageW(parent, message, wParam, lParam);
}

BOOL DiskTargetList::PreTranslateMessage(MSG* msg) {
  // Enter chooses the selected card; the dialog decides whether there is one.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
    // Caught here, before the dialog's keyboard handling can turn Enter into a press of some
    // button.
    PostToParent(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  return CListBox::PreTranslateMessage(msg);
}

LRESULT DiskTargetList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL) {
    // The dialog scrolls the list, so that the scroll bar stays in step.
    HWND parent = ::GetParent(m_hWnd);
    return parent != nullptr ? ::SendMessageW(parent, message, wParam, lParam) : 0;
  }
  // Paints the area below the last card in the theme's colour; answering 1 tells Windows that the
  // background is done.
  if (message == WM_ERASEBKGND) {
    RECT client{};
    GetClientRect(&client);
    Veltkit::FillSolidRect(reinterpret_cast<HDC>(wParam), client, CurrentThemeColor(ColorRole::WindowBackground));
    return 1;
  }
  // The list box goes first, so the messages posted below describe its new state.
  const LRESULT answer = CListBox::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_KEYDOWN:
    // Selecting an entry can scroll it into view, so this counts as movement too.
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      PostToParent(WM_TARGET_LIST_SYNC);
      break;
    case WM_LBUTTONUP:
      ChooseOnRelease(lParam);
      break;
    default:
      break;
  }
  return answer;
}

void DiskTargetList::ChooseOnRelease(LPARAM point_parameter) {
  if (m_hWnd == nullptr) return;
  // LB_ITEMFROMPOINT takes client coordinates packed just as in WM_LBUTTONUP, so the parameter is
  // passed on unchanged.
  const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, point_parameter);
  if (HIWORD(hit) != 0) return;  // below the last item or outside the list
  RECT item{};
  if (GetItemRect(static_cast<int>(LOWORD(hit)), &item) == LB_ERR) return;
  const POINT point{GET_X_LPARAM(point_parameter), GET_Y_LPARAM(point_parameter)};
  // The gap around a card selects (the list box's own doing) but does not choose.
  if (IsPointOnTargetCard(item, point, Veltkit::GetWindowDpi(m_hWnd))) PostToParent(WM_COMMAND, IDOK, 0);
}

void DiskTargetList::MeasureItem(LPMEASUREITEMSTRUCT measure_item) {
  if (measure_item == nullptr) return;
  // The same height as in ApplyDpiMetrics, so that a new measurement doesn't undo it.
  measure_item->itemHeight = static_cast<UINT>(Veltkit::ScaleForWindow(kPickerRowHeight, m_hWnd));
}

void DiskTargetList::DrawItem(LPDRAWITEMSTRUCT draw_item) {
  if (draw_item == nullptr || draw_item->hDC == nullptr) return;
  HDC dc = draw_item->hDC;
  // Covers the whole item, including the gap around the card, and wipes the old focus rectangle,
  // which DrawFocusRect draws by inverting pixels.
  Veltkit::FillSolidRect(dc, draw_item->rcItem, CurrentThemeColor(ColorRole::WindowBackground));
  if (m_items == nullptr || draw_item->itemID >= m_items->size()) return;  // also the empty list's focus (-1)
  const TargetListItem& item = (*m_items)[draw_item->itemID];
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  const bool selected = (draw_item->itemState & ODS_SELECTED) != 0;
  // In high contrast the selected card's icon, title and subtitle take the system's highlight text
  // colour. The badge keeps its usual colour because it has a window-coloured background of its
  // own.
  const bool high_contrast_selected = selected && Veltkit::CThemeManager::IsHighContrast();
  const COLORREF highlight_text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);

  Veltkit::SavedDc saved(dc);
  HFONT caption = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, dpi);
  HFONT strong = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::BodyStrong, dpi);
  // The Caption font must be selected before measuring, because the badge's width decides where
  // the title or the subtitle ends.
  HGDIOBJ previous_font = ::SelectObject(dc, caption);
  SIZE badge_extent{};
  ::GetTextExtentPoint32W(dc, item.badge.c_str(), static_cast<int>(item.badge.size()), &badge_extent);
  const TargetCardGeometry card = MeasureTargetCard(draw_item->rcItem, badge_extent.cx, dpi);

  {
    // The guards are declared after the pen and brush and so are destroyed before them; a GDI
    // object must not be deleted while it is selected.
    GdiObject<HPEN> pen(::CreatePen(PS_SOLID, Veltkit::ScaleForDpi(1, dpi),
                                    CurrentThemeColor(selected ? ColorRole::AccentFill : ColorRole::Stroke)));
    GdiObject<HBRUSH> brush(
        ::CreateSolidBrush(CurrentThemeColor(selected ? ColorRole::SelectionBackground : ColorRole::ControlFill)));
    SelectGuard pen_in(dc, pen.get());
    SelectGuard brush_in(dc, brush.get());
    ::RoundRect(dc, card.card.left, card.card.top, card.card.right, card.card.bottom, card.corner, card.corner);
  }
  Veltkit::DrawIcon(dc, &card.icon, Veltkit::IconDescriptor::FromVectorIcon(Veltkit::VectorIcon::HardDrive),
                    high_contrast_selected ? highlight_text : CurrentThemeColor(ColorRole::AccentFill),
                    static_cast<std::int32_t>(dpi), true);

  ::SetBkMode(dc, TRANSPARENT);
  Veltkit::FillSolidRect(dc, card.badge, CurrentThemeColor(ColorRole::WindowBackground));
  ::SetTextColor(dc, CurrentThemeColor(ColorRole::TextSecondary));
  DrawLine(dc, item.badge, card.badge, DT_CENTER);

  ::SelectObject(dc, strong);
  ::SetTextColor(dc, high_contrast_selected ? highlight_text : CurrentThemeColor(ColorRole::TextPrimary));
  DrawLine(dc, item.title, card.title, DT_LEFT);

  ::SelectObject(dc, caption);
  ::SetTextColor(dc, high_contrast_selected ? highlight_text : CurrentThemeColor(ColorRole::TextSecondary));
  DrawLine(dc, item.subtitle, card.subtitle, DT_LEFT);
  ::SelectObject(dc, previous_font);

  // ODS_NOFOCUSRECT is set while Windows hides keyboard cues.
  if ((draw_item->itemState & ODS_FOCUS) != 0 && (draw_item->itemState & ODS_NOFOCUSRECT) == 0) {
    ::DrawFocusRect(dc, &card.focus);
  }
}
