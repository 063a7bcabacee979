/*
 * Checks that a CWnd object is already attached to its handle while CreateWindowEx is still
 * running. The classes note their state from inside message handlers, and the tests read these
 * notes once creation has returned.
 */
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/window_harness.h"

namespace {

// Records which messages reached the object and whether the object already
// held the window then.
class CreationProbe : public CWnd {
public:
  UINT firstMessage = 0;
  bool boundAtFirstMessage = false;
  bool createSeen = false;
  bool boundAtCreate = false;
  bool preSubclassed = false;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Zero means that nothing has been recorded yet, so later messages leave the first note alone.
    if (firstMessage == 0) {
      firstMessage = message;
      // FromHandlePermanent finds only objects attached to a handle and makes no temporary one, so
      // equality shows that this very object is bound.
      boundAtFirstMessage = CWnd::FromHandlePermanent(m_hWnd) == this;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

protected:
  void PreSubclassWindow() override { preSubclassed = true; }
  afx_msg int OnCreate(LPCREATESTRUCT createStruct) {
    createSeen = true;
    boundAtCreate = CWnd::FromHandlePermanent(m_hWnd) == this && createStruct != nullptr;
    return CWnd::OnCreate(createStruct);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreationProbe, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(CreationHook, ObjectIsBoundBeforeTheFirstMessage) {
  CreationProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr));
  // Makes sure that a message arrived at all before the notes about it are judged.
  EXPECT_NE(probe.firstMessage, 0u);
  EXPECT_TRUE(probe.boundAtFirstMessage);
  EXPECT_TRUE(probe.preSubclassed) << "PreSubclassWindow also runs for windows the object creates";
  EXPECT_TRUE(probe.createSeen);
  EXPECT_TRUE(probe.boundAtCreate);
  EXPECT_TRUE(probe.DestroyWindow());
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
}

// An owner-drawn combo box asks its parent for the item height while
// CreateWindowEx is still running; reflection brings it back to the object.
class MeasuredCombo : public CComboBox {
public:
  int measured = 0;
  bool hadWindowWhenMeasured = false;
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override {
    ++measured;
    hadWindowWhenMeasured = m_hWnd != nullptr;
    // An unusual height, read back at the end of the test to show that the answer given here
    // reached the control.
    measureItem->itemHeight = 33;
  }
};

TEST(CreationHook, MeasureItemDuringCreationReachesTheControl) {
  CreationProbe parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                              nullptr));
  // Declared after the parent, so it is destroyed before it.
  MeasuredCombo combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                           CRect(10, 10, 200, 200), &parent, 500));
  EXPECT_GT(combo.measured, 0);
  EXPECT_TRUE(combo.hadWindowWhenMeasured);
  EXPECT_EQ(combo.GetItemHeight(0), 33);
}

}  // namespace
