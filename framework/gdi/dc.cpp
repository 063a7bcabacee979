/*
 * Wraps a Win32 device context so that drawing code can work with objects instead of raw handles.
 * Nearly every CDC method forwards to the GDI function on m_hDC, and the SelectObject overloads
 * turn the handle that was replaced back into a wrapper, so the caller can select it again. CDC
 * frees its handle with DeleteDC, while the paint, client and window variants obtain theirs from a
 * window and must give it back in another way. Their destructors therefore detach the handle
 * before the base destructor runs.
 */
#include "framework/gdi/dc.h"

#include "framework/core/temporary_objects.h"
#include "framework/window/wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() {
  // The derived destructors below run first and leave m_hDC null, so DeleteDC is not applied to a
  // handle that belongs to a window.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

// The same handle gives the same wrapper on one thread until AfxDeleteTemporaryObjects runs, so
// the pointer must not be stored beyond that. The wrapper is detached before it is deleted, which
// leaves the device context itself alive.
CDC* CDC::FromHandle(HDC handle) { return afx_detail::TemporaryFor<CDC>(handle); }

// A handle already held is overwritten, not deleted, so detach or delete it first. Null is refused
// and leaves the current handle in place.
BOOL CDC::Attach(HDC handle) {
  if (handle == nullptr) return FALSE;
  m_hDC = handle;
  return TRUE;
}

