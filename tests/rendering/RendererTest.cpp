/*
 * Checks how the renderer keeps its mode lists, masks, tables and stored pictures, and which
 * pixels it produces for frames, signs, the zoom window and blobs. Mode and table tests use a
 * Renderer without a surface, while most drawing tests go through a RenderField: they write pixels
 * or signs, call the renderer and read the surface back. State carries over between the steps of a
 * test, so their order matters. Most expected colours and positions are exact, so a change in
 * rounding or geometry shows up here.
 */
#include "core/ImageBuffer.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "rendering/SignBox.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"
#include "RenderField.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr int W = Graphics::Width;
constexpr int H = Graphics::Height;

using Modes = std::vector<uint32_t>;

bool FireMapsEmpty(const Renderer &ren)
{
    for (int y = 0; y < Renderer::FireRows; ++y)
        for (int x = 0; x < Renderer::FireColumns; ++x)
            if (ren.FireRed[y][x] || ren.FireGreen[y][x] || ren.FireBlue[y][x])
                return false;
    return true;
}

using Field = RenderField;
}

TEST(RendererModes, ConstructionAndLists)
{
    Renderer ren;
    EXPECT_EQ(ren.RenderModeList, (Modes { RENDER_BASC, RENDER_FIRE, RENDER_FAINT_FIRE }));
    EXPECT_EQ(ren.RenderMask, RENDER_BASC | RENDER_FIRE | RENDER_FAINT_FIRE);
    EXPECT_TRUE(ren.DisplayModeList.empty());
    EXPECT_EQ(ren.DisplayMask, 0u);
    EXPECT_EQ(ren.ColourMode, 0u);
    EXPECT_EQ(ren.Pixels, nullptr);

    // Zeroing the mask by hand makes a recompile visible: had the add rebuilt it from the three
    // listed modes, it would no longer be 0.
    ren.RenderMask = 0; // an add of a listed mode does not even recompile
    ren.AddRenderMode(RENDER_FIRE);
    EXPECT_EQ(ren.RenderModeList.size(), 3u);
    EXPECT_EQ(ren.RenderMask, 0u);

    // Setting a list keeps duplicates and unknown values as given, but removing a mode takes out
    // every copy of it. What remains is the single entry 7, so the mask is 7 too.
    ren.SetRenderModes({ RENDER_BLOB, RENDER_BLOB, 7 });
    EXPECT_EQ(ren.GetRenderModes(), (Modes { RENDER_BLOB, RENDER_BLOB, 7 }));
    ren.RemoveRenderMode(RENDER_BLOB);
    EXPECT_EQ(ren.GetRenderModes(), (Modes { 7 }));
    EXPECT_EQ(ren.RenderMask, 7u);

    ren.SetColourMode(12345);
    EXPECT_EQ(ren.GetColourMode(), 12345u);
}

TEST(RendererModes, OneAirDisplayAtATime)
{
    struct Case
    {
        uint32_t added;
        Modes expected;
    };
    // Each case starts with DISPLAY_AIRP listed. Adding another display of the group replaces it,
    // and adding DISPLAY_AIRP again must not list it twice.
    for (Case c : { Case { DISPLAY_AIRV, { DISPLAY_AIRV } }, Case { DISPLAY_PERS, { DISPLAY_PERS } },
             Case { DISPLAY_AIRP, { DISPLAY_AIRP } } })
    {
        Renderer ren;
        ren.AddDisplayMode(DISPLAY_AIRP);
        ren.AddDisplayMode(c.added);
        EXPECT_EQ(ren.GetDisplayModes(), c.expected);
        EXPECT_EQ(ren.DisplayMask, c.expected[0]);
    }
    Renderer ren;
    // DISPLAY_WARP is outside the exclusive group and survives both adds, while DISPLAY_PERS
    // pushes out DISPLAY_AIRH. Persistence therefore counts as one of the air displays here.
    ren.AddDisplayMode(DISPLAY_WARP);
    ren.AddDisplayMode(DISPLAY_AIRH);
    ren.AddDisplayMode(DISPLAY_PERS);
    EXPECT_EQ(ren.GetDisplayModes(), (Modes { DISPLAY_WARP, DISPLAY_PERS }));
}

