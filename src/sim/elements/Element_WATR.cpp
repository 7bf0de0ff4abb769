/*
 * Fills in water's constants and drives its frame update. Create seeds tmp, the salt content, and
 * Update compares it with two thresholds after giving neighbours a chance to react. The reaction
 * rules come from WaterFamily, configured by one compile-time description of this liquid.
 */
#include "sim/elements/Element_WATR.h"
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
    Element::Create = &Element_WATR::Create;
    Element::Update = &Element_WATR::Update;
}

// Returning by value keeps just the Element base part; that suffices because the constructor
// writes only inherited fields.
Element MakeElement_WATR()
{
    return Element_WATR();
}

void Element_WATR::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.tmp = 0x6666666;
}

// Returns 1 as soon as a neighbour reaction reports true, which leaves the salt test for a later
// frame; otherwise returns 0.
int Element_WATR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    using namespace WaterFamily;
    static constexpr Kind kind{100, 0, 100, 100, 0, false, 285.15f, false};
    static constexpr Reactants reactants = ReactantsOf(kind);
    // Water inside a body of water (or beside sand, walls, nothing) has nobody to react with.
    if (AnyReactant(pmap, x, y, PT_WATR, reactants) && TouchNeighbours(sim, i, x, y, pmap, kind))
        return 1;
    Particle &self = parts[i];
    // The two tests split tmp into three bands: above the upper limit becomes PT_SLTW, at or below
    // the lower one becomes PT_DSTW, and between them the particle stays water.
    if (self.tmp > SaltWaterAbove)
        SetTypeInPlace(sim, self, PT_SLTW);
    else if (self.tmp <= DistilledAtOrBelow)
        SetTypeInPlace(sim, self, PT_DSTW);
    return 0;
}
