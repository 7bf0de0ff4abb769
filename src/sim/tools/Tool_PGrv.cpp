#include "sim/tools/Tool_PGrv.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_PGrv::Tool_PGrv()
{
    Identifier = "DEFAULT_TOOL_PGRV";
    Name = "PGRV";
    Colour = 0xCCCCFF;
    Description = "Creates a short-lasting gravity well.";
}

int Tool_PGrv::Apply(Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
    if (!Simulation::InField(x, y) || !tool_detail::UsableStrength(strength))
        return 0;
    // The mass lasts one frame: the gravity hand-over clears the gathered masses.
    sim->gravMap[(y / CELL) * CELL_COLUMNS + x / CELL] = 5.0f * strength;
    return 1;
}
