/*
 * Picks the icon fonts to use and answers whether a font has a given character. Each face is
 * chosen on first use and then kept, so a font installed later does not change the choice.
 * HasGlyph answers from a cache shared by all threads and calls ProbeGlyph on a miss.
 */
#include "controls/icons/icon_font.h"

#include <map>
#include <mutex>
#include <utility>

#include "controls/drawing/dc_guards.h"
#include "controls/system/system_facts.h"

namespace Veltkit {
namespace {

// (face, code point) -> has glyph; built empty at program start, never
// shrinks.
struct GlyphCache {
  // Guards answers; HasGlyph holds it from the search to the insertion.
  std::mutex lock;
  std::map<std::pair<std::wstring, std::uint16_t>, bool> answers;
};
GlyphCache g_glyph_cache;

bool Installed(const wchar_t* face) { return IsFontInstalled(face); }

}  // namespace

namespace internal {

// Tries the faces in order of preference; the last resort is returned without asking whether it is
// installed.
std::wstring ChooseIconFontFace(const std::function<bool(const wchar_t*)>& installed) {
  for (const wchar_t* face : {L"Segoe Fluent Icons", L"Segoe MDL2 Assets"}) {
    if (installed(face)) return face;
  }
  return L"Segoe UI Symbol";
}

std::wstring ChooseCaptionGlyphFace(const std::function<bool(const wchar_t*)>& installed,
                                    const std::wstring& icon_face) {
  // Prefers this face even when the icon face is Segoe Fluent Icons, and takes the icon face only
  // where it is absent.
  return installed(L"Segoe MDL2 Assets") ? std::wstring(L"Segoe MDL2 Assets") : icon_face;
}

bool ProbeGlyph(const wchar_t* face, std::uint16_t code_point) {
  // For a missing face GDI would select a substitute, and the answer would then describe the wrong
  // font.
  if (!IsFontInstalled(face)) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  const LOGFONTW request = FaceOnlyLogFont(face);
  bool found = false;
  {
    GdiObject<HFONT> font(CreateFontIndirectW(&request));
    if (font) {
      SelectGuard select(dc, font.get());
      const WCHAR character = static_cast<WCHAR>(code_point);
      // GetGlyphIndicesW writes 0xFFFF for a character the font lacks, so any other index means
      // the glyph exists.
      WORD index = 0xFFFF;
      found = select.ok() && GetGlyphIndicesW(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
              index != 0xFFFF;
    }
  }
  DeleteDC(dc);
  return found;
}

}  // namespace internal

namespace {

const std::wstring& ChosenIconFontFace() {
  static const std::wstring face = internal::ChooseIconFontFace(Installed);
  return face;
}

}  // namespace

const std::wstring& GetIconFontFace() {
  // Read on every call, ahead of the stored choice, so a test's face takes effect at once.
  if (const auto& fact = internal::TestSystemFacts().icon_font_face) return *fact;
  return ChosenIconFontFace();
}

const std::wstring& GetCaptionGlyphFace() {
  static const std::wstring face = internal::ChooseCaptionGlyphFace(Installed, ChosenIconFontFace());
  return face;
}

bool HasGlyph(const wchar_t* face, std::uint16_t code_point) {
  if (face == nullptr || face[0] == L'\0') return false;
  const std::wstring name(face);
  // LF_FACESIZE is 32 and counts the closing null, so a face name has at most 31 characters.
  if (name.size() >= LF_FACESIZE) return false;
  std::lock_guard<std::mutex> guard(g_glyph_cache.lock);
  const auto key = std::make_pair(name, code_point);
  auto found = g_glyph_cache.answers.find(key);
  if (found != g_glyph_cache.answers.end()) return found->second;
  // Probing under the lock: two threads asking the same question probe once.
  const bool answer = internal::ProbeGlyph(face, code_point);
  // A negative answer is stored too, including one for a font that is not installed.
  g_glyph_cache.answers.emplace(key, answer);
  return answer;
}

std::wstring CopyIconFontFace() { return GetIconFontFace(); }

// Callers must expect null, meaning that there is no drawer.
MissingGlyphDrawer GetMissingGlyphDrawer() { return nullptr; }

}  // namespace Veltkit
