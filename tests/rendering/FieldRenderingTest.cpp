// Pixels of hand-filled fields: particles, walls, fire, air and the frame's layers.
#include "core/ImageBuffer.h"
#include "core/RandomGenerator.h"
#include "graphics/Graphics.h"
#include "rendering/HeatPalette.h"
#include "rendering/Renderer.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"
#include "sim/SimulationData.h"
#include "RenderField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// W and H span the whole picture, which reaches past the field's last pixel (611, 383). Loops over
// them therefore also see the margin, where drawing that spills over the field's edge shows up.
constexpr int W = Graphics::Width;
constexpr int H = Graphics::Height;

// Packs three neighbouring palette bytes into 0x00RRGGBB, the form in which the tests compare
// pixels: entry 0 holds 0x2B, 0x00, 0xFF and gives 0x2B00FF. The index is not checked, so callers
// must stay within 0 to 1023.
uint32_t PaletteColour(int index)
{
    return uint32_t(HeatPalette[size_t(index) * 3]) << 16 | uint32_t(HeatPalette[size_t(index) * 3 + 1]) << 8 |
           HeatPalette[size_t(index) * 3 + 2];
}

// Graphics functions of a test element: the mode and colour are the test's.
int blendHalf(const GraphicsContext *, Particle *, int, int, int *mode, int *a, int *r, int *g, int *b, int *, int *,
              int *, int *)
{
    *mode = PMODE_BLEND;
    *a = 128, *r = 200, *g = 100, *b = 0;
    // A nonzero result lets the pass keep the look in its cache, by element, and skip the call for
    // later particles. That fits here because mode and colour depend on nothing in the particle.
    return 1;
}
// Has the same colour and alpha as blendHalf, so any difference in the results comes from the
// pixel operation alone.
int addHalf(const GraphicsContext *, Particle *, int, int, int *mode, int *a, int *r, int *g, int *b, int *, int *,
            int *, int *)
{
    *mode = PMODE_ADD;
    *a = 128, *r = 200, *g = 100, *b = 0;
    return 1;
}
// Asks for two effects whose strength includes a random number, so drawing such a particle has to
// advance a generator.
int sparks(const GraphicsContext *, Particle *, int, int, int *mode, int *, int *, int *, int *, int *, int *, int *,
           int *)
{
    *mode = PMODE_SPARK | PMODE_FLARE;
    // Zero keeps the look out of the cache, so the function is asked again for the next particle.
    return 0;
}
// Adds its bit to the mode passed in instead of replacing it, so the particle keeps its ordinary
// pixel and gets a line as well.
int linked(const GraphicsContext *, Particle *, int, int, int *mode, int *, int *, int *, int *, int *, int *, int *,
           int *)
{
    *mode |= EFFECT_LINES;
    return 1;
}
// Lives longer than one test body, so a test that reads it must set it to 0 first.
int calls = 0;
int counted(const GraphicsContext *, Particle *, int, int, int *mode, int *, int *, int *, int *, int *, int *, int *,
            int *)
{
    ++calls;
    *mode = PMODE_GLOW;
    // After a nonzero result a cached look could stand in for a call, and the count would no
    // longer tell whether the function was asked.
    return 0;
}

using Field = RenderField;
}

// Checks both halves of a heat colour: the table's entries, then the mapping from a temperature to
// an entry.
TEST(HeatPaletteTest, RowsAndIndex)
{
    // Spot checks at fixed entries. Entry 25 lies halfway between entries 0 and 50, so its red has
    // to be their rounded mean: (43 + 0 + 1) / 2 = 22.
    for (auto [index, colour] : { std::pair { 0, 0x2B00FFu }, { 50, 0x00BDFDu }, { 100, 0x00FFCCu }, { 200, 0x03FF12u },
             { 300, 0x77FF00u }, { 400, 0xD8F700u }, { 500, 0xFFC000u }, { 600, 0xFF6500u }, { 700, 0xFF0E00u },
             { 800, 0xFF0030u }, { 900, 0xFF0081u }, { 1023, 0xFF00D4u } })
        EXPECT_EQ(PaletteColour(index), colour) << index;
    // Between the given rows the channels move monotonically.
    EXPECT_EQ(PaletteColour(25) >> 16, (0x2Bu + 0u + 1u) / 2);

    const float inf = std::numeric_limits<float>::infinity();
    // Temperatures beyond the table, infinities included, land on its ends, and no number gives 0.
    // Converting such values to an integer without a check would be undefined behaviour.
    for (auto [temp, index] : { std::pair { 0.0f, 0 }, { 273.15f, 50 }, { 1000.0f, 146 }, { 5000.0f, 387 },
             { 99999.0f, 1023 }, { 1e30f, 1023 }, { inf, 1023 }, { -inf, 0 }, { -50.0f, 0 },
             { std::nanf(""), 0 } })
        EXPECT_EQ(HeatIndex(temp), index) << temp;
}

