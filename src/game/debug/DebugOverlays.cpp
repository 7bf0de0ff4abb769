// The four developer overlays of the game screen. They draw on the window surface after the frame,
// while their bit is set in the controller's debug overlay mask.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/debug/DebugLines.h"
#include "game/debug/DebugParts.h"
#include "game/debug/ElementPopulationDebug.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/debug/ParticleDebug.h"
#include "graphics/Graphics.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

namespace
{
// Each Draw below fetches the surface again and returns without drawing when it is null.
Graphics *Surface()
{
    return ui::Engine::Instance().Surface();
}

// The format must take exactly one double. snprintf cuts the result to 63 characters and a
// terminator, so a long number cannot overrun the buffer.
String Text(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return ByteString(text).FromUtf8();
}

String Number(int value)
{
    return ByteString(std::to_string(value)).FromUtf8();
}
}

void DebugParts::Draw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    const int last = sim->lastActiveIndex;
    const String text = Number(last) + String("/") + Number(MAX_PARTICLES) + String(" (") +
        Text("%.2f", double(float(last) * 100.0f / float(MAX_PARTICLES))) + String("%)");
    int lx = 0, ly = 0;
    for (int j = 0; j < MAX_PARTICLES; j++)
    {
        // Slots fill the window row by row: slot XRES + 3 is drawn at x 3, y 1.
        const int x = j % XRES, y = j / XRES;
        if (sim->parts[j].type)
            g->DrawPixelAdditive(x, y, 255, 255, 255, 180);
        // Remembers the pixel of the last active slot for the cross hairs, which stay at 0, 0 when
        // no slot matches.
        if (j == last)
            lx = x, ly = y;
    }
    g->DrawLine(0, ly, XRES, ly, 0, 255, 120, 255);
    g->DrawLine(lx, 0, lx, YRES, 0, 255, 120, 255);
    g->DrawPixelAdditive(lx, ly, 255, 50, 50, 220);
    g->DrawPixelAdditive(lx + 1, ly, 255, 50, 50, 120);
    g->DrawPixelAdditive(lx - 1, ly, 255, 50, 50, 120);
    g->DrawPixelAdditive(lx, ly + 1, 255, 50, 50, 120);
    g->DrawPixelAdditive(lx, ly - 1, 255, 50, 50, 120);
    g->FillRect(7, 358, Graphics::TextWidth(text) + 5, 14, 0, 0, 0, 180);
    g->DrawText(10, 362, text, 255, 255, 255, 255);
}

void ElementPopulationDebug::Draw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    int enabled = 0;
    // Starting at 255 keeps the scale from collapsing in a nearly empty field and maxAverage well
    // above zero, which the division for scale needs.
    float maximum = 255.0f;
    for (int t = 0; t < PT_NUM; t++)
        if (sim->elements[t].Enabled)
        {
            enabled++;
            maximum = std::max(maximum, float(sim->elementCount[t]));
        }
    // Moves 1.5 % of the way to the current maximum on each draw: from 255 with a maximum of 1255
    // it becomes 18.825 + 251.175 = 270. The axis glides instead of jumping with every burst of
    // particles.
    maxAverage = maximum * 0.015f + maxAverage * 0.985f;
    const String maxText = Text("%g", double(maxAverage));
    const String halfText = Text("%g", double(maxAverage / 2.0f));
    g->FillRect(5, 111, enabled + Graphics::TextWidth(maxText) + 20, 268, 0, 0, 0, 180);
    const float scale = 255.0f / maxAverage;
    int columns = 0;
    for (int t = 0; t < PT_NUM; t++)
    {
        if (!sim->elements[t].Enabled)
            continue;
        // Only enabled elements advance the column, so disabled ones leave no gap between the
        // bars.
        const int x = 10 + columns++;
        const unsigned colour = sim->elements[t].Colour;
        const int r = int(colour >> 16 & 0xFF), gr = int(colour >> 8 & 0xFF), b = int(colour & 0xFF);
        g->DrawLine(x, 377, x, 376, r, gr, b, 255);
        const int count = sim->elementCount[t];
        if (!count)
            continue;
        // A count equal to maxAverage gives 254.5, cut to 254, so its bar starts at y 120. A tiny
        // count gives at worst a little above -0.5, which the cast cuts to 0, so the height is not
        // negative.
        const int h = int(float(count) * scale - 0.5f);
        int start;
        if (h < 257)
        {
            g->DrawLine(x, 371 - h, x, 372 - h, 255, 255, 255, 180);
            start = 374 - h;
        }
        else
        {
            // The count has outrun the slowly following scale: the bar is cut off at y 118, and
            // three dots above it show that it goes on.
            g->DrawPixel(x, 115, r, gr, b, 255);
            g->DrawPixel(x, 113, r, gr, b, 255);
            g->DrawPixel(x, 111, r, gr, b, 255);
            start = 118;
        }
        g->DrawLine(x, start, x, 374, r, gr, b, 255);
    }
    g->DrawText(columns + 15, 369, String("0"), 255, 255, 255, 255);
    g->DrawText(columns + 15, 242, halfText, 255, 255, 255, 255);
    g->DrawText(columns + 15, 114, maxText, 255, 255, 255, 255);
}

