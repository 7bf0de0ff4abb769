#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "core/Numeric.h"
#include "core/WorkerPool.h"
#include "core/RandomGenerator.h"
#include "core/String.h"
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "records/Particle.h"
#include "records/Sign.h"
#include "sim/SimulationConfig.h"
#include "sim/SimulationData.h"
#include "sim/Stickman.h"

class Air;
class ElementScripts;
class RandomGenerator;
class NewtonianGravity;
class SimTool;
class BrushShape;
class GameSave;
class Snapshot;
struct SimulationInternals;

constexpr int MAX_FIGHTERS = 100;
constexpr int PORTAL_CHANNELS = 1001;
constexpr int PORTAL_DIRECTIONS = 8;
constexpr int PORTAL_SLOTS = 80;
constexpr int WIRELESS_CHANNELS = 1001;
constexpr int MAX_SIGNS = 16;

// Decoration modes of Simulation::ApplyDecorationPoint; the script interface exports them.
constexpr int DECO_DRAW = 0;
constexpr int DECO_CLEAR = 1;
constexpr int DECO_ADD = 2;
constexpr int DECO_SUBTRACT = 3;
constexpr int DECO_MULTIPLY = 4;
constexpr int DECO_DIVIDE = 5;
constexpr int DECO_SMUDGE = 6;

// Per-particle link of the stacking lists: entries count only when stamped with the current frame.
struct StackLink
{
    int stamp;
    int next;
    int position;
};

// Per-pixel head of the stacking lists.
struct PixelStack
{
    int stamp;
    int first;
    int last;
    int count;
};

// What Simulation::SampleAt finds at a pixel.
struct FieldSample
{
    Particle particle;
    int particleIndex;
    int x;
    int y;
    float airPressure;
    float airTemperature;
    float airVelocityX;
    float airVelocityY;
    int wallType;
    float gravityMagnitude;
    float gravityX;
    float gravityY;
    int particleCount;
    bool insideField;
};

// Particles held by portals: channel, direction, slot; a slot is free when its type is 0. A channel's
// storage (35 KB) is made on its first use, so a field without portals carries none of it. Every access
// through operator[] makes the channel; Peek only looks.
class PortalStorage
{
public:
    typedef Particle Channel[PORTAL_DIRECTIONS][PORTAL_SLOTS];

    PortalStorage() = default;
    PortalStorage(const PortalStorage &other);
    PortalStorage &operator=(const PortalStorage &other);

    // A channel outside 0..1000 is clamped into that range.
    Channel &operator[](int channel);
    // Null when the channel was never used (it then holds nothing).
    const Channel *Peek(int channel) const;
    // Empties every channel and gives their storage back.
    void Clear();
    int AllocatedChannels() const;

private:
    struct Block
    {
        Channel slots;
    };
    std::unique_ptr<Block> channels[PORTAL_CHANNELS];
};

// The modes a field runs in, as a save carries them and the options and scripts change them.
struct FieldModes
{
    int gravityMode = 0; // 0 vertical, 1 off, 2 radial
    int airMode = 0;     // 0 on, 1 pressure off, 2 velocity off, 3 off, 4 no update
    int edgeMode = 0;    // 0 void, 1 solid, 2 loop
    int legacyHeat = 0;  // 1: the legacy heat rules
    int waterEqualisation = 0;
    int ambientHeat = 0;
    bool newtonianGravity = false; // the gravity worker runs
    bool operator==(const FieldModes &) const = default;
};

// How Simulation::SetModes treats a gravity worker that is already in the state the modes ask for.
enum class GravityRestart
{
    WhenChanged, // left as it is
    Always,      // started afresh (or stopped again), as for a field whose content is replaced: no result
                 // computed for the field before reaches the field after
};

