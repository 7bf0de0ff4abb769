#pragma once
// Builders that assemble text from pieces and numbers, the scoped number-formatting wrappers, and the
// per-thread streams through which every number is formatted and parsed (classic locale).
//
// A builder is a buffer and four number settings (flags, fill, width, precision). The settings are plain
// members, apply to numbers only and stay in force until changed; unlike a stream's, the width does not
// lapse after one number. A builder holds no stream, so making one per message is cheap.
#include "core/String.h"

#include <utility>
#include <vector>

// Scoped formatting: appended in place of a number, they change the builder's settings for that one
// number and restore them afterwards.
template<class T>
struct ZeroPadded
{
    T value;
    int width;
    ZeroPadded(T value_, int width_) : value(value_), width(width_) {}
};

template<class T>
struct DecimalPlaces
{
    T value;
    int places;
    DecimalPlaces(T value_, int places_) : value(value_), places(places_) {}
};

template<class T>
struct InHex
{
    T value;
    explicit InHex(T value_) : value(value_) {}
};

class ByteStringBuilder;
class StringBuilder;

template<class Derived, class Unit>
class BasicStringBuilder
{
public:
    using UnitType = Unit;

    std::vector<Unit> buffer;
    std::ios_base::fmtflags flags = std::ios_base::skipws | std::ios_base::dec;
    Unit fill = Unit(' ');
    int width = 0;
    int precision = 6;

    template<class T>
    Derived &operator<<(const ZeroPadded<T> &piece)
    {
        Restore restore(*this);
        if (fill == Unit(' '))
            fill = Unit('0');
        width = piece.width;
        return Self() << piece.value;
    }

    template<class T>
    Derived &operator<<(const DecimalPlaces<T> &piece)
    {
        Restore restore(*this);
        if (!(flags & (std::ios_base::fixed | std::ios_base::scientific)))
            flags |= std::ios_base::fixed;
        flags |= std::ios_base::showpoint;
        precision = piece.places;
        return Self() << piece.value;
    }

    template<class T>
    Derived &operator<<(const InHex<T> &piece)
    {
        Restore restore(*this);
        flags = (flags & ~std::ios_base::basefield) | std::ios_base::hex;
        return Self() << piece.value;
    }

protected:
    Derived &Self() { return static_cast<Derived &>(*this); }

    // Puts the settings back however the number's append ends.
    struct Restore
    {
        BasicStringBuilder &builder;
        std::ios_base::fmtflags flags;
        Unit fill;
        int width, precision;
        explicit Restore(BasicStringBuilder &restored)
            : builder(restored), flags(restored.flags), fill(restored.fill), width(restored.width),
              precision(restored.precision)
        {}
        ~Restore()
        {
            builder.flags = flags;
            builder.fill = fill;
            builder.width = width;
            builder.precision = precision;
        }
    };
};

class ByteStringBuilder : public BasicStringBuilder<ByteStringBuilder, char>
{
public:
    using BasicStringBuilder::operator<<;

    ByteStringBuilder &AddBytes(const char *data, size_t count);

    ByteStringBuilder &operator<<(char byte);
    // The bytes unchanged; a null pointer is a caller error (std::logic_error, builder unchanged).
    ByteStringBuilder &operator<<(const char *text);
    ByteStringBuilder &operator<<(const ByteString &text);

    ByteStringBuilder &operator<<(short value);
    ByteStringBuilder &operator<<(int value);
    ByteStringBuilder &operator<<(long value);
    ByteStringBuilder &operator<<(long long value);
    ByteStringBuilder &operator<<(unsigned short value);
    ByteStringBuilder &operator<<(unsigned int value);
    ByteStringBuilder &operator<<(unsigned long value);
    ByteStringBuilder &operator<<(unsigned long long value);
    ByteStringBuilder &operator<<(float value);
    ByteStringBuilder &operator<<(double value);

    // A copy of the text; the builder keeps its text and settings.
    ByteString Build() const;
};

class StringBuilder : public BasicStringBuilder<StringBuilder, char32_t>
{
public:
    using BasicStringBuilder::operator<<;

    StringBuilder &AddCodeUnits(const char32_t *data, size_t count);

    // Meant for 7-bit characters; a byte above 127 becomes the code unit of its unsigned value.
    StringBuilder &operator<<(char character);
    StringBuilder &operator<<(char32_t unit);
    // Decoded from UTF-8 leniently: a byte that starts no valid sequence becomes its own code point.
    StringBuilder &operator<<(const char *text);
    StringBuilder &operator<<(const char32_t *text);
    StringBuilder &operator<<(const String &text);

    StringBuilder &operator<<(short value);
    StringBuilder &operator<<(int value);
    StringBuilder &operator<<(long value);
    StringBuilder &operator<<(long long value);
    StringBuilder &operator<<(unsigned short value);
    StringBuilder &operator<<(unsigned int value);
    StringBuilder &operator<<(unsigned long value);
    StringBuilder &operator<<(unsigned long long value);
    StringBuilder &operator<<(float value);
    StringBuilder &operator<<(double value);

    String Build() const;
};

// The per-thread pair of classic-locale streams (a narrow and a wide one) through which every number is
// formatted and parsed: made on the thread's first number, freed when the thread ends. Between two
// operations both streams hold no text. Defined in StringBuilder.cpp.
struct LocaleImpl;

// The calling thread's streams. Throws std::system_error when the thread-specific storage fails.
LocaleImpl &GetLocaleImpl();

template<class... Ts>
ByteString ByteString::FromParts(Ts &&...parts)
{
    ByteStringBuilder builder;
    if constexpr (sizeof...(Ts) > 0)
        (builder << ... << std::forward<Ts>(parts));
    return builder.Build();
}

template<class... Ts>
String String::FromParts(Ts &&...parts)
{
    StringBuilder builder;
    if constexpr (sizeof...(Ts) > 0)
        (builder << ... << std::forward<Ts>(parts));
    return builder.Build();
}
