/*
 * Raises the air pressure of the cell under one pixel by a twentieth of the strength; a negative
 * strength lowers it.
 */
#include "sim/tools/Tool_Air.h"
#include "sim/Air.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Air::Tool_Air()
{
    Identifier = "DEFAULT_TOOL_AIR";
    Name = "AIR";
    Colour = 0xFFFFFF;
    Description = "Air, creates airflow and pressure.";
}

int Tool_Air::Apply(Simulation *sim, Particle *, int x, int y, int, int, float strength)
{
    if (!Simulation::InField(x, y) || !tool_detail::UsableStrength(strength))
        return 0;
    // Pixels of one cell share this entry, so calls within a cell add up.
    float &p = sim->air->pressure[y / CELL][x / CELL];
    p = ClampAir(p + 0.05f * strength);
    return 1;
}
