#include "core/ImageBuffer.h"
#include "core/String.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
constexpr int W = Graphics::Width;

// The offset of a fully covered pixel of a glyph: a place where drawing shows the exact colour.
std::pair<int, int> SolidPixel(char32_t c)
{
    const unsigned char *glyph = font::Glyph(c);
    for (int k = 0; k < glyph[0] * 12; ++k)
        if (font::Level(glyph, k) == 3)
            return { k % glyph[0], k / glyph[0] - font::TopRows };
    ADD_FAILURE() << "no solid pixel";
    return { 0, 0 };
}

struct Surface
{
    Graphics g;
    explicit Surface(uint32_t fill = 0) { std::fill(g.Data(), g.Data() + W * Graphics::Height, fill); }
    uint32_t At(int x, int y) const { return g.Data()[y * W + x]; }
    size_t Changed(uint32_t fill) const
    {
        size_t n = 0;
        for (int k = 0; k < W * Graphics::Height; ++k)
            n += g.Data()[k] != fill;
        return n;
    }
};

String Text(std::initializer_list<char32_t> units)
{
    return String(units);
}
}

TEST(FontTables, LayoutAndFixedWidths)
{
    EXPECT_EQ(GlyphRanges[3].first, 0u);
    EXPECT_EQ(GlyphRanges[3].last, 0u);
    // Each glyph is its width byte and 3 bytes per column, one after the other, filling the table.
    for (int k = 0; k < 257; ++k)
    {
        size_t end = k + 1 < 257 ? GlyphOffsets[k + 1] : sizeof GlyphBitmaps;
        EXPECT_EQ(GlyphOffsets[k] + 1u + 3u * GlyphBitmaps[GlyphOffsets[k]], end) << k;
    }
    for (char32_t c = 0; c <= 32; ++c)
        EXPECT_EQ(Graphics::CharWidth(c), 5) << unsigned(c);
    const std::pair<char32_t, int> fixed[] = { { U'|', 2 }, { U'M', 8 }, { U'W', 8 }, { U'!', 3 }, { U'A', 6 },
        { U'a', 5 }, { U'i', 4 }, { 0xFFFD, 10 }, { 0x100, 10 }, { 0x1F600, 10 }, { 0xE008, 10 } };
    for (auto [c, w] : fixed)
        EXPECT_EQ(Graphics::CharWidth(c), w) << unsigned(c);
    for (char32_t c = 33; c < 127; ++c)
    {
        EXPECT_GE(Graphics::CharWidth(c), 2);
        EXPECT_LE(Graphics::CharWidth(c), 8);
    }
    for (char32_t c = 0xE000; c < 0xE080; ++c)
    {
        EXPECT_GE(Graphics::CharWidth(c), 3);
        EXPECT_LE(Graphics::CharWidth(c), 12);
    }
}

// The outline font descends below the cell's two rows under the baseline; what it draws there must land
// on the cell's lowest rows, not vanish (the underscore once came out blank).
TEST(FontTables, PrintableGlyphsKeepTheirInkInsideTheCell)
{
    auto inkRows = [](char32_t c) {
        const unsigned char *glyph = font::Glyph(c);
        std::set<int> rows;
        for (int k = 0; k < glyph[0] * font::CellRows; ++k)
            if (font::Level(glyph, k) > 0)
                rows.insert(k / glyph[0]);
        return rows;
    };
    for (char32_t c = 33; c < 127; ++c)
        EXPECT_FALSE(inkRows(c).empty()) << "'" << char(c) << "' is blank";
    EXPECT_TRUE(inkRows(U' ').empty());

    const std::set<int> underscore = inkRows(U'_');
    ASSERT_FALSE(underscore.empty());
    EXPECT_GE(*underscore.begin(), 10) << "the underscore lies below the baseline";
    for (char32_t c : { U'_', U'g', U'j', U'p', U'q', U'y', U'|' })
        EXPECT_EQ(inkRows(c).count(font::CellRows - 1), 1u) << "'" << char(c) << "' reaches the lowest row";

    // Drawn at (20, 30), that lowest row is y + 9, between the glyphs around it.
    Surface s;
    s.g.DrawText(20, 30, String("a_b"), 255, 255, 255, 255);
    const int x = 20 + Graphics::CharWidth('a');
    int lit = 0;
    for (int col = x; col < x + Graphics::CharWidth('_'); ++col)
        lit += s.At(col, 39) == 0xFFFFFFu;
    EXPECT_GE(lit, 2);
}

