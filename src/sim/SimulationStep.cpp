// The frame step around the particle pass: what happens once per frame before the particles take their
// turns (air, gravity hand-over, counters, the map rebuild, wall blocking and the whole-field rules) and
// after them (heat turned into pressure, the EMP blast), and the check for overloaded pixels.
#include <cmath>
#include <cstring>
#include <xmmintrin.h>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
constexpr int PatternSize = 9;
constexpr int BlockColumns = 68; // XRES / 9, rounded up
constexpr int BlockRows = 42;    // YRES / 9, rounded down: blocks of the last rows are never flagged

// 9 x 9 pictures, rows from the top.
constexpr unsigned char LovePattern[PatternSize][PatternSize] = {
    {0, 0, 1, 1, 0, 1, 1, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 1, 0},
    {0, 0, 1, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0, 0},
};
constexpr unsigned char LolzPattern[PatternSize][PatternSize] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0, 0},
    {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, 0, 1, 0, 0, 1, 0, 1, 0}, {1, 0, 1, 0, 0, 1, 0, 1, 0},
    {0, 1, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0, 0, 1, 0},
};

// Blocks that hold a LOVE or LOLZ particle this frame. Zero between frames (every flag set is cleared by
// the redraw); one pair per thread, so fields stepped on different threads never share them.
thread_local int loveBlocks[BlockColumns][BlockRows];
thread_local int lolzBlocks[BlockColumns][BlockRows];

constexpr int StackedCountMark = MAX_PARTICLES; // added to the count of an overloaded pixel
}