// Room for the field's own bookkeeping (SimulationInternals, sim/SimulationInternals.h) inside the
// Simulation object itself: the frame step reaches it at a fixed offset from the field, as it would a plain
// member, while the libraries above the field, which never read it, do not see its layout.
class SimulationInternalsStorage
{
public:
    // sizeof(SimulationInternals) rounded up to Alignment; its header checks the figure.
    static constexpr size_t Bytes = 10466048;
    static constexpr size_t Alignment = 64;
    SimulationInternalsStorage();
    ~SimulationInternalsStorage();
    SimulationInternalsStorage(const SimulationInternalsStorage &) = delete;
    SimulationInternalsStorage &operator=(const SimulationInternalsStorage &) = delete;
    void *Address() { return bytes; }
    const void *Address() const { return bytes; }

private:
    alignas(Alignment) unsigned char bytes[Bytes];
};

// One field of XRES x YRES pixels with everything in it. Large: always allocate it on the heap.
class Simulation
{
public:
    std::unique_ptr<NewtonianGravity> gravity;
    std::unique_ptr<Air> air;
    std::vector<Sign> signs;
    Element elements[PT_NUM];
    std::vector<std::unique_ptr<SimTool>> tools;
    std::vector<WallType> wallTypes;
    std::vector<LifeTypeEntry> lifeTypeMenu;
    std::vector<MenuSectionEntry> menuSections;

    int frameCount;
    // The field's own generators, seeded from the clock when the field is made and again by Seed: the core
    // and every element behaviour draw from rng, in the order their steps are written; the air-blocking
    // update, the stacking check and the MIX tool from sideRng. Fields on one thread (the game's, a
    // thumbnail's, a test's) do not disturb each other's sequences. Graphics functions draw from neither.
    RandomGenerator rng;
    RandomGenerator sideRng;
    // Replace mode and specific delete (bit 0 replace, bit 1 specific delete) act on this element; 0 any.
    int editElement;
    int editFlags;
    signed char can_move[PT_NUM][PT_NUM];
    // Next particle of the single-particle debugger; 0 when not inside a frame.
    int debugNextParticle;
    int lastActiveIndex;
    int particleCount;
    int elementCount[PT_NUM];
    int wirelessPending;
    int empFlash;
    bool brokenState;

    Stickman player;
    Stickman player2;
    Stickman fighters[MAX_FIGHTERS];

    int wirelessChannels[WIRELESS_CHANNELS][2];

    int lifeSpeed;

    // The air grids, owned by `air`.
    float (*velocityX)[CELL_COLUMNS];
    float (*velocityY)[CELL_COLUMNS];
    float (*pressure)[CELL_COLUMNS];
    float (*ambientHeat)[CELL_COLUMNS];

    // The gravity grids (NCELL floats, row-major), owned by `gravity`; copied again after each hand-over.
    float *gravityX;
    float *gravityY;
    float *gravityMagnitude;
    float *gravMap;

    unsigned char wallMap[CELL_ROWS][CELL_COLUMNS];
    unsigned char elecMap[CELL_ROWS][CELL_COLUMNS];
    float fanVelocityX[CELL_ROWS][CELL_COLUMNS];
    float fanVelocityY[CELL_ROWS][CELL_COLUMNS];

    Particle parts[MAX_PARTICLES];
    StackLink stackLinks[MAX_PARTICLES];
    int pmap[YRES][XRES];
    int photons[YRES][XRES];

    // The bookkeeping only the simulation's own code reads (sim/SimulationInternals.h, which defines these).
    SimulationInternals &Internals();
    const SimulationInternals &Internals() const;

    // Modes and options.
    int edgeMode;           // 0 void, 1 solid, 2 loop
    int gravityMode;        // 0 vertical, 1 off, 2 radial
    int legacyHeat;         // 1 = legacy heat mode
    int ambientHeatEnabled; // ambient heat of the air is simulated
    int waterEqualisation;  // liquids level out
    int paused;
    int framesToRender; // frames still to step while paused
    int prettyZozuve;   // new granular particles get a random tint

    // Script behaviour of the elements (sim/ElementScripts.h), set by the script host on the game's field;
    // while it is null no script behaviour runs. Not owned.
    ElementScripts *scripts = nullptr;

    Simulation();
    ~Simulation();
    Simulation(const Simulation &) = delete;
    Simulation &operator=(const Simulation &) = delete;

