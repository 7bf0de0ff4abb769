#include "sim/tools/Tool_Heat.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Heat::Tool_Heat()
{
    Identifier = "DEFAULT_TOOL_HEAT";
    Name = "HEAT";
    Colour = 0xFFDD00;
    Description = "Heats the targeted element.";
}

int Tool_Heat::Apply(Simulation *, Particle *part, int, int, int, int, float strength)
{
    if (!part || !tool_detail::UsableStrength(strength))
        return 0;
    // Pumps hold their temperature as a setting, so they move in small steps.
    float step = (part->type == PT_PUMP || part->type == PT_GPMP) ? 0.1f * strength : 2.0f * strength;
    float t = part->temp + step;
    if (t == t)
        part->temp = ClampTemp(t);
    return 1;
}
