#pragma once
// Texts of the service's making (names, titles, descriptions) shown in labels of a fixed size: a reply
// can hold megabytes or line breaks, and a label draws all it is given, over whatever lies beyond it.
#include "core/String.h"

namespace ui
{
class Label;
}

// The longest start of the text's first line that fits the label's one line.
void SetLineText(ui::Label *label, const String &text);
// The text wrapped to the multi-line label's width and cut after the last line that fits its height.
void SetBoxText(ui::Label *label, const String &text);
