#include "UiTest.h"

#include "core/Colour.h"
#include "core/Numeric.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "ui/ColourPickerActivity.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int X = (629 - 266) / 2;
constexpr int Y = (424 - 175) / 2;

struct Picked
{
    std::vector<ui::Colour> colours;
    bool deleted = false;
};

class Recorder : public ColourPickedCallback
{
public:
    explicit Recorder(Picked &picked_) : picked(picked_) {}
    ~Recorder() override { picked.deleted = true; }
    void OnColourPicked(ui::Colour colour) override { picked.colours.push_back(colour); }

private:
    Picked &picked;
};

class ColourPickerTest : public uitest::Fixture
{
protected:
    ui::Window root { { 0, 0 }, { 629, 424 } };
    Picked picked;

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        engine.PushWindow(&root);
        engine.Tick();
    }
    ColourPickerActivity *Open(ui::Colour colour)
    {
        auto *picker = new ColourPickerActivity(colour, new Recorder(picked));
        engine.Tick();
        return picker;
    }
    static std::vector<std::string> Shown(ColourPickerActivity *picker)
    {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i)
            out.push_back(picker->Box(i)->GetText().ToUtf8());
        out.push_back(picker->HexLabel()->GetText().ToUtf8());
        return out;
    }
    void Key(int key, bool repeat = false)
    {
        engine.FeedKeyPress(key, 0, repeat, false, false, false);
        engine.Tick();
    }
    void Type(const char *text)
    {
        for (const char *c = text; *c; ++c)
            engine.FeedTextInput(String(std::string(1, *c).c_str()));
        engine.Tick();
    }
    uint32_t Rgb(int r, int g, int b) const { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
};

TEST_F(ColourPickerTest, FieldStripBoxesAndHexAgree)
{
    struct Case
    {
        ui::Colour colour;
        const char *hex;
    };
    const Case cases[] {
        { { 255, 255, 255, 255 }, "FFFFFFFF" },
        { { 255, 0, 0, 255 }, "FFFF0000" },
        { { 0, 128, 255, 255 }, "FF0080FF" },
        { { 12, 200, 99, 255 }, "FF0CC863" },
        { { 0, 0, 0, 255 }, "FF000000" },
        { { 90, 90, 90, 255 }, "FF5A5A5A" },
        { { 250, 180, 20, 128 }, "80FAB414" },
    };
    for (const Case &c : cases)
    {
        const ui::Colour k = c.colour;
        ColourPickerActivity *picker = Open(k);
        EXPECT_EQ(Shown(picker), (std::vector<std::string> { std::to_string(k.red), std::to_string(k.green),
                                                             std::to_string(k.blue), std::to_string(k.alpha), c.hex }));
        int h = 0, s = 0, v = 0;
        RGBToHSV(k.red, k.green, k.blue, &h, &s, &v);
        EXPECT_EQ(picker->Hue(), h);
        EXPECT_EQ(picker->Saturation(), s);
        EXPECT_EQ(picker->Value(), v);
        EXPECT_EQ(picker->Alpha(), k.alpha);

        surface.Clear();
        engine.Draw();
        if (k.alpha == 255)
        {
            // The strip: column i is the picked hue and saturation at brightness i; at the picked value
            // it comes back to the boxes' colour, up to the conversions' rounding.
            int r = 0, g = 0, b = 0;
            for (int i : { 0, 60, 200 })
            {
                if (i == v || i == v + 1)
                    continue;
                HSVToRGB(h, s, i, &r, &g, &b);
                EXPECT_EQ(At(X + 5 + i, Y + 140), Rgb(r, g, b)) << c.hex << " strip " << i;
            }
            HSVToRGB(h, s, v, &r, &g, &b);
            EXPECT_LE(std::abs(r - k.red) + std::abs(g - k.green) + std::abs(b - k.blue), 6) << c.hex;
            // The field's pixel under the cursor's centre (left alone by the cursor's lines) is the
            // colour of that row and column at the picked value.
            const int column = ScaleToByte(float(h), 0, 359);
            const int row = (255 - s) / 2;
            int firstHue = 0;
            while (ScaleToByte(float(firstHue), 0, 359) != column)
                ++firstHue;
            HSVToRGB(firstHue, 255 - 2 * row, v, &r, &g, &b);
            EXPECT_EQ(At(X + 5 + column, Y + 5 + row), Rgb(r, g, b)) << c.hex;
        }
        Key(27);
        EXPECT_EQ(engine.GetWindow(), &root);
    }
    EXPECT_TRUE(picked.colours.empty());
}

