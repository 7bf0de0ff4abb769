#pragma once
// Draws one Simulation into one Graphics surface under render, display and colour modes. Bound to both
// for its whole life, owning neither. Element graphics functions receive a GraphicsContext the renderer
// fills from its fields (ElementContext); they draw random numbers from rng only.
#include "core/RandomGenerator.h"
#include "core/String.h"
#include "core/WorkerPool.h"
#include "graphics/Raster.h"
#include "sim/ElementDefs.h"
#include "sim/GraphicsContext.h"

#include <cstdint>
#include <memory>
#include <vector>

class Simulation;
class ElementScripts;
class Graphics;
class ImageBuffer;
class Brush;
class Renderer;
class Element;
struct Particle;


// The pixel-mode bits (PMODE_*, FIRE_*, EFFECT_*) are the element records' (sim/ElementDefs.h); the render
// mask is the OR of the render-mode list.

// Render-mode list entries.
constexpr uint32_t RENDER_EFFE = 0xFF00F270;
constexpr uint32_t RENDER_FIRE = 0x3F380;
constexpr uint32_t RENDER_GLOW = 0xF388;
constexpr uint32_t RENDER_BLUR = 0xF384;
constexpr uint32_t RENDER_BLOB = 0xF382;
constexpr uint32_t RENDER_BASC = 0x400F381;
constexpr uint32_t RENDER_NONE = 0xF201;
// FIRE_FAINT with the options, stick figures, blended and added pixels; no script name.
constexpr uint32_t RENDER_FAINT_FIRE = 0x4F380;

constexpr uint32_t COLOUR_DEFAULT = 0;
constexpr uint32_t COLOUR_HEAT = 1;
constexpr uint32_t COLOUR_LIFE = 2;
constexpr uint32_t COLOUR_GRAD = 4;
constexpr uint32_t COLOUR_BASC = 8;

constexpr uint32_t DISPLAY_AIRC = 0x1;
constexpr uint32_t DISPLAY_AIRP = 0x2;
constexpr uint32_t DISPLAY_AIRV = 0x4;
constexpr uint32_t DISPLAY_AIRH = 0x8;
constexpr uint32_t DISPLAY_AIR = 0xF;
constexpr uint32_t DISPLAY_WARP = 0x10;
constexpr uint32_t DISPLAY_PERS = 0x20;
// Defined for scripts; no step of the frame reads it.
constexpr uint32_t DISPLAY_EFFE = 0x40;

struct RenderPreset
{
    String Name;
    std::vector<uint32_t> RenderModes;
    std::vector<uint32_t> DisplayModes;
    uint32_t ColourMode = 0;
};

class Renderer : public Raster<Renderer>
{
public:
    static constexpr int PresetCount = 11;
    static constexpr int FireRows = 96;    // one value per 4 x 4 cell of the field
    static constexpr int FireColumns = 153;
    static constexpr int PaletteEntries = GraphicsContext::PaletteEntries;

    Simulation *Sim;
    Graphics *Surface;

    // Per element id: ready, pixel mode, colA, colR, colG, colB, fireA, fireR, fireG, fireB.
    int GraphicsCache[512][10] = {};

    std::vector<uint32_t> RenderModeList;
    uint32_t RenderMask = 0;
    uint32_t ColourMode = COLOUR_DEFAULT;
    std::vector<uint32_t> DisplayModeList;
    uint32_t DisplayMask = 0;
    RenderPreset Presets[PresetCount];

    unsigned char FireRed[FireRows][FireColumns] = {};
    unsigned char FireGreen[FireRows][FireColumns] = {};
    unsigned char FireBlue[FireRows][FireColumns] = {};
    // Glow weights of one cell's fire over 12 x 12 pixels.
    int FireKernel[12][12] = {};

    // Colour ramps for element graphics functions: 200 red, green, blue triples.
    unsigned char FlamePalette[PaletteEntries * 3] = {};
    unsigned char PlasmaPalette[PaletteEntries * 3] = {};

    bool ShowGravityZones = false;
    bool ShowGravityField = false;
    int Decorations = 1;
    bool NearBlackDecorationsOnly = false;
    bool ShowDebugLines = false;
    uint32_t SampledColour = 0xFFFFFFFF;
    int SearchedElement = 0;
    int SearchHits = 0;
    int MouseX = 0;
    int MouseY = 0;

