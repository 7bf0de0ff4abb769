/*
 * Pins down how text is built from mixed values and how numbers are read back, for byte strings
 * and for strings of 32-bit units. The first half streams values into a builder, whose public
 * fill, width, flags and precision fields act on the numbers that follow, and compares what Build
 * returns. Wrappers such as ZeroPadded change those settings for one value and put them back. The
 * second half runs text through ParseNumberAt, which stops where the number ends, and ToNumber,
 * which demands that the whole text is a number.
 */
#include "core/StringBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <thread>

TEST(StringBuilder, DefaultNumberFormatting)
{
    ByteStringBuilder narrow;
    // With precision 6 in general notation, 3.14159265 is cut to six significant digits, and 1e7
    // is written with an exponent because 7 is not below the precision.
    narrow << 42 << ' ' << 3.14159265 << ' ' << 0.5f << ' ' << 1e7 << ' ' << -7LL << ' ' << 65535u;
    EXPECT_EQ(narrow.Build(), "42 3.14159 0.5 1e+07 -7 65535");

    StringBuilder wide;
    wide << 42 << U' ' << 3.14159265 << ' ' << 0.5f << ' ' << 1e7;
    EXPECT_EQ(wide.Build(), "42 3.14159 0.5 1e+07");
}

TEST(StringBuilder, SettingsStayInForce)
{
    ByteStringBuilder padded;
    // The width of a standard stream resets after one number, but this one stays: 5 and 7 both
    // come out three wide, while the text between them is left alone.
    padded.width = 3;
    padded.fill = '0';
    padded << 5 << "x" << 7;
    EXPECT_EQ(padded.Build(), "005x007");

    // Four colour components after one setting of the builder.
    StringBuilder colour;
    colour.flags |= std::ios_base::uppercase;
    // The base bits have to be cleared first. The builder starts with dec set, and adding hex on
    // top would leave two bases selected at once.
    colour.flags = (colour.flags & ~std::ios_base::basefield) | std::ios_base::hex;
    colour.fill = U'0';
    colour.width = 2;
    colour << 255 << 128 << 0 << 255;
    EXPECT_EQ(colour.Build(), "FF8000FF");

    // A heads-up line: fixed with two digits for every float, show-point not set.
    StringBuilder hud;
    hud.flags = (hud.flags & ~std::ios_base::floatfield) | std::ios_base::fixed;
    hud.precision = 2;
    hud << "T: " << 293.15f << " P: " << -0.004f << " n: " << 12;
    EXPECT_EQ(hud.Build(), "T: 293.15 P: -0.00 n: 12");
}

TEST(StringBuilder, WrappersRestoreTheSettings)
{
    ByteStringBuilder builder;
    builder << ZeroPadded(5, 3);
    EXPECT_EQ(builder.Build(), "005");
    EXPECT_EQ(builder.fill, ' ');
    EXPECT_EQ(builder.width, 0);

    ByteStringBuilder starred;
    // A fill chosen by the caller wins over the zero of ZeroPadded, which was used above where the
    // fill was still the default blank.
    starred.fill = '*';
    starred << ZeroPadded(5, 3);
    EXPECT_EQ(starred.Build(), "**5");
    EXPECT_EQ(starred.fill, '*');

    ByteStringBuilder negative;
    negative << ZeroPadded(-5, 3);
    EXPECT_EQ(negative.Build(), "0-5");

    ByteStringBuilder places;
    places << DecimalPlaces(2.5, 2) << ' ' << 2.5 << ' ' << DecimalPlaces(7, 3);
    EXPECT_EQ(places.Build(), "2.50 2.5 7");
    EXPECT_EQ(places.precision, 6);
    EXPECT_EQ(places.flags, std::ios_base::skipws | std::ios_base::dec);

    ByteStringBuilder scientific;
    scientific.flags |= std::ios_base::scientific;
    scientific << DecimalPlaces(2.5, 2);
    EXPECT_EQ(scientific.Build(), "2.50e+00");

    StringBuilder hex;
    // Wrappers nest, and both effects reach the number: 255 is ff, padded to eight. Negative
    // values print as the two's complement of their own type, so an int gives eight digits and a
    // short four.
    hex << InHex(ZeroPadded(255, 8)) << ' ' << 255 << ' ' << InHex(-1) << ' ' << InHex(short(-1));
    EXPECT_EQ(hex.Build(), "000000ff 255 ffffffff ffff");
    EXPECT_EQ(hex.flags & std::ios_base::basefield, std::ios_base::dec);
}

TEST(StringBuilder, TextPiecesAreNotPadded)
{
    StringBuilder builder;
    builder.width = 6;
    builder << "ab" << U"\u20ac" << String(U"c") << 'd' << U'e';
    EXPECT_EQ(builder.Build(), String(U"ab\u20accde"));
}

