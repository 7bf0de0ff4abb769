// Thumbnail renders through the request broker with the renderer the program hands it: the broker is the
// client's, the renderer the field's, and the game is where the program puts the two together.
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "client/BrokerTestSupport.h"
#include "client/OnlineTestSupport.h"
#include "client/RequestBroker.h"
#include "rendering/SaveRenderer.h"
#include "save/GameSave.h"

using namespace onlinetest;

namespace
{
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
