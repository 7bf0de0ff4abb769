/*
 * Runs the lowest shield level and holds the growing and rising steps that the higher levels
 * share. A spark next to a shield whose life is 0 may raise it and surrounds the spark with new
 * SHLD1. A rise sets life to 7, which shuts out further sparks until it has counted down. Callers
 * of LevelUp must stop at once when it returns false for their own particle.
 */
#include "sim/elements/Element_SHLD1.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_SHLD1::Element_SHLD1()
{
    Identifier = "DEFAULT_PT_SHLD1";
    Name = "SHLD";
    Colour = 0xAAAAAA;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Shield, spark it to grow.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;

    // Above this pressure the shield vanishes. The higher levels hold out to 15, 25 and 40.
    HighPressure = 7.0f;
    HighPressureTransition = PT_NONE;

    GammaAbsorption = 25.0f;

    Element::Update = &Element_SHLD1::Update;
}

Element MakeElement_SHLD1()
{
    return Element_SHLD1();
}

void Element_SHLD1::GrowAroundSpark(Simulation *sim, int sx, int sy, bool refractory)
{
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            // The spark fills its own pixel, so the centre needs no separate test. There is no
            // bounds test: the spark must lie at least one pixel inside the field.
            if (sim->pmap[sy + dy][sx + dx])
                continue;
            const int n = sim->CreatePart(-1, sx + dx, sy + dy, PT_SHLD1);
            if (n >= 0 && refractory)
                sim->parts[n].life = 7;
        }
}

bool Element_SHLD1::LevelUp(Simulation *sim, int i, int x, int y, int level)
{
    // True means the particle was removed, so life must not be written to its slot.
    if (sim->ChangePartType(i, x, y, level))
        return false;
    sim->parts[i].life = 7;
    return true;
}

void Element_SHLD1::UpperLevelTurn(Simulation *sim, int i, int x, int y, int pulledUp, int sparkLevelChance,
                                   int sparkLevelOutOf, int growOutOf)
{
    Particle &self = sim->parts[i];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = sim->pmap[y + dy][x + dx];
            if (!r)
            {
                // Rolled for each empty neighbour: with 2500 and eight empty pixels, growth comes
                // about once in 312 turns.
                if (!sim->rng.Chance(1, growOutOf))
                    continue;
                const int n = sim->CreatePart(-1, x + dx, y + dy, PT_SHLD1);
                if (n < 0)
                    continue;
                sim->parts[n].life = 7;
                // Growing costs the shield its strength: it drops to level 2, its life unchanged.
                if (sim->ChangePartType(i, x, y, PT_SHLD2))
                    return;
            }
            else if (TYP(r) == pulledUp && self.life > 3)
                LevelUp(sim, ID(r), x + dx, y + dy, pulledUp + 1); // the levels have consecutive ids
            else if (TYP(r) == PT_SPRK && self.life == 0)
            {
                // An out-of value of 0 is tested first, so no random number is drawn when no rise
                // is possible.
                if (sparkLevelOutOf && sim->rng.Chance(sparkLevelChance, sparkLevelOutOf) &&
                    !LevelUp(sim, i, x, y, PT_SHLD4))
                    return;
                GrowAroundSpark(sim, x + dx, y + dy, true);
            }
        }
}

int Element_SHLD1::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // The scan ends only when a level change removed the particle.
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        if (TYP(r) == PT_SPRK && self.life == 0)
        {
            // A rise (27.5 %) sets life to 7, so later sparks in this same scan are passed over.
            if (sim->rng.Chance(11, 40) && !LevelUp(sim, i, x, y, PT_SHLD2))
                return true;
            // Whether or not it rose, the spark is surrounded by fresh shield that can react at once.
            GrowAroundSpark(sim, x + dx, y + dy, false);
        }
        else if (TYP(r) == PT_SHLD3 && sim->rng.Chance(2, 5) && !LevelUp(sim, i, x, y, PT_SHLD2))
            return true;
        return false;
    });
    return 0;
}
