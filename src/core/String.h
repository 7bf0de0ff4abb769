#pragma once
// Placeholder interface: the core strings are completed in src/core/String.{h,cpp}.
#include <string>

class String;

class ByteString : public std::string
{
public:
    ByteString() = default;
    ByteString(const char *text) : std::string(text) {}
    ByteString(const char *text, size_t length) : std::string(text, length) {}
    explicit ByteString(const std::string &other) : std::string(other) {}
};

class String : public std::u32string
{
public:
    String() = default;
    // Literals are widened byte by byte, never decoded.
    String(const char *text)
    {
        for (; *text; ++text)
            push_back(char32_t((unsigned char)*text));
    }
    explicit String(const std::u32string &other) : std::u32string(other) {}
};
