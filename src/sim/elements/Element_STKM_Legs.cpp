/*
 * Puts a creature's legs into a standing pose below its head and clears the motion left in its
 * record.
 */
#include "sim/Simulation.h"
#include "sim/elements/Element_STKM.h"

void Element_STKM::InitLegs(const Simulation *sim, Stickman *playerp, int i)
{
    const Particle &head = sim->parts[i];
    // Adding 0.5 before the cut rounds to the nearest pixel: a head at x 100.6 gives px 101, so
    // the knees land on 100 and 102.
    int px = int(head.x + 0.5f);
    int py = int(head.y + 0.5f);
    // First knee, first foot, second knee, second foot; each point starts at rest (previous = current).
    const int points[4][2] = {{px - 1, py + 6}, {px - 3, py + 12}, {px + 1, py + 6}, {px + 3, py + 12}};
    for (int k = 0; k < 4; k++)
    {
        playerp->legs[4 * k + 0] = float(points[k][0]);
        playerp->legs[4 * k + 1] = float(points[k][1]);
        playerp->legs[4 * k + 2] = float(points[k][0]);
        playerp->legs[4 * k + 3] = float(points[k][1]);
    }
    for (float &a : playerp->accelerations)
        a = 0.0f;
    playerp->frames = 0;
    playerp->fan = 0;
    playerp->command = 0;
    playerp->lastCommand = 0;
}
