// The toolkit's pictures through a request broker of the test's own: a picture reaches the request that
// asked for it only when the main thread flushes the broker, once; a request dropped before then gets
// nothing, and its picture is freed by the broker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "client/RequestBroker.h"
#include "core/ImageBuffer.h"
#include "game/BrokerPictureSource.h"
#include "save/GameSave.h"

namespace
{
// Flushes until done holds or the time is up.
template<class Done>
void Flush(RequestBroker &broker, Done done, std::chrono::milliseconds time)
{
    auto end = std::chrono::steady_clock::now() + time;
    while (!done() && std::chrono::steady_clock::now() < end)
    {
        broker.FlushCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}

TEST(BrokerPictures, ARenderReachesItsRequestOnTheFlushOnlyWhileTheRequestIsHeld)
{
    std::atomic<int> renders{0};
    std::atomic<bool> withDecorations{false}, withFire{true};
    RequestBroker broker;
    // Blocks of 8 x 8 pixels: a save of 8 x 8 blocks draws at 64 x 64.
    broker.SetThumbnailRenderer([&](GameSave &save, bool decorations, bool fire) {
        withDecorations = decorations;
        withFire = fire;
        ++renders;
        return std::make_unique<ImageBuffer>(save.blockWidth * 8, save.blockHeight * 8);
    });
    BrokerPictureSource source(broker);
    for (bool held : {true, false})
    {
        int delivered = 0;
        ui::Point size;
        GameSave save(8, 8);
        auto arrived = [&](std::unique_ptr<ImageBuffer> picture) {
            ++delivered;
            size = ui::Point(picture->width, picture->height);
        };
        auto request = source.RenderedSave(save, true, false, ui::Point(16, 32), arrived);
        ASSERT_NE(request, nullptr);
        // Nothing arrives before a flush, whatever the worker has done.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(delivered, 0);
        if (!held)
            request.reset();
        Flush(broker, [&] { return delivered > 0; }, std::chrono::milliseconds(held ? 10000 : 200));
        Flush(broker, [] { return false; }, std::chrono::milliseconds(20));
        if (held)
        {
            EXPECT_EQ(delivered, 1);
            EXPECT_EQ(size, ui::Point(16, 16)); // fitted inside 16 x 32, the aspect ratio kept
            EXPECT_TRUE(withDecorations);
            EXPECT_FALSE(withFire);
        }
        else
            EXPECT_EQ(delivered, 0);
    }
    EXPECT_GE(renders, 1);
}
