/*
 * Turns numbers into text for the builders, and text back into numbers for the strings, through
 * one pair of streams kept per thread. An appended number goes through AppendNumber, which fetches
 * the pair, has WriteNumber copy the builder's settings onto the stream and insert the value, then
 * flushes the text into the builder's buffer. ParseNumber goes the other way, loading a run of
 * characters into the same stream and extracting from it. Since both directions share the streams,
 * an operation must leave its stream empty for the next. Text pieces bypass the streams and go
 * straight into the buffer.
 */
#include "core/StringBuilder.h"

#include <cerrno>
#include <locale>
#include <pthread.h>
#include <sstream>
#include <string_view>
#include <system_error>

// Every operation sets the stream's flags and clears its error state first, so nothing carries over
// from one operation to the next.
struct LocaleImpl
{
    std::stringstream narrow;
    std::wstringstream wide; // wchar_t is 32 bits here: one wide character per String code unit

    LocaleImpl();
    // Moves the stream's text to the end of the builder's buffer and empties the stream.
    void FlushNarrow(ByteStringBuilder &builder);
    void FlushWide(StringBuilder &builder);
};

// With a 16-bit wchar_t, the casts of the fill character in WriteNumber would drop the upper bits
// of a code unit.
static_assert(sizeof(wchar_t) == sizeof(char32_t), "the wide stream carries one String code unit per character");

namespace
{
// The characters a number's text can contain in any base the parsers read; the span they bound is what
// the stream's extraction may see. Constant-initialised, so usable from any static initialiser.
constexpr std::string_view NumberCharacters = "-.+0123456789ABCDEFXabcdefx";
// Must hold the same characters as NumberCharacters, or the two string types would stop at
// different places in the same text.
constexpr std::u32string_view NumberCharactersWide = U"-.+0123456789ABCDEFXabcdefx";

pthread_once_t localeKeyOnce = PTHREAD_ONCE_INIT;
pthread_key_t localeKey;
// Kept because a pthread_once routine returns nothing; GetLocaleImpl reads it after the once call
// and throws on each call if the key could not be made.
int localeKeyError = 0;

// Runs on the exiting thread for its non-null value, so a thread that never used a number has
// nothing to free.
void DestroyLocaleImpl(void *object)
{
    delete static_cast<LocaleImpl *>(object);
}

void CreateLocaleKey()
{
    localeKeyError = pthread_key_create(&localeKey, DestroyLocaleImpl);
}

template<class Stream, class Builder, class T>
void WriteNumber(Stream &stream, const Builder &builder, T value)
{
    stream.flags(builder.flags);
    // Inserting a number resets the stream's width to 0, so the builder's width has to be copied
    // again for each one. With fill '0' and width 3, the value 7 comes out as "007".
    stream.width(builder.width);
    stream.precision(builder.precision);
    stream.fill(typename Stream::char_type(builder.fill));
    stream.clear();
    stream << value;
}

template<class T>
ByteStringBuilder &AppendNumber(ByteStringBuilder &builder, T value)
{
    auto &locale = GetLocaleImpl();
    WriteNumber(locale.narrow, builder, value);
    locale.FlushNarrow(builder);
    return builder;
}

template<class T>
StringBuilder &AppendNumber(StringBuilder &builder, T value)
{
    auto &locale = GetLocaleImpl();
    WriteNumber(locale.wide, builder, value);
    locale.FlushWide(builder);
    return builder;
}

// Reads one number starting exactly at position; a leading space is not skipped and makes the read
// fail. In "x=12;" from position 2 the span is "12", the stream stops after 2 characters and end
// becomes 4. On failure, or with position at or past the end of the text, end is npos. A failed
// read can still overwrite value, for instance with the type's limit when the number is out of
// range.
template<class S, class Stream, class Characters, class T>
typename S::SplitResult ParseNumber(const S &text, Stream &stream, Characters characters, T &value,
    size_t position, std::ios_base::fmtflags set, std::ios_base::fmtflags clear)
{
    using Char = typename Stream::char_type;
    // Decimal is the default base. A caller wanting hex must also pass dec in clear, since hex and
    // dec set together read as decimal; with dec cleared and no base set, the prefix decides, so
    // "0x1F" gives 31 for an integer.
    stream.flags(set | ((clear & std::ios_base::dec) ? std::ios_base::fmtflags() : std::ios_base::dec));
    // Copying just this run keeps a parse inside a long text from costing the length of the whole
    // text.
    std::basic_string<Char> span;
    for (size_t i = position; i < text.size() && characters.find(text[i]) != Characters::npos; ++i)
        span.push_back(Char(text[i]));
    stream.str(std::move(span));
    // Replacing the text does not reset the error state, and an end-of-file mark left by an
    // earlier read would make the extraction fail.
    stream.clear();
    stream >> value;
    size_t end = S::npos;
    if (!stream.fail())
    {
        // A number that reaches the end of the span sets the end-of-file bit, with which tellg
        // would fail and return -1; clearing it first gives the real count.
        stream.clear();
        auto used = stream.tellg();
        if (used >= 0)
            end = position + size_t(used);
    }
    stream.str(std::basic_string<Char>());
    stream.clear();
    return { text, position, end, end, false };
}
}