    int ZoomWindowX = 0;
    int ZoomWindowY = 0;
    int ZoomSourceX = 0;
    int ZoomSourceY = 0;
    int ZoomSourceSize = 32;
    bool ZoomEnabled = false;
    int ZoomFactor = 8;

    // Where the frame's steps draw: the surface's pixels, or WarpImage during a frame with DISPLAY_WARP.
    // 629 x 424 pixels 0x00RRGGBB, row-major; not owned, null when the renderer has no surface.
    uint32_t *Pixels = nullptr;
    // 629 x 384 pixels: the first 384 rows of the last frame, faded, for DISPLAY_PERS.
    std::unique_ptr<uint32_t[]> PersistentImage;
    // 629 x 424 pixels drawn into during a frame with DISPLAY_WARP.
    std::unique_ptr<uint32_t[]> WarpImage;

    // Spacing of the cell grid overlay in cells; 0 for none. Scripts store any value: see GridSpacing.
    int GridSize = 0;

    // Element graphics functions draw their random numbers from here, never from the simulation's
    // generators: drawing must not change the field's sequence, and a thumbnail renderer runs on a worker.
    RandomGenerator rng;

    // The elements whose graphics a script gives (sim/ElementScripts.h). The script host sets it on the
    // game's renderer only, as scripts may run on the UI thread alone: a thumbnail renderer leaves it null
    // and draws such elements with their built-in graphics. Not owned.
    ElementScripts *Scripts = nullptr;

    Renderer(Graphics *surface, Simulation *simulation);
    // A renderer without a surface draws nothing (its Pixels stay null until an owner sets them).
    explicit Renderer(Simulation *simulation = nullptr, Graphics *surface = nullptr);
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;
    ~Renderer();

    // What element graphics functions read of this renderer, as it stands now; each frame takes a fresh one.
    GraphicsContext ElementContext();

    uint32_t *RasterPixels() { return Pixels; }

    // Mode bookkeeping: every list operation ends by recompiling its mask.
    void AddRenderMode(uint32_t mode);
    void RemoveRenderMode(uint32_t mode);
    void SetRenderModes(const std::vector<uint32_t> &modes);
    std::vector<uint32_t> GetRenderModes() const { return RenderModeList; }
    // Adding a mode also removes every listed air display, so at most one stays.
    void AddDisplayMode(uint32_t mode);
    void RemoveDisplayMode(uint32_t mode);
    void SetDisplayModes(const std::vector<uint32_t> &modes);
    std::vector<uint32_t> GetDisplayModes() const { return DisplayModeList; }
    void SetColourMode(uint32_t mode) { ColourMode = mode; }
    uint32_t GetColourMode() const { return ColourMode; }
    // The masks from the lists; losing the last fire bit or DISPLAY_PERS empties the fire maps and the
    // persistent picture.
    void CompileRenderMode();
    void CompileDisplayMode();
    void ClearFireAndPersistence();

    // The grid spacing in pixels for GridSize, or 0 for no grid: sizes of 0 or less, and sizes whose
    // 4-fold does not fit an int, draw none.
    int GridSpacing() const;

    // The threads a frame is drawn on, the caller's included: 1 (the default) draws on the caller alone.
    // The picture is the same for every count. The game's renderer takes several; a renderer used on a
    // worker thread (a thumbnail's) keeps one.
    void SetThreads(unsigned threads);
    unsigned GetThreads() const;
    // The count a renderer drawing the window takes: the machine's threads, at most eight (past that
    // the bands are too narrow to gain).
    static unsigned WindowThreads();

    // One frame of the field, in the fixed order of its steps. The owner clears the surface first when
    // it needs a black background.
    void RenderFrame();

    // The steps of a frame.
    void DrawAir();
    void DrawGravityField();
    void DrawWalls();
    void RenderParticles();
    void StorePersistence();
    void RenderFire();
    void DrawFlash();
    void DrawGravityZones();
    void DrawSigns();
    void RenderLensing();

    // Glow weights for the fire maps; size is accepted and not used.
    void BuildFireKernel(int size, float intensity);

    // Operations the owners call around a frame.
    // The magnified square of the field, when ZoomEnabled.
    void DrawZoomWindow();
    // SampledColour = the pixel (x, y) of Pixels, or 0 outside the picture.
    void SampleColour(int x, int y);
    // Columns 0..611 of rows 0..383 of Pixels.
    std::unique_ptr<ImageBuffer> CaptureSimulationArea();
    // Blackens the surface.
    void ClearScreen();

