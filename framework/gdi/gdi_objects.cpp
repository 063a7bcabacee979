/*
 * Creates, queries and deletes GDI objects through one owned handle, m_hObject. The Create methods
 * pass the fresh Win32 handle to Attach, which turns a failed creation into FALSE and otherwise
 * replaces the object held so far. Deletion runs through DeleteObject, called by Attach and by the
 * destructor, and Detach is the way to take the handle out alive. The query methods check for a
 * missing handle first and then answer zero, FALSE or ERROR without calling GDI.
 */
#include "framework/gdi/gdi_objects.h"

#include <cwchar>

#include "framework/core/temporary_objects.h"
#include "framework/gdi/dc.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

// The class named in TemporaryFor decides the wrapper's type, here and in the derived FromHandle
// methods. The handle's real kind isn't checked, so call the one that matches it.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return afx_detail::TemporaryFor<CGdiObject>(handle); }

// Takes ownership of the handle. Null is refused before anything is deleted, so a Create that
// fails leaves the old object in place. The handle must differ from the one already held, because
// that one is deleted first.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (handle == nullptr) return FALSE;
  DeleteObject();
  m_hObject = handle;
  return TRUE;
}

// Ownership passes to the caller. With the member null, the destructor has nothing left to delete.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  // Detach clears the member before GDI is called, so this object never keeps a handle it has
  // tried to delete, whatever the result.
  const BOOL deleted = ::DeleteObject(Detach());
  return deleted;
}

int CGdiObject::GetObject(int size, void* buffer) const {
  return m_hObject != nullptr ? ::GetObjectW(m_hObject, size, buffer) : 0;
}

UINT CGdiObject::GetObjectType() const { return m_hObject != nullptr ? static_cast<UINT>(::GetObjectType(m_hObject)) : 0; }

BOOL CGdiObject::CreateStockObject(int index) {
  // Stock objects are never deleted; DeleteObject on one is a harmless no-op.
  return Attach(::GetStockObject(index));
}

// A constructor can't return the result of CreatePen, so after a failure the pen simply has a null
// handle, which GetSafeHandle shows.
CPen::CPen(int penStyle, int width, COLORREF color) { CreatePen(penStyle, width, color); }
CPen* CPen::FromHandle(HPEN handle) { return afx_detail::TemporaryFor<CPen>(handle); }
BOOL CPen::CreatePen(int penStyle, int width, COLORREF color) { return Attach(::CreatePen(penStyle, width, color)); }
BOOL CPen::CreatePenIndirect(const LOGPEN* logPen) { return Attach(::CreatePenIndirect(logPen)); }
int CPen::GetLogPen(LOGPEN* logPen) const { return GetObject(sizeof(LOGPEN), logPen); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return afx_detail::TemporaryFor<CBrush>(handle); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CBrush::CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush) { return Attach(::CreateBrushIndirect(logBrush)); }
int CBrush::GetLogBrush(LOGBRUSH* logBrush) const { return GetObject(sizeof(LOGBRUSH), logBrush); }

CFont* CFont::FromHandle(HFONT handle) { return afx_detail::TemporaryFor<CFont>(handle); }
BOOL CFont::CreateFontIndirect(const LOGFONTW* logFont) { return Attach(::CreateFontIndirectW(logFont)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const wchar_t* faceName) {
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const wchar_t* faceName, CDC* dc) {
  HDC screen = nullptr;
  HDC target = dc != nullptr ? dc->GetSafeHdc() : nullptr;
  // screen is set only when the DC is borrowed here, so the release below never touches a DC that
  // belongs to the caller.
  if (target == nullptr) target = screen = ::GetDC(nullptr);
  LOGFONTW logFont{};
  // Zero would mean ANSI_CHARSET, so the zeroed structure needs this set explicitly.
  logFont.lfCharSet = DEFAULT_CHARSET;
  // Names longer than 31 characters are cut to leave room for the terminator. A null name leaves
  // the field empty, and GDI picks a face from the other attributes.
  if (faceName != nullptr) ::wcsncpy_s(logFont.lfFaceName, LF_FACESIZE, faceName, _TRUNCATE);
  // Tenths of a point at the device's vertical resolution, as a character height.
  const int dpi = target != nullptr ? ::GetDeviceCaps(target, LOGPIXELSY) : 96;
  // There are 72 points to an inch, hence 720 tenths. At 96 dpi a size of 90 (9 points) gives 90 *
  // 96 / 720 = 12, stored as -12, because a positive height would mean the whole cell including
  // internal leading.
  logFont.lfHeight = -::MulDiv(pointSizeTenths, dpi, 720);
  if (screen != nullptr) ::ReleaseDC(nullptr, screen);
  return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONTW* logFont) const { return GetObject(sizeof(LOGFONTW), logFont); }

CBitmap* CBitmap::FromHandle(HBITMAP handle) { return afx_detail::TemporaryFor<CBitmap>(handle); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

// The bitmap takes the colour format of the DC. A new memory DC has a monochrome bitmap selected,
// so pass a window or screen DC to get a colour one.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  HDC source = dc != nullptr ? dc->GetSafeHdc() : nullptr;
  return source != nullptr ? Attach(::CreateCompatibleBitmap(source, width, height)) : FALSE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }

// Reports the optional size stored with SetBitmapDimensionEx, not the pixels, and stays 0 by 0 if
// none was stored. GetBitmap gives the width and height in pixels.
CSize CBitmap::GetBitmapDimension() const {
  SIZE size{};
  if (m_hObject != nullptr) ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
  return CSize(size);
}

CRgn* CRgn::FromHandle(HRGN handle) { return afx_detail::TemporaryFor<CRgn>(handle); }
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) { return Attach(::CreateRectRgn(left, top, right, bottom)); }
BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) { return rect != nullptr ? Attach(::CreateRectRgnIndirect(rect)) : FALSE; }
BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return Attach(::CreateRoundRectRgn(left, top, right, bottom, ellipseWidth, ellipseHeight));
}
BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) { return Attach(::CreateEllipticRgn(left, top, right, bottom)); }
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return Attach(::CreatePolygonRgn(points, count, fillMode));
}
// Reshapes the existing region and keeps its handle, whereas CreateRectRgn replaces it. Without a
// region nothing happens.
void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  if (m_hObject != nullptr) ::SetRectRgn(static_cast<HRGN>(m_hObject), left, top, right, bottom);
}
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // GDI writes into an existing destination and doesn't create one. b may be null because RGN_COPY
  // reads only the first source.
  if (m_hObject == nullptr || a == nullptr) return ERROR;
  return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(a->m_hObject),
                      b != nullptr ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}
// The destination must have been created first, for example as an empty rectangle, or the result
// is ERROR.
int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
// The right and bottom edges are outside: a region made from 0, 0, 10, 10 contains (9, 9) but not
// (10, 10).
BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject != nullptr && ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
BOOL CRgn::PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
// Without a region the rectangle is left untouched, so check for ERROR before reading it.
int CRgn::GetRgnBox(RECT* rect) const { return m_hObject != nullptr ? ::GetRgnBox(static_cast<HRGN>(m_hObject), rect) : ERROR; }
int CRgn::OffsetRgn(int dx, int dy) { return m_hObject != nullptr ? ::OffsetRgn(static_cast<HRGN>(m_hObject), dx, dy) : ERROR; }