// Each block takes a new Field, so that settings, pixels and replaced graphics functions do not
// carry over from one case to the next.
TEST(ParticleDrawing, DecorationBlendAndAdd)
{
    Field f;
    f.Plain(10, 10).dcolour = 0x80FF8000;
    f.Plain(12, 10).dcolour = 0xFF123456;
    f.Plain(14, 10).dcolour = 0x00FFFFFF;
    f.ren.RenderFrame();
    // Alpha 0x80 weighs the decoration with 129 and the element colour 0x204060 with 127, out of
    // 256: red (32 * 127 + 255 * 129) >> 8 = 144, green 96, blue 47, which is 0x90602F.
    EXPECT_EQ(f.At(10, 10), 0x90602Fu);
    EXPECT_EQ(f.At(12, 10), 0x123456u) << "an opaque decoration is the colour exactly";
    EXPECT_EQ(f.At(14, 10), 0x204060u) << "alpha 0 leaves the element colour";

    Field d;
    d.ren.Decorations = 0;
    d.Plain(10, 10).dcolour = 0xFF123456;
    d.ren.RenderFrame();
    EXPECT_EQ(d.At(10, 10), 0x204060u);

    Field n; // thumbnails without decorations keep only opaque near-black
    n.ren.NearBlackDecorationsOnly = true;
    // Alpha 250 and channels of 5 are the limits that still count as near-black, and the pixel
    // comes out as pure black. The next particle's red of 6 is one too many, so its decoration is
    // dropped although it is opaque.
    n.Plain(10, 10).dcolour = 0xFA050505;
    n.Plain(12, 10).dcolour = 0xFF060000;
    n.ren.RenderFrame();
    EXPECT_EQ(n.At(10, 10), 0u);
    EXPECT_EQ(n.At(12, 10), 0x204060u);

    Field b;
    b.sim->elements[PT_DUST].Graphics = &blendHalf;
    b.Add(10, 10, PT_DUST);
    // The frame draws onto what the picture already holds, so a value set beforehand serves as the
    // background.
    b.Pixel(10, 10) = 0x0000FF;
    b.sim->elements[PT_SAND].Graphics = &addHalf;
    b.Add(12, 10, PT_SAND).dcolour = 0;
    b.Pixel(12, 10) = 0x808080;
    b.ren.RenderFrame();
    // Blending at 128 keeps 127 of 256 parts of the background: red (200 * 128) >> 8 = 100, green
    // 50, blue (255 * 127) >> 8 = 126.
    EXPECT_EQ(b.At(10, 10), 0x64327Eu);
    // Adding weighs the background with 255 of 256: red (128 * 255 + 200 * 128) >> 8 = 227 and
    // green 177. Blue gets nothing added and still drops from 128 to 127.
    EXPECT_EQ(b.At(12, 10), 0xE3B17Fu);
}

TEST(ParticleDrawing, PositionsSkipsAndSearch)
{
    Field f;
    // A particle's pixel is its position plus 0.5, truncated: 611.4 gives 611, the last column,
    // while 611.5 gives 612 and is off the field.
    f.Plain(100, 100).x = 611.4f;
    f.Plain(100, 101).x = 611.5f;
    Particle &fighter = f.Add(200, 200, PT_FIGH);
    // A fighter's tmp picks its record. This one has none, so the particle must be passed over
    // before anything of it is drawn.
    fighter.tmp = 100;
    f.Plain(50, 50);
    f.ren.SearchedElement = PT_DUST;
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(611, 100), 0xFF0000u) << "found particles are red";
    EXPECT_EQ(f.At(611, 101), 0u);
    // Counted are the dust at column 611 and the one at (50, 50). The particle past the edge is
    // skipped before the count, and the fighter is another element.
    EXPECT_EQ(f.ren.SearchHits, 2);
    for (int y = 195; y <= 205; ++y)
        for (int x = 195; x <= 205; ++x)
            EXPECT_EQ(f.At(x, y), 0u) << "a fighter without a record is not drawn";
}

