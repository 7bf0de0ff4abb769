// Moving the field in and out of saves (files, stamps, clipboard, thumbnails) and undo snapshots.
//
// A save is outside input, whoever built it: every id, position and size read from it is checked before it
// is used as an index, and whatever would land outside the field is dropped.
#include <algorithm>
#include <bitset>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <utility>
#include "save/GameSave.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/Snapshot.h"

namespace
{
// Link bits of a SOAP particle's ctype: tmp holds the next particle of its chain, tmp2 the previous one.
constexpr int SoapLinkForward = 2;
constexpr int SoapLinkBackward = 4;

// Stand-in left in a position map where a particle of the save replaced the field's particle: later save
// particles at that pixel take fresh slots, as they would on an empty pixel, so particles of one save never
// replace one another. No slot has this index; the map rebuild at the end of the load wipes it.
constexpr int ReplacedByLoad = PMAP(MAX_PARTICLES, 0);

// The save's count of low bits that hold an element id in a packed ctype or tmp. Every writer uses 8 or 9;
// anything else (only a damaged or hostile save) is read as the format's default.
int SavePmapBits(int bits)
{
    return (bits >= 1 && bits <= 16) ? bits : 8;
}

// Moves the data above the save's id bits up to this build's, so that the id sits in the low PMAPBITS.
// Done in unsigned arithmetic: the data may be negative.
int RepackHigh(int value, int bits)
{
    return int(unsigned(value >> bits) << PMAPBITS);
}

// Old saves gave a stickman fan power through a marker in its ctype.
bool LegacyFanMarker(int majorVersion, int ctype)
{
    return majorVersion <= 92 && (ctype == 256 || (majorVersion <= 87 && ctype == 236));
}

bool Contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A grid of the save that covers w x h cells.
template<class T>
bool Covers(const GameSaveGrid<T> &grid, int w, int h)
{
    return grid.Allocated() && grid.Width() >= w && grid.Height() >= h;
}

template<class T, size_t N>
void CopyGrid(std::vector<T> &to, const T (*from)[N])
{
    to.assign(&from[0][0], &from[0][0] + NCELL);
}

template<class T, size_t N>
void RestoreGrid(T (*to)[N], const std::vector<T> &from)
{
    std::copy_n(from.begin(), std::min(from.size(), size_t(NCELL)), &to[0][0]);
}

void CopyGravityGrid(std::vector<float> &to, const float *from)
{
    if (from)
        to.assign(from, from + NCELL);
    else
        to.clear();
}

void RestoreGravityGrid(float *to, const std::vector<float> &from)
{
    if (to)
        std::copy_n(from.begin(), std::min(from.size(), size_t(NCELL)), to);
}

bool FighterRecordFree(const Stickman (&fighters)[MAX_FIGHTERS])
{
    for (const Stickman &record : fighters)
        if (!record.spawned)
            return true;
    return false;
}
}

// ---------------------------------------------------------------------------------------------------------
// Loading

int Simulation::LoadFromSaveAtOrigin(GameSave *save, bool includePressure)
{
    return LoadFromSave(0, 0, save, includePressure);
}