LocaleImpl::LocaleImpl()
{
    // A new stream takes the global locale, which the program may have changed. The classic one
    // keeps '.' as the decimal point and adds no digit grouping.
    narrow.imbue(std::locale::classic());
    wide.imbue(std::locale::classic());
}

void LocaleImpl::FlushNarrow(ByteStringBuilder &builder)
{
    // The view points into the stream's own storage, so it must be used up before the text is
    // replaced below. Replacing it also moves the write position back to the start for the next
    // number.
    auto text = narrow.view();
    builder.buffer.insert(builder.buffer.end(), text.begin(), text.end());
    narrow.str(std::string());
}

void LocaleImpl::FlushWide(StringBuilder &builder)
{
    auto text = wide.view();
    size_t old = builder.buffer.size();
    builder.buffer.resize(old + text.size());
    // wchar_t and char32_t are distinct types even at equal size, so the units are converted one
    // by one.
    for (size_t i = 0; i < text.size(); ++i)
        builder.buffer[old + i] = char32_t(text[i]);
    wide.str(std::wstring());
}

// The first call on a thread creates its streams and later calls find them again. The reference
// belongs to the calling thread: don't hand it to another or keep it past the thread's end.
LocaleImpl &GetLocaleImpl()
{
    pthread_once(&localeKeyOnce, CreateLocaleKey);
    if (localeKeyError)
        throw std::system_error(localeKeyError, std::system_category(), "Could not create TLS key for LocaleImpl");
    if (auto existing = static_cast<LocaleImpl *>(pthread_getspecific(localeKey)))
        return *existing;
    auto created = new LocaleImpl();
    if (int error = pthread_setspecific(localeKey, created))
    {
        // The thread's slot did not take ownership, so the key's destructor will never see this
        // object.
        delete created;
        throw std::system_error(error, std::system_category(), "Could not put LocaleImpl into TLS");
    }
    return *created;
}

// ByteStringBuilder

ByteStringBuilder &ByteStringBuilder::AddBytes(const char *data, size_t count)
{
    // The data must not point into this builder's own buffer, as a vector can't insert a range of
    // itself. Zero bytes within the count are kept.
    buffer.insert(buffer.end(), data, data + count);
    return *this;
}

ByteStringBuilder &ByteStringBuilder::operator<<(char byte)
{
    buffer.push_back(byte);
    return *this;
}

ByteStringBuilder &ByteStringBuilder::operator<<(const char *text)
{
    if (!text)
        throw std::logic_error("ByteStringBuilder: null text");
    return AddBytes(text, std::char_traits<char>::length(text));
}

ByteStringBuilder &ByteStringBuilder::operator<<(const ByteString &text)
{
    return AddBytes(text.data(), text.size());
}

