// One generation of the 24 cellular automata that LIFE particles run side by side. The life field is the
// inner area of the particle field closed into a torus. A first pass lets every full cell add itself to
// the 3 x 3 block around it, per rule; a second pass decides survival and births from those counts.
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
constexpr int LifeLeft = 4, LifeRight = XRES - 5, LifeTop = 4, LifeBottom = YRES - 5;

int WrapColumn(int x)
{
    return x < LifeLeft ? LifeRight : (x > LifeRight ? LifeLeft : x);
}

int WrapRow(int y)
{
    return y < LifeTop ? LifeBottom : (y > LifeBottom ? LifeTop : y);
}
}

void Simulation::SimulateLife()
{
    Internals().lifeTimer = 0;
    if (Internals().lifeRules.size() < size_t(LIFE_RULE_ROWS * LIFE_RULE_COLUMNS))
        return;
    const int *rules = Internals().lifeRules.data();
    auto rule = [rules](int row, int column) { return rules[row * LIFE_RULE_COLUMNS + column]; };

    // Counting: entry 0 is the number of full cells whose block covers the pixel; entries 1..8 hold
    // (row << 4) | count for each rule that reached it, in order of arrival.
    for (int y = LifeTop; y <= LifeBottom; y++)
    {
        for (int x = LifeLeft; x <= LifeRight; x++)
        {
            int e = pmap[y][x];
            if (!e)
            {
                Internals().lifeMap[y][x] = 0;
                continue;
            }
            if (TYP(e) != PT_LIFE)
                continue;
            Particle &cell = parts[ID(e)];
            int t = cell.ctype;
            if (t < 0 || t >= LIFE_TYPE_COUNT)
            {
                KillPart(ID(e));
                continue;
            }
            int row = t + 1;
            Internals().lifeMap[y][x] = (unsigned char)row;
            int states = rule(row, LIFE_RULE_STATES);
            if (cell.tmp != states - 1)
            {
                cell.tmp--;
                continue;
            }
            for (int dy = -1; dy <= 1; dy++)
            {
                int ay = WrapRow(y + dy);
                for (int dx = -1; dx <= 1; dx++)
                {
                    int ax = WrapColumn(x + dx);
                    int o = pmap[ay][ax];
                    if (o && TYP(o) != PT_LIFE)
                        continue;
                    unsigned short *counts = Internals().lifeNeighbourCounts[ay][ax];
                    counts[0]++;
                    for (int k = 1; k <= 8; k++)
                    {
                        if (!counts[k])
                        {
                            counts[k] = (unsigned short)((row << 4) | 1);
                            break;
                        }
                        if ((counts[k] >> 4) == row)
                        {
                            counts[k]++;
                            break;
                        }
                    }
                }
            }
        }
    }

    // Deciding. A full cell counts itself, so a live cell's entry 0 is one above its number of full
    // neighbours: survival reads column n - 1, a birth on an empty pixel column n.
    for (int y = LifeTop; y <= LifeBottom; y++)
    {
        for (int x = LifeLeft; x <= LifeRight; x++)
        {
            int e = pmap[y][x];
            unsigned short *counts = Internals().lifeNeighbourCounts[y][x];
            int n = counts[0];
            if (e && TYP(e) == PT_LIFE)
            {
                Particle &cell = parts[ID(e)];
                if (n)
                {
                    int row = Internals().lifeMap[y][x];
                    // Only a row the first pass wrote for this cell is trusted.
                    if (row >= 1 && row <= LIFE_TYPE_COUNT && n <= LIFE_RULE_STATES)
                    {
                        int states = rule(row, LIFE_RULE_STATES);
                        if (!(rule(row, n - 1) & ~2) && cell.tmp == states - 1)
                            cell.tmp = states - 2;
                    }
                    for (int k = 0; k < 9; k++)
                        counts[k] = 0;
                }
                if (cell.tmp < 1)
                    KillPart(ID(e));
            }
            else if (!e && n)
            {
                int best = 0;
                // An empty pixel has at most eight full neighbours; a larger count is not a real one.
                if (n <= 8)
                {
                    for (int k = 1; k <= 8 && counts[k]; k++)
                    {
                        int row = counts[k] >> 4, count = counts[k] & 15;
                        if (row < 1 || row > LIFE_TYPE_COUNT)
                            continue;
                        if (rule(row, n) >= 2 && count >= n / 2 + (n & 1) && (!best || row < best))
                            best = row;
                    }
                }
                if (best)
                    CreatePart(-1, x, y, PT_LIFE, best - 1);
                for (int k = 0; k < 9; k++)
                    counts[k] = 0;
            }
            else if (n)
            {
                // Counted in the first pass but taken by something else since: the counts must not
                // outlive the step.
                for (int k = 0; k < 9; k++)
                    counts[k] = 0;
            }
        }
    }
}
