/*
 * Holds one particle by copying its fields into the store's own. In Update an empty, rested store
 * takes a neighbour that Capturable accepts through Capture, and a full one waits for a PSCN spark
 * and then calls Release. tmp decides which half of this cycle applies, and life keeps the two
 * apart after a release.
 */
#include "sim/elements/Element_STOR.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_SOAP.h"
#include "sim/elements/NeighbourScan.h"

Element_STOR::Element_STOR()
{
    Identifier = "DEFAULT_PT_STOR";
    Name = "STOR";
    Colour = 0x50DFDF;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Storage. Captures and stores a single particle. Releases when charged with PSCN, also passes to PIPE.";

    Properties = TYPE_SOLID | PROP_NOCTYPEDRAW;

    Element::Update = &Element_STOR::Update;
    Element::Graphics = &Element_STOR::Graphics;
}

Element MakeElement_STOR()
{
    return Element_STOR();
}

namespace
{
bool Capturable(const Simulation *sim, const Particle &self, const Particle &p)
{
    if (p.type == PT_STOR || (self.ctype && self.ctype != p.type))
        return false;
    // Fixed solids stay where they are; one let out of a pipe or portal (tmp2 1000) may be taken.
    return !(sim->elements[p.type].Properties & TYPE_SOLID) || p.tmp2 == 1000;
}

void Capture(Simulation *sim, Particle &self, int p)
{
    Particle &part = sim->parts[p];
    // SOAP is detached while the particle still exists, and the fields below are read for the same
    // reason before KillPart.
    if (part.type == PT_SOAP)
        Element_SOAP::Detach(sim, p);
    self.tmp = part.type;
    self.temp = part.temp;
    self.tmp2 = part.life;
    self.pavg[0] = float(part.tmp);
    self.pavg[1] = float(part.ctype);
    sim->KillPart(p);
}
}

void Element_STOR::Release(Simulation *sim, Particle &stor, int x, int y)
{
    static constexpr int rows[] = {1, 0, -1}, columns[] = {0, 1, -1};
    for (int ry : rows)
        for (int rx : columns)
        {
            const int n = sim->CreatePart(-1, x + rx, y + ry, stor.tmp & PMAPMASK, -1);
            if (n < 0)
                continue;
            Particle &released = sim->parts[n];
            released.temp = stor.temp;
            released.life = stor.tmp2;
            released.tmp = TruncateToInt(stor.pavg[0]);
            released.ctype = TruncateToInt(stor.pavg[1]);
            stor.tmp = 0;
            // The rest stops the same scan from taking the particle straight back. Update lowers
            // it by one per turn, so the tenth turn after this reaches 0 and may capture again.
            stor.life = 10;
            return;
        }
}

// The stored type is checked before anything uses it: the unsigned compare also catches negative
// values and guards the table read that follows it.
int Element_STOR::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // A stored type naming no enabled element (a save, a script) is dropped.
    if (unsigned(self.tmp) >= unsigned(PT_NUM) || !sim->elements[self.tmp].Enabled)
        self.tmp = 0;
    if (!self.tmp && self.life > 0)
        self.life--;
    // A capture and a release may follow one another in one scan.
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        const Particle &p = parts[ID(r)];
        // A full store reacts to a PSCN spark of life 1 to 3; one freshly set to 4 does not
        // release yet.
        if (!self.tmp)
        {
            if (!self.life && Capturable(sim, self, p))
                Capture(sim, self, ID(r));
        }
        else if (p.type == PT_SPRK && p.ctype == PT_PSCN && p.life >= 1 && p.life <= 3)
            Element_STOR::Release(sim, self, x, y);
        return false;
    });
    return 0;
}

int Element_STOR::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    // The full colours equal the element's own 0x50DFDF; an empty store is 48 darker in each
    // channel.
    if (cpart->tmp)
    {
        *pixelMode |= PMODE_GLOW;
        *colR = 80;
        *colG = 223;
        *colB = 223;
    }
    else
    {
        *colR = 32;
        *colG = 175;
        *colB = 175;
    }
    return 0;
}
