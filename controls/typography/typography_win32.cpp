/*
 * Reads the system's font settings and makes the GDI fonts of the type ramp, keeping them for
 * reuse. FontFor takes the lock, turns style and DPI into a height and a weight, resolves the face
 * on first need, and searches the cache before it creates a font. The resolved face and the cache
 * are shared between callers, so they are touched only under lock_. GetMessageFont stands apart:
 * it fills the caller's LOGFONT and leaves the cache alone.
 */
#include <utility>

#include "controls/system/dpi.h"
#include "controls/system/installed_fonts.h"
#include "controls/typography/typography.h"

namespace Veltkit {
namespace {

static_assert(sizeof(NONCLIENTMETRICSW) == 504, "NONCLIENTMETRICSW with the padded border is 504 bytes");

bool ReadNonClientMetrics(NONCLIENTMETRICSW* metrics) {
  *metrics = NONCLIENTMETRICSW{};
  // Windows tells the versions of this structure apart by cbSize, so it must be set before the
  // call.
  metrics->cbSize = sizeof(*metrics);
  return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(*metrics), metrics, 0) != FALSE;
}

std::wstring MessageFontFace() {
  NONCLIENTMETRICSW metrics;
  if (!ReadNonClientMetrics(&metrics)) return {};
  return FaceFromBuffer(metrics.lfMessageFont.lfFaceName);
}

std::wstring DefaultGuiFontFace() {
  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  LOGFONTW font{};
  if (stock == nullptr || GetObjectW(stock, sizeof(font), &font) == 0) return {};
  return FaceFromBuffer(font.lfFaceName);
}

constexpr const wchar_t* kVariableTextFace = L"Segoe UI Variable Text";

}  // namespace

bool GetMessageFont(LOGFONTW* font, int dpi) {
  if (font == nullptr) return false;
  NONCLIENTMETRICSW metrics;
  if (!ReadNonClientMetrics(&metrics)) return false;
  if (metrics.lfMessageFont.lfHeight == 0 || FaceFromBuffer(metrics.lfMessageFont.lfFaceName).empty()) return false;
  *font = metrics.lfMessageFont;
  // The metrics are expressed at the system DPI.
  const int system_dpi = static_cast<int>(GetSystemDpi());
  // A height of -12 at a system DPI of 96 becomes -18 for 144; the sign survives, so it stays a
  // character height.
  font->lfHeight = MulDiv(font->lfHeight, dpi == 0 ? USER_DEFAULT_SCREEN_DPI : dpi,
                          system_dpi == 0 ? USER_DEFAULT_SCREEN_DPI : system_dpi);
  if (IsFontInstalled(kVariableTextFace)) lstrcpynW(font->lfFaceName, kVariableTextFace, LF_FACESIZE);
  return font->lfHeight != 0;
}

TypographyService& TypographyService::Instance() {
  static TypographyService service(DefaultTypeRamp());
  return service;
}

HFONT TypographyService::GetFont(TextStyle style, UINT dpi) { return Instance().FontFor(style, dpi); }

TypographyService::TypographyService(TypeRamp ramp) : ramp_(std::move(ramp)) {}

// The caller must hold lock_, which is not recursive and so must not be taken again here.
const std::wstring& TypographyService::ResolvedFaceLocked() {
  if (!face_resolved_) {
    face_name_ = ResolveFaceName(
        ramp_.families, [](const std::wstring& family) { return IsFontInstalled(family); }, MessageFontFace(),
        DefaultGuiFontFace());
    face_resolved_ = true;
  }
  return face_name_;
}

std::wstring TypographyService::FaceName() {
  std::lock_guard<std::mutex> guard(lock_);
  return ResolvedFaceLocked();
}

HFONT TypographyService::FontFor(TextStyle style, UINT dpi) {
  std::lock_guard<std::mutex> guard(lock_);
  const TypeSize type = GetTypeSize(ramp_, style);
  LOGFONTW request{};
  request.lfHeight = LogFontHeight(type.size, dpi);
  request.lfWeight = type.weight;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfQuality = ramp_.quality;
  lstrcpynW(request.lfFaceName, ResolvedFaceLocked().c_str(), LF_FACESIZE);

  // The face never changes once resolved, so height and weight name a font.
  for (const CachedFont& cached : cache_) {
    // BodyStrong at 192 DPI and Title at 96 DPI both come to height -28 and weight 600, so they
    // share one handle.
    if (cached.height == request.lfHeight && cached.weight == request.lfWeight) return cached.font;
  }
  HFONT font = CreateFontIndirectW(&request);
  if (font == nullptr) return nullptr;  // not cached: a later call tries anew
  cache_.push_back({request.lfHeight, request.lfWeight, font});
  return font;
}

}  // namespace Veltkit
