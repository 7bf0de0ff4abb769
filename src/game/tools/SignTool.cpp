/*
 * Decides from a click whether to edit a sign or place a new one, and opens a sign window for
 * either. The window gets the sign's index, or -1 for a new sign; the tool itself changes no sign.
 */
#include "game/tools/SignTool.h"

#include "core/ImageBuffer.h"
#include "game/windows/SignWindow.h"
#include "graphics/Font.h"
#include "rendering/SignBox.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"

SignTool::SignTool(GameModel *model_)
    : Tool(0, "SIGN", "Sign. Displays text. Click on a sign to edit it or anywhere else to place a new one.", 0,
           0, 0, "DEFAULT_UI_SIGN", &SignTool::MakeIcon),
      model(model_)
{
}

void SignTool::Click(Simulation *sim, Brush *, ui::Point position)
{
    for (size_t i = 0; i < sim->signs.size(); i++)
    {
        const Sign &sign = sim->signs[i];
        int x0, y0, w, h;
        ScreenBox(sign, DisplayText(sign, *sim), &x0, &y0, &w, &h);
        // The box is measured from the text as displayed. Its edges do not count: with x0 = 10 and
        // w = 20, x from 11 to 29 hits. Where boxes overlap, the lowest index wins.
        if (position.x > x0 && position.x < x0 + w && position.y > y0 && position.y < y0 + h)
        {
            new SignWindow(this, sim, int(i), position);
            return;
        }
    }
    // Tested only after the search, so existing signs can still be edited when the field is full.
    if (sim->signs.size() >= size_t(MaxSigns))
        return;
    new SignWindow(this, sim, -1, position);
}

std::unique_ptr<ImageBuffer> SignTool::MakeIcon(int, int width, int height)
{
    auto icon = std::make_unique<ImageBuffer>(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            icon->pixels[y * width + x] = edge ? 0x9F9F9Fu : 0x000000u;
        }
    AddGlyph(*icon, width / 2 - 5, height / 2 - 5, 0xE021, 32, 64, 128, 255);
    BlendGlyph(*icon, width / 2 - 5, height / 2 - 5, 0xE020, 255, 255, 255, 255);
    return icon;
}
