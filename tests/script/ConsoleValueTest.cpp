// The values and words of the console's command language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "script/ConsoleValue.h"
#include "script/SBXScriptInterface.h"

namespace
{
using Kind = ConsoleValueType::Type;

// Turns an expected failure into text that can be compared. If nothing is thrown, the fixed text
// makes the comparison fail visibly; exceptions of other types pass through to the test framework.
String Message(const std::function<void()> &action)
{
    try
    {
        action();
    }
    catch (const GeneralException &error)
    {
        return error.GetError();
    }
    return "(no failure)";
}
}

TEST(ConsoleValueTest, WordsAreClassified)
{
    // Classification looks only at the shape of a word. "-" and "12#ff" count as numbers here
    // although ParseNumber rejects them in the next test. Command words and the 0x prefix are
    // case-sensitive, a leading plus makes a string, and the y part of a point takes no sign, so
    // "1,-2" is a string.
    const struct
    {
        const char *word;
        int kind;
    } cases[] = {
        {"set", Kind::Function}, {"quit", Kind::Function}, {"kill", Kind::Function}, {"Set", Kind::String},
        {"QUIT", Kind::String}, {"255", Kind::Number}, {"-17", Kind::Number}, {"#ff", Kind::Number},
        {"0x1F", Kind::Number}, {"-", Kind::Number}, {"12#ff", Kind::Number}, {"10x1F", Kind::Number},
        {"-0x10", Kind::Number}, {"-#ff", Kind::Number}, {"1.5", Kind::Float}, {"-1.5", Kind::Float},
        {".5", Kind::Float}, {"-.5", Kind::Float}, {"12,34", Kind::Point}, {"-12,34", Kind::Point},
        {",34", Kind::Point}, {"5.", Kind::String}, {"1.5.2", Kind::String}, {"1,-2", Kind::String},
        {"1e5", Kind::String}, {"+5", Kind::String}, {"0X1F", Kind::String}, {"#", Kind::String},
        {"0x", Kind::String}, {"x1", Kind::String}, {"5-3", Kind::String}, {"dust", Kind::String},
        {"25C", Kind::String}, {"#fg", Kind::String},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SBXScriptInterface::ClassifyWord(c.word), c.kind) << c.word;
}

TEST(ConsoleValueTest, NumberWordsReadOrFail)
{
    // Values keep their low 32 bits: #FFFFFFFF becomes -1, #123456789 loses its leading 1 and
    // leaves 0x23456789, and 4294967297 is 2^32 + 1 and so becomes 1. One below the smallest
    // integer wraps round to 2147483647.
    const struct
    {
        const char *word;
        int32_t value;
    } numbers[] = {
        {"#FF", 255}, {"#ff", 255}, {"0x10", 16}, {"#FFFFFFFF", -1}, {"#123456789", 591751049},
        {"4294967297", 1}, {"-2147483649", 2147483647}, {"-17", -17}, {"0", 0},
    };
    for (const auto &c : numbers)
        EXPECT_EQ(SBXScriptInterface::ParseNumber(c.word), c.value) << c.word;
    // The last word does not fit in 64 bits either, and it fails where the smaller overflows above
    // wrap.
    for (const char *bad : {"-", "12#ff", "10x1F", "-0x10", "-#ff", "99999999999999999999"})
        EXPECT_EQ(Message([&] { SBXScriptInterface::ParseNumber(bad); }), String("Not a number")) << bad;
}

TEST(ConsoleValueTest, LiteralValuesOfWords)
{
    // Takes the two steps in order, since WordValue relies on the kind found by ClassifyWord.
    auto value = [](const char *word) {
        return SBXScriptInterface::WordValue(word, SBXScriptInterface::ClassifyWord(word));
    };
    EXPECT_EQ(value(".5").GetFloat(), 0.5f);
    EXPECT_EQ(value("-.5").GetFloat(), -0.5f);
    EXPECT_EQ(value("12,34").GetPoint(), std::make_pair(12, 34));
    EXPECT_EQ(value("-12,34").GetPoint(), std::make_pair(-12, 34));
    // A point whose x part does not read is the origin.
    EXPECT_EQ(value(",5").GetPoint(), std::make_pair(0, 0));
    EXPECT_EQ(value("5,-3").GetType(), ConsoleValueType::String);
    EXPECT_EQ(value("4294967297,2").GetPoint(), std::make_pair(1, 2));
}

