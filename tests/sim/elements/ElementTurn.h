#pragma once
// Calling one element's own update outside a whole frame: for steps whose outcome a frame's motion and
// heat would blur (exact thresholds, one neighbour scan). Its graphics function, for one drawn colour, is
// called by tests/rendering/elements/ElementTurnGraphics.h.
#include <functional>
#include "sim/elements/FieldArt.h"

// The update of the particle's type for particle i at its pixel, with the arguments the particle pass
// gives it; the update's result.
inline int RunUpdate(FieldArt &field, int i)
{
    Simulation &sim = field.Sim();
    Particle &part = sim.parts[i];
    int x = 0, y = 0;
    EXPECT_TRUE(Simulation::PixelOf(part, x, y));
    ElementUpdateFunc update = sim.elements[part.type].Update;
    EXPECT_NE(update, nullptr) << "element " << part.type << " has no update";
    return update ? update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap) : 0;
}

// The particle drawn at the (first) pixel of a character of the art.
inline int IndexOf(const FieldArt &field, char ch)
{
    const Point p = field.At(ch);
    return field.IndexAt(p.x, p.y);
}

// Runs `attempt` (which resets what it needs and makes one try) until it reports success; false when
// `limit` tries pass without one. For outcomes that come on a chance: the seed fixes which try it is.
inline bool RetryUntil(int limit, const std::function<bool()> &attempt)
{
    for (int k = 0; k < limit; k++)
        if (attempt())
            return true;
    return false;
}

// Some changes of form are written straight into a particle's type and reach the maps only at the next
// frame's rebuild: rebuild them (without the frame's ageing) before checking the field.
inline void ExpectConsistentAfterRebuild(FieldArt &field)
{
    field.Sim().RebuildParticleMaps(false);
    ExpectFieldConsistent(field.Sim());
}

// n frames of a field in which such changes happen, then the check.
inline void StepSettled(FieldArt &field, int n)
{
    for (int k = 0; k < n; k++)
        field.Frame();
    ExpectConsistentAfterRebuild(field);
}

// Steps such a field until the predicate holds or the limit passes, then the check; the frames stepped,
// or -1.
template <class Pred> int StepSettledUntil(FieldArt &field, int limit, Pred pred)
{
    for (int k = 1; k <= limit; k++)
    {
        field.Frame();
        if (pred())
        {
            ExpectConsistentAfterRebuild(field);
            return k;
        }
    }
    ExpectConsistentAfterRebuild(field);
    return -1;
}
