// Editing particles by hand: brush stamps, lines, boxes, radius creation, the flood fills and clearing a
// rectangle. Every particle is made by CreatePart and removed by KillPart; this file decides where and in
// which order, and how replace mode and specific delete are honoured.
#include <cstddef>
#include <cstring>
#include <vector>
#include "core/Log.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationEdit.h"
#include "sim/SimulationInternals.h"

const char *CoordStackOverflowException::what() const noexcept
{
    return "Maximum number of entries in the coordinate stack was exceeded";
}

namespace
{
constexpr int FlagReplace = 1;

// Variants are packed above the element id; keep computed ones small enough that the packing never
// overflows (no variant means anything beyond a few hundred).
constexpr int64_t VariantLimit = int64_t(1) << 20;

int PackKind(int type, int64_t variant)
{
    variant = std::clamp(variant, -VariantLimit, VariantLimit);
    return type | int(uint32_t(int32_t(variant)) << PMAPBITS);
}

int KindType(int kind)
{
    return kind & PMAPMASK;
}

int KindVariant(int kind)
{
    return kind >> PMAPBITS;
}

// A plain creation: a kind to create, neither replace mode nor specific delete.
bool PlainCreation(int kind, int flags)
{
    return kind != 0 && (flags & 3) == 0;
}

// frameCount + delay without overflowing.
int FrameAfter(int frame, int64_t delay)
{
    return int(std::clamp<int64_t>(int64_t(frame) + delay, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

// One position of a box or a fill: lightning passes the gate without adding a delay, TESC gets the
// smallest range. -1 when the gate held the position back, else CreatePartsAt's result.
int BoxStampAt(Simulation &sim, int x, int y, int kind, int flags)
{
    if (kind == PT_LIGH)
    {
        if (sim.frameCount < sim.Internals().lightningCooldown)
            return -1;
        sim.Internals().lightningCooldown = sim.frameCount;
    }
    else if (kind == PT_TESC)
        kind = PackKind(PT_TESC, 7);
    return sim.CreatePartsAt(x, y, kind, flags);
}

int SaturatedInt(float v)
{
    // Well inside the int range, where every float converts exactly.
    constexpr float limit = 2147483520.0f;
    if (!(v > -limit))
        return -int(limit);
    if (v > limit)
        return int(limit);
    return int(v);
}

int SaturatedInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}

int Simulation::CreatePartsAt(int x, int y, int kind, int flags)
{
    const bool replace = flags & FlagReplace;
    const bool specificDelete = kind != 0 && (flags & 3) == 2;
    // The energy particle goes first where a pixel holds both.
    auto killAt = [this](int px, int py) {
        if (photons[py][px])
            KillPart(ID(photons[py][px]));
        else if (pmap[py][px])
            KillPart(ID(pmap[py][px]));
    };
    auto isTarget = [this](int px, int py) {
        return editElement == 0 || TYP(pmap[py][px]) == editElement || TYP(photons[py][px]) == editElement;
    };

    if ((kind == 0 && !replace) || specificDelete)
    {
        if (InField(x, y) && (!specificDelete || isTarget(x, y)))
            killAt(x, y);
        return 0;
    }
    if (replace)
    {
        // Replace mode acts only where something is: an empty pixel or a lone energy particle stays.
        if (InField(x, y) && isTarget(x, y) && pmap[y][x])
        {
            killAt(x, y);
            if (kind)
                CreatePart(-2, x, y, KindType(kind), KindVariant(kind));
        }
        return 0;
    }
    return CreatePart(-2, x, y, KindType(kind), KindVariant(kind)) == -1 ? 1 : 0;
}

int Simulation::CreateParts(int x, int y, int kind, BrushShape *brush, int flags)
{
    if (!brush)
        return 0;
    if (flags == -1)
        flags = editFlags;
    BrushBitmap(*brush);
    const BrushPoint radius = brush->GetRadius();
    if (kind == PT_LIGH)
    {
        // One bolt at the centre whose power comes from the brush size; the brush shape is not used.
        if (frameCount < Internals().lightningCooldown)
            return 1;
        int v = std::min(radius.x + radius.y, 10);
        Internals().lightningCooldown = FrameAfter(frameCount, v / 4);
        return CreatePartsAt(x, y, PackKind(PT_LIGH, v), flags);
    }
    if (kind == PT_TESC)
        kind = PackKind(PT_TESC, std::min(4 * (radius.x + radius.y) + 7, 300));
    // Bottom row first: this decides which free slots the new particles take, and so their turn order.
    ForEachBrushPixel(*brush, x, y, true, [&](int px, int py) { CreatePartsAt(px, py, kind, flags); });
    return 0;
}

int Simulation::CreateLine(int x1, int y1, int x2, int y2, int kind, BrushShape *brush, int flags)
{
    if (!brush)
        return 0;
    const BrushPoint radius = brush->GetRadius();
    // A one-pixel brush gets the connecting stamps that keep the stroke free of diagonal gaps.
    LineConnect connect = radius.x + radius.y == 0 ? LineConnect::UntilEnd : LineConnect::Never;
    int result = 0;
    WalkLine(x1, y1, x2, y2, connect, [&](int px, int py) { result = CreateParts(px, py, kind, brush, flags); });
    return result;
}

void Simulation::CreateBox(int x1, int y1, int x2, int y2, int kind, int flags)
{
    // Positions outside the field change nothing, so only the part of the box over the field is walked.
    FieldRect rect(x1, y1, x2, y2);
    if (rect.empty)
        return;
    for (int y = rect.y2; y >= rect.y1; y--)
    {
        for (int x = rect.x1; x <= rect.x2; x++)
            BoxStampAt(*this, x, y, kind, flags == -1 ? editFlags : flags);
    }
}

int Simulation::CreatePartsRadius(int x, int y, int rx, int ry, int kind, int flags)
{
    if (flags == -1)
        flags = editFlags;
    int64_t rx64 = rx, ry64 = ry;
    if (kind == PT_LIGH)
    {
        if (frameCount < Internals().lightningCooldown)
            return 1;
        int64_t v = std::min<int64_t>(rx64 + ry64, 55);
        Internals().lightningCooldown = FrameAfter(frameCount, v / 4);
        kind = PackKind(PT_LIGH, v);
        rx64 = ry64 = 0;
    }
    else
    {
        if (ry < 0)
            return 1;
        if (kind == PT_TESC)
            kind = PackKind(PT_TESC, std::min<int64_t>(4 * (rx64 + ry64) + 7, 300));
    }
    if (rx64 < 0)
        return 1;
    // A plain creation outside the field fails; the walk itself covers only the part over the field.
    bool failed = PlainCreation(kind, flags) &&
                  (x - rx64 < 0 || x + rx64 >= XRES || y - ry64 < 0 || y + ry64 >= YRES);
    FieldRect rect(x - rx64, y - ry64, x + rx64, y + ry64);
    if (!rect.empty)
    {
        for (int py = rect.y1; py <= rect.y2; py++)
        {
            for (int px = rect.x1; px <= rect.x2; px++)
            {
                if (CreatePartsAt(px, py, kind, flags))
                    failed = true;
            }
        }
    }
    return failed ? 0 : 1;
}

int Simulation::CreateLineRadius(int x1, int y1, int x2, int y2, int kind)
{
    int result = -1;
    WalkLine(x1, y1, x2, y2, LineConnect::UntilEnd,
             [&](int px, int py) { result = CreatePart(-1, px, py, KindType(kind), KindVariant(kind)); });
    return result;
}

void Simulation::CreateJaggedArc(int x1, int y1, int x2, int y2, int n, int jitter, int kind)
{
    // More inner points than pixels in the field only cost time and memory.
    constexpr int maxPoints = XRES * YRES;
    if (n < 0 || n > maxPoints)
        return;
    jitter = std::max(jitter, 1);
    // The field's own generator: seeded with the field, and no state shared between fields or threads.
    std::vector<int> px(size_t(n) + 2), py(size_t(n) + 2);
    px[0] = x1;
    py[0] = y1;
    px[n + 1] = x2;
    py[n + 1] = y2;
    const float stepX = float(int64_t(x2) - x1) / (float(n) + 1.0f);
    const float stepY = float(int64_t(y2) - y1) / (float(n) + 1.0f);
    for (int k = 1; k <= n; k++)
    {
        py[k] = SaturatedInt(float(py[k - 1]) + stepY);
        px[k] = SaturatedInt(float(px[k - 1]) + stepX);
    }
    for (int i = 0; i <= n; i++)
    {
        if (i != n)
        {
            px[i + 1] = SaturatedInt(int64_t(px[i + 1]) + rng.Between(0, jitter - 1) - jitter / 2);
            py[i + 1] = SaturatedInt(int64_t(py[i + 1]) + rng.Between(0, jitter - 1) - jitter / 2);
        }
        CreateLineRadius(px[i], py[i], px[i + 1], py[i + 1], kind);
    }
}

int Simulation::FloodParts(int x, int y, int kind, int cm, int flags)
{
    const int t = KindType(kind);
    if (cm == -1)
    {
        if (t == 0)
        {
            if (!InField(x, y))
                return 1;
            if (!pmap[y][x] && !photons[y][x])
            {
                // Erasing from an empty pixel of a walled cell erases the connected walls instead.
                if (wallMap[y / CELL][x / CELL])
                    return FloodWalls(x, y, WL_ERASE, -1);
                return -1;
            }
            cm = pmap[y][x] ? TYP(pmap[y][x]) : TYP(photons[y][x]);
        }
        else
        {
            if (t == PT_SPRK)
                return 1;
            if (x < CELL || x >= XRES - CELL || y < CELL || y >= YRES - CELL)
                return 1;
            if (WallStopsType(x, y, t))
                return 1;
            cm = 0;
            if (pmap[y][x] || photons[y][x])
                return 1;
        }
    }
    else
    {
        if (!InField(x, y) || cm < 0 || cm >= PT_NUM)
            return 1;
        if (t != 0 && WallStopsType(x, y, t))
            return 1;
        if (!PositionHoldsType(x, y, cm))
            return 1;
    }
    if (flags == -1)
        flags = editFlags;

    CoordStack stack;
    // Where a creation is refused the position keeps matching; the visited map lets every position be
    // handled once, so such a fill still ends.
    VisitedMap visited;
    if (!stack.Valid() || !visited.Valid())
        return -1;
    const bool cmEnergy = cm != 0 && (elements[cm].Properties & TYPE_ENERGY);
    auto open = [this, t](int px, int py) { return t == 0 || !WallStopsType(px, py, t); };
    auto matches = [&](int px, int py) { return !visited(px, py) && PositionHoldsType(px, py, cm) && open(px, py); };
    // Creating fills stay out of the outer four pixels; erasing fills cover the whole field.
    const int left = t ? CELL : 0, right = t ? XRES - CELL - 1 : XRES - 1;
    const int top = t ? CELL : 0, bottom = t ? YRES - CELL - 1 : YRES - 1;
    int result = 0;
    auto visit = [&](int cx, int cy) {
        if (kind == 0)
        {
            int e = cmEnergy ? photons[cy][cx] : pmap[cy][cx];
            if (e)
                KillPart(ID(e));
            result = 1;
        }
        else
        {
            int r = BoxStampAt(*this, cx, cy, kind, flags);
            if (r != 1 || !PlainCreation(kind, flags))
                result = 1;
        }
    };
    auto spread = [&](int x1, int x2, int cy) { PushMatchingRows(stack, x1, x2, cy, top, bottom, matches); };
    try
    {
        FloodSpans(stack, visited, x, y, left, right, matches, visit, spread);
    }
    catch (const CoordStackOverflowException &)
    {
        return -1;
    }
    return result;
}

int Simulation::FloodProperty(int x, int y, const FieldInfo &field, uint32_t value, int fieldType)
{
    if (!InField(x, y))
        return 0;
    const int start = pmap[y][x] ? pmap[y][x] : photons[y][x];
    const int flooded = TYP(start);
    if (!start || !flooded)
        return 0;
    const bool writes = fieldType == FieldTypeElement || fieldType == FieldTypeInt || fieldType == FieldTypeUInt ||
                        fieldType == FieldTypeFloat;
    const bool validField = field.offset >= 0 && size_t(field.offset) % 4 == 0 &&
                            size_t(field.offset) + sizeof(value) <= sizeof(Particle);
    // The type is never written raw: it indexes every element table, and changing it needs the
    // bookkeeping of ChangePartType (counts, stickmen, maps).
    const bool writesType = writes && validField && size_t(field.offset) == offsetof(Particle, type);
    if (writesType && (fieldType == FieldTypeFloat || int32_t(value) < 0 || int32_t(value) >= PT_NUM))
        return -1;

    VisitedMap visited;
    if (!visited.Valid())
        return -1;
    CoordStack stack;
    if (!stack.Valid())
        return -1;
    int (&map)[YRES][XRES] = (elements[flooded].Properties & TYPE_ENERGY) ? photons : pmap;
    auto matches = [&](int px, int py) { return !visited(px, py) && TYP(map[py][px]) == flooded && map[py][px]; };
    int result = 0;
    auto visit = [&](int cx, int cy) {
        int e = map[cy][cx];
        if (writes && validField && e && TYP(e) == flooded)
        {
            if (writesType)
                ChangePartType(ID(e), cx, cy, int32_t(value));
            else
                std::memcpy(reinterpret_cast<unsigned char *>(&parts[ID(e)]) + field.offset, &value, sizeof(value));
        }
        result = 1;
    };
    auto spread = [&](int x1, int x2, int cy) {
        PushMatchingRows(stack, x1, x2, cy, CELL, YRES - CELL - 1, matches);
    };
    try
    {
        FloodSpans(stack, visited, x, y, 3, XRES - 4, matches, visit, spread);
    }
    catch (const CoordStackOverflowException &e)
    {
        Log(LogStream::Error, e.what());
        return -1;
    }
    return result;
}

int Simulation::FloodSpark(int x, int y, int kind, int cm)
{
    const int t = KindType(kind);
    if (!InField(x, y))
        return (cm == -1 && t == 0) ? 0 : 1;
    const int startEntry = pmap[y][x];
    const int t0 = TYP(startEntry);
    int conductor;
    if (cm == -1)
    {
        if (t == 0)
        {
            if (!startEntry)
                return 0;
            conductor = t0;
        }
        else
        {
            if (startEntry)
                return 1;
            conductor = 0;
        }
    }
    else
    {
        if (t0 != cm)
            return 1;
        conductor = cm;
    }
    // An empty pixel holds nothing that could be sparked already.
    if (startEntry && parts[ID(startEntry)].life != 0)
        return 1;

    CoordStack stack;
    // A creation that is refused leaves its position fresh; each position is handled once so that the
    // flood still ends.
    VisitedMap visited;
    if (!stack.Valid() || !visited.Valid())
        return -1;
    auto fresh = [&](int px, int py) {
        if (!InField(px, py) || visited(px, py))
            return false;
        int e = pmap[py][px];
        return TYP(e) == conductor && (!e || parts[ID(e)].life == 0);
    };
    auto isConductor = [&](int px, int py) {
        if (!InField(px, py))
            return false;
        int e = pmap[py][px];
        return TYP(e) == conductor || (TYP(e) == PT_SPRK && parts[ID(e)].ctype == conductor);
    };
    // The wire crossing a bar: three conductors next to the run, then only the wire's continuation.
    auto crossing = [&](int cx, int near, int far) {
        return isConductor(cx - 1, near) && isConductor(cx, near) && isConductor(cx + 1, near) &&
               !isConductor(cx - 1, far) && isConductor(cx, far) && !isConductor(cx + 1, far);
    };
    // A one-pixel-wide vertical line crossing the run at column p.
    auto lineCrosses = [&](int p, int other) {
        return isConductor(p, other) && !isConductor(p - 1, other) && !isConductor(p + 1, other);
    };
    int result = 0;
    auto visit = [&](int cx, int cy) {
        if (CreatePart(-1, cx, cy, t, KindVariant(kind)) != -1)
            result = 1;
    };
    auto spread = [&](int x1, int x2, int py) {
        const bool single = x1 == x2;
        if (py > CELL)
        {
            if (single && crossing(x1, py - 1, py - 2))
            {
                if (fresh(x1, py - 2))
                    stack.Push(x1, py - 2);
            }
            else
            {
                for (int p = x1; p <= x2; p++)
                {
                    if (!fresh(p, py - 1))
                        continue;
                    if (x1 < p && p < x2 && py <= YRES - CELL - 2 && lineCrosses(p, py + 1))
                        continue;
                    stack.Push(p, py - 1);
                }
            }
        }
        if (py <= YRES - CELL - 2)
        {
            if (single && crossing(x1, py + 1, py + 2))
            {
                if (fresh(x1, py + 2))
                    stack.Push(x1, py + 2);
            }
            else
            {
                for (int p = x1; p <= x2; p++)
                {
                    if (!fresh(p, py + 1))
                        continue;
                    if (x1 < p && p < x2 && lineCrosses(p, py - 1))
                        continue;
                    stack.Push(p, py + 1);
                }
            }
        }
    };
    try
    {
        FloodSpans(stack, visited, x, y, 3, XRES - 4, fresh, visit, spread);
    }
    catch (const CoordStackOverflowException &)
    {
        return -1;
    }
    return result;
}

void Simulation::ClearRect(int x, int y, int w, int h)
{
    const int64_t x2 = int64_t(x) + w, y2 = int64_t(y) + h;
    const float left = float(x) - 0.5f, right = float(x2) + 0.5f;
    const float top = float(y) - 0.5f, bottom = float(y2) + 0.5f;
    for (int i = 0; i <= lastActiveIndex; i++)
    {
        const Particle &part = parts[i];
        if (part.type && part.x >= left && part.x <= right && part.y >= top && part.y <= bottom)
            KillPart(i);
    }

    const int64_t cx1 = x / CELL, cy1 = y / CELL, cx2 = x2 / CELL, cy2 = y2 / CELL;
    if (cx1 <= cx2 && cy1 <= cy2)
    {
        FieldRect cells(cx1, cy1, cx2, cy2, CELL_COLUMNS, CELL_ROWS);
        if (!cells.empty)
        {
            for (int cy = cells.y1; cy <= cells.y2; cy++)
            {
                for (int cx = cells.x1; cx <= cells.x2; cx++)
                {
                    if (wallMap[cy][cx] == WL_GRVTY)
                        Internals().gravityWallsChanged = true;
                    wallMap[cy][cx] = 0;
                    elecMap[cy][cx] = 0;
                }
            }
        }
    }

    for (size_t i = signs.size(); i-- > 0;)
    {
        const Sign &sign = signs[i];
        if (!sign.text.empty() && sign.x >= x && sign.x <= x2 && sign.y >= y && sign.y <= y2)
            signs.erase(signs.begin() + std::ptrdiff_t(i));
    }
}
