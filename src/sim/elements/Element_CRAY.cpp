/*
 * An emitter that answers each acting spark with a line of particles on the opposite side. Update
 * first checks that ctype names an enabled element and otherwise calls Learn. Beam then walks
 * outwards cell by cell until its count is spent, something stops it or it leaves the field. The
 * spark's own ctype decides how obstacles are treated, while the emitter's fields set the range,
 * the gap and the state of the new particles.
 */
#include "sim/elements/Element_CRAY.h"
#include <algorithm>
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/NeighbourScan.h"

Element_CRAY::Element_CRAY()
{
    Identifier = "DEFAULT_PT_CRAY";
    Name = "CRAY";
    Colour = 0xBBFF00;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Particle Ray Emitter. Creates a beam of particles set by its ctype, with a range set by tmp.";
    HudShowsTmp2 = true;

    Element::Update = &Element_CRAY::Update;
}

Element MakeElement_CRAY()
{
    return Element_CRAY();
}

unsigned Element_CRAY::WavelengthToColour(int wavelengths)
{
    int r, g, b;
    Element_FILT::WavelengthColour(wavelengths, r, g, b);
    // Each channel is capped before packing, because a value above 255 would spill into the
    // channel above it. Red 300, green 128 and blue 0 give 0xFFFF8000.
    r = std::min(r, 255);
    g = std::min(g, 255);
    b = std::min(b, 255);
    return 0xFF000000u | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}

int Element_CRAY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int[YRES][XRES])
{
    const int ctype = parts[i].ctype;
    // Element 0 is no element: such a ctype (512, 1024, ...) is learned afresh like an empty one.
    const int element = ctype & PMAPMASK;
    if (ctype <= 0 || element == 0 || !sim->elements[element].Enabled)
    {
        Learn(sim, i, x, y);
        return 0;
    }
    ForEachActingSpark(sim, x, y,
                       [&](int rx, int ry, const Particle &spark) { Beam(sim, i, x, y, rx, ry, spark.ctype); });
    return 0;
}

void Element_CRAY::Beam(Simulation *sim, int i, int x, int y, int rx, int ry, int sparkCtype)
{
    enum class Mode { Ordinary, Destroying, Passing, Pushing };
    // PT_PSCN removes obstacles, PT_INST goes past them and PT_INWR tries to create even in
    // occupied cells. Any other spark makes a beam that ends at the first obstacle, filters and
    // other emitters aside.
    const Mode mode = sparkCtype == PT_PSCN   ? Mode::Destroying
                      : sparkCtype == PT_INST ? Mode::Passing
                      : sparkCtype == PT_INWR ? Mode::Pushing
                                              : Mode::Ordinary;
    Particle *parts = sim->parts;
    const Particle &self = parts[i];
    const int element = self.ctype & PMAPMASK;
    // The variant sits above the nine element bits, so a ctype of 3 * 512 + element gives 3.
    const int variant = self.ctype >> 9;
    // A negative count or gap from a save counts as none set; a gap past the field width leaves it at once.
    int n = self.tmp > 0 ? self.tmp : 255;
    // The added 1 starts the beam beside the emitter when no gap is set. With a spark at rx = -1
    // and a tmp2 of 2, the first cell is x + 3. The offsets must not both be 0, or the walk would
    // stay on the emitter.
    const int skip = std::clamp(self.tmp2, 0, XRES) + 1;
    unsigned d = 0;
    for (int k = 0;; k++)
    {
        const int cx = x - rx * (skip + k), cy = y - ry * (skip + k);
        if (!Simulation::InField(cx, cy))
            return;
        const int v = sim->pmap[cy][cx];
        const bool blocked = sim->WallStopsType(cx, cy, element) || (v && mode != Mode::Pushing);
        if (!blocked)
        {
            const int np = sim->CreatePart(-1, cx, cy, element, variant);
            // A failed creation uses up none of the count, and the beam still moves on.
            if (np < 0)
                continue;
            // Zero means no filter has tinted the beam, so the new particle keeps its own
            // decoration.
            if (d)
                parts[np].dcolour = d;
            parts[np].temp = self.temp;
            if (self.life > 0)
                parts[np].life = self.life;
            if (--n == 0)
                return;
            continue;
        }
        const int t = TYP(v);
        if (v && t == PT_FILT)
        {
            Particle &filt = parts[ID(v)];
            // The tint carries over to particles made further on. An opaque black filter blackens
            // them, one with a non-zero tmp only lifts an earlier black, and the rest set the
            // colour of their wavelengths.
            if (filt.dcolour == 0xFF000000u)
                d = 0xFF000000u;
            else if (filt.tmp != 0)
            {
                if (d == 0xFF000000u)
                    d = 0;
            }
            else
                d = WavelengthToColour(Element_FILT::Wavelengths(filt));
            filt.life = 4;
            continue;
        }
        // The passing mode also crosses walls, and in the other modes another emitter does not end
        // the beam.
        if (mode == Mode::Passing || (v && t == PT_CRAY))
            continue;
        // Each particle removed counts against the range just as a created one does. PT_DMND, or a
        // wall with nothing in it, falls through to the return and ends the beam.
        if (mode == Mode::Destroying && v && t != PT_DMND)
        {
            sim->KillPart(ID(v));
            if (--n == 0)
                return;
            continue;
        }
        return;
    }
}

void Element_CRAY::Learn(Simulation *sim, int i, int x, int y)
{
    Particle *parts = sim->parts;
    for (int rx = -1; rx <= 1; rx++)
        for (int ry = -1; ry <= 1; ry++)
        {
            int r = sim->photons[y + ry][x + rx];
            if (!r)
                r = sim->pmap[y + ry][x + rx];
            if (!r)
                continue;
            const int t = TYP(r);
            // Skipping these keeps the emitter from learning another emitter or the listed
            // conductors and sparks that may touch it.
            if (t == PT_CRAY || t == PT_PSCN || t == PT_INST || t == PT_METL || t == PT_SPRK)
                continue;
            parts[i].ctype = t;
            // The sample's temperature is taken too, and Beam later passes it to the particles it
            // makes. A later match overwrites both values.
            parts[i].temp = parts[ID(r)].temp;
        }
}
