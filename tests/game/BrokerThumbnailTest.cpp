// Thumbnail renders through the request broker with the renderer the program hands it: the broker is the
// client's, the renderer the field's, and the game is where the program puts the two together.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "client/OnlineTestSupport.h"
#include "client/RequestBroker.h"
#include "client/RequestListener.h"
#include "core/ImageBuffer.h"
#include "rendering/SaveRenderer.h"
#include "save/GameSave.h"

using namespace onlinetest;

namespace
{
// Records what reaches it, in order: "image WxH", "failed", or whatever the test's reader makes of it.
class Recorder : public RequestListener
{
public:
    explicit Recorder(RequestBroker &broker_) : broker(broker_) {}
    ~Recorder() override { broker.DetachRequestListener(this); }

    void OnResponseReady(void *result, int) override
    {
        if (read)
            events.push_back(read(result));
        else
        {
            auto *image = static_cast<ImageBuffer *>(result);
            events.push_back("image " + std::to_string(image->width) + "x" + std::to_string(image->height));
            images.emplace_back(image);
        }
    }
    void OnResponseFailed(int) override { events.push_back("failed"); }

    RequestBroker &broker;
    std::function<std::string(void *)> read;
    std::vector<std::string> events;
    std::vector<std::unique_ptr<ImageBuffer>> images;
};

class Requests : public Online
{
protected:
    // Flushes until every listener has seen count events.
    void Deliver(const std::vector<Recorder *> &listeners, size_t count)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto done = [&] {
            for (Recorder *listener : listeners)
                if (listener->events.size() < count)
                    return false;
            return true;
        };
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            broker.FlushCompleted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        broker.FlushCompleted();
        ASSERT_TRUE(done());
    }
    size_t Downloads() const { return server.Requests().size(); }

    RequestBroker broker;
};

TEST_F(Requests, ThumbnailRendersWorkOnACopyOfTheSave)
{
    Recorder listener(broker);
    broker.SetThumbnailRenderer(&SaveRenderer::RenderShared);
    auto save = std::make_unique<GameSave>(4, 4);
    broker.RenderThumbnail(save.get(), 32, -1, &listener);
    broker.RenderThumbnail(save.get(), false, true, 8, 4, &listener);
    save.reset(); // the caller's save may go at once
    Deliver({&listener}, 2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"image 32x32", "image 4x4"}));
}
}
