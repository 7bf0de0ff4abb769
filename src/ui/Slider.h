#pragma once
// Picks an integer from 0 to a step count by pressing and dragging a handle along a framed track,
// optionally over a two-colour ramp; tells its action when the value changes.
#include "ui/Colour.h"
#include "ui/Component.h"

#include <cstdlib>
#include <memory>

namespace ui
{
class Slider;

class SliderAction
{
public:
    virtual void OnValueChanged(Slider *sender);
    virtual ~SliderAction();
};

class Slider : public Component
{
public:
    Slider(Point position, Point size, int steps);
    ~Slider() override;

    void Draw(Point screenPosition) override;
    void OnMouseMoved(int x, int y, int dx, int dy) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;

    int GetValue() const { return value; }
    // Clamped to 0 .. step count; the action is not told.
    void SetValue(int newValue);
    int GetStepCount() const { return stepCount; }
    // A negative count becomes 0; the value is lowered to fit; the action is not told.
    void SetStepCount(int count);
    // Builds the background ramp from first to second.
    void SetColour(Colour first, Colour second);
    // Sets the value for a position relative to the slider and tells the action when it changed.
    void UpdateFromPosition(int x);

    // Not owned: the owner sets and deletes it.
    SliderAction *action = nullptr;

private:
    int stepCount;
    int value = 0;
    bool dragging = false;
    std::unique_ptr<unsigned char[]> gradient;
    Colour firstColour;
    Colour secondColour;
};
}
