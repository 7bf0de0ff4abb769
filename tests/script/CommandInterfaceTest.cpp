/*
 * Exercises the base CommandInterface on a real GameModel, without any script interpreter behind
 * it. Each test gets a new model and an interface that points at it. Property access takes two
 * steps: a name is turned into a byte offset and a value format, and both then go to
 * SetParticleProperty with the value. That call answers with an empty string on success or with an
 * error message, and a refused write must leave the particle as it was. The other tests pin the
 * defaults for commands and events, and which log messages reach standard output.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <string>

#include "../game/GameTestSupport.h"
#include "game/model/GameModel.h"
#include "script/CommandInterface.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
class CommandInterfaceTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<CommandInterface> ci;
    // The order matters: the base fixture supplies the client that the model is built on, and the
    // interface receives a raw pointer to the model.
    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        ci = std::make_unique<CommandInterface>(nullptr, model.get());
    }
    // Runs in the reverse order of SetUp, so the interface never holds a pointer to a destroyed
    // model and the model goes before its client.
    void TearDown() override
    {
        ci.reset();
        model.reset();
        gametest::Fixture::TearDown();
    }
};
}

TEST_F(CommandInterfaceTest, FieldNamesAndTheirFormats)
{
    struct Case
    {
        const char *name;
        int offset; // -1: no field
        int format;
    };
    // Some offsets are written as numbers to pin the layout itself: "tmp" is the twelfth four-byte
    // slot, 11 * 4 = 44, and "tmp2" follows at 48. Moving those fields in Particle breaks these
    // rows even though the offsetof rows would adjust. The names without a field show that the
    // match is exact, including case.
    const Case cases[] = {
        {"type", offsetof(Particle, type), CommandInterface::ValueFormatElement},
        {"life", offsetof(Particle, life), CommandInterface::ValueFormatInteger},
        {"ctype", offsetof(Particle, ctype), CommandInterface::ValueFormatInteger},
        {"temp", offsetof(Particle, temp), CommandInterface::ValueFormatFloat},
        {"tmp2", 12 * 4, CommandInterface::ValueFormatInteger},
        {"tmp", 11 * 4, CommandInterface::ValueFormatInteger},
        {"vy", offsetof(Particle, vy), CommandInterface::ValueFormatFloat},
        {"vx", offsetof(Particle, vx), CommandInterface::ValueFormatFloat},
        {"x", offsetof(Particle, x), CommandInterface::ValueFormatFloat},
        {"y", offsetof(Particle, y), CommandInterface::ValueFormatFloat},
        {"dcolor", offsetof(Particle, dcolour), CommandInterface::ValueFormatInteger},
        {"dcolour", offsetof(Particle, dcolour), CommandInterface::ValueFormatInteger},
        {"pavg0", 8 * 4, CommandInterface::ValueFormatFloat},
        {"pavg1", 9 * 4, CommandInterface::ValueFormatFloat},
        {"flags", -1, 0},
        {"pavg", -1, 0},
        {"Type", -1, 0},
        {"", -1, 0},
        {"tmp3", -1, 0},
    };
    for (const Case &c : cases)
    {
        // A marker that is not expected from any lookup. An unknown name must return -1 and leave
        // the caller's format untouched, so 77 has to survive.
        int format = 77;
        EXPECT_EQ(ci->GetPropertyOffset(c.name, format), c.offset) << c.name;
        EXPECT_EQ(format, c.offset < 0 ? 77 : c.format) << c.name;
    }
}

TEST_F(CommandInterfaceTest, TheBaseHasNoInterpreterAndLetsEverythingThrough)
{
    EXPECT_EQ(ci->Command("print(1)"), -1);
    EXPECT_EQ(ci->GetLastError(), String("No interpreter"));
    // The text mixes control characters with non-ASCII ones to show that the base returns it
    // unchanged. The \x08 escape ends where it should because "g" is not a hexadecimal digit; a
    // letter from a to f there would be read as part of it.
    const String coloured = String("\x08gold ") + String(U"\u00e9\u2603") + String("\x0F\x01\x02\x03");
    EXPECT_EQ(ci->FormatCommand(coloured), coloured);
    EXPECT_TRUE(ci->OnMouseMove(1, 2, 3, 4));
    EXPECT_TRUE(ci->OnMouseDown(1, 2, 1));
    EXPECT_TRUE(ci->OnMouseUp(1, 2, 1, 0));
    EXPECT_TRUE(ci->OnMouseWheel(1, 2, 1));
    EXPECT_TRUE(ci->OnKeyPress(1, 2, false, false, false, false));
    EXPECT_TRUE(ci->OnKeyRelease(1, 2, false, false, false, false));
    EXPECT_TRUE(ci->OnMouseTick());
    // A true result lets the event carry on, so the base blocks none of them, even with a null
    // tool.
    EXPECT_TRUE(ci->OnActiveToolChanged(0, nullptr));
}

TEST_F(CommandInterfaceTest, StatusNotesStayOffStandardOutput)
{
    testing::internal::CaptureStdout();
    ci->Log(CommandInterface::ScriptLogError, "an error");
    ci->Log(CommandInterface::ScriptLogStatus, "a note");
    ci->Log(CommandInterface::ScriptLogOutput, "some output");
    // The status note is missing here but present in the model's log below, between the other two,
    // so it is only kept off the stream and not dropped.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "an error\nsome output\n");
    std::deque<String> log = model->GetLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], String("a note"));
}

TEST_F(CommandInterfaceTest, WritesOutsideTheRulesAreRefusedAndChangeNothing)
{
    Simulation *sim = model->GetSimulation();
    const int i = sim->CreatePart(-1, 50, 60, PT_DUST);
    // The index is used on the particle array straight away, so the test must stop if no particle
    // was created.
    ASSERT_GE(i, 0);
    int format = 0;
    const int type = ci->GetPropertyOffset("type", format);
    const int x = ci->GetPropertyOffset("x", format);
    const int life = ci->GetPropertyOffset("life", format);
    const int temp = ci->GetPropertyOffset("temp", format);
    // A full copy taken before any attempt, against which each refused write is compared.
    const Particle before = sim->parts[i];

    struct Case
    {
        int index, offset, format, value;
        float floatValue;
        const char *error;
    };
    // The rows probe the edges: x of 612 fails here while 611 is accepted further down. NaN has
    // its own row because every ordered comparison with it is false, so a test for "too small or
    // too large" alone would let it through. Index i + 1 is within the array but holds no
    // particle. Offsets 56 and -4 are multiples of four, so misalignment is not what refuses them.
    const Case cases[] = {
        {i, type, CommandInterface::ValueFormatElement, 512, 0, "Invalid element"},
        {i, type, CommandInterface::ValueFormatElement, -1, 0, "Invalid element"},
        {i, type, CommandInterface::ValueFormatElement, 146, 0, "Invalid element"}, // a retired id
        {i, x, CommandInterface::ValueFormatFloat, 0, 612.0f, "Invalid position"},
        {i, x, CommandInterface::ValueFormatFloat, 0, -1.0f, "Invalid position"},
        {i, x, CommandInterface::ValueFormatFloat, 0, std::numeric_limits<float>::quiet_NaN(), "Invalid position"},
        {MAX_PARTICLES, life, CommandInterface::ValueFormatInteger, 5, 0, "Invalid particle"},
        {-1, life, CommandInterface::ValueFormatInteger, 5, 0, "Invalid particle"},
        {i + 1, life, CommandInterface::ValueFormatInteger, 5, 0, "Invalid particle"},
        {i, 56, CommandInterface::ValueFormatInteger, 5, 0, "Invalid property"},
        {i, -4, CommandInterface::ValueFormatInteger, 5, 0, "Invalid property"},
    };
    // Makes sure the row with 146 really tests a disabled element and not an ID that has come back
    // into use.
    ASSERT_FALSE(sim->elements[146].Enabled);
    for (const Case &c : cases)
    {
        EXPECT_EQ(ci->SetParticleProperty(c.index, c.offset, c.format, c.value, c.floatValue), String(c.error))
            << c.error << " " << c.value << " " << c.floatValue;
        // Comparing the bytes covers all fields at once, so a write that landed in a neighbouring
        // field would show up too.
        EXPECT_EQ(std::memcmp(&sim->parts[i], &before, sizeof before), 0) << c.error;
    }

    // Writes within the rules land.
    EXPECT_EQ(ci->SetParticleProperty(i, life, CommandInterface::ValueFormatInteger, 7, 0), String());
    EXPECT_EQ(sim->parts[i].life, 7);
    EXPECT_EQ(ci->SetParticleProperty(i, temp, CommandInterface::ValueFormatFloat, 0, 500.0f), String());
    EXPECT_EQ(sim->parts[i].temp, 500.0f);
    EXPECT_EQ(ci->SetParticleProperty(i, x, CommandInterface::ValueFormatFloat, 0, 611.0f), String());
    EXPECT_EQ(sim->parts[i].x, 611.0f);
    EXPECT_EQ(ci->SetParticleProperty(i, type, CommandInterface::ValueFormatElement, PT_WATR, 0), String());
    EXPECT_EQ(sim->parts[i].type, PT_WATR);
}
