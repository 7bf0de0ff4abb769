#pragma once
// The values of the console's command language: what one word of a command line stands for and what
// the commands hand each other. Plain data; copying a value copies its point or text.
#include <cstdint>
#include <exception>
#include <utility>
#include <variant>

#include "core/String.h"

namespace ConsoleValueType
{
enum Type : int32_t
{
    Number = 0,
    Float = 1,
    Point = 2,
    String = 3,
    Null = 4,
    // A word that names a command; never the kind of a stored value.
    Function = 5,
};
}

// "Number", "Float", "Point", "String", "Null", "Function"; "Unknown" for any other code.
const char *ConsoleValueTypeName(int type);

// Every failure of a console command, with the text the console shows.
class GeneralException : public std::exception
{
public:
    explicit GeneralException(String message_);
    const String &GetError() const { return message; }
    const char *what() const noexcept override { return utf8.c_str(); }

private:
    String message;
    ByteString utf8;
};

class InvalidConversionException : public GeneralException
{
public:
    InvalidConversionException(int from, int to);
};

class ConsoleValue
{
public:
    // A Null value.
    ConsoleValue() = default;
    static ConsoleValue MakeNumber(int32_t value);
    static ConsoleValue MakeFloat(float value);
    static ConsoleValue MakePoint(int32_t x, int32_t y);
    static ConsoleValue MakeString(const String &value);

    int GetType() const { return type; }
    // Valid only on a value of the matching kind (std::bad_variant_access otherwise).
    int32_t GetInteger() const { return std::get<int32_t>(payload); }
    float GetFloat() const { return std::get<float>(payload); }
    std::pair<int32_t, int32_t> GetPoint() const { return std::get<std::pair<int32_t, int32_t>>(payload); }
    String GetString() const { return std::get<String>(payload); }

    // New values of the target kind; InvalidConversionException when the kind has no such form.
    ConsoleValue ToNumber() const;
    ConsoleValue ToFloat() const;
    ConsoleValue ToPoint() const;
    ConsoleValue ToString() const;

private:
    int type = ConsoleValueType::Null;
    std::variant<std::monostate, int32_t, float, std::pair<int32_t, int32_t>, String> payload;
};

namespace ConsoleWords
{
// Reads a decimal integer (an optional sign, then digits) in 64-bit arithmetic from text[position],
// after the rule of the number characters: the read looks only at the longest run of "-.+", digits,
// A-F, X, a-f and x there. False when that run has no leading integer or it is beyond the 64-bit range;
// `end` is the position after the last character read.
bool ReadDecimal(const String &text, size_t position, int64_t &value, size_t &end);
}