TEST(StringBuilder, ByteTextsAreDecodedLeniently)
{
    StringBuilder builder;
    // Bytes C3 A9 form one valid sequence and become U+00E9. FF cannot start one, so it is taken
    // over as the unit U+00FF instead of raising an error.
    builder << "caf\xc3\xa9 " << "\xff!";
    EXPECT_EQ(builder.Build(), String(U"caf\u00e9 \u00ff!"));

    ByteStringBuilder bytes;
    bytes << "caf\xc3\xa9";
    EXPECT_EQ(bytes.Build(), ByteString("caf\xc3\xa9"));
}

TEST(StringBuilder, NullTextIsALogicErrorAndLeavesTheBuilder)
{
    ByteStringBuilder narrow;
    narrow << "a";
    EXPECT_THROW(narrow << static_cast<const char *>(nullptr), std::logic_error);
    EXPECT_EQ(narrow.Build(), "a");
    StringBuilder wide;
    EXPECT_THROW(wide << static_cast<const char *>(nullptr), std::logic_error);
    EXPECT_THROW(wide << static_cast<const char32_t *>(nullptr), std::logic_error);
    EXPECT_TRUE(wide.Build().empty());
}

TEST(StringBuilder, BuildCopiesAndAppendingContinues)
{
    ByteStringBuilder builder;
    builder << "n=" << 1;
    EXPECT_EQ(builder.Build(), "n=1");
    EXPECT_EQ(builder.Build(), "n=1");
    builder << "," << 2;
    EXPECT_EQ(builder.Build(), "n=1,2");
    // The explicit length carries the zero byte through. The expected side needs one too: five
    // characters from before plus two make 7, where a plain literal would end at the zero.
    builder.AddBytes("\0z", 2);
    EXPECT_EQ(builder.Build(), ByteString("n=1,2\0z", 7));
}

TEST(StringBuilder, FromPartsComposesInOneCall)
{
    // 0.25 is exact in binary and lies midway between 0.2 and 0.3; the tie goes to the even digit,
    // giving 0.2.
    EXPECT_EQ(String::FromParts("Saved ", 3, " of ", 4u, " (", DecimalPlaces(0.25f, 1), ")"),
        "Saved 3 of 4 (0.2)");
    EXPECT_EQ(ByteString::FromParts("DEFAULT_PT_", ByteString("DUST"), '#', InHex(ZeroPadded(10u, 2))),
        "DEFAULT_PT_DUST#0a");
    EXPECT_EQ(String::FromParts(), "");
}

TEST(StringBuilder, EachThreadFormatsUndisturbed)
{
    auto work = [](int base, ByteString *out) {
        bool same = true;
        for (int i = 0; i < 2000; ++i)
        {
            ByteStringBuilder builder;
            builder << base + i << ':' << DecimalPlaces(double(i) / 4, 2);
            ByteString expected = ByteString(std::to_string(base + i)) + ":" + ByteString::FromParts(DecimalPlaces(double(i) / 4, 2));
            same = same && builder.Build() == expected;
            ByteString text(std::to_string(base + i));
            same = same && text.ToNumber<int>() == base + i;
        }
        *out = same ? "ok" : "mixed";
    };
    // The bases keep the number ranges apart, 100000 to 101999 and 900000 to 901999, so digits
    // from the other thread would stand out. Both results are read after the joins, when no thread
    // writes to them any more.
    ByteString a, b;
    std::thread first(work, 100000, &a), second(work, 900000, &b);
    first.join();
    second.join();
    EXPECT_EQ(a, "ok");
    EXPECT_EQ(b, "ok");
}

struct IntegerParseCase
{
    const char *text;
    size_t position;
    std::ios_base::fmtflags set, clear;
    int64_t value; // what the extraction stored
    size_t end;    // npos when no number was read
};

TEST(NumberParsing, IntegersAtAPosition)
{
    const auto npos = ByteString::npos;
    const auto hex = std::ios_base::hex, basefield = std::ios_base::basefield;
    // The end is an index into the whole text, not a length: in x=-34; the number starts at 2 and
    // ends at 5. Leading blanks are not skipped, and a position past the end is a plain failure.
    // Without hex, 0x1F yields 0 and stops at the x.
    const IntegerParseCase cases[] = {
        { "12abc", 0, {}, {}, 12, 2 },
        { "abc", 0, {}, {}, 0, npos },
        { " 12", 0, {}, {}, 0, npos },
        { "", 0, {}, {}, 0, npos },
        { "12", 5, {}, {}, 0, npos },
        { "x=-34;", 2, {}, {}, -34, 5 },
        { "0x1F", 0, hex, basefield, 31, 4 },
        { "ff", 0, hex, basefield, 255, 2 },
        { "0x1F", 0, {}, {}, 0, 1 },
        { "017", 0, {}, basefield, 15, 3 }, // base from the text: a leading 0 is octal
    };
    for (const auto &c : cases)
    {
        int64_t value = -999;
        ByteString text(c.text);
        auto result = text.ParseNumberAt(value, c.position, c.set, c.clear);
        EXPECT_EQ(result.start, c.position) << c.text;
        EXPECT_EQ(result.separatorPos, c.end) << c.text;
        EXPECT_EQ(result.afterPos, c.end) << c.text;
        EXPECT_FALSE(result.reverse);
        if (c.end != npos)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }

        String wide(c.text);
        int64_t wideValue = -999;
        auto wideResult = wide.ParseNumberAt(wideValue, c.position, c.set, c.clear);
        EXPECT_EQ(wideResult.separatorPos, c.end) << c.text;
        if (c.end != npos)
        {
            EXPECT_EQ(wideValue, c.value) << c.text;
        }
    }
}

