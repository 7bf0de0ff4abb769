// The program's pattern functions (find, match, gmatch, gsub): the same answers as the engine's own for
// every input that ends, the same errors, no deep recursion on long subjects or patterns, and a script
// that backtracks for ever inside one of them is stopped by the run-time limit wherever it runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "LuaHostFixture.h"
#include "LuaRunawaySupport.h"
#include "script/LuaTimeLimit.h"

namespace
{
using runawaytest::Allowed;
using runawaytest::EndsWith;
using runawaytest::HangGuard;
using runawaytest::Results;
using runawaytest::Texts;

std::string Joined(const std::vector<std::string> &texts)
{
    std::string joined;
    for (const std::string &text : texts)
        joined += (joined.empty() ? "" : " | ") + text;
    return joined;
}

// One call of a string function through the C API: no chunk text, so any byte may stand in an argument.
struct Call
{
    const char *function;
    std::string subject;
    std::string pattern;
    // find and match: the start and plain flag; gsub: the replacement kind and text, and the most
    // replacements. A nil entry is left out, or passed as nil when a later argument follows.
    enum class Number
    {
        None,
        Integer,
        Huge,
        NotANumber,
        Text
    };
    Number init = Number::None;
    double initValue = 0;
    int plain = -1;
    int replacementKind = 0;
    std::string replacement;
};

void PushNumber(lua_State *L, Call::Number kind, double value)
{
    switch (kind)
    {
    case Call::Number::None:
        lua_pushnil(L);
        break;
    case Call::Number::Integer:
    case Call::Number::Huge:
        lua_pushnumber(L, value);
        break;
    case Call::Number::NotANumber:
        lua_pushnumber(L, std::nan(""));
        break;
    case Call::Number::Text:
        lua_pushstring(L, std::to_string(int(value)).c_str());
        break;
    }
}

// A replacement table and function made the same way in both states.
const char *const replacementMakers = R"lua(
return {a = "<A>", b = false, ab = 7, ["1"] = "one", [""] = "empty"},
    function(...)
        local n = select("#", ...)
        if n == 2 then return nil end
        if n == 3 then return false end
        local t = {...}
        for i = 1, n do t[i] = tostring(t[i]) end
        return "[" .. table.concat(t, ",") .. "]"
    end
)lua";

std::vector<std::string> Perform(lua_State *L, const Call &c)
{
    const int top = lua_gettop(L);
    std::vector<std::string> texts;
    lua_getglobal(L, "string");
    lua_getfield(L, -1, c.function);
    lua_remove(L, -2);
    const int base = lua_gettop(L);
    lua_pushlstring(L, c.subject.data(), c.subject.size());
    lua_pushlstring(L, c.pattern.data(), c.pattern.size());
    const bool isGsub = std::string(c.function) == "gsub";
    if (isGsub)
    {
        if (c.replacementKind == 0)
            lua_pushlstring(L, c.replacement.data(), c.replacement.size());
        else
        {
            if (luaL_loadstring(L, replacementMakers) || lua_pcall(L, 0, 2, 0))
                return {"maker failed"};
            lua_remove(L, c.replacementKind == 1 ? -1 : -2);
        }
        if (c.init != Call::Number::None)
            PushNumber(L, c.init, c.initValue);
    }
    else if (c.init != Call::Number::None || c.plain >= 0)
    {
        PushNumber(L, c.init, c.initValue);
        if (c.plain >= 0)
            lua_pushboolean(L, c.plain);
    }
    const int arguments = lua_gettop(L) - base;
    if (std::string(c.function) == "gmatch")
    {
        if (lua_pcall(L, arguments, 1, 0))
            texts.push_back(std::string("error: ") + lua_tostring(L, -1));
        else
        {
            const int iterator = lua_gettop(L);
            // An empty match moves on by one: the round count is bounded by the subject's length.
            for (int round = 0; round < 64; round++)
            {
                lua_pushvalue(L, iterator);
                const int before = lua_gettop(L);
                if (lua_pcall(L, 0, LUA_MULTRET, 0))
                {
                    texts.push_back(std::string("error: ") + lua_tostring(L, -1));
                    break;
                }
                if (lua_gettop(L) < before || lua_isnil(L, before))
                    break;
                std::vector<std::string> one = Texts(L, before);
                texts.push_back("(" + Joined(one) + ")");
                lua_settop(L, iterator);
            }
        }
    }
    else if (lua_pcall(L, arguments, LUA_MULTRET, 0))
        texts.push_back(std::string("error: ") + lua_tostring(L, -1));
    else
        texts = Texts(L, base);
    lua_settop(L, top);
    return texts;
}

