/*
 * Keeps a renderer's mode lists, buffers and threads, and runs the steps of a frame in order. The
 * lists of render and display modes are the source of truth; the masks are rebuilt from them, and
 * the frame code here tests the display mask. The steps draw through Pixels, which normally points
 * at the surface but is switched to a private picture while a warped frame is drawn. Fire maps and
 * the persistent picture carry light from one frame to the next, so they are emptied when their
 * mode goes away.
 */
#include "rendering/Renderer.h"

#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "graphics/Pixel.h"
#include "sim/SimulationData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{
constexpr int W = 629;
constexpr int H = 424;
// The persistent picture leaves out the 40 rows below the field.
constexpr int persistentRows = 384;

// Copies a MakeGradient ramp of 200 entries into a palette array.
void BuildPalette(unsigned char *palette, std::vector<uint32_t> colours, std::vector<float> positions)
{
    // Both lists arrive by value because MakeGradient sorts them in place.
    std::unique_ptr<unsigned char[]> ramp =
        MakeGradient(colours.data(), positions.data(), int(colours.size()), Renderer::PaletteEntries);
    if (ramp)
        std::memcpy(palette, ramp.get(), Renderer::PaletteEntries * 3);
}
}

Renderer::Renderer(Graphics *surface, Simulation *simulation) : Sim(simulation), Surface(surface)
{
    Construct();
}

Renderer::Renderer(Simulation *simulation, Graphics *surface) : Sim(simulation), Surface(surface)
{
    Construct();
}

Renderer::~Renderer() = default;

// The context points at this renderer's own generator, palettes and cache, so it must not outlive
// the renderer.
GraphicsContext Renderer::ElementContext()
{
    GraphicsContext context;
    context.Sim = Sim;
    context.Rng = &rng;
    context.Decorations = Decorations;
    context.NearBlackDecorationsOnly = NearBlackDecorationsOnly;
    context.FlamePalette = FlamePalette;
    context.PlasmaPalette = PlasmaPalette;
    context.GraphicsCache = GraphicsCache;
    return context;
}