TEST(ParticleDrawing, StateFormsAndColourModes)
{
    Field f;
    // Earlier tests in the same process may have raised the counter.
    calls = 0;
    f.sim->elements[PT_LIQUID].Graphics = &counted;
    Particle &liquid = f.Add(20, 20, PT_LIQUID);
    // A liquid with a valid ctype starts with that element's colour but is drawn by its own type's
    // graphics function. The basic mode uses neither, so the first frame shows the liquid's own
    // colour.
    liquid.ctype = PT_WATR;
    f.ren.SetColourMode(COLOUR_BASC);
    f.ren.RenderFrame();
    EXPECT_EQ(calls, 0) << "the basic colour mode calls no graphics function";
    EXPECT_EQ(f.At(20, 20), f.sim->elements[PT_LIQUID].Colour & 0xFFFFFF);

    // Glow adds to the picture, so the pixel of the first frame has to go before the sum is
    // checked.
    f.g.Clear();
    f.ren.SetColourMode(COLOUR_DEFAULT);
    // Without this mode the render mask would turn the glow into a plain blend, and the factor
    // below would not fit.
    f.ren.AddRenderMode(RENDER_GLOW);
    f.ren.RenderFrame();
    EXPECT_EQ(calls, 1) << "the particle's own type's function, started with its ctype's colour";
    const unsigned water = f.sim->elements[PT_WATR].Colour;
    // The glow's centre is added to black at alpha 255 * 192 / 255 = 192, so a channel of 200
    // would give (200 * 192) >> 8 = 150.
    auto added = [](unsigned c) { return (c * 192) >> 8; };
    EXPECT_EQ(f.At(20, 20), added((water >> 16) & 0xFF) << 16 | added((water >> 8) & 0xFF) << 8 | added(water & 0xFF));
}

// Odd temperatures must not index outside the palette: no number and negative infinity take the
// first entry and 1e30 the last, while 273.15 shows that an ordinary value is still mapped in
// between.
TEST(ParticleDrawing, HeatColoursOfAnyTemperature)
{
    Field f;
    f.Plain(10, 10).temp = std::nanf("");
    f.Plain(12, 10).temp = 1e30f;
    f.Plain(14, 10).temp = -std::numeric_limits<float>::infinity();
    f.Plain(16, 10).temp = 273.15f;
    f.ren.SetColourMode(COLOUR_HEAT);
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(10, 10), PaletteColour(0));
    EXPECT_EQ(f.At(12, 10), PaletteColour(1023));
    EXPECT_EQ(f.At(14, 10), PaletteColour(0));
    EXPECT_EQ(f.At(16, 10), PaletteColour(50));

    Field g; // the gradient and life modes take any value too
    g.Plain(10, 10).temp = std::nanf("");
    g.Plain(12, 10).temp = 1e30f;
    g.Plain(14, 10).life = 1 << 30;
    // The life mode has to come last, since the check below reads the picture its frame leaves.
    // The gradient frame is there only to run with these values.
    for (uint32_t mode : { COLOUR_GRAD, COLOUR_LIFE })
    {
        g.ren.SetColourMode(mode);
        g.ren.RenderFrame();
    }
    // life 2^30: sqrt 32768, grey sin(13107.2) * 100 + 128
    EXPECT_EQ(g.At(14, 10) & 0xFF, unsigned(int(std::sin(double(32768.0f * 0.4f)) * 100 + 128)));
}

// The hot glow of a metal near its melting point is added to its colour and each sum truncated: the
// negative blue term darkens by a whole step (METL 0x404060 at 1000 K: blue 96 - 62.7 gives 33).
TEST(ParticleDrawing, HotGlowTruncatesEachSum)
{
    struct Case
    {
        float temp;
        uint32_t pixel;
    };
    // In the two hotter cases the red sum reaches 255, where the channel is held. Green and blue
    // show that the glow still changes between them.
    for (const Case &c : { Case { 1000.0f, 0xE15021 }, Case { 1250.0f, 0xFF5B3F }, Case { 1300.0f, 0xFF5744 } })
    {
        Field f;
        f.Add(100, 100, PT_METL).temp = c.temp;
        f.ren.RenderFrame();
        EXPECT_EQ(f.At(100, 100), c.pixel) << c.temp;
    }
}

// Seeds, copies the generators' states, draws one frame and compares. If drawing took numbers from
// the field's generators, merely showing a frame would change how the simulation goes on.
TEST(ParticleDrawing, DrawsFromItsOwnGenerator)
{
    Field f;
    f.sim->elements[PT_DUST].Graphics = &sparks;
    // Life 30 gives each spark a strength of 30 * 4 plus 0 to 19, which shrinks by a third per
    // pixel: 120 is still about 4.7 after eight steps.
    for (int x = 20; x < 40; ++x)
        f.Add(x, 30, PT_DUST).life = 30;
    f.ren.AddRenderMode(RENDER_EFFE);
    // Neither the field's generators nor the thread's shared ones move.
    f.sim->Seed(77);
    SeedRandomSources(77);
    // These are copies, taken after seeding and before the frame, so that even a single number
    // drawn shows as a changed state.
    const RandomGenerator field = f.sim->rng, side = f.sim->sideRng, shared = RandomSource(),
                          startup = StartupRandom(), own = f.ren.rng;
    f.ren.RenderFrame();
    EXPECT_EQ(f.sim->rng.s0, field.s0);
    EXPECT_EQ(f.sim->rng.s1, field.s1);
    EXPECT_EQ(f.sim->sideRng.s0, side.s0);
    EXPECT_EQ(RandomSource().s0, shared.s0);
    EXPECT_EQ(StartupRandom().s0, startup.s0);
    EXPECT_NE(f.ren.rng.s0, own.s0);
    // Eight pixels down the spark of life 30 still adds at alpha 4 at least (a flare's faint tail may take one
    // step back off each channel).
    EXPECT_NE(f.At(30, 38), 0u) << "the sparks reach out";
}

