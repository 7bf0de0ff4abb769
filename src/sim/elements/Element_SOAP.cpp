/*
 * Runs soap as plain liquid or as linked bubble skin. The low bits of ctype hold the state and
 * links, tmp the index of the successor and tmp2 that of the predecessor. A pressure difference
 * turns plain soap into bubble soap with life 10; BubbleStep then links particles into chains,
 * breaks open ones once life runs out, and holds the skin in shape with springs. Apart from a turn
 * ended by bad links, Update finishes by washing decoration colour off nearby particles.
 */
#include "sim/elements/Element_SOAP.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_SOAP::Element_SOAP()
{
    Identifier = "DEFAULT_PT_SOAP";
    Name = "SOAP";
    Colour = 0xF5F5DC;
    MenuVisible = 1;
    MenuSection = SC_LIQUID;
    Enabled = 1;

    Advection = 0.6f;
    AirDrag = 0.01f;
    AirLoss = 0.98f;
    Loss = 0.95f;
    Collision = 0.0f;
    Gravity = 0.1f;
    Diffusion = 0.0f;
    HotAir = 0.0f;
    Falldown = 2;
    Flammable = 0;
    Explosive = 0;
    Meltable = 0;
    Hardness = 20;
    Weight = 35;
    Temperature = 293.15f;
    HeatConduct = 29;
    Description = "Soap. Creates bubbles, washes off deco color, and cures virus.";
    HudShowsTmp2 = true;

    Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC | PROP_GAMMAPASS;

    LowPressure = -257.0f;
    LowPressureTransition = NT;
    HighPressure = 257.0f;
    HighPressureTransition = NT;
    LowTemperature = -1.0f;
    LowTemperatureTransition = NT;
    HighTemperature = 100000.0f;
    HighTemperatureTransition = NT;

    GammaAbsorption = 20.0f;
    Element::Create = &Element_SOAP::Create;
    Element::Update = &Element_SOAP::Update;
    Element::Graphics = &Element_SOAP::Graphics;
    // Partners hold this particle's index in tmp or tmp2, so Detach is supplied here to cut those
    // links.
    Release = &Element_SOAP::Detach;
}

Element MakeElement_SOAP()
{
    return Element_SOAP();
}

void Element_SOAP::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // No partner yet; -1 fails the index test in Update.
    part.tmp = -1;
    part.tmp2 = -1;
}

namespace
{
// Flag bits of ctype: 7 is a particle inside a chain, 3 its first and 5 its last, 1 a bubble
// particle with no links.
constexpr int Bubble = 1;
constexpr int LinkForward = 2;
constexpr int LinkBackward = 4;
constexpr float FreezeTemperature = 248.15f;

// The bubble steps: breaking, the skin test, linking and the springs. A particle that leaves the bubble
// state here skips the rest of them.
void BubbleStep(Simulation *sim, int i, int x, int y, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // At or below this temperature the bubble is frozen: it neither breaks nor slows, and walls
    // and foreign particles do not open it.
    if (self.temp > FreezeTemperature)
    {
        if (self.life <= 0)
        {
            // Taken before Detach runs, so the decisions below rest on the links as they were at
            // the start.
            const bool forward = self.ctype & LinkForward, backward = self.ctype & LinkBackward;
            // An open end lets go of its partner.
            if (forward != backward)
                if (Element_SOAP::LinkedSoap(sim, forward ? self.tmp : self.tmp2))
                    Element_SOAP::Detach(sim, forward ? self.tmp : self.tmp2);
            if (forward && backward)
            {
                // A ring of two comes apart.
                const Particle *next = Element_SOAP::LinkedSoap(sim, self.tmp);
                if (next && (next->ctype & (LinkForward | LinkBackward)) == (LinkForward | LinkBackward) &&
                    next->tmp == i)
                    Element_SOAP::Detach(sim, i);
            }
            else
                self.ctype = 0;
        }
        // Halving with a small upward pull makes vy settle at -0.1, a slow rise, when nothing else
        // acts on it.
        self.vy = (self.vy - 0.1f) * 0.5f;
        self.vx = self.vx * 0.5f;
        if (!(self.ctype & Bubble))
            return;
    }

    const bool linked = self.ctype & LinkForward;
    // While life is above 0, a linked particle skips both the skin test and the search for a
    // partner.
    if (linked && self.life <= 0)
    {
        // The skin breaks on walls and on anything but glass, soap and gas; soap met on the way is
        // inserted into or exchanged with this particle's chain.
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
            {
                if (!dx && !dy)
                    continue;
                const int px = x + dx, py = y + dy;
                const bool wall = sim->wallMap[py / CELL][px / CELL] != 0;
                const int r = pmap[py][px];
                if (!r)
                {
                    if (wall && self.temp > FreezeTemperature)
                        Element_SOAP::Detach(sim, i);
                    continue;
                }
                const int rt = TYP(r), n = ID(r);
                if (self.temp > FreezeTemperature &&
                    (wall || (rt != PT_GLAS && rt != PT_SOAP && !(sim->elements[rt].Properties & TYPE_GAS))))
                    Element_SOAP::Detach(sim, i);
                if (rt != PT_SOAP)
                    continue;
                Particle &other = parts[n];
                if (other.ctype == Bubble)
                {
                    // The old successor is saved before it is overwritten. With A followed by C,
                    // meeting a lone B gives A, B, C, with the back links set to match.
                    const int s = self.tmp;
                    self.tmp = n;
                    if (Particle *next = Element_SOAP::LinkedSoap(sim, s))
                        next->tmp2 = n;
                    other.tmp2 = i;
                    other.ctype = Bubble | LinkForward | LinkBackward;
                    other.tmp = s;
                }
                else if (other.ctype == (Bubble | LinkForward | LinkBackward) && n != self.tmp && n != self.tmp2)
                {
                    // The neighbour's predecessor may be a script's wild value: no exchange then.
                    const int s = self.tmp, p = other.tmp2;
                    Particle *previous = Element_SOAP::LinkedSoap(sim, p);
                    if (!previous)
                        continue;
                    if (Particle *next = Element_SOAP::LinkedSoap(sim, s))
                        next->tmp2 = p;
                    previous->tmp = s;
                    other.tmp2 = i;
                    self.tmp = n;
                }
            }
    }
    else if (!linked)
    {
        // Link to free bubble soap nearby; the last match becomes the successor.
        ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
            Particle &other = parts[ID(r)];
            // Only soap without a predecessor qualifies, so an existing back link is not
            // overwritten.
            if (TYP(r) == PT_SOAP && (other.ctype & Bubble) && !(other.ctype & LinkBackward))
            {
                self.tmp = ID(r);
                self.ctype |= LinkForward;
                other.ctype |= LinkBackward;
                other.tmp2 = i;
            }
            return false;
        });
    }

    // The flag is read again instead of using linked, because the scan above may just have set it.
    if (!(self.ctype & LinkForward))
        return;
    Particle *p = Element_SOAP::LinkedSoap(sim, self.tmp);
    if (!p)
        return;
    // The spring to the successor is neutral at 3 pixels.
    const float dx = self.x - p->x, dy = self.y - p->y;
    // 9 / (d * d + 9) - 0.5 is 0 at distance 3. At 1 it is 0.4 and pushes apart, at 6 it is -0.3
    // and pulls together. Both ends get equal and opposite changes, so the spring alone does not
    // move the pair as a whole.
    const float m = float(9.0 / (double(dx) * double(dx) + double(dy) * double(dy) + 9.0) - 0.5);
    p->vx -= dx * m;
    p->vy -= dy * m;
    self.vx += dx * m;
    self.vy += dy * m;
    // A softer one between particles two links apart, neutral at 9 pixels.
    if ((p->ctype & (Bubble | LinkForward)) != (Bubble | LinkForward))
        return;
    const Particle *q = Element_SOAP::LinkedSoap(sim, p->tmp);
    if (!q || (q->ctype & (Bubble | LinkForward)) != (Bubble | LinkForward))
        return;
    Particle *o = Element_SOAP::LinkedSoap(sim, q->tmp);
    if (!o)
        return;
    const float hx = o->x - p->x, hy = o->y - p->y;
    // The same form with 81, hence neutral at 9; distance 3 gives 0.4, and the halved offset makes
    // it softer. It works against sharp bends in the skin.
    const float t = float(81.0 / (double(hx) * double(hx) + double(hy) * double(hy) + 81.0) - 0.5);
    p->vx -= (hx * 0.5f) * t;
    p->vy -= (hy * 0.5f) * t;
    o->vx += (hx * 0.5f) * t;
    o->vy += (hy * 0.5f) * t;
}

