// The small controls: check boxes, information bars, the framed field and
// the edit surfaces, labels and progress bars, each in the states a person
// should see.
#include <memory>

#include "controls/check_box/check_box.h"
#include "controls/edit/edit.h"
#include "controls/edit/edit_surface.h"
#include "controls/info_bar/info_bar.h"
#include "controls/label/static.h"
#include "controls/progress/progress.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

using Veltkit::ColorRole;

// Matches what LayOut computes for three columns. The sections here use this constant instead of
// the width of their area, so a page with another number of columns would not stretch or shrink
// them.
constexpr int kColumnWidth = 384;  // DIPs: a third of the page

struct BoxRow {
  const wchar_t* text;
  DWORD style;
  int check;
  bool enabled;
  bool pressed;
  int height;
};
constexpr BoxRow kBoxes[] = {
    {L"Collect the file list", BS_AUTOCHECKBOX, BST_UNCHECKED, true, false, 22},
    {L"Check integrity", BS_AUTOCHECKBOX, BST_CHECKED, true, false, 22},
    {L"Some partitions (indeterminate)", BS_AUTO3STATE, BST_INDETERMINATE, true, false, 22},
    {L"Screen capacity (pressed)", BS_AUTOCHECKBOX, BST_CHECKED, true, true, 22},
    {L"Sample file data (disabled)", BS_AUTOCHECKBOX, BST_UNCHECKED, false, false, 22},
    {L"System files (disabled, ticked)", BS_AUTOCHECKBOX, BST_CHECKED, false, false, 22},
    {L"I understand that every sector of this disk will be overwritten and its data lost.",
     BS_AUTOCHECKBOX | BS_MULTILINE, BST_UNCHECKED, true, false, 40},
};
// Distance from one row's top to the next for a box 22 DIPs high, which leaves a gap of 4.
constexpr int kBoxPitch = 26;

void CreateCheckBoxes(SectionContext& context, const RECT& area) {
  int y = 0;
  for (const BoxRow& row : kBoxes) {
    auto& box = MakeControl<Veltkit::CVeltCheckBox>(context, row.text, WS_TABSTOP | row.style,
                                                    context.Place(area, 0, y, kColumnWidth, row.height));
    box.SetCheck(row.check);
    // Shows the box as held down without changing its check mark, which SetCheck has already set.
    if (row.pressed) box.SetState(TRUE);
    box.EnableWindow(row.enabled);
    // Keeps the same 4-DIP gap below a row of any height: a 22-DIP box advances by 26, the
    // two-line box of 40 by 44.
    y += row.height + kBoxPitch - 22;
  }
}

// Repeats the step of CreateCheckBoxes so that the section reserves what the boxes use: six rows
// of 26 and one of 44 make 200 DIPs. A change to one of the two loops needs the same change in the
// other.
constexpr int CheckBoxesHeight() {
  int height = 0;
  for (const BoxRow& row : kBoxes) height += row.height + kBoxPitch - 22;
  return height;
}

struct BarRow {
  Veltkit::InfoBarSeverity severity;
  const wchar_t* text;
};
constexpr BarRow kBars[] = {
    {Veltkit::InfoBarSeverity::Informational,
     L"Informational: the screening reads samples across the whole device; nothing is written."},
    {Veltkit::InfoBarSeverity::Warning, L"Warning: the device reports more capacity than it appears to hold."},
    {Veltkit::InfoBarSeverity::Error, L"Error: write verification overwrites every sector of this disk."},
    {Veltkit::InfoBarSeverity::Success, L"Success: no evidence of fake capacity."},
    {Veltkit::InfoBarSeverity::Neutral, L"Neutral: no target selected."},
};
// A fixed reserve in DIPs, since the real heights are known only once the bars exist and have
// measured their text. The five gaps of 8 take 40 of it, leaving 48 on average for each bar.
// Longer texts or more bars need a larger value, or they run into the section below.
constexpr int kBarsHeight = 280;

void CreateInfoBars(SectionContext& context, const RECT& area) {
  // Counted in pixels, unlike the rows of the other sections, because the measured bar heights are
  // added to it directly.
  int top = area.top;
  const int width = context.Scale(kColumnWidth);
  for (const BarRow& row : kBars) {
    // The 40-DIP height is provisional. MakeControl also sets the font, so the bar can be measured
    // properly afterwards and then moved to its final height.
    auto& bar = MakeControl<Veltkit::CVeltInfoBar>(context, row.text, 0,
                                                   RECT{area.left, top, area.left + width, top + context.Scale(40)});
    bar.SetSeverity(row.severity);
    const int height = bar.GetPreferredHeight(width);
    bar.MoveWindow(area.left, top, width, height);
    top += height + context.Scale(8);
  }
}

