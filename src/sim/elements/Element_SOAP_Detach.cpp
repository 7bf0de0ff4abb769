#include "sim/Simulation.h"
#include "sim/elements/Element_SOAP.h"

namespace
{
constexpr int LinkForward = 2;  // successor index in tmp
constexpr int LinkBackward = 4; // predecessor index in tmp2

// Links are plain indices that may outlive the particle they named: test the partner before touching it.
Particle *SoapAt(Simulation *sim, int index)
{
    if (index < 0 || index >= MAX_PARTICLES || sim->parts[index].type != PT_SOAP)
        return nullptr;
    return &sim->parts[index];
}
}

void Element_SOAP::Detach(Simulation *sim, int i)
{
    Particle &part = sim->parts[i];
    if (part.ctype & LinkForward)
        if (Particle *next = SoapAt(sim, part.tmp); next && (next->ctype & LinkBackward))
            next->ctype &= ~LinkBackward;
    // Read again: the successor may be this particle itself.
    if (part.ctype & LinkBackward)
        if (Particle *previous = SoapAt(sim, part.tmp2); previous && (previous->ctype & LinkForward))
            previous->ctype &= ~LinkForward;
    part.ctype = 0;
}