HDC CDC::Detach() {
  HDC handle = m_hDC;
  m_hDC = nullptr;
  return handle;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // The new context is made before the old one is deleted: a failure leaves this object as it was,
  // and dc may even be this object. A null dc gives a context compatible with the screen.
  HDC made = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
  if (made == nullptr) return FALSE;
  if (m_hDC != nullptr) ::DeleteDC(m_hDC);
  m_hDC = made;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
// Takes the number SaveDC returned, or a negative count back from the present: -1 restores the
// most recent save.
BOOL CDC::RestoreDC(int savedDC) { return ::RestoreDC(m_hDC, savedDC); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

BOOL CDC::IsPrinting() const {
  // A printer DC reports a raster printer or plotter technology.
  const int technology = ::GetDeviceCaps(m_hDC, TECHNOLOGY);
  return technology == DT_RASPRINTER || technology == DT_PLOTTER;
}

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

namespace {

// Folds the error value into null, so callers have one failure result to test and HGDI_ERROR is
// never wrapped as if it were an object. A null object changes nothing in the context.
HGDIOBJ SelectOrNull(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  HGDIOBJ previous = ::SelectObject(dc, object);
  return previous == HGDI_ERROR ? nullptr : previous;
}

}  // namespace

// Keep the returned pen and select it back before the new one is destroyed, since GDI objects must
// not be deleted while selected. The brush, font and bitmap overloads work in the same way.
CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(SelectOrNull(m_hDC, pen != nullptr ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(SelectOrNull(m_hDC, brush != nullptr ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(SelectOrNull(m_hDC, font != nullptr ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(SelectOrNull(m_hDC, bitmap != nullptr ? bitmap->m_hObject : nullptr)));
}
// Regions differ from the other overloads: GDI copies the region, so the caller may delete its own
// at once, and the result is the region's complexity, not a previous object. Null removes the
// clipping region.
int CDC::SelectObject(CRgn* region) {
  return ::SelectClipRgn(m_hDC, region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr);
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(SelectOrNull(m_hDC, object != nullptr ? object->m_hObject : nullptr));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return SelectOrNull(m_hDC, object); }

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// This setter and those that follow return the previous value, which the caller can pass back to
// restore the state.
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
UINT CDC::SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
COLORREF CDC::SetDCBrushColor(COLORREF color) { return ::SetDCBrushColor(m_hDC, color); }
COLORREF CDC::SetDCPenColor(COLORREF color) { return ::SetDCPenColor(m_hDC, color); }
int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
DWORD CDC::SetLayout(DWORD layout) { return ::SetLayout(m_hDC, layout); }
DWORD CDC::GetLayout() const { return ::GetLayout(m_hDC); }
int CDC::SetGraphicsMode(int mode) { return ::SetGraphicsMode(m_hDC, mode); }
int CDC::GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }

CPoint CDC::SetBrushOrg(int x, int y) {
  // The zero start value means that a failed call returns (0, 0), which can't be told from a real
  // origin there.
  POINT previous{};
  ::SetBrushOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::GetBrushOrg() const {
  POINT origin{};
  ::GetBrushOrgEx(m_hDC, &origin);
  return CPoint(origin);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::GetWindowOrg() const {
  POINT origin{};
  ::GetWindowOrgEx(m_hDC, &origin);
  return CPoint(origin);
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}
void CDC::LPtoDP(POINT* points, int count) const { ::LPtoDP(m_hDC, points, count); }
// A RECT is four LONGs laid out like two POINTs, top-left then bottom-right, hence the cast and
// the count of 2. Under a mapping that flips an axis the converted edges can come out in reverse
// order.
void CDC::LPtoDP(RECT* rect) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }
void CDC::DPtoLP(POINT* points, int count) const { ::DPtoLP(m_hDC, points, count); }
void CDC::DPtoLP(RECT* rect) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(rect), 2); }

int CDC::SelectClipRgn(CRgn* region) { return SelectObject(region); }
int CDC::SelectClipRgn(CRgn* region, int mode) {
  // A null region is accepted with RGN_COPY, which resets clipping; the other modes need a region.
  return ::ExtSelectClipRgn(m_hDC, region != nullptr ? static_cast<HRGN>(region->m_hObject) : nullptr, mode);
}
// This and ExcludeClipRect can only shrink the clipping region. To widen it again, restore a saved
// context or select another region.
int CDC::IntersectClipRect(int left, int top, int right, int bottom) { return ::IntersectClipRect(m_hDC, left, top, right, bottom); }
int CDC::IntersectClipRect(const RECT* rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) { return ::ExcludeClipRect(m_hDC, left, top, right, bottom); }
int CDC::ExcludeClipRect(const RECT* rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
int CDC::GetClipBox(RECT* rect) const { return ::GetClipBox(m_hDC, rect); }

CPoint CDC::GetCurrentPosition() const {
  POINT position{};
  ::GetCurrentPositionEx(m_hDC, &position);
  return CPoint(position);
}
CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return CPoint(previous);
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
// Draws from the current position up to, but not including, the end point, then makes that point
// the current position. Joined lines can thus follow one MoveTo.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }
// Leaves the figure open and does not use or move the current position; Polygon below joins the
// last point to the first and fills the inside.
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
// The count must be one more than a multiple of three: 4 points make one curve, 7 make two, since
// each further curve starts at the end of the one before.
BOOL CDC::PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, static_cast<DWORD>(count)); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
BOOL CDC::Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return ::RoundRect(m_hDC, left, top, right, bottom, ellipseWidth, ellipseHeight);
}
BOOL CDC::RoundRect(const RECT* rect, POINT ellipse) {
  return RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
}
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(const RECT* rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }

void CDC::FillRect(const RECT* rect, CBrush* brush) {
  // A null wrapper draws nothing, whereas the HBRUSH overload below passes its value on as it is,
  // which also allows a system colour index plus one cast to HBRUSH.
  if (brush != nullptr) ::FillRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}
void CDC::FillRect(const RECT* rect, HBRUSH brush) { ::FillRect(m_hDC, rect, brush); }
void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  if (brush != nullptr) ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(brush->m_hObject));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  // Opaque text output with no characters fills the rectangle with the background colour, so no
  // brush has to be created or freed. The old colour is put back for later text.
  const COLORREF previous = ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, previous);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // Converts a size to edges: x 10 with width 30 gives a right edge of 40, which is itself not
  // filled.
  const RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
  if (width <= 0 || height <= 0) return;
  // The four strips are one pixel thick. For x 10, y 20, width 5, height 4 they are 10,20,14,21
  // and 10,20,11,23 in the first colour, then 14,20,15,24 and 10,23,15,24 in the second. The first
  // two stop one pixel short, so the top-right and bottom-left corners take the second colour.
  const RECT top{x, y, x + width - 1, y + 1};
  const RECT leftEdge{x, y, x + 1, y + height - 1};
  const RECT rightEdge{x + width - 1, y, x + width, y + height};
  const RECT bottom{x, y + height - 1, x + width, y + height};
  FillSolidRect(&top, topLeft);
  FillSolidRect(&leftEdge, topLeft);
  FillSolidRect(&rightEdge, bottomRight);
  FillSolidRect(&bottom, bottomRight);
}

