// The four debug overlays: what each draws on the window surface, and the particle-by-particle stepping
// that F drives while overlay 8 is on.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "GameTestSupport.h"
#include "ScreenFixture.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "game/debug/DebugLines.h"
#include "game/debug/DebugParts.h"
#include "game/debug/ElementPopulationDebug.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/debug/ParticleDebug.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "support/sim/FieldShapes.h"

namespace
{
constexpr int KeyLShift = 0x400000E1;

class DebugOverlayTest : public gametest::ScreenFixture
{
protected:
    // DMND (which never moves) in exactly the given slots.
    void Slots(std::initializer_list<int> wanted)
    {
        const int last = *std::max(wanted.begin(), wanted.end() - 1);
        for (int i = 0; i <= last; i++)
            ASSERT_EQ(sim->CreatePart(-1, 10 + i, 10, PT_DMND), i);
        for (int i = 0; i <= last; i++)
            if (std::find(wanted.begin(), wanted.end(), i) == wanted.end())
                sim->KillPart(i);
        sim->BeginFrame(); // the counts and the last active index, as the running screen has them
    }
    String LastLog() const { return model->GetLog().empty() ? String() : model->GetLog().front(); }
    bool Press(int key, bool shift = false, bool ctrl = false, bool alt = false)
    {
        return controller->KeyPress(key, 0, false, shift, ctrl, alt);
    }
    uint32_t Pixel(int x, int y) const { return surface.Data()[y * Graphics::Width + x]; }
};
}

