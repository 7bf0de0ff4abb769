// Colouring of console lines: Lua by the scanner, "!" lines by the command language.
#include <gtest/gtest.h>

#include <memory>

#include "../game/GameTestSupport.h"
#include "game/model/GameModel.h"
#include "script/LuaScriptInterface.h"
#include "script/SyntaxColouring.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"

namespace
{
// Writing the expected lines: K(keyword) C(false/nil/true, braces) N(name) U(number) S(string)
// M(comment) D(the three dots); anything outside them is plain.
String Token(const char *code, const char *text)
{
    // The trailing 0x08 and "w" switch back to the plain colour, so text after a token needs no
    // marker of its own.
    return String(code) + String(text) + String("\x08w");
}
// Each colour code is 0x0F followed by three characters; Strip relies on that length.
String K(const char *t) { return Token("\x0F\xB5\x89\x01", t); }
String C(const char *t) { return Token("\x0F\xCB\x4B\x16", t); }
String N(const char *t) { return Token("\x0F\x2A\xA1\x98", t); }
String U(const char *t) { return Token("\x0F\xD3\x36\x82", t); }
String S(const char *t) { return Token("\x0F\xDC\x32\x2F", t); }
String M(const char *t) { return Token("\x0F\x85\x99\x01", t); }
String D() { return N("..."); }

// Undoes the colouring by skipping 0x0F with its three characters and 0x08 with its one. The
// loop's own increment steps over the marker itself. It works only for lines that do not contain
// these two characters themselves.
String Strip(const String &coloured)
{
    String plain;
    for (size_t i = 0; i < coloured.size(); i++)
    {
        if (coloured[i] == 0x0F)
            i += 3;
        else if (coloured[i] == 0x08)
            i += 1;
        else
            plain += coloured[i];
    }
    return plain;
}
}

TEST(SyntaxColouringTest, LuaLines)
{
    // The rows pin down where tokens end. Only lower-case x and e continue a number, so 0X1F is
    // the number 0 and the name X1F. A second dot starts a new number: 1.2.3 gives 1.2 and .3. A
    // long bracket closes only at one with as many equals signs, and an unclosed string or comment
    // runs to the end.
    const struct
    {
        const char *line;
        String expected;
    } cases[] = {
        {"local x = 10 -- note", K("local") + " " + N("x") + " = " + U("10") + " " + M("-- note")},
        {"s = 'it\\'s' .. \"open", N("s") + " = " + S("'it\\'s'") + " .. " + S("\"open")},
        {"0x1F 0X1F", U("0x1F") + " " + U("0") + N("X1F")},
        {"1.2.3 1e+ 2e5 3E5", U("1.2") + U(".3") + " " + U("1e+") + " " + U("2e5") + " " + U("3") + N("E5")},
        {"a..b ...", N("a") + ".." + N("b") + " " + D()},
        {"[==[ ]] ]=] ]==] x", S("[==[ ]] ]=] ]==]") + " " + N("x")},
        {"[[a]] [x", S("[[a]]") + " [" + N("x")},
        {"--[ open", M("--[ open")},
        {"--[[ long ]] y", M("--[[ long ]]") + " " + N("y")},
        {"-- one\nz", M("-- one") + "\n" + N("z")},
        {"t = {nil, true, false} f()", N("t") + " = " + C("{") + C("nil") + ", " + C("true") + ", " + C("false") +
                                           C("}") + " " + N("f") + "()"},
        {"if a then return end", K("if") + " " + N("a") + " " + K("then") + " " + K("return") + " " + K("end")},
        {"If _x1 - 2", N("If") + " " + N("_x1") + " - " + U("2")},
        {"h\xE9 = .5", N("h") + String(U"\u00e9") + " = " + U(".5")},
        {"", String()},
    };
    for (const auto &c : cases)
    {
        // The lone byte E9 is not valid UTF-8; here it comes through as the character U+00E9,
        // which the scanner leaves plain instead of adding it to the name.
        const String line = ByteString(c.line).FromUtf8(true);
        const String coloured = LuaSyntaxHighlight(line);
        EXPECT_EQ(coloured, c.expected) << c.line;
        // Colouring may only insert markers: with them removed, the line must be unchanged, spaces
        // included.
        EXPECT_EQ(Strip(coloured), line) << c.line;
    }
}

TEST(SyntaxColouringTest, EndsAtTheFirstZero)
{
    // The explicit length of 3 keeps the zero and the b inside the string, so it is the scanner
    // that stops there.
    EXPECT_EQ(LuaSyntaxHighlight(String(U"a\0b", 3)), N("a"));
}

namespace
{
// Sets up the Lua interface without a controller; it points into the model and is therefore
// released before it.
class ConsoleLinesTest : public gametest::Fixture
{
protected:
    std::unique_ptr<GameModel> model;
    std::unique_ptr<LuaScriptInterface> lua;
    void SetUp() override
    {
        gametest::Fixture::SetUp();
        model = std::make_unique<GameModel>(*client);
        lua = std::make_unique<LuaScriptInterface>(nullptr, model.get());
    }
    void TearDown() override
    {
        lua.reset();
        model.reset();
        gametest::Fixture::TearDown();
    }
};
}

TEST_F(ConsoleLinesTest, BangLinesGoToTheCommandLanguage)
{
    // The "!" stays in front uncoloured, and the rest is formatted as the command language does it
    // alone.
    EXPECT_EQ(lua->FormatCommand("!set  temp all 25C"), String("!\x08tset \x08gtemp \x08gall \x08g25C "));
    EXPECT_EQ(lua->FormatCommand("x = 1"), N("x") + " = " + U("1"));
    EXPECT_EQ(lua->Command("!create dust 10,10"), 0);
    // The command's value arrives through the Lua interface's own last-error text, here the index
    // of the new particle.
    const int index = std::stoi(lua->GetLastError().ToUtf8());
    EXPECT_EQ(model->GetSimulation()->parts[index].type, PT_DUST);
    // Nothing after the "!" counts as an empty command: failure without a message.
    EXPECT_EQ(lua->Command("!"), -1);
    EXPECT_EQ(lua->GetLastError(), String());
}
