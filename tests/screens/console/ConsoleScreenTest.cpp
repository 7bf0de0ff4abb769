// The script console on the window engine, fed through the engine as the front end feeds it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../../game/GameTestSupport.h"
#include "core/ImageWriters.h"
#include "screens/console/ConsoleController.h"
#include "screens/console/ConsoleModel.h"
#include "screens/console/ConsoleView.h"
#include "game/model/GameModel.h"
#include "script/CommandInterface.h"
#include "script/LuaScriptInterface.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
// This is a scan code, the place of the key on the keyboard; the constants below are key codes.
// The key helper takes the key code first and the scan code second.
constexpr int ScanGrave = 53;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDown = 0x40000051;
constexpr int KeyUp = 0x40000052;

// Answers each line with "ran " and the line, and colours by wrapping the line in brackets.
class EchoInterpreter : public CommandInterface
{
public:
    // The base class gets no game objects; neither method here needs any.
    EchoInterpreter() : CommandInterface(nullptr, nullptr) {}
    std::vector<String> lines;
    int Command(String line) override
    {
        lines.push_back(line);
        // The console shows this text as the result, whether the command succeeds or returns -1.
        lastError = String("ran ") + line;
        return line == String("bad") ? -1 : 0;
    }
    // The brackets must stay out of the stored text: the tests expect "b" in the box, not "[b]".
    String FormatCommand(String line) override { return String("[") + line + "]"; }
};

class ConsoleScreenTest : public gametest::Fixture
{
protected:
    EchoInterpreter interpreter;
    // A plain window under the console, so that something is left on the stack when the console
    // closes.
    ui::Window game { ui::Point(0, 0), ui::Point(629, 424) };
    std::unique_ptr<ConsoleController> console;

    void SetUp() override
    {
        gametest::Fixture::SetUp();
        engine.PushWindow(&game);
    }
    void TearDown() override
    {
        // The console uses the client and its view may still be on the engine, so it goes before
        // the base fixture.
        console.reset();
        gametest::Fixture::TearDown();
    }
    // The console is made on the first call and shown again by later ones, so its rows and typed
    // text carry over. A test that wants another interpreter sets the console before calling this.
    void Open()
    {
        if (!console)
            console = std::make_unique<ConsoleController>(nullptr, &interpreter, *client);
        console->Show();
        ASSERT_EQ(engine.GetWindow(), console->GetView());
        // The engine takes input again from the first tick after a window was pushed.
        engine.Tick();
    }
    bool Shown() const { return console && engine.GetWindow() == console->GetView(); }
    // The flag after the repeat flag is Shift, which the tilde test sets by calling the engine
    // itself.
    void Key(int key, int scan = 0, bool repeat = false) { engine.FeedKeyPress(key, scan, repeat, false, false, false); }
    void Type(const char *text) { engine.FeedTextInput(String(text)); }
    void Enter(const char *line)
    {
        Type(line);
        Key(KeyReturn);
    }
    String Field() const { return console->GetView()->GetCommandField()->GetText(); }
    // Reads the history from the preferences, not from the console. The history test destroys the
    // console first, then compares.
    std::vector<std::string> Stored()
    {
        std::vector<std::string> lines;
        for (const String &line : client->GetPrefStringArray("Console.History"))
            lines.push_back(line.ToUtf8());
        return lines;
    }
};
}

TEST_F(ConsoleScreenTest, LinesRunAndShowTheirResults)
{
    Open();
    Enter("1+1");
    Enter("bad");
    EXPECT_EQ(interpreter.lines, (std::vector<String> { "1+1", "bad" }));
    EXPECT_EQ(Field(), String());
    const auto &rows = console->GetView()->GetCommandList();
    // Each line makes two rows, the result at the even index and the line itself after it. Two
    // lines give four rows, and each older pair lies 16 pixels higher: 118, then 102.
    ASSERT_EQ(rows.size(), 4u);
    // Newest at the bottom: result on the right half, the line on the left.
    EXPECT_EQ(rows[0]->GetText(), String("ran bad"));
    EXPECT_EQ(rows[0]->position, ui::Point(314, 118));
    EXPECT_EQ(rows[1]->GetText(), String("bad"));
    EXPECT_EQ(rows[1]->position, ui::Point(0, 118));
    EXPECT_EQ(rows[1]->size, ui::Point(314, 16));
    EXPECT_EQ(rows[3]->GetText(), String("1+1"));
    EXPECT_EQ(rows[3]->position, ui::Point(0, 102));
    EXPECT_TRUE(Shown());
}

TEST_F(ConsoleScreenTest, AtMostEightRows)
{
    Open();
    for (int i = 0; i < 12; i++)
        Enter(std::to_string(i).c_str());
    const auto &rows = console->GetView()->GetCommandList();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[1]->GetText(), String("11"));
    EXPECT_EQ(rows[15]->GetText(), String("4"));
    EXPECT_EQ(rows[15]->position.y, 6);
}

