// The look the main window's own buttons share (the page buttons and those
// of the promotion card): the icon before the text, 16-pixel icons 8 pixels
// from it, corners of 4, the focus shown as a fill 3 pixels in, Enter
// clicks; no pill, no accent when checked, no default mark and no accent
// border on hover.  The caller sets what differs (icon, placement).
#pragma once

#include <cstdint>

#include "controls/button/button_style.h"

Veltkit::ButtonStyle FlatButtonLook(Veltkit::ButtonKind kind, std::int32_t alignment, std::int32_t padding,
                                    bool hand_cursor);