TEST(TextMetrics, SingleLine)
{
    struct Case
    {
        String text;
        int width;
    };
    const Case cases[] = {
        { String("A"), 5 },
        { String(), -1 },
        { Text({ 0x0F, 'd', 'e', 'f', 'A' }), 5 },
        { Text({ 0x08, 'r', 'A', 'A' }), 11 },
        { Text({ 'A', 0x0A, 'A' }), 16 },  // a line feed is a 5-pixel glyph here
        { Text({ 'A', 0x01, 0x0E }), 15 },
        { Text({ 0xE008 }), 9 },           // a glyph, not the 0x08 form
        { Text({ 'A', 0x08 }), 5 },        // a form cut short ends the text
        { Text({ 'A', 0x0F, 1, 0, 3, 'A' }), 5 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Graphics::TextWidth(c.text), c.width) << c.text.size();

    EXPECT_EQ(Graphics::TextWidthOfFirst(String("AaA"), 2), 10);
    EXPECT_EQ(Graphics::TextWidthOfFirst(Text({ 0x08, 'r', 'A', 'a' }), 1), 5);
    EXPECT_EQ(Graphics::TextWidthOfFirst(String("AaA"), 0), -1);
    EXPECT_EQ(Graphics::TextWidthOfFirst(String("AA"), 1000), 11) << "stops at the end of the text";

    const String ab("ab");
    EXPECT_EQ(Graphics::CharIndexAtPosition(ab, 0), 0);
    EXPECT_EQ(Graphics::CharIndexAtPosition(ab, 3), 1);
    EXPECT_EQ(Graphics::CharIndexAtPosition(ab, 100), 2);
    EXPECT_EQ(Graphics::CharIndexAtPosition(Text({ 0x0F, 1, 2, 3, 'a', 'b' }), 3), 1) << "forms are not counted";
}

TEST(TextMetrics, MultiLine)
{
    int w = 0, h = 0;
    Graphics::TextSize(String("A"), w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(6, 10));
    Graphics::TextSize(Text({ 'A', 0x0A, 'A', 'A' }), w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(12, 22));
    Graphics::TextSize(String(), w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(0, 10));
    Graphics::TextSize(Text({ 0xE008, 0x01 }), w, h);
    EXPECT_EQ(w, 15);

    // "ab\ncd": a point right of the first line's end gives the start of the second line.
    const String lines = Text({ 'a', 'b', 0x0A, 'c', 'd' });
    EXPECT_EQ(Graphics::CharIndexAtPosition(lines, 0, 0), 0);
    EXPECT_EQ(Graphics::CharIndexAtPosition(lines, 100, 0), 3);
    EXPECT_EQ(Graphics::CharIndexAtPosition(lines, 3, 12), 4);
    EXPECT_EQ(Graphics::CharIndexAtPosition(lines, 100, 100), 5);
    EXPECT_EQ(Graphics::CharIndexAtPosition(Text({ 0x08, 'r', 'a', 'b' }), 100, 0), 4) << "a letter form counts 2";

    int x = 0, y = 0;
    EXPECT_EQ(Graphics::PositionAtCharIndex(lines, 4, x, y), 2);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(Graphics::CharWidth('c'), 12));
    EXPECT_EQ(Graphics::PositionAtCharIndex(Text({ 0x0F, 1, 2, 3, 'a' }), 5, x, y), 1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(Graphics::PositionAtCharIndex(String("ab"), 100, x, y), 1);
    EXPECT_EQ(x, Graphics::CharWidth('a') + Graphics::CharWidth('b')) << "stops at the end of the text";
}

TEST(TextMetrics, Wrapped)
{
    EXPECT_EQ(Graphics::WrappedTextHeight(String("AAAA"), 13), 24);
    EXPECT_EQ(Graphics::WrappedTextHeight(String("AAAA"), 12), 48);
    EXPECT_EQ(Graphics::WrappedTextHeight(String(), 100), 12);
    EXPECT_EQ(Graphics::WrappedTextHeight(Text({ 'A', 0x0A, 'A' }), 100), 24);
    EXPECT_EQ(Graphics::WrappedTextHeight(Text({ 'A', 0x08 }), 1), 24) << "a form cut short ends the walk";

    int x = 0, y = 0;
    // The glyph that reaches the width starts the next line empty.
    Graphics::WrappedPositionOfIndex(String("AAAA"), 3, 13, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, 12));
    Graphics::WrappedPositionOfIndex(String("AAAA"), 4, 13, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 12));
    Graphics::WrappedPositionOfIndex(String("AAAA"), 0, 13, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, 0));
    Graphics::WrappedPositionOfIndex(String("AA"), 1000, 100, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(11, 0)) << "stops at the end of the text";
}

