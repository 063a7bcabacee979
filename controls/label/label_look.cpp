#include "controls/label/label_look.h"

#include "controls/typography/text_room.h"

namespace Veltkit {
namespace {

constexpr DWORD kStaticTypeBits = 0x1F;  // SS_TYPEMASK

}  // namespace

DWORD LabelLayoutFlags(DWORD style) { return style & kLabelLayoutBits; }

DWORD LabelWindowStyle(DWORD style) {
  return (style & ~(kStaticTypeBits | SS_CENTERIMAGE | SS_ENDELLIPSIS)) | WS_CHILD;
}

UINT LabelAlignment(DWORD flags) {
  // Centre is tested first, so it wins when both bits are set.
  if ((flags & SS_CENTER) != 0) return DT_CENTER;
  if ((flags & SS_RIGHT) != 0) return DT_RIGHT;
  return DT_LEFT;
}

UINT LabelEllipsisFormat(DWORD flags) {
  UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP | LabelAlignment(flags);
  if ((flags & SS_CENTERIMAGE) != 0) format |= DT_VCENTER;
  return format;
}

UINT LabelWrapFormat(DWORD flags) { return DT_WORDBREAK | DT_NOPREFIX | DT_NOCLIP | LabelAlignment(flags); }

RECT LabelTextRect(const RECT& client, UINT dpi) { return TextRectLeavingOverhang(client, dpi); }

int LabelWidthForText(int text_width) { return text_width + kTextOverhangDip; }

int LabelTextTop(DWORD flags, const RECT& client, int measured_height) {
  const int height = client.bottom - client.top;
  // A text 16 high in a client 40 high starts 12 down.
  if ((flags & SS_CENTERIMAGE) != 0 && measured_height < height) return client.top + (height - measured_height) / 2;
  return client.top;
}

}  // namespace Veltkit
