/*
 * Spreads a spark's request over a connected region of PPIP with a scanline fill. Each pass widens
 * one cell to its horizontal run of pipe, sets the request bit in tmp along that run, and stacks
 * unmarked pipe cells from the rows above and below. The bit doubles as the visited mark, so the
 * fill needs no separate map. If a pipe was newly marked, pipeRequestsPending is raised at the
 * end.
 */
#include <cstdint>
#include <vector>
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_PPIP.h"

namespace
{
// The bits are independent, so one pipe can hold several different requests at once.
constexpr unsigned PendingOn = 0x80000000u;
constexpr unsigned PendingOff = 0x40000000u;
constexpr unsigned PendingReverse = 0x20000000u;
// The fill stops as soon as its stack would hold more entries than this.
constexpr size_t StackLimit = MAX_PARTICLES - 1;

struct Coord
{
    uint16_t x;
    uint16_t y;
};

bool IsPipe(const Simulation *sim, int x, int y)
{
    return TYP(sim->pmap[y][x]) == PT_PPIP;
}

// Ask this after IsPipe has accepted the cell: an empty cell's ID would lead to an unrelated
// particle's tmp.
bool HasBit(const Simulation *sim, int x, int y, unsigned bit)
{
    return unsigned(sim->parts[ID(sim->pmap[y][x])].tmp) & bit;
}
}

void Element_PPIP::FloodTrigger(Simulation *sim, int x, int y, int sourceType)
{
    unsigned bit;
    switch (sourceType)
    {
    case PT_PSCN:
        bit = PendingOn;
        break;
    case PT_NSCN:
        bit = PendingOff;
        break;
    case PT_INST:
        bit = PendingReverse;
        break;
    default:
        return;
    }
    if (!Simulation::InField(x, y))
        return;
    if (!IsPipe(sim, x, y) || HasBit(sim, x, y, bit))
        return;

    // Kept per thread between calls: a spark may touch several regions a frame.
    thread_local std::vector<Coord> stack;
    stack.clear();
    bool changed = false;
    bool overflow = false;
    for (;;)
    {
        int x1 = x, x2 = x;
        while (x1 >= 4 && IsPipe(sim, x1 - 1, y))
            x1--;
        while (x2 < XRES - 4 && IsPipe(sim, x2 + 1, y))
            x2++;
        for (int cx = x1; cx <= x2; cx++)
        {
            int &tmp = sim->parts[ID(sim->pmap[y][cx])].tmp;
            // A stacked cell may already have been marked as part of an earlier run, so a bit that
            // was already there is not a change.
            if (!(unsigned(tmp) & bit))
                changed = true;
            tmp = int(unsigned(tmp) | bit);
        }
        // Diagonal neighbours belong to the region too.
        for (int dy : {-1, 1})
        {
            int ny = y + dy;
            if (ny < 4 || ny > YRES - 5 || overflow)
                continue;
            // Clamped only for a start outside the inner area, which the element code never passes.
            int from = x1 > 0 ? x1 - 1 : 0;
            int to = x2 < XRES - 1 ? x2 + 1 : XRES - 1;
            for (int cx = from; cx <= to; cx++)
            {
                if (IsPipe(sim, cx, ny) && !HasBit(sim, cx, ny, bit))
                {
                    if (stack.size() >= StackLimit)
                    {
                        // The fill gives up after this run; pipes marked so far keep their bit and
                        // are still reported.
                        overflow = true;
                        break;
                    }
                    stack.push_back({uint16_t(cx), uint16_t(ny)});
                }
            }
        }
        if (overflow || stack.empty())
            break;
        x = stack.back().x;
        y = stack.back().y;
        stack.pop_back();
    }
    if (changed)
        sim->Internals().pipeRequestsPending = true;
}
