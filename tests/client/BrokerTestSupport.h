#pragma once
// The request broker against the fixture server: a listener that records what reaches it and a fixture
// that flushes the broker until the listeners have heard enough. The broker's own requests and the
// thumbnail renders the program wires in above the client share them.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "OnlineTestSupport.h"
#include "client/RequestBroker.h"
#include "client/RequestListener.h"
#include "core/ImageBuffer.h"

namespace onlinetest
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
}
