#pragma once
// A tag change the service or the client refused; the message is the client's error text.
#include <exception>

#include "core/String.h"

class TagsModelException : public std::exception
{
public:
    explicit TagsModelException(const String &message_) : message(message_.ToUtf8()) {}
    const char *what() const noexcept override { return message.c_str(); }

private:
    ByteString message;
};
