#pragma once
// A user's public profile as the service reports it; the profile window shows it and sends back the
// location and the biography.
#include <cstdint>
#include <utility>

#include "core/String.h"

class UserInfo
{
public:
    int32_t UserID = 0;
    int32_t Age = 0;
    ByteString Username;
    String Biography;
    String Location;
    ByteString Website;
    int32_t SaveCount = 0;
    // The service's average, cut to a whole number.
    float AverageScore = 0;
    int32_t HighestScore = 0;
    int32_t TopicCount = 0;
    int32_t TopicReplies = 0;
    int32_t Reputation = 0;

    UserInfo() = default;
    UserInfo(int32_t userID, int32_t age, ByteString username, String biography, String location,
             ByteString website, int32_t saveCount, float averageScore, int32_t highestScore, int32_t topicCount,
             int32_t topicReplies, int32_t reputation)
        : UserID(userID), Age(age), Username(std::move(username)), Biography(std::move(biography)),
          Location(std::move(location)), Website(std::move(website)), SaveCount(saveCount),
          AverageScore(averageScore), HighestScore(highestScore), TopicCount(topicCount),
          TopicReplies(topicReplies), Reputation(reputation)
    {
    }
};
