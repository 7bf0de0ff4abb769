// The property tool: its value parser by field kind, the window's choice, and what the tool writes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "game/brushes/Brush.h"
#include "game/tools/PropertyTool.h"
#include "game/windows/PropertyWindow.h"
#include "game/tools/SampleTool.h"
#include "core/ImageBuffer.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "support/sim/FieldShapes.h"
#include "ui/DropDown.h"
#include "ui/Textbox.h"

namespace
{
// Copies the descriptor out of the particle's own field list by a linear search. A name that is
// not in the list throws, so a misspelt field in a table fails the test instead of parsing against
// the wrong kind of field.
FieldInfo Field(const char *name)
{
    for (const FieldInfo &f : Particle::FieldList())
        if (f.name == name)
            return f;
    throw std::runtime_error("no field");
}

// ParseValue and GetValue hand back every field kind as 32 raw bits, so a float field's result is
// a bit pattern and not a number. Copying the bytes reads it without breaking the aliasing rules a
// pointer cast would.
float AsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// Each test gets a fresh field and a tool that has not been armed yet, so no choice carries over
// from one test to the next.
class PropertyToolTest : public gametest::Fixture
{
protected:
    std::unique_ptr<Simulation> sim = std::make_unique<Simulation>();
    PropertyTool tool;
};
}

