#pragma once
// Shared by the filter, photon, pipe and lightning tests: an element's update or graphics function run by
// hand, as the particle loop and the renderer call them.
#include "rendering/Renderer.h"
#include "sim/elements/FieldArt.h"

// Runs the update of particle i's element once with the neighbour counts worked out from the position map;
// emptyOverride, when not negative, replaces the count of empty neighbours.
inline int CallUpdate(FieldArt &field, int i, int emptyOverride = -1)
{
    Simulation &sim = field.Sim();
    Particle &p = sim.parts[i];
    const int x = int(p.x + 0.5f), y = int(p.y + 0.5f);
    int empty = 0, other = 0;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            const int r = sim.pmap[y + dy][x + dx];
            empty += !r;
            other += !r || TYP(r) != p.type;
        }
    if (emptyOverride >= 0)
        empty = emptyOverride;
    ElementUpdateFunc update = sim.elements[p.type].Update;
    return update ? update(&sim, i, x, y, empty, other, sim.parts, sim.pmap) : 0;
}

// What a graphics function hands the renderer.
struct Look
{
    int result, mode, a, r, g, b, fa, fr, fg, fb;
};

// Starts from what the renderer sets up (flat, opaque, the element's colour, no fire).
inline Look CallGraphics(Renderer &ren, const Particle &part, int mode = PMODE_FLAT)
{
    Particle p = part;
    const Element &el = ren.Sim->elements[p.type];
    Look l{0, mode, 255, int(el.Colour >> 16) & 0xFF, int(el.Colour >> 8) & 0xFF, int(el.Colour) & 0xFF, 0, 0, 0, 0};
    l.result = el.Graphics(&ren, &p, 100, 100, &l.mode, &l.a, &l.r, &l.g, &l.b, &l.fa, &l.fr, &l.fg, &l.fb);
    return l;
}

inline Particle Part(int type, int ctype = 0, int life = 0, int tmp = 0, float temp = 295.15f)
{
    Particle p{};
    p.type = type;
    p.ctype = ctype;
    p.life = life;
    p.tmp = tmp;
    p.temp = temp;
    return p;
}

// The generator's state, to see whether a step drew from it.
inline std::pair<uint64_t, uint64_t> GeneratorState()
{
    const RandomGenerator &rng = RandomSource();
    return {rng.s0, rng.s1};
}