void Simulation::BeginFrame()
{
    const bool active = !paused || framesToRender;
    if (active)
    {
        std::memset(Internals().bondBlockCount, 0, sizeof(Internals().bondBlockCount));
        air->UpdateAir();
        if (ambientHeatEnabled)
            air->UpdateAirHeat();
        if (gravity->workerRunning)
        {
            gravity->ExchangeWithWorker();
            RefreshGravityPointers();
        }
        if (Internals().gravityWallsChanged)
        {
            gravity->UpdateMask();
            Internals().gravityWallsChanged = false;
        }
        if (empFlash > 0)
        {
            empFlash = empFlash - empFlash / 25 - 2;
            if (empFlash < 0)
                empFlash = 0;
        }
        Internals().etrdCountValid = false;
        Internals().etrdIdleCount = 0;
        // The counter only stamps frames and schedules recounts: let it wrap instead of overflowing.
        frameCount = int(unsigned(frameCount) + 1u);
        if (frameCount % 180 == 0)
            Internals().elementRecount = true;
        if (Internals().elementRecount)
            std::memset(elementCount, 0, sizeof(elementCount));
    }

    Internals().sandColour = int(std::sin(Internals().sandColourPhase * 0.017453292519943295) * 20);
    Internals().sandColourPhase = (Internals().sandColourPhase + 1) % 360;

    if (debugNextParticle == 0)
        RebuildParticleMaps(true);

    if (!active)
        return;

    // The walls' share of the air blocking; the particles add theirs during the pass.
    for (int cy = 0; cy < CELL_ROWS; cy++)
        for (int cx = 0; cx < CELL_COLUMNS; cx++)
        {
            if (elecMap[cy][cx])
                elecMap[cy][cx]--;
            int wall = wallMap[cy][cx];
            bool closedEwall = wall == WL_EWALL && !elecMap[cy][cx];
            bool blocksAir = wall == WL_CNDTW || wall == WL_WALL || wall == WL_NOAIR || closedEwall;
            air->blockAir[cy][cx] = blocksAir ? 1 : 0;
            air->blockAirHeat[cy][cx] = (blocksAir || wall == WL_GRVTY) ? 8 : 0;
        }

    if (elementCount[PT_LOVE] > 0 || elementCount[PT_LOLZ] > 0)
    {
        for (int y = 0; y < YRES - 4; y++)
            for (int x = 0; x < XRES - 4; x++)
            {
                int e = pmap[y][x];
                int type = TYP(e);
                if (type != PT_LOVE && type != PT_LOLZ)
                    continue;
                if (x < PatternSize || x > XRES - 10 || y < PatternSize || y > YRES - 7)
                    KillPart(ID(e));
                else if (type == PT_LOVE)
                    loveBlocks[x / PatternSize][y / PatternSize] = 1;
                else
                    lolzBlocks[x / PatternSize][y / PatternSize] = 1;
            }
        auto redraw = [this](int bx, int by, const unsigned char (&pattern)[PatternSize][PatternSize], int type) {
            for (int v = 0; v < PatternSize; v++)
                for (int u = 0; u < PatternSize; u++)
                {
                    int px = bx + u, py = by + v;
                    int e = pmap[py][px];
                    if (e)
                    {
                        if (TYP(e) == type && !pattern[v][u])
                            KillPart(ID(e));
                    }
                    else if (pattern[v][u])
                        CreatePart(-1, px, py, type);
                }
        };
        for (int x = PatternSize; x <= XRES - 18; x++)
            for (int y = PatternSize; y <= YRES - 7; y++)
            {
                int &love = loveBlocks[x / PatternSize][y / PatternSize];
                if (love)
                {
                    redraw(x, y, LovePattern, PT_LOVE);
                    love = 0;
                }
                int &lolz = lolzBlocks[x / PatternSize][y / PatternSize];
                if (lolz)
                {
                    redraw(x, y, LolzPattern, PT_LOLZ);
                    lolz = 0;
                }
            }
    }

    if (elementCount[PT_WIRE] > 0)
    {
        for (int y = 0; y < YRES; y++)
            for (int x = 0; x < XRES; x++)
            {
                int e = pmap[y][x];
                if (TYP(e) == PT_WIRE)
                    parts[ID(e)].tmp = parts[ID(e)].ctype;
            }
    }

    if (Internals().pipeRequestsPending)
    {
        for (int i = 0; i <= lastActiveIndex; i++)
            if (parts[i].type == PT_PPIP)
            {
                unsigned tmp = unsigned(parts[i].tmp);
                // Requests in bits 29..31 become states in bits 26..28.
                parts[i].tmp = int((tmp | ((tmp >> 3) & 0x1C000000u)) & 0x1FFFFFFFu);
            }
        Internals().pipeRequestsPending = false;
    }

    if (elementCount[PT_LIFE] > 0)
    {
        Internals().lifeTimer++;
        if (Internals().lifeTimer >= lifeSpeed)
            SimulateLife();
    }

    if (wirelessPending > 0)
    {
        for (int c = 0; c < WIRELESS_CHANNELS; c++)
        {
            wirelessChannels[c][0] = wirelessChannels[c][1];
            wirelessChannels[c][1] = 0;
        }
        wirelessPending--;
    }

    // Respawn a missing player at its spawn point; one per frame.
    auto respawn = [this](Stickman &record, int type) {
        if (record.spawned || record.spawnId < 0)
            return false;
        const Particle *spawn = record.spawnId < MAX_PARTICLES ? &parts[record.spawnId] : nullptr;
        // Truncated, not rounded; a position off the field is no place to respawn.
        if (spawn && spawn->x > -1.0f && spawn->x < float(XRES) && spawn->y > -1.0f && spawn->y < float(YRES))
            CreatePart(-1, int(spawn->x), int(spawn->y), type);
        return true;
    };
    if (!respawn(player, PT_STKM))
        respawn(player2, PT_STKM2);
}

void Simulation::EndFrame()
{
    if (ambientHeatEnabled)
    {
        for (int cy = 0; cy < CELL_ROWS; cy++)
            for (int cx = 0; cx < CELL_COLUMNS; cx++)
                pressure[cy][cx] += (ambientHeat[cy][cx] - Internals().previousAmbientHeat[cy][cx]) * 0.00256f;
    }
    if (Internals().empTriggers)
    {
        if (elements[PT_EMP].Discharge)
            elements[PT_EMP].Discharge(this, Internals().empTriggers);
        Internals().empTriggers = 0;
    }
}

