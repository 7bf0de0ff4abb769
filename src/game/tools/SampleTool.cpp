/*
 * Reads what is under the cursor and hands it to the game model, leaving the simulation unchanged.
 * While the colour selector is visible the result is a decoration colour; otherwise the particle's
 * type is matched to a tool, which becomes active tool 0. The icon is drawn in code, pixel by
 * pixel and with a glyph.
 */
#include "game/tools/SampleTool.h"

#include "core/ImageBuffer.h"
#include "game/model/GameModel.h"
#include "game/model/Menu.h"
#include "graphics/Font.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

SampleTool::SampleTool(GameModel *model_)
    : Tool(0, "SMPL", "Sample an element on the screen.", 0, 0, 0, "DEFAULT_UI_SAMPLE", &SampleTool::MakeIcon),
      model(model_)
{
}

std::unique_ptr<ImageBuffer> SampleTool::MakeIcon(int, int width, int height)
{
    auto icon = std::make_unique<ImageBuffer>(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            icon->pixels[y * width + x] = edge ? 0x9F9F9Fu : 0x000000u;
        }
    AddGlyph(*icon, width / 2 - 5, height / 2 - 5, 0xE066, 255, 255, 255, 255);
    const int tip[3][2] = {{10, 9}, {11, 8}, {12, 7}};
    // The tip has fixed coordinates, so a smaller icon must skip the pixels that fall outside it.
    for (const auto &p : tip)
        if (p[0] < width && p[1] < height)
            icon->pixels[p[1] * width + p[0]] = 0x64B4FFu;
    return icon;
}

void SampleTool::Draw(Simulation *sim, Brush *, ui::Point position)
{
    if (model->GetColourSelectorVisibility())
    {
        // The colour comes from the renderer's last sample, not from the position, so no field
        // check is needed before it.
        const uint32_t c = model->GetRenderer()->SampledColour;
        model->SetColourSelectorColour(ui::Colour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255));
        return;
    }
    if (!Simulation::InField(position.x, position.y))
        return;
    const int photon = sim->photons[position.y][position.x], particle = sim->pmap[position.y][position.x];
    if (!photon && !particle)
        return;
    // A photon wins over a particle at the same point. Map entries carry the particle's index from
    // bit 9 up.
    const int type = photon ? sim->parts[photon >> 9].type : sim->parts[particle >> 9].type;
    const int kind = particle ? sim->parts[particle >> 9].ctype : 0;
    if (!type)
        return;
    if (type == PT_LIFE)
    {
        std::vector<Menu *> menus = model->GetMenuList();
        if (int(menus.size()) <= GameModel::LifeMenu)
            return;
        // All life rules share one element type, so the rule in ctype is compared with the bits
        // above 9 of each tool's id: ctype 3 matches a tool whose id is (3 << 9) | PT_LIFE.
        for (Tool *tool : menus[GameModel::LifeMenu]->GetToolList())
            if ((tool->id >> 9) == kind)
                model->SetActiveTool(0, tool);
        return;
    }
    if (Tool *tool = model->GetElementTool(type))
        model->SetActiveTool(0, tool);
}
