/*
 * Pins down percent encoding, date formatting and text filtering by comparing results with literal
 * strings. The encoding and filter tests loop over tables of cases, while the date tests build
 * their timestamps with a local helper, so the expected text holds in whatever time zone the tests
 * run. The tests share no state and can run in any order.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PercentEncode, LettersAndDigitsPassEverythingElseIsEscaped)
{
    struct Case
    {
        ByteString text, encoded;
    } cases[] = {
        { "AZaz09", "AZaz09" },
        { "a b", "a%20b" },
        { "-._~", "%2D%2E%5F%7E" },
        { "\xe9", "%E9" },
        { "x=1&y", "x%3D1%26y" },
        { "", "" },
        { ByteString("ab\0cd", 5), "ab" }, // read up to the first zero byte
    };
    for (const auto &c : cases)
        EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(PercentEncode, AppendingIntoABufferOfKnownSize)
{
    char buffer[12] = "q=";
    // The size passed is that of the whole array, not the space left. The result points at the new
    // terminating zero: "q=a%20b" has 7 characters, hence buffer + 7.
    char *end = AppendPercentEncoded(buffer, sizeof(buffer), "a b");
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(buffer, "q=a%20b");
    EXPECT_EQ(end, buffer + 7);

    // "q=a%20b" + "%2D%2D" would need 14 bytes: refused, buffer untouched.
    EXPECT_EQ(AppendPercentEncoded(buffer, sizeof(buffer), "--"), nullptr);
    EXPECT_STREQ(buffer, "q=a%20b");
    // Exactly filling the buffer is fine.
    EXPECT_NE(AppendPercentEncoded(buffer, sizeof(buffer), "x-"), nullptr);
    // 7 characters plus "x%2D" make 11, and the terminating zero takes the twelfth byte.
    EXPECT_STREQ(buffer, "q=a%20bx%2D");

    // With no zero byte within the given size there is no end to append at, so the call must give
    // null.
    char unterminated[4] = { 'a', 'b', 'c', 'd' };
    EXPECT_EQ(AppendPercentEncoded(unterminated, sizeof(unterminated), "x"), nullptr);

    char roomy[32] = "k=";
    EXPECT_EQ(AppendPercentEncoded(roomy, "\xff"), roomy + 5);
    EXPECT_STREQ(roomy, "k=%FF");
}

namespace
{
time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 0 could shift
    // the hour for summer dates.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}
}

TEST(FormatDate, LocalTimeAndLengthLimit)
{
    EXPECT_EQ(FormatDate(LocalTime(2019, 11, 3, 8, 5, 9), "%Y-%m-%d %H:%M:%S"), "2019-11-03 08:05:09");
    // The format would expand to 200 characters, which is over the limit, and the result is empty
    // rather than cut.
    EXPECT_EQ(FormatDate(LocalTime(2019, 11, 3, 8, 5, 9), ByteString(200, 'x')), "");
}

TEST(FormatDate, ShortFormPicksByDistance)
{
    // Passing a fixed "now" keeps the test independent of the clock. Same day gives the time, same
    // year gives day and month, another year gives month and year.
    time_t now = LocalTime(2023, 6, 15, 12, 0, 0);
    EXPECT_EQ(FormatShortDate(LocalTime(2023, 6, 15, 10, 20, 30), now), "10:20:30");
    EXPECT_EQ(FormatShortDate(LocalTime(2021, 6, 15, 10, 20, 30), now), "Jun 2021");
    EXPECT_EQ(FormatShortDate(LocalTime(2023, 3, 2, 10, 20, 30), now), "02 March");
    // Same day of the month in another month is another day.
    EXPECT_EQ(FormatShortDate(LocalTime(2023, 5, 15, 1, 0, 0), now), "15 May");
}

TEST(FilterText, ColourCodesLineBreaksAndFilters)
{
    // Code 0x0F takes the next three characters with it, 0x08 takes one and 0x0E none. Stripping
    // removes them all, so "a", 0x0F, "123b" under digitsOnly leaves nothing. Literals are split
    // after an escape because \x would swallow following hex digits.
    struct Case
    {
        const char *name;
        String text;
        bool asciiOnly, stripColour, newlinesToSpaces, digitsOnly;
        String result;
    } cases[] = {
        { "plain", String("abc"), false, false, false, false, String("abc") },
        { "stripRgbCode", String(U"a\x0f" U"123b"), false, true, false, true, String("") },
        { "stripRgbCodeKeepsDigitsAfter", String(U"1\x0f" U"abc2"), false, true, false, true, String("12") },
        { "keepRgbCodeUnfiltered", String(U"\x0f\xff\x80\x01x"), true, false, false, false, String(U"\x0f\xff\x80\x01x") },
        { "stripShortCode", String(U"\x08wred"), false, true, false, false, String("red") },
        { "keepShortCodePassesNext", String(U"\x08\u00e9a"), true, false, false, false, String(U"\x08\u00e9a") },
        { "shortCodeAtEnd", String(U"ab\x08"), false, true, false, false, String("ab") },
        { "rgbCodeCutShort", String(U"ab\x0f" U"12"), false, true, false, false, String("ab") },
        { "reset", String(U"a\x0e" U"b"), false, true, false, false, String("ab") },
        { "resetKept", String(U"a\x0e" U"b"), false, false, false, false, String(U"a\x0e" U"b") },
        { "digitsKeepNewline", String("1\n2"), false, false, false, true, String("1\n2") },
        { "newlinesToSpaces", String("a\r\nb"), false, false, true, false, String("a  b") },
        { "asciiKeepsNewline", String(U"a\n\u00e9\tb"), true, false, false, false, String("a\nb") },
        { "digitsOnly", String("a1b2 3"), false, false, false, true, String("123") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FilterText(c.text, c.asciiOnly, c.stripColour, c.newlinesToSpaces, c.digitsOnly), c.result)
            << c.name;
}
