// Editing the wall grid, the decoration colours of particles, and applying the simulation tools over
// brushes, lines and boxes.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "core/Log.h"
#include "sim/SimTool.h"
#include "sim/Simulation.h"
#include "sim/SimulationEdit.h"
#include "sim/SimulationInternals.h"

namespace
{
bool CellInGrid(int64_t cx, int64_t cy)
{
    return cx >= 0 && cy >= 0 && cx < CELL_COLUMNS && cy < CELL_ROWS;
}

// A cell holds one byte; anything else cannot be stored (the script API refuses ids above 18 itself).
bool StorableWall(int wall)
{
    return wall >= 0 && wall <= 255;
}

bool StreamlineNear(const Simulation &sim, int cx, int cy)
{
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if (CellInGrid(cx + dx, cy + dy) && sim.wallMap[cy + dy][cx + dx] == WL_STRM)
                return true;
    return false;
}

// The wall rules for one cell of the grid.
void StampWallCell(Simulation &sim, int cx, int cy, int wall)
{
    unsigned char &cell = sim.wallMap[cy][cx];
    if (wall == WL_FAN)
    {
        sim.fanVelocityX[cy][cx] = 0.0f;
        sim.fanVelocityY[cy][cx] = 0.0f;
        if (cell == WL_GRVTY)
            sim.Internals().gravityWallsChanged = true;
        cell = WL_FAN;
        return;
    }
    if (wall == WL_STRM)
    {
        // Streamlines are never placed next to each other.
        if (StreamlineNear(sim, cx, cy))
            return;
        if (cell == WL_GRVTY)
            sim.Internals().gravityWallsChanged = true;
        cell = WL_STRM;
        return;
    }
    if (wall == WL_GRVTY || cell == WL_GRVTY)
        sim.Internals().gravityWallsChanged = true;
    if (wall == WL_ERASEA)
    {
        for (int py = cy * CELL; py < (cy + 1) * CELL; py++)
        {
            for (int px = cx * CELL; px < (cx + 1) * CELL; px++)
            {
                if (sim.photons[py][px])
                    sim.KillPart(ID(sim.photons[py][px]));
                else if (sim.pmap[py][px])
                    sim.KillPart(ID(sim.pmap[py][px]));
            }
        }
        for (size_t i = sim.signs.size(); i-- > 0;)
        {
            const Sign &sign = sim.signs[i];
            if (sign.x >= cx * CELL && sign.x <= cx * CELL + CELL && sign.y >= cy * CELL && sign.y <= cy * CELL + CELL)
                sim.signs.erase(sim.signs.begin() + std::ptrdiff_t(i));
        }
        cell = 0;
        return;
    }
    cell = (unsigned char)wall;
}

// Adds 0.5 and truncates in single precision, then clamps to a colour channel.
int RoundChannel(float v)
{
    v += 0.5f;
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return int(v);
}

int ClampChannel(int v)
{
    return std::clamp(v, 0, 255);
}

unsigned PackColour(int a, int r, int g, int b)
{
    return unsigned(a) << 24 | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}

// Within colour distance 14 of (r, g, b) on the picture; the caller checks the position.
bool PictureClose(const uint32_t *picture, int x, int y, int r, int g, int b)
{
    uint32_t pixel = picture[size_t(y) * WINDOWW + x];
    int64_t pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
    int64_t distance = std::abs(r - pr) + std::abs(g - pg) + std::abs(b - pb);
    return distance <= 14;
}
}

int Simulation::CreateWallStamp(int x, int y, int wall)
{
    if (x >= 0 && y >= 0 && StorableWall(wall) && CellInGrid(x / CELL, y / CELL))
        StampWallCell(*this, x / CELL, y / CELL, wall);
    return 1;
}

int Simulation::CreateWalls(int x, int y, int rx, int ry, int wall, BrushShape *brush)
{
    if (brush)
    {
        rx = brush->GetRadius().x;
        ry = brush->GetRadius().y;
    }
    if (!StorableWall(wall))
        return 1;
    // The block is a rectangle of cells whatever the brush shape.
    const int cx = x / CELL, cy = y / CELL;
    const int bx = rx / CELL, by = ry / CELL;
    if (bx < 0 || by < 0)
        return 1;
    if (wall == WL_STRM)
    {
        // A streamline goes into the centre cell only.
        if (CellInGrid(cx, cy))
            StampWallCell(*this, cx, cy, wall);
        return 1;
    }
    FieldRect cells(int64_t(cx) - bx, int64_t(cy) - by, int64_t(cx) + bx, int64_t(cy) + by, CELL_COLUMNS, CELL_ROWS);
    if (cells.empty)
        return 1;
    for (int wx = cells.x1; wx <= cells.x2; wx++)
        for (int wy = cells.y1; wy <= cells.y2; wy++)
            StampWallCell(*this, wx, wy, wall);
    return 1;
}

int Simulation::CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, BrushShape *brush)
{
    int result = 1;
    WalkLine(x1, y1, x2, y2, LineConnect::UntilEnd,
             [&](int px, int py) { result = CreateWalls(px, py, rx, ry, wall, brush); });
    return result;
}

