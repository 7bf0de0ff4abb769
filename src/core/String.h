#pragma once
// The two string types of the program.
//
// ByteString holds 8-bit bytes: paths, URLs, identifiers, preference keys and every text that crosses a
// boundary of the program (files, network, clipboard), which is UTF-8 by convention.
// String holds one 32-bit code unit per code point: every text shown to the user.
//
// The two never convert into each other implicitly; the named conversions are ByteString::FromUtf8,
// String::ToUtf8, ByteString::WidenToString and the String constructor from a byte literal (which widens
// byte by byte and never decodes).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ios>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ByteString;
class String;

// Thrown by the UTF-8 conversions (strict decoding and encoding) and by nothing else.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const std::string &message) : std::runtime_error(message) {}
    explicit ConversionError(const char *message) : std::runtime_error(message) {}
    ~ConversionError() override;
};

namespace string_detail
{
// The result of locating a separator in a string (or of parsing a number from it, in which case the
// "separator" is the empty span at the end of the number). It borrows its source, which must outlive it
// and stay unchanged while it is used.
template<class S>
struct SplitResult
{
    const S &source;
    size_t start;
    size_t separatorPos;
    size_t afterPos;
    bool reverse;

    static constexpr size_t npos = std::numeric_limits<size_t>::max();

    // The text before the separator; with includeSeparator the separator is part of it.
    S TextBefore(bool includeSeparator = false) const
    {
        size_t end = includeSeparator ? afterPos : separatorPos;
        if (!reverse)
            return Range(start, separatorPos == npos ? npos : end);
        if (separatorPos == npos)
            return S();
        return Range(0, end);
    }

    // The text after the separator.
    S TextAfter() const
    {
        if (!reverse)
            return separatorPos == npos ? S() : Range(afterPos, npos);
        if (separatorPos == npos)
            return Range(0, start);
        return Range(afterPos, start);
    }

private:
    // [a, b), cut at the end of the source; empty when a is not below b. A start past the end of the
    // source is the caller's error and raises the string's out-of-range error.
    S Range(size_t a, size_t b) const
    {
        if (a > source.size())
            return S(source.substr(a)); // throws std::out_of_range
        if (a >= b)
            return S();
        return S(source.substr(a, b - a));
    }
};
}

class ByteString : public std::string
{
public:
    using SplitResult = string_detail::SplitResult<ByteString>;

    ByteString() = default;
    ByteString(const char *text) : std::string(text) {}
    ByteString(const char *text, size_t length) : std::string(text, length) {}
    ByteString(size_t count, char byte) : std::string(count, byte) {}
    ByteString(std::initializer_list<char> bytes) : std::string(bytes) {}
    template<class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    ByteString(It first, It last) : std::string(first, last) {}
    // Results of the standard string's own operations come back as ByteString without ceremony.
    ByteString(const std::string &other) : std::string(other) {}
    ByteString(std::string &&other) noexcept : std::string(std::move(other)) {}

    ByteString substr(size_t position = 0, size_t count = npos) const
    {
        return ByteString(std::string::substr(position, count));
    }

    // UTF-8 decoding. Strict (ignoreError false): ConversionError on text that is not well-formed.
    // Lenient: a byte that starts no well-formed sequence becomes the code point of its own value.
    String FromUtf8(bool ignoreError = true) const;
    // One code unit per byte, of the byte's unsigned value; nothing is decoded.
    String WidenToString() const;

    // Replaces every occurrence of needle, left to right, without searching inserted text again.
    ByteString &Substitute(const ByteString &needle, const ByteString &replacement);

    std::vector<ByteString> SplitAtEach(char separator, bool includeEmpty = false) const;
    std::vector<ByteString> SplitAtAnyOf(const ByteString &separators, bool includeEmpty = false) const;
    // An empty separator splits nothing: the whole text is the one piece.
    std::vector<ByteString> SplitAtEachString(const ByteString &separator, bool includeEmpty = false) const;

    SplitResult SplitBy(char separator, size_t start = 0) const;
    SplitResult SplitFromEndBy(char separator) const;

    // Reads a number at position in the classic locale. The stream sees the run of number characters
    // ("-.+", digits, A-F, X, a-f, x) from position; the masks are stream flags to set and to clear (the
    // base is decimal unless the clear mask holds it). The result's separatorPos and afterPos are the end
    // of the number, or npos when none was read; value receives what the extraction stored.
    // T: 64-bit signed or unsigned integer or double (the other arithmetic types work too).
    template<class T>
    SplitResult ParseNumberAt(T &value, size_t position = 0, std::ios_base::fmtflags set = {},
        std::ios_base::fmtflags clear = {}) const;
    // The whole string as one number; std::runtime_error "Not a number" otherwise (0 with noThrow).
    template<class T>
    T ToNumber(bool noThrow = false, std::ios_base::fmtflags set = {}, std::ios_base::fmtflags clear = {}) const;

    // Builds a ByteString from pieces with a fresh ByteStringBuilder (defined in StringBuilder.h).
    template<class... Ts>
    static ByteString FromParts(Ts &&...parts);

