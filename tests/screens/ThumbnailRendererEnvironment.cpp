// The screens' save buttons ask the broker for thumbnails: it draws them with the save renderer, as it
// does in the program.
#include <gtest/gtest.h>
#include "client/RequestBroker.h"
#include "rendering/SaveRenderer.h"

namespace
{
class ThumbnailRendererEnvironment : public testing::Environment
{
public:
    void SetUp() override { RequestBroker::Instance().SetThumbnailRenderer(&SaveRenderer::RenderShared); }
};

[[maybe_unused]] testing::Environment *const environment =
    testing::AddGlobalTestEnvironment(new ThumbnailRendererEnvironment);
}
