// Construction of the owner-drawn pages over the template, and their fonts.
//
// The template is a plain row-and-column form.  At start-up the content host
// takes most of its controls, the controls that exist only at run time are
// made, and every control gets its colour roles, its look and its overlay;
// the page layout (dlg_layout.cpp) then places and shows them.
#include <memory>

#include "app/common/flat_button_look.h"
#include "app/main_dialog/sorvader_dlg.h"
#include "app/pages/chevron_glyph.h"
#include "app/pages/png_resource.h"
#include "controls/system/dpi.h"
#include "controls/typography/typography.h"
#include "resources/resource.h"

namespace {

using Veltkit::ButtonKind;
using Veltkit::ColorRole;
using Veltkit::IconDescriptor;
using Veltkit::TextStyle;

// The template controls the host takes over, in the order they move.
constexpr int kMovedControls[] = {IDC_TARGET,          IDC_UI_LANGUAGE,    IDC_REPORT_LANGUAGE, IDC_TIMEOUT,
                                  IDC_CAPACITY_CHECK,  IDC_INTEGRITY_CHECK, IDC_COLLECT_FILE_LIST, IDC_REFRESH,
                                  IDC_OPEN_IMAGE,      IDC_ANALYZE,        IDC_SCREEN_CAPACITY, IDC_CANCEL_TASK,
                                  IDC_PROGRESS,        IDC_IMAGE_PATH,     IDC_REPORT_TABS,     IDC_TEXT_REPORT,
                                  IDC_COPY,            IDC_EXPORT_TXT,     IDC_EXPORT_JSON,     IDC_EXPORT_CSV,
                                  IDC_STATUS};

// One exception to the plain label: the control id and the extra static styles it needs at
// creation. LabelStyle searches these entries while BuildOwnerDrawnUi creates the labels.
struct LabelSpec {
  int id;
  DWORD style;  // besides WS_CHILD and SS_NOPREFIX
};

constexpr DWORD kEllipsis = SS_ENDELLIPSIS;
// Only labels that differ from plain left-aligned text are listed, so a new label needs an entry
// only if it is right-aligned, centred or cut with an ellipsis. The order of the entries is free,
// but an id should appear once, because the first match wins.
constexpr LabelSpec kLabelStyles[] = {
    {1202, kEllipsis}, {1203, SS_RIGHT}, {1204, kEllipsis}, {1223, kEllipsis}, {1232, kEllipsis},
    {1233, SS_CENTER | SS_CENTERIMAGE | SS_ENDELLIPSIS},   {1234, SS_RIGHT}, {1236, kEllipsis},
    {1242, SS_RIGHT}, {1244, SS_RIGHT},
};

// Linear search over the short table. For 1203 it returns SS_RIGHT; 1200 has no entry and returns
// 0, which is SS_LEFT, so the text starts at the left edge.
DWORD LabelStyle(int id) {
  for (const LabelSpec& spec : kLabelStyles) {
    if (spec.id == id) return spec.style;
  }
  return 0;
}

// The common part of every page button's look; the caller sets the rest.
Veltkit::ButtonStyle PageButtonLook(ButtonKind kind, const IconDescriptor& icon) {
  Veltkit::ButtonStyle style = FlatButtonLook(kind, 0, 6, false);
  style.icon = icon;
  return style;
}

IconDescriptor Vector(std::int32_t id) { return IconDescriptor::FromVectorIcon(id); }

}  // namespace