// A text ends at its first code point 0: every measure, hit test, wrap and draw stops there, as if the
// text were cut at that point (a save hides a sign by setting its first character to 0).
TEST(TextMetrics, CodePointZeroEndsTheText)
{
    struct Case
    {
        const char *what;
        String text;
        String cut; // what the text measures and draws as
    };
    const Case cases[] = {
        { "middle", Text({ 'A', 0, 'A' }), String("A") },
        { "first", Text({ 0, 'e', 'l', 'l', 'o' }), String() },
        { "before a line feed", Text({ 'a', 'b', 0, 0x0A, 'c', 'd' }), String("ab") },
        { "after a form", Text({ 0x08, 'r', 'A', 0, 'W', 'W' }), Text({ 0x08, 'r', 'A' }) },
        { "inside a form", Text({ 'A', 0x0F, 1, 2, 0, 'W' }), Text({ 'A', 0x0F, 1, 2 }) },
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(Graphics::TextWidth(c.text), Graphics::TextWidth(c.cut)) << c.what;
        EXPECT_EQ(Graphics::TextWidthOfFirst(c.text, 3), Graphics::TextWidthOfFirst(c.cut, 3)) << c.what;
        int w = 0, h = 0, cw = 0, ch = 0;
        Graphics::TextSize(c.text, w, h);
        Graphics::TextSize(c.cut, cw, ch);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(cw, ch)) << c.what;
        EXPECT_EQ(Graphics::CharIndexAtPosition(c.text, 1000), Graphics::CharIndexAtPosition(c.cut, 1000)) << c.what;
        EXPECT_EQ(Graphics::CharIndexAtPosition(c.text, 1000, 1000), Graphics::CharIndexAtPosition(c.cut, 1000, 1000))
            << c.what;
        int x = 0, y = 0, cx = 0, cy = 0;
        EXPECT_EQ(Graphics::PositionAtCharIndex(c.text, 100, x, y), Graphics::PositionAtCharIndex(c.cut, 100, cx, cy))
            << c.what;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(cx, cy)) << c.what;
        EXPECT_EQ(Graphics::WrappedTextHeight(c.text, 7), Graphics::WrappedTextHeight(c.cut, 7)) << c.what;
        Graphics::WrappedPositionOfIndex(c.text, 100, 7, x, y);
        Graphics::WrappedPositionOfIndex(c.cut, 100, 7, cx, cy);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(cx, cy)) << c.what;

        Surface drawn, expected;
        EXPECT_EQ(drawn.g.DrawTextOutlined(20, 30, c.text, 255, 255, 255, 255),
            expected.g.DrawTextOutlined(20, 30, c.cut, 255, 255, 255, 255))
            << c.what;
        EXPECT_TRUE(std::equal(drawn.g.Data(), drawn.g.Data() + W * Graphics::Height, expected.g.Data())) << c.what;
    }
    EXPECT_EQ(Graphics::TextWidth(Text({ 'A', 0, 'A' })), 5);
    Surface hidden;
    EXPECT_EQ(hidden.g.DrawText(20, 30, Text({ 0, 'e', 'l', 'l', 'o' }), 255, 255, 255, 255), 0) << "an empty text";
    EXPECT_EQ(hidden.Changed(0), 0u);
}