// The rebuild, in stages that give the same maps for any count of threads. The first takes the slots in
// contiguous ranges, one per thread: each ages and counts its particles, links its free slots and notes
// its removals. The first range clears the maps and enters its particles into them directly; the others
// sort their particles' entries into one list per band of map rows, in slot order (no map is read before
// the entries are in, and a removal touches other particles only through records no later slot's ageing
// reads). The second stage gives each band the lists of the other ranges, range after range, so that
// every pixel sees the entries, and the removals (which take a pixel back from the particle that holds
// it), in slot order, as one pass over the slots does. The caller then joins the ranges: counts, the free
// list and what the removals do beyond the maps, in slot order.
void Simulation::RebuildParticleMaps(bool decay)
{
    const bool active = !paused || framesToRender;
    const bool age = decay && active;

    const unsigned ranges = Threads();
    PrepareRebuildParts(ranges);
    particleCount = 0;

    if (lastActiveIndex < 0)
    {
        ClearMaps();
        Internals().firstFreeIndex = lastActiveIndex + 1;
        lastActiveIndex = 0;
        if (Internals().elementRecount && age)
            Internals().elementRecount = false;
        return;
    }

    // Per type, the maps it enters: the tests of the element records, made once for the whole rebuild.
    unsigned char mapKind[PT_NUM];
    for (int t = 0; t < PT_NUM; t++)
        mapKind[t] = (unsigned char)((elements[t].Properties & TYPE_ENERGY)
                                         ? MapEnergy
                                         : ((t == PT_INVIS || t == PT_FILT) ? MapLayered : 0u) |
                                               ((t != PT_THDR && t != PT_PLSM && t != PT_EMBR && t != PT_FIGH) ? MapCounted : 0u));
    // The first range enters its particles into the maps itself, after clearing them: no other range
    // touches a map in this stage, and no slot before it has an entry to come first. It takes half the
    // share of slots of the others.
    const int64_t slots = lastActiveIndex + 1, shares = 2 * int64_t(ranges) - 1;
    RunParts(ranges, [&](unsigned range) {
        const int begin = range ? int(slots * (2 * range - 1) / shares) : 0;
        const int end = int(slots * (2 * range + 1) / shares);
        if (range == 0)
            ClearMaps();
        ScanSlots(range, begin, end, age, mapKind);
    });
    RunParts(ranges > 1 ? ranges : 0, [this, ranges](unsigned band) {
        for (unsigned range = 1; range < ranges; range++)
            for (const MapEntry &entry : mapEntries[range * ranges + band])
            {
                const int x = int(entry.where & ColumnMask), y = int((entry.where >> RowShift) & RowMask);
                const unsigned kind = entry.where >> KindShift;
                EnterMap(entry.word, x, y, kind);
                if (kind & MapRemoved)
                    LeaveMap(ID(entry.word), x, y);
            }
    });

    // The ranges joined in slot order. The counts first: a removal lowers the count its particle raised.
    if (Internals().elementRecount && age)
        for (unsigned range = 0; range < ranges; range++)
            for (int t = 0; t < PT_NUM; t++)
                elementCount[t] += rebuildParts[range].elementCount[t];
    for (unsigned range = 0; range < ranges; range++)
        for (const RebuildPart::Removal &removal : rebuildParts[range].removals)
        {
            // KillPart sees the particle as it was when the pass reached it, and leaves the free list as the
            // ranges linked it (the maps no longer name it).
            Particle &part = parts[removal.index];
            const int link = part.life, head = Internals().firstFreeIndex;
            part.life = removal.life;
            KillPart(removal.index);
            Internals().firstFreeIndex = head;
            part.life = link;
        }
    int lastFree = -1, lastUsed = 0, farSteps = 0;
    int previousX = -1000, previousY = -1000;
    for (unsigned range = 0; range < ranges; range++)
    {
        const RebuildPart &scan = rebuildParts[range];
        particleCount += scan.count;
        if (scan.lastUsed >= 0)
            lastUsed = scan.lastUsed;
        if (scan.firstFree >= 0)
        {
            if (lastFree < 0)
                Internals().firstFreeIndex = scan.firstFree;
            else
                parts[lastFree].life = scan.firstFree;
            lastFree = scan.lastFree;
        }
        if (scan.placed)
        {
            farSteps += FarStep(scan.firstX - previousX, scan.firstY - previousY) + scan.farSteps;
            previousX = scan.lastX;
            previousY = scan.lastY;
        }
    }
    // The slots above the scanned range keep the chain the field's clear gave them.
    const int next = lastActiveIndex >= MAX_PARTICLES - 1 ? -1 : lastActiveIndex + 1;
    if (lastFree < 0)
        Internals().firstFreeIndex = next;
    else
        parts[lastFree].life = next;
    lastActiveIndex = lastUsed;
    // A field whose particles lie scattered in slot order (a quarter of the steps from one to the next
    // jump far) has the next turns' data fetched ahead in the particle pass.
    scatteredSlots = farSteps * 4 > particleCount;

    if (Internals().elementRecount && age)
        Internals().elementRecount = false;
}

