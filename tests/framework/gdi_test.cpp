/*
 * Draws through the framework's device context wrappers and reads the result back as single
 * pixels. The CDCDrawing tests use a memory bitmap held by MemoryCanvas, so nothing on the screen
 * can disturb them. The paint test needs a real window instead: it shows one, lets the messages
 * run and captures the picture. The cursor test compares cursor handles inside and after a
 * CWaitCursor scope.
 */
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/window_harness.h"

namespace {

class MemoryCanvas {
public:
  MemoryCanvas(int width, int height) {
    CClientDC screen(nullptr);
    dc.CreateCompatibleDC(&screen);
    // The bitmap takes its format from the screen DC. A new memory DC holds a monochrome bitmap,
    // and one made compatible with that would lose the colours the tests read back.
    bitmap.CreateCompatibleBitmap(&screen, width, height);
    previous = dc.SelectObject(&bitmap);
  }
  // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back before
  // the members are destroyed.
  ~MemoryCanvas() { dc.SelectObject(previous); }
  CDC dc;
  CBitmap bitmap;
  CBitmap* previous = nullptr;
};

TEST(CDCDrawing, SolidFillAndThreeDFrame) {
  MemoryCanvas canvas(20, 10);
  CRect all(0, 0, 20, 10);
  canvas.dc.FillSolidRect(&all, RGB(255, 255, 255));
  // The first colour goes to the top and left edges, the second to the bottom and right. On a 20
  // by 10 canvas the last column is x = 19 and the last row y = 9.
  canvas.dc.Draw3dRect(&all, RGB(0, 0, 255), RGB(0, 255, 0));
  EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(10, 0), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(0, 5), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(19, 5), RGB(0, 255, 0));
  EXPECT_EQ(canvas.dc.GetPixel(10, 9), RGB(0, 255, 0));
  EXPECT_EQ(canvas.dc.GetPixel(10, 5), RGB(255, 255, 255));
  ASSERT_NE(canvas.previous, nullptr) << "SelectObject hands back the bitmap it replaced";
}

TEST(CDCDrawing, SelectedObjectsComeBackAndStatesRestore) {
  MemoryCanvas canvas(8, 8);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  CPen* oldPen = canvas.dc.SelectObject(&pen);
  CBrush* oldBrush = canvas.dc.SelectObject(&brush);
  // Pen and brush are already selected here, so RestoreDC takes back the text colour but leaves
  // both in place for the final checks.
  const int saved = canvas.dc.SaveDC();
  canvas.dc.SetTextColor(RGB(1, 2, 3));
  canvas.dc.Rectangle(0, 0, 8, 8);
  canvas.dc.RestoreDC(saved);
  EXPECT_NE(canvas.dc.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(canvas.dc.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(4, 4), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.SelectObject(oldPen)->m_hObject, pen.m_hObject);
  EXPECT_EQ(canvas.dc.SelectObject(oldBrush)->m_hObject, brush.m_hObject);
}

TEST(CDCDrawing, FontTextExtentAndRegions) {
  MemoryCanvas canvas(50, 20);
  LOGFONTW logFont{};
  logFont.lfHeight = -14;
  wcscpy_s(logFont.lfFaceName, L"Tahoma");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&logFont));
  LOGFONTW readBack{};
  EXPECT_GT(font.GetLogFont(&readBack), 0);
  EXPECT_EQ(readBack.lfHeight, -14);
  canvas.dc.SelectObject(&font);
  EXPECT_GT(canvas.dc.GetTextExtent(CString(L"Wide text")).cx, canvas.dc.GetTextExtent(L"i", 1).cx);
  // Takes the font out of the DC, because font is destroyed before canvas.
  canvas.dc.SelectStockObject(SYSTEM_FONT);

  CRgn a, b, both;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(5, 5, 20, 20);
  both.CreateRectRgn(0, 0, 0, 0);
  // The overlap is one square from 5 up to but not including 10, hence SIMPLEREGION.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
  EXPECT_TRUE(both.PtInRegion(7, 7));
  EXPECT_FALSE(both.PtInRegion(2, 2));
}

// A window that paints through CPaintDC; its picture is read back from the screen.
class PaintedWindow : public CWnd {
protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 128, 0));
  }
  // TRUE reports the background as erased, so the green can come only from OnPaint.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintedWindow, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(CPaintDCPainting, WindowPaintsThroughItsHandler) {
  PaintedWindow window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"painted", WS_POPUP | WS_VISIBLE, 50, 50, 60, 40, nullptr, nullptr));
  window.UpdateWindow();
  qorvex::testing::PumpPending();
  const auto capture = qorvex::testing::CaptureVisible(window.GetSafeHwnd());
  ASSERT_FALSE(capture.empty());
  EXPECT_EQ(capture.At(30, 20), RGB(0, 128, 0));
  EXPECT_EQ(::GetUpdateRect(window.GetSafeHwnd(), nullptr, FALSE), FALSE) << "EndPaint validated the window";
}

}  // namespace

namespace {

TEST(CWaitCursorScope, ShowsTheWaitCursorAndRestoresThePrevious) {
  HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
  ::SetCursor(arrow);
  {
    CWaitCursor wait;
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
  }
  EXPECT_EQ(::GetCursor(), arrow);
}

}  // namespace