// Shown in both surface edits. The lines end in \r\n because a multi-line EDIT does not break at a
// lone \n.
const wchar_t kReport[] =
    L"Partition 1: FAT32, 7.45 GiB\r\nBoot sector and backup agree\r\nFSInfo free count matches the FAT\r\n"
    L"Both FATs are identical\r\nNo cross-linked chains\r\n1,284 files in 96 directories\r\n"
    L"Largest file: DCIM\\100MEDIA\\clip.mp4\r\nNo issues found";

// A system EDIT dressed by an edit surface, which colours it through the page.
void CreateSurfaceEdit(SectionContext& context, const RECT& rect, Veltkit::EditSurfaceVariant variant, DWORD style,
                       const wchar_t* text) {
  // The edit is handed to the page before its surface; the page destroys its objects from the
  // newest back, so the surface goes first, while its edit still exists.
  auto& edit = context.page->Own(std::make_unique<CEdit>());
  // A client edge, as a dialog template gives a bordered EDIT; the surface strips it.
  context.page->Check(edit.CreateEx(WS_EX_CLIENTEDGE, WC_EDITW, L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | style,
                                    rect, context.page, context.page->NextControlId()) != FALSE,
                      L"an EDIT");
  UseBodyFont(edit, context);
  edit.SetWindowText(text);
  auto& surface = context.page->Own(std::make_unique<Veltkit::CVeltEditSurface>(Veltkit::EditSurfaceMode::MultiLine));
  surface.SetVariant(variant);
  context.page->Check(surface.Attach(edit.GetSafeHwnd()), L"an edit surface");
  // Capturing the surface by reference is sound after this function returns, because the page
  // keeps the object on the heap. The page offers each colour request to the handlers in turn, so
  // a surface has to return false for a control that is not its own.
  context.page->OnControlColor(
      [&surface](HWND control, HDC dc, HBRUSH* brush) { return surface.HandleCtlColor(control, dc, brush); });
}

// This Create takes no text, unlike the one MakeControl calls, so the steps are written out here
// and the text is set once the window exists.
Veltkit::CVeltEdit& MakeField(SectionContext& context, const RECT& rect, const wchar_t* text) {
  auto& field = context.page->Own(std::make_unique<Veltkit::CVeltEdit>());
  context.page->Check(field.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, context.page,
                                   context.page->NextControlId()) != FALSE,
                      L"a framed field");
  UseBodyFont(field, context);
  field.SetWindowText(text);
  return field;
}

constexpr int kFieldRow = 20;
// The field row ends at 20 + 32 = 52; the 28 DIPs after it hold the note above the reading edit,
// which so starts at 80.
constexpr int kReadingTop = kFieldRow + 32 + 28;
constexpr int kReadingHeight = 132;
// 80 + 132 + 24 = 236: the gap again leaves room for a note line above the edit.
constexpr int kFramedTop = kReadingTop + kReadingHeight + 24;
constexpr int kFramedHeight = 72;

void CreateFields(SectionContext& context, const RECT& area) {
  // The three fields fill the column with gaps of 8: 0 to 120, 128 to 248 and 256 to 384.
  MakeField(context, context.Place(area, 0, kFieldRow, 120, 32), L"5000").SetLimitText(9);
  MakeField(context, context.Place(area, 128, kFieldRow, 120, 32), L"");
  MakeField(context, context.Place(area, 256, kFieldRow, 128, 32), L"Disabled").EnableWindow(FALSE);
  // A read-only EDIT asks for its colours with WM_CTLCOLORSTATIC and an editable one with
  // WM_CTLCOLOREDIT, so these two edits depend on the page passing both messages to the handlers.
  CreateSurfaceEdit(context, context.Place(area, 0, kReadingTop, kColumnWidth, kReadingHeight),
                    Veltkit::EditSurfaceVariant::Reading, ES_READONLY | ES_AUTOVSCROLL, kReport);
  // ES_WANTRETURN lets Enter start a new line; in a dialog it would otherwise press the default
  // button.
  CreateSurfaceEdit(context, context.Place(area, 0, kFramedTop, kColumnWidth, kFramedHeight),
                    Veltkit::EditSurfaceVariant::Framed, ES_AUTOVSCROLL | ES_WANTRETURN, kReport);
}

void PaintFieldNotes(HDC dc, const SectionContext& context, const RECT& area) {
  DrawNote(dc, context, context.Place(area, 0, 0, kColumnWidth, 18),
           L"Framed fields: a value, empty, disabled.");
  // Starting 22 above the edit with a height of 18 leaves 4 DIPs between note and edit. The
  // positions come from the constants that place the edits, so the two move together.
  DrawNote(dc, context, context.Place(area, 0, kReadingTop - 22, kColumnWidth, 18),
           L"An EDIT with the reading surface (read-only report):");
  DrawNote(dc, context, context.Place(area, 0, kFramedTop - 22, kColumnWidth, 18),
           L"An EDIT with the framed surface; its scroll bar follows the text:");
}

