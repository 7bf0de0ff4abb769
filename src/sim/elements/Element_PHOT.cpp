/*
 * Creates, updates and colours photons, with ctype as the shared state: its low 30 bits are the
 * wavelengths present. Create starts a photon with all of them, or with what a filter at that spot
 * leaves. Update removes a photon that has none, then lets the surrounding 3 x 3 cells act on it,
 * and Graphics turns the same bits into a colour.
 */
#include "sim/elements/Element_PHOT.h"
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/Element_FIRE.h"

Element_PHOT::Element_PHOT()
{
    Identifier = "DEFAULT_PT_PHOT";
    Name = "PHOT";
    Colour = 0xFFFFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 1195.15f;
    HeatConduct = 251;

    Description = "Photons. Refracts through glass, scattered by quartz, and color-changed by different elements. Ignites flammable materials.";
    HudShowsWavelengths = true;

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    Element::Update = &Element_PHOT::Update;
    Element::Graphics = &Element_PHOT::Graphics;
    Element::Create = &Element_PHOT::Create;

    // Light starts out passing what it may enter; it shines through the clear, the glowing, the clones and
    // the filters, and crystals and gravity pumps let it in by their state.
    Move.StartCode = 2;
    for (int o : {PT_WATR, PT_CLNE, PT_DSTW, PT_SLTW, PT_PHOT, PT_GLAS, PT_BGLA, PT_GLOW, PT_PCLN, PT_BCLN, PT_ISOZ,
                  PT_ISZS, PT_INVIS, PT_FILT, PT_C5, PT_QRTZ, PT_PQRT, PT_H2, PT_PBCN, PT_BIZR, PT_BIZRG, PT_BIZRS})
        Move.Overrides.push_back({o, 2});
    Move.Overrides.push_back({PT_LCRY, 3});
    Move.Overrides.push_back({PT_GPMP, 3});
}

Element MakeElement_PHOT()
{
    return Element_PHOT();
}

int Element_PHOT::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                         Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // The top two bits are ignored, so 0x40000000 counts as no light. The return must follow at
    // once, because the slot no longer belongs to this photon.
    if (!(self.ctype & 0x3FFFFFFF))
    {
        sim->KillPart(i);
        return 1;
    }
    RandomGenerator &rng = sim->rng;
    if (self.temp > 506.0f && rng.Chance(1, 10))
        Element_FIRE::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap); // lights what is near

    // Neighbours are read without a bounds test, so the photon must be at least one cell inside
    // the map's edge.
    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            const int r = pmap[y + ry][x + rx];
            if (!r)
                continue;
            const int t = TYP(r);
            const bool centre = rx == 0 && ry == 0;
            switch (t)
            {
            case PT_ISOZ:
            case PT_ISZS:
                if (rng.Chance(1, 400))
                {
                    self.vx *= 0.9f;
                    self.vy *= 0.9f;
                    // Reusing the isotope's slot consumes it. The slowdown above and the pressure
                    // drop below happen even if the creation fails.
                    const int n = sim->CreatePart(ID(r), x + rx, y + ry, PT_PHOT);
                    const int a = rng.Between(0, 359);
                    // Gives speeds from about 1.01 up to 2.01 for PT_ISOZ or 2.80 for PT_ISZS.
                    const float speed = float(rng.Between(128, t == PT_ISOZ ? 255 : 355)) * 0.007874016f;
                    if (n >= 0)
                    {
                        const float rad = float(a) * 0.01745328f;
                        parts[n].vx = std::cos(rad) * speed;
                        parts[n].vy = std::sin(rad) * speed;
                    }
                    sim->pressure[y / CELL][x / CELL] -= 15.0f;
                }
                break;
            case PT_QRTZ:
            case PT_PQRT:
                // Quartz acts only on a photon inside it; touching it from a neighbouring cell
                // does nothing.
                if (centre)
                {
                    const float a = float(rng.Between(0, 359)) * 0.01745328f;
                    self.vx = 3.0f * std::cos(a);
                    self.vy = 3.0f * std::sin(a);
                    // White light becomes five adjacent wavelengths. The largest shift, 25, gives
                    // 0x3E000000, which still fits in 30 bits; light that is already coloured
                    // keeps its mask.
                    if (self.ctype == 0x3FFFFFFF)
                        self.ctype = 0x1F << rng.Between(0, 25);
                    // Inside quartz a photon does not age.
                    if (self.life)
                        self.life++;
                }
                break;
            case PT_BGLA:
                if (centre)
                {
                    // Turns the path by at most 0.05 radians, about 2.9 degrees, without changing
                    // the speed. Both components are copied first because the second formula needs
                    // the old vx.
                    const float a = float(rng.Between(-50, 50)) * 0.001f;
                    const float vx = self.vx, vy = self.vy;
                    self.vx = vx * std::cos(a) + vy * std::sin(a);
                    self.vy = vy * std::cos(a) - vx * std::sin(a);
                }
                break;
            case PT_FILT:
                // Unlike the glass, this can change the speed, and every such filter cell around
                // adds its own kick of up to 0.5 per axis.
                if (parts[ID(r)].tmp == 9)
                {
                    self.vx += float(rng.Between(-500, 500)) * 0.001f;
                    self.vy += float(rng.Between(-500, 500)) * 0.001f;
                }
                break;
            default:
                break;
            }
        }
    return 0;
}

int Element_PHOT::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    Element_FILT::WavelengthColour(cpart->ctype, *colR, *colG, *colB);
    *fireA = 100;
    *fireR = *colR;
    *fireG = *colG;
    *fireB = *colB;
    // Both branches swap flat drawing for additive glow; the flag only decides whether decoration
    // colour is allowed.
    if (cpart->flags & FLAG_PHOTDECO)
        *pixelMode = int((unsigned(*pixelMode) & ~unsigned(PMODE_FLAT | NO_DECO)) | PMODE_ADD | FIRE_ADD);
    else
        *pixelMode = int((unsigned(*pixelMode) & ~unsigned(PMODE_FLAT)) | PMODE_ADD | NO_DECO | FIRE_ADD);
    return 0;
}

void Element_PHOT::Create(Simulation *sim, int i, int x, int y, int, int)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    // Picks one of eight directions 45 degrees apart: 2 gives 1.5708, so vx is about 0 and vy
    // about 3.
    float a = float(rng.Between(0, 7)) * 0.7854f;
    part.life = 680;
    part.ctype = 0x3FFFFFFF;
    part.vx = 3.0f * std::cos(a);
    part.vy = 3.0f * std::sin(a);
    int f = sim->pmap[y][x];
    if (TYP(f) == PT_FILT)
        part.ctype = Element_FILT::InteractWavelengths(sim, sim->parts[ID(f)], 0x3FFFFFFF);
}
