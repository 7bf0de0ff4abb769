/*
 * Checks the string a sign displays for a given caption, position and field. Both tests go through
 * Shown, which builds a Sign and hands it to DisplayText with the fixture's field; readout tests
 * therefore edit pressure, heat or particles first and ask for the text afterwards.
 */
#include <gtest/gtest.h>
#include <memory>
#include "core/RandomGenerator.h"
#include "records/Sign.h"
#include "sim/SignText.h"
#include "sim/Simulation.h"

namespace
{
String Text(const char *s)
{
    return String(s);
}
}

class SignDisplay : public ::testing::Test
{
protected:
    std::unique_ptr<Simulation> sim;

    void SetUp() override
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(99);
    }

    String Shown(const char *text, int x = 40, int y = 40) const { return DisplayText(Sign(Text(text), x, y, 0), *sim); }
};

TEST_F(SignDisplay, LinksShowTheirTextAndCaptionsStayAsTyped)
{
    // A link shows what follows its first bar, so "{s:a|b|c}" gives "b|c". A malformed id, as in
    // "{t:12x|y}", or a readout tag with a trailing space or a capital leaves the caption as
    // typed.
    struct Case
    {
        const char *text, *shown;
    } cases[] = {
        {"{c:123|Click me}", "Click me"}, {"{s:|Find}", "Find"}, {"{s:a|b|c}", "b|c"}, {"{b|}", ""},
        {"{c:|x}", "{c:|x}"},             {"{t:12x|y}", "{t:12x|y}"}, {"{p} ", "{p} "}, {"{P}", "{P}"},
        {"plain", "plain"},               {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shown(c.text), Text(c.shown)) << c.text;
}

TEST_F(SignDisplay, ReadoutsFollowTheField)
{
    // Shown defaults to pixel (40, 40), which lies in cell [10][10] at 4 pixels a cell. Heat is
    // kept in kelvin: 295.15 - 273.15 reads as 22.00.
    sim->pressure[10][10] = 1.5f;
    sim->ambientHeat[10][10] = 295.15f;
    EXPECT_EQ(Shown("{p}"), Text("Pressure: 1.50"));
    EXPECT_EQ(Shown("{aheat}"), Text("22.00"));
    EXPECT_EQ(Shown("{t}"), Text("Temp: 0"));

    int i = sim->CreatePart(-1, 40, 40, PT_DUST);
    ASSERT_GE(i, 0);
    sim->parts[i].temp = 295.15f;
    EXPECT_EQ(Shown("{t}"), Text("Temp: 22.00"));
    sim->parts[i].temp = 1.0f;
    EXPECT_EQ(Shown("{t}"), Text("Temp: -272.15"));

    // Only the particle map is read: an energy particle alone reads as nothing.
    int photon = sim->CreatePart(-3, 50, 50, PT_PHOT);
    ASSERT_GE(photon, 0);
    EXPECT_EQ(Shown("{t}", 50, 50), Text("Temp: 0"));

    // Outside the field the readouts fall back.
    EXPECT_EQ(Shown("{p}", -1, 10), Text("Pressure: 0.00"));
    // 153 columns of 4 pixels make x = 612 the first pixel past the right edge; heat falls back to
    // 0 K.
    EXPECT_EQ(Shown("{aheat}", 612, 10), Text("-273.15"));
    EXPECT_EQ(Shown("{t}", 10, 100000), Text("Temp: 0"));
}
