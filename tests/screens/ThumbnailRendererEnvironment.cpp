// The screens' save and avatar buttons take their pictures from the broker, which draws thumbnails with
// the save renderer, as they do in the program.
#include <gtest/gtest.h>
#include "client/RequestBroker.h"
#include "game/BrokerPictureSource.h"
#include "rendering/SaveRenderer.h"
#include "ui/PictureSource.h"

namespace
{
class ThumbnailRendererEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RequestBroker::Instance().SetThumbnailRenderer(&SaveRenderer::RenderShared);
        ui::InstallPictureSource(&BrokerPictureSource::Instance());
    }
};

[[maybe_unused]] testing::Environment *const environment =
    testing::AddGlobalTestEnvironment(new ThumbnailRendererEnvironment);
}
