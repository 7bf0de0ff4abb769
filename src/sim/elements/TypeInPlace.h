#pragma once
#include "records/Particle.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

// A change of form written straight into the particle's record, not through Simulation::ChangePartType:
// for the rest of the frame the maps still show the old type (later particles of the pass see it so),
// and the next frame's rebuild takes the new one up, recounting the elements with it.
inline void SetTypeInPlace(Simulation *sim, Particle &part, int type)
{
    part.type = type;
    sim->Internals().elementRecount = true;
}