    friend ByteString operator+(ByteString left, const ByteString &right) { left.append(right); return left; }
    friend ByteString operator+(ByteString left, const std::string &right) { left.append(right); return left; }
    friend ByteString operator+(const std::string &left, const ByteString &right) { return ByteString(left) + right; }
    friend ByteString operator+(ByteString left, const char *right) { left.append(right); return left; }
    friend ByteString operator+(const char *left, const ByteString &right) { return ByteString(left) + right; }
    friend ByteString operator+(ByteString left, char right) { left.push_back(right); return left; }
    friend ByteString operator+(char left, const ByteString &right) { return ByteString(1, left) + right; }
};

class String : public std::u32string
{
public:
    using SplitResult = string_detail::SplitResult<String>;

    String() = default;
    // Literals and identifiers are widened byte by byte, never decoded.
    String(const char *text)
    {
        if (!text)
            throw std::logic_error("String: construction from a null pointer");
        for (; *text; ++text)
            push_back(char32_t((unsigned char)*text));
    }
    String(const char32_t *text) : std::u32string(text) {}
    String(const char32_t *text, size_t length) : std::u32string(text, length) {}
    String(size_t count, char32_t unit) : std::u32string(count, unit) {}
    String(std::initializer_list<char32_t> units) : std::u32string(units) {}
    template<class It, class = std::enable_if_t<!std::is_integral_v<It>>>
    String(It first, It last) : std::u32string(first, last) {}
    String(const std::u32string &other) : std::u32string(other) {}
    String(std::u32string &&other) noexcept : std::u32string(std::move(other)) {}

    String substr(size_t position = 0, size_t count = npos) const
    {
        return String(std::u32string::substr(position, count));
    }

    // UTF-8 encoding; ConversionError "Could not convert to UTF-8" for a unit above U+10FFFF.
    ByteString ToUtf8() const;

    String &Substitute(const String &needle, const String &replacement);

    std::vector<String> SplitAtEach(char32_t separator, bool includeEmpty = false) const;
    std::vector<String> SplitAtAnyOf(const String &separators, bool includeEmpty = false) const;
    std::vector<String> SplitAtEachString(const String &separator, bool includeEmpty = false) const;

    SplitResult SplitBy(char32_t separator, size_t start = 0) const;
    SplitResult SplitFromEndBy(char32_t separator) const;

    template<class T>
    SplitResult ParseNumberAt(T &value, size_t position = 0, std::ios_base::fmtflags set = {},
        std::ios_base::fmtflags clear = {}) const;
    template<class T>
    T ToNumber(bool noThrow = false, std::ios_base::fmtflags set = {}, std::ios_base::fmtflags clear = {}) const;

    // Builds a String from pieces with a fresh StringBuilder (defined in StringBuilder.h).
    template<class... Ts>
    static String FromParts(Ts &&...parts);

    friend String operator+(String left, const String &right) { left.append(right); return left; }
    friend String operator+(String left, const std::u32string &right) { left.append(right); return left; }
    friend String operator+(const std::u32string &left, const String &right) { return String(left) + right; }
    friend String operator+(String left, const char32_t *right) { left.append(right); return left; }
    friend String operator+(const char32_t *left, const String &right) { return String(left) + right; }
    friend String operator+(String left, char32_t right) { left.push_back(right); return left; }
    friend String operator+(char32_t left, const String &right) { return String(1, left) + right; }
    // A byte text is widened, never decoded.
    friend String operator+(String left, const char *right) { left.append(String(right)); return left; }
    friend String operator+(const char *left, const String &right) { return String(left) + right; }

    // Equal when the lengths match and each unit equals the unsigned value of the byte at its place.
    friend bool operator==(const String &left, const char *right)
    {
        size_t i = 0;
        for (; right[i]; ++i)
            if (i >= left.size() || left[i] != char32_t((unsigned char)right[i]))
                return false;
        return i == left.size();
    }
};

namespace string_detail
{
// The type a whole-string conversion parses into before narrowing to T.
template<class T>
using ParseType = std::conditional_t<std::is_floating_point_v<T>, double,
    std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>;

template<class T, class P>
T NarrowParsed(P value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        // A double beyond the float range has no nearest float; it becomes the infinity of its sign.
        if (value > double(std::numeric_limits<float>::max()))
            return std::numeric_limits<float>::infinity();
        if (value < -double(std::numeric_limits<float>::max()))
            return -std::numeric_limits<float>::infinity();
    }
    // Integers keep their low bits, without a range check.
    return static_cast<T>(value);
}

template<class T, class S>
T ToNumber(const S &text, bool noThrow, std::ios_base::fmtflags set, std::ios_base::fmtflags clear)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "ToNumber reads numbers");
    ParseType<T> value{};
    auto result = text.ParseNumberAt(value, 0, set, clear);
    if (result.separatorPos == text.size())
        return NarrowParsed<T>(value);
    if (noThrow)
        return T();
    throw std::runtime_error("Not a number");
}
}

template<class T>
T ByteString::ToNumber(bool noThrow, std::ios_base::fmtflags set, std::ios_base::fmtflags clear) const
{
    return string_detail::ToNumber<T>(*this, noThrow, set, clear);
}

template<class T>
T String::ToNumber(bool noThrow, std::ios_base::fmtflags set, std::ios_base::fmtflags clear) const
{
    return string_detail::ToNumber<T>(*this, noThrow, set, clear);
}

template<>
struct std::hash<ByteString> : std::hash<std::string>
{};

template<>
struct std::hash<String> : std::hash<std::u32string>
{};

// The builders and FromParts.
#include "core/StringBuilder.h"
