// The library's controls: the navigation bar, the list with its header and
// the combo box, each in the states a person should see.
#include <memory>

#include "controls/combo/combo_box.h"
#include "controls/icons/vector_icons.h"
#include "controls/list/list_ctrl.h"
#include "controls/navbar/nav_bar.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

using Veltkit::IconDescriptor;
namespace VectorIcon = Veltkit::VectorIcon;

// The page takes ownership before the window is created, so the returned reference outlives this
// function. The font comes last because it is set on an existing window.
Veltkit::CVeltNavBar& MakeNavBar(SectionContext& context, const RECT& rect) {
  auto& bar = context.page->Own(std::make_unique<Veltkit::CVeltNavBar>());
  context.page->Check(
      bar.Create(rect, context.page, context.page->NextControlId(), WS_CHILD | WS_VISIBLE | WS_TABSTOP) != FALSE,
      L"a navigation bar");
  bar.EnableAccessibility(true);
  UseBodyFont(bar, context);
  return bar;
}

void CreateNavigation(SectionContext& context, const RECT& area) {
  Veltkit::CVeltNavBar& pages = MakeNavBar(context, context.Place(area, 0, 0, 250, 236));
  pages.AddItem(1, L"Overview", IconDescriptor::FromVectorIcon(VectorIcon::HardDrive), 0, true);
  pages.AddItem(2, L"Volumes", IconDescriptor::FromVectorIcon(VectorIcon::Tiles), 0, true);
  pages.AddItem(3, L"Files", IconDescriptor::FromVectorIcon(VectorIcon::Document), 0, true);
  pages.AddItem(4, L"Reports (disabled)", IconDescriptor::FromVectorIcon(VectorIcon::Book), 0, false);
  pages.AddItem(5, L"Settings", IconDescriptor::FromVectorIcon(VectorIcon::Settings), 0, true);
  // The argument is a position counted from zero, not an item ID: 2 selects "Files", whose ID is
  // 3.
  pages.SelectItem(2, false);

  // No item is selected in code here. The note names "Theme" as selected, so this sample relies on
  // the bar's own initial selection.
  Veltkit::CVeltNavBar& more = MakeNavBar(context, context.Place(area, 270, 0, 250, 148));
  more.AddItem(10, L"Theme", IconDescriptor::FromVectorIcon(VectorIcon::Palette), 0, true);
  more.AddItem(11, L"Keyboard", IconDescriptor::FromVectorIcon(VectorIcon::Keyboard), 0, true);
  more.AddItem(12, L"About", IconDescriptor::FromVectorIcon(VectorIcon::Info), 0, true);
  // The pointer rests on "Keyboard" once the page is up.
  context.page->AfterCreation([&more] {
    RECT item{};
    // Position 1 is "Keyboard", and the pointer goes to the middle of its rectangle. If the bar
    // cannot give the rectangle, the pointer is left where it is.
    if (more.GetItemRect(1, &item)) PointAt(more, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  });
}

void PaintNavigationNotes(HDC dc, const SectionContext& context, const RECT& area) {
  // Sits below the right-hand bar, which ends at 148, and finishes level with the left one at 160
  // + 76 = 236.
  DrawNote(dc, context, context.Place(area, 270, 160, 270, 76),
           L"Left: \"Files\" selected, \"Reports\" disabled. Right: \"Theme\" selected, the pointer over "
           L"\"Keyboard\".");
}

void CreateList(SectionContext& context, const RECT& area) {
  auto& list = context.page->Own(std::make_unique<Veltkit::CVeltListCtrl>());
  // The right edge comes straight from the area, which is already in pixels, and only the height
  // is scaled. The list ends at 208, just above the note at 214.
  context.page->Check(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL,
                                  RECT{area.left, area.top, area.right, area.top + context.Scale(208)}, context.page,
                                  context.page->NextControlId()) != FALSE,
                      L"the list");
  list.SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT);
  UseBodyFont(list, context);
  // The row height is passed unscaled, unlike the column widths below.
  list.SetRowHeight(42, 0);
  // The columns take 90 + 180 + 110 = 380 DIPs, less than the 558 given to the note, so the header
  // keeps an empty end to show.
  list.InsertColumn(0, L"Code", LVCFMT_LEFT, context.Scale(90));
  list.InsertColumn(1, L"Finding", LVCFMT_LEFT, context.Scale(180));
  list.InsertColumn(2, L"Severity", LVCFMT_LEFT, context.Scale(110));
  // The format is read, extended and written back, because writing the sort flag alone would drop
  // the column's other format bits, such as its alignment. The flag only draws the arrow: the rows
  // stay in the order they are inserted.
  HDITEMW sorted{};
  sorted.mask = HDI_FORMAT;
  list.header().GetItem(0, &sorted);
  sorted.fmt |= HDF_SORTUP;
  list.header().SetItem(0, &sorted);
  const wchar_t* rows[][3] = {
      {L"E101", L"FAT copies differ", L"Error"},
      {L"W204", L"Dirty flag set", L"Warning"},
      {L"I001", L"Volume label", L"Information"},
      {L"W310", L"Orphan records", L"Warning"},
  };
  int index = 0;
  for (const auto& row : rows) {
    // The row must exist before its other cells can be set. InsertItem supplies column 0, and the
    // two calls after it fill columns 1 and 2.
    list.InsertItem(index, row[0]);
    list.SetItemText(index, 1, row[1]);
    list.SetItemText(index, 2, row[2]);
    ++index;
  }
  // Selects and focuses the second row, W204. The mask repeats both flags because only masked bits
  // are changed.
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The list needs the keyboard focus for its selected row to show the focused colours that the
  // note describes.
  context.page->AfterCreation([&list] { list.SetFocus(); });
}

