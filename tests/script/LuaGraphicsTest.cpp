// The renderer and graphics tables against the game screen's live renderer and surface.
#include <gtest/gtest.h>

#include "LuaInterfaceFixture.h"
#include "rendering/Renderer.h"

namespace
{
// Calls the drawing and renderer tables from Lua, then checks the effect on the C++ side: settings
// through Ren(), pixels through the fixture's surface. Values also go the other way, read back by
// Eval as text, where 32-bit masks and colours appear as signed numbers. Settings and pixels
// persist between calls within a test, so the order of the steps matters and drawing tests clear
// the surface first.
class LuaGraphicsTest : public luatest::GameScreen
{
protected:
    Renderer &Ren() { return *lua->Ren(); }
};
}

TEST_F(LuaGraphicsTest, TablesAreBoundUnderBothNames)
{
    // Lua compares tables by identity, so true means both names hold one table, and a change
    // through either is seen through both.
    EXPECT_EQ(Eval("ren == renderer, gfx == graphics, ui == interface, fs == fileSystem, plat == platform"),
        "true, true, true, true, true");
    EXPECT_EQ(Eval("ren.colorMode == ren.colourMode, interface.Button, type(Button.new)"), "true, nil, function");
    // Constants with the top bit set come out negative: 0xFF000000 reads as -16777216.
    EXPECT_EQ(Eval("ren.EFFECT, ren.RENDER_EFFE, ren.RENDER_BASC, ren.DISPLAY_AIR, ren.PMODE, gfx.WIDTH, gfx.HEIGHT"),
        "-16777216, -16715152, 67171201, 15, 4095, 629, 424");
}

