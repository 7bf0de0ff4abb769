/*
 * Sets a negative mass, scaled by strength, in the gravity cell under the position.
 */
#include "sim/tools/Tool_NGrv.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_NGrv::Tool_NGrv()
{
    Identifier = "DEFAULT_TOOL_NGRV";
    Name = "NGRV";
    Colour = 0xAACCFF;
    Description = "Creates a short-lasting negative gravity well.";
}

int Tool_NGrv::Apply(Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
    if (!Simulation::InField(x, y) || !tool_detail::UsableStrength(strength))
        return 0;
    // Assigns instead of adding, so repeated calls don't accumulate: strength 2 stores -10.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] = -5.0f * strength;
    return 1;
}
