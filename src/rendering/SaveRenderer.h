#pragma once
// Pictures of saves (thumbnails, the save preview, a stamp being placed) drawn without touching the
// interactive field: a private surface, simulation and renderer. Used from the request broker's worker
// and from the UI thread; every render holds one process-wide lock, so renders never overlap.
#include "core/Singleton.h"

#include <cstddef>
#include <memory>

class GameSave;
class Graphics;
class ImageBuffer;
class Renderer;
class Simulation;

class SaveRenderer : public Singleton<SaveRenderer>
{
public:
    SaveRenderer();
    ~SaveRenderer() override;

    // The save at its full size (4 pixels per cell), or null when it cannot be loaded. A collapsed save
    // is collapsed again afterwards. Without decorations only opaque near-black decoration is shown.
    std::unique_ptr<ImageBuffer> Render(GameSave *save, bool decorations = true, bool fire = true);
    // Parses the bytes first; bytes that are no save give a 64 x 64 placeholder (a white 'x' on black).
    std::unique_ptr<ImageBuffer> Render(const unsigned char *data, size_t length, bool decorations = true,
        bool fire = true);
    // Render on the process-wide renderer, in the form the client's request broker takes for its
    // thumbnails (the broker stands above this layer and cannot name it).
    static std::unique_ptr<ImageBuffer> RenderShared(GameSave &save, bool decorations, bool fire);

private:
    std::unique_ptr<Graphics> surface;
    std::unique_ptr<Simulation> simulation;
    std::unique_ptr<Renderer> renderer;
};
