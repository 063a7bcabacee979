// The system's icon font: which face is used, and whether it has a glyph.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "controls/system/installed_fonts.h"
#include "framework/gdi/dc.h"

namespace Veltkit {

// The first installed of "Segoe Fluent Icons" and "Segoe MDL2 Assets", else
// "Segoe UI Symbol"; chosen on first call (on the UI thread) and kept.  The
// system-facts table may name another face.
const std::wstring& GetIconFontFace();
// The face of caption-button glyphs: "Segoe MDL2 Assets" when installed,
// else the icon-font face; chosen once and kept.
const std::wstring& GetCaptionGlyphFace();

// Whether an installed face has a glyph for the code point.  Answers are
// cached for the process (a font installed later is not noticed); faces
// compare case-sensitively.  False for names longer than 31 characters.
bool HasGlyph(const wchar_t* face, std::uint16_t code_point);
inline bool HasGlyph(const std::wstring& face, std::uint16_t code_point) { return HasGlyph(face.c_str(), code_point); }

// The information bar's accessors: the icon-font face, and the drawer of a
// glyph the face lacks (none is ever installed, so it is empty).
std::wstring CopyIconFontFace();
using MissingGlyphDrawer = bool (*)(CDC* dc, const RECT* rect, std::uint16_t code_point, COLORREF color,
                                    std::int32_t dpi, bool enabled);
MissingGlyphDrawer GetMissingGlyphDrawer();

namespace internal {
std::wstring ChooseIconFontFace(const std::function<bool(const wchar_t*)>& installed);
std::wstring ChooseCaptionGlyphFace(const std::function<bool(const wchar_t*)>& installed,
                                    const std::wstring& icon_face);
// The uncached probe behind HasGlyph.
bool ProbeGlyph(const wchar_t* face, std::uint16_t code_point);
}  // namespace internal

}  // namespace Veltkit
