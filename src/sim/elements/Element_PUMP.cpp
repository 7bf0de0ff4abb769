/*
 * Drives air pressure from a particle whose life is its power switch. Update asks RunsThisFrame
 * first and goes on only when life is exactly 10. It then writes pressure, from the pump's
 * temperature or from nearby filters, and last calls SpreadPower, so a pump that a neighbour
 * switches off has still pumped in that turn.
 */
#include "sim/elements/Element_PUMP.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_PUMP::Element_PUMP()
{
    Identifier = "DEFAULT_PT_PUMP";
    Name = "PUMP";
    Colour = 0x0A0A3B;
    MenuVisible = 1;
    MenuSection = SC_POWERED;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Hardness = 10;
    Weight = 100;
    HeatConduct = 0;
    Description = "Pressure pump. Changes pressure to its temp when activated. (use HEAT/COOL).";
    // The base class's function pointers need the Element:: prefix, as the static functions here
    // have the same names and hide them.
    Element::Create = &Element_PUMP::Create;

    Element::Update = &Element_PUMP::Update;
    Element::Graphics = &Element_PUMP::Graphics;
}

Element MakeElement_PUMP()
{
    return Element_PUMP();
}

void Element_PUMP::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    part.life = 10;
}

bool Element_PUMP::RunsThisFrame(Particle &self)
{
    // A pump set to 9 needs nine turns to reach 0, while one above 10 counts down to 10 and then
    // runs.
    if (self.life != 10)
    {
        if (self.life > 0)
            self.life--;
        return false;
    }
    // Written so that a NaN temperature ends at the top of the range rather than reaching the grids.
    if (!(self.temp < 529.15f))
        self.temp = 529.15f;
    if (self.temp <= 17.15f)
        self.temp = 17.15f;
    return true;
}

void Element_PUMP::SpreadPower(Particle *parts, int pmap[YRES][XRES], int x, int y, Particle &self)
{
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        if (TYP(r) != self.type)
            return false;
        Particle &other = parts[ID(r)];
        // Only a life of exactly 0 is switched on, so a pump still counting down cannot be relit
        // by a neighbour that is on.
        if (other.life > 0 && other.life < 10)
            self.life = 9;
        else if (other.life == 0)
            other.life = 10;
        return false;
    });
}

int Element_PUMP::Power(const Particle &part)
{
    // Any life below -13 darkens the channel to 0 whatever the colour, so a wild one is held there before
    // it is multiplied.
    if (part.life < -14)
        return -14;
    return part.life < 10 ? part.life : 10;
}

int Element_PUMP::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    if (!RunsThisFrame(self))
        return 0;
    if (self.tmp == 1)
    {
        // Pressure values (0x10000100 + pressure) from sensor-written filters, the pump's own pixel included.
        for (int dx = -1; dx <= 1; dx++)
            for (int dy = -1; dy <= 1; dy++)
            {
                const int r = pmap[y + dy][x + dx];
                if (TYP(r) != PT_FILT)
                    continue;
                // The accepted range gives pressures of -256 to 256; 0x10000164, for example,
                // gives 100.
                const int value = parts[ID(r)].ctype;
                if (value >= 0x10000000 && value <= 0x10000000 + 512)
                    sim->pressure[(y + dy) / CELL][(x + dx) / CELL] = float(value - 0x10000100);
            }
    }
    else
    {
        const int cx = x / CELL, cy = y / CELL;
        static constexpr int offsets[5][2] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}};
        for (const auto &o : offsets)
        {
            // Each turn closes a tenth of the gap: at 373.15 K the target is 100, so a cell at 0
            // goes to 10 and then to 19.
            float &pressure = sim->pressure[cy + o[1]][cx + o[0]];
            pressure += (self.temp - pressure - 273.15f) * 0.1f;
        }
    }
    SpreadPower(parts, pmap, x, y, self);
    return 0;
}

// Life 10 adds 190 to the blue channel and life 5 adds 95.
int Element_PUMP::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *, int *, int *colB,
                           int *, int *, int *, int *)
{
    *colB += 19 * Power(*cpart);
    return 0;
}
