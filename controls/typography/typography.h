// The type ramp, the system message font and the process-wide font cache.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Veltkit {

enum class TextStyle : int {
  Caption = 0,
  Body = 1,
  BodyStrong = 2,
  Subtitle = 3,
  Title = 4,
  TitleLarge = 5,
  Display = 6,
};

inline constexpr int kTextStyleCount = 7;

// A style's character height in pixels at 96 DPI and its weight.
struct TypeSize {
  int size;
  int weight;
};

struct TypeRamp {
  std::vector<std::wstring> families;  // preferred families, in order
  BYTE quality = DEFAULT_QUALITY;
  std::array<TypeSize, kTextStyleCount> sizes{};
};

// The ramp of the library: "Segoe UI Variable Text" at the sizes of the
// seven styles.
TypeRamp DefaultTypeRamp();

// The (size, weight) of a style; an unknown style is Body.
TypeSize GetTypeSize(const TypeRamp& ramp, TextStyle style);

// The LOGFONT height of a character height at a DPI: negative (a character
// height, not a cell height) and at least one pixel.  dpi 0 counts as 96.
int LogFontHeight(int size, UINT dpi);

// The system message font scaled from the system DPI to dpi, with
// "Segoe UI Variable Text" as its face when installed.  False when the
// system metrics are unavailable or carry no message font.
bool GetMessageFont(LOGFONTW* font, int dpi);

// The font family the ramp's fonts use: the first installed family of the
// ramp (names empty or of 32 characters or more skipped), else the system
// message font's face, else DEFAULT_GUI_FONT's face, else "MS Shell Dlg 2".
std::wstring ResolveFaceName(const std::vector<std::wstring>& families,
                             const std::function<bool(const std::wstring&)>& installed,
                             const std::wstring& message_face, const std::wstring& gui_face);

// A LOGFONT face-name buffer as a string; one that fills every character
// without a terminator counts as empty.
std::wstring FaceFromBuffer(const WCHAR (&face)[LF_FACESIZE]);

// The font cache.  It owns every font it hands out for the rest of the
// process and never deletes one: callers borrow the handles.
class TypographyService {
 public:
  // The process's service, created on first use.
  static TypographyService& Instance();
  // A cached font of the process's service, or null when it cannot be made.
  static HFONT GetFont(TextStyle style, UINT dpi);

  explicit TypographyService(TypeRamp ramp);
  HFONT FontFor(TextStyle style, UINT dpi);
  // The resolved family; resolves it when no font was made yet.
  std::wstring FaceName();

  TypographyService(const TypographyService&) = delete;
  TypographyService& operator=(const TypographyService&) = delete;

 private:
  struct CachedFont {
    int height;
    int weight;
    HFONT font;
  };
  const std::wstring& ResolvedFaceLocked();

  std::mutex lock_;
  TypeRamp ramp_;
  std::wstring face_name_;
  bool face_resolved_ = false;
  std::vector<CachedFont> cache_;
};

}  // namespace Veltkit