    // The four orthogonal neighbours of (x, y) blended at alpha 112, the four diagonal ones at 64.
    void DrawBlob(int x, int y, int r, int g, int b);
    void DrawDarkBlob(int x, int y);

    // A wall type's tool icon (the wall types' icon generator): a new picture, or null for an id outside
    // the table. Reads only the constant wall table, so any thread may call it.
    static std::unique_ptr<ImageBuffer> MakeWallIcon(int wallType, int width, int height);

private:
    // The tests' copy of the drawing before its faster paths runs on the same private steps.
    friend struct ReferenceDrawing;
    // Per element id, for the frame being drawn: the colour of a particle that is only a flat pixel of its
    // cached colour (nothing else of the pass changes it), or NotFlat.
    static constexpr uint32_t NotFlat = 0xFFFFFFFF;
    uint32_t FlatColours[PT_NUM] = {};
    void PrepareFlatColours();

    void Construct();
    // Parts of the particle pass, in the order each particle goes through them.
    struct ParticleLook;
    void DrawGrid();
    // Whether particle i (of a type in the table) is drawn this frame, and its pixel: not when it is stacked
    // too deep, it lies outside the field, or a photon covers it (unless it is energy or a figure).
    bool ParticleShown(const Simulation &sim, const Element &el, const Particle &part, int t, int i, int &nx,
        int &ny) const;
    // Its element's graphics, or the element's cached look, from its start colours and decoration.
    // In a band (Banded), a look that would enter the cache is not made: false.
    template <bool Banded>
    bool LookUp(ParticleLook &look, const GraphicsContext &context, const Simulation &sim, const Element &el,
        Particle &part, int t, int i, int nx, int ny);
    // Hot glow, the colour modes, decoration, search and the clamp to 0..255; may change the mode.
    void ApplyColourModes(ParticleLook &look, uint32_t &mode, const Element &el, const Particle &part, int t,
        int &searchHits);
    // The own pixel and its blob, glow and blur; then sparks, flares, orbits and debug lines.
    // Limited to the rows top..bottom - 1.
    void DrawPixelModes(const ParticleLook &look, uint32_t mode, int nx, int ny, int top, int bottom);
    void DrawEffects(const Simulation &sim, const ParticleLook &look, uint32_t mode, const Particle &part, int t,
        int i, int nx, int ny);
    // Its share of the fire maps.
    void AddFire(ParticleLook &look, uint32_t mode, int nx, int ny);
    void DrawStickman(const Particle &part, int t, int nx, int ny, int colR, int colG, int colB);
    void DrawDebugLines(const Particle &part, int t, int nx, int ny);
    void DrawStreamline(int cx, int cy);
    // The particle pass in bands on the pool; false when it had to be left to one thread (the picture
    // and fire maps then stand as they were before it).
    bool RenderParticlesInBands(const GraphicsContext &context);
    static constexpr int MaxBands = 16;
    // After a refusal the pass stays on one thread for this many frames before bands are tried again.
    static constexpr int RefusedFrames = 30;
    int BandedPassRefused = 0;
    // The particles whose look the last pass made (the rest were flat pixels), and how many it takes for
    // bands to pay.
    int LastFrameLooks = 0;
    static constexpr int BandedLooks = 16384;
    // The picture and the three fire maps as they stood before a banded pass.
    struct BandedBackup
    {
        uint32_t picture[size_t(Width) * Height];
        unsigned char fireRed[FireRows][FireColumns], fireGreen[FireRows][FireColumns], fireBlue[FireRows][FireColumns];
    };
    std::unique_ptr<BandedBackup> Backup;
    // The threads of the steps that draw each pixel from what the frame has drawn before (lensing) or
    // in a fixed order per pixel (the fire's glow): null for one thread.
    std::unique_ptr<WorkerPool> Pool;
    // Runs rows(top, bottom) over bands that together cover the rows first..last - 1, on the pool's
    // threads when there is one. Each row belongs to one band.
    template <typename Rows>
    void InBands(int first, int last, Rows &&rows)
    {
        // Narrower bands spend more on the hand-over than they gain.
        constexpr int fewestRows = 16;
        if (Pool)
            Pool->RunBands(first, last, fewestRows, rows);
        else
            rows(first, last);
    }
};
