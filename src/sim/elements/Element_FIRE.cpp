/*
 * Burns what lies within two pixels of a flame, lava, plasma or other igniting particle, and ends
 * flames and plasma whose life has run out. Update first settles the particle's own fate, then
 * scans its neighbours for thermite, coal, lava reactions and ordinary fuel. In legacy heat mode
 * it finishes with AffectNeighbours, which melts, thaws and boils by contact instead of by
 * temperature. Pressure is both read and raised here, so one burning particle alters the odds for
 * later ones in the same air cell.
 */
#include "sim/elements/Element_FIRE.h"
#include <algorithm>
#include <climits>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_FIRE::Element_FIRE()
{
    Identifier = "DEFAULT_PT_FIRE";
    Name = "FIRE";
    Colour = 0xFF1000;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.9f;
    AirDrag = 0.04f;
    AirLoss = 0.97f;
    Loss = 0.2f;
    Gravity = -0.1f;
    HotAir = 0.001f;
    Falldown = 1;
    Hardness = 1;
    Weight = 2;
    Temperature = 695.15f;
    HeatConduct = 88;

    Description = "Ignites flammable materials. Heats air.";

    Properties = TYPE_GAS | PROP_NEUTPASS | PROP_LIFE_DEC | PROP_LIFE_KILL;

    HighTemperature = 9999.0f;
    HighTemperatureTransition = PT_PLSM;

    GammaAbsorption = 10.0f;
    Element::Create = &Element_FIRE::Create;

    Element::Update = &Element_FIRE::Update;
    Element::Graphics = &Element_FIRE::Graphics;
}

Element MakeElement_FIRE()
{
    return Element_FIRE();
}

namespace
{
// A float truncated toward zero, saturating at the ends of the int range (NaN gives 0): pressures and
// record values a script set can be anything.
int Truncate(float v)
{
    // NaN is the one value unequal to itself. It has to be caught first, because converting it to
    // int is undefined, as is converting a value outside the int range.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31, so what passes this test and the next one fits
    // an int.
    if (v >= 2147483520.0f)
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return int(v);
}

// Yields a reference, so callers can add to the cell as well as read it. Pixels in the same CELL
// by CELL square share one value, and x and y must lie inside the field.
float &PressureAt(Simulation *sim, int x, int y)
{
    return sim->pressure[y / CELL][x / CELL];
}
}

