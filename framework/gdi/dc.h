// Device contexts: CDC wraps an HDC (owned when made with CreateCompatibleDC),
// CPaintDC pairs BeginPaint with EndPaint, CClientDC and CWindowDC pair GetDC
// and GetWindowDC with ReleaseDC.
#pragma once

#include "framework/core/object.h"
#include "framework/core/string.h"
#include "framework/core/types.h"
#include "framework/gdi/gdi_objects.h"

// Gives C++ callers the Win32 device-context functions as methods that work through one handle,
// m_hDC, which starts out null. A CDC receives its handle from Attach or CreateCompatibleDC, while
// the paint, client and window variants take a window in their constructors and give the DC back
// in their destructors, so their scope sets how long the DC is held. Pens, brushes, fonts and
// bitmaps travel in and out as the wrappers from gdi_objects.h. A caller that selects its own
// object keeps the returned previous one and selects it back before its own is deleted.
class CWnd;

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
public:
  CDC() = default;
  ~CDC() override;
  // Copying is forbidden because two wrappers holding the same HDC could both end it in their
  // destructors.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;

  static CDC* FromHandle(HDC handle);
  HDC GetSafeHdc() const noexcept { return m_hDC; }
  // Lets a CDC be passed straight to a Win32 function. The conversion hands over the bare handle
  // and no ownership, and gives null while nothing is attached.
  operator HDC() const noexcept { return m_hDC; }
  BOOL Attach(HDC handle);
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  int SaveDC();
  // Takes the number SaveDC returned. Win32 also accepts a negative number counted back from the
  // latest save, so -1 undoes one SaveDC.
  BOOL RestoreDC(int savedDC);
  int GetDeviceCaps(int index) const;
  BOOL IsPrinting() const;

  CGdiObject* SelectStockObject(int index);
  // The static type of the argument picks the overload and with it the type of the result, so
  // selecting a CPen* gives back a CPen* that can be selected again later without a cast.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Returns an int, unlike its neighbours, because Win32 answers the selection of a region with
  // its complexity and not with a previous object.
  int SelectObject(CRgn* region);
  CGdiObject* SelectObject(CGdiObject* object);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetPolyFillMode(int mode);
  int SetStretchBltMode(int mode);
  COLORREF SetDCBrushColor(COLORREF color);
  COLORREF SetDCPenColor(COLORREF color);
  int SetMapMode(int mode);
  int GetMapMode() const;
  DWORD SetLayout(DWORD layout);
  DWORD GetLayout() const;
  int SetGraphicsMode(int mode);
  int GetGraphicsMode() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint GetBrushOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint GetWindowOrg() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const;
  void LPtoDP(POINT* points, int count = 1) const;
  void LPtoDP(RECT* rect) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void DPtoLP(RECT* rect) const;

  int SelectClipRgn(CRgn* region);
  int SelectClipRgn(CRgn* region, int mode);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const RECT* rect);
  int GetClipBox(RECT* rect) const;

  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point);
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point);
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyBezier(const POINT* points, int count);
  // The last two arguments are edges, not sizes. A shape starting at x 10 and 20 wide has left 10
  // and right 30, whereas FillSolidRect, Draw3dRect and the Blt methods would take 10 and 20.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* rect);
  BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  BOOL RoundRect(const RECT* rect, POINT ellipse);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const RECT* rect);

  void FillRect(const RECT* rect, CBrush* brush);
  void FillRect(const RECT* rect, HBRUSH brush);
  void FrameRect(const RECT* rect, CBrush* brush);
  // Fills with a plain colour (through ExtTextOut, so the DC's brush stays);
  // the background colour is left as it was.
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int width, int height, COLORREF color);
  // A one-pixel frame: top and left in one colour, bottom and right in the other.
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(const RECT* rect);
  BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF color);

  // The rectangle isn't const because DT_CALCRECT makes Win32 write the measured size back into
  // it.
  int DrawText(const wchar_t* text, int count, RECT* rect, UINT format);
  int DrawText(const CString& text, RECT* rect, UINT format);
  BOOL TextOut(int x, int y, const wchar_t* text, int count);
  BOOL TextOut(int x, int y, const CString& text);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count, const int* widths);
  CSize GetTextExtent(const wchar_t* text, int count) const;
  CSize GetTextExtent(const CString& text) const;
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const;

  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  // Holds what BeginPaint reports, including the area to repaint. EndPaint needs the same
  // structure, so it must live as long as the object.
  PAINTSTRUCT m_ps{};

protected:
  // Kept because EndPaint takes the window too. The destructor of this class runs before ~CDC, so
  // the handle and m_ps are still there when painting ends.
  HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

protected:
  // ReleaseDC needs the window the DC came from as well as the DC, so it is remembered from
  // construction to destruction.
  HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
  explicit CWindowDC(CWnd* window);
  ~CWindowDC() override;

protected:
  HWND m_hWnd = nullptr;
};