TEST(ConsoleValueTest, Conversions)
{
    // The fraction is cut off towards zero, so -0.5 gives 0 and -2.7 gives -2. Values outside the
    // 32-bit range and NaN both give INT32_MIN.
    EXPECT_EQ(ConsoleValue::MakeFloat(-0.5f).ToNumber().GetInteger(), 0);
    EXPECT_EQ(ConsoleValue::MakeFloat(-2.7f).ToNumber().GetInteger(), -2);
    EXPECT_EQ(ConsoleValue::MakeFloat(3e9f).ToNumber().GetInteger(), INT32_MIN);
    EXPECT_EQ(ConsoleValue::MakeFloat(std::nanf("")).ToNumber().GetInteger(), INT32_MIN);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so it is rounded to its
    // neighbour.
    EXPECT_EQ(ConsoleValue::MakeNumber(16777217).ToFloat().GetFloat(), 16777216.0f);
    EXPECT_EQ(ConsoleValue::MakeNumber(-12).ToString().GetString(), String("-12"));
    EXPECT_EQ(ConsoleValue::MakePoint(-3, 4).ToString().GetString(), String("-3,4"));
    // Converting a string is more lenient than classifying a word: signs are accepted on both
    // parts here, while "1,-2" typed as a word stays a string.
    EXPECT_EQ(ConsoleValue::MakeString("+1,+2").ToPoint().GetPoint(), std::make_pair(1, 2));
    EXPECT_EQ(ConsoleValue::MakeString("-1,-2").ToPoint().GetPoint(), std::make_pair(-1, -2));

    // Each row pairs a value with a pointer to the conversion to call on it. Leftover characters
    // and an overflowing part fail the whole point, and a string of digits is not converted to a
    // number.
    const struct
    {
        ConsoleValue value;
        ConsoleValue (ConsoleValue::*convert)() const;
        const char *message;
    } failures[] = {
        {ConsoleValue(), &ConsoleValue::ToString, "Invalid conversion from Null to String"},
        {ConsoleValue::MakeFloat(1.5f), &ConsoleValue::ToString, "Invalid conversion from Float to String"},
        {ConsoleValue::MakeNumber(5), &ConsoleValue::ToPoint, "Invalid conversion from Number to Point"},
        {ConsoleValue::MakeString("1,2x"), &ConsoleValue::ToPoint, "Invalid conversion from String to Point"},
        {ConsoleValue::MakeString("1,99999999999999999999"), &ConsoleValue::ToPoint,
            "Invalid conversion from String to Point"},
        {ConsoleValue::MakeString("12"), &ConsoleValue::ToNumber, "Invalid conversion from String to Number"},
        {ConsoleValue::MakePoint(1, 2), &ConsoleValue::ToFloat, "Invalid conversion from Point to Float"},
    };
    for (const auto &c : failures)
        EXPECT_EQ(Message([&] { (c.value.*c.convert)(); }), String(c.message)) << c.message;
    // A value outside the enumeration gets a fallback name, so building an error message from it
    // still works.
    EXPECT_STREQ(ConsoleValueTypeName(9), "Unknown");
}

TEST(ConsoleValueTest, CopiesOwnTheirPayload)
{
    auto text = std::make_unique<ConsoleValue>(ConsoleValue::MakeString("dust"));
    auto point = std::make_unique<ConsoleValue>(ConsoleValue::MakePoint(3, 4));
    // The copies are made while the originals exist and read after they are destroyed. A payload
    // shared by plain pointer would then already be freed.
    const ConsoleValue textCopy = *text, pointCopy = *point;
    text.reset();
    point.reset();
    EXPECT_EQ(textCopy.GetString(), String("dust"));
    EXPECT_EQ(pointCopy.GetPoint(), std::make_pair(3, 4));
}
