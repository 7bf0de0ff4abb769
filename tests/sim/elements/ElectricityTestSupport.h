#pragma once
// Shared by the electricity and fire tests: one element update run by hand on a drawn particle.
#include "sim/elements/FieldArt.h"

// Runs the Update of particle i's element (or of `type` when given) once, as the particle loop would call
// it, with the neighbour counts worked out from the position map.
inline int RunUpdate(FieldArt &field, int i, int type = -1)
{
    Simulation &sim = field.Sim();
    Particle &p = sim.parts[i];
    int x = int(p.x + 0.5f), y = int(p.y + 0.5f);
    int empty = 0, other = 0;
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
        {
            if (!dx && !dy)
                continue;
            int r = sim.pmap[y + dy][x + dx];
            empty += !r;
            other += !r || TYP(r) != p.type;
        }
    ElementUpdateFunc update = sim.elements[type < 0 ? p.type : type].Update;
    return update ? update(&sim, i, x, y, empty, other, sim.parts, sim.pmap) : 0;
}

// Sparks the conductor at (x, y) as the spark tool does; returns its index or -1.
inline int Spark(FieldArt &field, int x, int y)
{
    return field.Sim().CreatePart(-1, x, y, PT_SPRK);
}

// A spark carried by ct at (x, y) with the given life, whatever ct is (a switch, a wild value): the
// particle is made as ct (METL when ct names no element) and then turned into SPRK.
inline int PutSpark(FieldArt &field, int x, int y, int ct, int life, float temp = -1.0f)
{
    Simulation &sim = field.Sim();
    bool known = ct > 0 && ct < PT_NUM && sim.elements[ct].Enabled;
    int i = field.Put(x, y, known ? ct : PT_METL);
    if (i < 0)
        return -1;
    if (temp >= 0.0f)
        sim.parts[i].temp = temp;
    sim.parts[i].life = life; // before the change, so that an electrode leaves the resting count
    sim.ChangePartType(i, x, y, PT_SPRK);
    sim.parts[i].ctype = ct;
    sim.parts[i].life = life;
    return i;
}
