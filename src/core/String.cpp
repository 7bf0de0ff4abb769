/*
 * Converts text between UTF-8 bytes and 32-bit units, and substitutes and splits in both string
 * types. The public members are mostly thin wrappers that pick a template from the unnamed
 * namespace, so a change there reaches ByteString and String alike. Decoding goes in two steps:
 * SequenceLength checks a sequence in full, and only then does DecodeSequence gather its bits. The
 * splitters that return a list share one loop and differ in the find function handed to it, while
 * SplitBy and SplitFromEndBy return positions that borrow the string.
 */
#include "core/String.h"

#include <cstdio>

// Defined out of line so that the vtable and type information of the class have one home instead
// of being emitted wherever the header is included.
ConversionError::~ConversionError() = default;

namespace
{
bool InRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Length of the well-formed sequence starting at text[i], or 0 when none starts there.
size_t SequenceLength(const unsigned char *text, size_t i, size_t n)
{
    unsigned char lead = text[i];
    if (lead < 0x80)
        return 1;
    size_t length;
    // Only the second byte ever has a narrower range. It keeps out overlong forms and values above
    // U+10FFFF: E0 80 80 would spell 0 in three bytes, and F4 90 80 80 would be 0x110000.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (InRange(lead, 0xC2, 0xDF))
        length = 2;
    else if (lead == 0xE0)
        length = 3, secondLow = 0xA0;
    else if (InRange(lead, 0xE1, 0xEF))
        length = 3; // 0xED included: surrogate code points pass like any other three-byte value
    else if (lead == 0xF0)
        length = 4, secondLow = 0x90;
    else if (InRange(lead, 0xF1, 0xF3))
        length = 4;
    else if (lead == 0xF4)
        length = 4, secondHigh = 0x8F;
    else
        return 0;
    // Must come before the reads below, which rely on the whole sequence lying inside the text.
    // The subtraction cannot wrap because callers pass i below n.
    if (n - i < length)
        return 0;
    if (!InRange(text[i + 1], secondLow, secondHigh))
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (!InRange(text[i + k], 0x80, 0xBF))
            return 0;
    return length;
}

// Expects a length that SequenceLength returned as non-zero, and checks nothing itself. E2 82 AC
// gives 2, then 0x82, then 0x20AC.
char32_t DecodeSequence(const unsigned char *text, size_t i, size_t length)
{
    static constexpr unsigned char leadMask[5] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    char32_t point = text[i] & leadMask[length];
    for (size_t k = 1; k < length; ++k)
        point = (point << 6) | (text[i + k] & 0x3F);
    return point;
}

// The separator's length is passed apart from the separator because a set of separators matches
// one unit at a time, whatever its size. Empty text gives no piece, or one empty piece with
// includeEmpty.
template<class S>
std::vector<S> Split(const S &text, bool includeEmpty, size_t (*find)(const S &, const S &, size_t),
    const S &separator, size_t separatorLength)
{
    std::vector<S> pieces;
    size_t pos = 0;
    while (true)
    {
        size_t found = find(text, separator, pos);
        bool last = found == S::npos;
        S piece = last ? text.substr(pos) : text.substr(pos, found - pos);
        if (includeEmpty || !piece.empty())
            pieces.push_back(std::move(piece));
        if (last)
            break;
        // At most text.size(), where substr still yields an empty piece, so a trailing separator
        // ends in an empty last piece.
        pos = found + separatorLength;
    }
    return pieces;
}

template<class S>
size_t FindUnit(const S &text, const S &separator, size_t pos)
{
    return text.find(separator[0], pos);
}

template<class S>
size_t FindAnyOf(const S &text, const S &separators, size_t pos)
{
    return separators.empty() ? S::npos : text.find_first_of(separators, pos);
}

template<class S>
size_t FindString(const S &text, const S &separator, size_t pos)
{
    // An empty separator would be found at the same place without end: it matches nothing.
    return separator.empty() ? S::npos : text.find(separator, pos);
}

template<class S>
S &Substitute(S &text, const S &needle, const S &replacement)
{
    size_t p = text.find(needle, 0);
    while (p != S::npos)
    {
        text.replace(p, needle.size(), replacement);
        // Resuming behind the replacement keeps inserted text from being matched again. An empty
        // needle also steps over one original unit, or the loop would never end: "ab" with "-"
        // becomes "-a-b-".
        p = text.find(needle, p + replacement.size() + (needle.empty() ? 1 : 0));
    }
    return text;
}

template<class S>
typename S::SplitResult SplitForward(const S &text, typename S::value_type separator, size_t start)
{
    size_t found = text.find(separator, start);
    // The result keeps a reference to text, so this parameter has to stay a reference to the
    // caller's string.
    return { text, start, found, found == S::npos ? S::npos : found + 1, false };
}

template<class S>
typename S::SplitResult SplitBackward(const S &text, typename S::value_type separator)
{
    size_t found = text.rfind(separator);
    // In a reverse result start is the upper end of the text after the separator, and npos means
    // up to the end. "a/b/c" split at '/' gives "a/b" and "c"; with no separator, the whole text
    // counts as after it.
    return { text, S::npos, found, found == S::npos ? S::npos : found + 1, true };
}
}