void Simulation::PrepareRebuildParts(unsigned ranges)
{
    if (rebuildParts.size() != ranges)
    {
        rebuildParts.assign(ranges, RebuildPart{});
        mapEntries.assign(size_t(ranges) * ranges, {});
        for (int y = 0; y < YRES; y++)
        {
            // The inverse of the split of RunBands: band k holds rows YRES * k / parts .. YRES * (k + 1) / parts - 1.
            unsigned band = 0;
            while (int(int64_t(YRES) * (band + 1) / ranges) <= y)
                band++;
            bandOfRow[y] = band;
        }
    }
    for (std::vector<MapEntry> &entries : mapEntries)
        entries.clear();
}

void Simulation::ClearMaps()
{
    std::memset(pmap, 0, sizeof(pmap));
    std::memset(Internals().pixelParticleCount, 0, sizeof(Internals().pixelParticleCount));
    std::memset(photons, 0, sizeof(photons));
}

void Simulation::EnterMap(int word, int x, int y, unsigned kind)
{
    if (kind & MapEnergy)
        photons[y][x] = word;
    else
    {
        if (!(kind & MapLayered) || !pmap[y][x])
            pmap[y][x] = word;
        if (kind & MapCounted)
            Internals().pixelParticleCount[y][x]++;
    }
}

void Simulation::LeaveMap(int i, int x, int y)
{
    // As KillPart gives the pixel up.
    if (pmap[y][x] && ID(pmap[y][x]) == i)
        pmap[y][x] = 0;
    else if (photons[y][x] && ID(photons[y][x]) == i)
        photons[y][x] = 0;
}

int Simulation::FarStep(int dx, int dy)
{
    return dx > 16 || dx < -16 || dy > 2 || dy < -2;
}

