// The field's state: construction, clearing, and the lifecycle of particles (creation, change of type,
// removal) with the small queries built on the same data.
#include "sim/Simulation.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/SimTool.h"
#include "sim/SimulationInternals.h"

namespace
{
// An empty map entry is 0. Without the first test it would seem to belong to particle 0.
bool Holds(int entry, int i)
{
    return entry && ID(entry) == i;
}

int ClampByte(double v)
{
    int c = int(v); // toward zero
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool EqualsIgnoringCase(const ByteString &a, const ByteString &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); k++)
        if (UpperAscii(a[k]) != UpperAscii(b[k]))
            return false;
    return true;
}

// A coordinate the way the field rounds it; false when it names no pixel below `limit`.
bool RoundedCoordinate(float v, int limit, int &out)
{
    // 10.4 becomes 10 and 10.6 becomes 11, while -1.2 gives -0.7 and still counts as pixel 0. The
    // range test is written as a negation so that a NaN fails it too, before the conversion to
    // int.
    float r = v + 0.5f;
    // Truncation toward zero: anything above -1 lands on 0 or more.
    if (!(r > -1.0f && r < float(limit)))
        return false;
    out = int(r);
    return out < limit;
}

bool TruncatedCoordinate(double v, int limit, int &out)
{
    // Same range rule as above but without the added half; a caller that wants rounding adds it
    // first.
    if (!(v > -1.0 && v < double(limit)))
        return false;
    out = int(v);
    return out < limit;
}
}

// ---------------------------------------------------------------------------------------------------------
// Portal storage

PortalStorage::PortalStorage(const PortalStorage &other)
{
    *this = other;
}

// Deep copy: each channel in use gets its own block, so the two storages share nothing afterwards.
// Blocks already held here are reused, and channels the source lacks are dropped.
PortalStorage &PortalStorage::operator=(const PortalStorage &other)
{
    if (this == &other)
        return *this;
    for (int c = 0; c < PORTAL_CHANNELS; c++)
    {
        if (other.channels[c])
        {
            if (!channels[c])
                channels[c] = std::make_unique<Block>();
            *channels[c] = *other.channels[c];
        }
        else
            channels[c].reset();
    }
    return *this;
}

// Access through this operator allocates the channel on first use, even for a plain read, and
// clamps the index, so -5 means channel 0. Peek is the way to look without changing anything.
PortalStorage::Channel &PortalStorage::operator[](int channel)
{
    channel = std::clamp(channel, 0, PORTAL_CHANNELS - 1);
    if (!channels[channel])
        channels[channel] = std::make_unique<Block>(); // value-initialised: every slot free
    return channels[channel]->slots;
}

// Null stands both for a channel number out of range and for a channel not yet allocated, so the
// caller has to test the result before using it.
const PortalStorage::Channel *PortalStorage::Peek(int channel) const
{
    if (channel < 0 || channel >= PORTAL_CHANNELS || !channels[channel])
        return nullptr;
    return &channels[channel]->slots;
}

// Frees the blocks themselves, so references from operator[] and pointers from Peek are dangling
// after this.
void PortalStorage::Clear()
{
    for (auto &block : channels)
        block.reset();
}

