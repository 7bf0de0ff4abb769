// The particle pass: one turn for every live particle, in slot order, reading and writing the particle
// array and the maps in place (later particles see what earlier ones did). The heat and motion steps of
// the turn are in SimulationHeat.cpp and SimulationTurnMotion.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/ElementScripts.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
constexpr int BrokenLoose = 1000; // bond counter of a solid that no longer holds

bool IsCreature(int t)
{
    return t == PT_STKM || t == PT_STKM2 || t == PT_FIGH;
}

// The pixel of a position inside the inner area (4..607 x 4..379); false anywhere else, NaN included.
// The truncation answers the integer indefinite (far below 4) for a NaN or a value beyond int, and a
// value truncates into 4..607 exactly when it lies in [4, 608): two integer compares do the float's four.
bool InnerPixel(const Particle &part, int &x, int &y)
{
    const int tx = _mm_cvttss_si32(_mm_set_ss(part.x + 0.5f)), ty = _mm_cvttss_si32(_mm_set_ss(part.y + 0.5f));
    if (unsigned(tx - 4) >= unsigned(XRES - 8) || unsigned(ty - 4) >= unsigned(YRES - 8))
        return false;
    x = tx;
    y = ty;
    return true;
}

// Whether a wall cell removes a particle of type t with properties props.
bool WallRemoves(int wall, int t, int props, int elec)
{
    switch (wall)
    {
    case WL_CNDTW:
    case WL_ABSRB:
    case WL_WALL:
    case WL_AIR:
        return !IsCreature(t);
    case WL_LIQD:
        return !(props & TYPE_LIQUID) && !IsCreature(t);
    case WL_POWDR:
        return !(props & TYPE_PART) && !IsCreature(t);
    case WL_GAS:
        return !(props & TYPE_GAS) && !IsCreature(t);
    case WL_ENRGY:
        return !(props & TYPE_ENERGY) && !IsCreature(t);
    case WL_EWALL:
        return elec == 0 && !IsCreature(t);
    case WL_DTECT:
        return t == PT_METL || t == PT_SPRK;
    default:
        return false;
    }
}
}

namespace
{
// The inner pixel of a slot, or (-1, -1) for a free slot or one elsewhere.
struct SlotPixel
{
    int x, y;
};
inline SlotPixel PixelOfSlot(const Particle &part)
{
    SlotPixel p;
    if (!part.type || !InnerPixel(part, p.x, p.y))
        p.x = p.y = -1;
    return p;
}

// Slots this far ahead have the map rows and per-pixel records of their turn fetched; slots this far
// ahead have the records of their neighbours fetched (their map rows are in the cache by then).
constexpr int MapsAhead = 8;
constexpr int NeighboursAhead = 3;
// Turns closer than this in the field (in pixels of the same row, or rows) find their data in the cache
// already: a field filled in slot order, or at rest, needs no fetching.
constexpr int NearColumns = 16;
constexpr int NearRows = 2;

// Whether any of the first n slots holds back pressure (a negative zero counts: the answer may err on the
// safe side only), eight slots at a time.
bool AnyPressureHeld(const float *pending, int n)
{
    uint64_t bits = 0;
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        uint32_t words[8];
        std::memcpy(words, pending + i, sizeof words);
        for (uint32_t w : words)
            bits |= w;
    }
    for (; i < n; i++)
    {
        uint32_t w;
        std::memcpy(&w, pending + i, sizeof w);
        bits |= w;
    }
    return bits != 0;
}

inline bool FarApart(SlotPixel a, SlotPixel b)
{
    if (a.y < 0 || b.y < 0)
        return false;
    const int dy = a.y - b.y, dx = a.x - b.x;
    return dy > NearRows || dy < -NearRows || dx > NearColumns || dx < -NearColumns;
}
}

void Simulation::UpdateParticleRange(int start, int end)
{
    if (start < 0)
        start = 0;
    RefreshPassTables();
    pressureHeld = AnyPressureHeld(Internals().pendingPressure, lastActiveIndex + 1);
    if (!scatteredSlots)
    {
        for (int i = start; i <= end && i <= lastActiveIndex; i++)
            if (parts[i].type)
                UpdateParticle(i);
    }
    else
        ScatteredPass(start, end);
    // A step counter set by the single-frame command counts down; it never goes below 0.
    if (framesToRender > 0)
        framesToRender--;
}