// The pictures are cleared according to the compiled masks, not to which mode was removed. One
// non-zero cell in each buffer is enough to tell a kept picture from a cleared one.
TEST(RendererModes, LosingFireOrPersistenceClearsTheirPictures)
{
    Renderer ren;
    auto dirty = [&] {
        ren.FireRed[5][5] = 9;
        ren.PersistentImage[100] = 0x123456;
    };
    dirty();
    ren.RemoveRenderMode(RENDER_FIRE);
    EXPECT_FALSE(FireMapsEmpty(ren)) << "the faint fire mode still carries a fire bit";
    ren.RemoveRenderMode(RENDER_FAINT_FIRE);
    EXPECT_TRUE(FireMapsEmpty(ren));
    EXPECT_EQ(ren.PersistentImage[100], 0u);

    // Persistence stays on across the first change, so its picture must survive even though the
    // list is replaced. The empty list then drops it, and the fire maps are cleared as well
    // because no fire mode is left from the steps above.
    ren.SetDisplayModes({ DISPLAY_PERS });
    dirty();
    ren.SetDisplayModes({ DISPLAY_PERS, DISPLAY_WARP });
    EXPECT_EQ(ren.PersistentImage[100], 0x123456u);
    ren.SetDisplayModes({});
    EXPECT_EQ(ren.PersistentImage[100], 0u);
    EXPECT_TRUE(FireMapsEmpty(ren));
}

TEST(RendererModes, Presets)
{
    Renderer ren;
    EXPECT_EQ(ren.Presets[0].Name, String("Alternative Velocity Display"));
    EXPECT_EQ(ren.Presets[10].Name, String("Life Gradient Display"));
    EXPECT_EQ(ren.Presets[6].ColourMode, COLOUR_HEAT);
    EXPECT_EQ(ren.Presets[6].DisplayModes, Modes { DISPLAY_AIRH });

    // A preset is applied through the three setters, as a caller would do it. The masks are then
    // tested for whole groups of bits, so a preset that sets only part of RENDER_EFFE fails.
    const RenderPreset &fancy = ren.Presets[7];
    ren.SetRenderModes(fancy.RenderModes);
    ren.SetDisplayModes(fancy.DisplayModes);
    ren.SetColourMode(fancy.ColourMode);
    for (uint32_t bits : { RENDER_EFFE, uint32_t(FIRE_ADD), uint32_t(FIRE_BLEND), uint32_t(FIRE_FAINT) })
        EXPECT_EQ(ren.RenderMask & bits, bits);
    EXPECT_EQ(ren.DisplayMask, DISPLAY_WARP);
}

TEST(RendererRecord, PalettesKernelAndGrid)
{
    Renderer ren;
    EXPECT_EQ(ren.FlamePalette[0], 0);
    // The palette holds three bytes per entry, so this is the second byte of entry 199.
    EXPECT_EQ(ren.PlasmaPalette[199 * 3 + 1], 0xFF); // the top of the plasma ramp is 0xAFFFFF
    // Row 5 pins the kernel's exact rounding, including its slight asymmetry: 121 and 165 lead up
    // to the peak, 165 and 109 follow it. The last column and the last row are 0.
    const int row5[12] = { 11, 33, 70, 121, 165, 193, 193, 165, 109, 59, 22, 0 };
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(ren.FireKernel[5][k], row5[k]);
        EXPECT_EQ(ren.FireKernel[11][k], 0);
    }
    // A strength of 0 must overwrite the old table, since this entry held 193 a moment ago.
    ren.BuildFireKernel(4, 0.0f);
    EXPECT_EQ(ren.FireKernel[5][5], 0);

    // The spacing is four pixels per unit of size, so 3 gives 12. Sizes of 0 or less give 0, and
    // so do those whose product overflows: INT_MAX / 4 + 1 is 536870912, and four times that is
    // one more than INT_MAX.
    for (auto [size, spacing] : std::vector<std::pair<int, int>> {
             { 0, 0 }, { -3, 0 }, { 3, 12 }, { INT_MAX, 0 }, { INT_MAX / 4 + 1, 0 }, { INT_MIN, 0 } })
    {
        ren.GridSize = size;
        EXPECT_EQ(ren.GridSpacing(), spacing) << size;
    }
}

TEST(RendererRecord, SamplingCaptureAndNoSurface)
{
    Field f;
    // The last pixel of the surface is (628, 423). One column further right is outside, and
    // sampling there must replace the earlier colour with 0, not leave it standing.
    f.g.Data()[W * H - 1] = 0xABCDEF;
    f.ren.SampleColour(628, 423);
    EXPECT_EQ(f.ren.SampledColour, 0xABCDEFu);
    f.ren.SampleColour(629, 0);
    EXPECT_EQ(f.ren.SampledColour, 0u);

    // Column 611 is the field's last and 612 the first beyond it. The capture repacks rows of W
    // pixels into rows of 612, so a wrong stride or width would miss the first colour or pick up
    // the white.
    f.g.Data()[383 * W + 611] = 0x010203;
    f.g.Data()[383 * W + 612] = 0xFFFFFF;
    auto area = f.ren.CaptureSimulationArea();
    ASSERT_EQ(area->width, 612);
    ASSERT_EQ(area->height, 384);
    EXPECT_EQ(area->pixels[383 * 612 + 611], 0x010203u);

    // With no surface, each of these calls must return without touching Pixels, which is null.
    Renderer none;
    none.RenderFrame();
    none.DrawZoomWindow();
    none.DrawLine(0, 0, 100, 100, 255, 255, 255, 255);
    none.SampleColour(1, 1);
    EXPECT_EQ(none.SampledColour, 0u);
}

