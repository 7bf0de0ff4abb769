// The frame step around the particle pass: what happens once per frame before the particles take their
// turns (air, gravity hand-over, counters, the map rebuild, wall blocking and the whole-field rules) and
// after them (heat turned into pressure, the EMP blast), and the check for overloaded pixels.
#include <cmath>
#include <cstring>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_EMP.h"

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
        std::memset(bondBlockCount, 0, sizeof(bondBlockCount));
        air->UpdateAir();
        if (ambientHeatEnabled)
            air->UpdateAirHeat();
        if (gravity->workerRunning)
        {
            gravity->ExchangeWithWorker();
            RefreshGravityPointers();
        }
        if (gravityWallsChanged)
        {
            gravity->UpdateMask();
            gravityWallsChanged = false;
        }
        if (empFlash > 0)
        {
            empFlash = empFlash - empFlash / 25 - 2;
            if (empFlash < 0)
                empFlash = 0;
        }
        etrdCountValid = false;
        etrdIdleCount = 0;
        // The counter only stamps frames and schedules recounts: let it wrap instead of overflowing.
        frameCount = int(unsigned(frameCount) + 1u);
        if (frameCount % 180 == 0)
            elementRecount = true;
        if (elementRecount)
            std::memset(elementCount, 0, sizeof(elementCount));
    }

    sandColour = int(std::sin(sandColourPhase * 0.017453292519943295) * 20);
    sandColourPhase = (sandColourPhase + 1) % 360;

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

    if (pipeRequestsPending)
    {
        for (int i = 0; i <= lastActiveIndex; i++)
            if (parts[i].type == PT_PPIP)
            {
                unsigned tmp = unsigned(parts[i].tmp);
                // Requests in bits 29..31 become states in bits 26..28.
                parts[i].tmp = int((tmp | ((tmp >> 3) & 0x1C000000u)) & 0x1FFFFFFFu);
            }
        pipeRequestsPending = false;
    }

    if (elementCount[PT_LIFE] > 0)
    {
        lifeTimer++;
        if (lifeTimer >= lifeSpeed)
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
                pressure[cy][cx] += (ambientHeat[cy][cx] - previousAmbientHeat[cy][cx]) * 0.00256f;
    }
    if (empTriggers)
    {
        Element_EMP::Discharge(this, empTriggers);
        empTriggers = 0;
    }
}

void Simulation::RebuildParticleMaps(bool decay)
{
    const bool active = !paused || framesToRender;
    const bool age = decay && active;

    std::memset(pmap, 0, sizeof(pmap));
    std::memset(pixelParticleCount, 0, sizeof(pixelParticleCount));
    std::memset(photons, 0, sizeof(photons));
    particleCount = 0;

    if (lastActiveIndex < 0)
    {
        firstFreeIndex = lastActiveIndex + 1;
        lastActiveIndex = 0;
    }
    else
    {
        int lastFree = -1;
        int lastUsed = 0;
        auto linkFree = [this, &lastFree](int i) {
            if (lastFree < 0)
                firstFreeIndex = i;
            else
                parts[lastFree].life = i;
            lastFree = i;
        };

        int previousX = -1000, previousY = -1000, farSteps = 0;
        for (int i = 0; i <= lastActiveIndex; i++)
        {
            Particle &part = parts[i];
            const int t = part.type;
            if (!t)
            {
                linkFree(i);
                continue;
            }
            lastUsed = i;
            particleCount++;
            // A type outside the table names no element: it enters no map and is removed below.
            const bool known = t > 0 && t < PT_NUM;
            // The pixel, as PixelOf gives it (a position that is no number lies outside).
            const float rx = part.x + 0.5f, ry = part.y + 0.5f;
            const bool inside = rx > -1.0f && rx < float(XRES) && ry > -1.0f && ry < float(YRES);
            const int x = inside ? int(rx) : 0, y = inside ? int(ry) : 0;
            if (inside && known)
            {
                const int dx = x - previousX, dy = y - previousY;
                farSteps += dx > 16 || dx < -16 || dy > 2 || dy < -2;
                previousX = x;
                previousY = y;
                if (elements[t].Properties & TYPE_ENERGY)
                    photons[y][x] = PMAP(i, t);
                else
                {
                    if ((t != PT_INVIS && t != PT_FILT) || !pmap[y][x])
                        pmap[y][x] = PMAP(i, t);
                    if (t != PT_THDR && t != PT_PLSM && t != PT_EMBR && t != PT_FIGH)
                        pixelParticleCount[y][x]++;
                }
            }

            if (!age)
                continue;
            if (!known || !elements[t].Enabled)
            {
                // Keep the rebuilt list in index order: KillPart would put the slot at its head.
                int head = firstFreeIndex;
                KillPart(i);
                firstFreeIndex = head;
                linkFree(i);
                continue;
            }
            if (elementRecount)
                elementCount[t]++;
            const int props = elements[t].Properties;
            const bool frozen = inside && wallMap[y / CELL][x / CELL] == WL_STASIS && elecMap[y / CELL][x / CELL] < 8;
            bool kill = false;
            if (part.life > 0)
            {
                if (t == PT_PLSM && part.tmp2 == 1)
                    continue;
                if ((props & PROP_LIFE_DEC) && !frozen)
                {
                    part.life--;
                    kill = part.life == 0 && (props & (PROP_LIFE_KILL | PROP_LIFE_KILL_DEC));
                }
            }
            else
                kill = (props & PROP_LIFE_KILL) && !frozen;
            if (kill)
            {
                int head = firstFreeIndex;
                KillPart(i);
                firstFreeIndex = head;
                linkFree(i);
            }
        }

        // The slots above the scanned range keep the chain the field's clear gave them.
        const int next = lastActiveIndex >= MAX_PARTICLES - 1 ? -1 : lastActiveIndex + 1;
        if (lastFree < 0)
            firstFreeIndex = next;
        else
            parts[lastFree].life = next;
        lastActiveIndex = lastUsed;
        // A field whose particles lie scattered in slot order (a quarter of the steps from one to the next
        // jump far) has the next turns' data fetched ahead in the particle pass.
        scatteredSlots = farSteps * 4 > particleCount;
    }

    if (elementRecount && age)
        elementRecount = false;
}

void Simulation::DetectStacking()
{
    stackingCheckRequested = false;
    bool overloaded = false;
    for (int y = 0; y < YRES; y++)
        for (int x = 0; x < XRES; x++)
        {
            int n = pixelParticleCount[y][x];
            if (n <= 100)
                continue;
            if (n > 1500 || (wallMap[y / CELL][x / CELL] != WL_EHOLE && n + 100 >= int(rng.Next32() % 1600)))
            {
                pixelParticleCount[y][x] = n + StackedCountMark;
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
        int &count = pixelParticleCount[y][x];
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
