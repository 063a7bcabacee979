// The owner-drawn button: every kind in every state, icons, the pill, the
// default mark, a segmented choice and the three focus cues.
#include <memory>

#include "controls/button/button.h"
#include "controls/icons/vector_icons.h"
#include "tests/gallery/sections.h"

namespace gallery {
namespace {

using Veltkit::ButtonDrawState;
using Veltkit::ButtonKind;
using Veltkit::ButtonStyle;
using Veltkit::IconDescriptor;
namespace VectorIcon = Veltkit::VectorIcon;

// A button that always paints one state (and, when asked, its focus cue),
// so that the pointer-over and pressed looks stand beside the live ones.
class StateSample : public Veltkit::CVeltButton {
 public:
  StateSample(ButtonDrawState state, bool focus_cues) : state_(state), focus_cues_(focus_cues) {}
  // The item state in the draw request is ignored: only its device context and rectangle are used,
  // and the state given to the constructor takes its place. Enabling, focusing or pressing the
  // window therefore does not change the state passed to PaintButton. Without a request or a
  // device context nothing is drawn.
  void DrawItem(LPDRAWITEMSTRUCT draw_item) override {
    if (draw_item == nullptr || draw_item->hDC == nullptr) return;
    PaintButton(draw_item->hDC, draw_item->rcItem, state_, focus_cues_);
  }

