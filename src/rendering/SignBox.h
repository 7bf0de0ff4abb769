#pragma once
// A sign's box is measured with the font, so it lives with the renderer that draws it; the game screen's
// hit tests and the scripts ask for the same box.
#include "core/String.h"

struct Sign;

// The box the sign is drawn in, for the given text (normally its DisplayText): left, top, width, height.
void ScreenBox(const Sign &sign, const String &shown, int *x0, int *y0, int *w, int *h);