// Short types have overloads of their own because promotion to int would change their hex form:
// short(-1) gives "ffff", while int(-1) gives "ffffffff".
ByteStringBuilder &ByteStringBuilder::operator<<(short value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(int value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(long value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(long long value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned short value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned int value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned long value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(unsigned long long value) { return AppendNumber(*this, value); }
// With the default settings a floating value gets six significant digits, so 1234567.0 becomes
// "1.23457e+06"; DecimalPlaces switches to fixed notation.
ByteStringBuilder &ByteStringBuilder::operator<<(float value) { return AppendNumber(*this, value); }
ByteStringBuilder &ByteStringBuilder::operator<<(double value) { return AppendNumber(*this, value); }

ByteString ByteStringBuilder::Build() const
{
    return ByteString(buffer.data(), buffer.size());
}

// StringBuilder

StringBuilder &StringBuilder::AddCodeUnits(const char32_t *data, size_t count)
{
    buffer.insert(buffer.end(), data, data + count);
    return *this;
}

StringBuilder &StringBuilder::operator<<(char character)
{
    // Going through unsigned char prevents sign extension where char is signed: byte 0xE9 becomes
    // 0xE9, not 0xFFFFFFE9.
    buffer.push_back(char32_t((unsigned char)character));
    return *this;
}

StringBuilder &StringBuilder::operator<<(char32_t unit)
{
    buffer.push_back(unit);
    return *this;
}

StringBuilder &StringBuilder::operator<<(const char *text)
{
    if (!text)
        throw std::logic_error("StringBuilder: null text");
    return *this << ByteString(text).FromUtf8(true);
}

StringBuilder &StringBuilder::operator<<(const char32_t *text)
{
    if (!text)
        throw std::logic_error("StringBuilder: null text");
    return AddCodeUnits(text, std::char_traits<char32_t>::length(text));
}

StringBuilder &StringBuilder::operator<<(const String &text)
{
    return AddCodeUnits(text.data(), text.size());
}

StringBuilder &StringBuilder::operator<<(short value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(int value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(long value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(long long value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(unsigned short value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(unsigned int value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(unsigned long value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(unsigned long long value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(float value) { return AppendNumber(*this, value); }
StringBuilder &StringBuilder::operator<<(double value) { return AppendNumber(*this, value); }

String StringBuilder::Build() const
{
    return String(buffer.data(), buffer.size());
}

// Number parsing

template<class T>
ByteString::SplitResult ByteString::ParseNumberAt(T &value, size_t position, std::ios_base::fmtflags set,
    std::ios_base::fmtflags clear) const
{
    return ParseNumber(*this, GetLocaleImpl().narrow, NumberCharacters, value, position, set, clear);
}

template<class T>
String::SplitResult String::ParseNumberAt(T &value, size_t position, std::ios_base::fmtflags set,
    std::ios_base::fmtflags clear) const
{
    return ParseNumber(*this, GetLocaleImpl().wide, NumberCharactersWide, value, position, set, clear);
}

// The bodies of ParseNumberAt are in this source file, so a number type that other files parse has
// to be in this list to link.
#define SABLIX_PARSE_NUMBER_TYPES(X) \
    X(short) X(unsigned short) X(int) X(unsigned int) X(long) X(unsigned long) X(long long) \
    X(unsigned long long) X(float) X(double)
#define SABLIX_INSTANTIATE_PARSE(T) \
    template ByteString::SplitResult ByteString::ParseNumberAt<T>(T &, size_t, std::ios_base::fmtflags, \
        std::ios_base::fmtflags) const; \
    template String::SplitResult String::ParseNumberAt<T>(T &, size_t, std::ios_base::fmtflags, \
        std::ios_base::fmtflags) const;
SABLIX_PARSE_NUMBER_TYPES(SABLIX_INSTANTIATE_PARSE)
#undef SABLIX_INSTANTIATE_PARSE
#undef SABLIX_PARSE_NUMBER_TYPES
