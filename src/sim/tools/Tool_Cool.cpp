/*
 * Lowers one particle's temperature in proportion to the strength; a negative strength warms it.
 */
#include "sim/tools/Tool_Cool.h"
#include "sim/Simulation.h"
#include "sim/tools/ToolHelpers.h"

Tool_Cool::Tool_Cool()
{
    Identifier = "DEFAULT_TOOL_COOL";
    Name = "COOL";
    Colour = 0x00DDFF;
    Description = "Cools the targeted element.";
}

int Tool_Cool::Apply(Simulation *, Particle *part, int, int, int, int, float strength)
{
    if (!part || !tool_detail::UsableStrength(strength))
        return 0;
    // At strength 1 a pump loses 0.1 degrees, other types 2.
    float step = (part->type == PT_PUMP || part->type == PT_GPMP) ? 0.1f * strength : 2.0f * strength;
    float t = part->temp - step;
    // False only for NaN: the old temperature then stays, though the call still returns 1.
    if (t == t)
        part->temp = ClampTemp(t);
    return 1;
}