    // Seeds both generators (a seeded field repeats its run exactly).
    void Seed(uint32_t seed) { Seed(seed, seed); }
    void Seed(uint32_t fieldSeed, uint32_t sideSeed)
    {
        rng.Seed(fieldSeed);
        sideRng.Seed(sideSeed);
    }

    // The modes (Simulation.cpp). SetModes starts or stops the gravity worker as the modes ask and draws the
    // border walls of an edge mode that changed (an unknown edge mode is taken as void); the mode fields
    // below are the same values, read by the frame step. SetMode changes one of the int modes alone.
    FieldModes Modes() const;
    void SetModes(const FieldModes &modes, GravityRestart restart = GravityRestart::WhenChanged);
    void SetMode(int FieldModes::*mode, int value);

    // Lifecycle (Simulation.cpp).
    void Clear();
    // Draws the border walls of an edge mode (solid: walls, void and loop: none) and stores the mode.
    void ApplyEdgeMode(int mode);
    int CreatePart(int p, int x, int y, int type, int v = -1);
    void KillPart(int i);
    bool ChangePartType(int i, int x, int y, int t);
    void DeletePartAt(int x, int y);
    bool PositionHoldsType(int x, int y, int t) const;
    int TypeAtMidpoint(int i, int j, int t) const;
    int ParticleTypeByName(const ByteString &name) const;
    FieldSample SampleAt(int x, int y) const;

    // Frame step.
    void BeginFrame();
    void UpdateParticleRange(int start, int end);
    void EndFrame();
    void RebuildParticleMaps(bool decay);
    void DetectStacking();
    // The threads the frame step's field-wide stages (air, the map rebuild) run on, the caller included.
    // 1, the default, starts none; a field stepped on one thread at a time may take more. The stages are
    // split so that the field comes out the same for any count.
    void SetThreads(unsigned threads);
    unsigned Threads() const;
    // Runs band(begin, end) over rows 0 .. rows - 1 split into contiguous bands, one per thread (one band
    // on the caller without threads), and returns when all have ended. For stages in which a row's result
    // does not depend on which band computes which row.
    template <typename Band>
    void RunBands(int rows, Band &&band)
    {
        if (pool)
            pool->RunBands(0, rows, 1, band);
        else
            band(0, rows);
    }
    void SimulateLife();

    // Movement rules (SimulationMoveRules.cpp).
    void BuildCanMoveTable();
    // An element record changed from outside the field's own code (a script, possibly mid-pass): the
    // particle pass rebuilds its per-element tables before the next particle.
    void ElementRecordsChanged() { passTablesStale = true; }
    int EvaluateMove(int pt, int nx, int ny, unsigned *rr, int i);
    int EvaluateMoveInField(int pt, int nx, int ny, unsigned *rr, int i);
    bool WallStopsType(int x, int y, int type);

    // Carrying out a move and what happens on contact (SimulationMoveContact.cpp).
    int MoveParticle(int i, int x, int y, float nxf, float nyf);
    int AttemptMove(int i, int x, int y, int nx, int ny);
    void EmitPhoton(int i);
    void EmitPhotonInGlass(int i);
    void GravityAt(int x, int y, float g, float gn, float &gx, float &gy);
    void AddPressureAt(float value, int i, int cy, int cx);
    // Byte k of a and b into element k of the arrays (0..255), and back; no state is used.
    static void UnpackBytes4x2(int a, int b, int bytesA[4], int bytesB[4]);
    static void PackBytes4x2(int &a, int &b, const int bytesA[4], const int bytesB[4]);

    // Heat and state changes, liquids, wall electricity, surface normals.
    void PlasmaFusion(int i);
    int LevelLiquid(int x, int y, int i, int startRow, int check);
    void SparkWallCells(int cx, int cy);
    static int DirectionMask(float vx, float vy);
    bool IsBoundaryAt(int pt, int x, int y, int i);
    bool IsSurfaceAt(int pt, int x, int y, int i);
    int FindNextBoundary(int pt, int &x, int &y, int mask, int &last, int i);
    int SurfaceNormal(int pt, int x, int y, float dx, float dy, float &nx, float &ny, int i);
    int SurfaceNormalInterpolated(int pt, float xf, float yf, float vx, float vy, float &nx, float &ny, int i);
    void SparkAt(int x, int y);
    int WavelengthBin(int &w);

