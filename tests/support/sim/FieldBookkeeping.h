#pragma once
// The field's own bookkeeping (sim/SimulationInternals.h) as the tests read it. That header is the
// simulation's alone: the test programs above the simulation (the renderer's, whose element cases step
// fields) read the bookkeeping through these functions, compiled in this library, and never include it.
#include <string>

class Simulation;

// The faults of the field's bookkeeping as a whole (what tests/sim/FieldConsistency.h checks): their count
// and the first ten, one a line; empty when there are none.
std::string FieldConsistencyFaults(const Simulation &sim);

// The EMP triggers sparked in this frame and not discharged yet.
int PendingEmpTriggers(const Simulation &sim);