std::string Printable(const std::string &text)
{
    std::string shown;
    for (unsigned char c : text)
    {
        if (c >= 32 && c < 127)
            shown += char(c);
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\%d", c);
            shown += escaped;
        }
    }
    return shown;
}

// Pattern pieces over the subjects' alphabet: every construct of the language and a few malformed ones.
const char *const items[] = {"a", "b", "1", " ", ".", "%a", "%A", "%d", "%D", "%s", "%w", "%W", "%l", "%u", "%p",
                             "%c", "%x", "%z", "%(", "%.", "%%", "[ab]", "[^a]", "[a-b]", "[%d ]", "[]a]", "[^]]",
                             "[a-]", "[%a-1]", "%bab", "%b()", "%f[a]", "%f[%W]", "%f[^ ]", "%1", "%2"};
const char *const decorations[] = {"", "", "", "*", "+", "-", "?"};
const char *const rare[] = {"(", ")", "()", "(", ")", "%", "[", "[a", "%f", "%fa", "%b", "%0", "$", "^", "%9",
                            "]", ""};

std::string RandomPattern(std::mt19937 &random)
{
    std::string pattern;
    if (random() % 5 == 0)
        pattern += '^';
    const int count = int(random() % 7);
    for (int i = 0; i < count; i++)
    {
        if (random() % 6 == 0)
        {
            const std::string piece = rare[random() % std::size(rare)];
            // The empty piece stands for a zero byte and a letter: the matcher reads no further, and
            // find's choice of a plain search still looks at the whole.
            pattern += piece.empty() ? std::string("\0a", 2) : piece;
        }
        else
        {
            pattern += items[random() % std::size(items)];
            pattern += decorations[random() % std::size(decorations)];
        }
    }
    if (random() % 5 == 0)
        pattern += '$';
    return pattern;
}

std::string RandomSubject(std::mt19937 &random)
{
    const char alphabet[] = {'a', 'b', '1', ' ', '(', ')', '\0', '.'};
    std::string subject;
    const int length = int(random() % 11);
    for (int i = 0; i < length; i++)
        subject += alphabet[random() % (random() % 4 == 0 ? 8 : 4)];
    return subject;
}

std::string RandomReplacement(std::mt19937 &random)
{
    const char *const pieces[] = {"x", "-", "%0", "%1", "%2", "%%", "%", "%a", "[", "%9"};
    std::string replacement;
    const int count = int(random() % 4);
    for (int i = 0; i < count; i++)
        replacement += pieces[random() % std::size(pieces)];
    return replacement;
}

void RandomNumber(std::mt19937 &random, Call &c, int low, int high)
{
    switch (random() % 12)
    {
    case 0:
        c.init = Call::Number::None;
        break;
    case 1:
        c.init = Call::Number::Huge;
        {
            const double huge[] = {1e10, -1e10, 4294967298.0, -4294967290.0, 2147483648.0, -2147483649.0, 1e300};
            c.initValue = huge[random() % std::size(huge)];
        }
        break;
    case 2:
        c.init = Call::Number::NotANumber;
        break;
    case 3:
        c.init = Call::Number::Text;
        c.initValue = double(int(random() % 5) - 2);
        break;
    case 4:
        c.init = Call::Number::Integer;
        c.initValue = (int(random() % 9) - 4) + 0.5;
        break;
    default:
        c.init = Call::Number::Integer;
        c.initValue = double(low + int(random() % unsigned(high - low + 1)));
        break;
    }
}

class LuaPatternTest : public scripttest::HostFixture
{
protected:
    lua_State *reference = nullptr;

    void SetUp() override
    {
        HostFixture::SetUp();
        // The clock stands still: none of these cases may come near the run-time limit.
        LuaTimeLimit::SetClock([this] { return clockBase; });
        LuaTimeLimit::Stamp();
        reference = luaL_newstate();
        ASSERT_NE(reference, nullptr);
        luaL_openlibs(reference);
    }
    void TearDown() override
    {
        if (reference)
            lua_close(reference);
        HostFixture::TearDown();
    }
};
}

