/*
 * Checks that messages a control sends to its parent find their way back to the control's own
 * object. ReflectionDialog is built from a template in memory and binds its controls through
 * DDX_Control; the fixture shows it before each test and destroys it afterwards. The tests then
 * provoke owner drawing, measuring, colour and notify messages, and look at counters, answers and
 * captured pixels. Two cases use other parents: a container that forwards messages to the dialog,
 * and a framework host.
 */
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/framework_host.h"
#include "tests/support/window_harness.h"

namespace {

using qorvex::testing::DialogTemplate;

constexpr int kOwnerDrawButton = 1001;
constexpr int kVariableList = 1002;
constexpr int kColouredLabel = 1003;
constexpr int kNotifier = 1004;
constexpr int kPlainLabel = 1005;
// Both the child's reflecting map and the dialog's map use this code, so the two compete for one
// notification.
constexpr UINT kProbeCode = 0xFFFFFB00;

class DrawnButton : public CButton {
public:
  int drawn = 0;
  bool preSubclassed = false;
  void PreSubclassWindow() override { preSubclassed = true; }
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override {
    ++drawn;
    // Wraps the DC for the length of the call. The DC belongs to the sender and is not released
    // here.
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    dc->FillSolidRect(&drawItem->rcItem, RGB(255, 0, 0));
  }
};

class MeasuredList : public CListBox {
public:
  int measured = 0;
  // A list with variable heights asks once for each string added, so the counter follows the
  // number of items.
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override {
    ++measured;
    measureItem->itemHeight = 21;
  }
  // The list asks for its items to be drawn as well. These tests look only at heights, so nothing
  // is painted.
  void DrawItem(LPDRAWITEMSTRUCT) override {}
};

class ColouredLabel : public CStatic {
public:
  // Lives as long as the label, because the brush returned from CtlColor is used after the handler
  // has ended.
  CBrush brush{RGB(1, 2, 3)};

protected:
  afx_msg HBRUSH CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(RGB(9, 9, 9));
    return static_cast<HBRUSH>(brush);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColouredLabel, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A child that keeps its own notification when told to.
class NotifyingChild : public CWnd {
public:
  BOOL keepIt = FALSE;
  int reflected = 0;

protected:
  afx_msg BOOL OnReflected(NMHDR*, LRESULT* result) {
    ++reflected;
    *result = 5;
    // TRUE ends the notification at the control. FALSE lets it go on to the parent's map.
    return keepIt;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifyingChild, CWnd)
  ON_NOTIFY_REFLECT_EX(kProbeCode, OnReflected)
END_MESSAGE_MAP()

class ReflectionDialog : public CDialogEx {
public:
  DrawnButton button;
  MeasuredList list;
  ColouredLabel label;
  NotifyingChild notifier;
  int parentNotified = 0;

protected:
  void DoDataExchange(CDataExchange* exchange) override {
    CDialogEx::DoDataExchange(exchange);
    // Attaches the object to a window the template has already made, so the id must exist in the
    // template.
    DDX_Control(exchange, kOwnerDrawButton, button);
    DDX_Control(exchange, kVariableList, list);
    DDX_Control(exchange, kColouredLabel, label);
  }
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    // This child is not part of the template and needs the dialog's window as its parent, so it is
    // created here.
    notifier.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, kNotifier);
    return TRUE;
  }
  // With both handlers empty, Enter and Escape leave the dialog open. TearDown is what ends it.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnParentNotify(NMHDR*, LRESULT* result) {
    // The answer 9 differs from the child's 5, so the value that SendMessage returns tells who
    // spoke last.
    ++parentNotified;
    *result = 9;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectionDialog, CDialogEx)
  ON_NOTIFY(kProbeCode, kNotifier, OnParentNotify)
END_MESSAGE_MAP()

class ReflectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    dialogTemplate.Add(DialogTemplate::kButton, L"drawn", kOwnerDrawButton, WS_VISIBLE | BS_OWNERDRAW, 10, 10, 60, 20)
        .Add(DialogTemplate::kListBox, L"", kVariableList, WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 10, 40,
             80, 60)
        .Add(DialogTemplate::kStatic, L"label", kColouredLabel, WS_VISIBLE, 100, 10, 60, 12)
        .Add(DialogTemplate::kStatic, L"plain", kPlainLabel, WS_VISIBLE, 100, 30, 60, 12);
    // A failed assertion in SetUp keeps the test body from running on a dialog that does not
    // exist.
    ASSERT_TRUE(dialog.CreateIndirect(dialogTemplate.Get()));
    dialog.ShowWindow(SW_SHOW);
    dialog.UpdateWindow();
    qorvex::testing::PumpPending();
  }
  // Destroys the window while the control objects still exist. As members of the dialog they would
  // otherwise be gone before its base class is destroyed.
  void TearDown() override { dialog.DestroyWindow(); }

  DialogTemplate dialogTemplate{WS_POPUP | WS_CAPTION, 200, 120};
  ReflectionDialog dialog;
};