struct LabelRow {
  const wchar_t* text;
  DWORD style;
  ColorRole text_role;
  ColorRole background_role;
  bool enabled;
};
constexpr LabelRow kLabels[] = {
    {L"Ready.", 0, ColorRole::TextPrimary, ColorRole::WindowBackground, true},
    {L"Secondary text, on the right", SS_RIGHT, ColorRole::TextSecondary, ColorRole::WindowBackground, true},
    {L"An accent label, centred", SS_CENTER, ColorRole::AccentFill, ColorRole::WindowBackground, true},
    {L"A disabled label", 0, ColorRole::TextPrimary, ColorRole::WindowBackground, false},
    {L"A status line that is too long for its label ends with an ellipsis, whatever the width", SS_ENDELLIPSIS,
     ColorRole::TextPrimary, ColorRole::WindowBackground, true},
    {L"On the label's own background (ControlFill)", 0, ColorRole::TextPrimary, ColorRole::ControlFill, true},
};
constexpr int kLabelPitch = 24;

void CreateLabels(SectionContext& context, const RECT& area) {
  int y = 0;
  for (const LabelRow& row : kLabels) {
    // SS_CENTERIMAGE centres the single line vertically in its 22 DIPs; the pitch of 24 leaves 2
    // between labels.
    auto& label = MakeControl<Veltkit::CVeltStatic>(context, row.text, SS_CENTERIMAGE | row.style,
                                                    context.Place(area, 0, y, kColumnWidth, 22));
    label.SetBackgroundRole(row.background_role);
    label.SetTextRole(row.text_role);
    label.EnableWindow(row.enabled);
    y += kLabelPitch;
  }
}

struct ProgressRow {
  const wchar_t* note;
  int position;
  bool pill;
  bool marquee;
  bool enabled;
};
constexpr ProgressRow kProgress[] = {
    {L"60 %", 60, false, false, true},
    {L"35 %, pill", 35, true, false, true},
    {L"marquee, pill", 0, true, true, true},
    {L"80 %, disabled", 80, false, false, false},
};
constexpr int kProgressPitch = 22;
constexpr int kProgressLeft = 120;

// The paint options and the marquee request are given before the window is created. Range,
// position and enabling come after Create, since they act on an existing window.
void CreateProgress(SectionContext& context, const RECT& area) {
  int y = 0;
  for (const ProgressRow& row : kProgress) {
    auto& bar = context.page->Own(std::make_unique<Veltkit::CVeltProgressCtrl>());
    Veltkit::ProgressPaintOptions options;
    options.pillLook = row.pill;
    options.ownPaintWithMarquee = row.marquee;
    bar.SetPaintOptions(options);
    bar.RequestMarquee(row.marquee);
    const int height = row.pill ? 8 : 6;
    context.page->Check(
        bar.Create(WS_CHILD | WS_VISIBLE,
                   context.Place(area, kProgressLeft, y + (18 - height) / 2, kColumnWidth - kProgressLeft, height),
                   context.page, context.page->NextControlId()) != FALSE,
        row.note);
    // The range precedes the position because the control limits a position to the range it has at
    // that moment.
    bar.SetRange32(0, 100);
    bar.SetPos(row.position);
    bar.EnableWindow(row.enabled);
    y += kProgressPitch;
  }
}

// Steps through the rows with the same pitch as CreateProgress, which keeps each note beside its
// bar. A note is 112 DIPs wide, 8 short of where the bars begin.
void PaintProgressNotes(HDC dc, const SectionContext& context, const RECT& area) {
  int y = 0;
  for (const ProgressRow& row : kProgress) {
    DrawNote(dc, context, context.Place(area, 0, y, kProgressLeft - 8, 18), row.note);
    y += kProgressPitch;
  }
}

}  // namespace

void AddCheckBoxSections(std::vector<Section>& sections, int column) {
  // The null paint function leaves the section's paint member empty, which PaintPage tests before
  // calling it.
  sections.push_back({L"Check boxes", column, CheckBoxesHeight(), CreateCheckBoxes, nullptr});
}

void AddInfoBarSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Information bars", column, kBarsHeight, CreateInfoBars, nullptr});
}

void AddFieldSections(std::vector<Section>& sections, int column) {
  // The framed edit is the lowest item, so its bottom edge, 236 + 72 = 308, is the height of the
  // whole section.
  sections.push_back(
      {L"Framed field and edit surfaces", column, kFramedTop + kFramedHeight, CreateFields, PaintFieldNotes});
}

void AddLabelSections(std::vector<Section>& sections, int column) {
  // The height follows the table: six labels at 24 DIPs give 144, and a new row enlarges the
  // section by itself.
  sections.push_back({L"Labels", column, kLabelPitch * static_cast<int>(std::size(kLabels)), CreateLabels, nullptr});
}

void AddProgressSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Progress bars", column, kProgressPitch * static_cast<int>(std::size(kProgress)),
                      CreateProgress, PaintProgressNotes});
}

}  // namespace gallery
