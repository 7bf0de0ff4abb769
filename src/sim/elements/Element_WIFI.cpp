/*
 * Relays sparks between distant conductors through a per-channel table in the simulation. Each
 * update derives the channel from temperature, sparks idle neighbours if slot 0 of that channel is
 * set, and sets slot 1 when it hears a spark. Graphics colours the particle by the same
 * temperature scale.
 */
#include "sim/elements/Element_WIFI.h"
#include <cmath>
#include "core/Numeric.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_PRTI.h"
#include "sim/elements/NeighbourScan.h"

Element_WIFI::Element_WIFI()
{
    Identifier = "DEFAULT_PT_WIFI";
    Name = "WIFI";
    Colour = 0x40A060;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 2;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Wireless transmitter, transfers spark to any other wifi on the same temperature channel.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    HighPressure = 15.0f;
    HighPressureTransition = PT_BRMT;

    Element::Update = &Element_WIFI::Update;
    Element::Graphics = &Element_WIFI::Graphics;
}

Element MakeElement_WIFI()
{
    return Element_WIFI();
}

// Wireless channels are the portals' temperature channels.
static_assert(WIRELESS_CHANNELS == PORTAL_CHANNELS);

int Element_WIFI::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int channel = Element_PRTI::Channel(self.temp);
    self.tmp = channel;
    // Slot 0 is only read and slot 1 only written here, so a signal sent now does not depend on
    // the order in which particles are updated.
    int(&state)[2] = sim->wirelessChannels[channel];
    ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const int rt = TYP(r);
        Particle &other = parts[ID(r)];
        if (state[0] && (rt == PT_PSCN || rt == PT_NSCN || rt == PT_INWR) && other.life == 0)
        {
            // The spark's ctype records which conductor it came from. Life is set only when the
            // type change returns zero.
            other.ctype = rt;
            if (!sim->ChangePartType(ID(r), x + dx, y + dy, PT_SPRK))
                other.life = 4;
        }
        // The type as the cell was read: a spark just made above is heard from the next frame on.
        if (rt == PT_SPRK && other.ctype != PT_NSCN && other.life > 2)
        {
            state[1] = 1;
            sim->wirelessPending = 2;
        }
        return false;
    });
    return 0;
}

int Element_WIFI::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *pixelMode, int *, int *colR,
                           int *colG, int *colB, int *, int *, int *, int *)
{
    // The channel number before it is limited to the table, so the colour keeps cycling above it.
    const int channel = TruncateToInt((cpart->temp - 73.15f) * 0.01f + 1.0f);
    // One colour cycle spans about 100 channels. At 295.15 the channel is int(3.22) = 3, q is
    // about 0.188 and red comes out as 151.
    const float q = float(channel) * 0.0628f;
    *colR = int(std::sin(double(q)) * 127.0 + 128.0);
    *colG = int(std::sin(double(q + 2.0f)) * 127.0 + 128.0);
    *colB = int(std::sin(double(q + 4.0f)) * 127.0 + 128.0);
    *pixelMode |= EFFECT_DBGLINES;
    return 0;
}
