/*
 * Sets up a conducting metal and gives it an update and a drawing step, which the constructor
 * stores in the Element base. Each update can turn corroded metal nearby into iron, turn the
 * particle itself into a spark, and absorb a neutron on its pixel. Drawing only jitters the
 * colour.
 */
#include "sim/elements/Element_GOLD.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/GraphicsContext.h"

Element_GOLD::Element_GOLD()
{
    Identifier = "DEFAULT_PT_GOLD";
    Name = "GOLD";
    Colour = 0xdcad2c;
    MenuVisible = 1;
    MenuSection = SC_SOLIDS;
    Enabled = 1;

    Advection = 0.2f;
    AirDrag = 0.04f;
    AirLoss = 0.94f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.5f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 1;
    Flammable = 0;
    Explosive = 0;
    Meltable = 1;
    Hardness = 0;
    PhotonReflectWavelengths = 0x3c038100;
    Weight = 87;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Corrosion resistant metal, will reverse corrosion of iron.";

    Properties = TYPE_SOLID | PROP_CONDUCTS | PROP_HOT_GLOW | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 1337.0f;
    HighTemperatureTransition = PT_LAVA;

    BoilingPoint = 3000.0f;
    BoilingTransition = PT_GASEOUS;
    IonizationPoint = 9999.0f;
    MeltingLatentHeat = 6.3f;
    BoilingLatentHeat = 172.0f;
    BondStrength = 5.0f;
    BondBlocksAir = 1;
    BreaksUnderPressure = 1;
    GammaAbsorption = 200.0f;
    // The Element:: prefix is needed: a plain Update here would name this class's static function,
    // which hides the base member.
    Element::Update = &Element_GOLD::Update;
    Element::Graphics = &Element_GOLD::Graphics;
}

Element MakeElement_GOLD()
{
    // Returning by value keeps just the Element part, so settings must live in base fields.
    return Element_GOLD();
}

int Element_GOLD::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // Eight random looks along the particle's own row and column reverse corrosion found there.
    for (int k = 0; k < 8; k++)
    {
        const int r = rng.Next31();
        // One draw gives both offsets, each from -4 to 4. With r = 4, dx is 0 and dy is -4, the
        // pixel four above.
        const int dx = (r % 9) - 4, dy = ((r >> 4) % 9) - 4;
        // The two tests agree on the particle's own pixel and on diagonal offsets, and both are
        // skipped.
        if ((dx == 0) == (dy == 0))
            continue;
        const int n = pmap[y + dy][x + dx];
        if (TYP(n) == PT_BMTL && parts[ID(n)].tmp)
        {
            parts[ID(n)].tmp = 0;
            sim->ChangePartType(ID(n), x + dx, y + dy, PT_IRON);
        }
    }
    // A spark four pixels away on the row or column jumps the gap.
    if (self.life == 0)
    {
        const int offsets[4][2] = {{-4, 0}, {4, 0}, {0, -4}, {0, 4}};
        for (const auto &o : offsets)
        {
            const int r = pmap[y + o[1]][x + o[0]];
            // Only a spark in its last three counts of life jumps, so a fresh one at 4 does not.
            if (TYP(r) == PT_SPRK && parts[ID(r)].life != 0 && parts[ID(r)].life <= 3)
            {
                sim->ChangePartType(i, x, y, PT_SPRK);
                // Life and ctype are written after the type change; ctype records which metal the
                // spark stands in for.
                self.life = 4;
                self.ctype = PT_GOLD;
            }
        }
    }
    const int photon = sim->photons[y][x];
    if (TYP(photon) == PT_NEUT && rng.Chance(1, 7))
        sim->KillPart(ID(photon));
    return 0;
}

int Element_GOLD::Graphics(const GraphicsContext *gc, Particle *, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    // Separate bits of one draw shift each channel by -5 to 4.
    const int r = gc->Rng->Next31();
    *colR += (r % 10) - 5;
    *colG += ((r >> 4) % 10) - 5;
    *colB += ((r >> 8) % 10) - 5;
    return 0;
}
