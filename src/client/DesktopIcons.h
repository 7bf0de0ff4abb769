#pragma once
// PNG images (RGBA) of the program's icon and of the save file type, for the desktop integration.
#include <cstddef>

namespace DesktopIcons
{
extern const unsigned char saveIcon32[];
extern const size_t saveIcon32Size;
extern const unsigned char saveIcon16[];
extern const size_t saveIcon16Size;
extern const unsigned char programIcon48[];
extern const size_t programIcon48Size;
}
