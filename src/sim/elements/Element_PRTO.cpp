#include "sim/elements/Element_PRTO.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_PRTI.h"

Element_PRTO::Element_PRTO()
{
    Identifier = "DEFAULT_PT_PRTO";
    Name = "PRTO";
    Colour = 0x0020EB;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = 0.005f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Portal OUT. Particles come out here. Also has temperature dependent channels. (same as WIFI)";

    Element::Update = &Element_PRTO::Update;
    Element::Graphics = &Element_PRTO::Graphics;

    // The figures walk out of a portal.
    Move.OpenToCreatures = true;
}

Element MakeElement_PRTO()
{
    return Element_PRTO();
}

namespace
{
// What a creature's journey through a portal did to its records, undone when it cannot come out.
struct CreatureBooking
{
    Simulation *sim;
    int type;
    int fighter = -1;   // the record number the stored fighter holds, -1 none (or none of the 100)
    bool counted = false;

    void Leave()
    {
        if (type == PT_STKM)
            sim->player.spawned = 0;
        else if (type == PT_STKM2)
            sim->player2.spawned = 0;
        else if (type == PT_FIGH)
        {
            if (sim->Internals().fighterCount > 0)
            {
                sim->Internals().fighterCount--;
                counted = true;
            }
            if (fighter >= 0)
                sim->fighters[fighter].spawned = 0;
        }
    }

    void Undo()
    {
        if (type == PT_STKM)
            sim->player.spawned = 1;
        else if (type == PT_STKM2)
            sim->player2.spawned = 1;
        else if (type == PT_FIGH)
        {
            if (counted)
                sim->Internals().fighterCount++;
            if (fighter >= 0)
                sim->fighters[fighter].spawned = 1;
        }
    }
};

constexpr int SparkX[8] = {1, 1, 1, 0, 0, -1, -1, -1};
constexpr int SparkY[8] = {0, 1, -1, -1, 1, 1, 0, -1};
}

int Element_PRTO::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const int channel = Element_PRTI::Channel(self.temp);
    self.tmp = channel;
    // A channel nobody filed into holds nothing; looking at it must not make its storage.
    PortalStorage::Channel *store =
        sim->Internals().portalParticles.Peek(channel) ? &sim->Internals().portalParticles[channel] : nullptr;
    bool active = false;
    for (int d = 0; d < PORTAL_DIRECTIONS; d++)
    {
        const int px = x + sim->Internals().portalOffsetX[d], py = y + sim->Internals().portalOffsetY[d];
        if (pmap[py][px])
            continue;
        for (int j = 0; j < PORTAL_SLOTS; j++)
        {
            const int e = (rng.Between(-1, 1) + d + 4) % 8;
            if (!store)
                continue;
            Particle &s = (*store)[e][j];
            if (!s.type)
                continue;
            if (s.type == PT_SPRK)
            {
                for (int q = 0; q < 8; q++)
                    sim->CreatePart(-1, x + SparkX[q], y + SparkY[q], PT_SPRK, -1);
                s = Particle();
                break;
            }

            CreatureBooking booking{sim, s.type};
            // Only the 100 fighter records can be named; a larger number is ignored.
            if (s.type == PT_FIGH && (s.tmp & 0xFF) < MAX_FIGHTERS)
                booking.fighter = s.tmp & 0xFF;
            booking.Leave();
            const int n = sim->CreatePart(-1, px, py, s.type, -1);
            if (n < 0)
            {
                booking.Undo();
                continue;
            }
            Particle &out = parts[n];
            Particle stored = s;
            if (out.type == PT_FIGH)
            {
                // The fighter takes its own record back and frees the one its creation claimed; with no
                // record of its own it keeps the new one.
                if (booking.fighter >= 0)
                {
                    if (unsigned(out.tmp) < unsigned(MAX_FIGHTERS))
                        sim->fighters[out.tmp].spawned = 0;
                    sim->fighters[booking.fighter].spawned = 1;
                }
                else
                    stored.tmp = out.tmp;
            }
            if (stored.vx == 0.0f && stored.vy == 0.0f)
            {
                // It keeps the velocity its creation gave it.
                stored.vx = out.vx;
                stored.vy = out.vy;
            }
            out = stored;
            out.x = float(px);
            out.y = float(py);
            s = Particle();
            break;
        }
        active = true;
    }

    if (!active)
    {
        self.life = 0;
        self.ctype = 0;
        return 0;
    }

    // The orbit points rise outwards.
    Element_PRTI::MoveOrbits(self, rng, 16, 1);
    return 0;
}

int Element_PRTO::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 8;
    *fireR = 0;
    *fireG = 0;
    *fireB = 255;
    *pixelMode = (*pixelMode & ~PMODE) | PMODE_ADD | EFFECT_GRAVOUT | EFFECT_DBGLINES;
    return 1;
}
