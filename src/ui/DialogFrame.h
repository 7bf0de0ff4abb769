#pragma once
// What the common dialogs share: the frame every one draws under its components (the window and a
// one-pixel margin round it blanked, a light grey outline), and the end of an unanswered blocking form.
#include "ui/Window.h"

namespace ui
{
void DrawDialogFrame(const Window &window);
// After a blocking form's loop ended without an answer (the program stopped, or no loop was installed):
// the dialog is deleted when it is still the current window, so that no window is left behind for the
// shutdown to pop in place of the one beneath. Its callback is not told.
void DiscardUnanswered(Window *dialog);
}
