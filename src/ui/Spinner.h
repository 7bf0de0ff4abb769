#pragma once
// The rotating busy indicator: 24 grey spokes that turn 0.25 radian every fourth tick.
#include "ui/Component.h"

namespace ui
{
class Spinner : public Component
{
public:
    Spinner(Point position, Point size);

    void Tick(float dt) override;
    void Draw(Point screenPosition) override;

    float Angle() const { return angle; }

private:
    float angle = 0;
    int ticks = 0;
};
}