// The pass over a field of scattered particles: the same turns in the same order, with the data of the
// coming turns fetched ahead.
void Simulation::ScatteredPass(int start, int end)
{
    const int last = std::min(end, lastActiveIndex);
    // pixels[j % MapsAhead]: the pixel of slot j, for the slots i + 1 .. i + MapsAhead of the turn i.
    SlotPixel pixels[MapsAhead];
    for (int j = start + 1; j < start + MapsAhead; j++)
        pixels[unsigned(j) % MapsAhead] = j <= last ? PixelOfSlot(parts[j]) : SlotPixel{-1, -1};
    for (int i = start; i <= end && i <= lastActiveIndex; i++)
    {
        // Fetching ahead only where the coming turns lie far from the ones before them in the field, as
        // in a field of scattered particles: it changes nothing but what is in the cache.
        const int ahead = i + MapsAhead;
        const SlotPixel far = ahead <= last ? PixelOfSlot(parts[ahead]) : SlotPixel{-1, -1};
        pixels[unsigned(ahead) % MapsAhead] = far;
        if (FarApart(far, pixels[unsigned(ahead - 1) % MapsAhead]))
        {
            const int x = far.x, y = far.y;
            __builtin_prefetch(&pmap[y - 1][x]);
            __builtin_prefetch(&pmap[y][x]);
            __builtin_prefetch(&pmap[y + 1][x]);
            __builtin_prefetch(&pmap[y - 2][x]);
            __builtin_prefetch(&Internals().pixelStacks[y][x], 1);
            __builtin_prefetch(&Internals().blackHoleMap[y][x]);
            __builtin_prefetch(&photons[y][x]);
        }
        const int near = i + NeighboursAhead;
        const SlotPixel close = pixels[unsigned(near) % MapsAhead];
        if (FarApart(close, pixels[unsigned(near - 1) % MapsAhead]))
        {
            const int x = close.x, y = close.y;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    if (const int r = pmap[y + dy][x + dx])
                        __builtin_prefetch(&parts[ID(r)], 1);
        }
        if (parts[i].type)
            UpdateParticle(i);
    }
}