TEST(NumberParsing, ResultTextsSplitAroundTheNumber)
{
    ByteString text("12abc");
    int64_t value;
    auto result = text.ParseNumberAt(value);
    // The number itself counts as the text before. After a failed parse the position is npos, so
    // further down the whole word lands there and nothing is left after it.
    EXPECT_EQ(result.TextBefore(), "12");
    EXPECT_EQ(result.TextAfter(), "abc");

    ByteString word("abc");
    auto failed = word.ParseNumberAt(value);
    EXPECT_EQ(failed.TextBefore(), "abc");
    EXPECT_EQ(failed.TextAfter(), "");
}

TEST(NumberParsing, Doubles)
{
    struct Case
    {
        const char *text;
        double value;
        size_t end;
    } cases[] = { { "1e3", 1000.0, 3 }, { "-.5", -0.5, 3 }, { "2.5x", 2.5, 3 }, { "7", 7.0, 1 } };
    for (const auto &c : cases)
    {
        double value = 0;
        EXPECT_EQ(ByteString(c.text).ParseNumberAt(value).separatorPos, c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        value = 0;
        EXPECT_EQ(String(c.text).ParseNumberAt(value).separatorPos, c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(NumberParsing, WholeStringConversion)
{
    // 4294967297 is 2^32 + 1 and comes out as 1: the value is read in a wider type and then cut to
    // int. The twenty-digit text does not fit 64 bits and fails. Blanks on either side are refused
    // as well.
    struct Case
    {
        const char *text;
        bool valid;
        int value;
    } cases[] = {
        { "42", true, 42 }, { "-7", true, -7 }, { "+7", true, 7 }, { "4294967297", true, 1 },
        { "42 ", false, 0 }, { " 42", false, 0 }, { "", false, 0 }, { "-", false, 0 }, { "1.5", false, 0 },
        { "99999999999999999999", false, 0 }, { "12abc", false, 0 },
    };
    for (const auto &c : cases)
    {
        ByteString bytes(c.text);
        String text(c.text);
        if (c.valid)
        {
            EXPECT_EQ(bytes.ToNumber<int>(), c.value) << c.text;
            EXPECT_EQ(text.ToNumber<int>(), c.value) << c.text;
            continue;
        }
        for (auto thrower : { +[](const ByteString &s) { s.ToNumber<int>(); },
                 +[](const ByteString &s) { s.WidenToString().ToNumber<int>(); } })
        {
            // ConversionError derives from runtime_error, so its handler has to stand first or the
            // general one would take it.
            try
            {
                thrower(bytes);
                ADD_FAILURE() << "no error for '" << c.text << "'";
            }
            catch (const ConversionError &)
            {
                ADD_FAILURE() << "a conversion error is only for UTF-8";
            }
            catch (const std::runtime_error &error)
            {
                EXPECT_STREQ(error.what(), "Not a number");
            }
        }
        EXPECT_EQ(bytes.ToNumber<int>(true), 0) << c.text;
        EXPECT_EQ(text.ToNumber<int>(true), 0) << c.text;
    }
}

TEST(NumberParsing, WholeStringOtherTypes)
{
    EXPECT_EQ(String("ff").ToNumber<unsigned>(false, std::ios_base::hex, std::ios_base::basefield), 255u);
    EXPECT_EQ(String("0xFF00FF").ToNumber<unsigned>(false, std::ios_base::hex, std::ios_base::basefield), 0xFF00FFu);
    EXPECT_EQ(String("4000000000").ToNumber<unsigned>(), 4000000000u);
    EXPECT_EQ(String("0.1").ToNumber<float>(), 0.1f);
    // 1e300 fits a double but not a float and becomes infinity; 1e999 overflows double as well and
    // is an error.
    EXPECT_EQ(String("1e300").ToNumber<float>(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(String("-1e300").ToNumber<float>(), -std::numeric_limits<float>::infinity());
    EXPECT_THROW(String("1e999").ToNumber<float>(), std::runtime_error);
    EXPECT_EQ(ByteString("-9223372036854775808").ToNumber<long long>(), LLONG_MIN);
}
