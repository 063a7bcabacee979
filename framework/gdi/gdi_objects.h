// Owners of GDI objects: each deletes its handle when it goes away, unless the
// handle was lent to it with FromHandle or taken back with Detach.
#pragma once

#include "framework/core/object.h"
#include "framework/core/types.h"

// Declares a common owner for GDI handles and one thin class for each kind. The base holds the
// handle and all the lifetime rules, while the derived classes add creation, typed access and
// queries and have no data of their own. An object starts empty, gets its handle from a Create
// method or Attach, and may be given a new one at any time, which deletes the old.
class CDC;

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
public:
  CGdiObject() = default;
  ~CGdiObject() override;
  // A copy would hold the same handle and delete it a second time, so pass these objects by
  // pointer or reference.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Null means empty. Assigning here directly bypasses Attach, so the previous object would not be
  // deleted.
  HGDIOBJ m_hObject = nullptr;

  static CGdiObject* FromHandle(HGDIOBJ handle);
  HGDIOBJ GetSafeHandle() const noexcept { return m_hObject; }
  operator HGDIOBJ() const noexcept { return m_hObject; }
  // Returns FALSE for null and then keeps the current object.
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  // Returns FALSE when there was nothing to delete. The object is empty afterwards and can be used
  // for another Create.
  BOOL DeleteObject();
  // Fills the buffer with the structure that fits the object's kind and returns the bytes written,
  // or 0 without a handle.
  int GetObject(int size, void* buffer) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int index);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
public:
  CPen() = default;
  CPen(int penStyle, int width, COLORREF color);
  static CPen* FromHandle(HPEN handle);
  BOOL CreatePen(int penStyle, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* logPen);
  // The cast isn't checked at run time, and the inherited Attach takes any HGDIOBJ, so attach only
  // pens here. The same holds for the other typed conversions below.
  operator HPEN() const noexcept { return static_cast<HPEN>(m_hObject); }
  int GetLogPen(LOGPEN* logPen) const;
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  static CBrush* FromHandle(HBRUSH handle);
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateSysColorBrush(int index);
  BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
  operator HBRUSH() const noexcept { return static_cast<HBRUSH>(m_hObject); }
  int GetLogBrush(LOGBRUSH* logBrush) const;
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
public:
  static CFont* FromHandle(HFONT handle);
  BOOL CreateFontIndirect(const LOGFONTW* logFont);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, const wchar_t* faceName);
  // The size is in tenths of a point, so 105 means 10.5 points. Without a DC the screen's
  // resolution is used, so pass the printer's DC for a font meant for paper.
  BOOL CreatePointFont(int pointSizeTenths, const wchar_t* faceName, CDC* dc = nullptr);
  operator HFONT() const noexcept { return static_cast<HFONT>(m_hObject); }
  int GetLogFont(LOGFONTW* logFont) const;
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
public:
  static CBitmap* FromHandle(HBITMAP handle);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // Returns FALSE, and keeps the present bitmap, when the DC is null or has no handle.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  operator HBITMAP() const noexcept { return static_cast<HBITMAP>(m_hObject); }
  int GetBitmap(BITMAP* bitmap) const;
  CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
public:
  static CRgn* FromHandle(HRGN handle);
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* rect);
  BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  void SetRectRgn(int left, int top, int right, int bottom);
  // Combines a and b into this region (which must exist); returns the region
  // type (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  // Copies the shape into this region's own handle, so the two regions stay independent
  // afterwards.
  int CopyRgn(const CRgn* source);
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const;
  int GetRgnBox(RECT* rect) const;
  int OffsetRgn(int dx, int dy);
  operator HRGN() const noexcept { return static_cast<HRGN>(m_hObject); }
};
