// Developer tool: shows what the field renderer draws, without a window.
//
//   fieldshot SAVE FRAMES OUT.png [PRESET]   load the save, step and draw FRAMES frames (fire and trails build
//                                           up as in the game) under render preset 0..10, write the field
//   fieldshot --demo SAVE                    write a demo field (elements, walls, a fan, streamlines) as a save
#include "save/GameSave.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Both corners are inclusive and in particle coordinates, unlike those of Walls, which are in
// cells.
void Fill(Simulation &sim, int x0, int y0, int x1, int y1, int type, unsigned dcolour = 0)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // A negative result means no particle was made; it must not be used as an index, so
            // that place is passed over.
            int i = sim.CreatePart(-1, x, y, type);
            if (i >= 0)
                sim.parts[i].dcolour = dcolour;
        }
}

// Writes the map directly, row index first, with both corners inclusive. Nothing checks the range,
// so callers keep cx below CELL_COLUMNS and cy below CELL_ROWS.
void Walls(Simulation &sim, int cx0, int cy0, int cx1, int cy1, int wall)
{
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            sim.wallMap[cy][cx] = (unsigned char)wall;
}

// Builds the scene in a simulation of its own, then turns the whole of it into a save. Returns the
// exit code: 0 when written, 1 when not.
int WriteDemo(const char *path)
{
    auto sim = std::make_unique<Simulation>();
    sim->SetMode(&FieldModes::ambientHeat, 1);
    // The border is one cell thick; since bounds are inclusive, the far sides end at the count
    // minus 1.
    Walls(*sim, 0, 0, CELL_COLUMNS - 1, 0, WL_WALL);
    Walls(*sim, 0, CELL_ROWS - 1, CELL_COLUMNS - 1, CELL_ROWS - 1, WL_WALL);
    Walls(*sim, 0, 0, 0, CELL_ROWS - 1, WL_WALL);
    Walls(*sim, CELL_COLUMNS - 1, 0, CELL_COLUMNS - 1, CELL_ROWS - 1, WL_WALL);
    // A fan blowing right into a row of streamlines.
    Walls(*sim, 10, 20, 11, 40, WL_FAN);
    // The wall type and the fan's speed are separate maps, so the same cells are visited again;
    // positive x blows right.
    for (int cy = 20; cy <= 40; ++cy)
        for (int cx = 10; cx <= 11; ++cx)
            sim->fanVelocityX[cy][cx] = 3.0f;
    // Five cells, rows 22 to 38 in steps of 4, all within the fan's rows 20 to 40.
    for (int cy = 22; cy <= 38; cy += 4)
        sim->wallMap[cy][20] = WL_STRM;
    // A shelf of wall styles, materials above it, a pool and a fire below.
    const struct
    {
        int x0, y0, x1, y1, wall;
    } shelf[] = { { 40, 60, 70, 61, WL_CNDTW }, { 80, 60, 90, 61, WL_EWALL }, { 95, 60, 105, 61, WL_DTECT },
        { 110, 60, 120, 61, WL_GRVTY }, { 125, 60, 135, 61, WL_LIQD }, { 40, 62, 135, 62, WL_WALL } };
    for (const auto &w : shelf)
        Walls(*sim, w.x0, w.y0, w.x1, w.y1, w.wall);
    const struct
    {
        int x0, y0, x1, y1, type;
        unsigned dcolour;
    } areas[] = { { 160, 150, 300, 230, PT_WATR, 0 }, { 320, 180, 380, 230, PT_SAND, 0 },
        { 400, 200, 440, 230, PT_OIL, 0 }, { 460, 190, 500, 230, PT_WOOD, 0 }, { 462, 180, 498, 188, PT_FIRE, 0 },
        { 520, 150, 560, 200, PT_PLSM, 0 }, { 160, 270, 300, 290, PT_LAVA, 0 },
        { 320, 270, 380, 290, PT_GLAS, 0xFF3070F0 }, { 400, 270, 600, 275, PT_METL, 0 },
        { 60, 300, 120, 370, PT_DUST, 0x80FF2020 } };
    for (const auto &a : areas)
        Fill(*sim, a.x0, a.y0, a.x1, a.y1, a.type, a.dcolour);
    sim->CreatePart(-1, 402, 269, PT_SPRK);
    // The unique_ptr takes over the save that BuildSaveWhole returns.
    std::unique_ptr<GameSave> save(sim->BuildSaveWhole(true));
    std::vector<char> bytes = save->Serialise();
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open leaves the stream in the failed state and the write then does nothing, so this
    // one test covers both.
    return out ? 0 : 1;
}

