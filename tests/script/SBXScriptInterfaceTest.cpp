// The console's command language against a real field.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../game/GameTestSupport.h"
#include "game/model/GameModel.h"
#include "script/SBXScriptInterface.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
// Gives each test a fresh field and its own command interpreter. The interface gets no controller,
// so commands here work on the model alone. sim is a borrowed pointer into the model and must not
// be used once the model is gone.
class SBXScriptInterfaceTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<SBXScriptInterface> sbx;
    Simulation *sim = nullptr;
    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        sbx = std::make_unique<SBXScriptInterface>(nullptr, model.get());
        sim = model->GetSimulation();
    }
    void TearDown() override
    {
        // The interface holds the model's raw pointer, so it goes before the model, and the model
        // goes before the base fixture takes down the client it was built on.
        sbx.reset();
        model.reset();
        gametest::Fixture::TearDown();
    }
    // The status and the text the console would show.
    std::pair<int, String> Run(const char *line)
    {
        // The command has to run before its text is read: GetLastError gives the value after a
        // success (status 0) and the message after a failure (-1).
        const int status = sbx->Command(line);
        return {status, sbx->GetLastError()};
    }
    int Live() const
    {
        // Counts occupied slots in the particle array itself, where type 0 marks a free one, so
        // the result does not depend on the position map.
        int count = 0;
        for (const Particle &part : sim->parts)
            count += part.type != 0;
        return count;
    }
};

using Result = std::pair<int, String>;
}

TEST_F(SBXScriptInterfaceTest, LinesShowTheirFirstValue)
{
    // A line without words fails, but has no message to show.
    EXPECT_EQ(Run(""), Result(-1, String()));
    EXPECT_EQ(Run("   "), Result(-1, String()));
    EXPECT_EQ(Run("1 2 3"), Result(0, String("1")));
    EXPECT_EQ(Run("1.5"), Result(-1, String("Invalid conversion from Float to String")));
    // Only the first value is evaluated. The set after the 5 names an unknown property, yet the
    // line succeeds, so the rest of it is never run.
    EXPECT_EQ(Run("5 set nosuch all 1"), Result(0, String("5")));
    EXPECT_EQ(Run("12,-3"), Result(0, String("12,-3")));
    EXPECT_EQ(Run("hello"), Result(0, String("hello")));
    for (const char *bad : {"-", "12#ff"})
        EXPECT_EQ(Run(bad), Result(-1, String("Not a number"))) << bad;
}

TEST_F(SBXScriptInterfaceTest, CreateAndKill)
{
    const Result created = Run("create dust 10,10");
    ASSERT_EQ(created.first, 0);
    // The value of create is the new particle's index as text. The status is asserted first
    // because an error message here would make stoi throw.
    const int index = std::stoi(created.second.ToUtf8());
    EXPECT_EQ(sim->parts[index].type, PT_DUST);
    EXPECT_EQ(int(sim->parts[index].x), 10);
    // The spot is taken: the simulation refuses a second particle there.
    EXPECT_EQ(Run("create dust 10,10"), Result(0, String("-1")));
    EXPECT_EQ(Run("create 5 20,20").first, 0);
    // A type may be given by number as well as by name. pmap is indexed [y][x], and the particle's
    // index sits above the low PMAPBITS bits.
    EXPECT_EQ(sim->parts[sim->pmap[20][20] >> PMAPBITS].type, 5);
    // Nesting: the particle is made and killed again.
    EXPECT_EQ(Run("kill create dust 30,30"), Result(0, String("0")));
    EXPECT_EQ(sim->pmap[30][30], 0);
    EXPECT_EQ(Run("delete 10,10"), Result(0, String("0")));
    EXPECT_EQ(sim->parts[index].type, 0);
    // Of the three particles made, the dust at 10,10 and the nested one are gone, which leaves the
    // one at 20,20.
    EXPECT_EQ(Live(), 1);
    // Slot 17 holds nothing: deleting a valid but empty index succeeds and changes no other
    // particle.
    EXPECT_EQ(Run("delete 17"), Result(0, String("0")));
    EXPECT_EQ(Live(), 1);
}

