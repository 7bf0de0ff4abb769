#include "sim/elements/Element_WATR.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/TypeInPlace.h"
#include "sim/elements/WaterFamily.h"

Element_WATR::Element_WATR()
{
    Identifier = "DEFAULT_PT_WATR";
    Name = "WATR";
    Colour = 0x2030D0;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.5f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 30;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Water. Conducts electricity, freezes, and extinguishes fires.";

    Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = 273.15f;
    LowTemperatureTransition = PT_ICEI;
    HighTemperature = 373.0f;
    HighTemperatureTransition = ST;  // steam, or salt by the salt content in tmp

    MeltingLatentHeat = 52.0f;
    BoilingLatentHeat = 350.0f;
    SpecificHeat = 4.2f;
    HeatTransferScale = 0.238095f;
    GammaAbsorption = 15.0f;
    Create = &Element_WATR::create;
    Update = &Element_WATR::update;
}

void Element_WATR::create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 0x6666666;
}

int Element_WATR::update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    using namespace WaterFamily;
    RandomGenerator &rng = RandomSource();
    Particle &self = parts[i];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = pmap[y + dy][x + dx];
            if (!r)
                continue;
            const int rt = TYP(r), n = ID(r);
            if (rt == PT_SALT)
            {
                if (rng.Chance(1, 100))
                {
                    const int salt = Dissolved(self.tmp);
                    self.tmp = salt;
                    // A disabled WATR removes the grain instead; it has no salt content left to set.
                    if (!sim->ChangePartType(n, x + dx, y + dy, PT_WATR))
                        parts[n].tmp = salt;
                }
            }
            else if (rt == PT_RBDM || rt == PT_LRBD)
            {
                if (WarmEnoughToIgnite(sim, self) && rng.Chance(1, 100))
                {
                    if (sim->ChangePartType(i, x, y, PT_FIRE))
                        return 1;
                    self.life = 4;
                    self.ctype = PT_WATR;
                }
            }
            else if (rt == PT_FIRE && parts[n].ctype != PT_WATR)
            {
                sim->KillPart(n);
                if (rng.Chance(1, 30))
                {
                    sim->KillPart(i);
                    return 1;
                }
            }
            else if (rt == PT_SLTW || rt == PT_DSTW)
            {
                if (rng.Chance(1, 100))
                    ShareSalt(self, parts[n]);
            }
        }
    if (self.tmp > SaltWaterAbove)
        SetTypeInPlace(sim, self, PT_SLTW);
    else if (self.tmp <= DistilledAtOrBelow)
        SetTypeInPlace(sim, self, PT_DSTW);
    return 0;
}