 private:
  ButtonDrawState state_;
  bool focus_cues_;
};

// Sets the kind alone; the other style fields keep their defaults until the caller changes them.
ButtonStyle Kind(ButtonKind kind) {
  ButtonStyle style;
  style.kind = kind;
  return style;
}

// Creates the control first and styles it afterwards. The button's own type is deduced from the
// pointer, so a StateSample keeps its DrawItem override. The pointer is moved into MakeControl,
// which leaves only the returned reference to work with.
template <class Button>
Button& Place(SectionContext& context, std::unique_ptr<Button> made, const wchar_t* text, const ButtonStyle& style,
              const RECT& rect) {
  Button& button = MakeControl(context, std::move(made), text, WS_TABSTOP, rect);
  button.SetStyle(style);
  return button;
}

// Returns the button so that a caller can go on to disable it, check it or keep it for the focus
// step.
Veltkit::CVeltButton& Live(SectionContext& context, const wchar_t* text, const ButtonStyle& style, const RECT& rect) {
  return Place(context, std::make_unique<Veltkit::CVeltButton>(), text, style, rect);
}

void Sample(SectionContext& context, const wchar_t* text, const ButtonStyle& style, const RECT& rect,
            ButtonDrawState state, bool focus_cues = false) {
  Place(context, std::make_unique<StateSample>(state, focus_cues), text, style, rect);
}

struct KindRow {
  ButtonKind kind;
  const wchar_t* text;
};
// One grid row for each entry, in this order. kExtrasTop counts five rows by a literal, so it has
// to change along with the length of this table.
const KindRow kKinds[] = {
    {ButtonKind::Standard, L"Standard"}, {ButtonKind::Accent, L"Accent"}, {ButtonKind::Danger, L"Danger"},
    {ButtonKind::Link, L"Link"},         {ButtonKind::Subtle, L"Subtle"},
};
// The order must match the columns CreateButtons fills from left to right, because the headings
// are looked up by column number.
const wchar_t* const kStateNames[] = {L"rest", L"pointer over", L"pressed", L"disabled"};

// Each grid button is 88 wide and starts 4 into its column, which leaves 4 on the other side: 4 +
// 88 + 4 = 96.
constexpr int kStateColumn = 96;  // DIPs per state column
constexpr int kGridTop = 20;
constexpr int kRowPitch = 38;
// Works out as 20 + 5 * 38 + 4 = 214. The last grid row starts at 172 and ends at 204, so 10 DIPs
// stay free above the extras.
constexpr int kExtrasTop = kGridTop + 5 * kRowPitch + 4;
constexpr int kExtraPitch = 40;
// Four extra rows of 40 follow the grid, so the note starts at 214 + 160 = 374.
constexpr int kNoteTop = kExtrasTop + 4 * kExtraPitch;
constexpr int kNoteHeight = 48;

void CreateButtons(SectionContext& context, const RECT& area) {
  int y = kGridTop;
  for (const KindRow& row : kKinds) {
    const ButtonStyle style = Kind(row.kind);
    Live(context, row.text, style, context.Place(area, 4, y, 88, 32));
    Sample(context, row.text, style, context.Place(area, kStateColumn + 4, y, 88, 32), ButtonDrawState::Hot);
    Sample(context, row.text, style, context.Place(area, 2 * kStateColumn + 4, y, 88, 32),
           ButtonDrawState::Pressed);
    // The disabled look comes from a window that really is disabled, not from a StateSample.
    Live(context, row.text, style, context.Place(area, 3 * kStateColumn + 4, y, 88, 32)).EnableWindow(FALSE);
    y += kRowPitch;
  }

  // Icons, the pill, the default mark.
  y = kExtrasTop;
  ButtonStyle search = Kind(ButtonKind::Accent);
  search.pill = true;
  search.icon = IconDescriptor::FromVectorIcon(VectorIcon::Search);
  Live(context, L"Search", search, context.Place(area, 0, y, 112, 32));
  ButtonStyle settings = Kind(ButtonKind::Subtle);
  settings.icon = IconDescriptor::FromVectorIcon(VectorIcon::Settings);
  // With no text, the 32 by 32 square holds the icon alone.
  Live(context, L"", settings, context.Place(area, 120, y, 32, 32));
  ButtonStyle marked = Kind(ButtonKind::Standard);
  marked.markDefault = true;
  Veltkit::CVeltButton& default_button = Live(context, L"Default", marked, context.Place(area, 160, y, 104, 32));
  // The style flag and the page's default ID are set separately, and both are needed for the
  // button to look like the default and to be it. The ID is read from the window, so the button
  // has to exist first.
  context.page->SetDefID(default_button.GetDlgCtrlID());
  ButtonStyle remove = Kind(ButtonKind::Danger);
  remove.icon = IconDescriptor::FromVectorIcon(VectorIcon::Delete);
  Live(context, L"Delete", remove, context.Place(area, 272, y, 104, 32));

  // Icon after a left-aligned text, with the accent border the pointer
  // brings; a link with an icon.
  y += kExtraPitch;
  ButtonStyle next = Kind(ButtonKind::Standard);
  next.icon = IconDescriptor::FromVectorIcon(VectorIcon::ChevronRight);
  next.iconPlacement = 1;
  next.alignment = 1;
  next.horizontalPadding = 12;
  next.accentBorderOnHover = true;
  Veltkit::CVeltButton& open = Live(context, L"Open image", next, context.Place(area, 0, y, 176, 32));
  ButtonStyle web = Kind(ButtonKind::Link);
  web.icon = IconDescriptor::FromVectorIcon(VectorIcon::OpenExternal);
  web.iconPlacement = 1;
  web.handCursor = true;
  Live(context, L"Web page", web, context.Place(area, 184, y, 120, 32));

  // A segmented choice.
  y += kExtraPitch;
  // The three segments share one style and are separate buttons. Each is 120 wide at a pitch of
  // 124, which leaves gaps of 4. Only the first one is checked.
  ButtonStyle segment = Kind(ButtonKind::Subtle);
  segment.accentWhenChecked = true;
  Live(context, L"Disk", segment, context.Place(area, 0, y, 120, 32)).SetChecked(true);
  Live(context, L"Drive letter", segment, context.Place(area, 124, y, 120, 32));
  Live(context, L"Image", segment, context.Place(area, 248, y, 120, 32));

  // The three focus cues: the live one has the keyboard focus.
  y += kExtraPitch;
  Veltkit::CVeltButton& focused = Live(context, L"Focus fill", Kind(ButtonKind::Standard),
                                       context.Place(area, 0, y, 120, 32));
  ButtonStyle ring = Kind(ButtonKind::Standard);
  ring.focusStyle = Veltkit::ButtonFocusStyle::AccentRing;
  // Only one window can hold the keyboard focus, so this cue and the next are painted by samples
  // with focus_cues set, while the first button takes the real focus.
  Sample(context, L"Accent ring", ring, context.Place(area, 128, y, 120, 32), ButtonDrawState::Normal, true);
  ButtonStyle dotted = Kind(ButtonKind::Standard);
  dotted.focusStyle = Veltkit::ButtonFocusStyle::FocusRect;
  Sample(context, L"Focus rectangle", dotted, context.Place(area, 256, y, 128, 32), ButtonDrawState::Normal, true);

  // The captures refer to the button objects, not to anything local to this function, so the
  // callback can run after it returns for as long as those buttons exist.
  context.page->AfterCreation([&focused, &open] {
    focused.SetFocus();
    PointAt(open);
  });
}

void PaintButtonNotes(HDC dc, const SectionContext& context, const RECT& area) {
  // Headings start at 0, 96, 192 and 288, and their height of 18 fits above the grid, which begins
  // at 20.
  for (int column = 0; column < 4; ++column) {
    DrawNote(dc, context, context.Place(area, column * kStateColumn, 0, kStateColumn, 18), kStateNames[column],
             DT_CENTER);
  }
  DrawNote(dc, context, context.Place(area, 0, kNoteTop, 384, kNoteHeight),
           L"The pointer-over and pressed columns are painted in that state. The pointer rests on \"Open image\", "
           L"\"Focus fill\" has the keyboard focus, \"Disk\" is the checked segment, \"Default\" the default button.");
}

}  // namespace

void AddButtonSections(std::vector<Section>& sections, int column) {
  // The height ends exactly with the note: 374 + 48 = 422 DIPs.
  sections.push_back({L"Buttons", column, kNoteTop + kNoteHeight, CreateButtons, PaintButtonNotes});
}

}  // namespace gallery