// Loads, steps and draws, then writes the picture. Each failure it detects returns 1; the
// unreadable and unloadable cases also print the path.
int Shoot(const char *savePath, int frames, const char *pngPath, int preset)
{
    std::ifstream in(savePath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and leave the stream's state alone, so a failed open
    // still shows here as failed without end of file.
    if (!in && !in.eof())
    {
        std::fprintf(stderr, "cannot read %s\n", savePath);
        return 1;
    }
    auto sim = std::make_unique<Simulation>();
    try
    {
        // Parsing can throw, so all work on the save stays inside the try; the simulation is
        // declared outside because the drawing below needs it.
        GameSave save(bytes);
        save.Expand();
        sim->SetMode(&FieldModes::ambientHeat, save.aheatEnable);
        sim->SetMode(&FieldModes::legacyHeat, save.legacyEnable);
        // A nonzero result means failure.
        if (sim->LoadFromSaveAtOrigin(&save, true))
        {
            std::fprintf(stderr, "cannot load %s\n", savePath);
            return 1;
        }
    }
    catch (const std::exception &e)
    {
        std::fprintf(stderr, "%s: %s\n", savePath, e.what());
        return 1;
    }
    Graphics surface;
    // The renderer is given plain pointers; the surface and the simulation are declared before it
    // and so outlive it.
    Renderer ren(&surface, sim.get());
    // Without a PRESET argument main passes -1, which, like any number out of range, leaves the
    // renderer's own modes in place.
    if (preset >= 0 && preset < Renderer::PresetCount)
    {
        const RenderPreset &p = ren.Presets[preset];
        ren.SetRenderModes(p.RenderModes);
        ren.SetDisplayModes(p.DisplayModes);
        ren.SetColourMode(p.ColourMode);
    }
    // Frame 0 draws the loaded state before any step, so FRAMES = 3 gives three steps and four
    // pictures.
    for (int frame = 0; frame <= frames; ++frame)
    {
        if (frame)
        {
            sim->BeginFrame();
            sim->UpdateParticleRange(0, MAX_PARTICLES);
            sim->EndFrame();
        }
        // Only the surface is wiped. The same renderer serves every frame, which lets fire and
        // trails carry over.
        surface.Clear();
        ren.RenderFrame();
    }
    std::unique_ptr<ImageBuffer> field = ren.CaptureSimulationArea();
    ByteVector png = EncodePNG(*field);
    std::ofstream out(pngPath, std::ios::binary);
    out.write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
    return out ? 0 : 1;
}
}

// Exit codes: 0 for success, 1 when reading, loading or writing fails, 2 for a wrong argument
// count or form.
int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--demo")
        return WriteDemo(argv[2]);
    // atoi turns text that is no number into 0: such a FRAMES draws the save unstepped, such a
    // PRESET selects preset 0.
    if (argc == 4 || argc == 5)
        return Shoot(argv[1], std::atoi(argv[2]), argv[3], argc == 5 ? std::atoi(argv[4]) : -1);
    std::fprintf(stderr, "usage: %s SAVE FRAMES OUT.png [PRESET] | %s --demo SAVE\n", argv[0], argv[0]);
    return 2;
}
