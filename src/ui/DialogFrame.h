#pragma once
// The frame every common dialog draws under its components: the window and a one-pixel margin round it
// blanked, and a light grey outline.
#include "ui/Window.h"

namespace ui
{
void DrawDialogFrame(const Window &window);
}
