/*
 * Checks the conversions and text operations of two string classes: ByteString, which holds bytes,
 * and String, which holds 32-bit units. UTF-8 is decoded strictly or leniently and encoded back,
 * with cases chosen where the sequence length changes. Widening is kept apart from decoding,
 * because it turns a byte into one unit whatever it means. The rest covers operators, splitting
 * into lists, in-place substitution, and the result object of a single split, which works out its
 * texts on request from stored positions.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// Takes ints because a value such as 0xC3 does not fit a signed char and would be refused as
// narrowing in a braced list of char.
ByteString Bytes(std::initializer_list<int> values)
{
    ByteString bytes;
    for (int v : values)
        bytes.push_back(char(v));
    return bytes;
}

// Returns the message of the strict decoder, or a marker text when nothing is thrown, so a missing
// error shows up as a readable mismatch.
std::string StrictError(const ByteString &bytes)
{
    try
    {
        bytes.FromUtf8(false);
    }
    catch (const ConversionError &error)
    {
        return error.what();
    }
    return "(no error)";
}
}

struct DecodeCase
{
    const char *name;
    ByteString bytes;
    std::u32string strict;  // empty with strictFails
    bool strictFails;
    std::u32string lenient;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase>
{};

TEST_P(Utf8Decoding, StrictAndLenient)
{
    const auto &c = GetParam();
    if (c.strictFails)
        EXPECT_THROW(c.bytes.FromUtf8(false), ConversionError);
    else
        EXPECT_EQ(c.bytes.FromUtf8(false), c.strict);
    EXPECT_EQ(c.bytes.FromUtf8(true), c.lenient);
}

// The lowest valid sequences pin the overlong limits: C2 80 gives (2 << 6) | 0 = 0x80, while C0 80
// would spell 0 in two bytes and is refused. F4 90 80 80 would be 0x110000, one past the last code
// point. A lone surrogate is accepted. In lenient mode a byte that fails becomes a unit of the
// same value and decoding resumes at the next byte, so FF C3 A9 gives FF and E9.
INSTANTIATE_TEST_SUITE_P(Boundaries, Utf8Decoding, testing::Values(
    DecodeCase{ "empty", ByteString(), U"", false, U"" },
    DecodeCase{ "ascii", ByteString("a\x7f"), U"a\x7f", false, U"a\x7f" },
    DecodeCase{ "nul", Bytes({ 0 }), std::u32string(1, 0), false, std::u32string(1, 0) },
    DecodeCase{ "two", Bytes({ 0xC3, 0xA9 }), U"\u00e9", false, U"\u00e9" },
    DecodeCase{ "twoLowest", Bytes({ 0xC2, 0x80 }), U"\u0080", false, U"\u0080" },
    DecodeCase{ "three", Bytes({ 0xE2, 0x82, 0xAC }), U"\u20ac", false, U"\u20ac" },
    DecodeCase{ "threeLowest", Bytes({ 0xE0, 0xA0, 0x80 }), U"\u0800", false, U"\u0800" },
    DecodeCase{ "surrogate", Bytes({ 0xED, 0xA0, 0x80 }), { 0xD800 }, false, { 0xD800 } },
    DecodeCase{ "four", Bytes({ 0xF0, 0x9F, 0x98, 0x80 }), U"\U0001F600", false, U"\U0001F600" },
    DecodeCase{ "fourHighest", Bytes({ 0xF4, 0x8F, 0xBF, 0xBF }), U"\U0010FFFF", false, U"\U0010FFFF" },
    DecodeCase{ "overlongC0", Bytes({ 0xC0, 0x80 }), U"", true, { 0xC0, 0x80 } },
    DecodeCase{ "overlongC1", Bytes({ 0xC1, 0xBF }), U"", true, { 0xC1, 0xBF } },
    DecodeCase{ "overlongE0Low", Bytes({ 0xE0, 0x80, 0x80 }), U"", true, { 0xE0, 0x80, 0x80 } },
    DecodeCase{ "overlongE0High", Bytes({ 0xE0, 0x9F, 0xBF }), U"", true, { 0xE0, 0x9F, 0xBF } },
    DecodeCase{ "overlongF0Low", Bytes({ 0xF0, 0x80, 0x80, 0x80 }), U"", true, { 0xF0, 0x80, 0x80, 0x80 } },
    DecodeCase{ "overlongF0High", Bytes({ 0xF0, 0x8F, 0xBF, 0xBF }), U"", true, { 0xF0, 0x8F, 0xBF, 0xBF } },
    DecodeCase{ "aboveMax", Bytes({ 0xF4, 0x90, 0x80, 0x80 }), U"", true, { 0xF4, 0x90, 0x80, 0x80 } },
    DecodeCase{ "leadF5", Bytes({ 0xF5 }), U"", true, { 0xF5 } },
    DecodeCase{ "leadFF", Bytes({ 0xFF }), U"", true, { 0xFF } },
    DecodeCase{ "loneContinuation", Bytes({ 0x80 }), U"", true, { 0x80 } },
    DecodeCase{ "truncatedAtEnd", Bytes({ 0xE2, 0x82 }), U"", true, { 0xE2, 0x82 } },
    DecodeCase{ "badSecondByte", Bytes({ 0xE2, 0x28, 0xA1 }), U"", true, { 0xE2, 0x28, 0xA1 } },
    DecodeCase{ "validAfterInvalid", Bytes({ 0xFF, 0xC3, 0xA9 }), U"", true, { 0xFF, 0xE9 } }),
    [](const testing::TestParamInfo<DecodeCase> &testInfo) { return std::string(testInfo.param.name); });

TEST(Utf8Decoding, StrictErrorNamesUpToFourBytesFromTheFailure)
{
    const std::string prefix = "Could not convert sequence to UTF-8:";
    // The valid 61 is left out, as the list starts at the byte where decoding failed. It stops
    // after four bytes or at the end of the text, and 05 prints as 5 because the hex is not
    // padded.
    EXPECT_EQ(StrictError(Bytes({ 0x61, 0xE2, 0x82 })), prefix + " e2 82");
    EXPECT_EQ(StrictError(Bytes({ 0x61, 0xFF, 0x62, 0x63, 0x64, 0x65 })), prefix + " ff 62 63 64");
    EXPECT_EQ(StrictError(Bytes({ 0xE2, 0x05 })), prefix + " e2 5");
    // ConversionError is a runtime_error, catchable as such.
    EXPECT_THROW(Bytes({ 0x80 }).FromUtf8(false), std::runtime_error);
}

TEST(Utf8Encoding, LengthsAtEachBoundary)
{
    // Neighbouring rows straddle a change of length: 0x7FF still fits two bytes, 110 11111 and 10
    // 111111, or DF BF, and 0x800 needs three. The surrogate D800 is encoded as three bytes,
    // matching the decoder.
    struct Case
    {
        char32_t unit;
        ByteString bytes;
    } cases[] = {
        { 0x0000, Bytes({ 0 }) },
        { 0x007F, Bytes({ 0x7F }) },
        { 0x0080, Bytes({ 0xC2, 0x80 }) },
        { 0x07FF, Bytes({ 0xDF, 0xBF }) },
        { 0x0800, Bytes({ 0xE0, 0xA0, 0x80 }) },
        { 0xD800, Bytes({ 0xED, 0xA0, 0x80 }) },
        { 0xFFFF, Bytes({ 0xEF, 0xBF, 0xBF }) },
        { 0x10000, Bytes({ 0xF0, 0x90, 0x80, 0x80 }) },
        { 0x10FFFF, Bytes({ 0xF4, 0x8F, 0xBF, 0xBF }) },
    };
    for (const auto &c : cases)
    {
        String text(1, c.unit);
        EXPECT_EQ(text.ToUtf8(), c.bytes) << std::hex << uint32_t(c.unit);
        EXPECT_EQ(c.bytes.FromUtf8(false), text) << std::hex << uint32_t(c.unit);
    }
}

TEST(Utf8Encoding, RefusesUnitsAboveTheLastCodePoint)
{
    for (char32_t unit : { char32_t(0x110000), char32_t(0x80000000u), char32_t(0xFFFFFFFFu) })
    {
        try
        {
            String(1, unit).ToUtf8();
            ADD_FAILURE() << "no error for " << std::hex << uint32_t(unit);
        }
        catch (const ConversionError &error)
        {
            EXPECT_STREQ(error.what(), "Could not convert to UTF-8");
        }
    }
}

TEST(Utf8Encoding, RoundTripsEveryPlane)
{
    String text;
    // The step of 1023 visits each plane about 64 times and also hits surrogates such as 0xDBC9.
    // It ends at 0x10FFBF, so the last code point is added by hand.
    for (char32_t u = 0; u <= 0x10FFFF; u += 0x3FF)
        text.push_back(u);
    text.push_back(0x10FFFF);
    EXPECT_EQ(text.ToUtf8().FromUtf8(false), text);
}

TEST(Widening, KeepsEachByteAsOneUnit)
{
    EXPECT_EQ(Bytes({ 0xE9 }).WidenToString(), String(1, 0xE9));
    EXPECT_EQ(Bytes({ 0xC3, 0xA9 }).WidenToString(), (String{ 0xC3, 0xA9 }));
    String literal("caf\xc3\xa9");
    EXPECT_EQ(literal.size(), 5u);
    // The literal is widened, not decoded, so the two bytes of the accented letter stay apart. A
    // sign-extended char would give FFFFFFA9 here.
    EXPECT_EQ(literal[4], char32_t(0xA9));
}

TEST(StringOperators, ComparisonAndConcatenationWithByteTexts)
{
    EXPECT_TRUE(String() == "");
    EXPECT_FALSE(String("abc") == "abcd");
    EXPECT_FALSE(String("abcd") == "abc");
    EXPECT_TRUE(String(1, 0xE9) == "\xe9");
    EXPECT_TRUE("abc" == String(U"abc"));
    EXPECT_TRUE(String(U"abd") != "abc");

    String tail(U"\u20ac");
    String joined = "x\xe9" + tail;
    EXPECT_EQ(joined, (String{ U'x', 0xE9, 0x20AC }));
    EXPECT_EQ(String(U"a") + String(U"b") + U'c' + "d", String(U"abcd"));
    EXPECT_EQ(ByteString("a") + ByteString("b") + "c" + 'd', ByteString("abcd"));
}

TEST(StringOperators, UsableAsHashKeys)
{
    std::unordered_set<ByteString> identifiers{ "DEFAULT_PT_DUST", "DEFAULT_PT_WATR" };
    EXPECT_EQ(identifiers.count("DEFAULT_PT_DUST"), 1u);
    std::unordered_set<String> labels{ String("Dust") };
    EXPECT_EQ(labels.count(String("Dust")), 1u);
    EXPECT_EQ(labels.count(String("dust")), 0u);
}

struct SplitCase
{
    const char *text;
    char separator;
    bool includeEmpty;
    std::vector<ByteString> pieces;
};

TEST(Splitting, AtEachByte)
{
    // With empty pieces kept, n separators give n + 1 pieces, so an empty text gives one empty
    // piece. Without them the same text gives an empty list.
    const SplitCase cases[] = {
        { "a,,b", ',', false, { "a", "b" } },
        { "a,,b", ',', true, { "a", "", "b" } },
        { ",a,", ',', true, { "", "a", "" } },
        { ",a,", ',', false, { "a" } },
        { "", ',', true, { "" } },
        { "", ',', false, {} },
        { "abc", ',', false, { "abc" } },
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(ByteString(c.text).SplitAtEach(c.separator, c.includeEmpty), c.pieces) << c.text;
        std::vector<String> wide;
        for (auto &piece : c.pieces)
            wide.push_back(piece.WidenToString());
        EXPECT_EQ(String(c.text).SplitAtEach(char32_t(c.separator), c.includeEmpty), wide) << c.text;
    }
}

TEST(Splitting, AtStringsAndSets)
{
    using V = std::vector<ByteString>;
    // Matches are taken from the left without overlap: in a---b the first two dashes go, and the
    // third starts the next piece. An empty separator or set matches nothing, so no cut is made.
    EXPECT_EQ(ByteString("a--b--").SplitAtEachString("--", true), (V{ "a", "b", "" }));
    EXPECT_EQ(ByteString("a---b").SplitAtEachString("--", true), (V{ "a", "-b" }));
    EXPECT_EQ(ByteString("a-b").SplitAtEachString("", true), (V{ "a-b" }));
    EXPECT_EQ(ByteString("a b,c").SplitAtAnyOf(" ,", false), (V{ "a", "b", "c" }));
    EXPECT_EQ(ByteString("a b").SplitAtAnyOf("", false), (V{ "a b" }));
    EXPECT_EQ(ByteString("").SplitAtAnyOf("", false), V{});
    EXPECT_EQ(ByteString("").SplitAtAnyOf("", true), (V{ "" }));

    using W = std::vector<String>;
    EXPECT_EQ(String("x::y").SplitAtEachString(String("::"), false), (W{ "x", "y" }));
    EXPECT_EQ(String("set  ab   c").SplitAtEach(' '), (W{ "set", "ab", "c" }));
    EXPECT_EQ(String("a;b").SplitAtAnyOf(String(";"), false), (W{ "a", "b" }));
}

TEST(Substitution, LeftToRightWithoutRescanningInsertedText)
{
    // In aaa the search goes on after the replaced pair, so one a is left. Inserted text is
    // skipped, otherwise replacing a by aa would not end. An empty needle matches before each
    // character and at the end.
    struct Case
    {
        const char *text, *needle, *replacement, *result;
    } cases[] = {
        { "aaa", "aa", "X", "Xa" },
        { "aa", "a", "aa", "aaaa" },
        { "ab", "", "-", "-a-b-" },
        { "", "", "-", "-" },
        { "abcabc", "bc", "", "aa" },
        { "abc", "x", "y", "abc" },
    };
    for (const auto &c : cases)
    {
        ByteString bytes(c.text);
        EXPECT_EQ(bytes.Substitute(c.needle, c.replacement), ByteString(c.result)) << c.text;
        // Substitute changes the string itself and also returns the result.
        EXPECT_EQ(bytes, ByteString(c.result));
        String text(c.text);
        EXPECT_EQ(text.Substitute(String(c.needle), String(c.replacement)), String(c.result)) << c.text;
    }
}

TEST(SplitResult, ForwardAndBackwardTexts)
{
    ByteString path("key.rest");
    auto first = path.SplitBy('.');
    EXPECT_EQ(first.TextBefore(), "key");
    EXPECT_EQ(first.TextAfter(), "rest");
    EXPECT_EQ(first.TextBefore(true), "key.");
    EXPECT_FALSE(first.reverse);

    ByteString plain("key");
    auto none = plain.SplitBy('.');
    EXPECT_EQ(none.separatorPos, ByteString::npos);
    EXPECT_EQ(none.TextBefore(), "key");
    EXPECT_EQ(none.TextBefore(true), "key");
    EXPECT_EQ(none.TextAfter(), "");

    ByteString from("a.b.c");
    // The text before begins at the given start, not at index 0, so the leading a is missing from
    // it.
    EXPECT_EQ(from.SplitBy('.', 2).TextBefore(), "b");
    EXPECT_EQ(from.SplitBy('.', 2).TextAfter(), "c");

    ByteString file("dir/sub/file");
    auto last = file.SplitFromEndBy('/');
    EXPECT_TRUE(last.reverse);
    EXPECT_EQ(last.start, ByteString::npos);
    EXPECT_EQ(last.TextBefore(), "dir/sub");
    EXPECT_EQ(last.TextBefore(true), "dir/sub/");
    EXPECT_EQ(last.TextAfter(), "file");

    ByteString bare("file");
    // From the end, a missing separator puts the whole text after it, the mirror image of SplitBy.
    // A separator at index 0 gives the same two texts, so they alone do not tell the cases apart.
    EXPECT_EQ(bare.SplitFromEndBy('/').TextBefore(), "");
    EXPECT_EQ(bare.SplitFromEndBy('/').TextAfter(), "file");
    ByteString rooted("/file");
    EXPECT_EQ(rooted.SplitFromEndBy('/').TextBefore(), "");
    EXPECT_EQ(rooted.SplitFromEndBy('/').TextAfter(), "file");

    String wide(U"n\u00e4me=v");
    auto wideSplit = wide.SplitBy(U'=');
    EXPECT_EQ(wideSplit.TextBefore(), String(U"n\u00e4me"));
    EXPECT_EQ(wideSplit.TextAfter(), String(U"v"));
}

TEST(SplitResult, StartPastTheEndIsAnOutOfRangeError)
{
    ByteString text("ab");
    // The split itself accepts a start beyond the end; the error comes when the text before is
    // taken from there. No separator was found, so the text after is just empty.
    auto result = text.SplitBy('x', 5);
    EXPECT_THROW(result.TextBefore(), std::out_of_range);
    EXPECT_EQ(result.TextAfter(), "");
}