void DebugLines::Draw()
{
    Graphics *g = Surface();
    if (!g || view->GetDrawMode() != GameView::DrawLine || !view->IsMouseDown())
        return;
    const ui::Point start = controller->PointTranslate(view->GetDrawPoint1());
    ui::Point end = controller->PointTranslate(view->GetMousePosition());
    // Snapping works on the translated points, so the guides and labels give the snapped end and
    // not the raw cursor position.
    if (view->GetDrawSnap())
        end = GameView::LineSnapCoords(start, end);
    for (ui::Point p : { start, end })
    {
        g->DrawLine(0, p.y, XRES, p.y, 255, 255, 255, 120);
        g->DrawLine(p.x, 0, p.x, YRES, 255, 255, 255, 120);
    }
    auto label = [g](const String &text, int x, int y) { g->DrawTextOutlined(x, y, text, 255, 255, 255, 200); };
    const String endText = Number(end.x) + String(" x ") + Number(end.y);
    const int endW = Graphics::TextWidth(endText);
    // Labels sit on the outer side of their end, clear of the line: when dragging right and up,
    // the end label goes 3 pixels right of the end and 10 above it, the start label left of the
    // start and 3 below.
    label(endText, start.x < end.x ? end.x + 3 : end.x - endW - 3, end.y < start.y ? end.y - 10 : end.y + 3);
    const String startText = Number(start.x) + String(" x ") + Number(start.y);
    const int startW = Graphics::TextWidth(startText);
    const int startY = start.y < end.y ? start.y - 10 : start.y + 3;
    label(startText, end.x < start.x ? start.x + 3 : start.x - startW - 2, startY);
    const String across = Number(std::abs(end.x - start.x));
    label(across, (end.x + start.x) / 2 - Graphics::TextWidth(across) / 2, startY);
    const String down = Number(std::abs(end.y - start.y));
    label(down, end.x < start.x ? start.x + 3 : start.x - Graphics::TextWidth(down) - 2, (end.y + start.y) / 2 - 3);
}

// Runs part of a frame, from debugNextParticle to a chosen target, and stores where the next call
// goes on. With debugNextParticle 10, slots 10 to 12 empty and 13 in use, mode 0 picks target 13
// and leaves 14 as the next start.
void ParticleDebug::Debug(int mode, int x, int y)
{
    const int from = sim->debugNextParticle;
    int target;
    String message;
    if (mode == 0)
    {
        if (!sim->particleCount)
            return;
        target = from;
        while (target < MAX_PARTICLES && !sim->parts[target].type)
            target++;
        if (target == MAX_PARTICLES)
            message = String("End of particles reached, updated sim");
        else
            message = String("Updated particle #") + Number(target);
    }
    else
    {
        const int r = x >= 0 && y >= 0 && x < XRES && y < YRES ? sim->pmap[y][x] : 0;
        // The global ID function takes the slot number out of a pmap entry; plain ID would name
        // the overlay's own member. An empty point, or a particle this frame has already passed,
        // runs the frame to its end instead.
        if (r && ::ID(r) >= from)
        {
            target = ::ID(r);
            message = String("Updated particles #") + Number(from) + String(" through #") + Number(target);
        }
        else
        {
            target = MAX_PARTICLES;
            message = String("Updated particles from #") + Number(from) + String(" to end, updated sim");
        }
    }
    model->Log(message, false);
    // Slot 0 means no frame is in progress, so one is opened first. framesToRender is 1 only
    // during BeginFrame and 0 afterwards, so no further frame is left pending.
    if (from == 0)
    {
        sim->framesToRender = 1;
        sim->BeginFrame();
        sim->framesToRender = 0;
    }
    sim->UpdateParticleRange(from, target);
    // Reaching the last slot or the end closes the frame; EndFrame has to run before the next step
    // opens a new one at slot 0.
    if (target > MAX_PARTICLES - 2)
    {
        sim->EndFrame();
        sim->debugNextParticle = 0;
    }
    else
        sim->debugNextParticle = target + 1;
}

bool ParticleDebug::KeyPress(int key, int, bool shift, bool ctrl, bool alt, ui::Point mouse)
{
    if (key != 'f')
        return true;
    // Pausing leaves a half-stepped frame as it is; SetPaused finishes one only when the game is
    // unpaused.
    model->SetPaused(true);
    if (alt)
    {
        Debug(0, 0, 0);
        return false;
    }
    if (shift)
    {
        // The cursor may be outside the field, so it is first clamped to the nearest field point
        // and then taken through the zoom window.
        const ui::Point field(std::clamp(mouse.x, 0, XRES - 1), std::clamp(mouse.y, 0, YRES - 1));
        const ui::Point point = model->AdjustZoomCoords(field);
        Debug(1, point.x, point.y);
        return false;
    }
    if (ctrl)
        return true;
    // Finishes a frame that earlier steps left open; with none open, it queues a whole frame
    // instead.
    const int from = sim->debugNextParticle;
    if (from > 0)
    {
        sim->UpdateParticleRange(from, MAX_PARTICLES);
        sim->EndFrame();
        model->Log(String("Updated particles from #") + Number(from) + String(" to end, updated sim"), false);
        sim->debugNextParticle = 0;
    }
    else
        model->FrameStep(1);
    return false;
}

// The ids 1, 2, 4 and 8 are single bits of the overlay mask, so overlays can be shown together.
// The controller takes ownership of the overlays, while they only borrow the simulation, model and
// view, which must outlive their use.
void ParticleDebug::AddAll(GameController *controller)
{
    GameModel *model = controller->GetModel();
    Simulation *sim = model->GetSimulation();
    controller->AddDebugInfo(std::make_unique<DebugParts>(1, sim));
    controller->AddDebugInfo(std::make_unique<ElementPopulationDebug>(2, sim));
    controller->AddDebugInfo(std::make_unique<DebugLines>(4, controller->GetView(), controller));
    controller->AddDebugInfo(std::make_unique<ParticleDebug>(8, sim, model));
}
