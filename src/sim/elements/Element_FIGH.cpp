#include "sim/elements/Element_FIGH.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_STKM.h"

Element_FIGH::Element_FIGH()
{
    Identifier = "DEFAULT_PT_FIGH";
    Name = "FIGH";
    Colour = 0xFFE0A0;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    Advection = 0.5f;
    AirDrag = 0.0f;
    AirLoss = 0.2f;
    Loss = 1.0f;
    Collision = 0.0f;
    Gravity = 0.0f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 50;
    Temperature = 309.75f;
    HeatConduct = 0;
    Description = "Fighter. Tries to kill stickmen. You must first give it an element to kill him with.";

    Properties = PROP_NOCTYPEDRAW;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 620.0f;
    HighTemperatureTransition = PT_FIRE;

    Element::Update = &Element_FIGH::Update;
    Element::Graphics = &Element_STKM::Graphics;
    StartFigure = &Element_STKM::InitLegs;

    // A figure walks only where nothing solid stands, and nothing pushes it aside.
    Move.WalksWhereOpen = true;
    Move.IntoCode = 0;
}

Element MakeElement_FIGH()
{
    return Element_FIGH();
}

namespace
{
constexpr int Left = 1, Right = 2, Up = 4, Down = 8;

// Whether a fighter could step into (a, b); positions off the field are not free.
bool Free(Simulation *sim, int i, float a, float b)
{
    if (!(a > -1e6f && a < 1e6f && b > -1e6f && b < 1e6f))
        return false;
    return sim->EvaluateMove(PT_FIGH, int(a), int(b), nullptr, i) != 0;
}

// Elements worth shooting at a player: they burn, freeze, poison, irradiate or strike.
bool Dangerous(const Simulation *sim, int e)
{
    if (e < 0 || e >= PT_NUM)
        return false;
    const Element &el = sim->elements[e];
    return e == PT_LIGH || e == PT_NEUT || (el.Properties & (PROP_DEADLY | PROP_RADIOACTIVE)) ||
           el.Temperature <= 243.0f || el.Temperature >= 323.0f;
}
}

int Element_FIGH::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*)[XRES])
{
    Particle &p = parts[i];
    // Only a number inside the table selects a record.
    if (unsigned(p.tmp) >= unsigned(MAX_FIGHTERS))
    {
        sim->KillPart(i);
        return 1;
    }
    p.tmp2 = 0;
    Stickman &figh = sim->fighters[p.tmp];

    // The target is the nearer player, aimed at by its first knee's previous position.
    const Stickman *target = nullptr;
    if (sim->player.spawned && sim->player2.spawned)
    {
        auto distance = [x, y](const Stickman &s) {
            double ax = double(x) - double(s.legs[2]), ay = double(y) - double(s.legs[3]);
            return ax * ax + ay * ay;
        };
        target = distance(sim->player2) < distance(sim->player) ? &sim->player2 : &sim->player;
    }
    else if (sim->player.spawned)
        target = &sim->player;
    else if (sim->player2.spawned)
        target = &sim->player2;

    if (!target)
    {
        figh.command = 0;
        figh.lastCommand = 0;
    }
    else
    {
        p.tmp2 = 1;
        const float aimX = target->legs[2], aimY = target->legs[3];
        // Aim points of a figure far off the field (or NaN) put the target beyond reach.
        const int tx = aimX > -1e6f && aimX < 1e6f ? int(aimX) : -1000000;
        const int ty = aimY > -1e6f && aimY < 1e6f ? int(aimY) : -1000000;
        const double ex = double(tx - x), ey = double(ty - y);
        const float *legs = figh.legs;
        if (ex * ex + ey * ey < 600.0)
        {
            if (Dangerous(sim, figh.element))
                figh.command |= Down;
        }
        else
        {
            const bool towardsLeft = tx < x;
            int direction;
            if (figh.rocketBoots)
                direction = towardsLeft ? Left : Right;
            else if (towardsLeft)
                // No ground ahead: turn back.
                direction = Free(sim, i, legs[4] - 10, legs[5] + 6) && Free(sim, i, legs[4] - 10, legs[5] + 3) ? Right
                                                                                                              : Left;
            else
                direction = Free(sim, i, legs[12] + 10, legs[13] + 6) && Free(sim, i, legs[12] + 10, legs[13] + 3)
                                ? Left
                                : Right;
            figh.command = (unsigned char)direction;

            if (figh.rocketBoots)
            {
                if (ty < y)
                    figh.command = (unsigned char)(direction + Up);
            }
            else
            {
                // Jump over an obstacle, or over a gap under the next step; always looking towards the target.
                bool jump;
                if (towardsLeft)
                    jump = !Free(sim, i, legs[4] - 4, legs[5] - 1) || !Free(sim, i, legs[12] - 4, legs[13] - 1) ||
                           Free(sim, i, 2 * legs[4] - legs[6], legs[5] + 5);
                else
                    jump = !Free(sim, i, legs[4] + 4, legs[5] - 1) || !Free(sim, i, legs[12] + 4, legs[13] - 1) ||
                           Free(sim, i, 2 * legs[12] - legs[14], legs[13] + 5);
                if (jump)
                    figh.command |= Up;
            }
        }
    }

    figh.lastCommand = figh.command;
    Element_STKM::RunStickman(&figh, sim, i, x, y);
    return 0;
}
