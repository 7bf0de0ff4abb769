/*
 * Turns a save into a picture by loading it into a cleared simulation, rendering one frame and
 * copying the save's rectangle from the surface's top left corner. The overload for bytes parses
 * them and passes the result to the overload for a save, which does the work; RenderShared reaches
 * that one through the singleton. All calls reuse the same three objects, so each render first
 * clears what the last one left.
 */
#include "rendering/SaveRenderer.h"

#include "save/GameSave.h"
#include "core/ImageBuffer.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>

namespace
{
// Held for the whole of every render: there is one surface, simulation and renderer for all callers.
std::mutex renderLock;
}

// The renderer is given plain pointers to the other two, so they must be created first and outlive
// it; the declaration order in the class ensures both.
SaveRenderer::SaveRenderer() :
    surface(std::make_unique<Graphics>()), simulation(std::make_unique<Simulation>()),
    renderer(std::make_unique<Renderer>(surface.get(), simulation.get()))
{
    renderer->Decorations = 1;
    renderer->NearBlackDecorationsOnly = true;
}

SaveRenderer::~SaveRenderer() = default;

std::unique_ptr<ImageBuffer> SaveRenderer::Render(GameSave *save, bool decorations, bool fire)
{
    if (!save)
        return nullptr;
    std::lock_guard<std::mutex> hold(renderLock);
    const int width = save->blockWidth * CELL, height = save->blockHeight * CELL;
    // Asked before the load, so that the state the save arrived in can be restored below, also
    // after a failed load. Its size is readable even while collapsed.
    const bool collapsed = save->NeedsExpand();

    surface->Acquire();
    surface->Clear();
    simulation->Clear();
    std::unique_ptr<ImageBuffer> image;
    // A nonzero result means failure: the image stays null, but the clean-up below still runs.
    if (!simulation->LoadFromSaveAtOrigin(save, true))
    {
        renderer->Decorations = 1;
        renderer->NearBlackDecorationsOnly = !decorations;
        renderer->ClearFireAndPersistence();
        if (fire)
            // Settles the fire maps so the picture shows the glow a running field would.
            for (int k = 0; k < 15; ++k)
            {
                renderer->RenderParticles();
                renderer->RenderFire();
                renderer->ClearScreen();
            }
        renderer->RenderFrame();
        renderer->DrawZoomWindow();

        // The save's size is at most the field's; held there in case a save claims more.
        const int w = std::clamp(width, 0, XRES), h = std::clamp(height, 0, YRES);
        image = std::make_unique<ImageBuffer>(w, h);
        const uint32_t *pixels = surface->Data();
        // Copied row by row because the surface's rows are Graphics::Width long and the image's
        // only w.
        for (int y = 0; y < h; ++y)
            std::memcpy(image->pixels.get() + size_t(y) * size_t(w), pixels + size_t(y) * Graphics::Width,
                size_t(w) * sizeof(uint32_t));
    }
    if (collapsed)
        save->FreeExpandedData();
    surface->Release();
    return image;
}

std::unique_ptr<ImageBuffer> SaveRenderer::Render(const unsigned char *data, size_t length, bool decorations, bool fire)
{
    std::unique_ptr<GameSave> save;
    try
    {
        save = std::make_unique<GameSave>(reinterpret_cast<const char *>(data), length);
    }
    catch (const std::exception &)
    {
        auto placeholder = std::make_unique<ImageBuffer>(64, 64);
        BlendGlyph(*placeholder, 32, 32, U'x', 255, 255, 255, 255);
        return placeholder;
    }
    return Render(save.get(), decorations, fire);
}

std::unique_ptr<ImageBuffer> SaveRenderer::RenderShared(GameSave &save, bool decorations, bool fire)
{
    return Ref().Render(&save, decorations, fire);
}