TEST_F(LuaPatternTest, RandomCallsAnswerAsTheEnginesOwn)
{
    std::mt19937 random(20261228);
    const char *const functions[] = {"find", "match", "gmatch", "gsub"};
    int failures = 0;
    for (int round = 0; round < 40000 && failures < 20; round++)
    {
        Call c;
        c.function = functions[round % 4];
        c.subject = RandomSubject(random);
        c.pattern = RandomPattern(random);
        if (c.function == std::string("gsub"))
        {
            c.replacementKind = random() % 4 == 0 ? 1 + int(random() % 2) : 0;
            c.replacement = RandomReplacement(random);
            if (random() % 2)
                RandomNumber(random, c, -1, 4);
        }
        else if (c.function != std::string("gmatch"))
        {
            if (random() % 2)
                RandomNumber(random, c, -14, 14);
            if (c.function == std::string("find") && random() % 4 == 0)
                c.plain = int(random() % 2);
        }
        const std::vector<std::string> expected = Perform(reference, c);
        const std::vector<std::string> got = Perform(L, c);
        if (got != expected)
        {
            failures++;
            ADD_FAILURE() << c.function << "(\"" << Printable(c.subject) << "\", \"" << Printable(c.pattern)
                          << "\") init kind " << int(c.init) << " value " << c.initValue << " plain " << c.plain
                          << " replacement " << c.replacementKind << " \"" << Printable(c.replacement)
                          << "\"\n  engine:  " << Printable(Joined(expected)) << "\n  program: " << Printable(Joined(got));
        }
    }
}