TEST(TextDrawing, ColourForms)
{
    struct Case
    {
        const char *what;
        String text;
        uint32_t colour; // of the one glyph, an 'A' drawn at the start with (10, 20, 30)
    };
    const Case cases[] = {
        { "plain", String("A"), 0x0A141E },
        { "rgb form", Text({ 0x0F, 100, 101, 0x166, 'A' }), 0x646566 },
        { "letter", Text({ 0x08, 'r', 'A' }), 0xFF0000 },
        { "inverted letter", Text({ 0x01, 0x08, 'r', 'A' }), 0x00FFFF },
        { "restore after inversion", Text({ 0x01, 0x08, 'r', 0x0E, 'A' }), 0x0A141E },
        { "restore the saved colour", Text({ 0x0F, 1, 2, 3, 0x0F, 4, 5, 6, 0x0E, 'A' }), 0x010203 },
        { "unknown letter", Text({ 0x08, 'z', 'A' }), 0x0A141E },
        { "unknown letter inverted twice", Text({ 0x01, 0x08, 'z', 'A' }), 0x0A141E },
        { "inversion", Text({ 0x01, 'A' }), 0xF5EBE1 },
        { "inversion leaves rgb forms", Text({ 0x01, 0x0F, 1, 2, 3, 'A' }), 0x010203 },
    };
    auto [sx, sy] = SolidPixel(U'A');
    for (const Case &c : cases)
    {
        Surface s;
        EXPECT_EQ(s.g.DrawText(20, 30, c.text, 10, 20, 30, 255), 20) << c.what;
        EXPECT_EQ(s.At(20 + sx, 30 + sy), c.colour) << c.what;
    }
    Surface s;
    EXPECT_EQ(s.g.DrawText(20, 30, String(), 255, 255, 255, 255), 0);
    EXPECT_EQ(s.Changed(0), 0u);
}

TEST(TextDrawing, CutFormsLinesAndCells)
{
    // 'a' then a cut 0x08: only 'a' is drawn.
    Surface cut(0xFFFFFF), single(0xFFFFFF);
    cut.g.DrawText(10, 10, Text({ 'a', 0x08 }), 0, 0, 0, 255);
    single.g.DrawChar(10, 10, 'a', 0, 0, 0, 255);
    EXPECT_EQ(cut.Changed(0xFFFFFF), single.Changed(0xFFFFFF));
    Surface rgbCut;
    rgbCut.g.DrawText(10, 10, Text({ 0x0F, 10, 20, 0, 'A' }), 255, 255, 255, 255);
    EXPECT_EQ(rgbCut.Changed(0), 0u);

    // The whole w x 12 cell is blended, empty pixels with alpha 0 (one step darker); at y = 0 the two
    // rows above the surface are skipped.
    Surface cell(0xFFFFFF);
    cell.g.DrawChar(10, 2, 'A', 0, 0, 0, 255);
    EXPECT_EQ(cell.Changed(0xFFFFFF), 6u * 12u);
    Surface top(0xFFFFFF);
    EXPECT_EQ(top.g.DrawChar(10, 0, 'A', 0, 0, 0, 255), 16);
    EXPECT_EQ(top.Changed(0xFFFFFF), 6u * 10u);

    // A line feed returns to the starting x, 12 pixels lower.
    Surface lines, two;
    lines.g.DrawText(10, 10, Text({ 'A', 0x0A, 'A' }), 255, 255, 255, 255);
    two.g.DrawChar(10, 10, 'A', 255, 255, 255, 255);
    two.g.DrawChar(10, 22, 'A', 255, 255, 255, 255);
    EXPECT_TRUE(std::equal(lines.g.Data(), lines.g.Data() + W * Graphics::Height, two.g.Data()));

    // Levels: a solid pixel added at alpha 255 saturates, a level-0 pixel adds with alpha 0.
    Surface added(0x808080);
    auto [sx, sy] = SolidPixel(U'A');
    added.g.AddChar(10, 10, 'A', 255, 0, 0, 255);
    EXPECT_EQ(added.At(10 + sx, 10 + sy), 0xFF7F7Fu);
    EXPECT_EQ(added.At(15, 10), 0x7F7F7Fu) << "the blank last column";
}