// Drawn by XOR, so a second call with the same rectangle erases the first; calls must come in
// pairs with unchanged coordinates.
void CDC::DrawFocusRect(const RECT* rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::DrawFrameControl(RECT* rect, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rect, type, state); }
BOOL CDC::DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  if (region == nullptr || brush == nullptr) return FALSE;
  return ::FillRgn(m_hDC, static_cast<HRGN>(region->m_hObject), static_cast<HBRUSH>(brush->m_hObject));
}
BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height) {
  if (region == nullptr || brush == nullptr) return FALSE;
  return ::FrameRgn(m_hDC, static_cast<HRGN>(region->m_hObject), static_cast<HBRUSH>(brush->m_hObject), width, height);
}
// Returns CLR_INVALID for a point outside the clipping region, so compare with that before using
// the value as a colour.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }

int CDC::DrawText(const wchar_t* text, int count, RECT* rect, UINT format) {
  // A count of -1 means the text ends at its null character. With DT_CALCRECT nothing is drawn and
  // the rectangle is resized to fit the text.
  return ::DrawTextW(m_hDC, text, count, rect, format);
}
int CDC::DrawText(const CString& text, RECT* rect, UINT format) {
  return ::DrawTextW(m_hDC, text.GetString(), text.GetLength(), rect, format);
}
BOOL CDC::TextOut(int x, int y, const wchar_t* text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, const wchar_t* text, UINT count, const int* widths) {
  return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, widths);
}
CSize CDC::GetTextExtent(const wchar_t* text, int count) const {
  SIZE size{};
  // Null text or a count of zero or less gives a size of 0 by 0; the -1 that DrawText accepts is
  // therefore not measured here.
  if (text != nullptr && count > 0) ::GetTextExtentPoint32W(m_hDC, text, count, &size);
  return CSize(size);
}
CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  // A null source suits raster operations that read no source, such as PATCOPY or BLACKNESS.
  return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, sourceX, sourceY,
                      sourceWidth, sourceHeight, rop);
}
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window != nullptr ? window->GetSafeHwnd() : nullptr) {
  // BeginPaint also validates the update region, so create this object just while handling
  // WM_PAINT. With no window nothing is attached and the destructor does nothing.
  if (m_hWnd != nullptr) Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  if (m_hWnd != nullptr) {
    // Detaching comes first so that the base destructor finds no handle to delete; EndPaint
    // releases the context recorded in m_ps.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
  }
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window != nullptr ? window->GetSafeHwnd() : nullptr) {
  // A null window yields the context of the whole screen, and the same null is passed to ReleaseDC
  // later.
  Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
  // A context from GetDC must go back through ReleaseDC, on the thread that obtained it. The test
  // skips this when GetDC failed or the handle was detached earlier.
  if (HDC dc = Detach()) ::ReleaseDC(m_hWnd, dc);
}

CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window != nullptr ? window->GetSafeHwnd() : nullptr) {
  // Covers the whole window with its frame and caption, with the origin at the window's top-left
  // corner, not that of the client area.
  Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
  if (HDC dc = Detach()) ::ReleaseDC(m_hWnd, dc);
}