TEST_F(LuaGraphicsTest, ModeListsRoundTrip)
{
    EXPECT_EQ(Run("ren.renderModes({ren.RENDER_EFFE})"), "");
    EXPECT_EQ(Eval("#ren.renderModes(), ren.renderModes()[1]"), "1, -16715152");
    // The renderer holds the same bits unsigned, so the script's -16715152 is 0xFF00F270 here.
    EXPECT_EQ(Ren().GetRenderModes(), std::vector<uint32_t>{ RENDER_EFFE });

    // Every preset mode and every display bit comes back as it went in, in list order.
    EXPECT_EQ(Run(R"--(
        local modes = {ren.RENDER_EFFE, ren.RENDER_FIRE, ren.RENDER_GLOW, ren.RENDER_BLUR, ren.RENDER_BLOB,
                       ren.RENDER_BASC, ren.RENDER_NONE}
        ren.renderModes(modes)
        local back = ren.renderModes()
        assert(#back == #modes)
        for i = 1, #modes do assert(back[i] == modes[i], i) end
        ren.displayModes({ren.DISPLAY_AIRV, ren.DISPLAY_WARP, ren.DISPLAY_PERS})
        local shown = ren.displayModes()
        assert(#shown == 3 and shown[1] == 4 and shown[2] == 16 and shown[3] == 32)
        ren.colourMode(ren.COLOUR_LIFE)
        assert(ren.colorMode() == 2)
    )--"), "");
    EXPECT_EQ(Ren().RenderMask, RENDER_EFFE | RENDER_FIRE | RENDER_GLOW | RENDER_BLUR | RENDER_BLOB | RENDER_BASC | RENDER_NONE);
    // The mask is the list's values combined: 4, 16 and 32 give 52.
    EXPECT_EQ(Ren().DisplayMask, DISPLAY_AIRV | DISPLAY_WARP | DISPLAY_PERS);

    // An entry that is not a number becomes 0 and keeps its place, so the list still has two
    // entries.
    EXPECT_EQ(Run("ren.renderModes({'fire', 5})"), "");
    EXPECT_EQ(Ren().GetRenderModes(), (std::vector<uint32_t>{ 0, 5 }));
    // An empty table clears the list, whereas a call without an argument reads it.
    EXPECT_EQ(Run("ren.renderModes({})"), "");
    EXPECT_EQ(Eval("#ren.renderModes()"), "0");

    EXPECT_NE(Run("ren.renderModes(5)"), "");
    // The colour mode refuses a numeric string, unlike the grid size, which accepts '4.9' in the
    // next test. The earlier values must survive both refused calls.
    EXPECT_NE(Run("ren.colourMode('2')"), "");
    EXPECT_EQ(Ren().GetRenderModes(), std::vector<uint32_t>{});
    EXPECT_EQ(Ren().GetColourMode(), COLOUR_LIFE);
}

// The engine in use truncates toward zero wherever a number becomes an integer; nothing rounds.
TEST_F(LuaGraphicsTest, NumbersAreTruncatedTowardZero)
{
    // The values tell truncation from its neighbours: rounding to even would turn 3.5 into 4, and
    // rounding down would turn -2.7 into -3 and -0.5 into -1. 2^31 is one more than a 32-bit
    // integer can hold and comes out as the lowest one.
    const struct
    {
        const char *value;
        int expected;
    } cases[] = {
        { "2.7", 2 }, { "2.5", 2 }, { "3.5", 3 }, { "-2.7", -2 }, { "-0.5", 0 }, { "'4.9'", 4 }, { "2^31", INT32_MIN },
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(Run(std::string("ren.grid(") + c.value + ")"), "") << c.value;
        EXPECT_EQ(Ren().GridSize, c.expected) << c.value;
    }
    // The fourth argument, alpha, goes into the top byte: 4, 1, 2, 3 from the top down, or
    // 67174915.
    EXPECT_EQ(Eval("gfx.getHexColor(1.9, 2.9, 3.9, 4.9)"), std::to_string(4 << 24 | 1 << 16 | 2 << 8 | 3));
    EXPECT_EQ(Run("ren.colourMode(8.99)"), "");
    EXPECT_EQ(Ren().GetColourMode(), COLOUR_BASC);
}

TEST_F(LuaGraphicsTest, GridOfNilOrNegativeSizeDrawsNoGrid)
{
    // Returns a copy of the pixels, since the next call draws over the same surface. Clearing
    // first keeps an earlier grid from showing through.
    auto frame = [&](int size) {
        Ren().GridSize = size;
        Ren().ClearScreen();
        Ren().RenderFrame();
        return std::vector<uint32_t>(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height);
    };
    const std::vector<uint32_t> none = frame(0);
    // Shows that a grid does change the picture; without this the equalities below would prove
    // nothing.
    EXPECT_NE(frame(2), none);
    // An explicit nil counts as an argument and stores -1, while the empty call after it only
    // reads.
    EXPECT_EQ(Run("ren.grid(nil)"), "");
    EXPECT_EQ(Eval("ren.grid()"), "-1");
    EXPECT_EQ(frame(Ren().GridSize), none);
    EXPECT_EQ(frame(-7), none);
    EXPECT_NE(Run("ren.grid({})"), "");
}

TEST_F(LuaGraphicsTest, DecorationsDebugHudAndDepth)
{
    // In Lua 0 is a true value, so this switches decorations on; false and nil switch them off.
    EXPECT_EQ(Run("ren.decorations(0)"), "");
    EXPECT_EQ(Eval("ren.decorations()"), "true");
    EXPECT_EQ(Run("ren.decorations(false)"), "");
    EXPECT_EQ(Eval("ren.decorations()"), "false");
    EXPECT_EQ(Run("ren.decorations(nil)"), "");
    EXPECT_EQ(Ren().Decorations, 0);

    EXPECT_NE(Run("ren.debugHUD(true)"), "");
    // Any detail in the number is lost: 2 reads back as 1. A boolean is refused above.
    EXPECT_EQ(Run("ren.debugHUD(2)"), "");
    EXPECT_EQ(Eval("ren.debugHUD()"), "1");
    EXPECT_TRUE(controller->GetDebugHUD());
    EXPECT_EQ(Run("ren.debugHUD(0)"), "");
    EXPECT_EQ(Eval("ren.debugHUD()"), "0");

    EXPECT_NE(Run("ren.depth3d()").find("This feature is no longer supported"), std::string::npos);
    EXPECT_NE(Run("ren.depth3d(1, 2)").find("This feature is no longer supported"), std::string::npos);
}

TEST_F(LuaGraphicsTest, PackedColours)
{
    EXPECT_EQ(Eval("gfx.getHexColor(255, 0, 0)"), "16711680");
    EXPECT_EQ(Eval("gfx.getHexColor(255, 0, 0, 255)"), "-65536");
    // Components are neither masked nor clamped: 256 << 16 is 0x01000000, which spills into the
    // alpha byte.
    EXPECT_EQ(Eval("gfx.getHexColor(256, 0, 0)"), "16777216");
    EXPECT_EQ(Eval("gfx.getHexColor(255, 255, 255, 255)"), "-1");
    EXPECT_EQ(Eval("gfx.getColors(-1)"), "255, 255, 255, 255");
    EXPECT_EQ(Eval("gfx.getColors(16711680)"), "255, 0, 0, 0");
    // With alpha 200 the packed number is negative, so unpacking must not let the sign leak into
    // the components.
    EXPECT_EQ(Eval("gfx.getColors(gfx.getHexColor(1, 2, 3, 200))"), "1, 2, 3, 200");
}

TEST_F(LuaGraphicsTest, FillRectChangesExactlyItsRectangle)
{
    surface.Clear();
    EXPECT_EQ(Run("gfx.fillRect(10, 20, 5, 3, 255, 0, 0)"), "");
    for (int y = 0; y < Graphics::Height; y++)
        for (int x = 0; x < Graphics::Width; x++)
        {
            // The far edges are exclusive: width 5 from 10 covers columns 10 to 14, height 3 from
            // 20 covers rows 20 to 22.
            const bool inside = x >= 10 && x < 15 && y >= 20 && y < 23;
            // ASSERT ends the test at the first wrong pixel instead of reporting up to 266696 of
            // them.
            ASSERT_EQ(At(x, y), inside ? 0xFF0000u : 0u) << x << "," << y;
        }
    // Clipped at the surface's edges rather than refused.
    EXPECT_EQ(Run("gfx.fillRect(-5, -5, 10000, 10000, 0, 0, 255)"), "");
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    // The last pixel of the 629 by 424 surface.
    EXPECT_EQ(At(628, 423), 0x0000FFu);
}

TEST_F(LuaGraphicsTest, ShapesAndTextDrawAsTheSurfaceDoes)
{
    // Each script call against the same primitive called directly on a second surface.
    const struct
    {
        // The pairs spell out how arguments are adjusted: colours are clamped, so 300 becomes 255
        // and -5 becomes 0; a radius of -5 acts as 5; a missing colour is white and a missing
        // alpha 255. The byte \255 in a text is drawn as the character U+00FF.
        const char *script;
        void (*direct)(Graphics &);
    } cases[] = {
        { "gfx.drawRect(10, 10, 20, 15, 300, -5, 128)", [](Graphics &g) { g.DrawRect(10, 10, 20, 15, 255, 0, 128, 255); } },
        { "gfx.fillCircle(100, 100, -5, 3, 10, 20, 30)", [](Graphics &g) { g.FillCircle(100, 100, 5, 3, 10, 20, 30, 255); } },
        { "gfx.drawCircle(100, 100, 7, -4)", [](Graphics &g) { g.DrawCircle(100, 100, 7, 4, 255, 255, 255, 255); } },
        { "gfx.drawLine(0, 0, 50, 30, 1, 2, 3, 128)", [](Graphics &g) { g.DrawLine(0, 0, 50, 30, 1, 2, 3, 128); } },
        { "gfx.drawText(5, 5, 'A\\nb', 0, 255, 0)", [](Graphics &g) { g.DrawText(5, 5, String("A\nb"), 0, 255, 0, 255); } },
        { "gfx.drawText(5, 5, '\\255')", [](Graphics &g) { g.DrawText(5, 5, String(U"\u00FF"), 255, 255, 255, 255); } },
    };
    for (const auto &c : cases)
    {
        surface.Clear();
        EXPECT_EQ(Run(c.script), "") << c.script;
        Graphics expected;
        c.direct(expected);
        EXPECT_TRUE(std::equal(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, expected.Data())) << c.script;
        // Two blank surfaces would also be equal, so the call must have drawn something.
        EXPECT_FALSE(std::all_of(surface.Data(), surface.Data() + Graphics::Width * Graphics::Height, [](uint32_t p) { return p == 0; }))
            << c.script;
    }
    // Empty text has no width but still the height of one line.
    EXPECT_EQ(Eval("gfx.textSize('')"), "0, 10");
    int w = 0, h = 0;
    Graphics::TextSize(String("ab\ncde"), w, h);
    EXPECT_EQ(Eval("gfx.textSize('ab\\ncde')"), std::to_string(w) + ", " + std::to_string(h));
    EXPECT_NE(Run("gfx.fillRect(0, 0, 5, 5, {})"), "");
}