TEST_F(SBXScriptInterfaceTest, CommandErrors)
{
    // One live particle gives the "all" commands something they could wrongly change; its count
    // and position are checked after the table.
    sim->CreatePart(-1, 50, 50, PT_DUST);
    const int before = Live();
    // Several rows differ only in which check answers first. "set tmp 1.5" lacks a value and has a
    // bad selector, and the missing value is reported. "set life 5,5 100" names an empty spot
    // inside the field, so the particle is invalid, while 700,5 lies outside it, so the position
    // is. The index 235008 is 612 * 384, the product of the field's width and height.
    const struct
    {
        const char *line;
        const char *message;
    } cases[] = {
        {"create dust", "Invalid conversion from Null to Point"},
        {"create nosuch 1,1", "Invalid particle type"},
        {"create -1 1,1", "Invalid particle type"},
        {"create 1,1 1,1", "Invalid type"},
        {"create dust 612,0", "Invalid position"},
        {"create dust 0,384", "Invalid position"},
        {"delete -1", "Invalid particle index"},
        {"delete 235008", "Invalid particle index"},
        {"delete 612,0", "Invalid position"},
        {"delete dust", "Invalid particle reference"},
        {"load 0", "Invalid save ID"},
        {"load abc", "Invalid conversion from String to Number"},
        {"reset Pressure", "Unknown reset command"},
        {"bubble 612,10", "Invalid position"},
        {"set flags all 1", "Invalid property"},
        {"set x all", "Invalid value for assignment"},
        {"set x all 1,1", "Invalid value for assignment"},
        {"set temp all 25K", "Invalid value for assignment"},
        {"set type all 600", "Invalid element"},
        {"set type all -1", "Invalid element"},
        {"set tmp all nosuch", "Invalid element"},
        {"set tmp all Cake", "Cake is a lie, not an element"},
        {"set life 5 100", "Invalid particle"},
        {"set life 235008 100", "Invalid particle"},
        {"set life -1 100", "Invalid particle"},
        {"set life 5,5 100", "Invalid particle"},
        {"set life 700,5 100", "Invalid position"},
        {"set tmp none 1", "Cannot set properties of particles that do not exist"},
        {"set tmp nosuch 1", "Invalid particle type"},
        {"set tmp 1.5 1", "Invalid selector"},
        {"set tmp 1.5", "Invalid value for assignment"},
        // Positions outside the field are refused like any other bad value.
        {"set x all 1000", "Invalid value for assignment"},
        {"set y all -1", "Invalid value for assignment"},
        {"set y all 384", "Invalid value for assignment"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Run(c.line), Result(-1, String(c.message))) << c.line;
    // A refused command must leave the field alone: nothing made or deleted, and the dust not
    // moved by the "set x" rows.
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(int(sim->parts[sim->pmap[50][50] >> PMAPBITS].x), 50);
}

TEST_F(SBXScriptInterfaceTest, SetChangesTheSelectedParticles)
{
    const int dust = sim->CreatePart(-1, 10, 10, PT_DUST);
    sim->CreatePart(-1, 20, 10, PT_DUST);
    const int water = sim->CreatePart(-1, 30, 10, PT_WATR);

    // The value of set is the number of particles it changed, here both dusts and the water.
    EXPECT_EQ(Run("set temp all 25C"), Result(0, String("3")));
    for (int i : {dust, water})
        EXPECT_EQ(sim->parts[i].temp, 298.1499938964844f);
    // Overwritten first, so that the next check cannot pass on the value left by the 25C command.
    // 77F is (77 - 32) / 1.8 = 25 degrees Celsius, which must give the very same float, 25 +
    // 273.15.
    sim->parts[dust].temp = 0;
    EXPECT_EQ(Run("set temp all 77F"), Result(0, String("3")));
    EXPECT_EQ(sim->parts[dust].temp, 298.1499938964844f);

    // A fraction assigned to an integer property is cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(Run("set ctype all 1.9"), Result(0, String("3")));
    EXPECT_EQ(sim->parts[water].ctype, 1);
    EXPECT_EQ(Run("set x all 10"), Result(0, String("3")));
    EXPECT_EQ(sim->parts[water].x, 10.0f);
    // An element name as selector picks the particles of that type, so the two dusts change and
    // the water keeps its 0.
    EXPECT_EQ(Run("set life dust 7"), Result(0, String("2")));
    EXPECT_EQ(sim->parts[dust].life, 7);
    EXPECT_EQ(sim->parts[water].life, 0);
    EXPECT_EQ(Run("set tmp all watr"), Result(0, String("3")));
    EXPECT_EQ(sim->parts[dust].tmp, PT_WATR);
    // A plain number as selector is a particle index, not a type, so exactly one particle changes.
    EXPECT_EQ(Run((String("set type ") + ByteString(std::to_string(water)).WidenToString() + " sand").ToUtf8().c_str()),
        Result(0, String("1")));
    EXPECT_EQ(sim->parts[water].type, PT_SAND);
    EXPECT_EQ(Run("set dcolour all #ff00ff00"), Result(0, String("3")));
    // The eight hex digits fill all 32 bits; the cast compares the bit pattern whatever the sign
    // of the stored value.
    EXPECT_EQ(unsigned(sim->parts[dust].dcolour), 0xff00ff00u);
}

TEST_F(SBXScriptInterfaceTest, ResetCommands)
{
    const int dust = sim->CreatePart(-1, 10, 10, PT_DUST);
    sim->parts[dust].temp = 1000;
    sim->pressure[5][5] = 20;
    // The two components are set in different cells, so each array has to be cleared for the
    // checks to hold.
    sim->velocityX[5][5] = sim->velocityY[6][6] = 3;
    EXPECT_EQ(Run("reset temp"), Result(0, String("0")));
    EXPECT_EQ(sim->parts[dust].temp, sim->elements[PT_DUST].Temperature);
    EXPECT_EQ(Run("reset pressure").first, 0);
    EXPECT_EQ(sim->pressure[5][5], 0.0f);
    EXPECT_EQ(Run("reset velocity").first, 0);
    EXPECT_EQ(sim->velocityX[5][5], 0.0f);
    EXPECT_EQ(sim->velocityY[6][6], 0.0f);
}

TEST_F(SBXScriptInterfaceTest, BubbleIsARingOfLinkedSoap)
{
    EXPECT_EQ(Run("bubble 300,200"), Result(0, String("0")));
    std::vector<int> members;
    for (int i = 0; i < MAX_PARTICLES; i++)
        if (sim->parts[i].type)
            members.push_back(i);
    ASSERT_EQ(members.size(), 31u);
    // The rightmost point of the ring: 18 to the right of the centre at 300,200.
    const int first = sim->pmap[200][318] >> PMAPBITS;
    EXPECT_EQ(sim->parts[first].type, PT_SOAP);
    // Following tmp goes once around the ring; tmp2 points back.
    int at = first;
    for (int step = 0; step < 31; step++)
    {
        const Particle &part = sim->parts[at];
        EXPECT_EQ(part.type, PT_SOAP);
        EXPECT_EQ(part.ctype, 7);
        EXPECT_EQ(sim->parts[part.tmp].tmp2, at);
        // Particles may lie a little off the exact circle of radius 18, hence the tolerance.
        EXPECT_LE(std::abs(std::hypot(part.x - 300.0f, part.y - 200.0f) - 18.0f), 1.5f);
        at = part.tmp;
    }
    // After as many steps as there are members, the walk has to be back where it started.
    EXPECT_EQ(at, first);
}

TEST_F(SBXScriptInterfaceTest, BubbleAtTheEdgeLinksOnlyWhatWasMade)
{
    // A ring of radius 18 around 600,5 would reach x = 618 and y = -13, both outside the field, so
    // part of it cannot be made.
    EXPECT_EQ(Run("bubble 600,5").first, 0);
    int count = 0, first = -1;
    for (int i = 0; i < MAX_PARTICLES; i++)
        if (sim->parts[i].type)
            count++, first = first < 0 ? i : first;
    // Without a particle, first would still be -1 and the walk below would index the array with
    // it. Fewer than 31 proves that some were really left out.
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 31);
    int at = first;
    for (int step = 0; step < count; step++)
    {
        // The link is checked before it is used as an index; a -1 stored for a particle that was
        // not made would stop the test here.
        ASSERT_GE(sim->parts[at].tmp, 0);
        ASSERT_LT(sim->parts[at].tmp, MAX_PARTICLES);
        EXPECT_EQ(sim->parts[sim->parts[at].tmp].tmp2, at);
        at = sim->parts[at].tmp;
    }
    EXPECT_EQ(at, first);
}