TEST(RendererFrame, PersistenceAndWarpKeepTheirOrder)
{
    Field f;
    f.ren.SetDisplayModes({ DISPLAY_PERS });
    // The frame copies the persistent picture over the surface before storing the result, so a
    // pixel written beforehand is lost. Writing it again and storing directly takes 1 off each
    // channel, 0x102030 becoming 0x0F1F2F, and the next frame fades it once more.
    f.g.Data()[10] = 0x102030;
    f.ren.RenderFrame();
    EXPECT_EQ(f.ren.PersistentImage[10], 0u) << "the stored frame starts from the (black) persistent picture";
    f.g.Data()[10] = 0x102030;
    f.ren.StorePersistence();
    EXPECT_EQ(f.ren.PersistentImage[10], 0x0F1F2Fu);
    f.g.Data()[10] = 0;
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(10, 0), 0x0F1F2Fu) << "the last frame is put back under the next";
    EXPECT_EQ(f.ren.PersistentImage[10], 0x0E1E2Eu);

    f.ren.SetDisplayModes({ DISPLAY_WARP });
    f.ren.RenderFrame();
    EXPECT_EQ(f.ren.Pixels, f.g.Data()) << "a warp frame points Pixels back at the surface";
}

TEST(RendererSigns, BoxPointerAndColours)
{
    struct Case
    {
        const char *text;
        int x, y, justification;
        uint32_t textColour;
        int pointerDy; // 0: none
    };
    // Heights 18 and 19 sit on either side of the switch in box placement. At 18 the box goes
    // below the sign, to y 22, and the pointer runs down; at 19 it goes above, to y 1, and the
    // pointer runs up.
    const Case cases[] = {
        { "plain", 100, 100, 0, 0xFFFFFF, -1 },
        { "{b|button}", 100, 18, 1, 0xD3D328, 1 },
        { "{c:123|save}", 100, 19, 2, 0x00BFFF, -1 },
        { "{t:5|thread}", 100, 100, 3, 0x00BFFF, 0 },
    };
    for (const Case &c : cases)
    {
        Field f;
        f.sim->signs.emplace_back(String(c.text), c.x, c.y, c.justification);
        const Sign &sign = f.sim->signs.back();
        String shown = DisplayText(sign, *f.sim);
        int x0, y0, w, h;
        ScreenBox(sign, shown, &x0, &y0, &w, &h);
        EXPECT_EQ(w, Graphics::TextWidth(shown) + 5);
        EXPECT_EQ(h, 15);
        EXPECT_EQ(y0, c.y > 18 ? c.y - 18 : c.y + 4);
        f.ren.RenderFrame();

        // The frame includes column x0 + w but ends at row y0 + h - 1, so the box is w + 1 pixels
        // wide and h high.
        EXPECT_EQ(f.At(x0, y0), 0xC0C0C0u) << c.text;
        EXPECT_EQ(f.At(x0 + w, y0 + h - 1), 0xC0C0C0u) << c.text;
        // The text's colour appears inside the box.
        bool found = false;
        for (int y = y0 + 1; y < y0 + h - 1; ++y)
            for (int x = x0 + 1; x < x0 + w; ++x)
                found |= f.At(x, y) == c.textColour;
        EXPECT_TRUE(found) << c.text;
        // Justification 0, 1 and 2 give a pointer step of 1, 0 and -1, so it leans right, stands
        // upright or leans left. Justification 3 has no pointer, and the anchor pixel stays black.
        int dx = 1 - c.justification;
        if (c.pointerDy)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(f.At(c.x + k * dx, c.y + k * c.pointerDy), 0xC0C0C0u) << c.text << " " << k;
        else
            EXPECT_EQ(f.At(c.x, c.y), 0u) << c.text;
    }

    // A sign whose pointer leaves the surface, and an empty sign, draw safely.
    Field f;
    f.sim->signs.emplace_back(String("edge"), 0, 423, 2);
    f.sim->signs.emplace_back(String("far"), INT_MIN, INT_MIN, 2);
    f.sim->signs.emplace_back(String("far"), INT_MAX, INT_MAX, 1);
    f.sim->signs.emplace_back(String("far"), INT_MAX, INT_MAX, 0);
    // A pointer starts on the anchor itself, so a black pixel at (50, 50) shows that the empty
    // sign drew none.
    f.sim->signs.emplace_back(String(""), 50, 50, 0);
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(50, 50), 0u);

    // A sign whose first code point is 0 (a save moved it off the field) is an empty sign: no box, no text.
    Field hidden;
    hidden.sim->signs.emplace_back(String({ 0, 'e', 'l', 'l', 'o' }), 100, 100, 0);
    hidden.ren.RenderFrame();
    EXPECT_TRUE(hidden.Lit().empty());
}