void CSorvadeDlg::BuildOwnerDrawnUi() {
  const CRect none(0, 0, 0, 0);
  const DWORD child = WS_CHILD | WS_TABSTOP;

  // 1-2. The host, and the template controls it takes over.  The select-by
  // row stays with the dialog and is never shown.
  m_contentHost.SetOwnerDialog(this);
  if (!m_contentHost.Create(L"检测内容", none, this, IDC_CONTENT_HOST)) AfxThrowResourceException();
  for (int id : kMovedControls) {
    HWND control = ::GetDlgItem(m_hWnd, id);
    if (control == nullptr) continue;
    ::SetParent(control, m_contentHost.GetSafeHwnd());
    SetChildSurfaceRole(control, ColorRole::ControlFill);
  }

  // 3-4. The three report views read on the Reading surface.
  m_textView.surface().SetVariant(Veltkit::EditSurfaceVariant::Reading);
  if (!m_textView.surface().Attach(m_textView.GetSafeHwnd())) AfxThrowResourceException();
  const DWORD view_style = child | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY;
  struct ExtraView {
    DiskTextView* view;
    UINT id;
    DWORD style;
  };
  for (const ExtraView& extra : {ExtraView{&m_jsonView, IDC_JSON_REPORT, view_style | WS_HSCROLL | ES_AUTOHSCROLL},
                                 ExtraView{&m_summaryView, IDC_SUMMARY_TEXT, view_style}}) {
    if (!extra.view->Create(extra.style, none, &m_contentHost, extra.id)) AfxThrowResourceException();
    extra.view->surface().SetVariant(Veltkit::EditSurfaceVariant::Reading);
    if (!extra.view->surface().Attach(extra.view->GetSafeHwnd())) AfxThrowResourceException();
    extra.view->SetLimitText(0);
    SetChildSurfaceRole(extra.view->GetSafeHwnd(), ColorRole::ControlFill);
  }

  // 5-6. The dialog's own page controls, and the brand picture.
  m_navPrimary.Create(none, this, IDC_NAV_PRIMARY, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_navSecondary.Create(none, this, IDC_NAV_SECONDARY, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  if (!m_promotionCard.Create(none, this, IDC_PROMOTION_CARD)) AfxThrowResourceException();
  m_brandButton.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, none, this, IDC_BRAND);
  if (!LoadPngResource(m_brandImage, AfxGetResourceHandle(), IDB_BRAND)) AfxThrowResourceException();

  // 7. Both navigation bars share one surface.
  const auto navigation = std::make_shared<NavigationSurface>();
  for (Veltkit::CVeltNavBar* bar : {&m_navPrimary, &m_navSecondary}) {
    bar->EnableAccessibility(true);
    bar->SetSurfaceRole(ColorRole::WindowBackground);
    bar->SetThemeOverlay(navigation);
  }

  // 8. The controls of the host that exist only at run time.
  m_physicalDiskModeButton.Create(L"", child, none, &m_contentHost, IDC_MODE_PHYSICAL_DISK);
  m_driveLetterModeButton.Create(L"", child, none, &m_contentHost, IDC_MODE_DRIVE_LETTER);
  m_chooseTarget.Create(L"", child, none, &m_contentHost, IDC_CHOOSE_TARGET);
  Veltkit::ButtonStyle picker =
      PageButtonLook(ButtonKind::Standard, IconDescriptor::FromCallback(&DrawChevronGlyph, 0));
  picker.accentBorderOnHover = true;
  m_chooseTarget.SetStyle(picker);
  m_chooseTarget.SetThemeOverlay(std::make_shared<PickerButtonSurface>());
  SetChildSurfaceRole(m_chooseTarget.GetSafeHwnd(), ColorRole::ControlFill);
  m_viewReportButton.Create(L"", child, none, &m_contentHost, IDC_VIEW_REPORT);
  m_scanSettingsButton.Create(L"", child, none, &m_contentHost, IDC_SCAN_SETTINGS);
  m_writeVerificationButton.Create(L"", child, none, &m_contentHost, IDC_WRITE_VERIFICATION);
  m_themeCombo.Create(child | WS_VSCROLL | CBS_DROPDOWNLIST, none, &m_contentHost, IDC_THEME_MODE);
  m_issueList.Create(child | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA, none, &m_contentHost, IDC_ISSUE_LIST);
  m_issueList.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
  m_issueList.SetRowHeight(42, 0);
  // The layout sizes the columns; their titles come with the issues.
  const int column_widths[] = {80, 180, 500};
  for (int column = 0; column < 3; ++column) {
    m_issueList.InsertColumn(column, L"", LVCFMT_LEFT, column_widths[column]);
  }
  for (int k = 0; k < 4; ++k) {
    m_reportViewButtons[k].Create(L"", child, none, &m_contentHost, static_cast<UINT>(IDC_VIEW_SUMMARY + k));
    SetChildSurfaceRole(m_reportViewButtons[k].GetSafeHwnd(), ColorRole::ControlFill);
  }
  m_scrollBar.Create(WS_CHILD | WS_TABSTOP | SBS_VERT, none, this, IDC_CONTENT_SCROLLBAR);

  // 9. The surfaces under the new controls and under the report page's row.
  for (CWnd* control : {static_cast<CWnd*>(&m_physicalDiskModeButton), static_cast<CWnd*>(&m_driveLetterModeButton),
                        static_cast<CWnd*>(&m_viewReportButton), static_cast<CWnd*>(&m_scanSettingsButton),
                        static_cast<CWnd*>(&m_themeCombo)}) {
    SetChildSurfaceRole(control->GetSafeHwnd(), ColorRole::ControlFill);
  }
  for (CWnd* control : {static_cast<CWnd*>(&m_writeVerificationButton), static_cast<CWnd*>(&m_reportLanguageCombo),
                        static_cast<CWnd*>(&m_copyButton), static_cast<CWnd*>(&m_exportTxtButton),
                        static_cast<CWnd*>(&m_exportJsonButton), static_cast<CWnd*>(&m_exportCsvButton)}) {
    SetChildSurfaceRole(control->GetSafeHwnd(), ColorRole::LayerBackground);
  }

  // 10-11. The labels, hidden and empty until the layout and the texts.
  for (int k = 0; k < kLabelCount; ++k) {
    const int id = IDC_LABEL_FIRST + k;
    const bool on_dialog = id == 1217 || id == 1218;
    CWnd* parent = on_dialog ? static_cast<CWnd*>(this) : static_cast<CWnd*>(&m_contentHost);
    m_labels[k].Create(L"", WS_CHILD | SS_NOPREFIX | LabelStyle(id), none, parent, static_cast<UINT>(id));
    m_labels[k].SetBackgroundRole(on_dialog ? ColorRole::WindowBackground : ColorRole::ControlFill);
  }
  for (int id : {1200, 1201, 1205, 1216, 1224, 1228, 1231, 1242, 1243, 1244}) {
    Label(id).SetBackgroundRole(ColorRole::LayerBackground);
  }
  for (int id : {1201, 1202, 1204, 1207, 1209, 1211, 1216, 1217, 1223, 1220, 1221, 1222, 1228, 1230}) {
    Label(id).SetTextRole(ColorRole::TextSecondary);
  }
  m_statusText.SetBackgroundRole(ColorRole::LayerBackground);
  Label(1223).SetBackgroundRole(ColorRole::LayerBackground);
  m_imagePathText.SetBackgroundRole(ColorRole::ControlFill);
  m_imagePathText.SetTextRole(ColorRole::TextSecondary);
  for (int id : {1234, 1235, 1237, 1239, 1241, 1242, 1244, 1246, 1248, 1250, 1252, 1230, 1245}) {
    Label(id).SetTextRole(ColorRole::TextSecondary);
  }
  Label(1233).SetBackgroundRole(ColorRole::SelectionBackground);
  Label(1233).SetTextRole(ColorRole::AccentFill);
  Label(1231).SetTextRole(ColorRole::AccentFill);

  // 12. The mode group reads as one segmented control on the window's colour.
  const auto segments = std::make_shared<SegmentSurface>();
  for (Veltkit::CVeltButton* button : {&m_physicalDiskModeButton, &m_driveLetterModeButton, &m_openImageButton}) {
    button->SetThemeOverlay(segments);
    SetChildSurfaceRole(button->GetSafeHwnd(), ColorRole::WindowBackground);
  }

  // 13. The looks of the action buttons.
  m_analyzeButton.SetStyle(PageButtonLook(ButtonKind::Accent, IconDescriptor::FromStockGlyph(8)));
  m_scanSettingsButton.SetStyle(PageButtonLook(ButtonKind::Link, IconDescriptor()));
  Veltkit::ButtonStyle brand = PageButtonLook(ButtonKind::Standard, Vector(Veltkit::VectorIcon::OpenExternal));
  brand.iconPlacement = 1;
  brand.iconSize = 13;
  brand.handCursor = true;
  m_brandButton.SetStyle(brand);
  m_brandButton.SetThemeOverlay(std::make_shared<BrandActionSurface>());
  SetChildSurfaceRole(m_brandButton.GetSafeHwnd(), ColorRole::WindowBackground);
  Veltkit::ButtonStyle refresh = PageButtonLook(ButtonKind::Link, Vector(Veltkit::VectorIcon::Refresh));
  refresh.handCursor = true;
  m_refreshButton.SetStyle(refresh);
  m_screenCapacityButton.SetStyle(PageButtonLook(ButtonKind::Accent, Vector(Veltkit::VectorIcon::Search)));
  m_cancelButton.SetStyle(PageButtonLook(ButtonKind::Standard, Vector(Veltkit::VectorIcon::Stop)));
  m_viewReportButton.SetStyle(PageButtonLook(ButtonKind::Accent, Vector(Veltkit::VectorIcon::Document)));
  m_writeVerificationButton.SetStyle(PageButtonLook(ButtonKind::Standard, Vector(Veltkit::VectorIcon::Lock)));

  // 14.
  m_uiBuilt = true;
  ApplyOwnerDrawnTexts();
  ApplyFonts();
}

// Works from general to special: the body font goes to every child of the host, then single
// controls get their own, so a later call for the same control wins. The DPI is read on each call,
// so calling it again after a DPI change picks fonts of the new size.
void CSorvadeDlg::ApplyFonts() {
  if (!m_uiBuilt) return;
  const UINT dpi = Veltkit::GetWindowDpi(m_hWnd);
  auto font = [dpi](TextStyle style) { return Veltkit::TypographyService::GetFont(style, dpi); };
  auto set = [](CWnd& control, HFONT chosen) {
    // A window that does not exist or a font that could not be had is skipped, and the control
    // keeps the font it has.
    if (control.GetSafeHwnd() != nullptr && chosen != nullptr) {
      control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(chosen), TRUE);
    }
  };

  // 1. Every control of the pages reads the body font unless set below.
  if (HFONT body = font(TextStyle::Body)) {
    // Only direct children of the host are reached. The navigation bars, the brand button and
    // labels 1217 and 1218 are children of the dialog, so they are set by name below.
    for (HWND control = ::GetWindow(m_contentHost.GetSafeHwnd(), GW_CHILD); control != nullptr;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
      ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(body), TRUE);
    }
    // 2. The JSON view: the body font's size in a fixed-pitch face.
    LOGFONTW json{};
    // GetObject returns the number of bytes it filled in; anything but the full size means the
    // description is unusable, and the JSON view then stays with the body font.
    if (::GetObjectW(body, sizeof json, &json) == sizeof json) {
      ::wcscpy_s(json.lfFaceName, L"Consolas");
      // Asks the font mapper for another fixed-pitch face if the named one is not installed.
      json.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      // The font object must be empty before it can take a new handle. On a repeated call the loop
      // above has already moved the JSON view to the body font, so the old font is no longer in
      // use when it is deleted.
      m_jsonFont.DeleteObject();
      if (m_jsonFont.CreateFontIndirect(&json)) m_jsonView.SetFont(&m_jsonFont, TRUE);
    }
  }

  // 3-6. Navigation, status line, labels, brand, check boxes.
  set(m_navPrimary, font(TextStyle::Body));
  set(m_navSecondary, font(TextStyle::Body));
  set(m_statusText, font(TextStyle::Caption));
  for (int id : {1200, 1203}) set(Label(id), font(TextStyle::Title));
  for (int id : {1205, 1208, 1224, 1243, 1232}) set(Label(id), font(TextStyle::Subtitle));
  for (int id = 1212; id <= 1215; ++id) set(Label(id), font(TextStyle::BodyStrong));
  for (int id : {1217, 1218, 1223, 1216, 1204, 1202, 1230, 1220, 1222}) set(Label(id), font(TextStyle::Caption));
  set(m_brandButton, font(TextStyle::Caption));
  set(Label(1219), font(TextStyle::Subtitle));
  // From 1246 to 1253 the labels alternate: the even ids are captions in the secondary text
  // colour, and the odd ids after them are strong body text.
  for (int id : {1206, 1210, 1247, 1249, 1251, 1253}) set(Label(id), font(TextStyle::BodyStrong));
  for (int id : {1202, 1233, 1231, 1242, 1244, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241, 1204, 1246, 1248,
                 1250, 1252, 1245, 1207, 1209, 1211}) {
    set(Label(id), font(TextStyle::Caption));
  }
  for (CWnd* check : {static_cast<CWnd*>(&m_integrityCheck), static_cast<CWnd*>(&m_capacityCheck),
                      static_cast<CWnd*>(&m_collectFileListCheck)}) {
    set(*check, font(TextStyle::Caption));
  }

  // 7.
  m_promotionCard.ApplyFonts();
}
