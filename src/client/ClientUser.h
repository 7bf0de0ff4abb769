#pragma once
// The logged-in user as the service knows it: the session the online calls authenticate with, and the
// record the preferences keep from one run to the next.
#include <cstdint>
#include <utility>

#include "core/String.h"

enum UserElevation
{
    ElevationAdmin = 0,
    ElevationModerator = 1,
    ElevationNone = 2,
};

struct User
{
    int32_t ID;
    ByteString Username;
    ByteString SessionID;
    ByteString SessionKey;
    UserElevation Elevation;

    User(int32_t id = 0, ByteString username = ByteString())
        : ID(id), Username(std::move(username)), Elevation(ElevationNone)
    {
    }
};
