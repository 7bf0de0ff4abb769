/*
 * Draws a framed bar from two values: the progress, and a sweep that Tick advances and returns to
 * 0 once it passes 100. The filling is a free function without state of its own, so its caller
 * supplies both values.
 */
#include "ui/ProgressBar.h"

#include "graphics/Graphics.h"

#include <algorithm>

namespace ui
{
ProgressBar::ProgressBar(Point position_, Point size_, int progress_, String status_)
    : Component(position_, size_), progress(std::min(progress_, 100)), status(std::move(status_))
{
}

void ProgressBar::SetProgress(int value)
{
    progress = std::min(value, 100);
}

void ProgressBar::Tick(float dt)
{
    animation += dt;
    if (animation > 100)
        animation = 0;
}

void DrawProgressFill(Graphics *g, int left, int top, int span, int height, int progress, float sweep)
{
    const Colour fill = WarnTitleColour;
    if (progress == -1)
    {
        const float start = 0.01f * sweep * float(span);
        int first = 40, wrapped = 0;
        // The block runs past the end, so the rest reappears at the left. With span 100 and sweep
        // 75, start is 75: 26 pixels are drawn there and 14 at left.
        if (39 + start > float(span))
        {
            first = int(float(span + 1) - start);
            wrapped = 40 - first;
        }
        g->FillRect(int(float(left) + start), top, first, height, fill.red, fill.green, fill.blue, 255);
        if (wrapped != 0)
            g->FillRect(left, top, wrapped, height, fill.red, fill.green, fill.blue, 255);
    }
    else if (progress > 0)
    {
        const float fraction = float(progress) * 0.01f;
        const int width = std::clamp(int(fraction * float(span)), 0, std::max(span, 0));
        g->FillRect(left, top, width, height, fill.red, fill.green, fill.blue, 255);
    }
}

void ProgressBar::Draw(Point p)
{
    Graphics *g = Surface();
    const int w = size.x, h = size.y;
    g->DrawRect(p.x, p.y, w, h, 255, 255, 255, 255);
    DrawProgressFill(g, p.x + 2, p.y + 2, w - 4, h - 4, progress, animation);
    // The text is centred, so from 50 the fill reaches its middle and black replaces white.
    const int c = progress >= 50 ? 0 : 255;
    g->DrawText(p.x + (w - Graphics::TextWidth(status)) / 2, p.y + (h - 8) / 2, status, c, c, c, 255);
}
}