void Renderer::Construct()
{
    // The wall table's icon maker is ours; the simulation library carries only the hook. Registered here,
    // not by a static initialiser, which would not run where nothing else pulls the walls' object file in.
    SetWallIconGenerator(&Renderer::MakeWallIcon);
    Pixels = Surface ? Surface->Data() : nullptr;
    // The trailing parentheses zero the pixels, so the first persistent frame starts from black.
    PersistentImage.reset(new uint32_t[size_t(W) * persistentRows]());
    WarpImage.reset(new uint32_t[size_t(W) * H]());

    ColourMode = COLOUR_DEFAULT;
    // The three modes together give the mask 0x407F381.
    AddRenderMode(RENDER_BASC);
    AddRenderMode(RENDER_FIRE);
    AddRenderMode(RENDER_FAINT_FIRE);

    Presets[0] = { "Alternative Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRC }, 0 };
    Presets[1] = { "Velocity Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRV }, 0 };
    Presets[2] = { "Pressure Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_AIRP }, 0 };
    Presets[3] = { "Persistent Display", { RENDER_EFFE, RENDER_BASC }, { DISPLAY_PERS }, 0 };
    Presets[4] = { "Fire Display", { RENDER_FIRE, RENDER_FAINT_FIRE, RENDER_EFFE, RENDER_BASC }, {}, 0 };
    Presets[5] = { "Blob Display", { RENDER_FIRE, RENDER_FAINT_FIRE, RENDER_EFFE, RENDER_BLOB }, {}, 0 };
    Presets[6] = { "Heat Display", { RENDER_BASC }, { DISPLAY_AIRH }, COLOUR_HEAT };
    Presets[7] = { "Fancy Display",
        { RENDER_FIRE, RENDER_FAINT_FIRE, RENDER_GLOW, RENDER_BLUR, RENDER_EFFE, RENDER_BASC }, { DISPLAY_WARP }, 0 };
    Presets[8] = { "Nothing Display", { RENDER_BASC }, {}, 0 };
    Presets[9] = { "Heat Gradient Display", { RENDER_BASC }, {}, COLOUR_GRAD };
    Presets[10] = { "Life Gradient Display", { RENDER_BASC }, {}, COLOUR_LIFE };

    // Stops may be listed from the top down. Entry 100 of the 200 stands for position 0.5, the
    // stop 0x60300F.
    BuildPalette(FlamePalette, { 0xAF9F0F, 0xDFBF6F, 0x60300F, 0x000000 }, { 1.0f, 0.9f, 0.5f, 0.0f });
    BuildPalette(PlasmaPalette, { 0xAFFFFF, 0xAFFFFF, 0x301060, 0x301040, 0x000000 },
        { 1.0f, 0.9f, 0.5f, 0.25f, 0.0f });
    BuildFireKernel(4, 1.0f);
}

// The mask is rebuilt from the whole list because modes share bits: taking RENDER_GLOW (0xF388)
// out by clearing its bits would also take 0xF380 from a listed RENDER_BASC (0x400F381).
void Renderer::CompileRenderMode()
{
    uint32_t old = RenderMask;
    RenderMask = 0;
    for (uint32_t mode : RenderModeList)
        RenderMask |= mode;
    // Only the change from some fire bits to none clears; otherwise old glow would still be in the
    // maps when fire is turned on again.
    if ((old & FIREMODE) && !(RenderMask & FIREMODE))
        ClearFireAndPersistence();
}

void Renderer::CompileDisplayMode()
{
    uint32_t old = DisplayMask;
    DisplayMask = 0;
    for (uint32_t mode : DisplayModeList)
        DisplayMask |= mode;
    if ((old & DISPLAY_PERS) && !(DisplayMask & DISPLAY_PERS))
        ClearFireAndPersistence();
}

void Renderer::AddRenderMode(uint32_t mode)
{
    if (std::find(RenderModeList.begin(), RenderModeList.end(), mode) != RenderModeList.end())
        return;
    RenderModeList.push_back(mode);
    CompileRenderMode();
}

void Renderer::RemoveRenderMode(uint32_t mode)
{
    // Compares whole mode values, not bits, and removes every copy, since SetRenderModes accepts
    // duplicates. A mode that is not listed changes nothing.
    RenderModeList.erase(std::remove(RenderModeList.begin(), RenderModeList.end(), mode), RenderModeList.end());
    CompileRenderMode();
}

void Renderer::SetRenderModes(const std::vector<uint32_t> &modes)
{
    RenderModeList = modes;
    CompileRenderMode();
}

void Renderer::AddDisplayMode(uint32_t mode)
{
    for (size_t i = 0; i < DisplayModeList.size();)
    {
        if (DisplayModeList[i] == mode)
            return;
        // After an erase the next entry has moved down to i, so the index advances only when
        // nothing was removed.
        if (DisplayModeList[i] & DISPLAY_AIR)
            DisplayModeList.erase(DisplayModeList.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    DisplayModeList.push_back(mode);
    CompileDisplayMode();
}

void Renderer::RemoveDisplayMode(uint32_t mode)
{
    DisplayModeList.erase(std::remove(DisplayModeList.begin(), DisplayModeList.end(), mode), DisplayModeList.end());
    CompileDisplayMode();
}

// Takes the list as given: several air displays may stand in it together, as the replacing is done
// by AddDisplayMode alone.
void Renderer::SetDisplayModes(const std::vector<uint32_t> &modes)
{
    DisplayModeList = modes;
    CompileDisplayMode();
}

void Renderer::ClearFireAndPersistence()
{
    std::memset(FireRed, 0, sizeof FireRed);
    std::memset(FireGreen, 0, sizeof FireGreen);
    std::memset(FireBlue, 0, sizeof FireBlue);
    std::fill(PersistentImage.get(), PersistentImage.get() + size_t(W) * persistentRows, 0u);
}

int Renderer::GridSpacing() const
{
    // A spacing that is not a positive int would divide by zero or wrap to one.
    if (GridSize <= 0 || GridSize > INT_MAX / 4)
        return 0;
    // The largest size let through, 536870911, gives 2147483644, which still fits an int.
    return GridSize * 4;
}

// Each of a cell's 16 pixels spreads a bell-shaped weight over offsets -4 to 3, and the table sums
// them around the cell, which sits at rows and columns 4 to 7. The highest index reached is 3 + 4
// + 3 = 10, so the last row and column stay 0.
void Renderer::BuildFireKernel(int, float intensity)
{
    // The scratch table is this call's own: two renderers may build kernels on different threads.
    float sums[12][12] = {};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int i = -4; i < 4; ++i)
                for (int j = -4; j < 4; ++j)
                    sums[y + 4 + j][x + 4 + i] += std::exp(float(i * i + j * j) * -0.1f);
    // 15.9375 is 255 / 16, which averages over the 16 pixels on a scale of 255. At intensity 1 the
    // corner weight is exp(-3.2) * 15.9375, about 0.65, and is cut to 0.
    float factor = 15.9375f * intensity;
    for (int k = 0; k < 12; ++k)
        for (int l = 0; l < 12; ++l)
        {
            // Scripts pass any intensity: weights past the int range stop at its ends, no number gives 0.
            float w = sums[k][l] * factor;
            FireKernel[k][l] = w != w ? 0 : (w >= 2147483520.0f ? INT_MAX : (w <= -2147483648.0f ? INT_MIN : int(w)));
        }
}

// Call this between frames, as it may destroy the pool and backup that drawing uses. A count of 0
// is taken as 1, and a pool of the right size is kept.
void Renderer::SetThreads(unsigned threads)
{
    if (threads <= 1)
    {
        Pool.reset();
        Backup.reset();
        return;
    }
    if (!Pool || Pool->Size() != threads)
        Pool = std::make_unique<WorkerPool>(threads);
    // Made here, so that no frame allocates.
    if (!Backup)
        Backup = std::make_unique<BandedBackup>();
}

unsigned Renderer::GetThreads() const
{
    return Pool ? Pool->Size() : 1;
}

unsigned Renderer::WindowThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; the lower bound turns that into
    // one thread.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

void Renderer::RenderFrame()
{
    if (!Pixels)
        return;
    // The faded last frame replaces the field rows of the picture, so new particles are drawn over
    // their trails. The rows below are left as they are.
    if (DisplayMask & DISPLAY_PERS)
        std::memcpy(Pixels, PersistentImage.get(), size_t(W) * persistentRows * sizeof(uint32_t));
    uint32_t *surfacePixels = Pixels;
    bool warp = DisplayMask & DISPLAY_WARP;
    if (warp)
    {
        Pixels = WarpImage.get();
        std::fill(Pixels, Pixels + size_t(W) * H, 0u);
    }
    DrawAir();
    DrawGravityField();
    DrawWalls();
    RenderParticles();
    // Stored before fire, flash, gravity zones and signs are drawn, so these leave no trails.
    if (DisplayMask & DISPLAY_PERS)
        StorePersistence();
    RenderFire();
    DrawFlash();
    DrawGravityZones();
    DrawSigns();
    if (warp)
    {
        // Pixels must be back on the surface before lensing, and for calls after the frame such as
        // SampleColour and CaptureSimulationArea.
        Pixels = surfacePixels;
        RenderLensing();
    }
}

void Renderer::StorePersistence()
{
    // Each non-zero channel one step darker, so trails fade out.
    uint32_t *store = PersistentImage.get();
    for (size_t k = 0; k < size_t(W) * persistentRows; ++k)
    {
        uint32_t p = Pixels[k];
        // A channel at 200 that nothing redraws needs 200 frames to reach 0; the test for zero
        // keeps it from going negative.
        int r = PixelR(p), g = PixelG(p), b = PixelB(p);
        store[k] = PixelRGB(r ? r - 1 : 0, g ? g - 1 : 0, b ? b - 1 : 0);
    }
}

void Renderer::SampleColour(int x, int y)
{
    // The unsigned casts turn negative coordinates into huge values, so one comparison for each
    // axis covers both edges.
    SampledColour = Pixels && unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H) ? Pixels[size_t(y) * W + size_t(x)] : 0;
}

std::unique_ptr<ImageBuffer> Renderer::CaptureSimulationArea()
{
    auto image = std::make_unique<ImageBuffer>(FieldWidth, FieldHeight);
    // Copied row by row because the picture's rows are 629 pixels wide and the field's are
    // narrower.
    if (Pixels)
        for (int y = 0; y < FieldHeight; ++y)
            std::memcpy(image->pixels.get() + size_t(y) * FieldWidth, Pixels + size_t(y) * W, FieldWidth * sizeof(uint32_t));
    return image;
}

void Renderer::ClearScreen()
{
    // Clears the surface itself, not whatever Pixels points at.
    if (Surface)
        Surface->Clear();
}

// The centre pixel is left to the caller.
void Renderer::DrawBlob(int x, int y, int r, int g, int b)
{
    DrawPixel(x + 1, y, r, g, b, 112);
    DrawPixel(x - 1, y, r, g, b, 112);
    DrawPixel(x, y + 1, r, g, b, 112);
    DrawPixel(x, y - 1, r, g, b, 112);
    DrawPixel(x + 1, y - 1, r, g, b, 64);
    DrawPixel(x - 1, y - 1, r, g, b, 64);
    DrawPixel(x + 1, y + 1, r, g, b, 64);
    DrawPixel(x - 1, y + 1, r, g, b, 64);
}

void Renderer::DrawDarkBlob(int x, int y)
{
    DrawBlob(x, y, 36, 36, 36);
}
