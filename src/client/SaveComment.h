#pragma once
// One comment of an online save.
#include <cstdint>
#include <utility>

#include "core/String.h"

class SaveComment
{
public:
    int32_t UserID;
    ByteString Username;
    // As the comment list draws it; it may begin with a text colour code.
    ByteString FormattedUsername;
    String Comment;

    SaveComment(int32_t userID, ByteString username, ByteString formattedUsername, String comment)
        : UserID(userID), Username(std::move(username)), FormattedUsername(std::move(formattedUsername)),
          Comment(std::move(comment))
    {
    }
};