TEST(ParticleDrawing, SoapLinksOnlyIntoTheArray)
{
    Field f;
    f.sim->elements[PT_SOAP].Graphics = &linked;
    // The link is an index into the particles, and none of these values is one: two are negative,
    // two too large. Read as unsigned, -1 becomes 4294967295, so one comparison with the array's
    // length refuses both kinds.
    for (int tmp : { -1, -235008, 235008, 1 << 30 })
    {
        Particle &soap = f.Add(50, 50, PT_SOAP);
        // Both low bits of ctype must be set before the link is looked at. With another value the
        // loop would pass without ever reaching the index check.
        soap.ctype = 3;
        soap.tmp = tmp;
        f.ren.RenderFrame(); // no line, no read outside the particles
        // Removed before the next round, so that each frame holds a single soap. Its index is its
        // distance from the start of the array.
        f.sim->KillPart(int(&soap - f.sim->parts));
    }
    Particle &a = f.Add(50, 50, PT_SOAP);
    Particle &b = f.Add(60, 50, PT_SOAP);
    a.ctype = 3;
    a.tmp = int(&b - f.sim->parts);
    // Wipes what the earlier frames drew, so that the pixel halfway between the two soaps can only
    // be lit by the line.
    f.g.Clear();
    f.ren.RenderFrame();
    EXPECT_NE(f.At(55, 50), 0u) << "a linked pair is joined";
}

TEST(WallDrawing, EachStyleAtOneCell)
{
    struct Case
    {
        int wall;
        bool powered;
        const char *rows[4]; // W wall colour, G glow, D dark, g grey, e E-hole, . untouched
    };
    // String r of a case is pixel row r of the 4 by 4 cell. The WL_GRVTY rows form a diagonal:
    // wall colour where column equals row, glow colour one to the right, wrapping round to column
    // 0 in the last row.
    const Case cases[] = {
        { WL_DTECT, false, { "W.W.", "....", ".W.W", "...." } },
        { WL_LIQD, false, { "W.W.", "....", "W.W.", "...." } },
        { WL_WALL, false, { "WWWW", "WWWW", "WWWW", "WWWW" } },
        { WL_GRVTY, false, { "WGDD", "DWGD", "DDWG", "GDDW" } },
        { WL_CNDTW, false, { "WgWg", "gggg", "WgWg", "gggg" } },
        { WL_EWALL, false, { "WWWW", "W.W.", "WWWW", "W.W." } },
        { WL_EWALL, true, { "....", ".W.W", "....", ".W.W" } },
        { WL_STASIS, false, { "....", ".W.W", "....", ".W.W" } },
        { WL_EHOLE, false, { "e.e.", "....", "e.e.", "...." } },
        { WL_EHOLE, true, { "eeee", "eeee", "eeee", "eeee" } },
    };
    for (const Case &c : cases)
    {
        Field f;
        f.Wall(10, 10, c.wall, c.powered);
        // Draws the walls alone. In a whole frame the fire layer could add glow on top, and the
        // exact colours would not hold.
        f.ren.DrawWalls();
        const WallType &type = f.sim->wallTypes[size_t(c.wall)];
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
            {
                // Stays 0 for a dot: the picture starts black, so 0 means that the wall left the
                // pixel alone.
                uint32_t expected = 0;
                switch (c.rows[r][col])
                {
                case 'W': expected = uint32_t(type.colour); break;
                case 'G': expected = uint32_t(type.glowColour); break;
                case 'D': expected = 0x202020; break;
                case 'g': expected = 0x808080; break;
                case 'e': expected = 0x242424; break;
                default: break;
                }
                // A cell is 4 pixels wide and high, so cell (10, 10) begins at pixel (40, 40).
                EXPECT_EQ(f.At(40 + col, 40 + r), expected) << "wall " << c.wall << " at " << col << "," << r;
            }
    }
}

