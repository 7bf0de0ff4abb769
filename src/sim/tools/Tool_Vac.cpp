/*
 * Lowers the pressure of the air cell under the position, within the air limits.
 */
#include "sim/tools/Tool_Vac.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Vac::Tool_Vac()
{
    Identifier = "DEFAULT_TOOL_VAC";
    Name = "VAC";
    Colour = 0x303030;
    Description = "Vacuum, reduces air pressure.";
}

int Tool_Vac::Apply(Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
    if (!Simulation::InField(x, y) || !tool_detail::UsableStrength(strength))
        return 0;
    float &p = sim->air->pressure[y / CELL][x / CELL];
    // Unlike the gravity tools this accumulates: two calls at strength 1 take off 0.1.
    p = ClampAir(p - 0.05f * strength);
    return 1;
}
