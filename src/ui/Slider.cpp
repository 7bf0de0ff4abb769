/*
 * Maps a pointer position to an integer value and draws that value back as a handle. A press
 * starts a drag and, like each move during it, goes through UpdateFromPosition, the one place that
 * tells the action. SetValue and SetStepCount change the value silently.
 */
#include "ui/Slider.h"

#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"

#include <algorithm>

namespace ui
{
void SliderAction::OnValueChanged(Slider *) {}
SliderAction::~SliderAction() = default;

Slider::Slider(Point position_, Point size_, int steps) : Component(position_, size_), stepCount(steps) {}

Slider::~Slider() = default;

void Slider::SetValue(int newValue)
{
    // The constructor stores its step count unchecked, and std::clamp needs an upper bound not
    // below the lower one.
    value = std::clamp(newValue, 0, std::max(stepCount, 0));
}

void Slider::SetStepCount(int count)
{
    stepCount = std::max(count, 0);
    value = std::min(value, stepCount);
}

void Slider::SetColour(Colour first, Colour second)
{
    // Dropped first, so a slider too narrow for a ramp does not keep the old one.
    gradient.reset();
    firstColour = first;
    secondColour = second;
    const int columns = size.x - 7;
    if (columns <= 0)
        return;
    uint32_t colours[2] = { uint32_t(first.red) << 16 | uint32_t(first.green) << 8 | first.blue,
                            uint32_t(second.red) << 16 | uint32_t(second.green) << 8 | second.blue };
    float positions[2] = { 0.0f, 1.0f };
    gradient = MakeGradient(colours, positions, 2, columns);
}

void Slider::UpdateFromPosition(int x)
{
    const int w = size.x;
    x = std::max(x, 3);
    // The track runs from 3 to w - 3. With w = 106 and 10 steps, x = 53 gives 50 / 100 = 0.5 and
    // so value 5; fractions of a step are cut off.
    const float fraction = x < w - 2 ? float(x - 3) / float(w - 6) : 1.0f;
    const int newValue = int(fraction * float(stepCount));
    // Moves within the same step stay unreported.
    if (newValue != value)
    {
        value = newValue;
        if (action)
            action->OnValueChanged(this);
    }
}

void Slider::OnMousePressInside(int x, int, int)
{
    dragging = true;
    UpdateFromPosition(x);
}

void Slider::OnMouseMoved(int x, int, int, int)
{
    if (dragging)
        UpdateFromPosition(x);
}

void Slider::OnMouseUp(int, int, int)
{
    dragging = false;
}

void Slider::Draw(Point p)
{
    Graphics *g = Surface();
    const int w = size.x, h = size.y;
    if (gradient && h > 10 && w > 10)
    {
        const unsigned char *ramp = gradient.get();
        for (int i = 3; i <= h - 8; ++i)
            for (int j = 3; j <= w - 8; ++j)
            {
                // Three bytes per column; each row repeats the same ramp.
                const unsigned char *c = ramp + (j - 3) * 3;
                g->DrawPixel(p.x + j + 2, p.y + i + 2, c[0], c[1], c[2], 255);
            }
    }
    g->DrawRect(p.x + 3, p.y + 3, w - 6, h - 6, 255, 255, 255, 255);
    // With no steps the handle rests at the left end of the track.
    const int hx = stepCount > 0 ? int(float(w - 6) / float(stepCount) * float(value)) + 3 : 3;
    // Four pixels wide around hx: value 5 of 10 at w = 106 gives hx = 53, the position that
    // selects it.
    g->FillRect(p.x + hx - 2, p.y + 1, 4, h - 2, 20, 20, 20, 255);
    g->DrawRect(p.x + hx - 2, p.y + 1, 4, h - 2, 200, 200, 200, 255);
}
}