int Element_FIRE::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int, Particle *parts,
                         int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    // The burning type as it was on entry: the flame that turns to smoke below still burns its neighbours.
    const int t = parts[i].type;
    Particle &self = parts[i];

    if (t == PT_FIRE && self.life <= 1)
    {
        // Both low bits of tmp set make the spent flame condense to distilled water instead of
        // going to smoke. Fields are written only after ChangePartType returns 0, which this code
        // treats as the particle still being there with its new type.
        if ((self.tmp & 3) == 3)
        {
            if (!sim->ChangePartType(i, x, y, PT_DSTW))
            {
                self.life = 0;
                self.ctype = PT_FIRE;
            }
        }
        else if (self.temp < 625.0f)
        {
            // Only a flame below 625 becomes smoke; a hotter one is left as fire by this branch.
            if (!sim->ChangePartType(i, x, y, PT_SMKE))
                self.life = rng.Between(250, 269);
        }
    }
    else if (t == PT_PLSM && self.life <= 1)
    {
        // Plasma made from noble gas turns back into it, and this test comes before the water one,
        // so ctype wins over the tmp bits.
        if (self.ctype == PT_NBLE)
        {
            if (!sim->ChangePartType(i, x, y, PT_NBLE))
                self.life = 0;
        }
        else if ((self.tmp & 3) == 3)
        {
            if (!sim->ChangePartType(i, x, y, PT_DSTW))
            {
                self.life = 0;
                self.ctype = PT_FIRE;
            }
        }
    }

    // Thermite reacts to these three types only; a spark, photon or neutron running this code goes
    // on to the fuel test instead.
    const bool hot = t == PT_FIRE || t == PT_LAVA || t == PT_PLSM;
    const float fireTemperature = sim->elements[PT_FIRE].Temperature;
    ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        const int nx = x + rx, ny = y + ry;
        const int rt = TYP(r);
        const int n = ID(r);
        Particle &other = parts[n];

        if (rt == PT_THRM && hot)
        {
            // One time in 500 the thermite turns into molten BMTL with a pressure jump of 50.
            // Otherwise it becomes molten thermite with a life of 400.
            if (rng.Chance(1, 500))
            {
                if (!sim->ChangePartType(n, nx, ny, PT_LAVA))
                {
                    other.ctype = PT_BMTL;
                    other.temp = 3500.0f;
                }
                PressureAt(sim, nx, ny) += 50.0f;
            }
            else if (!sim->ChangePartType(n, nx, ny, PT_LAVA))
            {
                other.life = 400;
                other.ctype = PT_THRM;
                other.temp = 3500.0f;
                other.tmp = 20;
            }
            return false;
        }
        // Coal is lit by cutting its life from above 100 to 99. Once at 100 or less it fails this
        // test, so it is not reset again.
        if ((rt == PT_COAL || rt == PT_BCOL) && (t == PT_FIRE || t == PT_PLSM) && other.life > 100)
        {
            if (rng.Chance(1, 500))
                other.life = 99;
        }
        if (t == PT_LAVA)
        {
            // Molten iron takes up the coal and becomes molten METL. The coal particle is used up,
            // so the callback must leave before touching its slot again.
            if ((rt == PT_COAL || rt == PT_BCOL) && self.ctype == PT_IRON)
            {
                if (rng.Chance(1, 500))
                {
                    self.ctype = PT_METL;
                    sim->KillPart(n);
                    return false; // its slot is free now
                }
            }
            else if (rt == PT_LAVA && self.ctype == PT_QRTZ && other.ctype == PT_CLST)
            {
                // Higher pressure raises the temperature needed: pressure 5 adds 50 + 50 to the
                // CRMC melting point, while zero or negative pressure adds just 50.
                float threshold = std::max(10.0f * PressureAt(sim, x, y), 0.0f) + 50.0f +
                                  sim->elements[PT_CRMC].HighTemperature;
                if (self.temp >= threshold)
                {
                    self.ctype = PT_CRMC;
                    other.ctype = PT_CRMC;
                }
            }
            else if (rt == PT_HEAC && self.ctype == PT_HEAC && other.temp > sim->elements[PT_HEAC].HighTemperature)
            {
                if (sim->ChangePartType(n, nx, ny, PT_LAVA))
                    return false;
                other.ctype = PT_HEAC;
            }
        }

        const Element &fuel = sim->elements[rt];
        // Ordinary fuel needs some empty space around the burning particle, whereas explosive fuel
        // burns even when packed in. A Flammable of 0 rules the neighbour out.
        if ((emptyNeighbours || fuel.Explosive) && fuel.Flammable)
        {
            // Pressure feeds the fire: Flammable 20 at pressure 3 gives 10 x 3 + 20 = 50, a 5%
            // chance per scan.
            int k = Truncate(10.0f * PressureAt(sim, nx, ny) + float(fuel.Flammable));
            if (!rng.Chance(k, 1000))
                return false;
            // The draw is made before the exclusions: an excluded neighbour still costs one.
            if (t == PT_SPRK && (rt == PT_RBDM || rt == PT_LRBD || rt == PT_INSL))
                return false;
            if (t == PT_PHOT && rt == PT_INSL)
                return false;
            if (rt == PT_SPNG && other.life)
                return false;
            const int flammable = fuel.Flammable;
            const bool explosive = fuel.Explosive != 0;
            if (!sim->ChangePartType(n, nx, ny, PT_FIRE))
            {
                // More flammable fuel burns hotter: Flammable 20 adds 10 to fire's default
                // temperature, giving 705.15 with the value set in the constructor. The halving is
                // integer division.
                other.temp = ClampFloat(float(flammable / 2) + fireTemperature, 0.0f, 99999.0f);
                other.life = rng.Between(180, 259);
                other.ctype = 0;
                other.tmp = 0;
            }
            // The push goes to the burner's own cell, not the neighbour's, and is added whatever
            // ChangePartType returned.
            if (explosive)
                PressureAt(sim, x, y) += 0.25f;
        }
        return false;
    });

    if (sim->legacyHeat && t != PT_SPRK)
        AffectNeighbours(sim, i, x, y, emptyNeighbours, 0, parts, pmap);
    return 0;
}

