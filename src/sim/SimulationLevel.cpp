// Two scan-line fills over the field's grids: liquids finding a common level like communicating vessels,
// and electricity spreading through conductive wall cells with crossings that do not connect. Both keep
// their own explicit stacks: a large body or a long wire would otherwise recurse once per scan line.
#include <vector>
#include "sim/Simulation.h"
#include "sim/SimulationEdit.h"

namespace
{
// The liquid visit bit in Particle::flags. Each levelling pass flips it on what it visits, so passes
// alternate between setting and clearing it and never need a clean-up pass.
constexpr unsigned VisitBit = 4;

// Where a fill is in one scan line: the span x1..x2 of row y, which neighbouring row it is working
// through, and the next column there.
struct SpanFrame
{
    int x1, x2, y;
    int phase;
    int j;
};
}

// ---------------------------------------------------------------------------------------------------------
// Liquid levelling

bool Simulation::IsLiquidAt(int x, int y) const
{
    return elements[TYP(pmap[y][x])].Falldown == 2;
}

int Simulation::LevelLiquid(int x, int y, int i, int startRow, int check)
{
    if (!InField(x, y) || i < 0 || i >= MAX_PARTICLES)
        return 1;
    check &= int(VisitBit);

    // Scratch kept between calls: the search runs many times per frame and must not allocate each time.
    static thread_local std::vector<SpanFrame> stack;
    stack.clear();

    // Scans the run through (sx, sy), marks it and looks for a free pixel above it. True when particle i
    // was moved there.
    auto enterRun = [&](int sx, int sy) {
        int x1, x2;
        ScanSpan(sx, 3, XRES - 4, [&](int cx) { return IsLiquidAt(cx, sy); }, x1, x2);
        for (int j = x1; j <= x2; j++)
        {
            int e = pmap[sy][j];
            // Only a particle has a visit bit; the pixel a pass starts from may be empty.
            if (e)
            {
                if (check)
                    parts[ID(e)].flags &= ~VisitBit;
                else
                    parts[ID(e)].flags |= VisitBit;
            }
            int ty = sy - 1;
            if (ty > startRow && InField(j, ty) && !pmap[ty][j] && EvaluateMove(parts[i].type, j, ty, nullptr, i))
            {
                int px, py;
                // A particle whose own pixel is outside the field has no map entry to carry along.
                if (!PixelOf(parts[i], px, py))
                    continue;
                pmap[ty][j] = pmap[py][px];
                pmap[py][px] = 0;
                parts[i].x = float(j);
                parts[i].y = float(ty);
                return true;
            }
        }
        // Rows 4 and 379 bound the search: nothing above the first, nothing below the last.
        stack.push_back({x1, x2, sy, sy > 4 ? 0 : 1, x1});
        return false;
    };
    auto continuesTo = [&](int j, int ty) {
        int e = pmap[ty][j];
        return e && IsLiquidAt(j, ty) && int(parts[ID(e)].flags & VisitBit) == check;
    };

    if (enterRun(x, y))
        return 0;
    while (!stack.empty())
    {
        SpanFrame &f = stack.back();
        if (f.phase == 0 || f.phase == 1)
        {
            int ty = f.phase == 0 ? f.y - 1 : f.y + 1;
            bool descended = false;
            while (f.j <= f.x2)
            {
                int j = f.j++;
                if (continuesTo(j, ty))
                {
                    // enterRun may grow the stack and so move f: nothing of f is used after it.
                    if (enterRun(j, ty))
                        return 0;
                    descended = true;
                    break;
                }
            }
            if (descended)
                continue;
            if (f.phase == 0 && f.y <= YRES - 6)
            {
                f.phase = 1;
                f.j = f.x1;
                continue;
            }
        }
        stack.pop_back();
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Wall electricity

bool Simulation::ConductiveWallAt(int cx, int cy) const
{
    if (cx < 0 || cy < 0 || cx >= CELL_COLUMNS || cy >= CELL_ROWS)
        return false;
    switch (wallMap[cy][cx])
    {
    case WL_CNDTW:
    case WL_EWALL:
    case WL_DTECT:
    case WL_LIQD:
    case WL_CNDTR:
    case WL_EHOLE:
    case WL_STASIS:
        return true;
    default:
        return false;
    }
}

bool Simulation::SparkableWallAt(int cx, int cy) const
{
    return ConductiveWallAt(cx, cy) && elecMap[cy][cx] <= 7;
}

void Simulation::SparkWallCells(int cx, int cy)
{
    static thread_local std::vector<SpanFrame> stack;
    stack.clear();
    auto C = [this](int x, int y) { return ConductiveWallAt(x, y); };

    // Charges the span through (sx, sy) and queues it for spreading up and down.
    auto spark = [&](int sx, int sy) {
        if (!SparkableWallAt(sx, sy))
            return;
        int x1, x2;
        ScanSpan(sx, 0, CELL_COLUMNS - 1, [&](int c) { return SparkableWallAt(c, sy); }, x1, x2);
        for (int j = x1; j <= x2; j++)
            elecMap[sy][j] = 16;
        wallChargePresent = true;
        stack.push_back({x1, x2, sy, 0, x1});
    };

    // Phases of a span: 0 decide upward, 1 walk the row above, 2 decide downward, 3 walk the row below.
    spark(cx, cy);
    while (!stack.empty())
    {
        SpanFrame &f = stack.back();
        int x1 = f.x1, x2 = f.x2, y = f.y;
        if (f.phase == 0 || f.phase == 2)
        {
            int d = f.phase == 0 ? -1 : 1;
            bool rowExists = f.phase == 0 ? y >= 1 : y <= CELL_ROWS - 2;
            bool twoRowsExist = f.phase == 0 ? y >= 2 : y <= CELL_ROWS - 3;
            // A one-cell-wide wire meeting a horizontal one-cell wire that continues beyond it: jump over.
            if (x1 == x2 && twoRowsExist && C(x1 - 1, y + d) && C(x1, y + d) && C(x1 + 1, y + d) &&
                !C(x1 - 1, y + 2 * d) && C(x1, y + 2 * d) && !C(x1 + 1, y + 2 * d))
            {
                f.phase += 2;
                spark(x1, y + 2 * d); // may move f
                continue;
            }
            if (!rowExists)
            {
                f.phase += 2;
                continue;
            }
            f.phase += 1;
            f.j = x1;
        }
        if (f.phase == 1 || f.phase == 3)
        {
            int d = f.phase == 1 ? -1 : 1;
            int ny = y + d, back = y - d;
            bool descended = false;
            while (f.j <= x2)
            {
                int j = f.j++;
                if (!SparkableWallAt(j, ny))
                    continue;
                // Above an inner cell of the span where a vertical wire passes straight through, the
                // wire is not entered: it crosses without taking the charge.
                if (j == x1 || j == x2 || C(j - 1, ny) || C(j + 1, ny) || C(j - 1, back) || !C(j, back) ||
                    C(j + 1, back))
                {
                    spark(j, ny); // may move f; this span resumes at column j + 1 afterwards
                    descended = true;
                    break;
                }
            }
            if (descended)
                continue;
            if (f.phase == 1)
            {
                f.phase = 2;
                continue;
            }
        }
        stack.pop_back();
    }
}