void Simulation::UpdateParticle(int i)
{
    Particle &part = parts[i];
    ParticleTurn turn;
    int t = part.type;
    // A type no element has is left for the next map rebuild to remove.
    if (t <= 0 || t >= PT_NUM)
        return;

    int x, y;
    if (!InnerPixel(part, x, y))
    {
        KillPart(i);
        return;
    }
    // x and y are inner pixels, never negative: the unsigned division is a shift.
    const int cx = int(unsigned(x) / CELL), cy = int(unsigned(y) / CELL);

    // Walls.
    const int wall = wallMap[cy][cx];
    if (wall)
    {
        if (WallRemoves(wall, t, elements[t].Properties, elecMap[cy][cx]))
        {
            KillPart(i);
            return;
        }
        if (wall == WL_DTECT && elecMap[cy][cx] <= 7)
            SparkWallCells(cx, cy);
        else if (wall == WL_STASIS && elecMap[cy][cx] <= 7)
            return; // frozen
    }

    turn.t = t;
    turn.x = x;
    turn.y = y;
    turn.transitioned = false;
    ApplyForces(i, turn);

    // Neighbour counts; the words are kept for the heat step.
    {
        const int *above = pmap[y - 1], *row = pmap[y], *below = pmap[y + 1];
        int *n = turn.neighbours;
        n[0] = above[x - 1];
        n[1] = row[x - 1];
        n[2] = below[x - 1];
        n[3] = above[x];
        n[4] = below[x];
        n[5] = above[x + 1];
        n[6] = row[x + 1];
        n[7] = below[x + 1];
        int s = 0, nt = 0;
        for (int k = 0; k < 8; k++)
        {
            s += !n[k];
            nt += TYP(n[k]) != t;
        }
        turn.emptyNeighbours = s;
        turn.otherNeighbours = nt;
    }

    if (!legacyHeat && !UpdateHeat(i, turn))
        return;
    t = turn.t;

    if (t == PT_LIFE)
        part.temp = ClampTemp(part.temp - 50.0f);

    // Electricity with the walls, through the cell this particle touches at the edge of its own.
    if (t == PT_SPRK || (wallChargePresent && (elements[t].Properties & PROP_CONDUCTS)))
    {
        int ex = cx, ey = cy;
        if (x % CELL == 0)
            ex--;
        else if (x % CELL == CELL - 1)
            ex++;
        if (y % CELL == 0)
            ey--;
        else if (y % CELL == CELL - 1)
            ey++;
        const int nearWall = wallMap[ey][ex];
        if (t == PT_SPRK)
        {
            if (nearWall == WL_CNDTW || nearWall == WL_EWALL || nearWall == WL_DTECT || nearWall == WL_LIQD ||
                nearWall == WL_CNDTR || nearWall == WL_EHOLE)
                SparkWallCells(ex, ey);
        }
        else if (elecMap[ey][ex] == 12 && part.life == 0 && nearWall != WL_STASIS)
        {
            if (ChangePartType(i, x, y, PT_SPRK))
                return;
            part.life = 4;
            part.ctype = t;
            t = turn.t = PT_SPRK;
        }
    }

    // Ignition by pressure.
    if ((elements[t].Explosive & 2) && pressure[cy][cx] > 2.5f)
    {
        part.life = rng.Between(180, 259);
        part.temp = ClampTemp(elements[PT_FIRE].Temperature + float(elements[t].Flammable));
        if (ChangePartType(i, x, y, PT_FIRE))
            return;
        t = turn.t = PT_FIRE;
        pressure[cy][cx] += 0.5f;
    }

    if (pressureRules[t] && !ApplyPressureRules(i, turn))
        return;
    t = turn.t;

    if (Internals().blackHoleMap[y][x] && t != PT_NBHL)
    {
        KillPart(i);
        return;
    }

    // Stacking lists, valid for this frame by their stamps.
    {
        PixelStack &stack = Internals().pixelStacks[y][x];
        if (stack.stamp != frameCount)
        {
            stack.stamp = frameCount;
            stack.first = i;
            stack.last = i;
            stack.count = 0;
            stackLinks[i].position = 0;
        }
        else
        {
            StackLink &link = stackLinks[stack.last];
            link.stamp = frameCount;
            link.next = i;
            link.position = stack.count;
            stack.last = i;
            stack.count++;
            if (stack.count > 1500)
                CreatePart(stack.first, x, y, PT_NBHL);
        }
    }

    // Bonds: only solids hold or block.
    if ((elements[t].Properties & TYPE_SOLID) && part.tmp2 < BrokenLoose)
    {
        const Element &el = elements[t];
        const bool solid = el.Properties & TYPE_SOLID;
        bool blocking = false;
        if (el.BondStrength <= 0.0f)
            blocking = solid;
        else if (solid)
        {
            part.tmp2 = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                {
                    int r = pmap[y + dy][x + dx];
                    if (!r)
                        continue;
                    const Element &other = elements[TYP(r)];
                    if ((other.Properties & TYPE_SOLID) && parts[ID(r)].tmp2 < BrokenLoose)
                        part.tmp2 = TruncateToInt(float(part.tmp2) + other.BondStrength);
                }
            part.tmp2 = TruncateToInt(float(part.tmp2) * 0.222222f);

            // The load: the pressure gradient across the cell plus the pull of Newtonian gravity.
            const double gx = double(pressure[cy][cx + 1]) - double(pressure[cy][cx - 1]);
            const double gy = double(pressure[cy + 1][cx]) - double(pressure[cy - 1][cx]);
            const int c = cy * CELL_COLUMNS + cx;
            const double pull = std::fabs(double(gravityX[c])) + std::fabs(double(gravityY[c]));
            const double load = std::sqrt(gy * gy + gx * gx) + pull;
            if (load > part.tmp2 && el.BreaksUnderPressure)
                part.tmp2 = BrokenLoose;
            blocking = part.tmp2 < BrokenLoose;
        }
        if (blocking && !air->blockAir[cy][cx] && el.BondBlocksAir)
        {
            if (++Internals().bondBlockCount[cy][cx] >= 2)
                air->blockAir[cy][cx] = 1;
        }
    }

    // Pressure held back while the particle stood in a wall cell.
    if (pressureHeld && !wallMap[cy][cx] && Internals().pendingPressure[i] != 0.0f)
    {
        pressure[cy][cx] += Internals().pendingPressure[i];
        Internals().pendingPressure[i] = 0.0f;
    }

    if (part.type == PT_PLSM)
        PlasmaFusion(i);

    // The element's behaviour, and a script's before, instead of or after it.
    const int s = turn.emptyNeighbours, nt = turn.otherNeighbours;
    auto reread = [&]() {
        if (!InnerPixel(part, x, y))
        {
            KillPart(i);
            return false;
        }
        return true;
    };
    if (scripts && unsigned(part.type) < unsigned(PT_NUM) &&
        scripts->ScriptUpdateModes[part.type] == ScriptUpdateBefore)
    {
        const int ended = scripts->ElementUpdateReplacement(this, i, x, y, s, nt);
        if (passTablesStale)
            RefreshPassTables();
        if (ended || part.type != t)
            return;
        if (!reread())
            return;
    }
    {
        int u = part.type;
        const int ct = part.ctype;
        if (ct > 0 && ct < PT_NUM && elements[ct].Enabled && elements[ct].StateFormUpdate &&
            (u == PT_GASEOUS || u == PT_SOLID || u == PT_PLSM || u == PT_LAVA || u == PT_LIQUID))
            u = ct;
        if (unsigned(u) < unsigned(PT_NUM) && elements[u].Update &&
            !(scripts && scripts->ScriptUpdateModes[u] == ScriptUpdateReplace))
        {
            const int ended = elements[u].Update(this, i, x, y, s, nt, parts, pmap);
            // With scripting on, an element's behaviour may be a script too.
            if (passTablesStale)
                RefreshPassTables();
            if (ended)
                return;
            if (t == PT_WARP && !reread())
                return;
        }
    }
    if (scripts && unsigned(part.type) < unsigned(PT_NUM))
    {
        const int m = scripts->ScriptUpdateModes[part.type];
        if (m == ScriptUpdateAfter || m == ScriptUpdateReplace)
        {
            const int ended = scripts->ElementUpdateReplacement(this, i, x, y, s, nt);
            if (passTablesStale)
                RefreshPassTables();
            if (ended || part.type != t)
                return;
            if (!reread())
                return;
        }
    }

    if (legacyHeat)
        Element::LegacyUpdate(this, i, x, y, s, nt, parts, pmap);

    if (!part.type || turn.transitioned || unsigned(part.type) >= unsigned(PT_NUM))
        return;
    turn.x = x;
    turn.y = y;
    UpdateMotion(i, turn);
}