TEST(TextDrawing, OutlinedText)
{
    Surface s(0xFFFFFF);
    auto [sx, sy] = SolidPixel(U'I');
    EXPECT_EQ(s.g.DrawTextOutlined(20, 20, String("I"), 255, 0, 0, 255), 20);
    EXPECT_EQ(s.At(20 + sx, 20 + sy), 0xFF0000u);
    // Beside the stem lies the translucent black outline.
    EXPECT_LT(s.At(20 + sx - 1, 20 + sy) & 0xFF, 0xFFu);
}

TEST(TextDrawing, GlyphsIntoPictures)
{
    auto [sx, sy] = SolidPixel(U'A');
    ImageBuffer image(8, 12);
    std::fill(image.pixels.get(), image.pixels.get() + 96, 0xFFFFFFu);
    EXPECT_EQ(DrawGlyph(image, 0, 2, U'A', 255, 128, 0, 255), 6);
    EXPECT_EQ(image.pixels[(2 + sy) * 8 + sx], uint32_t((255 * 255) >> 8) << 16 | ((128 * 255) >> 8) << 8);
    EXPECT_EQ(image.pixels[0 * 8 + 5], 0u) << "empty glyph pixels become black";
    EXPECT_EQ(image.pixels[0 * 8 + 7], 0xFFFFFFu) << "outside the glyph untouched";

    ImageBuffer blended(8, 12);
    BlendGlyph(blended, 0, 2, U'A', 255, 255, 255, 255);
    EXPECT_EQ(blended.pixels[(2 + sy) * 8 + sx], 0xFFFFFFu);
    ImageBuffer added(8, 12);
    std::fill(added.pixels.get(), added.pixels.get() + 96, 0x808080u);
    AddGlyph(added, 0, 2, U'A', 255, 0, 0, 255);
    EXPECT_EQ(added.pixels[(2 + sy) * 8 + sx], 0xFF7F7Fu);

    // Pixels outside the picture are skipped on every side.
    ImageBuffer small(3, 3);
    for (auto [x, y] : std::initializer_list<std::pair<int, int>> { { -4, 0 }, { 2, -8 }, { 2, 2 }, { -100, 1000 } })
    {
        DrawGlyph(small, x, y, U'W', 255, 255, 255, 255);
        BlendGlyph(small, x, y, U'W', 255, 255, 255, 255);
        AddGlyph(small, x, y, U'W', 255, 255, 255, 255);
    }
}

TEST(Icons, GlyphsColoursAndTheFallback)
{
    // An icon out of range draws 't' one row up, white or black.
    for (int icon : { 0, 37, -1 })
    {
        Surface drawn, expected;
        drawn.g.DrawIcon(30, 30, icon, 255, false);
        expected.g.DrawChar(30, 29, U't', 255, 255, 255, 255);
        EXPECT_TRUE(std::equal(drawn.g.Data(), drawn.g.Data() + W * Graphics::Height, expected.g.Data())) << icon;
    }

    // Icon 4 is its glyph left of the point and the word "Vote".
    Surface vote, parts;
    vote.g.DrawIcon(30, 30, 4, 255, false);
    parts.g.DrawChar(19, 30, 0xE04B, 0, 187, 18, 255);
    parts.g.DrawText(32, 30, String("Vote"), 0, 187, 18, 255);
    EXPECT_TRUE(std::equal(vote.g.Data(), vote.g.Data() + W * Graphics::Height, parts.g.Data()));

    // Icon 9 adds its three rings on dark backgrounds and blends them when inverted.
    Surface add(0x808080), blend(0x808080);
    add.g.DrawIcon(30, 30, 9, 255, false);
    blend.g.DrawIcon(30, 30, 9, 255, true);
    EXPECT_FALSE(std::equal(add.g.Data(), add.g.Data() + W * Graphics::Height, blend.g.Data()));

    // Every icon draws something, in both colour sets.
    for (int icon = 1; icon <= 36; ++icon)
        for (bool invert : { false, true })
        {
            Surface s(0x808080);
            s.g.DrawIcon(30, 30, icon, 255, invert);
            EXPECT_GT(s.Changed(0x808080), 0u) << icon;
        }
}
