#include "sim/Simulation.h"
#include "sim/elements/Element_EMP.h"

// Hook for the EMP blast at the end of a frame. The effects on the field belong to the EMP behaviour and
// are written with it; until then the frame's triggers are consumed without effect.
int Element_EMP::Discharge(Simulation *, int)
{
    return 0;
}
