/*
 * Keeps the doubly linked chain of SOAP particles: flag bits in ctype say which links exist, tmp
 * and tmp2 hold the indices. Attach sets both ends of a link together and Detach clears both.
 * Detach finds its partners through LinkedSoap, so an index that no longer names SOAP is skipped
 * rather than followed.
 */
#include "sim/Simulation.h"
#include "sim/elements/Element_SOAP.h"

namespace
{
constexpr int LinkForward = 2;  // successor index in tmp
constexpr int LinkBackward = 4; // predecessor index in tmp2
}

Particle *Element_SOAP::LinkedSoap(Simulation *sim, int index)
{
    if (index < 0 || index >= MAX_PARTICLES || sim->parts[index].type != PT_SOAP)
        return nullptr;
    return &sim->parts[index];
}

void Element_SOAP::Detach(Simulation *sim, int i)
{
    Particle &part = sim->parts[i];
    if (part.ctype & LinkForward)
        if (Particle *next = LinkedSoap(sim, part.tmp); next && (next->ctype & LinkBackward))
            next->ctype &= ~LinkBackward;
    // Read again: the successor may be this particle itself.
    if (part.ctype & LinkBackward)
        if (Particle *previous = LinkedSoap(sim, part.tmp2); previous && (previous->ctype & LinkForward))
            previous->ctype &= ~LinkForward;
    // The indices stay in tmp and tmp2, but count for nothing once the flags are gone.
    part.ctype = 0;
}

void Element_SOAP::Attach(Particle *parts, int i, int j)
{
    Particle &a = parts[i], &b = parts[j];
    if (b.ctype & LinkBackward)
    {
        if (b.ctype & LinkForward)
            return;
        a.ctype |= LinkBackward;
        a.tmp2 = j;
        b.ctype |= LinkForward;
        b.tmp = i;
    }
    else
    {
        a.ctype |= LinkForward;
        a.tmp = j;
        b.ctype |= LinkBackward;
        b.tmp2 = i;
    }
}
