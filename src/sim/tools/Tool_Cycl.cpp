/*
 * Turns the air around the brush centre by pushing each cell's velocity at right angles to the
 * line towards that centre, equally hard at every distance.
 */
#include "sim/tools/Tool_Cycl.h"
#include <cmath>
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Cycl::Tool_Cycl()
{
    Identifier = "DEFAULT_TOOL_CYCL";
    Name = "CYCL";
    Colour = 0x132F5B;
    Description = "Cyclone, produces swirling air currents";
}

int Tool_Cycl::Apply(Simulation *sim, Particle *, int x, int y, int brushX, int brushY, float strength)
{
    if (!Simulation::InField(x, y) || !tool_detail::UsableStrength(strength))
        return 0;
    // One push per cell (at its upper-left pixel); the centre has no direction to turn around.
    if (x % CELL != 0 || y % CELL != 0 || (x == brushX && y == brushY))
        return 1;
    float dx = float(brushX - x);
    float dy = float(brushY - y);
    // The centre has returned above, so the length is at least 1 and the division is defined.
    float inverseLength = 1.0f / std::sqrt(dx * dx + dy * dy);
    float k = 0.0625f * strength;
    float &vx = sim->air->velocityX[y / CELL][x / CELL];
    float &vy = sim->air->velocityY[y / CELL][x / CELL];
    // Eight pixels right of the centre, dx is -8 and dy 0: vx gets no push, vy gains 0.0625 *
    // strength.
    vx = ClampAir(vx + dy * k * inverseLength);
    vy = ClampAir(vy - dx * k * inverseLength);
    return 1;
}