int Element_FIRE::AffectNeighbours(Simulation *sim, int i, int x, int y, int, int, Particle *parts,
                                   int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    // Read afresh, not handed over by Update, so a flame that has just become smoke acts as smoke
    // in these rules.
    const int t = parts[i].type;
    Particle &self = parts[i];
    const bool gone = ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        const int nx = x + rx, ny = y + ry;
        // Neighbours inside a wall cell are shielded from contact, except where the wall is
        // WL_STRM.
        const int wall = sim->wallMap[ny / CELL][nx / CELL];
        if (wall && wall != WL_STRM)
            return false;
        const int rt = TYP(r);
        const int n = ID(r);
        Particle &other = parts[n];

        const int meltable = sim->elements[rt].Meltable;
        bool conductor = false;
        switch (rt)
        {
        case PT_METL: case PT_IRON: case PT_PTCT: case PT_SALT: case PT_BMTL: case PT_BRMT:
        case PT_PSCN: case PT_NSCN: case PT_NTCT: case PT_ETRD: case PT_INWR:
            conductor = true;
            break;
        default:
            break;
        }
        // Fire and plasma cannot melt the metals and salts listed above; another type running
        // this, such as lava, can.
        if (meltable && ((t != PT_FIRE && t != PT_PLSM) || !conductor))
        {
            // Pressure multiplies the melting odds and counts as at least 1. At pressure 4.7 and
            // Meltable 5 the odds are 4 x 5 = 20 in 1000. The product is formed in 64 bits and
            // then limited, so extreme pressure cannot overflow it.
            long long m = Truncate(PressureAt(sim, nx, ny));
            if (m <= 0)
                m = 1;
            long long odds = m * meltable;
            odds = odds > INT_MAX ? INT_MAX : odds < INT_MIN ? INT_MIN : odds;
            if (rng.Chance(int(odds), 1000))
            {
                // Lava whose life is spent sets to stone instead of melting the neighbour. The
                // scan ends there, since particle i is no longer lava.
                if (t == PT_LAVA && self.life <= 0)
                {
                    self.life = 0;
                    self.ctype = 0;
                    sim->ChangePartType(i, x, y, PT_STNE);
                    return true;
                }
                // ctype records what the lava will be made of: BRMT melts to BMTL and sand to
                // glass, while other materials keep their own type.
                other.ctype = rt == PT_BRMT ? PT_BMTL : rt == PT_SAND ? PT_GLAS : rt;
                if (!sim->ChangePartType(n, nx, ny, PT_LAVA))
                    other.life = rng.Between(240, 359);
            }
        }

        // Ice and snow thaw to water at a cost: a flame is put out by the first one it meets, and
        // lava turns to stone.
        if (rt == PT_ICEI || rt == PT_SNOW)
        {
            sim->ChangePartType(n, nx, ny, PT_WATR);
            if (t == PT_FIRE)
            {
                sim->KillPart(i);
                return true;
            }
            if (t == PT_LAVA)
            {
                self.life = 0;
                if (sim->ChangePartType(i, x, y, PT_STNE))
                    return true;
            }
        }
        else if (rt == PT_WATR || rt == PT_DSTW || rt == PT_SLTW)
        {
            // Liquid water is removed outright here, not turned into another type, and it quenches
            // flame and lava as ice does.
            sim->KillPart(n);
            if (t == PT_FIRE)
            {
                sim->KillPart(i);
                return true;
            }
            if (t == PT_LAVA)
            {
                self.life = 0;
                self.ctype = 0;
                if (sim->ChangePartType(i, x, y, PT_STNE))
                    return true;
            }
        }
        return false;
    });
    return gone ? 1 : 0;
}

// The palette is packed as byte triples, hence the factor 3. Life 50 reads bytes 150 to 152; life
// 250 is limited to 200, giving 600, and then to 597, the start of the last triple.
void Element_FIRE::PaletteGraphics(const unsigned char *palette, int mode, const Particle *cpart, int *pixelMode,
                                   int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    // Entry min(max(life, 0), 199) of the palette.
    int k = int(ClampFloat(ClampFloat(float(cpart->life), 0.0f, 200.0f) * 3.0f, 0.0f, 597.0f));
    *colR = *fireR = palette[k];
    *colG = *fireG = palette[k + 1];
    *colB = *fireB = palette[k + 2];
    *fireA = 255;
    *pixelMode = mode;
}

int Element_FIRE::Graphics(const GraphicsContext *gc, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    PaletteGraphics(gc->FlamePalette, FIRE_ADD, cpart, pixelMode, colR, colG, colB, fireA, fireR, fireG, fireB);
    return 0;
}

void Element_FIRE::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    // PROP_LIFE_DEC counts this down, and the varied start keeps flames lit together from all
    // reaching Update's end-of-life branch at once.
    part.life = rng.Between(120, 169);
}
