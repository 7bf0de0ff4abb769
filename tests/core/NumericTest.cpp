/*
 * Checks small value helpers against fixed inputs and results: signs, clamping, byte masks, 2x2
 * matrices, colour conversion, C strings and loading a file. The tests share no state, so they can
 * run in any order. Most compare exactly, which also pins how fractions are cut off and what
 * happens to NaN, null and empty input. Memory handed out by CopyCString and LoadFile belongs to
 * the caller and is released with free, a string list with StringListFree.
 */
#include "core/CString.h"
#include "core/Colour.h"
#include "core/Matrix2.h"
#include "core/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <unistd.h>

TEST(Numeric, FloatSign)
{
    EXPECT_EQ(FloatSign(-2.5f), -1);
    EXPECT_EQ(FloatSign(3.0f), 1);
    EXPECT_EQ(FloatSign(0.0f), 0);
    // Negative zero compares equal to zero, so its sign bit must not count. NaN is neither above
    // nor below zero and gives 0 as well.
    EXPECT_EQ(FloatSign(-0.0f), 0);
    EXPECT_EQ(FloatSign(std::nanf("")), 0);
}

TEST(Numeric, ClampAndScale)
{
    EXPECT_EQ(ClampFloat(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ClampFloat(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(ClampFloat(5.0f, 0.0f, 1.0f), 1.0f);
    // NaN comes out as the upper bound here, whereas ScaleToByte below turns it into 0.
    EXPECT_EQ(ClampFloat(std::nanf(""), 0.0f, 1.0f), 1.0f);

    // 5 of 10 is half of 255, 127.5, and the fraction is dropped. Values outside the range end at
    // 0 or 255.
    EXPECT_EQ(ScaleToByte(5, 0, 10), 127);
    EXPECT_EQ(ScaleToByte(-1, 0, 10), 0);
    EXPECT_EQ(ScaleToByte(11, 0, 10), 255);
    EXPECT_EQ(ScaleToByte(10, 0, 10), 255);
    EXPECT_EQ(ScaleToByte(0, 0, 10), 0);
    EXPECT_EQ(ScaleToByte(std::nanf(""), 0, 10), 0);
    // A range of no width gives 0 instead of dividing by zero.
    EXPECT_EQ(ScaleToByte(3, 3, 3), 0);
}

TEST(Numeric, RepeatingMask)
{
    uint8_t buffer[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    const uint8_t mask[4] = { 0xFF, 0xFF, 0x00, 0x00 };
    // The count is 8, so the mask runs twice and the last two bytes, 9 and 10, must stay as they
    // are.
    ApplyRepeatingMask(buffer, mask, 8, 4);
    const uint8_t masked[10] = { 1, 2, 0, 0, 5, 6, 0, 0, 9, 10 };
    EXPECT_EQ(std::memcmp(buffer, masked, sizeof(buffer)), 0);

    uint8_t odd[7] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    const uint8_t three[3] = { 0x0F, 0xF0, 0x00 };
    // Seven is not a multiple of three: the mask starts over at index 6 and only its first byte,
    // 0x0F, is used there.
    ApplyRepeatingMask(odd, three, 7, 3);
    const uint8_t oddMasked[7] = { 0x0F, 0xF0, 0x00, 0x0F, 0xF0, 0x00, 0x0F };
    EXPECT_EQ(std::memcmp(odd, oddMasked, sizeof(odd)), 0);

    ApplyRepeatingMask(odd, nullptr, 7, 0); // no mask: nothing happens
    ApplyRepeatingMask(nullptr, three, 0, 3);
    EXPECT_EQ(std::memcmp(odd, oddMasked, sizeof(odd)), 0);
}

TEST(Geometry, MatrixAndVector)
{
    // The arguments go row by row: (2, 3) becomes (0*2 - 1*3, 1*2 + 0*3) = (-3, 2).
    Matrix2 rotate(0, -1, 1, 0); // a quarter turn
    Vector2 v(2, 3);
    EXPECT_EQ(rotate * v, Vector2(-3, 2));
    EXPECT_EQ(rotate * rotate, Matrix2(-1, 0, 0, -1));
    Matrix2 a(1, 2, 3, 4), b(5, 6, 7, 8);
    // The first entry is 1*5 + 2*7 = 19. With the factors swapped it is 5*1 + 6*3 = 23, so the
    // order of the operands matters.
    EXPECT_EQ(a * b, Matrix2(19, 22, 43, 50));
    EXPECT_EQ(b * a, Matrix2(23, 34, 31, 46));
    EXPECT_EQ(a * 2.0f, Matrix2(2, 4, 6, 8));
    EXPECT_EQ(v * 0.5f, Vector2(1, 1.5f));
    EXPECT_EQ(v + Vector2(1, 1), Vector2(3, 4));
    EXPECT_EQ(v - Vector2(1, 1), Vector2(1, 2));
}

// One colour in both forms: hue in degrees, the other five from 0 to 255. Each of the two tests
// below feeds one half to the conversion and compares the result with the other half.
struct ColourCase
{
    int h, s, v;
    int r, g, b;
};

TEST(Colour, HsvToRgb)
{
    // Hue 30 lies halfway between red and yellow; green would be 127.5 and is cut to 127.
    const ColourCase cases[] = {
        { 0, 255, 255, 255, 0, 0 },
        { 120, 255, 255, 0, 255, 0 },
        { 30, 255, 255, 255, 127, 0 },
        { 300, 255, 255, 255, 0, 254 },
        { 0, 0, 128, 128, 128, 128 },
        { 0, 0, 0, 0, 0, 0 },
    };
    for (const auto &c : cases)
    {
        // -1 is no valid channel value, so an output that was left unwritten shows up.
        int r = -1, g = -1, b = -1;
        HSVToRGB(c.h, c.s, c.v, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(g, c.g) << c.h << "," << c.s << "," << c.v;
        EXPECT_EQ(b, c.b) << c.h << "," << c.s << "," << c.v;
    }
}

TEST(Colour, RgbToHsv)
{
    // In the third row blue is 128 of 255, which puts the hue 60 * 128 / 255 = 30.1 degrees before
    // 360. The resulting 329.9 is cut to 329.
    const ColourCase cases[] = {
        { 0, 255, 255, 255, 0, 0 },
        { 30, 255, 255, 255, 128, 0 },
        { 329, 255, 255, 255, 0, 128 },
        { 0, 0, 128, 128, 128, 128 },
        { 0, 0, 0, 0, 0, 0 },
    };
    for (const auto &c : cases)
    {
        int h = -1, s = -1, v = -1;
        RGBToHSV(c.r, c.g, c.b, &h, &s, &v);
        EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(v, c.v) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(Colour, RoundTripsStayClose)
{
    for (int hue = 0; hue < 360; ++hue)
        for (int value : { 64, 255 })
        {
            int r, g, b, h, s, v;
            HSVToRGB(hue, 255, value, &r, &g, &b);
            ASSERT_TRUE(r >= 0 && r <= 255 && g >= 0 && g <= 255 && b >= 0 && b <= 255) << hue;
            RGBToHSV(r, g, b, &h, &s, &v);
            // Both conversions work in whole numbers, hence the tolerance of one. The comparison
            // does not wrap, so hue 359 may not come back as 0.
            EXPECT_NEAR(h, hue, 1) << hue << " at value " << value;
            EXPECT_NEAR(s, 255, 1) << hue;
            EXPECT_NEAR(v, value, 1) << hue;
        }
}

TEST(Colour, HuesPastTheCircleKeepThePreviousColour)
{
    // A table built on the same three variables repeats its previous entry (plus the grey offset, 0 at
    // full saturation) for hues of 360 and more.
    int r, g, b;
    HSVToRGB(352, 255, 255, &r, &g, &b);
    // The second call gets the same variables, still holding the first colour, so that colour is
    // saved for the comparison.
    int pr = r, pg = g, pb = b;
    HSVToRGB(368, 255, 255, &r, &g, &b);
    EXPECT_EQ(r, pr);
    EXPECT_EQ(g, pg);
    EXPECT_EQ(b, pb);
}

TEST(CStrings, CopyAndAppend)
{
    EXPECT_EQ(CopyCString(nullptr), nullptr);
    char *copy = CopyCString("abc");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "abc");
    std::free(copy);

    char buffer[8] = "ab";
    // Two characters, five more and the terminator make 8. The next append has no room, returns
    // false and must leave the text as it was.
    EXPECT_TRUE(AppendCString(buffer, sizeof(buffer), "cdefg")); // exactly fills the buffer
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_FALSE(AppendCString(buffer, sizeof(buffer), "h"));
    EXPECT_STREQ(buffer, "abcdefg");
    // With no terminator inside the given size there is no end to append at, so even an empty text
    // is refused.
    char unterminated[3] = { 'x', 'y', 'z' };
    EXPECT_FALSE(AppendCString(unterminated, sizeof(unterminated), ""));

    char roomy[16] = "ab";
    AppendCString(roomy, "cd");
    EXPECT_STREQ(roomy, "abcd");
}

TEST(CStrings, StringList)
{
    // A null head is the empty list. Adding changes the caller's head, and freeing sets it back to
    // null.
    StringListNode *list = nullptr;
    EXPECT_EQ(StringListContains(list, "a"), 0);
    EXPECT_TRUE(StringListAdd(list, "alpha"));
    EXPECT_TRUE(StringListAdd(list, "beta"));
    EXPECT_TRUE(StringListAdd(list, nullptr));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text, nullptr); // newest first
    EXPECT_STREQ(list->next->text, "beta");
    EXPECT_EQ(StringListContains(list, "alpha"), 1);
    // Only whole texts match, not beginnings. A null entry is found by searching for null.
    EXPECT_EQ(StringListContains(list, "alph"), 0);
    EXPECT_EQ(StringListContains(list, nullptr), 1);
    StringListFree(list);
    EXPECT_EQ(list, nullptr);
}

TEST(CStrings, LoadFile)
{
    // mkstemp replaces the X characters in place, so the path has to be a writable array.
    char path[] = "/tmp/sablix-loadfile-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);

    int size = -1;
    EXPECT_EQ(LoadFile(path, &size), nullptr); // empty
    EXPECT_EQ(size, 0);

    // The zero byte and 0xFF show that the content is taken as raw bytes: its length comes from
    // size, since strlen would stop after one.
    const char data[] = { 'a', 0, 'b', '\xff' };
    std::FILE *file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(data, 1, sizeof(data), file);
    std::fclose(file);
    char *block = LoadFile(path, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(block, data, sizeof(data)), 0);
    std::free(block);

    std::remove(path);
    EXPECT_EQ(LoadFile(path, &size), nullptr); // missing
    EXPECT_EQ(LoadFile("/", &size), nullptr);   // a directory reads nothing
}
