#pragma once
// A picture of a save rendered on the broker's worker by the renderer it was given, fitted to the size
// asked for; without a renderer it fails. The request owns a private copy of the save, deleted as soon
// as it is rendered. The result is an ImageBuffer.
#include <memory>

#include "client/RequestBroker.h"

class GameSave;

class ThumbRenderRequest : public RequestBroker::Request
{
public:
    int width;
    int height;
    bool decorations;
    bool fire;
    std::unique_ptr<GameSave> save;
    RequestBroker::ThumbnailRenderer renderer;

    ThumbRenderRequest(GameSave *save, RequestBroker::ThumbnailRenderer renderer, bool decorations, bool fire,
                       int width, int height, int listenerID = 0, RequestListener *listener = nullptr,
                       int identifier = 0);
    ~ThumbRenderRequest() override;

    RequestBroker::RequestStatus Process(RequestBroker &broker) override;
    void Cleanup() override;
};