TEST_F(ReflectionTest, DdxControlSubclassesThroughPreSubclassWindow) {
  EXPECT_TRUE(dialog.button.preSubclassed);
  EXPECT_EQ(dialog.button.GetSafeHwnd(), ::GetDlgItem(dialog.GetSafeHwnd(), kOwnerDrawButton));
  EXPECT_EQ(CWnd::FromHandlePermanent(dialog.button.GetSafeHwnd()), &dialog.button);
}

TEST_F(ReflectionTest, SubclassDlgItemBindsByControlId) {
  CStatic label;
  ASSERT_TRUE(label.SubclassDlgItem(kPlainLabel, &dialog));
  EXPECT_EQ(label.GetSafeHwnd(), ::GetDlgItem(dialog.GetSafeHwnd(), kPlainLabel));
  CString text;
  label.GetWindowText(text);
  EXPECT_STREQ(text, L"plain");
  // The window already belongs to label, so a second object is refused. The next line fails for
  // another reason: the template has no control 4321.
  EXPECT_FALSE(CStatic().SubclassDlgItem(kPlainLabel, &dialog)) << "one object per window";
  EXPECT_FALSE(CStatic().SubclassDlgItem(4321, &dialog));
  // Lets go of the control, which otherwise would be destroyed along with label while the dialog
  // is still using it.
  label.UnsubclassWindow();
}

TEST_F(ReflectionTest, DrawItemReachesTheSubclassedButton) {
  dialog.button.Invalidate();
  dialog.button.UpdateWindow();
  EXPECT_GT(dialog.button.drawn, 0);
  // The button's painting is in the dialog's picture: the red it filled.
  CRect buttonRect;
  dialog.button.GetWindowRect(&buttonRect);
  // GetWindowRect gives screen coordinates, while the capture is addressed from the corner of the
  // client area.
  dialog.ScreenToClient(&buttonRect);
  const int drawnBefore = dialog.button.drawn;
  const auto capture = qorvex::testing::CaptureClient(dialog.GetSafeHwnd());
  ASSERT_FALSE(capture.empty());
  // Taking the capture makes the button draw once more, so the pixel checked next comes from
  // DrawItem.
  EXPECT_GT(dialog.button.drawn, drawnBefore);
  EXPECT_EQ(capture.At(buttonRect.CenterPoint().x, buttonRect.CenterPoint().y), RGB(255, 0, 0))
      << buttonRect.left << "," << buttonRect.top << " " << buttonRect.Width() << "x" << buttonRect.Height();
}

TEST_F(ReflectionTest, MeasureItemReachesTheSubclassedList) {
  dialog.list.AddString(L"one");
  dialog.list.AddString(L"two");
  EXPECT_EQ(dialog.list.measured, 2);
  EXPECT_EQ(dialog.list.GetItemHeight(1), 21);
}

