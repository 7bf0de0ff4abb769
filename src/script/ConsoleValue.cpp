/*
 * Builds the console's values and converts them between kinds. The Make functions set the kind and
 * the payload together; the To functions switch on the kind and return a new value or throw
 * InvalidConversionException. Points written as text are read by ReadSignedDigits, which
 * ReadDecimal also uses, on a limited run of characters.
 */
#include "script/ConsoleValue.h"

#include <cmath>
#include <limits>

const char *ConsoleValueTypeName(int type)
{
    switch (type)
    {
    case ConsoleValueType::Number:
        return "Number";
    case ConsoleValueType::Float:
        return "Float";
    case ConsoleValueType::Point:
        return "Point";
    case ConsoleValueType::String:
        return "String";
    case ConsoleValueType::Null:
        return "Null";
    case ConsoleValueType::Function:
        return "Function";
    default:
        return "Unknown";
    }
}

// The text is converted from the member, as the parameter has been moved from; this relies on
// message being declared before utf8. Keeping the bytes lets what() return a lasting pointer.
GeneralException::GeneralException(String message_) : message(std::move(message_)), utf8(message.ToUtf8()) {}

InvalidConversionException::InvalidConversionException(int from, int to)
    : GeneralException(String("Invalid conversion from ") + ConsoleValueTypeName(from) + " to " + ConsoleValueTypeName(to))
{
}

// Kind and payload must always agree: the conversions choose by type, but the getters check only
// which alternative the payload holds.
ConsoleValue ConsoleValue::MakeNumber(int32_t value)
{
    ConsoleValue made;
    made.type = ConsoleValueType::Number;
    made.payload = value;
    return made;
}

ConsoleValue ConsoleValue::MakeFloat(float value)
{
    ConsoleValue made;
    made.type = ConsoleValueType::Float;
    made.payload = value;
    return made;
}

ConsoleValue ConsoleValue::MakePoint(int32_t x, int32_t y)
{
    ConsoleValue made;
    made.type = ConsoleValueType::Point;
    made.payload = std::make_pair(x, y);
    return made;
}

ConsoleValue ConsoleValue::MakeString(const String &value)
{
    ConsoleValue made;
    made.type = ConsoleValueType::String;
    made.payload = value;
    return made;
}

namespace
{
bool IsDigit(char32_t ch)
{
    return ch >= '0' && ch <= '9';
}

bool IsNumberCharacter(char32_t ch)
{
    return IsDigit(ch) || ch == '-' || ch == '.' || ch == '+' || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f') ||
           ch == 'X' || ch == 'x';
}

// An optional sign and digits from text[position] up to (not beyond) limit, in 64-bit arithmetic.
bool ReadSignedDigits(const String &text, size_t position, size_t limit, int64_t &value, size_t &end)
{
    size_t at = position;
    bool negative = false;
    if (at < limit && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const size_t digits = at;
    // Accumulated as a negative number so that the most negative value fits.
    int64_t result = 0;
    for (; at < limit && IsDigit(text[at]); at++)
    {
        const int digit = int(text[at] - '0');
        // Tests whether result * 10 - digit would still fit, without computing it. At
        // -922337203685477580 a next digit 8 passes and gives exactly the minimum, while 9 moves
        // the bound to -922337203685477579 and is refused.
        if (result < (std::numeric_limits<int64_t>::min() + digit) / 10)
            return false;
        result = result * 10 - digit;
    }
    // Empty text or a lone sign has no digits and fails; value and end are written only on
    // success.
    if (at == digits)
        return false;
    if (!negative)
    {
        // The minimum has no positive counterpart, so +9223372036854775808 is refused while the
        // same digits with a minus are accepted.
        if (result == std::numeric_limits<int64_t>::min())
            return false;
        result = -result;
    }
    value = result;
    end = at;
    return true;
}

int32_t Low32(int64_t value)
{
    // Keeps the low 32 bits, so large values wrap: 4294967297 becomes 1 and 2147483648 becomes
    // -2147483648.
    return int32_t(uint32_t(uint64_t(value)));
}
}

bool ConsoleWords::ReadDecimal(const String &text, size_t position, int64_t &value, size_t &end)
{
    size_t limit = position;
    while (limit < text.size() && IsNumberCharacter(text[limit]))
        limit++;
    // Reading stops at the first non-digit even inside the run: "12FF" gives 12 with end 2 places
    // after position, not 4.
    return ReadSignedDigits(text, position, limit, value, end);
}

ConsoleValue ConsoleValue::ToNumber() const
{
    switch (type)
    {
    case ConsoleValueType::Number:
        return *this;
    case ConsoleValueType::Float:
    {
        const float value = GetFloat();
        // Outside the 32-bit range (and for a value that is no number) the result is the lowest integer.
        if (!(value >= -2147483648.0f && value < 2147483648.0f))
            return MakeNumber(std::numeric_limits<int32_t>::min());
        // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The range test must come
        // first, because casting a float that does not fit is undefined.
        return MakeNumber(int32_t(value));
    }
    default:
        throw InvalidConversionException(type, ConsoleValueType::Number);
    }
}

ConsoleValue ConsoleValue::ToFloat() const
{
    switch (type)
    {
    case ConsoleValueType::Number:
        // Large integers may be rounded, as 16777217 becomes 16777216.
        return MakeFloat(float(GetInteger()));
    case ConsoleValueType::Float:
        return *this;
    default:
        throw InvalidConversionException(type, ConsoleValueType::Float);
    }
}

ConsoleValue ConsoleValue::ToPoint() const
{
    switch (type)
    {
    case ConsoleValueType::Point:
        return *this;
    case ConsoleValueType::String:
    {
        // Strictly: a signed integer, a comma, a signed integer, and nothing else.
        const String text = GetString();
        int64_t x = 0, y = 0;
        size_t end = 0;
        // For "12,-5" the first read ends at 2, on the comma, and the second runs from 3 to 5, the
        // full length. "12, 5" fails at the space.
        if (ReadSignedDigits(text, 0, text.size(), x, end) && end < text.size() && text[end] == ',' &&
            ReadSignedDigits(text, end + 1, text.size(), y, end) && end == text.size())
            return MakePoint(Low32(x), Low32(y));
        throw InvalidConversionException(type, ConsoleValueType::Point);
    }
    default:
        throw InvalidConversionException(type, ConsoleValueType::Point);
    }
}

ConsoleValue ConsoleValue::ToString() const
{
    switch (type)
    {
    case ConsoleValueType::Number:
        return MakeString(ByteString(std::to_string(GetInteger())).WidenToString());
    case ConsoleValueType::Point:
    {
        const auto [x, y] = GetPoint();
        // ToPoint reads this form back, for example "3,-4".
        return MakeString(ByteString(std::to_string(x) + "," + std::to_string(y)).WidenToString());
    }
    case ConsoleValueType::String:
        return *this;
    default:
        throw InvalidConversionException(type, ConsoleValueType::String);
    }
}