TEST(WallDrawing, SearchDimsWallsButNotTheEHoleOrGlow)
{
    Field f;
    f.Wall(10, 10, WL_WALL);
    f.Wall(12, 10, WL_EHOLE, true);
    f.Wall(14, 10, WL_CNDTR, true);
    f.ren.SearchedElement = PT_DUST;
    f.ren.DrawWalls();
    // The wall's grey 0x80 is divided by ten during a search: 128 / 10 = 12 = 0x0C.
    EXPECT_EQ(f.At(40, 40), 0x0C0C0Cu);
    EXPECT_EQ(f.At(48, 40), 0x242424u);
    // The glow colour 0x101010 enters the fire maps undimmed, fire modes or not.
    Field g;
    g.Wall(14, 10, WL_CNDTR, true);
    g.ren.RemoveRenderMode(RENDER_FIRE);
    g.ren.RemoveRenderMode(RENDER_FAINT_FIRE);
    g.ren.DrawWalls();
    EXPECT_EQ(g.ren.FireRed[10][14], 15);
    EXPECT_EQ(g.ren.FireBlue[10][14], 15);
}

TEST(WallDrawing, Streamlines)
{
    Field still;
    still.Wall(10, 10, WL_STRM);
    still.ren.RenderFrame();
    // Still air: the glyph, and one pixel brightened to at least 254 (255 where the glyph lit it).
    for (int shift : { 0, 8, 16 })
        EXPECT_GE((still.At(42, 42) >> shift) & 0xFF, 254u);
    EXPECT_NE(still.At(40, 40) | still.At(41, 40) | still.At(40, 41), 0u);

    Field wind;
    // Cell 140 begins at pixel 560, so the streamline starts at its middle, (562, 42), with about
    // 50 pixels left to the field's edge.
    wind.Wall(140, 10, WL_STRM);
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
            wind.sim->velocityX[cy][cx] = 4.0f;
    wind.ren.RenderFrame();
    // White added to black at alpha 64 gives (255 * 64) >> 8 = 63 = 0x3F.
    EXPECT_EQ(wind.At(562, 42), 0x3F3F3Fu) << "the path starts brightened by 64";
    EXPECT_NE(wind.At(611, 42), 0u) << "and runs with the wind to the edge";
    for (int x = 612; x < W; ++x)
        EXPECT_EQ(wind.At(x, 42), 0u) << "but not past it";
}