// Covers the fields that hold whole numbers. Two refusals are told apart: text that cannot be read
// at all gives "Invalid value provided", while a readable number that is no element, such as 600
// or -1 for type, gives "Invalid particle type". Names match in either case, and a hex prefix is #
// or a lower-case 0x with at least one digit after it.
TEST_F(PropertyToolTest, IntegerAndTypeTexts)
{
    struct Case
    {
        const char *field, *text;
        // Negative numbers wrap into the unsigned result, so -5 is expected as 4294967291;
        // 4294967297 is 2^32 + 1 and keeps just the 1.
        uint32_t value; // when error is empty
        // An empty string means the text must be accepted.
        const char *error;
    } cases[] = {
        {"type", "WATR", PT_WATR, ""},
        {"type", "watr", PT_WATR, ""},
        {"type", "2", 2, ""},
        {"type", "C4", PT_PLEX, ""},
        {"type", "C5", PT_C5, ""},
        {"type", "nosuchthing", 0, "Invalid value provided"},
        {"type", "600", 0, "Invalid particle type"},
        {"type", "-1", 0, "Invalid particle type"},
        {"ctype", "DUST", PT_DUST, ""},
        {"tmp", "0x1F", 31, ""},
        {"tmp2", "#1F", 31, ""},
        {"life", "0x", 0, "Invalid value provided"},
        {"life", "#", 0, "Invalid value provided"},
        {"life", "0X1F", 0, "Invalid value provided"},
        {"life", " 12", 0, "Invalid value provided"},
        {"life", "12ab", 0, "Invalid value provided"},
        {"life", "-5", uint32_t(-5), ""},
        {"life", "4294967297", 1, ""}, // low 32 bits
        {"dcolour", "#FF0000FF", 0xFF0000FFu, ""},
        {"flags", "0x10", 16, ""},
        {"flags", "12", 12, ""},
        {"flags", "abc", 0, "Invalid value provided"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        uint32_t value = 0;
        String error = PropertyTool::ParseValue(sim.get(), Field(c.field), String(c.text), value);
        EXPECT_EQ(error.ToUtf8(), ByteString(c.error));
        // After a refusal the output value is not compared, so these cases promise nothing about
        // what ParseValue leaves in it.
        if (!*c.error)
        {
            EXPECT_EQ(value, c.value);
        }
    }
}

// A temperature without a suffix is taken as it stands, in kelvin; a capital C or F converts it.
// For 212F that is (212 - 32) * 0.5555556 + 273.15, about 373.15, the same as 100C. A suffix needs
// a number before it, and the lower-case c is refused. Positions are also checked against the
// field, fractions included.
TEST_F(PropertyToolTest, FloatAndTemperatureTexts)
{
    struct Case
    {
        const char *field, *text;
        float value;
        bool ok;
    } cases[] = {
        {"temp", "100", 100.0f, true},
        {"temp", "100C", 373.15f, true},
        {"temp", "212F", (212.0f - 32.0f) * 0.5555556f + 273.15f, true},
        {"temp", "22C", 22.0f + 273.15f, true},
        {"temp", "100c", 0, false},
        {"temp", "C", 0, false},
        {"vx", "-1.5", -1.5f, true},
        {"x", "100", 100.0f, true},
        {"x", "612", 0, false}, // off the field
        {"y", "-1", 0, false},
        {"y", "383.5", 383.5f, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        uint32_t value = 0;
        String error = PropertyTool::ParseValue(sim.get(), Field(c.field), String(c.text), value);
        // Just acceptance is compared here, not the wording of the error; the message is printed
        // if the two disagree.
        EXPECT_EQ(error.empty(), c.ok) << error.ToUtf8();
        if (c.ok)
        {
            EXPECT_FLOAT_EQ(AsFloat(value), c.value);
        }
    }
}

// SetPropertyValue is the single step that parses the window's text, arms the tool and stores the
// preferences. The test runs it once with a good value and once with a bad one, then opens a
// second window to see what was stored.
TEST_F(PropertyToolTest, TheWindowArmsTheToolOnlyForAnAcceptedValue)
{
    // The test owns the window: it is taken off the engine with CloseIfCurrent first and then
    // deleted, so the engine is not left with a pointer to a dead window.
    auto *window = new PropertyWindow(&tool, sim.get(), *client);
    window->FieldChoice()->SelectByText("temp");
    window->ValueBox()->SetText("100C");
    EXPECT_TRUE(window->SetPropertyValue().empty());
    ASSERT_TRUE(tool.IsArmed());
    EXPECT_EQ(tool.GetField().name, "temp");
    EXPECT_FLOAT_EQ(AsFloat(tool.GetValue()), 373.15f);
    // The preferences keep the field as a number and the value as typed, "100C" and not the
    // converted 373.15. The defaults -1 and "" differ from the expected values, so a preference
    // that was never written fails the check.
    EXPECT_EQ(client->GetPrefInteger("Prop.Type", -1), 7);
    EXPECT_EQ(client->GetPrefString("Prop.Value", "").ToUtf8(), "100C");

    window->FieldChoice()->SelectByText("type");
    window->ValueBox()->SetText("600");
    EXPECT_EQ(window->SetPropertyValue().ToUtf8(), "Invalid particle type");
    // The refused 600 must leave both the armed field and the stored text from before, not a mix
    // of the new field with the old value.
    EXPECT_EQ(tool.GetField().name, "temp");
    EXPECT_EQ(client->GetPrefString("Prop.Value", "").ToUtf8(), "100C");
    window->CloseIfCurrent();
    delete window;

    // A new window starts from the last accepted choice.
    auto *again = new PropertyWindow(&tool, sim.get(), *client);
    EXPECT_EQ(again->FieldChoice()->SelectedOption().first.ToUtf8(), "temp");
    EXPECT_EQ(again->ValueBox()->GetText().ToUtf8(), "100C");
    again->CloseIfCurrent();
    delete again;
}

TEST_F(PropertyToolTest, AnUnarmedToolWritesNothingAndTheArmedOnePrefersParticlesToPhotons)
{
    // The photon and the dust share one point, and the asserts below make sure both exist; without
    // the two together the preference between them would not be tested.
    int photon = sim->CreatePart(-1, 10, 10, PT_PHOT);
    int dust = sim->CreatePart(-1, 10, 10, PT_DUST);
    int lonePhoton = sim->CreatePart(-1, 20, 20, PT_PHOT);
    ASSERT_GE(dust, 0);
    ASSERT_GE(photon, 0);
    ASSERT_GE(lonePhoton, 0);
    tool.SetProperty(sim.get(), {10, 10});
    // Without a choice the tool must leave the particle alone, so life is still 0.
    EXPECT_EQ(sim->parts[dust].life, 0);

    tool.SetChoice(Field("life"), 77);
    tool.SetProperty(sim.get(), {10, 10});
    tool.SetProperty(sim.get(), {20, 20});
    tool.SetProperty(sim.get(), {-1, 5});  // off the field: nothing
    tool.SetProperty(sim.get(), {612, 5});
    // The dust at the shared point takes the 77 and its photon does not; a photon with no particle
    // on its point is written to.
    EXPECT_EQ(sim->parts[dust].life, 77);
    EXPECT_NE(sim->parts[photon].life, 77);
    EXPECT_EQ(sim->parts[lonePhoton].life, 77);
}

// Lines and rectangles are checked through the tmp of a solid 8 by 8 block, where each point has a
// particle to mark.
TEST_F(PropertyToolTest, LinesAndRectanglesTouchTheirPoints)
{
    fieldshapes::Fill(*sim, {0, 0, 8, 8}, PT_DMND);
    // A brush of radius 0 covers a single point, so the marks show the path itself.
    Brush point({0, 0});
    tool.SetChoice(Field("tmp"), 1);
    tool.DrawLine(sim.get(), &point, {0, 0}, {3, 1}, false);
    std::string touched;
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            touched += sim->parts[sim->pmap[y][x] >> 9].tmp ? '#' : '.';
    // The string holds row 0 and then row 1, four points each: "##.." and ".###". The extra point
    // where the row changes keeps the line joined edge to edge instead of by a corner.
    EXPECT_EQ(touched, "##...###"); // (0,0) (1,0), the extra (1,1), then (2,1) (3,1)

    tool.SetChoice(Field("tmp"), 2);
    // The corners are given in reverse and both are included, so the rectangle runs from 3 to 5
    // each way, 3 * 3 = 9 points. Writing 2 instead of 1 keeps the line's marks out of the count.
    tool.DrawRect(sim.get(), &point, {5, 5}, {3, 3});
    int covered = 0;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            covered += sim->parts[sim->pmap[y][x] >> 9].tmp == 2;
    EXPECT_EQ(covered, 9);
    EXPECT_EQ(sim->parts[sim->pmap[3][3] >> 9].tmp, 2);
    EXPECT_EQ(sim->parts[sim->pmap[5][5] >> 9].tmp, 2);
}

TEST(SampleToolIcon, FramedWithThePipetteTip)
{
    std::unique_ptr<ImageBuffer> icon = SampleTool::MakeIcon(0, 26, 14);
    ASSERT_NE(icon, nullptr);
    // Pixels lie row by row, so a point is found at y * width + x; in the 26 by 14 picture the
    // last one is (25, 13).
    auto at = [&](int x, int y) { return icon->pixels[y * icon->width + x]; };
    EXPECT_EQ(at(0, 0), 0x9F9F9Fu);
    EXPECT_EQ(at(25, 13), 0x9F9F9Fu);
    EXPECT_EQ(at(12, 7), 0x64B4FFu);
    EXPECT_EQ(at(10, 9), 0x64B4FFu);
    // A picture too small for the tip keeps it out rather than writing past the pixels.
    std::unique_ptr<ImageBuffer> tiny = SampleTool::MakeIcon(0, 4, 4);
    EXPECT_EQ(tiny->width, 4);
}
