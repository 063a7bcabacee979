/*
 * Paints one catalogue product on a child window and lays real buttons over the painting. Button
 * commands, timer ticks and language changes all end in ShowProduct, which stores the wrapped
 * index in m_state, then refreshes captions, tips, fonts, layout and painting. OnPaint and
 * LayoutChildren keep no geometry: both ask LayoutPromotionCard with the current client rectangle
 * and DPI, so painted parts and buttons stay aligned. Until Create has made the window,
 * SetLanguage and ShowProduct only store state.
 */
#include "app/promotion/disk_promotion_card.h"

#include "app/common/flat_button_look.h"
#include "app/common/theme_color.h"
#include "app/common/web_page.h"
#include "app/promotion/promotion_catalogue.h"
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

// The rectangle is taken by value because DrawTextW wants a writable one, while the callers'
// layout is const.
void DrawCardText(HDC dc, const std::wstring& text, RECT rect, UINT format) {
  ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

}  // namespace

// One range handler receives the commands of all child buttons. The range also spans 5 to 9, which
// no button uses, so OnCommandRange filters again.
BEGIN_MESSAGE_MAP(DiskPromotionCard, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(1, 13, OnCommandRange)
END_MESSAGE_MAP()

DiskPromotionCard::~DiskPromotionCard() = default;

BOOL DiskPromotionCard::Create(const RECT& rect, CWnd* parent, UINT id) {
  LPCWSTR window_class = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
  // WS_EX_CONTROLPARENT lets Tab reach the buttons inside the card, and WS_CLIPCHILDREN keeps
  // OnPaint from drawing over them.
  const BOOL made = CreateEx(WS_EX_CONTROLPARENT, window_class, L"", WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
  if (!made) return made;

  // The buttons start with no area; the ShowProduct call at the end places them through
  // LayoutChildren.
  const RECT empty{};
  m_learnMore.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, empty, this, kPromotionLearnMoreId);
  m_learnMore.SetStyle(FlatButtonLook(Veltkit::ButtonKind::Link, 1, 6, true));
  // Same role as the card's fill in OnPaint, so the link blends into the card.
  m_learnMore.SetSurfaceRole(ColorRole::ControlFill);

  // Must exist before the loop below registers the buttons with it.
  m_toolTip.Create(this, TTS_ALWAYSTIP);

  // The position k ties together the button, its id, its caption, its tip and its rectangle.
  // Position 1, for example, is id 10, the first dot; a change of order has to be made in all of
  // these arrays.
  for (std::size_t k = 0; k < m_navigation.size(); ++k) {
    Veltkit::CVeltButton& button = m_navigation[k];
    button.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, empty, this,
                  static_cast<UINT>(kPromotionNavigationIds[k]));
    button.SetStyle(FlatButtonLook(Veltkit::ButtonKind::Subtle, 0, 0, false));
    button.SetSurfaceRole(ColorRole::ControlFill);
    // Only registers the button; ShowProduct supplies the wording through UpdateTipText.
    m_toolTip.AddTool(&button, L"");
  }

  SetTimer(PromotionRotationTimer, kRotationIntervalMs);
  // Comes last because it fills in captions, tips, fonts and places, and skips any child that has
  // no window yet.
  ShowProduct(0);
  return TRUE;
}

void DiskPromotionCard::SetLanguage(bool english) {
  m_state.english = english;
  // Showing the same index again re-reads every text in the new language.
  ShowProduct(m_state.index);
}

void DiskPromotionCard::ApplyCaptionFont() {
  // Looked up on each call, so a DPI change picks the matching size. When no font is returned the
  // buttons keep the one they have.
  HFONT font = Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, Veltkit::GetWindowDpi(m_hWnd));
  if (font == nullptr) return;
  const auto font_parameter = reinterpret_cast<WPARAM>(font);
  if (m_learnMore.m_hWnd != nullptr) m_learnMore.SendMessage(WM_SETFONT, font_parameter, TRUE);
  for (Veltkit::CVeltButton& button : m_navigation) {
    if (button.m_hWnd != nullptr) button.SendMessage(WM_SETFONT, font_parameter, TRUE);
  }
}