TEST(WallIcons, Icons)
{
    // -1 and the count are the nearest numbers outside the table on either side. They must give no
    // icon instead of being used as an index.
    EXPECT_EQ(Renderer::MakeWallIcon(-1, 26, 14), nullptr);
    EXPECT_EQ(Renderer::MakeWallIcon(WALL_TYPE_COUNT, 26, 14), nullptr);

    auto erase = Renderer::MakeWallIcon(WL_ERASE, 26, 14);
    ASSERT_TRUE(erase);
    // Lists each row that holds a pixel of the cross once: the break after the first hit keeps
    // duplicates out, so the result compares with a plain list of rows.
    auto redRows = [](const ImageBuffer &icon) {
        std::vector<int> rows;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                if (icon.pixels[y * icon.width + x] == 0xFE0000)
                {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    EXPECT_EQ(redRows(*erase), (std::vector<int> { 3, 4, 5, 6, 7, 8, 9, 10 }));
    // Columns 9 and 16 mirror each other in a width of 26, as 25 - 16 = 9. Rows 3 to 10 are
    // centred in the height of 14 in the same way.
    EXPECT_EQ(erase->pixels[3 * 26 + 9], 0xFE0000u);
    EXPECT_EQ(erase->pixels[3 * 26 + 16], 0xFE0000u);
    EXPECT_EQ(redRows(*Renderer::MakeWallIcon(WL_ERASE, 10, 14)), (std::vector<int> {})) << "too narrow for a cross";

    auto wall = Renderer::MakeWallIcon(WL_WALL, 26, 14);
    // A grey of 0x80 becomes 128 * 255 / 256 = 127 = 0x7F. By the same factor 0xFF becomes 0xFE,
    // hence the red of the cross above.
    EXPECT_EQ(wall->pixels[0], 0x7F7F7Fu) << "colours scaled by 255 / 256";
    EXPECT_EQ(Renderer::MakeWallIcon(WL_CNDTW, 4, 4)->pixels[1], 0x7F7F7Fu);
    EXPECT_TRUE(Renderer::MakeWallIcon(WL_STRM, 3, 2)) << "writes outside a small icon are skipped";
}

// The wall table hands its icons to the renderer's maker, which a renderer registers when it is made:
// no static initialiser, which would not run where nothing pulls the walls' object file in.
TEST(WallIcons, EveryRendererRegistersTheMaker)
{
    auto sim = std::make_unique<Simulation>();
    // The maker is shared by the whole program, and a renderer of an earlier test may have set it.
    // Without the reset the next check would depend on the order of the tests.
    SetWallIconGenerator(nullptr);
    EXPECT_EQ(sim->wallTypes[WL_FAN].iconGenerator(WL_FAN, 26, 14), nullptr) << "no maker yet: no icon";
    {
        // The renderer lives for this block only and the icon is asked for afterwards: the
        // registration has to outlast the object that made it.
        Renderer ren(sim.get());
    }
    std::unique_ptr<ImageBuffer> fromTable = sim->wallTypes[WL_FAN].iconGenerator(WL_FAN, 26, 14);
    ASSERT_TRUE(fromTable);
    EXPECT_EQ(fromTable->width, 26);
    EXPECT_EQ(fromTable->pixels[0], 0x7F7FFEu);
}

TEST(FireDrawing, GlowFadeAndKernel)
{
    Field f;
    // A cell fades to (8 * itself + its eight neighbours) / 16 - 4, and sums below 64 go to 0. So
    // 10 leaves 80 / 16 - 4 = 1, and 8 leaves 64 / 16 - 4 = 0.
    f.ren.FireRed[10][20] = 10; // weighted sum 80: one step left
    f.ren.FireGreen[10][20] = 8; // 64: gone
    f.ren.FireBlue[0][0] = 255;  // a corner cell draws only what lies on the surface
    f.ren.RenderFire();
    EXPECT_EQ(f.ren.FireRed[10][20], 1);
    EXPECT_EQ(f.ren.FireGreen[10][20], 0);
    EXPECT_EQ(f.ren.FireRed[10][21], 0);
    // The kernel begins 4 pixels above and to the left of its cell, so pixel (0, 0) takes weight
    // [4][4], and the rows and columns before it would lie outside the picture.
    EXPECT_EQ(f.At(0, 0), unsigned((255 * f.ren.FireKernel[4][4]) >> 8));
    // Cell (20, 10) glows around its top-left pixel (80, 40): kernel row 5, column 5 is (81, 41).
    EXPECT_EQ(f.At(81, 41) >> 16, unsigned((10 * f.ren.FireKernel[5][5]) >> 8));

    Field none;
    none.ren.BuildFireKernel(4, 0.0f);
    none.ren.FireRed[10][20] = 200;
    none.ren.RenderFire();
    EXPECT_EQ(none.At(81, 41), 0u) << "no glow";
    // But the maps fade, in place: the cells above and to the left took 8, 9, 9 and 9 from this one first.
    EXPECT_EQ(none.ren.FireRed[10][20], (8 * 200 + 8 + 9 + 9 + 9) / 16 - 4);

    Field off; // without fire modes the maps neither glow nor fade
    off.ren.SetRenderModes({ RENDER_BASC });
    off.ren.FireRed[10][20] = 200;
    off.ren.RenderFire();
    EXPECT_EQ(off.ren.FireRed[10][20], 200);
    EXPECT_EQ(off.At(81, 41), 0u);

    Field wild; // a script's kernel of any intensity stays within the channels
    // No result is compared: the loop only has to get through building and drawing with
    // intensities that fit no integer. The map is refilled each round because drawing fades it.
    for (float intensity : { 1e30f, -1e30f, std::nanf("") })
    {
        wild.ren.BuildFireKernel(4, intensity);
        wild.ren.FireRed[10][20] = 200;
        wild.ren.RenderFire();
    }
}

TEST(FireDrawing, ParticlesFeedTheMaps)
{
    Field f;
    Particle &fire = f.Add(41, 41, PT_FIRE);
    fire.life = 100;
    // Called without the fire step, which would fade the maps before they are read. Pixel 41 lies
    // in cell 41 / 4 = 10.
    f.ren.RenderParticles();
    EXPECT_TRUE(f.ren.FireRed[10][10] || f.ren.FireGreen[10][10] || f.ren.FireBlue[10][10]);
}

TEST(FrameLayers, Persistence)
{
    Field f;
    f.ren.SetDisplayModes({ DISPLAY_PERS });
    Particle &p = f.Plain(30, 30, 0xC86400);
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(30, 30), 0xC86400u);
    // Once the particle is gone, the pixel can only come from the stored picture.
    f.sim->KillPart(int(&p - f.sim->parts));
    // From 0xC86400 red goes 200, 199, 198 and green 100, 99, 98, while blue stays at 0 instead of
    // wrapping round.
    for (uint32_t expected : { 0xC76300u, 0xC66200u })
    {
        f.ren.RenderFrame();
        EXPECT_EQ(f.At(30, 30), expected) << "the trail loses a step per frame";
    }
}

TEST(FrameLayers, AirDisplays)
{
    Field f;
    // The indices are row, then column, so cell [1][2] begins at pixel (8, 4). The four values
    // cover a middle strength, one past full red, full blue and no number, which has to draw
    // black.
    f.sim->pressure[1][1] = 4.0f;
    f.sim->pressure[1][2] = 9.0f;
    f.sim->pressure[1][3] = -8.0f;
    f.sim->pressure[1][4] = std::nanf("");
    f.ren.SetDisplayModes({ DISPLAY_AIRP });
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(4, 4), 0x7F0000u);
    EXPECT_EQ(f.At(7, 7), 0x7F0000u);
    EXPECT_EQ(f.At(8, 4), 0xFF0000u);
    EXPECT_EQ(f.At(12, 4), 0x0000FFu);
    EXPECT_EQ(f.At(16, 4), 0u);

    Field heat;
    heat.sim->ambientHeatEnabled = 0;
    heat.Pixel(4, 4) = 0x123456;
    heat.ren.SetDisplayModes({ DISPLAY_AIRH });
    heat.ren.RenderFrame();
    EXPECT_EQ(heat.At(4, 4), 0x123456u) << "no air heat layer while air heat is off";
    heat.sim->ambientHeatEnabled = 1;
    heat.sim->ambientHeat[1][1] = std::nanf("");
    heat.ren.RenderFrame();
    // No number takes palette entry 0, 0x2B00FF, shown here at 0.7 of its strength: red 30 and
    // blue 178, both truncated.
    EXPECT_EQ(heat.At(4, 4), unsigned(int(0x2B * 0.7f)) << 16 | unsigned(int(0xFF * 0.7f)));
}