TEST_F(DebugOverlayTest, TheControllerHasTheFourOverlays)
{
    const auto &overlays = controller->GetDebugInfo();
    ASSERT_EQ(overlays.size(), 4u);
    EXPECT_NE(dynamic_cast<DebugParts *>(overlays[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ElementPopulationDebug *>(overlays[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<DebugLines *>(overlays[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleDebug *>(overlays[3].get()), nullptr);
    unsigned ids = 0;
    for (const auto &overlay : overlays)
        ids |= overlay->ID;
    EXPECT_EQ(ids, 15u);
    // Off: F reaches the view, which steps one frame.
    EXPECT_TRUE(Press('f'));
}

TEST_F(DebugOverlayTest, AltFStepsOneParticleAtATime)
{
    controller->SetDebugFlags(8);
    // An empty field: only the pause.
    controller->SetPaused(false);
    EXPECT_FALSE(Press('f', false, false, true));
    EXPECT_TRUE(model->GetPaused());
    EXPECT_TRUE(model->GetLog().empty());
    EXPECT_EQ(sim->debugNextParticle, 0);

    Slots({ 5, 9 });
    EXPECT_FALSE(Press('f', false, false, true));
    EXPECT_EQ(LastLog(), String("Updated particle #5"));
    EXPECT_EQ(sim->debugNextParticle, 6);
    EXPECT_FALSE(Press('f', false, false, true));
    EXPECT_EQ(LastLog(), String("Updated particle #9"));
    EXPECT_EQ(sim->debugNextParticle, 10);
    EXPECT_FALSE(Press('f', false, false, true));
    EXPECT_EQ(LastLog(), String("End of particles reached, updated sim"));
    EXPECT_EQ(sim->debugNextParticle, 0);
}

TEST_F(DebugOverlayTest, ShiftPlainAndCtrlF)
{
    controller->SetDebugFlags(8);
    Slots({ 2, 5, 9 });
    // Shift: up to the particle under the cursor (slot 5 sits at (15, 10)).
    engine.FeedMouseMove(15, 10);
    EXPECT_FALSE(Press('f', true));
    EXPECT_EQ(LastLog(), String("Updated particles #0 through #5"));
    EXPECT_EQ(sim->debugNextParticle, 6);
    // Over a particle already updated in this frame: the frame is finished.
    engine.FeedMouseMove(12, 10);
    EXPECT_FALSE(Press('f', true));
    EXPECT_EQ(LastLog(), String("Updated particles from #6 to end, updated sim"));
    EXPECT_EQ(sim->debugNextParticle, 0);

    // Plain F inside a frame finishes it; outside one it asks for a single frame.
    EXPECT_FALSE(Press('f', false, false, true));
    ASSERT_EQ(sim->debugNextParticle, 3);
    EXPECT_FALSE(Press('f'));
    EXPECT_EQ(LastLog(), String("Updated particles from #3 to end, updated sim"));
    EXPECT_EQ(sim->debugNextParticle, 0);
    const int frames = sim->framesToRender;
    EXPECT_FALSE(Press('f'));
    EXPECT_EQ(sim->framesToRender, frames + 1);

    // Ctrl+F only pauses and goes on to the view (the find mode).
    controller->SetPaused(false);
    EXPECT_TRUE(Press('f', false, true));
    EXPECT_TRUE(model->GetPaused());
    // Any other key passes.
    EXPECT_TRUE(Press('g'));
}

TEST_F(DebugOverlayTest, PartsPictureMarksTheLastActiveSlot)
{
    controller->SetDebugFlags(1);
    struct Case
    {
        int last;
        int x, y;
    };
    for (const Case &c : { Case{ 611, 611, 0 }, Case{ 612, 0, 1 } })
    {
        SCOPED_TRACE(c.last);
        sim->lastActiveIndex = c.last;
        surface.Clear();
        controller->Tick();
        // Cross hairs in green through the slot's pixel.
        EXPECT_EQ(Pixel(c.x, 200), 0x00FF78u);
        EXPECT_EQ(Pixel(300, c.y), 0x00FF78u);
        // The slot's pixel itself is lit red on top of the green.
        EXPECT_GE(Pixel(c.x, c.y) >> 16, 200u);
    }
}

TEST_F(DebugOverlayTest, PopulationScaleFollowsTheLargestCount)
{
    controller->SetDebugFlags(2);
    auto *population = dynamic_cast<ElementPopulationDebug *>(controller->GetDebugInfo()[1].get());
    ASSERT_NE(population, nullptr);
    Slots({ 0, 1, 2 });
    for (int i = 0; i < 50; i++)
        controller->Tick();
    EXPECT_EQ(population->GetMaximum(), 255.0f);
    sim->elementCount[PT_DMND] = 1000;
    controller->Tick();
    EXPECT_FLOAT_EQ(population->GetMaximum(), 1000.0f * 0.015f + 255.0f * 0.985f);
    // Off the scale: DMND's bar reaches y = 118 with its three dots above.
    sim->elementCount[PT_DMND] = 100000;
    surface.Clear();
    controller->Tick();
    const uint32_t dmnd = sim->elements[PT_DMND].Colour & 0xFFFFFF;
    bool dots = false;
    for (int x = 10; x < 10 + PT_NUM && !dots; x++)
        dots = Pixel(x, 111) == dmnd && Pixel(x, 113) == dmnd && Pixel(x, 115) == dmnd && Pixel(x, 118) == dmnd;
    EXPECT_TRUE(dots);
}

TEST_F(DebugOverlayTest, LineGuidesOnlyWhileALineIsDragged)
{
    controller->SetDebugFlags(4);
    model->SetActiveTool(0, model->GetElementTool(PT_DMND));
    auto guideAt = [&](int x) {
        surface.Clear();
        controller->Tick();
        return Pixel(x, 300) != 0;
    };
    // A box being drawn: no guides.
    engine.FeedKeyPress(0x400000E0, 0, false, false, true, false);
    engine.FeedMouseMove(100, 100);
    engine.FeedMouseDown(100, 100, 1);
    engine.FeedMouseMove(200, 150);
    EXPECT_FALSE(guideAt(100));
    engine.FeedMouseUp(200, 150, 1);
    engine.FeedKeyRelease(0x400000E0, 0, false, false, false, false);
    // A line: vertical guides through both ends.
    engine.FeedKeyPress(KeyLShift, 0, false, true, false, false);
    engine.FeedMouseMove(100, 100);
    engine.FeedMouseDown(100, 100, 1);
    engine.FeedMouseMove(200, 150);
    EXPECT_TRUE(guideAt(100));
    EXPECT_TRUE(guideAt(200));
    EXPECT_FALSE(guideAt(150));
    engine.FeedMouseUp(200, 150, 1);
    engine.FeedKeyRelease(KeyLShift, 0, false, false, false, false);
    EXPECT_FALSE(guideAt(100));
}

// The whole screen with the particle map, the population bars and a dragged line's guides, written out
// to be looked at.
TEST_F(DebugOverlayTest, AllOverlaysOnTheScreen)
{
    fieldshapes::Fill(*sim, {100, 200, 400, 260}, [](int x, int) { return x % 2 ? 0 : x < 250 ? PT_DUST : PT_WATR; });
    sim->BeginFrame();
    const int last = sim->lastActiveIndex;
    view->SetIntroText(0);
    controller->SetDebugFlags(1 | 2 | 4);
    model->SetActiveTool(0, model->GetElementTool(PT_DMND));
    engine.FeedKeyPress(KeyLShift, 0, false, true, false, false);
    engine.FeedMouseMove(300, 100);
    engine.FeedMouseDown(300, 100, 1);
    engine.FeedMouseMove(500, 180);
    engine.Draw();
    ImageBuffer picture(surface.Data(), Graphics::Width, Graphics::Height);
    const ByteVector png = EncodePNG(picture);
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/debug_overlays.png", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    engine.FeedMouseUp(500, 180, 1);
    engine.FeedKeyRelease(KeyLShift, 0, false, false, false, false);
    // The particle map's cross hair through the last slot in use.
    EXPECT_EQ(Pixel(last % 612, 383), 0x00FF78u);
}
