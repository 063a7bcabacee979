/*
 * Lays out a gallery page of live controls in three columns: buttons and check boxes, then
 * information bars and edit fields, then labels and progress bars. Build creates each control as a
 * child of the context's parent, takes its id from the shared nextId counter and places it
 * relative to the context's origin. A running y moves down each column, and the three final values
 * decide the height that Build returns. The page owns the controls through its members, so it must
 * outlive their use. The parent passes colour requests back through HandleCtlColor.
 */
#include "tests/gallery/basic_controls_page.h"

#include <algorithm>

#include "controls/icons/vector_icons.h"
#include "tests/gallery/gallery_window.h"

namespace gallery {

using Veltkit::ButtonKind;
using Veltkit::ButtonStyle;
using Veltkit::IconDescriptor;
namespace VectorIcon = Veltkit::VectorIcon;

namespace {

// With a width of 320, column A spans 0 to 320 and column B 330 to 650. Column C starts at 690 and
// uses a width of 260, ending at 950.
constexpr int kColumnA = 0;
constexpr int kColumnB = 330;
constexpr int kColumnC = 690;
constexpr int kColumnWidth = 320;
constexpr int kTitleHeight = 22;

// A RECT stores right and bottom edges, not a size: with the origin at (10, 20), At(context, 5, 6,
// 100, 30) gives {15, 26, 115, 56}.
RECT At(const GalleryContext& context, int x, int y, int width, int height) {
  return {context.origin.x + x, context.origin.y + y, context.origin.x + x + width, context.origin.y + y + height};
}

// WM_SETFONT does not hand over ownership of the font, so the context's fonts must stay valid for
// as long as the controls use them.
void SetFont(CWnd& window, HFONT font) { window.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

ButtonStyle Kind(ButtonKind kind) {
  ButtonStyle style;
  style.kind = kind;
  return style;
}

}  // namespace

// A caption takes an id from nextId like any other control, so inserting one shifts the ids of
// everything built after it.
void BasicControlsPage::Title(GalleryContext& context, const wchar_t* text, int x, int y, int width) {
  auto title = std::make_unique<Veltkit::CVeltStatic>();
  title->Create(text, WS_VISIBLE | SS_CENTERIMAGE | SS_ENDELLIPSIS, At(context, x, y, width, kTitleHeight),
                context.parent, context.nextId++);
  title->SetBackgroundRole(Veltkit::ColorRole::WindowBackground);
  SetFont(*title, context.strong);
  titles_.push_back(std::move(title));
}

Veltkit::CVeltButton& BasicControlsPage::Button(GalleryContext& context, const wchar_t* text, const ButtonStyle& style,
                                                const RECT& rect) {
  auto button = std::make_unique<Veltkit::CVeltButton>();
  button->Create(text, WS_VISIBLE | WS_TABSTOP, rect, context.parent, context.nextId++);
  button->SetStyle(style);
  SetFont(*button, context.body);
  buttons_.push_back(std::move(button));
  // The local pointer is empty after the move, hence back(). The reference stays valid when
  // buttons_ grows, because the vector moves the owning pointers and not the buttons.
  return *buttons_.back();
}

SIZE BasicControlsPage::Build(GalleryContext& context) {
  // Buttons.
  Title(context, L"Buttons", kColumnA, 0, kColumnWidth);
  Button(context, L"Standard", Kind(ButtonKind::Standard), At(context, kColumnA, 28, 96, 32));
  Button(context, L"Accent", Kind(ButtonKind::Accent), At(context, kColumnA + 104, 28, 96, 32));
  Button(context, L"Danger", Kind(ButtonKind::Danger), At(context, kColumnA + 208, 28, 96, 32));
  Button(context, L"Link", Kind(ButtonKind::Link), At(context, kColumnA, 68, 96, 32));
  Button(context, L"Subtle", Kind(ButtonKind::Subtle), At(context, kColumnA + 104, 68, 96, 32));
  Button(context, L"Disabled", Kind(ButtonKind::Standard), At(context, kColumnA + 208, 68, 96, 32)).EnableWindow(FALSE);

  ButtonStyle search = Kind(ButtonKind::Accent);
  search.pill = true;
  search.icon = IconDescriptor::FromVectorIcon(VectorIcon::Search);
  Button(context, L"Search", search, At(context, kColumnA, 108, 120, 32));
  ButtonStyle settings = Kind(ButtonKind::Subtle);
  settings.icon = IconDescriptor::FromVectorIcon(VectorIcon::Settings);
  // With no text and a square of 32 by 32, this one shows the icon alone.
  Button(context, L"", settings, At(context, kColumnA + 128, 108, 32, 32));
  ButtonStyle marked = Kind(ButtonKind::Standard);
  marked.markDefault = true;
  Veltkit::CVeltButton& default_button = Button(context, L"Default", marked, At(context, kColumnA + 168, 108, 136, 32));
  // The default id can be registered only with a GalleryWindow. Under another kind of parent the
  // cast gives null and the button merely keeps its markDefault style.
  if (auto* window = dynamic_cast<GalleryWindow*>(context.parent)) window->SetDefaultId(default_button.GetDlgCtrlID());

  // The three buttons share one style and differ in state: the first starts checked, so the
  // checked and unchecked looks stand side by side.
  ButtonStyle segment = Kind(ButtonKind::Subtle);
  segment.accentWhenChecked = true;
  Button(context, L"Disk", segment, At(context, kColumnA, 148, 96, 32)).SetChecked(true);
  Button(context, L"Drive letter", segment, At(context, kColumnA + 104, 148, 96, 32));
  Button(context, L"Image", segment, At(context, kColumnA + 208, 148, 96, 32));
  ButtonStyle next = Kind(ButtonKind::Standard);
  next.icon = IconDescriptor::FromVectorIcon(VectorIcon::ChevronRight);
  next.iconPlacement = 1;
  next.alignment = 1;
  next.horizontalPadding = 12;
  next.accentBorderOnHover = true;
  Button(context, L"Open image", next, At(context, kColumnA, 188, 200, 32));

  // Check boxes.
  Title(context, L"Check boxes", kColumnA, 236, kColumnWidth);
  // The height is part of the row because the last text needs BS_MULTILINE and 40 units to wrap,
  // while the others fit in 22.
  struct BoxRow {
    const wchar_t* text;
    DWORD style;
    int check;
    bool enabled;
    int height;
  };
  const BoxRow rows[] = {
      {L"Collect the file list", BS_AUTOCHECKBOX, BST_UNCHECKED, true, 22},
      {L"Check integrity", BS_AUTOCHECKBOX, BST_CHECKED, true, 22},
      {L"Some partitions (indeterminate)", BS_AUTO3STATE, BST_INDETERMINATE, true, 22},
      {L"Capacity screening (disabled)", BS_AUTOCHECKBOX, BST_CHECKED, false, 22},
      {L"I understand that every sector of this disk will be overwritten and its data lost.",
       BS_AUTOCHECKBOX | BS_MULTILINE, BST_UNCHECKED, true, 40},
  };
  // The caption at 236 is 22 high, and 6 more leave a gap. Four rows of 22 + 4 then bring y to
  // 368, and the tall one to 412.
  int y = 264;
  for (const BoxRow& row : rows) {
    auto box = std::make_unique<Veltkit::CVeltCheckBox>();
    box->Create(row.text, WS_VISIBLE | WS_TABSTOP | row.style, At(context, kColumnA, y, kColumnWidth, row.height),
                context.parent, context.nextId++);
    SetFont(*box, context.body);
    // The check state is sent to the window, so it has to follow Create. The indeterminate state
    // also needs the three-state style given in its row.
    box->SetCheck(row.check);
    box->EnableWindow(row.enabled);
    y += row.height + 4;
    boxes_.push_back(std::move(box));
  }
  // Saved now because y starts again at the top for the next column.
  const int column_a_bottom = y;

  // Information bars.
  Title(context, L"Information bars", kColumnB, 0, kColumnWidth);
  struct BarRow {
    Veltkit::InfoBarSeverity severity;
    const wchar_t* text;
  };
  const BarRow bars[] = {
      {Veltkit::InfoBarSeverity::Informational, L"The screening reads samples across the whole device; nothing is written."},
      {Veltkit::InfoBarSeverity::Warning, L"The device reports more capacity than it appears to hold."},
      {Veltkit::InfoBarSeverity::Error, L"Write verification overwrites every sector of this disk."},
      {Veltkit::InfoBarSeverity::Success, L"No evidence of fake capacity."},
      {Veltkit::InfoBarSeverity::Neutral, L"No target selected."},
  };
  y = 28;
  for (const BarRow& row : bars) {
    auto bar = std::make_unique<Veltkit::CVeltInfoBar>();
    bar->Create(row.text, WS_VISIBLE, At(context, kColumnB, y, kColumnWidth, 40), context.parent, context.nextId++);
    SetFont(*bar, context.body);
    bar->SetSeverity(row.severity);
    // The height of 40 given at creation is provisional. The bar is measured once its text, font
    // and severity are set, then resized; a preferred height of 56 would put the next bar 64
    // lower.
    const int height = bar->GetPreferredHeight(kColumnWidth);
    const RECT placed = At(context, kColumnB, y, kColumnWidth, height);
    bar->MoveWindow(&placed);
    y += height + 8;
    bars_.push_back(std::move(bar));
  }

  // Fields.
  Title(context, L"Edit field and reading view", kColumnB, y + 4, kColumnWidth);
  // Steps over the 4 above the caption, the caption itself and a gap of 6, so the field starts 32
  // below the old y.
  y += 4 + kTitleHeight + 6;
  field_.Create(WS_VISIBLE | WS_TABSTOP, At(context, kColumnB, y, 160, 30), context.parent, context.nextId++);
  SetFont(field_, context.body);
  field_.SetWindowText(L"5000");
  field_.SetLimitText(9);
  y += 38;
  // A client edge, as a dialog template gives a bordered EDIT; the surface strips it.
  report_.CreateEx(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                   At(context, kColumnB, y, kColumnWidth, 120), context.parent, context.nextId++);
  SetFont(report_, context.body);
  report_.SetWindowText(
      L"Partition 1: FAT32, 7.45 GiB\r\nBoot sector and backup agree\r\nFSInfo free count matches the FAT\r\n"
      L"Both FATs are identical\r\nNo cross-linked chains\r\n1,284 files in 96 directories\r\n"
      L"Largest file: DCIM\\100MEDIA\\clip.mp4\r\nNo issues found");
  report_surface_.SetVariant(Veltkit::EditSurfaceVariant::Reading);
  // Attach needs an existing window handle, so it comes after CreateEx.
  report_surface_.Attach(report_.GetSafeHwnd());
  const int column_b_bottom = y + 120;

  // Labels.
  Title(context, L"Labels", kColumnC, 0, 260);
  struct LabelRow {
    const wchar_t* text;
    DWORD style;
    Veltkit::ColorRole role;
    bool enabled;
  };
  const LabelRow labels[] = {
      {L"Ready.", 0, Veltkit::ColorRole::TextPrimary, true},
      {L"A status line that is too long for its label ends with an ellipsis", SS_CENTER | SS_ENDELLIPSIS,
       Veltkit::ColorRole::TextSecondary, true},
      {L"An accent label", 0, Veltkit::ColorRole::AccentFill, true},
      {L"A disabled label", 0, Veltkit::ColorRole::TextPrimary, false},
  };
  y = 28;
  for (const LabelRow& row : labels) {
    auto label = std::make_unique<Veltkit::CVeltStatic>();
    // The row's style is added to the common flags, so one loop covers plain, centred and ellipsis
    // labels.
    label->Create(row.text, WS_VISIBLE | SS_CENTERIMAGE | row.style, At(context, kColumnC, y, 260, 22), context.parent,
                  context.nextId++);
    label->SetBackgroundRole(Veltkit::ColorRole::WindowBackground);
    label->SetTextRole(row.role);
    label->EnableWindow(row.enabled);
    SetFont(*label, context.body);
    y += 26;
    labels_.push_back(std::move(label));
  }

  // Progress bars.
  Title(context, L"Progress", kColumnC, y + 8, 260);
  y += 8 + kTitleHeight + 8;
  struct ProgressRow {
    int position;
    bool pill;
    bool marquee;
    bool enabled;
  };
  const ProgressRow progress_rows[] = {
      {60, false, false, true},
      {35, true, false, true},
      {0, true, true, true},
      {80, false, false, false},
  };
  for (const ProgressRow& row : progress_rows) {
    auto bar = std::make_unique<Veltkit::CVeltProgressCtrl>();
    Veltkit::ProgressPaintOptions options;
    options.pillLook = row.pill;
    options.ownPaintWithMarquee = row.marquee;
    // Paint options and the marquee request are set before the window exists. Range and position
    // are messages to the control, so they must wait until after Create.
    bar->SetPaintOptions(options);
    bar->RequestMarquee(row.marquee);
    // Pill bars are 8 high and flat ones 6, but the fixed step of 22 keeps the rows evenly spaced.
    bar->Create(WS_VISIBLE, At(context, kColumnC, y, 260, row.pill ? 8 : 6), context.parent, context.nextId++);
    bar->SetRange32(0, 100);
    bar->SetPos(row.position);
    bar->EnableWindow(row.enabled);
    y += 22;
    progress_.push_back(std::move(bar));
  }
  const int column_c_bottom = y;

  // The width is the right edge of column C, 690 + 260 = 950, and the height is that of the lowest
  // column. Both are relative to the origin.
  return {kColumnC + 260, std::max({column_a_bottom, column_b_bottom, column_c_bottom})};
}

// Windows sends an edit control's colour request to its parent, so the parent has to forward it
// here for the report's surface to answer. The surface's result is returned unchanged.
bool BasicControlsPage::HandleCtlColor(HWND control, HDC dc, HBRUSH* brush) {
  return report_surface_.HandleCtlColor(control, dc, brush);
}

}  // namespace gallery
