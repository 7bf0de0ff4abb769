// The typed listeners take the broker's untyped result over in one place: a typed one receives it owned
// (or empty), a mark listener never treats the mark as an object.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "client/RequestListener.h"

namespace
{
class IntListener : public TypedRequestListener<int>
{
public:
    void OnResponse(std::unique_ptr<int> result, int identifier) override
    {
        received.push_back(result ? *result : -1);
        identifiers.push_back(identifier);
        kept = std::move(result);
    }

    std::vector<int> received;
    std::vector<int> identifiers;
    std::unique_ptr<int> kept;
};

class MarkListener : public MarkRequestListener
{
public:
    void OnSucceeded(int identifier) override { identifiers.push_back(identifier); }

    std::vector<int> identifiers;
};
}

TEST(RequestListeners, TheResultArrivesOwnedThroughTheUntypedCall)
{
    IntListener listener;
    RequestListener &asBroker = listener;
    asBroker.OnResponseReady(new int(7), 3);
    asBroker.OnResponseReady(nullptr, 4);
    asBroker.OnResponseReady(new int(9), 5); // the listener drops the 7 it kept: freed, not leaked
    EXPECT_EQ(listener.received, (std::vector<int> { 7, -1, 9 }));
    EXPECT_EQ(listener.identifiers, (std::vector<int> { 3, 4, 5 }));
    ASSERT_TRUE(listener.kept);
    EXPECT_EQ(*listener.kept, 9);
}

TEST(RequestListeners, AMarkIsNeverFreed)
{
    MarkListener listener;
    RequestListener &asBroker = listener;
    // The save calls' mark of success is the address 1: deleting it would crash.
    asBroker.OnResponseReady(reinterpret_cast<void *>(uintptr_t(1)), 2);
    EXPECT_EQ(listener.identifiers, (std::vector<int> { 2 }));
}