// Each gravity layer checks its own display flag: a caller other than the frame (a script, the game
// screen's own order of layers) gets nothing while the flag is off.
TEST(FrameLayers, GravityLayersFollowTheirFlags)
{
    Field f;
    ASSERT_TRUE(f.sim->gravityX && f.sim->gravity && f.sim->gravity->gravityMask);
    f.sim->gravityX[10 * CELL_COLUMNS + 10] = 4.0f;
    f.sim->gravity->gravityMask[20 * CELL_COLUMNS + 20] = 0xFFFFFFFFu;
    // An even middle grey lets the count below notice pixels that get lighter as well as ones that
    // get darker.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            f.Pixel(x, y) = 0x404040;
    auto changed = [&f] {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += f.At(x, y) != 0x404040u;
        return n;
    };
    struct Case
    {
        const char *what;
        // The pointers to members let one loop body drive both layers: with the flag off nothing
        // may change, with it on something must.
        bool Renderer::*flag;
        void (Renderer::*draw)();
    };
    for (const Case &c : { Case { "field lines", &Renderer::ShowGravityField, &Renderer::DrawGravityField },
             Case { "zones", &Renderer::ShowGravityZones, &Renderer::DrawGravityZones } })
    {
        // Both flags are off at the start of each case, so the other layer's flag cannot account
        // for a change.
        f.ren.ShowGravityField = f.ren.ShowGravityZones = false;
        (f.ren.*c.draw)();
        EXPECT_EQ(changed(), 0) << c.what << " drawn with the flag off";
        f.ren.*c.flag = true;
        (f.ren.*c.draw)();
        EXPECT_GT(changed(), 0) << c.what << " not drawn with the flag on";
        // Puts the grey back, or the next layer would start with the pixels this one changed.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                f.Pixel(x, y) = 0x404040;
    }
}

TEST(FrameLayers, FlashAndLensing)
{
    Field f;
    f.sim->empFlash = 41;
    f.ren.DrawFlash();
    // On black, the tint (100, 160, 255) at alpha 92 leaves 35, 57 and 91.
    EXPECT_EQ(f.At(0, 0), unsigned((100 * 92) >> 8) << 16 | unsigned((160 * 92) >> 8) << 8 | unsigned((255 * 92) >> 8));
    EXPECT_EQ(f.At(612, 0), 0u) << "only the field is tinted";
    Field one;
    one.sim->empFlash = 1;
    one.ren.DrawFlash();
    // Only blue survives so low an alpha: (255 * 2) >> 8 = 1, while (101 * 2) >> 8 is already 0.
    EXPECT_EQ(one.At(5, 5), 0x000001u) << "alpha 2 of (2, 101, 255)";

    Field lens; // no gravity: the warp picture is added pixel for pixel
    lens.ren.SetDisplayModes({ DISPLAY_WARP });
    lens.Plain(30, 30, 0x102030);
    lens.Pixel(30, 30) = 0x010101;
    lens.ren.RenderFrame();
    EXPECT_EQ(lens.At(30, 30), 0x112131u);
}

