#include "sim/elements/Element_PRTI.h"
#include "sim/elements/Element_PIPE.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_SOAP.h"

Element_PRTI::Element_PRTI()
{
    Identifier = "DEFAULT_PT_PRTI";
    Name = "PRTI";
    Colour = 0xEB5917;
    MenuVisible = 1;
    MenuSection = SC_SPECIAL;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = -0.005f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Portal IN. Particles go in here. Also has temperature dependent channels. (same as WIFI)";

    Element::Update = &Element_PRTI::Update;
    Element::Graphics = &Element_PRTI::Graphics;
}

Element MakeElement_PRTI()
{
    return Element_PRTI();
}

int Element_PRTI::Channel(float temp)
{
    // Single precision, as every portal and pipe computes it; a NaN temperature gives channel 0.
    const float c = (temp - 73.15f) * 0.01f + 1.0f;
    if (c >= float(PORTAL_CHANNELS - 1))
        return PORTAL_CHANNELS - 1;
    return c > 0.0f ? int(c) : 0;
}

namespace
{
constexpr int MovingKinds = TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY;

// The particle next to the portal in direction d that it would take in, or -1; `active` is set when the
// cell is open (empty or a STOR).
int Candidate(Simulation *sim, int px, int py, bool &active)
{
    const int r = sim->pmap[py][px];
    if (r)
    {
        const int t = TYP(r), n = ID(r);
        const int props = sim->elements[t].Properties;
        if (t == PT_STOR)
        {
            active = true;
            return n;
        }
        if ((props & MovingKinds) || ((props & TYPE_SOLID) && sim->parts[n].tmp2 == 1000) || t == PT_SPRK)
            return n;
    }
    else
        active = true;
    // Empty, or a fixed solid: what flies over it.
    const int e = sim->photons[py][px];
    return e ? ID(e) : -1;
}
}

int Element_PRTI::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    Particle &self = parts[i];
    const int channel = Channel(self.temp);
    self.tmp = channel;
    bool active = false;
    for (int d = 0; d < PORTAL_DIRECTIONS; d++)
    {
        const int px = x + sim->Internals().portalOffsetX[d], py = y + sim->Internals().portalOffsetY[d];
        const int n = Candidate(sim, px, py, active);
        if (n < 0)
            continue;
        Particle &c = parts[n];
        if (c.type == PT_STKM || c.type == PT_STKM2 || c.type == PT_FIGH)
            continue;
        if (c.type == PT_SOAP)
            Element_SOAP::Detach(sim, n);

        Particle *slots = sim->Internals().portalParticles[channel][d];
        for (int s = 0; s < PORTAL_SLOTS; s++)
        {
            if (slots[s].type)
                continue;
            if (c.type == PT_STOR)
            {
                // Only a stored type that names a moving element: a wild tmp must not index the records.
                const int t = c.tmp;
                if (t >= 1 && t < PT_NUM && sim->elements[t].Enabled && (sim->elements[t].Properties & MovingKinds))
                    Element_PIPE::ReleaseStoredParticle(sim, &c, &slots[s], true);
                break;
            }
            slots[s] = c;
            if (c.type == PT_SPRK)
            {
                // The spark travels; its conductor stays, unsparked. A ctype naming no element leaves
                // nothing to turn back into.
                if (c.ctype > 0 && c.ctype < PT_NUM)
                    sim->ChangePartType(n, px, py, c.ctype);
                else
                    sim->KillPart(n);
            }
            else
                sim->KillPart(n);
            active = true;
            break;
        }
    }

    if (!active)
    {
        self.life = 0;
        self.ctype = 0;
        return 0;
    }

    // The orbit points fall inwards.
    MoveOrbits(self, sim->rng, -12, 2);
    return 0;
}

void Element_PRTI::MoveOrbits(Particle &self, RandomGenerator &rng, int step, int turn)
{
    if (!self.life)
        self.life = rng.Next31();
    if (!self.ctype)
        self.ctype = rng.Next31();
    int radius[4], angle[4];
    Simulation::UnpackBytes4x2(self.life, self.ctype, radius, angle);
    for (int k = 0; k < 4; k++)
    {
        const int moved = radius[k] + step;
        if (moved >= 1 && moved <= 254)
        {
            radius[k] = moved;
            angle[k] = (angle[k] + turn) % 255;
            continue;
        }
        // The radius is drawn before the angle.
        radius[k] = step < 0 ? rng.Between(128, 255) : 0;
        angle[k] = rng.Between(0, 254);
    }
    Simulation::PackBytes4x2(self.life, self.ctype, radius, angle);
}

int Element_PRTI::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 8;
    *fireR = 255;
    *fireG = 0;
    *fireB = 0;
    *pixelMode = (*pixelMode & ~PMODE) | PMODE_ADD | EFFECT_GRAVIN | EFFECT_DBGLINES;
    return 1;
}