TEST_F(LuaPatternTest, ErrorsAndOddArgumentsAreTheEnginesOwn)
{
    struct Case
    {
        const char *code;
        const char *error;
    };
    const Case cases[] = {
        {"local r = string.find('a', '%')", "case:1: malformed pattern (ends with '%')"},
        {"local r = ('a'):match('[a')", "case:1: malformed pattern (missing ']')"},
        {"local r = string.find('a', '[^')", "case:1: malformed pattern (missing ']')"},
        {"local r = string.find('a', '%1')", "case:1: invalid capture index"},
        {"local r = string.find('aa', '(a)%2')", "case:1: invalid capture index"},
        {"local r = string.find('aa', '(a%1)')", "case:1: invalid capture index"},
        {"local r = string.find('a', '%0')", "case:1: invalid capture index"},
        // Without captures %1 is the whole match.
        {"local r = string.gsub('abc', 'b', '%1x')", "string abxc"},
        {"local r = string.gsub('abc', '(b)', '%2')", "case:1: invalid capture index"},
        // find takes a pattern without special characters (')' is none) as plain text.
        {"local r = string.find('a)', 'a)')", "number 1"},
        {"local r = string.match('a)', 'a)')", "case:1: invalid pattern capture"},
        {"local r = string.match('a', '(a')", "case:1: unfinished capture"},
        {"local r = string.find('a', '(()')", "case:1: unfinished capture"},
        {"local r = string.gsub('a', '(a', '%1')", "case:1: unfinished capture"},
        {"local r = string.find('a', '%f')", "case:1: missing '[' after '%f' in pattern"},
        {"local r = string.find('a', '%fa')", "case:1: missing '[' after '%f' in pattern"},
        // A pattern's errors show where matching reaches them.
        {"local r = string.find('a', 'x%b')", "nil"},
        {"local r = string.find('a', 'a%b')", "case:1: unbalanced pattern"},
        {"local r = string.find('a', '%bx')", "case:1: unbalanced pattern"},
        {"local r = string.find('a', string.rep('(', 33))", "case:1: too many captures"},
        {"local r = string.find(string.rep('a', 300), string.rep('a?', 200))", "case:1: pattern too complex"},
        {"local r = string.gsub('abc', 'b', {b = {}})", "case:1: invalid replacement value (a table)"},
        {"local r = string.gsub('abc', 'b', function() return true end)",
         "case:1: invalid replacement value (a boolean)"},
        {"local r = string.gsub('abc', 'b')", "case:1: bad argument #3 to 'gsub' (string/function/table expected)"},
        {"local r = string.gsub('abc', 'b', true)",
         "case:1: bad argument #3 to 'gsub' (string/function/table expected)"},
        {"local r = string.gsub('abc', 'b', nil, 'x')", "case:1: bad argument #4 to 'gsub' (number expected, got string)"},
        {"local r = string.gsub('abc', 'b', 'x', 'x')", "case:1: bad argument #4 to 'gsub' (number expected, got string)"},
        {"local r = string.find({}, 'b')", "case:1: bad argument #1 to 'find' (string expected, got table)"},
        {"local r = ('a'):find({})", "case:1: bad argument #1 to 'find' (string expected, got table)"},
        {"local r = string.match('a')", "case:1: bad argument #2 to 'match' (string expected, got no value)"},
        {"local r = string.find('a', 'a', {})", "case:1: bad argument #3 to 'find' (number expected, got table)"},
        {"local r = string.gmatch('abc')", "case:1: bad argument #2 to 'gmatch' (string expected, got no value)"},
        {"for a in string.gmatch('abc', '%') do end", "case:1: malformed pattern (ends with '%')"},
        {"for a in ('abc'):gmatch('(') do end", "case:1: unfinished capture"},
        // Numbers stand for their texts; a table's value may be a number; a '%' ending the replacement
        // adds a zero byte.
        {"local r, s = string.find(12345, 34) r = r .. ',' .. s", "string 3,4"},
        {"local r = string.gsub(12345, 3, 9)", "string 12945"},
        {"local r = ('xy'):gsub('.', {x = 5})", "string 5y"},
        {"local r = #string.gsub('ab', '%w', '%')", "number 2"},
        // A tail call leaves no position, as the engine's.
        {"return string.find('a', '[')", "malformed pattern (missing ']')"},
        {"return pcall(string.find, 'a', '%')", "malformed pattern (ends with '%')"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        // A case that returns its own results is run as it is; any other returns r.
        const std::string code =
            std::string(c.code).rfind("return", 0) == 0 ? std::string(c.code) : std::string(c.code) + " return r";
        const std::vector<std::string> got = Results(L, code);
        EXPECT_EQ(got, Results(reference, code));
        EXPECT_NE(Joined(got).find(c.error), std::string::npos) << Joined(got);
    }
}

TEST_F(LuaPatternTest, LongSubjectsAndPatternsStayOffTheCStack)
{
    const char *const cases[] = {
        "local s = string.rep('a', 100000) return s:find('.-$')",
        "local s = string.rep('a', 100000) return s:find('a*')",
        "local s = string.rep('a', 100000) return #s:match('^(a*)$')",
        "local s = string.rep('a', 100000) .. 'b' return s:find('a-b')",
        "local s = string.rep('a', 100000) .. 'b' return s:find('.*b')",
        "local s = string.rep('ab', 50000) return select(2, s:gsub('a', '%0%0'))",
        "local s = string.rep('(', 50000) .. string.rep(')', 50000) return s:find('%b()')",
        "local s = string.rep('a', 100000) local n = 0 for w in s:gmatch('a?') do n = n + 1 end return n",
        "local s = string.rep('a', 10000) return s:find(string.rep('a?', 10000))",
        "local s = string.rep('a', 10000) return s:find(string.rep('a', 10000))",
        "local s = string.rep('a', 10000) return s:find(string.rep('[a]', 10000) .. '$')",
        "local s = string.rep('a', 10000) return s:find(string.rep('a?', 199))",
        "local s = string.rep('a', 1000) return s:match(string.rep('(a)', 32))",
        // Plain searches, short and long texts to find (the long ones take another way).
        "local s = string.rep('a', 100000) .. 'b' return s:find(string.rep('a', 100) .. 'b', 1, true)",
        "local s = string.rep('ab', 1000) return s:find(string.rep('ab', 40) .. 'c', 1, true)",
        "local s = string.rep('ab', 1000) .. 'c' return s:find(string.rep('ab', 40) .. 'c', 5)",
        "local s = string.rep('ab', 1000) .. 'c' return s:find(string.rep('ab', 30) .. 'c', -70)",
        "local s = string.rep('ab', 1000) .. 'c' return s:find('abc')",
    };
    for (const char *code : cases)
    {
        SCOPED_TRACE(code);
        const std::vector<std::string> got = Results(L, code);
        EXPECT_EQ(got, Results(reference, code));
        EXPECT_FALSE(got.empty());
    }
    // The pattern of 10000 optional items is refused, not recursed through.
    EXPECT_EQ(Joined(Results(L, cases[8])), "error: pattern too complex");
}

namespace
{
// A few thousand letters against six lazy items and a letter that is never there: the engine's matcher
// backtracks through about 3000^6 ways inside one call.
const char *const backtracking = "string.find(string.rep('a', 3000), string.rep('a-', 6) .. 'b')";
}

TEST_F(LuaPatternTest, BacktrackingStopsWithinTheLimitWhereverItRuns)
{
    using Clock = std::chrono::steady_clock;
    LuaTimeLimit::SetClock(nullptr);
    LuaTimeLimit::Stamp();
    lua_pushvalue(L, lua->legacyTableIndex);
    lua_setglobal(L, "sbx");
    const std::string line = std::string("s = ") + backtracking;
    const HangGuard guard(line, std::chrono::seconds(40));

    // A console line.
    auto start = Clock::now();
    String shown = Run(line.c_str(), LUA_ERRRUN);
    EXPECT_LT(Clock::now() - start, Allowed);
    EXPECT_TRUE(EndsWith(shown, LuaTimeLimit::NotResponding)) << shown.ToUtf8();
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(Run("1 + 1"), String("2"));

    // A step function: stopped itself, with no position in front, so the host drops it.
    ASSERT_EQ(Do(("step = function() " + line + " end sbx.register_step(step)").c_str()), "");
    start = Clock::now();
    lua->OnTick();
    EXPECT_LT(Clock::now() - start, Allowed);
    EXPECT_EQ(LastLog(), String(LuaTimeLimit::NotResponding));
    EXPECT_EQ(prompts, 2);
    start = Clock::now();
    lua->OnTick();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(Run("2 + 2"), String("4"));

    // autorun.lua at the start.
    std::ofstream("autorun.lua", std::ios::trunc) << line << "\n";
    start = Clock::now();
    lua->Init();
    EXPECT_LT(Clock::now() - start, Allowed);
    EXPECT_TRUE(EndsWith(LastLog(), LuaTimeLimit::NotResponding)) << LastLog().ToUtf8();
    EXPECT_EQ(prompts, 3);
    EXPECT_EQ(Run("3 + 3"), String("6"));
}

TEST_F(LuaPatternTest, EveryPatternFunctionAsksTheLimit)
{
    // Fifty milliseconds a look: the limit comes after a few dozen looks at the clock.
    LuaTimeLimit::SetClock([this] { return clockBase + (clockOffset += 50); });
    LuaTimeLimit::Stamp();
    const std::string subject = "string.rep('a', 3000)";
    const std::string pattern = "string.rep('a-', 6) .. 'b'";
    const std::string lines[] = {
        std::string("s = ") + backtracking,
        "s = " + subject + ":find(" + pattern + ")",
        "s = " + subject + ":match(" + pattern + ", 2)",
        "for w in " + subject + ":gmatch(" + pattern + ") do end",
        "s = " + subject + ":gsub(" + pattern + ", 'x')",
        // Caught and retried: the stop holds until the next line.
        "while true do pcall(string.find, " + subject + ", " + pattern + ") end",
    };
    for (const std::string &line : lines)
    {
        SCOPED_TRACE(line);
        const HangGuard guard(line, std::chrono::seconds(20));
        prompts = 0;
        const String shown = Run(line.c_str(), LUA_ERRRUN);
        EXPECT_NE(shown.find(String(LuaTimeLimit::NotResponding)), String::npos) << shown.ToUtf8();
        EXPECT_EQ(prompts, 1);
        EXPECT_EQ(Run("1"), String("1"));
    }
    // "Continue" lets it run on for another period, and the next look asks again.
    stopAnswer = false;
    prompts = 0;
    LuaTimeLimit::Stamp();
    EXPECT_EQ(Do("s = string.find(string.rep('a', 300), string.rep('a-', 3) .. 'b')"), "");
    EXPECT_GE(prompts, 1);
}
