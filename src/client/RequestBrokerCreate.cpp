// The broker's create operations, apart from the framework so that it knows no request kind.
#include "client/RequestBroker.h"

#include "client/Client.h"
#include "save/GameSave.h"
#include "client/ImageRequest.h"
#include "client/ThumbRenderRequest.h"
#include "core/Format.h"
#include "core/StringBuilder.h"

void RequestBroker::RetrieveImage(ByteString url, int width, int height, RequestListener *listener)
{
    // Start fills in the listener and identifier, so the constructor's defaults are enough here.
    Start(new ImageRequest(std::move(url), width, height), listener);
}

// Only a nonzero version enters the name: save 12 with version 3 asks for 12_3_small.kwj, and with
// version 0 for 12_small.kwj. The URL is also the cache key, so each version is cached separately.
void RequestBroker::RetrieveThumbnail(int saveID, int saveVersion, int width, int height, RequestListener *listener)
{
    ByteStringBuilder path;
    path << "http://" << ServiceAddresses::StaticHost << "/" << saveID;
    if (saveVersion)
        path << "_" << saveVersion;
    path << "_small.kwj";
    RetrieveImage(path.Build(), width, height, listener);
}

void RequestBroker::RetrieveThumbnail(int saveID, int width, int height, RequestListener *listener)
{
    RetrieveThumbnail(saveID, 0, width, height, listener);
}

void RequestBroker::RetrieveAvatar(ByteString username, int width, int height, RequestListener *listener)
{
    // The name is percent-encoded because it becomes part of the URL path.
    RetrieveImage(ByteString("http://") + ServiceAddresses::StaticHost + "/avatars/" + PercentEncode(username) + ".kwj", width,
                  height, listener);
}

// Replacing the renderer affects later calls only; renders already queued keep the copy they were
// given.
void RequestBroker::SetThumbnailRenderer(ThumbnailRenderer renderer)
{
    std::lock_guard<std::mutex> lock(rendererMutex);
    thumbnailRenderer = std::move(renderer);
}

// The save must not be null: it is copied here on the calling thread, so the caller may change or
// free its own once this returns. The renderer is copied under the lock, which is released before
// the request is queued.
void RequestBroker::RenderThumbnail(GameSave *save, bool decorations, bool fire, int width, int height,
                                    RequestListener *listener)
{
    ThumbnailRenderer renderer;
    {
        std::lock_guard<std::mutex> lock(rendererMutex);
        renderer = thumbnailRenderer;
    }
    // The request carries its own copy of the renderer, so the worker shares nothing with a later change.
    Start(new ThumbRenderRequest(new GameSave(*save), std::move(renderer), decorations, fire, width, height), listener);
}

void RequestBroker::RenderThumbnail(GameSave *save, int width, int height, RequestListener *listener)
{
    RenderThumbnail(save, true, true, width, height, listener);
}
