#pragma once
// Text helpers: percent-encoding for query texts, date texts, and cleaning of user and save text.
#include "core/String.h"

#include <cstddef>
#include <ctime>

// Letters and digits pass; every other byte (up to the first zero byte) becomes '%' and two upper-case
// hexadecimal digits.
ByteString PercentEncode(const ByteString &text);

// Appends text, percent-encoded, to the zero-terminated destination of destinationSize bytes and returns
// the position of the new terminator. When the destination holds no terminator or the encoded text does
// not fit, nothing is written and the result is null.
char *AppendPercentEncoded(char *destination, size_t destinationSize, const char *text);
// The unsized form: the destination must have room for three bytes per byte of text plus one.
// Prefer the sized form.
char *AppendPercentEncoded(char *destination, const char *text);

// strftime of the stamp in local time; at most 127 characters (a longer result gives an empty text).
ByteString FormatDate(time_t stamp, const ByteString &format);
// "%H:%M:%S" for a stamp of today, "%d %B" for another day of this year, "%b %Y" for another year.
ByteString FormatShortDate(time_t stamp);
// The same, against a given current time.
ByteString FormatShortDate(time_t stamp, time_t now);

// Colour codes: 0x08 + one unit, 0x0E, 0x0F + three units (red, green, blue). Kept codes are passed over
// whole; the ASCII and digit filters apply to everything else except line breaks.
String FilterText(String text, bool asciiOnly, bool stripColour, bool newlinesToSpaces, bool digitsOnly);
