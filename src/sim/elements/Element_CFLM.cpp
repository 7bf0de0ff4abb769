/*
 * Sets up a very cold flame that drifts upwards, lasts a random time and is drawn as additive blue
 * fire. Create picks the life, and Graphics turns what is left of it into one of 200 colours. The
 * colours come from a table built at compile time, which ColourTable hands out so that other code
 * can use the same blues.
 */
#include "sim/elements/Element_CFLM.h"
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "core/ColourRamp.h"

Element_CFLM::Element_CFLM()
{
    // The cold flame keeps its historic identifier, which saves and scripts still use.
    Identifier = "DEFAULT_PT_HFLM";
    Name = "CFLM";
    Colour = 0x8080FF;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Gravity = -0.1f;
    HotAir = 0.0005f;
    Hardness = 1;
    Weight = 2;
    Temperature = 0.0f;
    HeatConduct = 88;

    Description = "Sub-zero flame.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL;
    // The Element:: prefix is needed because the static function of the same name hides the
    // inherited pointer.
    Element::Create = &Element_CFLM::Create;
    Element::Graphics = &Element_CFLM::Graphics;
}

Element MakeElement_HFLM()
{
    return Element_CFLM();
}

void Element_CFLM::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    part.life = rng.Between(50, 199);
}

namespace
{
// Black through deep blue to pale blue.
constexpr int rampEntries[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 199};
// Pairs by position with rampEntries, so both lists must keep the same length: the sixth stop puts
// 0x211F4E at entry 50.
constexpr unsigned rampColours[] = {0x000000, 0x04040B, 0x0A0919, 0x12102A, 0x19173D, 0x211F4E, 0x28285E,
                                    0x2F326B, 0x353E76, 0x394B80, 0x40598A, 0x456791, 0x497499, 0x4E80A0,
                                    0x518BA7, 0x5496AE, 0x57A1B3, 0x5AABB9, 0x5BB4BE, 0x5DBBC2, 0x5EC1C4};
// Starts flat, so the faintest flames are black.
constexpr std::array<unsigned char, 600> coldFlameColours = colour_ramp::Build(rampEntries, rampColours, 1.5, true);
}

const std::array<unsigned char, 600> &Element_CFLM::ColourTable()
{
    return coldFlameColours;
}

// An entry is three bytes, so k is a multiple of 3 and stops at 597, leaving 598 and 599 for green
// and blue. A life of 199 gives 99 and then byte 297, so a new flame starts no higher than entry
// 99.
int Element_CFLM::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // Entry min(max(life / 2, 0), 199).
    const int k = int(ClampFloat(ClampFloat(float(cpart->life / 2), 0.0f, 200.0f) * 3.0f, 0.0f, 597.0f));
    *colR = *fireR = coldFlameColours[size_t(k)];
    *colG = *fireG = coldFlameColours[size_t(k) + 1];
    *colB = *fireB = coldFlameColours[size_t(k) + 2];
    *fireA = 255;
    *pixelMode = FIRE_ADD;
    return 0;
}