void Simulation::CreateWallBox(int x1, int y1, int x2, int y2, int wall)
{
    // Every pixel is a stamp of its cell; pixels outside the field stamp nothing.
    FieldRect rect(x1, y1, x2, y2);
    if (rect.empty)
        return;
    for (int y = rect.y1; y <= rect.y2; y++)
        for (int x = rect.x1; x <= rect.x2; x++)
            CreateWallStamp(x, y, wall);
}

int Simulation::FloodWalls(int x, int y, int wall, int replace)
{
    if (!InField(x, y) || !StorableWall(wall))
        return 1;
    const int ch = wallMap[y / CELL][x / CELL];
    if (replace == -1)
    {
        if (wall != WL_ERASE && wall != WL_ERASEA)
        {
            if (ch != 0)
                return 1;
        }
        else if (ch == 0)
            return 0;
    }
    else if (ch != replace)
        return 1;

    // Depth-first over runs of pixels in cells holding ch: each run is stamped, then the flood goes on
    // from every pixel of it into the row of cells above, then below. Kept on an explicit stack (it may
    // get as deep as there are cells), and each cell is flooded once, so a flood that leaves cells as
    // they were (the wall equals ch, or streamlines refused next to each other) still ends.
    std::vector<unsigned char> visited(size_t(CELL_COLUMNS) * CELL_ROWS, 0);
    auto seen = [&visited](int cx, int cy) -> unsigned char & { return visited[size_t(cy) * CELL_COLUMNS + cx]; };
    struct Run
    {
        int x1, x2, y, next;
        bool below;
    };
    std::vector<Run> runs;
    auto enter = [&](int sx, int sy) {
        const int cy = sy / CELL;
        auto floods = [&](int px) { return wallMap[cy][px / CELL] == ch && !seen(px / CELL, cy); };
        if (!floods(sx))
            return;
        int x1, x2;
        ScanSpan(sx, 3, XRES - 4, floods, x1, x2);
        for (int c = x1 / CELL; c <= x2 / CELL; c++)
            seen(c, cy) = 1;
        for (int p = x1; p <= x2; p++)
            CreateWallStamp(p, sy, wall);
        runs.push_back(Run{x1, x2, sy, x1, false});
    };
    enter(x, y);
    while (!runs.empty())
    {
        Run &run = runs.back();
        const bool rowExists = run.below ? run.y <= YRES - CELL - 1 : run.y > CELL - 1;
        if (rowExists && run.next <= run.x2)
        {
            int p = run.next++;
            int ny = run.below ? run.y + CELL : run.y - CELL;
            enter(p, ny); // may add a run: `run` is not used after this
            continue;
        }
        if (!run.below)
        {
            run.below = true;
            run.next = run.x1;
            continue;
        }
        runs.pop_back();
    }
    return 1;
}

void Simulation::ApplyDecorationPoint(int x, int y, int r, int g, int b, int a, int mode)
{
    if (!InField(x, y))
        return;
    const int e = pmap[y][x] ? pmap[y][x] : photons[y][x];
    if (!e)
        return;
    Particle &part = parts[ID(e)];
    const unsigned old = part.dcolour;
    const int oa = (old >> 24) & 0xFF, or_ = (old >> 16) & 0xFF, og = (old >> 8) & 0xFF, ob = old & 0xFF;
    auto same = [](float v) { return RoundChannel(v / 255.0f * 255.0f); };
    switch (mode)
    {
    case DECO_DRAW:
        part.dcolour = PackColour(same(float(a)), same(float(r)), same(float(g)), same(float(b)));
        break;
    case DECO_CLEAR:
        part.dcolour = 0;
        break;
    case DECO_ADD:
    case DECO_SUBTRACT:
    case DECO_MULTIPLY:
    case DECO_DIVIDE:
    {
        // One application moves a channel by at most about 1 % of the tool colour, scaled by its alpha.
        const float s = (float(a) / 255.0f) * 0.01f;
        auto blend = [mode, s](int channel, int k) {
            float u = float(channel) / 255.0f;
            float d = (float(k) / 255.0f) * s;
            switch (mode)
            {
            case DECO_ADD:
                return RoundChannel(255.0f * (u + d));
            case DECO_SUBTRACT:
                return RoundChannel(255.0f * (u - d));
            case DECO_MULTIPLY:
                return RoundChannel(255.0f * u * (1.0f + d));
            default:
                return RoundChannel(255.0f * u / (1.0f + d));
            }
        };
        part.dcolour = PackColour(same(float(oa)), blend(or_, r), blend(og, g), blend(ob, b));
        break;
    }
    case DECO_SMUDGE:
    {
        if (x < CELL || x >= XRES - CELL || y < CELL || y >= YRES - CELL)
            break;
        // The border of the 5 x 5 square around the pixel without the middles of its sides.
        static constexpr int offsets[12][2] = {{-2, -2}, {2, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1},
                                               {-2, 2},  {2, 2},  {-1, -2}, {1, -2}, {-1, 2}, {1, 2}};
        int count = 0, sa = 0, sr = 0, sg = 0, sb = 0;
        for (const auto &offset : offsets)
        {
            int n = pmap[y + offset[1]][x + offset[0]];
            if (!n)
                continue;
            unsigned c = parts[ID(n)].dcolour;
            if (!c)
                continue;
            count++;
            sa += (c >> 24) & 0xFF;
            sr += (c >> 16) & 0xFF;
            sg += (c >> 8) & 0xFF;
            sb += c & 0xFF;
        }
        if (!count)
            break;
        const float n = float(count);
        // An undecorated particle takes the average with its alpha lowered a little.
        int na = old ? RoundChannel(float(sa) / n) : RoundChannel(float(sa) / n - 3.0f);
        part.dcolour = PackColour(na, RoundChannel(float(sr) / n), RoundChannel(float(sg) / n), RoundChannel(float(sb) / n));
        break;
    }
    default:
        break;
    }
}

