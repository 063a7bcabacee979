// How the label lays out its text, apart from any window.
#pragma once

#include <windows.h>

namespace Veltkit {

// The creation-style bits the label keeps as its layout flags: SS_CENTER,
// SS_RIGHT, SS_CENTERIMAGE and SS_ENDELLIPSIS.
inline constexpr DWORD kLabelLayoutBits = SS_ENDELLIPSIS | SS_CENTERIMAGE | SS_RIGHT | SS_CENTER;

DWORD LabelLayoutFlags(DWORD style);
// The window style the label is created with: the static type bits, the
// vertical centring and the ellipsis are the label's own business, not the
// system's.
DWORD LabelWindowStyle(DWORD style);

// DT_CENTER, DT_RIGHT or DT_LEFT.
UINT LabelAlignment(DWORD flags);
// Where the text is laid out (measured, wrapped, shortened): the client
// rectangle less the overhang room at its right end, into which the formats
// below let the ink run (they draw without clipping).
RECT LabelTextRect(const RECT& client, UINT dpi);
// The width in DIP of a label that shows a one-line text of text_width DIP whole.
int LabelWidthForText(int text_width);
// The one-line format of a label with SS_ENDELLIPSIS.
UINT LabelEllipsisFormat(DWORD flags);
// The word-wrapped format of every other label.
UINT LabelWrapFormat(DWORD flags);
// The top of a wrapped text that measures measured_height in a client
// rectangle: centred with SS_CENTERIMAGE when it is shorter, else the top.
int LabelTextTop(DWORD flags, const RECT& client, int measured_height);

}  // namespace Veltkit
