/*
 * Sets up a corrosive gas that wears itself out as it attacks what it touches. Create gives it its
 * starting life, and Update scans two pixels out: GAS under pressure combines with it into RFRG,
 * related fluids are ignored, and other neighbours may be dissolved. LiquidLevels, shared with
 * other corrosive elements, decides when the particle is spent, and a spent particle ends the scan
 * at once.
 */
#include "sim/elements/Element_CAUS.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"
#include "sim/elements/LiquidLevels.h"

Element_CAUS::Element_CAUS()
{
    Identifier = "DEFAULT_PT_CAUS";
    Name = "CAUS";
    Colour = 0x80FFA0;
    MenuVisible = 1;
    MenuSection = SC_GAS;
    Enabled = 1;

    Advection = 2.0f;
    AirDrag = 0.0f;
    AirLoss = 0.99f;
    Loss = 0.3f;
    Collision = -0.1f;
    Gravity = 0.0f;
    Diffusion = 1.5f;
    HotAir = 0.0f;
    Falldown = 0;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 0;
    Weight = 1;
    Temperature = 295.15f;
    HeatConduct = 70;
    Description = "Caustic Gas, acts like ACID.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 10.0f;
    Element::Create = &Element_CAUS::Create;
    Element::Update = &Element_CAUS::Update;
}

Element MakeElement_CAUS()
{
    return Element_CAUS();
}

void Element_CAUS::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 75;
}

int Element_CAUS::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    const bool gone = ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int rt = TYP(r), n = ID(r);
        if (rt == PT_GAS)
        {
            // Compressed, the two gases make refrigerant; the scan goes on with this particle as RFRG.
            if (sim->pressure[(y + dy) / CELL][(x + dx) / CELL] > 3.0f)
            {
                // The pressure tested is that of the neighbour's cell, not this particle's. Both
                // particles change, and since RFRG is on the ignored list below, the rest of the
                // scan does not dissolve refrigerant made here.
                sim->ChangePartType(n, x + dx, y + dy, PT_RFRG);
                sim->ChangePartType(i, x, y, PT_RFRG);
                if (!self.type)
                    return true;
            }
        }
        else if (rt == PT_ACID || rt == PT_CAUS || rt == PT_RFRG || rt == PT_RFGL)
            return false;
        else if (rt == PT_CLNE || rt == PT_PCLN)
            return LiquidLevels::UsedUp(sim, i, 50);
        else
        {
            // Unlike acid, the gas tests its strength only after the chance.
            const int hardness = sim->elements[rt].Hardness;
            // Despite its name, a higher Hardness means the material is eaten more often: 20 gives
            // 2% per contact, 1 gives 0.1%.
            if (rng.Chance(hardness, 1000))
            {
                // Checked before dissolving, because Dissolve works on this particle as well and
                // must not be given one that is gone.
                if (LiquidLevels::UsedUp(sim, i, 49))
                    return true;
                LiquidLevels::Dissolve(sim, i, n, hardness);
            }
            else if (LiquidLevels::UsedUp(sim, i, 50))
                return true;
        }
        return false;
    });
    // Reports 1 when the scan stopped because this particle is gone, and 0 when it lives on.
    return gone ? 1 : 0;
}