    // Editing: particles.
    int CreatePartsAt(int x, int y, int kind, int flags);
    int CreateParts(int x, int y, int kind, BrushShape *brush, int flags = -1);
    int CreateLine(int x1, int y1, int x2, int y2, int kind, BrushShape *brush, int flags = -1);
    void CreateBox(int x1, int y1, int x2, int y2, int kind, int flags = -1);
    int CreatePartsRadius(int x, int y, int rx, int ry, int kind, int flags = -1);
    int CreateLineRadius(int x1, int y1, int x2, int y2, int kind);
    void CreateJaggedArc(int x1, int y1, int x2, int y2, int n, int jitter, int kind);
    int FloodParts(int x, int y, int kind, int cm, int flags = -1);
    int FloodProperty(int x, int y, const FieldInfo &field, uint32_t value, int fieldType);
    int FloodSpark(int x, int y, int kind, int cm);
    void ClearRect(int x, int y, int w, int h);

    // Editing: walls, decoration and tools.
    int CreateWallStamp(int x, int y, int wall);
    int CreateWalls(int x, int y, int rx, int ry, int wall, BrushShape *brush);
    int CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, BrushShape *brush);
    void CreateWallBox(int x1, int y1, int x2, int y2, int wall);
    int FloodWalls(int x, int y, int wall, int replace);
    void ApplyDecorationPoint(int x, int y, int r, int g, int b, int a, int mode);
    void DecoBrush(int x, int y, int r, int g, int b, int a, int mode, BrushShape *brush);
    void DecoLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, BrushShape *brush);
    void DecoBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode);
    // The decoration flood follows the picture last drawn of the field: WINDOWW x WINDOWH pixels
    // 0x00RRGGBB, row-major (the renderer's); a null picture fills nothing.
    void DecoFlood(const uint32_t *picture, int x, int y, int r, int g, int b, int a, int refR, int refG, int refB);
    bool ColourCloseAt(const uint32_t *picture, int x, int y, int r, int g, int b);
    int ToolPoint(int x, int y, int tool, int brushX, int brushY, float strength);
    int ToolBrush(int x, int y, int tool, BrushShape *brush, float strength);
    int ToolLine(int x1, int y1, int x2, int y2, int tool, BrushShape *brush, float strength);
    void ToolBox(int x1, int y1, int x2, int y2, int tool, float strength);

    // Saves and snapshots.
    int LoadFromSave(int x, int y, GameSave *save, bool includePressure);
    int LoadFromSaveAtOrigin(GameSave *save, bool includePressure);
    std::unique_ptr<GameSave> BuildSave(int x1, int y1, int x2, int y2, bool includePressure);
    std::unique_ptr<GameSave> BuildSaveWhole(bool includePressure);
    // The field's modes into a save, and a save's modes into the field (the gravity worker started
    // afresh: the field's content is about to be replaced by the save's).
    void SaveOptions(GameSave *save);
    void LoadOptions(const GameSave *save);
    std::unique_ptr<Snapshot> TakeSnapshot();
    void RestoreSnapshot(const Snapshot &snapshot);

    // Copies the four grid pointers of `gravity` again; needed after every hand-over with its worker and
    // after it starts, stops or clears its fields.
    void RefreshGravityPointers();
    // Claims the lowest free fighter record for the FIGH particle i (spawned set, fighterCount raised);
    // returns its number, or -1 when all 100 are taken. The caller stores the number in the particle's tmp.
    int ClaimFighter(int i);

    // True when (x, y) is a pixel of the field.
    static bool InField(int x, int y) { return x >= 0 && y >= 0 && x < XRES && y < YRES; }
    // The pixel of a particle, ((int)(x + 0.5), (int)(y + 0.5)); false when it lies outside the field
    // (a position that is no number counts as outside).
    static bool PixelOf(const Particle &part, int &x, int &y);
    // One coordinate rounded as (int)(v + 0.5), for positions that may lie outside the field; a value far
    // outside (or no number) gives -1000000, which is outside too.
    static int PixelCoordinate(float v);