void DiskPromotionCard::ApplyFonts() {
  if (m_hWnd == nullptr) return;
  ApplyCaptionFont();
  LayoutChildren();
  // With WS_CLIPCHILDREN, invalidating the card alone would leave the buttons unpainted, hence
  // RDW_ALLCHILDREN.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void DiskPromotionCard::ShowProduct(int position) {
  // Wrapped before anything else, because OnPaint and OpenProductPage index the catalogue with the
  // stored value directly. A tick on the last product passes 4, which is stored as 0.
  m_state.index = WrapPromotionIndex(position);
  if (m_hWnd == nullptr) return;
  const PromotionCardTexts texts = DescribePromotionCard(m_state);
  SetWindowText(texts.window_text.c_str());
  if (m_learnMore.m_hWnd != nullptr) m_learnMore.SetWindowText(texts.learn_more.c_str());
  for (std::size_t k = 0; k < m_navigation.size(); ++k) {
    if (m_navigation[k].m_hWnd == nullptr) continue;
    m_navigation[k].SetWindowText(texts.navigation[k].c_str());
    m_toolTip.UpdateTipText(texts.tips[k].c_str(), &m_navigation[k]);
  }
  ApplyCaptionFont();
  LayoutChildren();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void DiskPromotionCard::LayoutChildren() {
  // WM_SIZE can arrive while CreateEx is still running, before any button exists.
  if (m_learnMore.m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  const PromotionCardLayout layout = LayoutPromotionCard(client, Veltkit::GetWindowDpi(m_hWnd));
  m_learnMore.MoveWindow(&layout.learn_more, TRUE);
  for (std::size_t k = 0; k < m_navigation.size(); ++k) {
    if (m_navigation[k].m_hWnd != nullptr) m_navigation[k].MoveWindow(&layout.navigation[k], TRUE);
  }
}

BOOL DiskPromotionCard::PreTranslateMessage(MSG* msg) {
  // The tooltip learns of mouse movement over the buttons from the messages relayed here, ahead of
  // their dispatch.
  if (m_toolTip.m_hWnd != nullptr) m_toolTip.RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}

void DiskPromotionCard::OnPaint() {
  CPaintDC paint(this);
  HDC dc = paint.GetSafeHdc();
  if (dc == nullptr) return;
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  RECT client{};
  GetClientRect(&client);
  const PromotionCardLayout layout = LayoutPromotionCard(client, dpi);
  const PromotionCardTexts texts = DescribePromotionCard(m_state);
  const PromotionProduct& product = PromotionCatalogue()[static_cast<std::size_t>(m_state.index)];

  // The rounded card leaves its corners uncovered, so the whole client area is filled first.
  // OnEraseBkgnd relies on this fill.
  Veltkit::FillSolidRect(dc, client, CurrentThemeColor(ColorRole::WindowBackground));
  {
    // The guards are declared after the pen and brush and therefore end first; a GDI object must
    // not be deleted while it is still selected into a DC.
    GdiObject<HPEN> pen(::CreatePen(PS_SOLID, 1, CurrentThemeColor(ColorRole::Stroke)));
    GdiObject<HBRUSH> brush(::CreateSolidBrush(CurrentThemeColor(ColorRole::ControlFill)));
    SelectGuard pen_in(dc, pen.get());
    SelectGuard brush_in(dc, brush.get());
    // RoundRect takes the full width and height of the corner ellipse, so 6 DIP gives a radius of
    // 3.
    const int corner = Veltkit::ScaleForDpi(6, dpi);
    ::RoundRect(dc, client.left, client.top, client.right, client.bottom, corner, corner);
  }
  // Drawn after the card's fill and before the icon and badge, which lie on top of it.
  Veltkit::FillSolidRect(dc, layout.band, CurrentThemeColor(ColorRole::SelectionBackground));
  Veltkit::DrawIcon(dc, &layout.icon, Veltkit::IconDescriptor::FromVectorIcon(product.icon),
                    CurrentThemeColor(ColorRole::AccentFill), static_cast<std::int32_t>(dpi), true);

  ::SetBkMode(dc, TRANSPARENT);
  // Three fonts are selected in turn below; the first one is put back before the paint DC is
  // released.
  HGDIOBJ previous_font = ::GetCurrentObject(dc, OBJ_FONT);
  ::SelectObject(dc, Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, dpi));
  ::SetTextColor(dc, CurrentThemeColor(ColorRole::AccentFill));
  // DT_VCENTER works only together with DT_SINGLELINE. The badge box is as tall as the band, which
  // centres the text in it.
  DrawCardText(dc, texts.badge, layout.badge, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, Veltkit::TypographyService::GetFont(Veltkit::TextStyle::BodyStrong, dpi));
  ::SetTextColor(dc, CurrentThemeColor(ColorRole::TextPrimary));
  // DT_EDITCONTROL: a text longer than its box ends with its last whole
  // line instead of a line cut through the middle.
  DrawCardText(dc, texts.name, layout.name, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  ::SelectObject(dc, Veltkit::TypographyService::GetFont(Veltkit::TextStyle::Caption, dpi));
  ::SetTextColor(dc, CurrentThemeColor(ColorRole::TextSecondary));
  DrawCardText(dc, texts.tagline, layout.tagline, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  ::SelectObject(dc, previous_font);
}

BOOL DiskPromotionCard::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint covers every pixel

void DiskPromotionCard::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  LayoutChildren();
}

PromotionRotationFacts DiskPromotionCard::ReadRotationFacts() const {
  PromotionRotationFacts facts;
  facts.paused = m_state.paused;
  facts.visible = IsWindowVisible() != FALSE;
  // Compares top-level windows, so the card also holds still while another program or a message
  // box of this one is in front.
  facts.top_level_is_foreground = ::GetAncestor(m_hWnd, GA_ROOT) == ::GetForegroundWindow();
  POINT cursor{};
  RECT window{};
  GetWindowRect(&window);
  // Both the cursor and the window rectangle are in screen coordinates. If the cursor cannot be
  // read, it counts as outside.
  facts.cursor_inside = ::GetCursorPos(&cursor) && ::PtInRect(&window, cursor);
  HWND focus = ::GetFocus();
  // Focus on one of the buttons counts as well, so a keyboard user does not have the product
  // change under them.
  facts.focus_inside = focus != nullptr && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
  return facts;
}

void DiskPromotionCard::OnTimer(UINT_PTR id) {
  // The timer keeps running while the card must stay put; a tick then does
  // nothing, and the next one after the user leaves may advance at once.
  if (id == PromotionRotationTimer && ShouldRotatePromotion(ReadRotationFacts())) ShowProduct(m_state.index + 1);
  CWnd::OnTimer(id);
}

void DiskPromotionCard::OnDestroy() {
  // Done here because the timer belongs to the window handle, which is still valid at this point.
  KillTimer(PromotionRotationTimer);
  CWnd::OnDestroy();
}

void DiskPromotionCard::OpenProductPage() {
  const PromotionProduct& product = PromotionCatalogue()[static_cast<std::size_t>(m_state.index)];
  // The message below appears only when the page could not be opened.
  if (OpenWebPage(m_hWnd, product.pageAddress)) return;
  const PromotionCardTexts texts = DescribePromotionCard(m_state);
  // Owned by the top-level window, so that the whole window waits for the answer.
  ::MessageBoxW(::GetAncestor(m_hWnd, GA_ROOT), texts.failure_text.c_str(), texts.failure_caption.c_str(),
                MB_OK | MB_ICONINFORMATION);
}

void DiskPromotionCard::OnCommandRange(UINT id) {
  if (id == static_cast<UINT>(kPromotionLearnMoreId)) {
    OpenProductPage();
    return;
  }
  // Ids 5 to 9 are dropped here.
  const bool navigation = id == 2 || id == 3 || id == 4 || (id >= 10 && id <= 13);
  if (!navigation) return;
  const PromotionCardState next = ApplyPromotionCommand(m_state, static_cast<int>(id));
  // The index is not copied along with the pause flag but goes through ShowProduct, so the texts
  // follow it. Id 4 leaves the index alone, yet still needs that call to swap the pause sign and
  // its tip.
  m_state.paused = next.paused;
  ShowProduct(next.index);
}
