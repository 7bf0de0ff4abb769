/*
 * Blasts through material it touches. Each update probes one random cell within two of the
 * particle; an empty cell or an exempt type ends the update, while other matter may be turned to
 * neutrons or plasma, killed or heated. Pressure goes to the air cell under the particle itself,
 * and life is the fuse that kills shorten.
 */
#include "sim/elements/Element_DEST.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

Element_DEST::Element_DEST()
{
    Identifier = "DEFAULT_PT_DEST";
    Name = "DEST";
    Colour = 0xFF3311;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = -0.05f;
    AirLoss = 0.95f;
    Loss = 0.95f;
    Collision = -0.1f;
    Gravity = 0.4f;
    Falldown = 1;
    Hardness = 0;
    Weight = 101;
    Temperature = 295.15f;
    HeatConduct = 150;

    Description = "More destructive Bomb, can break through virtually anything.";

    Properties = TYPE_PART | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;

    Element::Update = &Element_DEST::Update;
    Element::Graphics = &Element_DEST::Graphics;

    // What DEST cannot break stops it.
    for (int o : {PT_DMND, PT_CLNE, PT_PCLN, PT_BCLN, PT_PBCN})
        Move.Overrides.push_back({o, 0});
}

Element MakeElement_DEST()
{
    return Element_DEST();
}

int Element_DEST::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    const int dx = rng.Between(-2, 2);
    const int dy = rng.Between(-2, 2);
    const int nx = x + dx, ny = y + dy;
    const int r = pmap[ny][nx];
    if (!r)
        return 0;
    const int t = TYP(r), n = ID(r);
    if (t == PT_DEST || t == PT_BCLN || t == PT_DMND || t == PT_CLNE || t == PT_PCLN || t == PT_PBCN)
        return 0;

    Particle &self = parts[i];
    float &pressure = sim->pressure[y / CELL][x / CELL];
    // Life outside 1 to 37 starts a burst. The new value can be above 37, so another contact
    // before it has run down to 37 bursts again.
    if (self.life < 1 || self.life > 37)
    {
        self.life = rng.Between(30, 59);
        pressure += 60.0f;
    }
    if (t == PT_PLUT || t == PT_DEUT)
    {
        pressure += 20.0f;
        if (rng.Chance(1, 2))
        {
            sim->CreatePart(n, nx, ny, PT_NEUT);
            parts[n].temp = MAX_TEMP;
            pressure += 10.0f;
            self.life -= 4;
        }
    }
    else if (t == PT_INSL)
        sim->CreatePart(n, nx, ny, PT_PLSM);
    else if (rng.Chance(1, 3))
    {
        sim->KillPart(n);
        self.life -= (sim->elements[t].Properties & TYPE_SOLID) ? 12 : 4;
        // Held at 1, because a life below 1 would start a new burst at the next contact. From 10,
        // killing a solid gives -2, which becomes 1.
        if (self.life < 1)
            self.life = 1;
    }
    else if (sim->elements[t].HeatConduct)
        parts[n].temp = MAX_TEMP;

    self.temp = MAX_TEMP;
    // Added on every hit, so a first contact with ordinary material raises this air cell by 60 +
    // 80 = 140.
    pressure += 80.0f;
    return 0;
}

int Element_DEST::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *, int *,
                           int *, int *, int *, int *, int *)
{
    *pixelMode |= cpart->life ? PMODE_LFLARE : PMODE_SPARK;
    return 0;
}