// A container between the dialog and its controls that hands their
// owner-draw messages to the dialog, as a scrolled content host does.
class ForwardingContainer : public CWnd {
public:
  // Steps in before the base class can reflect these two messages to the control itself. The
  // dialog then receives them from a list that is not its direct child.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MEASUREITEM || message == WM_DRAWITEM) return GetParent()->SendMessage(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ReflectionTest, ForwardedMeasureItemFindsTheControlInsideAContainer) {
  ForwardingContainer container;
  ASSERT_TRUE(container.Create(AfxRegisterWndClass(0), L"", WS_VISIBLE, CRect(0, 0, 150, 100), &dialog, 1100));
  MeasuredList inner;
  ASSERT_TRUE(inner.Create(WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, CRect(0, 0, 100, 80), &container, 1101));
  inner.AddString(L"inside");
  // The request went from the list to the container, on to the dialog and back to inner, and was
  // answered exactly once.
  EXPECT_EQ(inner.measured, 1);
  EXPECT_EQ(inner.GetItemHeight(0), 21);
  inner.DestroyWindow();
  container.DestroyWindow();
}

TEST_F(ReflectionTest, CtlColorReflectedToTheControl) {
  HDC dc = ::GetDC(dialog.GetSafeHwnd());
  const LRESULT brush = ::SendMessageW(dialog.GetSafeHwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(dialog.label.GetSafeHwnd()));
  // The message is sent by hand with the dialog's DC. The label's brush as the answer and the text
  // colour left in that DC show that CtlColor ran.
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(dialog.label.brush));
  EXPECT_EQ(::GetTextColor(dc), RGB(9, 9, 9));
  ::ReleaseDC(dialog.GetSafeHwnd(), dc);
}

TEST_F(ReflectionTest, NotifyReflectExHidesOnlyWhatTheControlHandled) {
  ASSERT_NE(dialog.notifier.GetSafeHwnd(), nullptr);
  NMHDR header{dialog.notifier.GetSafeHwnd(), kNotifier, kProbeCode};
  dialog.notifier.keepIt = TRUE;
  // The child keeps the notification: its 5 is returned and the dialog's counter stays at 0.
  EXPECT_EQ(::SendMessageW(dialog.GetSafeHwnd(), WM_NOTIFY, kNotifier, reinterpret_cast<LPARAM>(&header)), 5);
  EXPECT_EQ(dialog.notifier.reflected, 1);
  EXPECT_EQ(dialog.parentNotified, 0);

  dialog.notifier.keepIt = FALSE;
  // Now both handlers run. The child writes 5 first, then the dialog replaces it with 9.
  EXPECT_EQ(::SendMessageW(dialog.GetSafeHwnd(), WM_NOTIFY, kNotifier, reinterpret_cast<LPARAM>(&header)), 9);
  EXPECT_EQ(dialog.notifier.reflected, 2);
  EXPECT_EQ(dialog.parentNotified, 1);
}

// A check box that draws itself on the custom-draw notification that
// common controls 6 send for buttons; the notification comes back to it
// from its parent.
class CustomDrawnCheckBox : public CButton {
public:
  int prePaints = 0;

protected:
  afx_msg BOOL OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(header);
    // Other drawing stages are declined, so they take the normal way through the parent.
    if (draw->dwDrawStage != CDDS_PREPAINT) return FALSE;
    ++prePaints;
    // Fills the area before CDRF_SKIPDEFAULT tells the button to leave out its own painting, which
    // would cover the colour.
    CDC::FromHandle(draw->hdc)->FillSolidRect(&draw->rc, RGB(0, 0, 200));
    *result = CDRF_SKIPDEFAULT;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CustomDrawnCheckBox, CButton)
  ON_NOTIFY_REFLECT_EX(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

TEST(ReflectionInAHost, ButtonCustomDrawReachesTheControl) {
  qorvex::testing::FrameworkHost host(200, 100);
  CustomDrawnCheckBox box;
  ASSERT_TRUE(box.Create(L"consent", WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 150, 40), &host, 7));
  box.Invalidate();
  box.UpdateWindow();
  EXPECT_GT(box.prePaints, 0);
  const auto capture = qorvex::testing::CaptureClient(host.GetSafeHwnd());
  ASSERT_FALSE(capture.empty());
  // The centre of the box: (10 + 150) / 2 = 80 and (10 + 40) / 2 = 25.
  EXPECT_EQ(capture.At(80, 25), RGB(0, 0, 200));
}

}  // namespace