TEST_F(ColourPickerTest, TypedValuesAreLimited)
{
    ColourPickerActivity *picker = Open({ 10, 20, 30, 255 });
    picker->Box(0)->FocusAndSelectAll();
    Type("300");
    EXPECT_EQ(Shown(picker)[0], "255");
    EXPECT_EQ(Shown(picker)[4], "FFFF141E");
    picker->Box(2)->FocusAndSelectAll();
    Key(8);
    EXPECT_EQ(Shown(picker), (std::vector<std::string> { "255", "20", "0", "255", "FFFF1400" }));
    int h = 0, s = 0, v = 0;
    RGBToHSV(255, 20, 0, &h, &s, &v);
    EXPECT_EQ(picker->Hue(), h);
    EXPECT_EQ(picker->Value(), v);
    Key(27);
}

TEST_F(ColourPickerTest, FieldAndStripPresses)
{
    ColourPickerActivity *picker = Open({ 0, 0, 0, 255 });
    struct Case
    {
        int x, y;
        int hue, saturation, value;
    };
    // The value starts at 0; presses on the field leave it, presses on the strip set it.
    const Case cases[] {
        { X + 5, Y + 5, 0, 255, 0 },
        { X + 5 + 255, Y + 5, 359, 255, 0 },
        { X + 5 + 128, Y + 5 + 128, 180, 0, 0 },
        { X + 5 + 128, Y + 5 + 127, 180, 1, 0 },
        { X + 5 + 255, Y + 137, 180, 1, 255 },
        { X + 5 + 10, Y + 147, 180, 1, 10 },
    };
    for (const Case &c : cases)
    {
        engine.FeedMouseDown(c.x, c.y, 1);
        EXPECT_EQ(picker->Hue(), c.hue) << c.x << "," << c.y;
        EXPECT_EQ(picker->Saturation(), c.saturation) << c.x << "," << c.y;
        EXPECT_EQ(picker->Value(), c.value) << c.x << "," << c.y;
        engine.FeedMouseUp(c.x, c.y, 1);
    }
    int r = 0, g = 0, b = 0;
    HSVToRGB(180, 1, 10, &r, &g, &b);
    EXPECT_EQ(Shown(picker)[0], std::to_string(r));

    // At the strip's right end the cursor is drawn at columns 254 and 255 (contrast lines), 253 is plain.
    engine.FeedMouseDown(X + 5 + 255, Y + 140, 1);
    engine.FeedMouseUp(X + 5 + 255, Y + 140, 1);
    EXPECT_EQ(picker->Value(), 255);
    surface.Clear();
    engine.Draw();
    HSVToRGB(picker->Hue(), picker->Saturation(), 253, &r, &g, &b);
    EXPECT_EQ(At(X + 5 + 253, Y + 140), Rgb(r, g, b));
    for (int column : { 254, 255 })
    {
        const uint32_t p = At(X + 5 + column, Y + 140);
        EXPECT_TRUE(p == 0x404040u || p == 0xC0C0C0u) << column;
    }
    Key(27);
}