// Fills the field up to its last row and column, then draws each preset over a picture whose
// margin is marked. A changed marker means that something was drawn further out than the fire glow
// reaches.
TEST(FrameLayers, EveryPresetStaysNearTheField)
{
    Field f;
    const int types[] = { PT_DUST, PT_WATR, PT_FIRE, PT_PLSM, PT_LAVA, PT_SAND };
    int n = 0;
    for (int y = 0; y < YRES; y += 7)
        for (int x = 0; x < XRES; x += 5)
        {
            f.Add(x, y, types[n % 6]).temp = float(n * 37 % 9000);
            ++n;
        }
    for (auto [x, y] : { std::pair { 611, 383 }, { 0, 383 }, { 611, 0 }, { 610, 382 } })
        f.sim->CreatePart(-1, x, y, PT_PLSM);
    for (int cx = 0; cx < CELL_COLUMNS; cx += 3)
        f.Wall(cx, CELL_ROWS - 1, WL_WALL + cx % 4, true), f.Wall(CELL_COLUMNS - 1, cx % CELL_ROWS, WL_GRVTY, true);
    f.sim->pressure[95][152] = 3.0f;
    f.sim->empFlash = 30;
    f.ren.ShowGravityField = true;
    f.ren.ShowGravityZones = true;
    for (int preset = 0; preset < Renderer::PresetCount; ++preset)
    {
        const RenderPreset &p = f.ren.Presets[preset];
        f.ren.SetRenderModes(p.RenderModes);
        f.ren.SetDisplayModes(p.DisplayModes);
        f.ren.SetColourMode(p.ColourMode);
        // The 12 by 12 glow of the last cell begins 4 pixels before it and ends at column 608 - 4
        // + 11 = 615 and row 380 - 4 + 11 = 387, so the markers begin just beyond.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                f.Pixel(x, y) = (x > 616 || y > 388) ? 0xABCDEF : 0;
        // Several frames, so that what one leaves behind, the trail and the fire maps, enters the
        // next.
        for (int frame = 0; frame < 3; ++frame)
            f.ren.RenderFrame();
        bool persistent = f.ren.DisplayMask & DISPLAY_PERS;
        int changed = 0;
        // With persistence a frame begins with the stored rows at their full width, so the markers
        // to the right of the field are lost. The rows below are not stored, and their markers
        // must still be there.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((y > 388 || (x > 616 && !persistent)) && f.At(x, y) != 0xABCDEF)
                    ++changed;
        EXPECT_EQ(changed, 0) << p.Name.ToUtf8();
    }
}


TEST(ParticleDrawing, StickFigures)
{
    Field f;
    Particle &head = f.Add(100, 100, PT_STKM);
    f.sim->player.element = PT_WATR;
    f.sim->player.rocketBoots = 1;
    f.sim->player.command = 1;
    for (int k = 0; k < 4; ++k) // knees straight below, the first foot to the left, the second to the right
    {
        // Each joint has four floats, the first two being its position: joints 0 and 2 are the
        // knees at (100, 107), joints 1 and 3 the feet at (97, 112) and (103, 112).
        f.sim->player.legs[k * 4] = k == 1 ? 97.0f : (k == 3 ? 103.0f : 100.0f);
        f.sim->player.legs[k * 4 + 1] = float(k % 2 ? 112 : 107);
    }
    head.life = 7;
    f.ren.MouseX = 101;
    f.ren.MouseY = 99;
    f.ren.RenderFrame();
    EXPECT_EQ(f.At(98, 98), f.sim->elements[PT_WATR].Colour & 0xFFFFFF) << "the head in the carried element's colour";
    EXPECT_EQ(f.At(102, 102), f.sim->elements[PT_WATR].Colour & 0xFFFFFF);
    EXPECT_EQ(f.At(100, 99), 0u) << "the head is an outline (its spawn point lies under its centre)";
    EXPECT_EQ(f.At(100, 105), 0xFFFFFFu) << "white legs";
    EXPECT_EQ(f.At(97, 112), 0x00FF00u) << "the first foot's boot fires while going left";
    EXPECT_EQ(f.At(103, 112), 0xFF0000u) << "the second one does not";
    int label = 0;
    // Counts white pixels above the head instead of comparing digits, so the check does not hang
    // on the shapes of the font.
    for (int y = 85; y < 97; ++y)
        for (int x = 85; x < 105; ++x)
            label += f.At(x, y) == 0xFFFFFF;
    EXPECT_GT(label, 5) << "the health label above the figure under the mouse";

    Field fan;
    fan.Add(100, 100, PT_STKM2);
    fan.sim->player2.fan = 1;
    fan.ren.RenderFrame();
    EXPECT_EQ(fan.At(98, 98), 0x8080FFu);
}
