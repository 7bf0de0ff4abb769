// The looks of the elements of tests/sim/elements/EmpCloneTest.cpp: their graphics functions called with the
// renderer's context (its palettes and generator), the one part of those tests above the field.
#include <cmath>
#include <limits>
#include "core/RandomGenerator.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/elements/ElectricityTestSupport.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_EMP.h"
#include "support/sim/FieldBookkeeping.h"
#include "ElementCallsGraphics.h"

namespace
{
// ---- EMP ---------------------------------------------------------------------------------------------

TEST_F(FieldArtTest, SparkedEmpRowBreaksElectronicsAndFlashesTheField)
{
    // 30 EMP over a PSCN/NSCN row carrying sparks, a METL row under it behind insulation (so that it is
    // not sparked itself): all 30 are triggered in one frame.
    field.Run(100, 100, 129, 100, PT_EMP);
    for (int x = 100; x <= 129; x++)
        PutSpark(field, x, 101, x % 2 ? PT_NSCN : PT_PSCN, 3);
    field.Run(100, 102, 129, 102, PT_INSL);
    field.Run(100, 103, 129, 103, PT_METL);

    field.Step(1);
    Simulation &sim = field.Sim();
    EXPECT_EQ(PendingEmpTriggers(sim), 0);
    EXPECT_EQ(sim.empFlash, 40);
    EXPECT_EQ(field.LifeAlong(100, 100, 129, 100), std::vector<int>(30, 220));
    // 30 triggers break each spark with a chance of about 0.47 and weaken each metal with about 0.095 per
    // source in reach (up to five of them), so about 11 of them.
    const int broken = field.CountIn(PT_BREC, 100, 101, 129, 101) + field.CountIn(PT_NTCT, 100, 101, 129, 101);
    EXPECT_GE(broken, 5);
    EXPECT_LE(broken, 25);
    const int weakened = field.CountIn(PT_BMTL, 100, 103, 129, 103) + field.CountIn(PT_BRMT, 100, 103, 129, 103);
    EXPECT_GE(weakened, 3);
    EXPECT_LE(weakened, 22);

    // The whole field is tinted, far from anything too, while the flash fades.
    Graphics surface;
    Renderer ren(&surface, &sim);
    auto far = [&] {
        surface.Clear();
        ren.RenderFrame();
        return surface.Data()[300 * Graphics::Width + 500];
    };
    EXPECT_EQ(far() & 0xFF, uint32_t(92 * 255 >> 8));
    std::vector<int> flash;
    while (sim.empFlash > 0 && flash.size() < 40)
    {
        field.Frame();
        flash.push_back(sim.empFlash);
    }
    EXPECT_EQ(flash, (std::vector<int>{37, 34, 31, 28, 25, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(far() & 0xFFFFFF, 0u);
    // Nothing can be triggered again while the EMP is refractory.
    for (int x = 100; x <= 129; x++)
        if (field.TypeAt(x, 101) == PT_PSCN || field.TypeAt(x, 101) == PT_NSCN)
        {
            Particle &p = field.Part(x, 101);
            const int ct = p.type;
            sim.ChangePartType(field.IndexAt(x, 101), x, 101, PT_SPRK);
            p.ctype = ct;
            p.life = 3;
        }
    field.Step(1);
    EXPECT_EQ(sim.empFlash, 0);
    EXPECT_EQ(PendingEmpTriggers(sim), 0);
}

TEST(Emp, GraphicsGlowWhileRefractory)
{
    FieldArt field;
    struct Case
    {
        int life, r, g, b;
    } cases[] = {{0, 0x66, 0xAA, 0xFF}, {50, 75, 75, 150}, {220, 330, 330, -20}};
    for (const Case &c : cases)
    {
        CalledLook look = DrawNew(field, Glyph(PT_EMP).Life(c.life));
        EXPECT_EQ((std::vector<int>{look.colR, look.colG, look.colB, look.pixelMode, look.cached}),
                  (std::vector<int>{c.r, c.g, c.b, PMODE_FLAT, 0}))
            << "life " << c.life;
    }
    // Wild lives end as the renderer would limit them.
    for (int life : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    {
        CalledLook look = DrawNew(field, Glyph(PT_EMP).Life(life));
        const int expect = life > 0 ? 255 : 0;
        EXPECT_EQ(std::clamp(look.colR, 0, 255), expect);
        EXPECT_EQ(std::clamp(look.colB, 0, 255), 255 - expect);
    }
}

TEST(Clone, PoweredGraphicsBrightenWithPower)
{
    FieldArt field;
    struct Case
    {
        int type, life, r, g;
    } cases[] = {
        {PT_PCLN, 0, 0x3B, 0x3B},        {PT_PCLN, 10, 0x3B + 100, 0x3B + 100}, {PT_PCLN, 30, 0x3B + 100, 0x3B + 100},
        {PT_PBCN, 5, 0x3B + 50, 0x1D + 25}, {PT_PBCN, 10, 0x3B + 100, 0x1D + 50},
    };
    for (const Case &c : cases)
    {
        CalledLook look = DrawNew(field, Glyph(c.type).Life(c.life));
        EXPECT_EQ((std::vector<int>{look.colR, look.colG, look.cached}), (std::vector<int>{c.r, c.g, 0}))
            << c.type << " life " << c.life;
    }
    for (int type : {PT_PCLN, PT_PBCN})
    {
        CalledLook look = DrawNew(field, Glyph(type).Life(std::numeric_limits<int>::min()));
        EXPECT_LE(look.colR, 0);
        EXPECT_LE(look.colG, 0);
    }
}
}
