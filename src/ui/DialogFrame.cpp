/*
 * Draws the shared dialog background and outline, and disposes of a dialog whose loop ended
 * without an answer.
 */
#include "ui/DialogFrame.h"

#include "graphics/Graphics.h"
#include "ui/Engine.h"

namespace ui
{
void DrawDialogFrame(const Window &window)
{
    Graphics *g = Window::Surface();
    const Point p = window.position, s = window.size;
    g->ClearRect(p.x - 2, p.y - 2, s.x + 3, s.y + 3);
    g->DrawRect(p.x, p.y, s.x, s.y, 200, 200, 200, 255);
}

void DiscardUnanswered(Window *dialog)
{
    // Compares pointers without dereferencing, so a dialog that is no longer the current window is
    // left alone.
    if (Engine::Instance().GetWindow() == dialog)
        delete dialog;
}
}