String ByteString::FromUtf8(bool ignoreError) const
{
    String result;
    result.reserve(size());
    // Read as unsigned, since a plain char may be signed and bytes from 0x80 up would then fail
    // the range checks.
    auto text = reinterpret_cast<const unsigned char *>(data());
    size_t n = size();
    for (size_t i = 0; i < n;)
    {
        size_t length = SequenceLength(text, i, n);
        if (length)
        {
            result.push_back(DecodeSequence(text, i, length));
            i += length;
            continue;
        }
        if (!ignoreError)
        {
            std::string message = "Could not convert sequence to UTF-8:";
            for (size_t k = i; k < n && k < i + 4; ++k)
            {
                char hex[8];
                std::snprintf(hex, sizeof(hex), " %x", unsigned(text[k]));
                message += hex;
            }
            throw ConversionError(message);
        }
        // Only one byte is consumed, so decoding can pick up again at the very next one: C3 41
        // gives U+00C3 and 'A'. Such text does not survive a round trip, as ToUtf8 writes U+00C3
        // as two bytes.
        result.push_back(char32_t(text[i]));
        i += 1;
    }
    return result;
}

String ByteString::WidenToString() const
{
    String result;
    result.reserve(size());
    for (char byte : *this)
        result.push_back(char32_t((unsigned char)byte));
    return result;
}

ByteString String::ToUtf8() const
{
    ByteString result;
    result.reserve(size() * 2);
    for (char32_t unit : *this)
    {
        uint32_t u = unit;
        if (u < 0x80)
            result.push_back(char(u));
        else if (u < 0x800)
        {
            result.push_back(char(0xC0 | (u >> 6)));
            result.push_back(char(0x80 | (u & 0x3F)));
        }
        else if (u < 0x10000)
        {
            // Surrogate values are encoded here like other units, matching what SequenceLength
            // accepts.
            result.push_back(char(0xE0 | (u >> 12)));
            result.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            result.push_back(char(0x80 | (u & 0x3F)));
        }
        else if (u <= 0x10FFFF)
        {
            result.push_back(char(0xF0 | (u >> 18)));
            result.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            result.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            result.push_back(char(0x80 | (u & 0x3F)));
        }
        else
            throw ConversionError("Could not convert to UTF-8");
    }
    return result;
}

ByteString &ByteString::Substitute(const ByteString &needle, const ByteString &replacement)
{
    // The leading :: is needed: inside the class the plain name finds this member and hides the
    // template.
    return ::Substitute(*this, needle, replacement);
}

String &String::Substitute(const String &needle, const String &replacement)
{
    return ::Substitute(*this, needle, replacement);
}

std::vector<ByteString> ByteString::SplitAtEach(char separator, bool includeEmpty) const
{
    return Split<ByteString>(*this, includeEmpty, FindUnit<ByteString>, ByteString(1, separator), 1);
}

std::vector<ByteString> ByteString::SplitAtAnyOf(const ByteString &separators, bool includeEmpty) const
{
    // Works on bytes, so a multi-byte character among the separators would split at any one of its
    // bytes.
    return Split<ByteString>(*this, includeEmpty, FindAnyOf<ByteString>, separators, 1);
}

std::vector<ByteString> ByteString::SplitAtEachString(const ByteString &separator, bool includeEmpty) const
{
    return Split<ByteString>(*this, includeEmpty, FindString<ByteString>, separator, separator.size());
}

std::vector<String> String::SplitAtEach(char32_t separator, bool includeEmpty) const
{
    return Split<String>(*this, includeEmpty, FindUnit<String>, String(1, separator), 1);
}

std::vector<String> String::SplitAtAnyOf(const String &separators, bool includeEmpty) const
{
    return Split<String>(*this, includeEmpty, FindAnyOf<String>, separators, 1);
}

std::vector<String> String::SplitAtEachString(const String &separator, bool includeEmpty) const
{
    return Split<String>(*this, includeEmpty, FindString<String>, separator, separator.size());
}

ByteString::SplitResult ByteString::SplitBy(char separator, size_t start) const
{
    return SplitForward(*this, separator, start);
}

ByteString::SplitResult ByteString::SplitFromEndBy(char separator) const
{
    return SplitBackward(*this, separator);
}

String::SplitResult String::SplitBy(char32_t separator, size_t start) const
{
    // A start past the end raises nothing here, as find just reports npos; the out-of-range error
    // comes later, from TextBefore.
    return SplitForward(*this, separator, start);
}

String::SplitResult String::SplitFromEndBy(char32_t separator) const
{
    return SplitBackward(*this, separator);
}