private:
    SimulationInternalsStorage internalsStorage;
    std::unique_ptr<WorkerPool> pool;
    // Runs part(0) .. part(count - 1) on the pool, or one after another on the caller without one.
    template <typename Part>
    void RunParts(unsigned count, Part &&part)
    {
        if (pool)
            pool->Run(count, part);
        else
            for (unsigned k = 0; k < count; k++)
                part(k);
    }

    // The map rebuild's stages (SimulationStep.cpp). A map entry: the word, and in where the pixel's
    // column, its row above RowShift and the kind of map above KindShift.
    static constexpr unsigned MapEnergy = 1;  // photons, not pmap
    static constexpr unsigned MapLayered = 2; // enters pmap only where it is empty
    static constexpr unsigned MapCounted = 4; // counts in pixelParticleCount
    static constexpr unsigned MapRemoved = 8; // removed by this rebuild right after it entered
    static constexpr unsigned RowShift = 10, KindShift = 19;
    static constexpr unsigned ColumnMask = (1u << RowShift) - 1, RowMask = (1u << (KindShift - RowShift)) - 1;
    static_assert(XRES <= int(ColumnMask) + 1 && YRES <= int(RowMask) + 1);
    struct MapEntry
    {
        int word;
        unsigned where;
    };
    // What one range of slots leaves to be joined with the others.
    struct RebuildPart
    {
        int firstFree, lastFree, lastUsed, count, farSteps;
        bool placed;                    // some particle of the range entered a map
        int firstX, firstY, lastX, lastY; // the first and the last of those pixels
        struct Removal
        {
            int index, life; // the slot and its life when the pass reached it
        };
        std::vector<Removal> removals;
        int elementCount[PT_NUM];
    };
    std::vector<RebuildPart> rebuildParts;
    std::vector<std::vector<MapEntry>> mapEntries; // [range * ranges + band], in slot order
    unsigned bandOfRow[YRES] = {};
    void PrepareRebuildParts(unsigned ranges);
    void ClearMaps();
    void EnterMap(int word, int x, int y, unsigned kind);
    void LeaveMap(int i, int x, int y);
    void ScanSlots(unsigned range, int begin, int end, bool age, const unsigned char *mapKind);
    static int FarStep(int dx, int dy);

    // Working values of one particle's turn in the particle pass, shared by its steps.
    struct ParticleTurn
    {
        int t;                // the particle's type, kept current by the steps that change it
        int x, y;             // its pixel
        int emptyNeighbours;  // empty pixels among the eight neighbours
        int otherNeighbours;  // neighbours that are empty or of another type
        int neighbours[8];    // their pmap words, column by column from the top left
        bool transitioned;    // a temperature or pressure transition changed the type this turn
        float gravX, gravY;   // the gravity the forces step applied
    };
    // Tables of the particle pass, made again at the start of each pass and after every script hook (which
    // may change element records or charge walls). wallChargePresent: some wall cell may carry charge
    // (elecMap not 0), so conductors look for charged walls; SparkWallCells raises it too. heatClass: per
    // element, 0 conducts no heat, 1 conducts, 2 conducts and belongs to an exception of the heat exchange.
    // pressureRules: per element, whether it has a transition by pressure or gravity.
    bool wallChargePresent = true;
    unsigned char heatClass[PT_NUM] = {};
    bool pressureRules[PT_NUM] = {};
    bool restingMotion[PT_NUM] = {};
    // Per element, the temperatures (and, for the transitions that move with pressure, the temperature less
    // twice the pressure) in which no temperature transition or phase rule fires: high and hot bound from
    // above, low and phase from below. Elements whose rules read more than that are never quiet.
    struct HeatWindow
    {
        bool quiet, shiftHigh, shiftLow;
        float high, low, hot, phase;
    };
    HeatWindow heatWindows[PT_NUM] = {};
    // Set by the map rebuild when successive particles lie far apart in the field.
    bool scatteredSlots = false;
    // Some particle may hold back pressure (pendingPressure not 0): found at the start of the pass, raised
    // by AddPressureAt.
    bool pressureHeld = true;
    void RefreshPassTables();
    // Raised by ElementRecordsChanged; after a script call the tables above are rebuilt only when it is up.
    bool passTablesStale = false;

    // Steps of the turn (SimulationUpdate.cpp, SimulationHeat.cpp, SimulationTurnMotion.cpp). The bool steps
    // return false when the particle is gone and its turn ends.
    void UpdateParticle(int i);
    void ScatteredPass(int start, int end);
    void ApplyForces(int i, ParticleTurn &turn);
    bool UpdateHeat(int i, ParticleTurn &turn);
    __attribute__((noinline)) bool HeatTransitions(int i, ParticleTurn &turn, float pt);
    bool ApplyPressureRules(int i, ParticleTurn &turn);
    void UpdateMotion(int i, ParticleTurn &turn);
    // The last failed try of a move: its pixel and what was there.
    struct FailedTry
    {
        int x = -1, y = -1, word = 0;
    };
    // The state of a liquid's or powder's move after its direct and diagonal tries.
    struct MotionState
    {
        float finXf, finYf, clearXf, clearYf; // the target and the clear position
        int finX, finY, clearX, clearY;       // their pixels
        int r;                                // the side drawn for the diagonal tries and the walk
        bool moved, stagnant;                 // the clear position is not the start; stagnant before
        FailedTry failed;
    };
    int TryMove(int i, int x, int y, int t, bool ownKindBlocks, FailedTry &failed, float fx, float fy);
    bool RestingMotion(int i, ParticleTurn &turn);
    void SpreadAndSettle(int i, ParticleTurn &turn, const MotionState &state);
    // A float truncated toward zero, saturating at the ends of the int range (NaN gives 0): for values a
    // script may have made arbitrarily large.
    static int TruncateToInt(float v) { return ::TruncateToInt(v); }

    // Frees the fighter record of FIGH particle i unless another live FIGH holds it.
    void ReleaseFighter(const Particle &part, int i);
    // Whether removing FIGH particle i would free the record its tmp names.
    bool HoldsFighterRecord(const Particle &part, int i) const;
    // A STKM or STKM2 while that player is out, or a FIGH while all records are taken; re-creating the
    // creature at slot p in place is allowed when that frees its record.
    bool CreatureRefused(int p, int type) const;
    void ReleaseTypeRecords(int i, bool releaseSpawnPoint);
    // The element hooks the core runs outside a particle's turn; an element without the hook leaves the
    // figure, or the wavelengths, as they are.
    void StartFigure(int type, Stickman &figure, int i)
    {
        if (elements[type].StartFigure)
            elements[type].StartFigure(this, &figure, i);
    }
    int FilterWavelengths(int filter, int incoming)
    {
        const Element &el = elements[parts[filter].type];
        return el.FilterWavelengths ? el.FilterWavelengths(this, parts[filter], incoming) : incoming;
    }
    int TakeFreeSlot();
    int CreateSpark(int p, int x, int y);
    void DrawOntoOccupant(int x, int y, int type, int v);
    unsigned GranularTint(int type);

    // Parts of the particle moves (SimulationMoveContact.cpp).
    void EnterPortal(int i, int x, int y, int nx, int ny, int portal);
    void PassThrough(int i, int x, int y, int nx, int ny, unsigned r);
    void PhotonMeetsC5(int i, int x, int y, int c5);
    int TakeEmittedPhotonSlot();
    // Cell tests of the levelling and wall electricity fills (SimulationLevel.cpp).
    bool IsLiquidAt(int x, int y) const;
    bool ConductiveWallAt(int cx, int cy) const;
    bool SparkableWallAt(int cx, int cy) const;
};