TEST(RendererZoom, MagnifiesWithAGridAndOutlinesTheSource)
{
    Field f;
    // The grey level is 1 + x + y, so a checked block reveals which source pixel filled it: column
    // 1, row 3 gives 5 and the last corner gives 63.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            f.g.Data()[(100 + y) * W + 100 + x] = 0x010101u * uint32_t(1 + x + y);
    f.ren.ZoomEnabled = true;
    f.ren.ZoomSourceX = 100;
    f.ren.ZoomSourceY = 100;
    f.ren.ZoomWindowX = 300;
    f.ren.ZoomWindowY = 50;
    f.ren.DrawZoomWindow();
    // Source pixel (j, i) fills the 7 x 7 block at (300 + 8j, 50 + 8i), with a black line after it.
    EXPECT_EQ(f.At(300, 50), 0x010101u);
    EXPECT_EQ(f.At(306, 56), 0x010101u);
    EXPECT_EQ(f.At(307, 50), 0u);
    EXPECT_EQ(f.At(308 + 6, 50 + 8 * 3), 0x010101u * 5);
    EXPECT_EQ(f.At(300 + 255, 50 + 255), 0u);
    EXPECT_EQ(f.At(300 + 8 * 31 + 6, 50 + 8 * 31 + 6), 0x010101u * 63);
    EXPECT_EQ(f.At(298, 48), 0xC0C0C0u);         // the outer frame
    EXPECT_EQ(f.At(299, 49), 0u);                // the inner black frame
    EXPECT_EQ(f.At(99, 99), 0xC0C0C0u);          // the source outline, not magnified
    EXPECT_EQ(f.At(132, 131), 0xC0C0C0u);
    EXPECT_EQ(f.At(100, 100), 0x010101u);        // the source itself untouched

    // Bounds no owner should pass read only the field and write only the surface.
    for (auto [sx, sy, wx, wy, size, factor] : std::vector<std::array<int, 6>> {
             { -50, -50, -100, -100, 32, 8 }, { 600, 370, 500, 300, 64, 8 }, { 0, 0, 0, 0, 1000000, 1000000 },
             { INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX }, { 10, 10, 10, 10, -5, 3 } })
    {
        // Every case sets all six bounds, so none inherits a value from the case before. The
        // million by million case would overflow an int if multiplied out unchecked.
        f.ren.ZoomSourceX = sx;
        f.ren.ZoomSourceY = sy;
        f.ren.ZoomWindowX = wx;
        f.ren.ZoomWindowY = wy;
        f.ren.ZoomSourceSize = size;
        f.ren.ZoomFactor = factor;
        f.ren.DrawZoomWindow();
    }
}

TEST(RendererPrimitives, BlobsAndTheSharedSurfaceOperations)
{
    Field f;
    // A blob lights the neighbours of its centre and leaves the centre pixel alone.
    f.ren.DrawBlob(50, 50, 255, 255, 255);
    EXPECT_EQ(f.At(50, 50), 0u);
    EXPECT_EQ(f.At(51, 50), 0x6F6F6Fu); // 255 * 112 >> 8
    EXPECT_EQ(f.At(51, 51), 0x3F3F3Fu); // 255 * 64 >> 8
    f.ren.DrawDarkBlob(60, 60);
    // 36 * 112 is 4032, and the shift leaves 15, so each channel is 0x0F.
    EXPECT_EQ(f.At(60, 61), uint32_t((36 * 112) >> 8) * 0x010101u);

    // The renderer's primitives are the surface's, on whatever Pixels point at.
    Graphics direct;
    direct.Clear();
    // The blobs drawn above must go first, because the comparison covers the whole surface.
    f.g.Clear();
    f.ren.DrawTextOutlined(20, 20, String("Text"), 255, 0, 0, 255);
    direct.DrawTextOutlined(20, 20, String("Text"), 255, 0, 0, 255);
    EXPECT_TRUE(std::equal(direct.Data(), direct.Data() + W * H, f.g.Data()));

    f.ren.ClearScreen();
    EXPECT_TRUE(f.Lit().empty());
}