int PortalStorage::AllocatedChannels() const
{
    int n = 0;
    for (const auto &block : channels)
        n += block ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Construction, clearing, destruction

// Value-initialised: every grid and count of the bookkeeping starts at zero.
SimulationInternalsStorage::SimulationInternalsStorage()
{
    new (bytes) SimulationInternals();
}

SimulationInternalsStorage::~SimulationInternalsStorage()
{
    // The object was built by placement new inside a raw byte array, so nothing ends its life
    // automatically. The destructor has to be called by hand, and std::launder gives a valid
    // pointer to the object in those bytes.
    std::launder(reinterpret_cast<SimulationInternals *>(bytes))->~SimulationInternals();
}

// The raw grids are zeroed first, because gravity and air are then handed their addresses. Clear
// comes near the end, once gravity and air exist, since it resets their fields too, and UpdateMask
// follows it because Clear rewrites the wall map.
Simulation::Simulation() :
    gravity(nullptr),
    air(nullptr),
    frameCount(0),
    editElement(0),
    editFlags(0),
    debugNextParticle(0),
    lastActiveIndex(0),
    particleCount(0),
    wirelessPending(0),
    empFlash(0),
    brokenState(false),
    lifeSpeed(1),
    velocityX(nullptr),
    velocityY(nullptr),
    pressure(nullptr),
    ambientHeat(nullptr),
    gravityX(nullptr),
    gravityY(nullptr),
    gravityMagnitude(nullptr),
    gravMap(nullptr),
    edgeMode(0),
    gravityMode(0),
    legacyHeat(0),
    ambientHeatEnabled(0),
    waterEqualisation(0),
    paused(0),
    framesToRender(0),
    prettyZozuve(0)
{
    std::memset(can_move, 0, sizeof(can_move));
    std::memset(elementCount, 0, sizeof(elementCount));
    std::memset(&player, 0, sizeof(player));
    std::memset(&player2, 0, sizeof(player2));
    std::memset(fighters, 0, sizeof(fighters));
    std::memset(wirelessChannels, 0, sizeof(wirelessChannels));
    std::memset(wallMap, 0, sizeof(wallMap));
    std::memset(elecMap, 0, sizeof(elecMap));
    std::memset(fanVelocityX, 0, sizeof(fanVelocityX));
    std::memset(fanVelocityY, 0, sizeof(fanVelocityY));
    std::memset(parts, 0, sizeof(parts));
    std::memset(pmap, 0, sizeof(pmap));
    std::memset(photons, 0, sizeof(photons));

    try
    {
        gravity = std::make_unique<NewtonianGravity>();
        gravity->walls = &wallMap[0][0];
        RefreshGravityPointers();

        std::memset(stackLinks, 0, sizeof(stackLinks));

        // Air takes the addresses of wallMap, elecMap and the fan grids itself.
        air = std::make_unique<Air>(this);
        // These are borrowed views: Air owns the arrays, so they hold only as long as this Air
        // object does.
        velocityX = air->velocityX;
        velocityY = air->velocityY;
        pressure = air->pressure;
        ambientHeat = air->ambientHeat;

        menuSections = BuildMenuSections();
        wallTypes = BuildWallTypes();

        std::vector<Element> builtIn = BuildElementTable();
        // The built-in table may be shorter than PT_NUM; the remaining ids get a default Element
        // so that every index can be read.
        for (int id = 0; id < PT_NUM; id++)
            elements[id] = id < int(builtIn.size()) ? builtIn[id] : Element();
        builtIn.clear();

        tools = BuildSimToolTable();
        Internals().lifeRules = BuildLifeRuleTable();
        lifeTypeMenu = BuildLifeTypeMenu();

        player.command = 0;
        player2.command = 0;

        BuildCanMoveTable();
        Clear();
        gravity->UpdateMask();
    }
    catch (...)
    {
        // As in the destructor: the gravity worker stops before the other members go.
        gravity.reset();
        throw;
    }
}

Simulation::~Simulation()
{
    // Stops the gravity worker before anything it reads goes away.
    gravity.reset();
}

void Simulation::SetThreads(unsigned threads)
{
    // Having no pool counts as one thread, so both 0 and 1 end up without a pool. The old pool is
    // destroyed before a new one is made, so the two never exist together.
    if (threads == Threads())
        return;
    pool.reset();
    if (threads > 1)
        pool = std::make_unique<WorkerPool>(threads);
}

unsigned Simulation::Threads() const
{
    return pool ? pool->Size() : 1;
}

void Simulation::RefreshGravityPointers()
{
    // Copies of pointers that gravity owns. They are taken again after the worker is started or
    // stopped and after the fields are cleared, so that they follow whatever buffers gravity holds
    // by then.
    gravityX = gravity->gravityX.get();
    gravityY = gravity->gravityY.get();
    gravityMagnitude = gravity->gravityMagnitude.get();
    gravMap = gravity->gravMap.get();
}

FieldModes Simulation::Modes() const
{
    // A snapshot that can be passed back to SetModes. Newtonian gravity has no flag of its own
    // here: it is read from whether the worker is running.
    FieldModes modes;
    modes.gravityMode = gravityMode;
    modes.airMode = air ? air->airMode : 0;
    modes.edgeMode = edgeMode;
    modes.legacyHeat = legacyHeat;
    modes.waterEqualisation = waterEqualisation;
    modes.ambientHeat = ambientHeatEnabled;
    modes.newtonianGravity = gravity && gravity->workerRunning;
    return modes;
}

void Simulation::SetModes(const FieldModes &modes, GravityRestart restart)
{
    gravityMode = modes.gravityMode;
    if (air)
        air->airMode = modes.airMode;
    legacyHeat = modes.legacyHeat;
    waterEqualisation = modes.waterEqualisation;
    ambientHeatEnabled = modes.ambientHeat;
    // The worker starts with the walls the field has now, before a new border is drawn: it takes its own
    // copy of them, and the border of a field about to be cleared or restored is drawn again then.
    if (gravity && (restart == GravityRestart::Always || modes.newtonianGravity != (gravity->workerRunning != 0)))
    {
        if (modes.newtonianGravity)
            gravity->StartWorker();
        else
            gravity->StopWorker();
        RefreshGravityPointers();
    }
    // The border is redrawn only when the edge mode differs, so changing some other mode leaves
    // walls in the outermost cells alone.
    if (modes.edgeMode != edgeMode)
        ApplyEdgeMode(modes.edgeMode);
}

void Simulation::SetMode(int FieldModes::*mode, int value)
{
    // Reads the whole set, changes one member and applies the set again, so a single change takes
    // the same path as a full one. Setting edgeMode this way also redraws the border.
    FieldModes modes = Modes();
    modes.*mode = value;
    SetModes(modes);
}

void Simulation::Clear()
{
    debugNextParticle = 0;
    empFlash = 0;
    Internals().empTriggers = 0;
    signs.clear();

    std::memset(wallMap, 0, sizeof(wallMap));
    std::memset(elecMap, 0, sizeof(elecMap));
    std::memset(parts, 0, sizeof(parts));
    // Free slots form a linked list through their life field: slot 0 points to 1, 1 to 2, and the
    // last holds -1 as the end mark. Writing life in a slot of type 0 would therefore break the
    // list.
    for (int k = 0; k < MAX_PARTICLES - 1; k++)
        parts[k].life = k + 1;
    parts[MAX_PARTICLES - 1].life = -1;
    Internals().firstFreeIndex = 0;
    lastActiveIndex = 0;

    std::memset(pmap, 0, sizeof(pmap));
    std::memset(fanVelocityX, 0, sizeof(fanVelocityX));
    std::memset(fanVelocityY, 0, sizeof(fanVelocityY));
    std::memset(photons, 0, sizeof(photons));
    std::memset(Internals().blackHoleMap, 0, sizeof(Internals().blackHoleMap));
    std::memset(wirelessChannels, 0, sizeof(wirelessChannels));
    wirelessPending = 0;
    Internals().portalParticles.Clear();
    std::memset(fighters, 0, sizeof(fighters));
    std::memset(elementCount, 0, sizeof(elementCount));
    Internals().elementRecount = true;
    Internals().fighterCount = 0;

    for (Stickman *p : {&player, &player2})
    {
        p->spawned = 0;
        // -1 means no spawn point, since 0 is a valid particle index.
        p->spawnIndex = -1;
        p->rocketBoots = 0;
        p->fan = 0;
    }

    if (gravity)
    {
        gravity->ClearFields();
        // The views are fetched again in case clearing replaced the buffers.
        RefreshGravityPointers();
    }
    if (air)
    {
        air->ClearFields();
        air->FillAirHeat();
    }

    // The wall map was wiped above, so the border of the current edge mode has to be drawn again.
    ApplyEdgeMode(edgeMode);
}

void Simulation::ApplyEdgeMode(int mode)
{
    // Mode 1 puts WL_WALL in the outermost cells; modes 0 and 2 put WL_ERASE there, replacing
    // whatever wall was drawn in them. Any other value is stored as 0 and treated the same way.
    edgeMode = mode;
    unsigned char border = WL_ERASE;
    if (mode == 1)
        border = WL_WALL;
    else if (mode != 0 && mode != 2)
        edgeMode = 0;
    for (int cx = 0; cx < CELL_COLUMNS; cx++)
    {
        wallMap[0][cx] = border;
        wallMap[CELL_ROWS - 1][cx] = border;
    }
    // Rows 0 and CELL_ROWS - 1, corners included, are already done.
    for (int cy = 1; cy < CELL_ROWS - 1; cy++)
    {
        wallMap[cy][0] = border;
        wallMap[cy][CELL_COLUMNS - 1] = border;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Particle lifecycle

bool Simulation::PixelOf(const Particle &part, int &x, int &y)
{
    // When this returns false, x may already be written while y is not, so neither may be used.
    return RoundedCoordinate(part.x, XRES, x) && RoundedCoordinate(part.y, YRES, y);
}

int Simulation::TakeFreeSlot()
{
    // Pops the head of the free list, or returns -1 when it is empty. After Clear the first call
    // returns 0 and leaves 1 as the head. The slot still has type 0 and is on no list, so the
    // caller must fill it or it is lost.
    int i = Internals().firstFreeIndex;
    // A link out of range (a corrupted free slot) ends the list rather than handing out a wild index.
    if (i < 0 || i >= MAX_PARTICLES)
        return -1;
    int next = parts[i].life;
    Internals().firstFreeIndex = (next >= 0 && next < MAX_PARTICLES) ? next : -1;
    return i;
}

int Simulation::ClaimFighter(int i)
{
    // Takes the lowest free record and notes particle i as its holder, which HoldsFighterRecord
    // later relies on. The caller stores the returned number in the particle's tmp; -1 means all
    // records are in use.
    for (int f = 0; f < MAX_FIGHTERS; f++)
    {
        if (fighters[f].spawned)
            continue;
        fighters[f].spawned = 1;
        fighters[f].holder = i;
        if (Internals().fighterCount < 255)
            Internals().fighterCount++;
        return f;
    }
    return -1;
}

// What a particle's type holds outside the particle array (creature records, SOAP links, the idle
// electrode count, the players' spawn points) is released before the particle stops being that type.
// A particle re-created in place keeps its spawn-point link: only its removal or change of type drops it.
void Simulation::ReleaseTypeRecords(int i, bool releaseSpawnPoint)
{
    // Must run while type and life still hold their old values: the type selects the case, and
    // life decides whether an electrode was counted as idle.
    const Particle &part = parts[i];
    switch (part.type)
    {
    case PT_SPAWN:
        // Another particle of this type may exist, so the link is dropped only when it names this
        // one.
        if (releaseSpawnPoint && player.spawnIndex == i)
            player.spawnIndex = -1;
        break;
    case PT_SPAWN2:
        if (releaseSpawnPoint && player2.spawnIndex == i)
            player2.spawnIndex = -1;
        break;
    case PT_STKM:
        player.spawned = 0;
        break;
    case PT_STKM2:
        player2.spawned = 0;
        break;
    case PT_FIGH:
        ReleaseFighter(part, i);
        break;
    case PT_ETRD:
        if (part.life == 0)
            Internals().etrdIdleCount--;
        break;
    default:
        break;
    }
    if (part.type > 0 && part.type < PT_NUM && elements[part.type].Release)
        elements[part.type].Release(this, i);
}

bool Simulation::HoldsFighterRecord(const Particle &part, int i) const
{
    // tmp is the record number only when it names one of the 100 records.
    if (part.tmp < 0 || part.tmp >= MAX_FIGHTERS)
        return false;
    const Stickman &record = fighters[part.tmp];
    if (!record.spawned)
        return false;
    // A particle that became FIGH by a change of type (or by a script writing tmp) shares a number it never
    // claimed: it must not free the record of the fighter that still holds it.
    int h = record.holder;
    // Only a recorded holder that is still a fighter with the same tmp blocks the claim. If
    // particle 40 holds record 5, particle 70 with tmp 5 gets false; once 40 is gone or has
    // changed type, 70 counts as the holder.
    return !(h != i && h >= 0 && h < MAX_PARTICLES && parts[h].type == PT_FIGH && parts[h].tmp == part.tmp);
}

bool Simulation::CreatureRefused(int p, int type) const
{
    if (type != PT_STKM && type != PT_STKM2 && type != PT_FIGH)
        return false;
    // Re-creating a creature in its own slot releases its record first.
    const bool replacesOwnKind = p >= 0 && p < MAX_PARTICLES && parts[p].type == type;
    // A player figure has one record, so a second one is refused unless it replaces the first in
    // its own slot.
    if (type != PT_FIGH)
        return (type == PT_STKM ? player : player2).spawned && !replacesOwnKind;
    for (int f = 0; f < MAX_FIGHTERS; f++)
        if (!fighters[f].spawned)
            return false;
    // All records are taken here. Replacing a fighter still works if that fighter really holds its
    // record, because releasing it frees the one the new fighter needs.
    return !(replacesOwnKind && HoldsFighterRecord(parts[p], p));
}

void Simulation::ReleaseFighter(const Particle &part, int i)
{
    if (!HoldsFighterRecord(part, i))
        return;
    // The index is within range here, since HoldsFighterRecord has checked tmp.
    Stickman &record = fighters[part.tmp];
    record.spawned = 0;
    if (Internals().fighterCount)
        Internals().fighterCount--;
}

unsigned Simulation::GranularTint(int type)
{
    // Each channel gets the same shift but its own two random draws, so the hue varies as well as
    // the brightness. With a base of 200, sandColour 10 and draws of -20 and 15, the channel is
    // 200 + 13 - 20 + 15 = 208. Values past either end are clamped to 0 to 255.
    unsigned col = elements[type].Colour;
    double shift = 1.3 * Internals().sandColour;
    int channel[3];
    for (int k = 0; k < 3; k++)
    {
        int base = int((col >> (16 - 8 * k)) & 0xFF);
        int a = rng.Between(-20, 20);
        int b = rng.Between(-15, 15);
        channel[k] = ClampByte(base + shift + a + b);
    }
    // The top byte carries a random alpha of at most 149.
    unsigned alpha = unsigned(rng.Between(0, 149));
    return alpha << 24 | unsigned(channel[0]) << 16 | unsigned(channel[1]) << 8 | unsigned(channel[2]);
}

int Simulation::CreateSpark(int p, int x, int y)
{
    // A spark never takes a new slot: the occupant is converted or marked, and its index is
    // returned. The caller must have checked that (x, y) is in the field.
    int e = pmap[y][x];
    // An empty pixel never takes a spark.
    if (!e)
        return -1;
    int o = TYP(e);
    int k = ID(e);
    Particle &target = parts[k];
    if (o == PT_WIRE)
    {
        // A wire is only marked through ctype and keeps its type, so no count or map entry
        // changes.
        target.ctype = 1;
        return k;
    }
    // In draw mode these occupants take the spark as their ctype setting and are not themselves
    // sparked.
    if (p == -2 && ((elements[o].Properties & PROP_DRAWONCTYPE) || o == PT_CRAY))
    {
        target.ctype = PT_SPRK;
        return k;
    }
    if (o == PT_INST)
    {
        if (target.life != 0)
            return -1;
        if (p == -2)
        {
            // Drawing on INST sparks through FloodSpark from this pixel, whereas other modes
            // convert just the one particle below.
            FloodSpark(x, y, PT_SPRK, PT_INST);
            return k;
        }
    }
    else if (!(elements[o].Properties & PROP_CONDUCTS) || target.life != 0)
        return -1;

    // The conductor stops being its type: its count and the resting-electrode count follow, as for any
    // change of type.
    ReleaseTypeRecords(k, true);
    // Follows the release above, which reads the old type and needs life still at 0 to take an
    // idle electrode off its count.
    if (elementCount[o])
        elementCount[o]--;
    elementCount[PT_SPRK]++;
    target.type = PT_SPRK;
    target.life = 4;
    // The conductor's old type is kept in ctype, the only place that still records it once type is
    // overwritten.
    target.ctype = o;
    // Only the type bits are replaced; the particle index in the entry stays the same.
    pmap[y][x] = (e & ~PMAPMASK) | PT_SPRK;
    // The limit is tested before the addition, so a conductor at 662 still warms to 672 while one
    // at 663 is left alone.
    if (target.temp < 663.0f && !legacyHeat)
    {
        switch (o)
        {
        case PT_METL:
        case PT_BMTL:
        case PT_BRMT:
        case PT_PSCN:
        case PT_NSCN:
        case PT_ETRD:
        case PT_NBLE:
        case PT_IRON:
            target.temp += 10.0f;
            break;
        default:
            break;
        }
    }
    return k;
}

void Simulation::DrawOntoOccupant(int x, int y, int type, int v)
{
    // Edits the occupant's settings and never creates or moves a particle. The pixel must be
    // occupied, because the entry is used without a test.
    int e = pmap[y][x];
    int o = TYP(e);
    Particle &k = parts[ID(e)];
    const int props = elements[type].Properties;
    // v is a rule number only for LIFE and only within the table; for anything else it is ignored
    // here.
    const bool lifeRule = type == PT_LIFE && v >= 0 && v < LIFE_TYPE_COUNT;

    // The three rules form a chain: ruleT hands types marked PROP_NOCTYPEDRAW to ruleO, and ruleO
    // hands every occupant but DTEC to ruleP. An occupant that none of them matches stays
    // unchanged.
    auto ruleP = [&]() {
        if ((o == PT_PSTN && type != PT_FRME) || o == PT_DRAY)
        {
            k.ctype = type;
            // Packs rule and type into one value: for rule 3, ctype becomes PMAP(3, PT_LIFE)
            // instead of plain PT_LIFE.
            if (o == PT_DRAY && lifeRule)
                k.ctype = PMAP(v, PT_LIFE);
        }
        else if (o == PT_CRAY)
        {
            k.ctype = type;
            if (lifeRule)
                k.ctype = PMAP(v, PT_LIFE);
            if (type == PT_LIGH)
                k.ctype = PMAP(30, PT_LIGH);
            // Of the occupants handled here, only CRAY also takes over the drawn type's starting
            // temperature.
            k.temp = elements[type].Temperature;
        }
    };
    auto ruleO = [&]() {
        if (o == PT_DTEC)
        {
            k.ctype = type;
            if (lifeRule)
                k.tmp = v;
        }
        else
            ruleP();
    };
    auto ruleT = [&]() {
        if (props & PROP_NOCTYPEDRAW)
        {
            ruleO();
            return;
        }
        k.ctype = type;
        if (lifeRule)
        {
            // CONV has the rule packed into ctype, STOR drops it, and other occupants keep it in
            // tmp.
            if (o == PT_CONV)
                k.ctype = PMAP(v, PT_LIFE);
            else if (o != PT_STOR)
                k.tmp = v;
        }
    };

    // This property is tested first, so an occupant that has it never reaches the branches for
    // single types below.
    if (elements[o].Properties & PROP_DRAWONCTYPE)
        ruleT();
    else if (o == PT_STOR)
    {
        if (!(props & (TYPE_SOLID | PROP_NOCTYPEDRAW)))
            k.ctype = type;
    }
    else if (o == PT_PCLN)
    {
        // Neither ruleO nor ruleP matches a PCLN occupant, so drawing PSCN or NSCN leaves it as it
        // was.
        if (type == PT_PSCN)
            ruleO();
        else if (type == PT_NSCN)
            ruleP();
        else
            ruleT();
    }
    else if (o == PT_PBCN)
    {
        if (type == PT_PSCN)
            ruleO();
        else if (type != PT_NSCN)
            ruleT();
    }
    else
        ruleO();
}

// The value of p picks the mode: -1 creates where the move rules allow it, -2 draws as a brush and
// may edit the occupant instead, -3 skips the placement tests, and an index re-creates that live
// particle in place. Returns the particle's index or -1. Refusals by type come before any slot is
// taken, so they leave the field unchanged.
int Simulation::CreatePart(int p, int x, int y, int type, int v)
{
    // Type 0 is no particle: a slot of that type off the free list would be lost to every later creation.
    if (!InField(x, y) || type <= 0 || type >= PT_NUM || !elements[type].Enabled)
        return -1;
    if (type == PT_SPRK)
        return CreateSpark(p, x, y);
    // At most one spawn point of each kind may exist, which is also what stops the nested call
    // below from adding a second.
    if ((type == PT_SPAWN && elementCount[PT_SPAWN]) || (type == PT_SPAWN2 && elementCount[PT_SPAWN2]))
        return -1;
    // A creature without a free record is refused before a slot is taken or the particle at p released.
    if (CreatureRefused(p, type))
        return -1;

    const Element &el = elements[type];
    int i;
    if (p == -1)
    {
        int e = pmap[y][x];
        bool blocked;
        // On an empty pixel only a wall can be in the way, so the move is evaluated only when the
        // cell has one. An occupied pixel needs the result 2.
        if (!e)
            blocked = wallMap[y / CELL][x / CELL] && EvaluateMove(type, x, y, nullptr, -1) == 0;
        else
            blocked = EvaluateMove(type, x, y, nullptr, -1) != 2;
        if (blocked)
        {
            int o = TYP(e);
            bool spawnPoint = e && (o == PT_SPAWN || o == PT_SPAWN2);
            bool creature = type == PT_STKM || type == PT_STKM2 || type == PT_FIGH;
            // Creatures may be placed despite the obstacle, and other particles may be placed on
            // top of a spawn point.
            if (!spawnPoint && !creature)
                return -1;
        }
        i = TakeFreeSlot();
    }
    else if (p == -2)
    {
        if (pmap[y][x])
        {
            if (TYP(pmap[y][x]) != type)
                DrawOntoOccupant(x, y, type, v);
            // Returned even when the occupant was just edited, so -1 in this mode does not mean
            // that nothing changed.
            return -1;
        }
        // An empty pmap entry says nothing about energy particles, which live in photons, so for
        // those types that map is tested as well.
        if (WallStopsType(x, y, type) || (photons[y][x] && (el.Properties & TYPE_ENERGY)))
            return -1;
        i = TakeFreeSlot();
    }
    else if (p == -3)
        i = TakeFreeSlot();
    else if (p >= 0 && p < MAX_PARTICLES && parts[p].type)
    {
        // Re-creating a live particle in place. A free slot is refused: it is on the free list, and using
        // it here would hand the same slot out twice.
        i = p;
        Particle &old = parts[i];
        int ox, oy;
        // The old particle may sit on another pixel than (x, y), so its map entries are cleared
        // where it was. Holds keeps an entry that belongs to a different particle.
        if (PixelOf(old, ox, oy))
        {
            if (Holds(pmap[oy][ox], i))
                pmap[oy][ox] = 0;
            if (Holds(photons[oy][ox], i))
                photons[oy][ox] = 0;
            // A black hole's flag goes with it, as when it is removed; a new one sets its own.
            if (old.type == PT_NBHL)
                Internals().blackHoleMap[oy][ox] = 0;
        }
        ReleaseTypeRecords(i, false);
        // The particle stops being of its old type; the new one is counted below.
        if (old.type > 0 && old.type < PT_NUM && elementCount[old.type])
            elementCount[old.type]--;
    }
    else
        return -1;
    if (i < 0)
        return -1;

    // Only ever raised here, so that it covers the new index.
    if (i > lastActiveIndex)
        lastActiveIndex = i;

    Particle &part = parts[i];
    part.type = type;
    part.vx = 0.0f;
    part.vy = 0.0f;
    // A slot from the free list still has its link in life, and a re-created particle has old
    // values throughout, so every field is given a start value.
    part.life = 0;
    part.ctype = 0;
    part.x = float(x);
    part.y = float(y);
    part.temp = el.Temperature;
    part.tmp = 0;
    part.tmp2 = ((el.Properties & TYPE_SOLID) && el.BondStrength > 0.0f && brokenState) ? 1000 : 0;
    part.dcolour = 0;
    part.flags = 0;
    Internals().pendingPressure[i] = 0.0f;
    part.pavg[0] = 0.0f;
    part.pavg[1] = 0.0f;

    // Creatures claim their records here; every other element's start values are its own Create.
    if (type == PT_STKM || type == PT_STKM2)
    {
        Stickman &record = type == PT_STKM ? player : player2;
        part.life = 100;
        StartFigure(type, record, i);
        record.spawned = 1;
        record.rocketBoots = 0;
        // The spawn point goes on the same pixel but in a slot of its own. If one already exists,
        // or no slot is free, the call returns -1 and the earlier spawnIndex stays.
        int spawn = CreatePart(-3, x, y, type == PT_STKM ? PT_SPAWN : PT_SPAWN2);
        if (spawn >= 0)
            record.spawnIndex = spawn;
    }
    else if (type == PT_FIGH)
    {
        // A record is free: CreatureRefused checked it, and releasing the particle at p only adds one.
        int f = ClaimFighter(i);
        part.tmp = f;
        part.life = 100;
        StartFigure(PT_FIGH, fighters[f], i);
        fighters[f].element = PT_DUST;
        fighters[f].rocketBoots = 0;
        // A fighter lives in neither map and is not counted until the next rebuild.
        return i;
    }
    // Runs after the defaults so that the element can override them, and before the particle is in
    // a map or in the count.
    if (el.Create)
        el.Create(this, i, x, y, type, v);

    if (el.Properties & TYPE_ENERGY)
        photons[y][x] = PMAP(i, type);
    else if (type != PT_STKM && type != PT_STKM2)
        pmap[y][x] = PMAP(i, type);
    if ((el.Properties & TYPE_PART) && prettyZozuve)
        part.dcolour = GranularTint(type);
    elementCount[type]++;
    return i;
}

void Simulation::KillPart(int i)
{
    if (i < 0 || i >= MAX_PARTICLES)
        return;
    Particle &part = parts[i];
    int x = 0, y = 0;
    bool inside = PixelOf(part, x, y);
    if (inside)
    {
        // An entry is cleared only when it names this particle, because another one may have taken
        // the pixel over since.
        if (Holds(pmap[y][x], i))
            pmap[y][x] = 0;
        else if (Holds(photons[y][x], i))
            photons[y][x] = 0;
    }

    int t = part.type;
    // A free slot stops here. Linking it a second time would put it on the free list twice and
    // hand it out to two particles.
    if (t == 0)
        return;
    if (t > 0 && t < PT_NUM && elementCount[t])
        elementCount[t]--;

    // Has to come before type and life are overwritten, since it reads both.
    ReleaseTypeRecords(i, true);
    if (t == PT_NBHL && inside)
        Internals().blackHoleMap[y][x] = 0;

    part.type = 0;
    // The slot becomes the new head: with the head at 40, killing 12 sets its life to 40 and the
    // head to 12. The next creation therefore reuses the slot freed last.
    part.life = Internals().firstFreeIndex;
    Internals().firstFreeIndex = i;
}

void Simulation::DeletePartAt(int x, int y)
{
    if (!InField(x, y))
        return;
    // The energy particle goes first. Where a pixel has an entry in both maps, a second call is
    // needed to remove the other one.
    int e = photons[y][x] ? photons[y][x] : pmap[y][x];
    if (e)
        KillPart(ID(e));
}

// True means the particle was removed and its index must no longer be used. False covers both a
// completed change and a request refused for bad arguments or a free slot.
bool Simulation::ChangePartType(int i, int x, int y, int t)
{
    if (!InField(x, y) || i < 0 || i >= MAX_PARTICLES || t < 0 || t >= PT_NUM)
        return false;
    Particle &part = parts[i];
    int o = part.type;
    if (o == 0)
        return false;
    if (t == 0 || !elements[t].Enabled)
    {
        KillPart(i);
        return true;
    }
    bool singleton = t == PT_STKM || t == PT_STKM2 || t == PT_SPAWN || t == PT_SPAWN2;
    // The element count alone is not enough for the player figures, so their spawned flags are
    // checked as well. The particle is removed instead of becoming a second one.
    if ((singleton && elementCount[t]) || (t == PT_STKM && player.spawned) || (t == PT_STKM2 && player2.spawned))
    {
        KillPart(i);
        return true;
    }

    // The old type's records and count go before anything of the new type is registered, while
    // part.type is still the old one.
    ReleaseTypeRecords(i, true);
    if (o > 0 && o < PT_NUM && elementCount[o])
        elementCount[o]--;
    // The hole flag of a black hole's pixel goes with the black hole, as when it is removed.
    int hx, hy;
    if (o == PT_NBHL && t != PT_NBHL && PixelOf(part, hx, hy))
        Internals().blackHoleMap[hy][hx] = 0;

    elementCount[t]++;

    switch (t)
    {
    case PT_SPAWN:
        // A new spawn point is adopted only if the player has none, so an existing link is not
        // taken over.
        if (player.spawnIndex < 0)
            player.spawnIndex = i;
        break;
    case PT_SPAWN2:
        if (player2.spawnIndex < 0)
            player2.spawnIndex = i;
        break;
    case PT_STKM:
        StartFigure(PT_STKM, player, i);
        break;
    case PT_STKM2:
        StartFigure(PT_STKM2, player2, i);
        break;
    case PT_FIGH:
        // The particle keeps its tmp; it claims no record.
        if (unsigned(part.tmp) < unsigned(MAX_FIGHTERS))
            StartFigure(PT_FIGH, fighters[part.tmp], i);
        break;
    case PT_ETRD:
        // Balances the decrement in ReleaseTypeRecords, which tests the same condition.
        if (part.life == 0)
            Internals().etrdIdleCount++;
        break;
    default:
        break;
    }

    // Apart from what StartFigure may set, the other fields stay, so temperature, life and ctype
    // carry over instead of taking the new element's defaults.
    part.type = t;
    if (elements[t].Properties & TYPE_ENERGY)
    {
        // The change may move the particle from one map to the other. The new entry is written
        // without a test, while the old one is cleared only if it is this particle's; otherwise
        // one particle would appear in both.
        photons[y][x] = PMAP(i, t);
        if (Holds(pmap[y][x], i))
            pmap[y][x] = 0;
    }
    else
    {
        pmap[y][x] = PMAP(i, t);
        if (Holds(photons[y][x], i))
            photons[y][x] = 0;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Queries

bool Simulation::PositionHoldsType(int x, int y, int t) const
{
    if (!InField(x, y) || t < 0 || t >= PT_NUM)
        return false;
    // Type 0 asks whether the pixel is empty, which takes both maps; any other type is looked up
    // only in the map it lives in.
    if (t == 0)
        return !pmap[y][x] && !photons[y][x];
    if (elements[t].Properties & TYPE_ENERGY)
        return TYP(photons[y][x]) == t;
    return TYP(pmap[y][x]) == t;
}

int Simulation::TypeAtMidpoint(int i, int j, int t) const
{
    if (i < 0 || i >= MAX_PARTICLES || j < 0 || j >= MAX_PARTICLES)
        return 0;
    const Particle &a = parts[i];
    const Particle &b = parts[j];
    int x, y;
    // For PT_INSL the answer is whatever type lies at the midpoint, insulator or not. For other
    // types it is t itself or 0.
    if (t == PT_INSL)
    {
        int ax, ay, bx, by;
        if (!PixelOf(a, ax, ay) || !PixelOf(b, bx, by))
            return 0;
        // Each end is rounded to its pixel first and the halving drops the remainder: pixels 10
        // and 13 give 11.
        x = (ax + bx) / 2;
        y = (ay + by) / 2;
        int e = pmap[y][x];
        return e ? parts[ID(e)].type : 0;
    }
    // Here the exact positions are averaged and then rounded: 10.0 and 13.0 give (23 + 1) / 2 =
    // 12, where the branch above gives 11.
    if (!TruncatedCoordinate((double(a.x) + double(b.x) + 1.0) * 0.5, XRES, x) ||
        !TruncatedCoordinate((double(a.y) + double(b.y) + 1.0) * 0.5, YRES, y))
        return 0;
    int e = pmap[y][x];
    return (e && parts[ID(e)].type == t) ? t : 0;
}

int Simulation::ParticleTypeByName(const ByteString &name) const
{
    // These names are settled before the table is searched, so an element whose own Name matches
    // one of them cannot be found by it.
    if (EqualsIgnoringCase(name, "C4"))
        return PT_PLEX;
    if (EqualsIgnoringCase(name, "C5"))
        return PT_C5;
    if (EqualsIgnoringCase(name, "NONE"))
        return PT_NONE;
    // The lowest matching id wins when two elements share a name. Disabled and unnamed elements
    // are skipped, so an empty string ends in -1.
    for (int id = 1; id < PT_NUM; id++)
        if (elements[id].Enabled && !elements[id].Name.empty() && EqualsIgnoringCase(elements[id].Name, name))
            return id;
    return -1;
}

FieldSample Simulation::SampleAt(int x, int y) const
{
    FieldSample sample;
    std::memset(&sample.particle, 0, sizeof(sample.particle));
    // 0 is also the index of a real particle, so a reader must look at the copied particle's type
    // to tell an empty pixel from particle 0.
    sample.particleIndex = 0;
    sample.x = x;
    sample.y = y;
    sample.airPressure = 0.0f;
    sample.airTemperature = 0.0f;
    sample.airVelocityX = 0.0f;
    sample.airVelocityY = 0.0f;
    sample.wallType = 0;
    sample.gravityMagnitude = 0.0f;
    sample.gravityX = 0.0f;
    sample.gravityY = 0.0f;
    sample.particleCount = particleCount;
    sample.insideField = InField(x, y);
    // Outside the field the maps cannot be indexed, so the zeroed sample is returned with just the
    // position and particle count filled in.
    if (!sample.insideField)
        return sample;

    // Energy particles take precedence, as in DeletePartAt, so the particle reported is the one
    // that a deletion here would remove.
    int e = photons[y][x] ? photons[y][x] : pmap[y][x];
    if (e)
    {
        sample.particle = parts[ID(e)];
        sample.particleIndex = ID(e);
    }
    int cx = x / CELL, cy = y / CELL;
    sample.wallType = wallMap[cy][cx];
    sample.airPressure = pressure[cy][cx];
    sample.airTemperature = ambientHeat[cy][cx];
    sample.airVelocityX = velocityX[cy][cx];
    sample.airVelocityY = velocityY[cy][cx];
    // Gravity values stay 0 while the worker is stopped, whatever the buffers contain.
    if (gravity && gravity->workerRunning && gravityMagnitude && gravityX && gravityY)
    {
        // The gravity arrays are flat, one row of cells after another, so cell (5, 2) is at 2 *
        // CELL_COLUMNS + 5. The air grids above take row and column separately.
        int c = cy * CELL_COLUMNS + cx;
        sample.gravityMagnitude = gravityMagnitude[c];
        sample.gravityX = gravityX[c];
        sample.gravityY = gravityY[c];
    }
    return sample;
}