void PaintListNotes(HDC dc, const SectionContext& context, const RECT& area) {
  DrawNote(dc, context, context.Place(area, 0, 214, 558, 36),
           L"42-DIP rows; the focused list's selected row in the accent focus colours; right of \"Severity\" the "
           L"header's empty end.");
}

// For a drop-down combo the height of the rectangle includes the opened list. The callers' 240 is
// therefore not the height of the closed field, and the notes can start at 44.
Veltkit::CVeltComboBox& MakeCombo(SectionContext& context, const RECT& rect) {
  auto& combo = context.page->Own(std::make_unique<Veltkit::CVeltComboBox>());
  context.page->Check(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, rect,
                                   context.page, context.page->NextControlId()) != FALSE,
                      L"a combo box");
  UseBodyFont(combo, context);
  return combo;
}

// The rows the open list draws, painted by the combo's own item painter.
struct SampleRow {
  int item;
  UINT state;
  const wchar_t* note;
};
// The item numbers are positions in the first combo, so CreateCombos must add at least five
// strings to it. Row 2 carries both flags to show a selected row that is also highlighted.
const SampleRow kSampleRows[] = {
    {0, 0, L"row"},
    {1, ODS_SELECTED, L"selected"},
    {2, ODS_SELECTED | ODS_FOCUS, L"highlighted (selected)"},
    {3, ODS_FOCUS, L"highlighted"},
    {4, ODS_DISABLED, L"disabled"},
};
// Carries the first combo from CreateCombos to PaintCombos, which borrows its item painter. It
// does not own the control.
Veltkit::CVeltComboBox* g_sample_combo = nullptr;

void CreateCombos(SectionContext& context, const RECT& area) {
  Veltkit::CVeltComboBox& disks = MakeCombo(context, context.Place(area, 0, 0, 176, 240));
  // The space after each \x00B7 is needed: a hexadecimal escape takes in every hex digit that
  // follows, so "500" written directly after it would become part of the character. The combo has
  // no CBS_SORT, so the strings keep this order and match the item numbers in kSampleRows.
  for (const wchar_t* text :
       {L"Disk 0 \x00B7 500 GB", L"Disk 1 \x00B7 64 GB", L"Image file", L"Disk 2 \x00B7 2 TB", L"Disk 3 (offline)"}) {
    disks.AddString(text);
  }
  disks.SetCurSel(1);
  g_sample_combo = &disks;

  // Has entries but no selection, and in a drop-down list that leaves the field blank.
  Veltkit::CVeltComboBox& empty = MakeCombo(context, context.Place(area, 190, 0, 176, 240));
  empty.AddString(L"Chinese");
  empty.AddString(L"English");

  Veltkit::CVeltComboBox& disabled = MakeCombo(context, context.Place(area, 380, 0, 176, 240));
  disabled.AddString(L"Bilingual");
  disabled.SetCurSel(0);
  disabled.EnableWindow(FALSE);
}

void PaintCombos(HDC dc, const SectionContext& context, const RECT& area) {
  DrawNote(dc, context, context.Place(area, 0, 44, 558, 20), L"A selection, an empty field, a disabled field.");
  DrawNote(dc, context, context.Place(area, 0, 70, 558, 20), L"The open list's rows, by the combo's item painter:");
  // The rows need a combo with a live window; without one only the two notes are painted.
  if (g_sample_combo == nullptr || g_sample_combo->GetSafeHwnd() == nullptr) return;
  int top = 92;
  for (const SampleRow& row : kSampleRows) {
    // Builds by hand the request Windows would send for an owner-drawn row, but with the page's
    // device context and a rectangle on the page. The combo's painter thus draws its rows here
    // while its list stays closed. Fields not set below stay zero.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemID = static_cast<UINT>(row.item);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = row.state;
    item.hwndItem = g_sample_combo->GetSafeHwnd();
    item.hDC = dc;
    item.rcItem = context.Place(area, 0, top, 250, 32);
    g_sample_combo->DrawItem(&item);
    DrawNote(dc, context, context.Place(area, 264, top + 8, 290, 20), row.note);
    // Five rows of 32 starting at 92 end at 252, within the section's height of 256.
    top += 32;
  }
}

}  // namespace

void AddNavigationSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Navigation bar", column, 236, CreateNavigation, PaintNavigationNotes});
}

void AddListSections(std::vector<Section>& sections, int column) {
  // The height ends with the note: 214 + 36 = 250.
  sections.push_back({L"List and header", column, 250, CreateList, PaintListNotes});
}

void AddComboSections(std::vector<Section>& sections, int column) {
  sections.push_back({L"Combo box", column, 256, CreateCombos, PaintCombos});
}

}  // namespace gallery
