// What a screen reader gets from the bar: its IAccessible through
// AccessibleObjectFromWindow, and its events through a WinEvent hook.
#include <gtest/gtest.h>

#include <vector>

#include "controls/navbar/nav_bar.h"
#include "tests/controls/navbar/nav_bar_host.h"
#include "tests/controls/support/theme_scope.h"
#include "tests/support/window_harness.h"

namespace Veltkit {
namespace {

using qorvex::testing::PumpPending;
using veltkit_testing::kNavBarId;

// The interface asked for in SetUp. The cast to IAccessible* there is valid only because this id
// is the one requested.
const IID kAccessibleIid = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Builds the child argument that the IAccessible methods expect. Child ids count from 1, so the
// item at index 2 is Child(3), and CHILDID_SELF, which is 0, means the bar itself.
VARIANT Child(long id) {
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// Takes over the string and frees it, so the caller must not use it afterwards. The length comes
// from SysStringLen rather than from a terminator, and a null BSTR, which is a valid empty string,
// gives an empty result.
std::wstring Take(BSTR text) {
  std::wstring copy = text != nullptr ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  return copy;
}

class NavBarAccessibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host keeps a plain pointer to the bar. TearDown clears it, because bar_ is declared
    // after host_ and is therefore destroyed first.
    host_.bar = &bar_;
    ASSERT_TRUE(bar_.Create(RECT{0, 0, 200, 200}, &host_, kNavBarId, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    bar_.SetWindowText(L"Pages");
    veltkit_testing::AddThreePages(bar_);
    // Accessibility is switched on explicitly here; the last test in this fixture uses a second
    // bar without this call and expects no selection events.
    bar_.EnableAccessibility(true);
    PumpPending();
    void* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(bar_.GetSafeHwnd(), static_cast<DWORD>(OBJID_CLIENT), kAccessibleIid, &object),
              S_OK);
    accessible_ = static_cast<IAccessible*>(object);
  }
  void TearDown() override {
    // The pointer stays null when SetUp stops early, since TearDown runs after a failed SetUp too.
    // The reference is given back while the bar still exists.
    if (accessible_ != nullptr) accessible_->Release();
    host_.bar = nullptr;
  }
  // Reads the state bits of one child, checking both the result code and the variant type on the
  // way.
  long State(long child) {
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(accessible_->get_accState(Child(child), &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    return state.lVal;
  }
  // accHitTest works in screen coordinates, while ItemCentre gives a point in the bar's client
  // area.
  POINT ScreenCentre(int index) {
    POINT point = veltkit_testing::ItemCentre(bar_, index);
    ::ClientToScreen(bar_.GetSafeHwnd(), &point);
    return point;
  }

  veltkit_testing::ThemeScope theme_{ThemeMode::Light};
  veltkit_testing::NavHost host_;
  CVeltNavBar bar_;
  IAccessible* accessible_ = nullptr;
};

TEST_F(NavBarAccessibilityTest, NamesRolesAndCount) {
  long count = 0;
  ASSERT_EQ(accessible_->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 3);
  BSTR name = nullptr;
  ASSERT_EQ(accessible_->get_accName(Child(CHILDID_SELF), &name), S_OK);
  EXPECT_EQ(Take(name), L"Pages");
  ASSERT_EQ(accessible_->get_accName(Child(3), &name), S_OK);
  EXPECT_EQ(Take(name), L"Files");

  VARIANT role;
  VariantInit(&role);
  ASSERT_EQ(accessible_->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LIST);
  ASSERT_EQ(accessible_->get_accRole(Child(2), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LISTITEM);

  // A deliberately invalid non-null pointer, never dereferenced. It shows that get_accChild clears
  // the output even when it returns S_FALSE.
  IDispatch* dispatch = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(accessible_->get_accChild(Child(1), &dispatch), S_FALSE) << "items are simple elements";
  EXPECT_EQ(dispatch, nullptr);
}

// With three items the valid ids are 0 to 3, so 4 is the first one past the end.
TEST_F(NavBarAccessibilityTest, BadChildrenAreRefused) {
  BSTR name = nullptr;
  EXPECT_EQ(accessible_->get_accName(Child(4), &name), E_INVALIDARG);
  EXPECT_EQ(accessible_->get_accName(Child(-1), &name), E_INVALIDARG);
  // A variant of the wrong type must be refused by its type, before any value is read as an id.
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = nullptr;
  EXPECT_EQ(accessible_->get_accName(text, &name), E_INVALIDARG);
  VARIANT state;
  VariantInit(&state);
  EXPECT_EQ(accessible_->get_accState(Child(9), &state), E_INVALIDARG);
  EXPECT_EQ(accessible_->accDoDefaultAction(Child(4)), E_INVALIDARG);
  long left = 0, top = 0, width = 0, height = 0;
  EXPECT_EQ(accessible_->accLocation(&left, &top, &width, &height, Child(4)), E_INVALIDARG);
  EXPECT_EQ(accessible_->get_accName(Child(1), nullptr), E_POINTER);
}

TEST_F(NavBarAccessibilityTest, StatesFollowSelectionFocusAndEnabling) {
  // Item 1 is selected but not focused, because the bar has no keyboard focus yet. The disabled
  // item 2 reports only that it is unavailable, without the focusable and selectable bits.
  EXPECT_EQ(State(1), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED);
  EXPECT_EQ(State(2), STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(State(3), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE);
  EXPECT_EQ(State(CHILDID_SELF), STATE_SYSTEM_FOCUSABLE);

  VARIANT focus;
  VariantInit(&focus);
  // Without the focus the answer is S_FALSE and an empty variant. An empty selection, further
  // down, is reported with S_OK instead.
  EXPECT_EQ(accessible_->get_accFocus(&focus), S_FALSE);
  EXPECT_EQ(focus.vt, VT_EMPTY);
  bar_.SetFocus();
  ASSERT_EQ(accessible_->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 1);
  EXPECT_EQ(State(1), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
  EXPECT_EQ(State(CHILDID_SELF), STATE_SYSTEM_FOCUSABLE) << "the cursor, not the bar, has the focus";

  VARIANT selection;
  VariantInit(&selection);
  ASSERT_EQ(accessible_->get_accSelection(&selection), S_OK);
  EXPECT_EQ(selection.vt, VT_I4);
  EXPECT_EQ(selection.lVal, 1);
  // Only the selection goes away here.
  bar_.ClearSelection();
  ASSERT_EQ(accessible_->get_accSelection(&selection), S_OK);
  EXPECT_EQ(selection.vt, VT_EMPTY);

  // Disabling the whole bar makes an item unavailable that was selectable before.
  bar_.EnableWindow(FALSE);
  EXPECT_EQ(State(3), STATE_SYSTEM_UNAVAILABLE);
  bar_.EnableWindow(TRUE);
  bar_.ShowWindow(SW_HIDE);
  // Other bits may be set as well, so this and the following checks mask out the one they are
  // about.
  EXPECT_EQ(State(3) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);
  bar_.ShowWindow(SW_SHOW);
  bar_.MoveWindow(0, 0, 200, 60);  // item 2 now lies below the client area
  EXPECT_EQ(State(3) & STATE_SYSTEM_OFFSCREEN, STATE_SYSTEM_OFFSCREEN);
  EXPECT_EQ(State(1) & STATE_SYSTEM_OFFSCREEN, 0);
}

TEST_F(NavBarAccessibilityTest, LocationsAndHitTestsAreInScreenCoordinates) {
  RECT item{};
  bar_.GetItemRect(2, &item);
  ::MapWindowPoints(bar_.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  long left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(accessible_->accLocation(&left, &top, &width, &height, Child(3)), S_OK);
  EXPECT_EQ(left, item.left);
  EXPECT_EQ(top, item.top);
  EXPECT_EQ(width, item.right - item.left);
  EXPECT_EQ(height, item.bottom - item.top);
  RECT window{};
  ::GetWindowRect(bar_.GetSafeHwnd(), &window);
  ASSERT_EQ(accessible_->accLocation(&left, &top, &width, &height, Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ(left, window.left);
  EXPECT_EQ(width, 200);

  VARIANT hit;
  VariantInit(&hit);
  POINT centre = ScreenCentre(1);
  ASSERT_EQ(accessible_->accHitTest(centre.x, centre.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, 2) << "disabled items are hit too";
  // The three items end above y = 195 in a bar 200 high, so the point is inside the bar but on no
  // item.
  ASSERT_EQ(accessible_->accHitTest(window.left + 100, window.top + 195, &hit), S_OK);
  EXPECT_EQ(hit.lVal, CHILDID_SELF) << "below the items: the bar";
  // The bar is 200 wide, so x = 300 is outside it and the variant comes back empty.
  EXPECT_EQ(accessible_->accHitTest(window.left + 300, window.top + 10, &hit), S_FALSE);
  EXPECT_EQ(hit.vt, VT_EMPTY);
}

TEST_F(NavBarAccessibilityTest, TheDefaultActionSelectsLaterAndNotifies) {
  BSTR action = nullptr;
  ASSERT_EQ(accessible_->get_accDefaultAction(Child(3), &action), S_OK);
  EXPECT_EQ(Take(action), L"Select");
  EXPECT_EQ(accessible_->get_accDefaultAction(Child(CHILDID_SELF), &action), S_FALSE);
  // The string from the earlier call was freed by Take, so the output must have been reset to null
  // by this call.
  EXPECT_EQ(action, nullptr);
  EXPECT_EQ(accessible_->get_accDefaultAction(Child(2), &action), S_FALSE) << "disabled item";
  EXPECT_EQ(accessible_->accDoDefaultAction(Child(CHILDID_SELF)), S_FALSE);
  EXPECT_EQ(accessible_->accDoDefaultAction(Child(2)), S_FALSE);

  ASSERT_EQ(accessible_->accDoDefaultAction(Child(3)), S_OK);
  // The action is posted so that the calling screen reader does not wait for the selection and its
  // notification. Until messages are pumped, the old selection stands.
  EXPECT_EQ(bar_.GetSelectedIndex(), 0) << "posted, not done inside the call";
  PumpPending();
  EXPECT_EQ(bar_.GetSelectedIndex(), 2);
  EXPECT_EQ(::GetFocus(), bar_.GetSafeHwnd());
  ASSERT_EQ(host_.notices.size(), 1u);
  // Notices carry the ids of the pages, 7 and 9, not the indexes 0 and 2 or the child ids 1 and 3.
  EXPECT_EQ(host_.notices[0].oldId, 7);
  EXPECT_EQ(host_.notices[0].newId, 9);

  bar_.EnableWindow(FALSE);
  ::PostMessageW(bar_.GetSafeHwnd(), GetNavBarDefaultActionMessage(), 7, 0);
  PumpPending();
  EXPECT_EQ(bar_.GetSelectedIndex(), 2) << "a disabled bar ignores a late default action";
}

// Events of one window, as an out-of-context WinEvent hook sees them.
struct SeenEvent {
  DWORD event;
  LONG object;
  LONG child;
};
// A WinEvent callback has no parameter for user data, so the recorder in use reaches it through
// these globals. Only one recorder can therefore be active at a time.
std::vector<SeenEvent>* g_events = nullptr;
HWND g_watched = nullptr;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  // The hook covers the whole process, so events of other windows are dropped here.
  if (g_events != nullptr && window == g_watched) g_events->push_back({event, object, child});
}

// Records the events of one window for as long as the object lives. Out-of-context events arrive
// through the message loop of the thread that set the hook, so the list fills only while messages
// are pumped.
class WinEventRecorder {
 public:
  explicit WinEventRecorder(HWND watched) {
    g_events = &events;
    g_watched = watched;
    // The range from focus to selection-within also includes the selection event between them. It
    // is limited to this process but covers all of its threads.
    hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTIONWITHIN, nullptr, RecordEvent,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  ~WinEventRecorder() {
    // The hook is removed before the globals are cleared and the event list goes away.
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    g_events = nullptr;
    g_watched = nullptr;
  }
  bool ok() const { return hook_ != nullptr; }
  std::vector<SeenEvent> events;

 private:
  HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(NavBarAccessibilityTest, SelectionFocusAndClearingRaiseWinEvents) {
  WinEventRecorder recorder(bar_.GetSafeHwnd());
  ASSERT_TRUE(recorder.ok());
  bar_.SetFocus();
  // Pumping after each step lets its events arrive before the next step starts.
  PumpPending();
  bar_.SelectItem(2, false);
  PumpPending();
  bar_.ClearSelection();
  bar_.ClearSelection();  // nothing selected any more: no second event
  PumpPending();

  std::vector<SeenEvent> expected = {
      {EVENT_OBJECT_FOCUS, OBJID_CLIENT, 1},      // the bar took the focus, cursor on item 0
      {EVENT_OBJECT_SELECTION, OBJID_CLIENT, 3},  // item 2 selected
      {EVENT_OBJECT_FOCUS, OBJID_CLIENT, 3},      // and the cursor moved with it
      {EVENT_OBJECT_SELECTIONWITHIN, OBJID_CLIENT, CHILDID_SELF},
  };
  // Only the bar's own events of these kinds; the system may add its own
  // focus event for the window before ours.
  std::vector<SeenEvent> ours;
  for (const SeenEvent& seen : recorder.events) {
    if (seen.object == OBJID_CLIENT) ours.push_back(seen);
  }
  ASSERT_GE(ours.size(), expected.size());
  // Keeps only the last four events, so additional focus events from the system at the front do
  // not shift the comparison.
  ours.erase(ours.begin(), ours.end() - static_cast<long>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ours[i].event, expected[i].event) << i;
    EXPECT_EQ(ours[i].child, expected[i].child) << i;
  }
}

TEST_F(NavBarAccessibilityTest, WithoutAccessibilityTheBarRaisesNoEvents) {
  // EnableAccessibility is not called on this bar. It has its own control id because the fixture's
  // bar lives in the same host.
  CVeltNavBar quiet;
  ASSERT_TRUE(quiet.Create(RECT{0, 0, 200, 200}, &host_, kNavBarId + 1, WS_CHILD | WS_VISIBLE));
  veltkit_testing::AddThreePages(quiet);
  WinEventRecorder recorder(quiet.GetSafeHwnd());
  quiet.SelectItem(2, false);
  quiet.ClearSelection();
  PumpPending();
  // Focus events are not checked, since the system can raise those for a window by itself.
  for (const SeenEvent& seen : recorder.events) {
    EXPECT_NE(seen.event, static_cast<DWORD>(EVENT_OBJECT_SELECTION));
    EXPECT_NE(seen.event, static_cast<DWORD>(EVENT_OBJECT_SELECTIONWITHIN));
  }
}

}  // namespace
}  // namespace Veltkit
