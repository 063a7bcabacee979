/*
 * Turns a text style, a DPI and a list of families into the size, weight, height and face that a
 * font request needs. The font cache combines these functions, and ResolveFaceName learns what is
 * installed only through the predicate it is given.
 */
#include "controls/typography/typography.h"

namespace Veltkit {

TypeRamp DefaultTypeRamp() {
  TypeRamp ramp;
  ramp.families = {L"Segoe UI Variable Text"};
  ramp.quality = DEFAULT_QUALITY;
  // Indexed by the value of TextStyle, so the rows must keep the order of that enum.
  ramp.sizes = {{
      {12, 400},  // Caption
      {14, 400},  // Body
      {14, 600},  // BodyStrong
      {20, 600},  // Subtitle
      {28, 600},  // Title
      {40, 600},  // TitleLarge
      {68, 600},  // Display
  }};
  return ramp;
}

TypeSize GetTypeSize(const TypeRamp& ramp, TextStyle style) {
  const int index = static_cast<int>(style);
  if (index < 0 || index >= kTextStyleCount) return ramp.sizes[static_cast<size_t>(TextStyle::Body)];
  return ramp.sizes[static_cast<size_t>(index)];
}

int LogFontHeight(int size, UINT dpi) {
  // MulDiv rounds to the nearest pixel: size 14 at 144 DPI gives 14 * 144 / 96 = 21, returned as
  // -21.
  const int pixels = MulDiv(size, dpi == 0 ? USER_DEFAULT_SCREEN_DPI : static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  return -(pixels > 1 ? pixels : 1);
}

std::wstring FaceFromBuffer(const WCHAR (&face)[LF_FACESIZE]) {
  for (size_t i = 0; i < LF_FACESIZE; ++i) {
    if (face[i] == L'\0') return std::wstring(face, i);
  }
  return {};
}

std::wstring ResolveFaceName(const std::vector<std::wstring>& families,
                             const std::function<bool(const std::wstring&)>& installed,
                             const std::wstring& message_face, const std::wstring& gui_face) {
  for (const std::wstring& family : families) {
    // A LOGFONT holds at most 31 characters of a name.
    if (family.empty() || family.size() >= LF_FACESIZE) continue;
    if (installed(family)) return family;
  }
  if (!message_face.empty()) return message_face;
  if (!gui_face.empty()) return gui_face;
  return L"MS Shell Dlg 2";
}

}  // namespace Veltkit