void Simulation::ScanSlots(unsigned range, int begin, int end, bool age, const unsigned char *mapKind)
{
    RebuildPart &scan = rebuildParts[range];
    // Kept in locals during the loop: the particle writes could otherwise alias them.
    int firstFree = -1, lastFree = -1, lastUsed = -1, count = 0, farSteps = 0, firstX = 0, firstY = 0;
    bool placed = false;
    scan.removals.clear();
    const bool recount = Internals().elementRecount && age;
    if (recount)
        std::memset(scan.elementCount, 0, sizeof(scan.elementCount));
    std::vector<MapEntry> *entries = &mapEntries[size_t(range) * rebuildParts.size()];
    const bool direct = range == 0;

    auto linkFree = [&](int i) {
        if (lastFree < 0)
            firstFree = i;
        else
            parts[lastFree].life = i;
        lastFree = i;
    };
    int previousX = 0, previousY = 0;
    for (int i = begin; i < end; i++)
    {
        Particle &part = parts[i];
        const int t = part.type;
        if (!t)
        {
            linkFree(i);
            continue;
        }
        lastUsed = i;
        count++;
        // A type outside the table names no element: it enters no map and is removed below.
        const bool known = t > 0 && t < PT_NUM;
        // The pixel, as PixelOf gives it (a position that is no number lies outside): a position in
        // (-1, XRES) truncates into 0..XRES-1, anything else (a NaN, a value beyond int: the integer
        // indefinite) outside it.
        const int tx = _mm_cvttss_si32(_mm_set_ss(part.x + 0.5f)), ty = _mm_cvttss_si32(_mm_set_ss(part.y + 0.5f));
        const bool inside = unsigned(tx) < unsigned(XRES) && unsigned(ty) < unsigned(YRES);
        const int x = inside ? tx : 0, y = inside ? ty : 0;
        MapEntry *entry = nullptr;
        bool entered = false;
        if (inside && known)
        {
            if (placed)
                farSteps += FarStep(x - previousX, y - previousY);
            else
            {
                placed = true;
                firstX = x;
                firstY = y;
            }
            previousX = x;
            previousY = y;
            entered = true;
            if (direct)
                EnterMap(PMAP(i, t), x, y, mapKind[t]);
            else
            {
                std::vector<MapEntry> &band = entries[bandOfRow[y]];
                band.push_back(MapEntry{PMAP(i, t), unsigned(x) | unsigned(y) << RowShift | unsigned(mapKind[t]) << KindShift});
                entry = &band.back();
            }
        }

        if (!age)
            continue;
        bool kill = true;
        if (known && elements[t].Enabled)
        {
            if (recount)
                scan.elementCount[t]++;
            const int props = elements[t].Properties;
            // Asked only of the elements whose life the frame changes: most have no such property.
            auto frozen = [&]() {
                const unsigned cy = unsigned(y) / CELL, cx = unsigned(x) / CELL;
                return inside && wallMap[cy][cx] == WL_STASIS && elecMap[cy][cx] < 8;
            };
            kill = false;
            if (part.life > 0)
            {
                if (t == PT_PLSM && part.tmp2 == 1)
                    continue;
                if ((props & PROP_LIFE_DEC) && !frozen())
                {
                    part.life--;
                    kill = part.life == 0 && (props & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC));
                }
            }
            else
                kill = (props & PROP_LIFE_KILL) && !frozen();
        }
        // A type outside the table, a disabled element, or a life run out.
        if (kill)
        {
            scan.removals.push_back(RebuildPart::Removal{i, part.life});
            if (entry)
                entry->where |= MapRemoved << KindShift;
            else if (entered)
                LeaveMap(i, x, y);
            linkFree(i);
        }
    }
    scan.firstFree = firstFree;
    scan.lastFree = lastFree;
    scan.lastUsed = lastUsed;
    scan.count = count;
    scan.farSteps = farSteps;
    scan.placed = placed;
    scan.firstX = firstX;
    scan.firstY = firstY;
    scan.lastX = previousX;
    scan.lastY = previousY;
}

void Simulation::DetectStacking()
{
    Internals().stackingCheckRequested = false;
    bool overloaded = false;
    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
        {
            int n = Internals().pixelParticleCount[y][x];
            if (n <= 100)
                continue;
            if (n > 1500 || (wallMap[y / CELL][x / CELL] != WL_EHOLE && n + 100 >= int(rng.Next32() % 1600)))
            {
                Internals().pixelParticleCount[y][x] = n + StackedCountMark;
                overloaded = true;
            }
        }
    if (!overloaded)
        return;

    for (int i = 0; i <= lastActiveIndex; i++)
    {
        const Particle &part = parts[i];
        const int t = part.type;
        if (t <= 0 || t >= PT_NUM || (elements[t].Properties & TYPE_ENERGY))
            continue;
        int x, y;
        if (!PixelOf(part, x, y))
            continue;
        int &count = Internals().pixelParticleCount[y][x];
        if (count < StackedCountMark)
            continue;
        if (count == StackedCountMark)
            KillPart(i);
        else
        {
            // The lowest slot of the pile becomes a black hole that remembers how many were there.
            int held = count - StackedCountMark;
            if (CreatePart(i, x, y, PT_NBHL) >= 0)
            {
                parts[i].temp = MAX_TEMP;
                parts[i].tmp = held < 51200 ? held : 51200;
            }
            count = StackedCountMark;
        }
    }
}
