/*
 * Turns drawing gestures into the Simulation's decoration calls, passing the tool's id as the mode
 * and its public colour fields as they stand at that moment. Stamps and lines go through the
 * brush, rectangles ignore it, and the fill starts from the colour rendered at the point.
 */
#include "game/tools/DecorationTool.h"

#include "game/brushes/Brush.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

DecorationTool::DecorationTool(Renderer *renderer, int mode, ByteString name_, String description_, int r, int g,
                               int b, ByteString identifier_)
    : Tool(mode, std::move(name_), std::move(description_), r, g, b, std::move(identifier_)), ren(renderer)
{
}

void DecorationTool::Draw(Simulation *sim, Brush *brush, ui::Point position)
{
    sim->DecoBrush(position.x, position.y, Red, Green, Blue, Alpha, id, brush);
}

void DecorationTool::DrawLine(Simulation *sim, Brush *brush, ui::Point position1, ui::Point position2, bool)
{
    sim->DecoLine(position1.x, position1.y, position2.x, position2.y, Red, Green, Blue, Alpha, id, brush);
}

void DecorationTool::DrawRect(Simulation *sim, Brush *, ui::Point position1, ui::Point position2)
{
    sim->DecoBox(position1.x, position1.y, position2.x, position2.y, Red, Green, Blue, Alpha, id);
}

void DecorationTool::DrawFill(Simulation *sim, Brush *, ui::Point position)
{
    const uint32_t *picture = ren ? ren->Pixels : nullptr;
    // Without a renderer or a picture there is no colour to match, and the field check must come
    // before the picture is indexed.
    if (!picture || !Simulation::InField(position.x, position.y))
        return;
    // The stride is Graphics::Width; a pixel 0x102030 splits into 16, 32 and 48.
    const uint32_t pixel = picture[position.y * Graphics::Width + position.x];
    const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
    // Clearing floods with zero colour and alpha, whatever colour is selected.
    if (id == DECO_CLEAR)
        sim->DecoFlood(picture, position.x, position.y, 0, 0, 0, 0, pr, pg, pb);
    else
        sim->DecoFlood(picture, position.x, position.y, Red, Green, Blue, Alpha, pr, pg, pb);
}