TEST_F(SBXScriptInterfaceTest, LinesAreColouredByWordKind)
{
    // Each word comes out as 0x08, a colour letter, the word and one space, so the double space
    // shrinks to one. 25C is coloured as a word, not as a number.
    EXPECT_EQ(sbx->FormatCommand("set  temp all 25C"), String("\x08tset \x08gtemp \x08gall \x08g25C "));
    EXPECT_EQ(sbx->FormatCommand("create 5 1,2 1.5"), String("\x08tcreate \x08o5 \x08o1,2 \x08w1.5 "));
    EXPECT_EQ(sbx->FormatCommand("   "), String());
}

TEST_F(SBXScriptInterfaceTest, QuitStopsTheMainLoop)
{
    // The engine has to be running first, or the final check would hold even if quit did nothing.
    engine.Begin(Graphics::Width, Graphics::Height);
    ASSERT_TRUE(engine.Running());
    EXPECT_EQ(Run("quit"), Result(0, String("0")));
    EXPECT_FALSE(engine.Running());
}

TEST_F(SBXScriptInterfaceTest, DeepNestingFailsInsteadOfOverflowing)
{
    // Each kill takes the next command as its argument, so this line nests 100000 deep. The
    // interpreter must give up with an error before the call stack runs out.
    std::string line;
    for (int i = 0; i < 100000; i++)
        line += "kill ";
    EXPECT_EQ(Run(line.c_str()), Result(-1, String("Command nested too deeply")));
}