void Simulation::DecoBrush(int x, int y, int r, int g, int b, int a, int mode, BrushShape *brush)
{
    if (!brush)
        return;
    ForEachBrushPixel(*brush, x, y, false, [&](int px, int py) { ApplyDecorationPoint(px, py, r, g, b, a, mode); });
}

void Simulation::DecoLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, BrushShape *brush)
{
    const bool point = !brush || brush->GetRadius() == BrushPoint{0, 0};
    WalkLine(x1, y1, x2, y2, point ? LineConnect::Always : LineConnect::Never,
             [&](int px, int py) { DecoBrush(px, py, r, g, b, a, mode, brush); });
}

void Simulation::DecoBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode)
{
    FieldRect rect(x1, y1, x2, y2);
    if (rect.empty)
        return;
    for (int y = rect.y1; y <= rect.y2; y++)
        for (int x = rect.x1; x <= rect.x2; x++)
            ApplyDecorationPoint(x, y, r, g, b, a, mode);
}

void Simulation::DecoFlood(const uint32_t *picture, int x, int y, int r, int g, int b, int a, int refR, int refG, int refB)
{
    if (!picture || !InField(x, y))
        return;
    VisitedMap visited;
    if (!visited.Valid())
        return;
    auto close = [&](int px, int py) { return PictureClose(picture, px, py, refR, refG, refB); };
    if (!close(x, y))
        return;
    const unsigned colour = PackColour(ClampChannel(a), ClampChannel(r), ClampChannel(g), ClampChannel(b));
    CoordStack stack;
    if (!stack.Valid())
        return;
    auto pending = [&](int px, int py) { return !visited(px, py) && close(px, py); };
    auto visit = [&](int cx, int cy) {
        // The region is the picture's: empty pixels of a matching colour carry the fill across.
        int e = pmap[cy][cx] ? pmap[cy][cx] : photons[cy][cx];
        if (e)
            parts[ID(e)].dcolour = colour;
    };
    auto spread = [&](int x1, int x2, int cy) { PushMatchingRows(stack, x1, x2, cy, 0, YRES - 1, pending); };
    try
    {
        FloodSpans(stack, visited, x, y, 0, XRES - 1, pending, visit, spread);
    }
    catch (const CoordStackOverflowException &e)
    {
        Log(LogStream::Error, e.what());
    }
}

bool Simulation::ColourCloseAt(const uint32_t *picture, int x, int y, int r, int g, int b)
{
    return picture && InField(x, y) && PictureClose(picture, x, y, r, g, b);
}

int Simulation::ToolPoint(int x, int y, int tool, int brushX, int brushY, float strength)
{
    if (tool < 0 || size_t(tool) >= tools.size() || !tools[tool] || !InField(x, y))
        return 0;
    Particle *part = nullptr;
    if (pmap[y][x])
        part = &parts[ID(pmap[y][x])];
    else if (photons[y][x])
        part = &parts[ID(photons[y][x])];
    return tools[tool]->Apply(this, part, x, y, brushX, brushY, strength);
}

int Simulation::ToolBrush(int x, int y, int tool, BrushShape *brush, float strength)
{
    if (!brush)
        return 0;
    ForEachBrushPixel(*brush, x, y, false, [&](int px, int py) { ToolPoint(px, py, tool, x, y, strength); });
    return 0;
}

int Simulation::ToolLine(int x1, int y1, int x2, int y2, int tool, BrushShape *brush, float strength)
{
    const bool point = brush && brush->GetRadius() == BrushPoint{0, 0};
    int result = 0;
    WalkLine(x1, y1, x2, y2, point ? LineConnect::UntilEnd : LineConnect::Never,
             [&](int px, int py) { result = ToolBrush(px, py, tool, brush, strength); });
    return result;
}

void Simulation::ToolBox(int x1, int y1, int x2, int y2, int tool, float strength)
{
    // Every application gets the box's centre as the brush position.
    const int brushX = int((int64_t(x1) + x2) / 2), brushY = int((int64_t(y1) + y2) / 2);
    FieldRect rect(x1, y1, x2, y2);
    if (rect.empty)
        return;
    for (int y = rect.y1; y <= rect.y2; y++)
        for (int x = rect.x1; x <= rect.x2; x++)
            ToolPoint(x, y, tool, brushX, brushY, strength);
}
