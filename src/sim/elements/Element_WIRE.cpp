/*
 * Runs a three-state cellular automaton on wire particles: 0 is idle, 1 a head and 2 a tail.
 * Update reads old states from tmp and writes new ones to ctype, which Graphics turns into a
 * colour. Sparks on PT_PSCN feed heads in, and heads spark PT_NSCN.
 */
#include "sim/elements/Element_WIRE.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_WIRE::Element_WIRE()
{
    Identifier = "DEFAULT_PT_WIRE";
    Name = "WWLD";
    Colour = 0xFFCC00;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.0f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 250;
    Description = "WireWorld wires, conducts based on a set of GOL-like rules.";

    Properties = TYPE_SOLID | PROP_NEUTPASS;

    Element::Update = &Element_WIRE::Update;
    Element::Graphics = &Element_WIRE::Graphics;
}

Element MakeElement_WIRE()
{
    return Element_WIRE();
}

// The automaton steps synchronously: the frame start copied every wire's state into tmp, so only
// previous-frame states are read here and ctype receives the new one.
int Element_WIRE::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    const int previous = self.tmp;
    // Provisional result: a head becomes a tail, and a tail or idle wire becomes idle. The test
    // after the scan may override it.
    self.ctype = previous == 1 ? 2 : 0;
    int heads = 0;
    const bool started = ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const Particle &other = parts[ID(r)];
        switch (TYP(r))
        {
        case PT_SPRK:
            // Returning true ends the scan at once, so neighbours later in scan order are not
            // visited.
            return other.life == 3 && other.ctype == PT_PSCN;
        case PT_NSCN:
            if (previous == 1)
                sim->CreatePart(-1, x + dx, y + dy, PT_SPRK, -1);
            return false;
        case PT_WIRE:
            // Heads are counted only for an idle wire, so a head or tail cannot restart through
            // the count.
            if (previous == 0 && other.tmp == 1)
                heads++;
            return false;
        default:
            return false;
        }
    });
    // An idle wire with one or two head neighbours fires; with three it stays 0. A starting spark
    // forces state 1 from whatever state came before.
    if (started || heads == 1 || heads == 2)
        self.ctype = 1;
    return 0;
}

int Element_WIRE::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *colB, int *, int *, int *, int *)
{
    static constexpr int Colours[3][3] = {{255, 204, 0}, {50, 100, 255}, {255, 100, 50}};
    const int state = cpart->ctype;
    // Guards the table index; for another ctype the incoming colour is left alone.
    if (state >= 0 && state <= 2)
    {
        *colR = Colours[state][0];
        *colG = Colours[state][1];
        *colB = Colours[state][2];
    }
    return 0;
}
