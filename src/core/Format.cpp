/*
 * Percent-encodes text, formats dates in local time and filters text that carries colour codes.
 * The encoders share two steps: EncodedLength measures, then EncodeInto writes without any bounds
 * check, so the sized callers must measure first. The date functions break the stamp down with
 * localtime_r and return an empty text if that fails.
 */
#include "core/Format.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char hexDigits[] = "0123456789ABCDEF";

// Compares explicit ranges, so the outcome does not depend on the locale as isalnum would.
bool PassesUnencoded(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// Leaves out the terminator. It must count by the same rule EncodeInto writes by: "a b" becomes
// "a%20b", so 5.
size_t EncodedLength(const char *text)
{
    size_t length = 0;
    for (; *text; ++text)
        length += PassesUnencoded((unsigned char)*text) ? 1 : 3;
    return length;
}

char *EncodeInto(char *out, const char *text)
{
    for (; *text; ++text)
    {
        auto byte = (unsigned char)*text;
        if (PassesUnencoded(byte))
            *out++ = char(byte);
        else
        {
            *out++ = '%';
            *out++ = hexDigits[byte >> 4];
            *out++ = hexDigits[byte & 15];
        }
    }
    *out = 0;
    return out;
}

ByteString FormatLocal(const std::tm &local, const char *format)
{
    char buffer[128];
    // strftime returns 0 when the result does not fit and leaves the buffer undefined, so the text
    // is built from the returned length.
    size_t length = std::strftime(buffer, sizeof(buffer), format, &local);
    return ByteString(buffer, length);
}
}

ByteString PercentEncode(const ByteString &text)
{
    const char *bytes = text.c_str(); // stops at the first zero byte
    ByteString result(EncodedLength(bytes), '\0');
    EncodeInto(result.data(), bytes);
    return result;
}

char *AppendPercentEncoded(char *destination, size_t destinationSize, const char *text)
{
    if (!destination)
        return nullptr;
    auto terminator = static_cast<char *>(std::memchr(destination, 0, destinationSize));
    if (!terminator)
        return nullptr;
    if (!text)
        return terminator;
    size_t room = destinationSize - size_t(terminator - destination) - 1;
    // Tested before the first write, so a text that does not fit leaves the destination as it was.
    if (EncodedLength(text) > room)
        return nullptr;
    return EncodeInto(terminator, text);
}

char *AppendPercentEncoded(char *destination, const char *text)
{
    // Returning the new end lets a caller go on appending from there.
    char *end = destination + std::strlen(destination);
    return text ? EncodeInto(end, text) : end;
}

ByteString FormatDate(time_t stamp, const ByteString &format)
{
    std::tm local;
    if (!localtime_r(&stamp, &local))
        return ByteString();
    return FormatLocal(local, format.c_str());
}

ByteString FormatShortDate(time_t stamp)
{
    return FormatShortDate(stamp, std::time(nullptr));
}

ByteString FormatShortDate(time_t stamp, time_t now)
{
    std::tm local, current;
    if (!localtime_r(&stamp, &local) || !localtime_r(&now, &current))
        return ByteString();
    if (local.tm_year != current.tm_year)
        return FormatLocal(local, "%b %Y");
    // The years are already equal here. The month is compared as well, or the 5th of another month
    // would pass for today.
    if (local.tm_mday == current.tm_mday && local.tm_mon == current.tm_mon)
        return FormatLocal(local, "%H:%M:%S");
    return FormatLocal(local, "%d %B");
}

String FilterText(String text, bool asciiOnly, bool stripColour, bool newlinesToSpaces, bool digitsOnly)
{
    String result;
    result.reserve(text.size());
    size_t n = text.size();
    for (size_t i = 0; i < n;)
    {
        char32_t unit = text[i];
        // The lengths include the code unit itself: 0x0F and its three colour units make 4. Zero
        // means ordinary text.
        size_t codeLength = unit == 0x08 ? 2 : unit == 0x0E ? 1 : unit == 0x0F ? 4 : 0;
        if (codeLength)
        {
            // A code cut off by the end of the text is clipped to what is left, so 0x0F followed
            // by one last unit takes 2.
            size_t available = std::min(codeLength, n - i);
            if (!stripColour)
                result.append(text, i, available);
            // Skipping the whole code keeps its colour units away from the filters below, which
            // might otherwise take one for a line break or drop it.
            i += available;
            continue;
        }
        ++i;
        // Handled before the filters, so line breaks survive even digitsOnly. A carriage return
        // and line feed pair becomes two spaces.
        if (unit == '\n' || unit == '\r')
        {
            result.push_back(newlinesToSpaces ? char32_t(' ') : unit);
            continue;
        }
        if (digitsOnly && !(unit >= '0' && unit <= '9'))
            continue;
        if (asciiOnly && !(unit >= 0x20 && unit <= 0x7E))
            continue;
        result.push_back(unit);
    }
    return result;
}