TEST_F(ColourPickerTest, DragsFollowThePointer)
{
    ColourPickerActivity *picker = Open({ 0, 0, 0, 255 });
    engine.FeedMouseMove(X + 5 + 100, Y + 5 + 10);
    engine.FeedMouseDown(X + 5 + 100, Y + 5 + 10, 1);
    engine.FeedMouseMove(X + 5 + 300, Y - 50);
    EXPECT_EQ(picker->Hue(), 359);
    EXPECT_EQ(picker->Saturation(), 255);
    // A second button on the strip while the field is dragged: both drags run.
    engine.FeedMouseDown(X + 5 + 40, Y + 140, 3);
    EXPECT_EQ(picker->Value(), 40);
    engine.FeedMouseMove(X + 5 + 70, Y + 5 + 64);
    EXPECT_EQ(picker->Value(), 70);
    EXPECT_EQ(picker->Hue(), int(70 * 1.4078432f));
    EXPECT_EQ(picker->Saturation(), 265 - 2 * (5 + 64));
    engine.FeedMouseMove(X - 30, Y + 300);
    EXPECT_EQ(picker->Value(), 0);
    EXPECT_EQ(picker->Saturation(), 0);
    EXPECT_EQ(picker->Hue(), 0);
    // The release shows the colour of before it, then takes the release position without showing it.
    const std::vector<std::string> before = Shown(picker);
    engine.FeedMouseUp(X + 5 + 200, Y + 5, 1);
    EXPECT_EQ(picker->Value(), 200);
    EXPECT_EQ(picker->Saturation(), 255);
    EXPECT_EQ(Shown(picker), before);
    // No drag now: moving changes nothing.
    engine.FeedMouseMove(X + 5 + 10, Y + 5 + 10);
    EXPECT_EQ(picker->Value(), 200);
    Key(27);
}

TEST_F(ColourPickerTest, ClosingAndPicking)
{
    // Escape and a click outside close without a colour; the callback goes with the picker.
    Open({ 1, 2, 3, 4 });
    Key(27);
    EXPECT_TRUE(picked.deleted);
    picked.deleted = false;
    Open({ 1, 2, 3, 4 });
    engine.FeedMouseDown(2, 2, 1);
    engine.Tick();
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_TRUE(picked.deleted);
    EXPECT_TRUE(picked.colours.empty());

    // Done (Enter) picks once, with the initial alpha when its box was never edited.
    Open({ 10, 20, 30, 40 });
    Key(13);
    ASSERT_EQ(picked.colours.size(), 1u);
    EXPECT_EQ(picked.colours[0], ui::Colour(10, 20, 30, 40));
    EXPECT_EQ(engine.GetWindow(), &root);

    ColourPickerActivity *picker = Open({ 10, 20, 30, 40 });
    picker->Box(3)->FocusAndSelectAll();
    Type("99");
    engine.FeedMouseDown(X + 266 - 45 + 5, Y + 175 - 23 + 5, 1);
    engine.FeedMouseUp(X + 266 - 45 + 5, Y + 175 - 23 + 5, 1);
    ASSERT_EQ(picked.colours.size(), 2u);
    EXPECT_EQ(picked.colours[1], ui::Colour(10, 20, 30, 99));
}

TEST_F(ColourPickerTest, TabCyclesTheBoxes)
{
    ColourPickerActivity *picker = Open({ 1, 2, 3, 4 });
    Key(9);
    EXPECT_EQ(picker->GetFocused(), nullptr);
    picker->Box(0)->FocusAndSelectAll();
    for (int expected : { 1, 2, 3, 0 })
    {
        Key(9);
        EXPECT_TRUE(picker->IsFocused(picker->Box(expected))) << expected;
        EXPECT_TRUE(picker->Box(expected)->HasSelectedText()) << expected;
    }
    // A repeated Tab does not move.
    Key(9, true);
    EXPECT_TRUE(picker->IsFocused(picker->Box(0)));
    Key(27);
}

// colour_picker.png in the build tree (build/tests), to be looked at: the picker over the root window.
TEST_F(ColourPickerTest, Picture)
{
    Open({ 40, 160, 220, 255 });
    engine.Draw();
    // The white outline, and the black backdrop one pixel outside it (the picked colour is opaque).
    EXPECT_EQ(At(X, Y), 0xFFFFFFu);
    EXPECT_EQ(At(X - 1, Y - 1), 0u);
    const ByteVector png = EncodePNG(*surface.CaptureFrame());
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/colour_picker.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);
    Key(27);
}
}