int Simulation::LoadFromSave(int x, int y, GameSave *save, bool includePressure)
{
    if (!save)
        return 1;
    try
    {
        save->Expand();
    }
    catch (const ParseException &)
    {
        return 1;
    }

    // Whole cells only. 64-bit so that a script's wild offset cannot overflow; anything it pushes out of
    // the field is dropped below.
    long long blockX = (x + 2LL) / CELL;
    long long blockY = (y + 2LL) / CELL;
    long long shiftX = blockX * CELL;
    long long shiftY = blockY * CELL;
    const int bits = SavePmapBits(save->pmapbits);
    const int mask = (1 << bits) - 1;
    const int version = save->saveMajorVersion;

    // Element ids of the save to ids of this field. An identifier matches the highest enabled slot that
    // carries it; an unknown built-in keeps its number; anything else loads as nothing.
    int idMap[PT_NUM];
    std::iota(idMap, idMap + PT_NUM, 0);
    if (!save->palette.empty())
    {
        std::map<ByteString, int> enabledByIdentifier;
        for (int k = 1; k < PT_NUM; k++)
            if (elements[k].Enabled)
                enabledByIdentifier[elements[k].Identifier] = k;
        for (const PaletteEntry &entry : save->palette)
        {
            if (entry.id < 1 || entry.id >= PT_NUM)
                continue;
            auto found = enabledByIdentifier.find(entry.identifier);
            if (found != enabledByIdentifier.end())
                idMap[entry.id] = found->second;
            else if (!entry.identifier.starts_with("DEFAULT_PT_"))
                idMap[entry.id] = 0;
        }
    }

    auto liveEntry = [this](int e) {
        return e && e != ReplacedByLoad && ID(e) < MAX_PARTICLES && parts[ID(e)].type;
    };

    // (index in the save, slot) of every loaded SOAP, in increasing index.
    std::vector<std::pair<int, int>> soapSlots;
    int saveParticles = std::min({save->particleCount, int(save->particles.size()), MAX_PARTICLES});
    for (int n = 0; n < saveParticles; n++)
    {
        Particle part = save->particles[n];
        // An empty record (type 0) stands for no particle; it must not clear the pixel its stale position
        // names.
        if (part.type <= 0 || part.type >= PT_NUM)
            continue;
        const int t = idMap[part.type];
        part.type = t;
        if ((t == PT_STKM && player.spawned) || (t == PT_STKM2 && player2.spawned))
            continue;
        if ((t == PT_SPAWN && elementCount[PT_SPAWN]) || (t == PT_SPAWN2 && elementCount[PT_SPAWN2]))
            continue;
        if (t != 0 && !elements[t].Enabled)
            continue;
        // A fighter without a record of its own would steer another fighter's legs.
        if (t == PT_FIGH && !FighterRecordFree(fighters))
            continue;

        // Element ids held in other fields, in the save's numbering.
        if (t == PT_CONV || t == PT_CRAY || t == PT_DRAY)
        {
            int low = part.ctype & mask;
            if (low < PT_NUM)
                low = idMap[low];
            part.ctype = RepackHigh(part.ctype, bits) | (low & PMAPMASK);
        }
        else if (CtypeHoldsElement(t, part.ctype))
            part.ctype = idMap[part.ctype];
        if (TmpHoldsElement(t))
            part.tmp = RepackHigh(part.tmp, bits) | (idMap[part.tmp & mask & PMAPMASK] & PMAPMASK);
        if (Tmp2HoldsElement(t, part.tmp2))
            part.tmp2 = idMap[part.tmp2];

        part.x += float(shiftX);
        part.y += float(shiftY);
        int px, py;
        if (!PixelOf(part, px, py)) // no number, or outside the field
            continue;

        // The field's particle at the target pixel gives way, with all the bookkeeping of a removal
        // (stickman and fighter records, SOAP chains, black holes, counts). The maps are otherwise read as
        // they were before the load; the rebuild below brings them up to date.
        int *entry = nullptr;
        if (pmap[py][px] != ReplacedByLoad)
        {
            if (liveEntry(pmap[py][px]))
                entry = &pmap[py][px];
            else if (photons[py][px] != ReplacedByLoad && liveEntry(photons[py][px]))
                entry = &photons[py][px];
        }
        if (entry)
        {
            KillPart(ID(*entry)); // its slot is now first on the free list
            *entry = ReplacedByLoad;
        }
        if (t == 0) // a particle of an unknown element only clears its pixel
            continue;

        int slot = TakeFreeSlot();
        if (slot < 0)
            break;
        if (slot > lastActiveIndex)
            lastActiveIndex = slot;
        parts[slot] = part;
        elementCount[t]++;

        switch (t)
        {
        case PT_SPAWN:
            player.spawnId = slot;
            break;
        case PT_SPAWN2:
            player2.spawnId = slot;
            break;
        case PT_SOAP:
            soapSlots.emplace_back(n, slot);
            break;
        case PT_NBHL:
            Internals().blackHoleMap[py][px] = 1;
            break;
        case PT_STKM:
        case PT_STKM2:
        {
            bool first = t == PT_STKM;
            Stickman &record = first ? player : player2;
            StartFigure(t, record, slot);
            record.spawned = 1;
            record.element = PT_DUST;
            record.rocketBoots = 0;
            if (LegacyFanMarker(version, parts[slot].ctype))
                record.fan = 1;
            if (first ? save->stkm.rocketBoots1 : save->stkm.rocketBoots2)
                record.rocketBoots = 1;
            if (first ? save->stkm.fan1 : save->stkm.fan2)
                record.fan = 1;
            break;
        }
        case PT_FIGH:
        {
            int f = ClaimFighter(slot); // a free record was checked for above
            if (f < 0)
                break;
            Particle &fighter = parts[slot];
            int savedNumber = fighter.tmp;
            fighter.tmp = f;
            Stickman &record = fighters[f];
            StartFigure(t, record, slot);
            record.element = PT_DUST;
            record.rocketBoots = Contains(save->stkm.rocketBootsFigh, savedNumber) ? 1 : 0;
            if (LegacyFanMarker(version, fighter.ctype))
            {
                fighter.ctype = 0;
                record.fan = 1;
            }
            if (Contains(save->stkm.fanFigh, savedNumber))
                record.fan = 1;
            break;
        }
        default:
            break;
        }
    }

    lastActiveIndex = MAX_PARTICLES - 1;
    Internals().stackingCheckRequested = true;
    Internals().pipeRequestsPending = true;
    RebuildParticleMaps(false);

    // SOAP chains: save indices become slots. A link to a particle that was not loaded (left out of the
    // save, dropped, or no SOAP at all) is cut: as a slot number it would name an unrelated particle.
    auto slotOfSaveIndex = [&soapSlots](int index) {
        auto it = std::lower_bound(soapSlots.begin(), soapSlots.end(), std::make_pair(index, -1));
        return (it != soapSlots.end() && it->first == index) ? it->second : -1;
    };
    for (const auto &[index, slot] : soapSlots)
    {
        Particle &part = parts[slot];
        if (part.type != PT_SOAP)
            continue;
        for (auto [bit, link] : {std::pair{SoapLinkForward, &part.tmp}, std::pair{SoapLinkBackward, &part.tmp2}})
        {
            if (!(part.ctype & bit))
                continue;
            int target = slotOfSaveIndex(*link);
            if (target >= 0)
                *link = target;
            else
            {
                *link = 0;
                part.ctype &= ~bit;
            }
        }
    }

    for (const Sign &sign : save->signs)
    {
        if (signs.size() >= size_t(MAX_SIGNS))
            break;
        if (sign.text.empty())
            continue;
        long long sx = sign.x + shiftX;
        long long sy = sign.y + shiftY;
        if (sx < 0 || sx >= XRES || sy < 0 || sy >= YRES)
            continue;
        signs.emplace_back(sign.text, int(sx), int(sy), sign.justification);
    }

    // Cells. The wall grid fixes the save's extent; the other grids are read only where they cover it.
    int w = std::max(0, std::min(save->blockWidth, save->wallMap.Width()));
    int h = std::max(0, std::min(save->blockHeight, save->wallMap.Height()));
    if (!save->wallMap.Allocated())
        w = h = 0;
    bool fans = Covers(save->fanVelocityX, w, h) && Covers(save->fanVelocityY, w, h);
    bool airData = includePressure && save->hasPressureData && Covers(save->pressureMap, w, h) &&
        Covers(save->velocityXMap, w, h) && Covers(save->velocityYMap, w, h);
    bool heat = includePressure && save->hasAmbientHeatData && Covers(save->ambientHeatMap, w, h);
    for (int cy = 0; cy < h; cy++)
    {
        long long fy = cy + blockY;
        if (fy < 0 || fy >= CELL_ROWS)
            continue;
        for (int cx = 0; cx < w; cx++)
        {
            long long fx = cx + blockX;
            if (fx < 0 || fx >= CELL_COLUMNS)
                continue;
            unsigned char wall = save->wallMap[cy][cx];
            // A wall type this build does not know is left out: the wall table is indexed by it.
            if (wall && wall < wallTypes.size())
            {
                wallMap[fy][fx] = wall;
                fanVelocityX[fy][fx] = fans ? save->fanVelocityX[cy][cx] : 0.0f;
                fanVelocityY[fy][fx] = fans ? save->fanVelocityY[cy][cx] : 0.0f;
            }
            if (airData)
            {
                pressure[fy][fx] = save->pressureMap[cy][cx];
                velocityX[fy][fx] = save->velocityXMap[cy][cx];
                velocityY[fy][fx] = save->velocityYMap[cy][cx];
            }
            if (heat)
                ambientHeat[fy][fx] = save->ambientHeatMap[cy][cx];
        }
    }

    Internals().gravityWallsChanged = true;
    air->UpdateBlockingMaps();
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Building

std::unique_ptr<GameSave> Simulation::BuildSaveWhole(bool includePressure)
{
    return BuildSave(0, 0, XRES - 1, YRES - 1, includePressure);
}

std::unique_ptr<GameSave> Simulation::BuildSave(int x1, int y1, int x2, int y2, bool includePressure)
{
    // A rectangle reaching outside the field is cut to it.
    int minX = std::clamp(std::min(x1, x2), 0, XRES - 1);
    int maxX = std::clamp(std::max(x1, x2), 0, XRES - 1);
    int minY = std::clamp(std::min(y1, y2), 0, YRES - 1);
    int maxY = std::clamp(std::max(y1, y2), 0, YRES - 1);
    int originX = minX / CELL;
    int originY = minY / CELL;
    int w = (maxX + CELL) / CELL - originX;
    int h = (maxY + CELL) / CELL - originY;
    const int shiftX = -CELL * originX;
    const int shiftY = -CELL * originY;

    auto save = std::make_unique<GameSave>(w, h);

    // Slots of the stored particles, in increasing order (their index in the save is their position here).
    std::vector<int> storedSlots;
    std::bitset<PT_NUM> used;
    bool anySoap = false;
    const int room = std::min(MAX_PARTICLES, int(save->particles.size()));
    for (int i = 0; i < MAX_PARTICLES && save->particleCount < room; i++)
    {
        const Particle &part = parts[i];
        int t = part.type;
        if (t <= 0 || t >= PT_NUM || !elements[t].Enabled)
            continue;
        int px, py;
        if (!PixelOf(part, px, py) || px < minX || px > maxX || py < minY || py > maxY)
            continue;
        storedSlots.push_back(i);
        Particle &copy = save->particles[save->particleCount++];
        copy = part;
        copy.x += float(shiftX);
        copy.y += float(shiftY);
        used.set(t);
        if (CtypeHoldsElement(t, part.ctype))
            used.set(part.ctype);
        if (TmpHoldsElement(t))
            used.set(part.tmp & PMAPMASK);
        if (Tmp2HoldsElement(t, part.tmp2))
            used.set(part.tmp2);
        anySoap = anySoap || t == PT_SOAP;
    }

    for (int id = 0; id < PT_NUM; id++)
        if (used[id])
            save->palette.push_back(PaletteEntry{elements[id].Identifier, id});

    // SOAP chains: slots become indices in the save; links to particles left out are cut.
    if (anySoap)
    {
        auto indexOfSlot = [&storedSlots](int slot) {
            auto it = std::lower_bound(storedSlots.begin(), storedSlots.end(), slot);
            return (it != storedSlots.end() && *it == slot) ? int(it - storedSlots.begin()) : -1;
        };
        for (int k = 0; k < save->particleCount; k++)
        {
            Particle &part = save->particles[k];
            if (part.type != PT_SOAP)
                continue;
            for (auto [bit, link] : {std::pair{SoapLinkForward, &part.tmp}, std::pair{SoapLinkBackward, &part.tmp2}})
            {
                if (!(part.ctype & bit))
                    continue;
                int index = indexOfSlot(*link);
                if (index >= 0)
                    *link = index;
                else
                {
                    *link = 0;
                    part.ctype &= ~bit;
                }
            }
        }
    }

    for (size_t k = 0; k < signs.size() && k < size_t(MAX_SIGNS); k++)
    {
        const Sign &sign = signs[k];
        if (sign.text.empty() || sign.x < minX || sign.x > maxX || sign.y < minY || sign.y > maxY)
            continue;
        if (save->signs.size() >= size_t(MAX_SIGNS))
            break;
        save->signs.emplace_back(sign.text, sign.x + shiftX, sign.y + shiftY, sign.justification);
    }

    for (int cy = 0; cy < h; cy++)
    {
        int fy = cy + originY;
        for (int cx = 0; cx < w; cx++)
        {
            int fx = cx + originX;
            if (unsigned char wall = wallMap[fy][fx])
            {
                save->wallMap[cy][cx] = wall;
                save->fanVelocityX[cy][cx] = fanVelocityX[fy][fx];
                save->fanVelocityY[cy][cx] = fanVelocityY[fy][fx];
            }
            if (includePressure)
            {
                save->pressureMap[cy][cx] = pressure[fy][fx];
                save->velocityXMap[cy][cx] = velocityX[fy][fx];
                save->velocityYMap[cy][cx] = velocityY[fy][fx];
                save->ambientHeatMap[cy][cx] = ambientHeat[fy][fx];
            }
        }
    }
    if (includePressure)
    {
        save->hasPressureData = true;
        save->hasAmbientHeatData = true;
    }

    StkmSaveData &stkm = save->stkm;
    stkm.rocketBoots1 = player.rocketBoots;
    stkm.rocketBoots2 = player2.rocketBoots;
    stkm.fan1 = player.fan;
    stkm.fan2 = player2.fan;
    for (int f = 0; f < MAX_FIGHTERS; f++)
    {
        if (fighters[f].rocketBoots)
            stkm.rocketBootsFigh.push_back(f);
        if (fighters[f].fan)
            stkm.fanFigh.push_back(f);
    }

    SaveOptions(save.get());
    save->pmapbits = PMAPBITS;
    return save;
}

void Simulation::SaveOptions(GameSave *save)
{
    if (!save)
        return;
    const FieldModes modes = Modes();
    save->gravityMode = modes.gravityMode;
    save->airMode = modes.airMode;
    save->edgeMode = modes.edgeMode;
    save->legacyEnable = modes.legacyHeat != 0;
    save->waterEEnabled = modes.waterEqualisation != 0;
    save->gravityEnable = modes.newtonianGravity;
    save->aheatEnable = modes.ambientHeat != 0;
}

void Simulation::LoadOptions(const GameSave *save)
{
    if (!save)
        return;
    FieldModes modes;
    modes.gravityMode = save->gravityMode;
    modes.airMode = save->airMode;
    modes.edgeMode = save->edgeMode;
    modes.legacyHeat = save->legacyEnable;
    modes.waterEqualisation = save->waterEEnabled;
    modes.ambientHeat = save->aheatEnable;
    modes.newtonianGravity = save->gravityEnable;
    SetModes(modes, GravityRestart::Always);
}

// ---------------------------------------------------------------------------------------------------------
// Snapshots

std::unique_ptr<Snapshot> Simulation::TakeSnapshot()
{
    auto snap = std::make_unique<Snapshot>();
    CopyGrid(snap->pressure, pressure);
    CopyGrid(snap->velocityX, velocityX);
    CopyGrid(snap->velocityY, velocityY);
    CopyGrid(snap->ambientHeat, ambientHeat);
    snap->particles.assign(parts, parts + std::clamp(lastActiveIndex, 0, MAX_PARTICLES - 1) + 1);
    CopyGravityGrid(snap->gravityX, gravityX);
    CopyGravityGrid(snap->gravityY, gravityY);
    CopyGravityGrid(snap->gravityMagnitude, gravityMagnitude);
    CopyGravityGrid(snap->gravMap, gravMap);
    CopyGrid(snap->wallMap, wallMap);
    CopyGrid(snap->elecMap, elecMap);
    CopyGrid(snap->fanVelocityX, fanVelocityX);
    CopyGrid(snap->fanVelocityY, fanVelocityY);
    snap->portalParticles = Internals().portalParticles;
    snap->wirelessChannels.assign(&wirelessChannels[0][0], &wirelessChannels[0][0] + WIRELESS_CHANNELS * 2);
    snap->stickmen.reserve(MAX_FIGHTERS + 2);
    snap->stickmen.assign(fighters, fighters + MAX_FIGHTERS);
    snap->stickmen.push_back(player2);
    snap->stickmen.push_back(player);
    snap->signs = signs;
    return snap;
}

void Simulation::RestoreSnapshot(const Snapshot &snapshot)
{
    Internals().elementRecount = true;
    Internals().stackingCheckRequested = true;

    RestoreGrid(pressure, snapshot.pressure);
    RestoreGrid(velocityX, snapshot.velocityX);
    RestoreGrid(velocityY, snapshot.velocityY);
    RestoreGrid(ambientHeat, snapshot.ambientHeat);

    // Only the slots up to the higher of the field's last slot in use and the snapshot's last slot can hold
    // a particle: every slot above lastActiveIndex is free and chained to the next (a clear and every map
    // rebuild leave them so, and only the free list hands them out). Clearing and rescanning just those
    // gives the same particles and the same free list as going over the whole array.
    const int restored = int(std::min(snapshot.particles.size(), size_t(MAX_PARTICLES)));
    const int bound = std::clamp(std::max(lastActiveIndex, restored - 1), 0, MAX_PARTICLES - 1);
    for (int i = 0; i <= bound; i++)
        parts[i].type = 0;
    std::copy_n(snapshot.particles.begin(), restored, parts);
    lastActiveIndex = bound;
    RebuildParticleMaps(false);

    Internals().portalParticles = snapshot.portalParticles;
    size_t wireless = std::min(snapshot.wirelessChannels.size(), size_t(WIRELESS_CHANNELS * 2));
    std::copy_n(snapshot.wirelessChannels.begin(), wireless, &wirelessChannels[0][0]);

    if (gravity->workerRunning)
    {
        RestoreGravityGrid(gravityX, snapshot.gravityX);
        RestoreGravityGrid(gravityY, snapshot.gravityY);
        RestoreGravityGrid(gravityMagnitude, snapshot.gravityMagnitude);
        RestoreGravityGrid(gravMap, snapshot.gravMap);
    }

    Internals().gravityWallsChanged = true;
    RestoreGrid(wallMap, snapshot.wallMap);
    RestoreGrid(elecMap, snapshot.elecMap);
    RestoreGrid(fanVelocityX, snapshot.fanVelocityX);
    RestoreGrid(fanVelocityY, snapshot.fanVelocityY);

    const std::vector<Stickman> &stickmen = snapshot.stickmen;
    if (stickmen.size() == size_t(MAX_FIGHTERS + 2))
    {
        std::copy_n(stickmen.begin(), MAX_FIGHTERS, fighters);
        player2 = stickmen[MAX_FIGHTERS];
        player = stickmen[MAX_FIGHTERS + 1];
    }

    signs = snapshot.signs;

    // What no snapshot holds is derived from what it restored, so that nothing refers to the particles
    // that were undone: the black holes, the fighter count and the per-element counts (the next active
    // frame recounts too, but a paused field would refuse a new SPAWN or STKM until then).
    std::memset(Internals().blackHoleMap, 0, sizeof(Internals().blackHoleMap));
    std::memset(elementCount, 0, sizeof(elementCount));
    for (int i = 0; i <= lastActiveIndex; i++)
    {
        const Particle &part = parts[i];
        if (part.type <= 0 || part.type >= PT_NUM)
            continue;
        elementCount[part.type]++;
        int px, py;
        if (part.type == PT_NBHL && PixelOf(part, px, py))
            Internals().blackHoleMap[py][px] = 1;
    }
    int claimed = 0;
    for (const Stickman &record : fighters)
        claimed += record.spawned ? 1 : 0;
    Internals().fighterCount = (unsigned char)claimed;
}