unsigned WashChannel(unsigned colour, int shift)
{
    const unsigned c = (colour >> shift) & 0xFFu;
    // Cutting off the fraction lowers any value above 0, so repeated washing reaches 0: 255
    // becomes 216, and 1 becomes 0.
    return unsigned(int(float(c) * 0.85f)) << shift;
}
}

int Element_SOAP::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // Only the three flag bits mean anything; others (a script's) are dropped.
    self.ctype &= Bubble | LinkForward | LinkBackward;
    if (self.ctype & Bubble)
    {
        // As unsigned, a negative index is huge, so one comparison rejects both ends. Newly
        // created soap holds -1 twice, so unless a chain takes it in first, its first bubble turn
        // ends here with both set to 0, and it needs another pressure difference to become a
        // bubble again.
        if (unsigned(self.tmp) >= unsigned(MAX_PARTICLES) || unsigned(self.tmp2) >= unsigned(MAX_PARTICLES))
        {
            self.ctype = 0;
            self.tmp2 = 0;
            self.tmp = 0;
            return 0;
        }
        BubbleStep(sim, i, x, y, parts, pmap);
    }
    else
    {
        // A pressure difference blows plain soap into the bubble state.
        const float pressure = sim->pressure[y / CELL][x / CELL];
        if (pressure > 0.5f || pressure < -0.5f)
        {
            self.ctype = Bubble;
            // Ten frames for finding partners before an unclosed chain breaks up.
            self.life = 10;
        }
        // Stirs itself into oil.
        ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
            if (TYP(r) != PT_OIL)
                return false;
            Particle &oil = parts[ID(r)];
            // Both end with the same speed: soap at 1 and oil at 0 leave at 0.25. The next oil
            // particle in the scan meets the soap's new speed.
            self.vx = oil.vx = (self.vx * 0.5f + oil.vx) * 0.5f;
            self.vy = oil.vy = ((self.vy - 0.1f) * 0.5f + oil.vy) * 0.5f;
            return false;
        });
    }
    // Washes the decoration colour off everything near it.
    ScanNeighbours(pmap, x, y, 2, [&](int r, int, int) {
        // Soap is skipped, so it keeps its own decoration colour.
        if (TYP(r) == PT_SOAP)
            return false;
        unsigned &d = parts[ID(r)].dcolour;
        d = WashChannel(d, 24) | WashChannel(d, 16) | WashChannel(d, 8) | WashChannel(d, 0);
        return false;
    });
    return 0;
}

// Adds blur and lines to whatever pixel mode is already set and leaves the colours alone.
int Element_SOAP::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *, int *, int *,
                           int *, int *, int *, int *)
{
    *pixelMode |= PMODE_BLUR | EFFECT_LINES;
    return 1;
}