TEST_F(ConsoleScreenTest, HistoryKeepsTheNewest25AcrossRuns)
{
    std::string json = R"({"Console": {"History": [)";
    for (int i = 0; i < 30; i++)
        json += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
    // The preferences must be written before Open, which creates the console that loads them.
    WritePreferences(json + "]}}");
    Open();
    // Stored lines show no result.
    const auto &rows = console->GetView()->GetCommandList();
    EXPECT_EQ(rows[0]->GetText(), String());
    EXPECT_EQ(rows[1]->GetText(), String("29"));
    Key(KeyUp);
    EXPECT_EQ(Field(), String("29"));
    Key(KeyDown);
    EXPECT_EQ(Field(), String());
    Enter("new");
    console.reset();
    std::vector<std::string> expected;
    for (int i = 6; i < 30; i++)
        expected.push_back(std::to_string(i));
    expected.push_back("new");
    EXPECT_EQ(Stored(), expected);
}

TEST_F(ConsoleScreenTest, ArrowsWalkTheHistory)
{
    Open();
    // With no history yet, both arrows must leave the box empty.
    Key(KeyUp);
    EXPECT_EQ(Field(), String());
    Key(KeyDown);
    EXPECT_EQ(Field(), String());
    Enter("a");
    Enter("b");
    Key(KeyUp);
    EXPECT_EQ(Field(), String("b"));
    Key(KeyUp);
    // The second press is already at the oldest line and stays there instead of wrapping round.
    Key(KeyUp);
    EXPECT_EQ(Field(), String("a"));
    Key(KeyDown);
    EXPECT_EQ(Field(), String("b"));
    // One step past the newest line empties the box, and a further press keeps it empty.
    Key(KeyDown);
    EXPECT_EQ(Field(), String());
    Key(KeyDown);
    EXPECT_EQ(Field(), String());
    // The line put into the box is coloured by the interpreter too; typing into it as well.
    Key(KeyUp);
    Type("c");
    // The typed letter lands behind the recalled line, so the cursor stands at its end.
    EXPECT_EQ(Field(), String("bc"));
}

TEST_F(ConsoleScreenTest, ClosingLines)
{
    Open();
    // Enter on an empty box closes the console without running or recording anything.
    Key(KeyReturn);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(interpreter.lines.empty());
    EXPECT_TRUE(console->GetView()->GetCommandList().empty());

    Open();
    // A load command with a number is run and then closes the console, so that the game is
    // visible.
    Enter("!load 123");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(interpreter.lines.back(), String("!load 123"));
    EXPECT_EQ(console->GetView()->GetCommandList().size(), 2u);

    Open();
    // Without a number, or with a longer word that merely starts the same, the line runs but the
    // console stays open.
    for (const char *line : {"!load", "!loadx"})
    {
        Enter(line);
        EXPECT_TRUE(Shown()) << line;
        EXPECT_EQ(interpreter.lines.back(), String(line));
    }
}

TEST_F(ConsoleScreenTest, TheGraveKeyClosesWithoutTyping)
{
    Open();
    Type("ab");
    Key('`', ScanGrave);
    // The front end sends the key press and then its text. The text must be swallowed, or the box
    // would hold "ab`" when opened again.
    Type("`");
    engine.Tick();
    EXPECT_FALSE(Shown());
    Open();
    EXPECT_EQ(Field(), String("ab"));

    // Shifted, the same key types its tilde and leaves the console open.
    engine.FeedKeyPress('~', ScanGrave, false, true, false, false);
    Type("~");
    engine.Tick();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Field(), String("ab~"));

    // Held-down repeats do nothing; Escape closes.
    Key('`', ScanGrave, true);
    Key(KeyEscape, 41, true);
    engine.Tick();
    EXPECT_TRUE(Shown());
    Key(KeyEscape, 41);
    engine.Tick();
    EXPECT_FALSE(Shown());
}

TEST_F(ConsoleScreenTest, DrawsAStripAcrossTheTop)
{
    surface.Clear();
    Open();
    engine.Draw();
    // Black at alpha 110 over black stays black; the two lines are white at alphas 160 and 200.
    const uint32_t separator = At(300, 134), edge = At(300, 150), below = At(300, 200);
    // White at alpha 160 over black gives about 160 and at alpha 200 about 200; the bounds leave
    // room for rounding.
    EXPECT_GT(separator & 0xFF, 140u);
    EXPECT_LT(separator & 0xFF, 180u);
    EXPECT_GT(edge & 0xFF, 180u);
    EXPECT_EQ(below & 0xFFFFFF, 0u);
}

TEST_F(ConsoleScreenTest, PictureWithHistoryAndAColouredLine)
{
    // The real interpreter's colours over a drawn field, for a person to look at.
    surface.Clear();
    for (int y = 0; y < 424; y += 2)
        surface.DrawLine(0, y, 628, y, 60, 90, 140, 255);
    GameModel model(*client);
    LuaScriptInterface lua(nullptr, &model);
    // Set before Open, which would otherwise create a console with the echoing interpreter.
    console = std::make_unique<ConsoleController>(nullptr, &lua, *client);
    Open();
    Enter("1+1");
    Enter("!create dust 10,10");
    // Typed but not entered, so the coloured line is still in the box when the picture is drawn.
    Type("local x = {1, 'two'} -- note");
    engine.Draw();
    const ByteVector png = EncodePNG(*surface.CaptureFrame());
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/console.png", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
    // The console is a member and would outlive the local interpreter and model it uses, so it has
    // to go before they do.
    console.reset();
}
