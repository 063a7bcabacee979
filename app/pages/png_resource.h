// The program's PNG pictures (resource type "PNG"), decoded into a 32-bit
// image with straight alpha for the painter.
#pragma once

#include <windows.h>

#include "framework/framework.h"

// True only when the resource exists, decodes, and decodes to 32 bits per
// pixel; otherwise the image is left empty.
bool LoadPngResource(CImage& image, HINSTANCE module, UINT resourceId);
