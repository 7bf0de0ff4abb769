/*
 * Draws a ring of spokes and turns it by counting ticks, so its speed follows the tick rate and
 * not the elapsed time.
 */
#include "ui/Spinner.h"

#include "graphics/Graphics.h"

#include <cmath>

namespace ui
{
Spinner::Spinner(Point position_, Point size_) : Component(position_, size_) {}

void Spinner::Tick(float)
{
    if (++ticks == 4)
    {
        ticks = 0;
        angle += 0.25f;
    }
}

void Spinner::Draw(Point p)
{
    Graphics *g = Surface();
    const int cx = p.x + size.x / 2, cy = p.y + size.y / 2;
    const int r = size.x / 2, outer = size.x / 2 + 3;
    for (int k = 0; k < 24; ++k)
    {
        const float d = 0.25f * float(k);
        const float t = d + angle;
        const float s = std::sin(t), c = std::cos(t);
        // Brightness climbs along the ring from 0 at the first spoke to 244 at the last (42.5 *
        // 5.75).
        const int grey = int(42.5f * d);
        g->DrawLine(int(float(cx) + float(r) * s), int(float(cy) + float(r) * c),
                    int(float(cx) + float(outer) * s), int(float(cy) + float(outer) * c), grey, grey, grey, 255);
    }
}
}
