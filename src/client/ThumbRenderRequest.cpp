/*
 * Renders a save into a picture on the broker's worker and hands it over through resultObject.
 * Process runs the renderer, frees the save, fits the picture to width and height and then reports
 * completion; Cleanup later deletes that picture.
 */
#include "client/ThumbRenderRequest.h"

#include "core/ImageBuffer.h"
#include "save/GameSave.h"

ThumbRenderRequest::ThumbRenderRequest(GameSave *save_, RequestBroker::ThumbnailRenderer renderer_, bool decorations_,
                                       bool fire_, int width_, int height_, int listenerID_, RequestListener *listener_,
                                       int identifier_)
    : Request(RequestBroker::ThumbnailRender, listenerID_, listener_, identifier_), width(width_), height(height_),
      decorations(decorations_), fire(fire_), save(save_), renderer(std::move(renderer_))
{
}

ThumbRenderRequest::~ThumbRenderRequest() = default;

RequestBroker::RequestStatus ThumbRenderRequest::Process(RequestBroker &broker)
{
    std::unique_ptr<ImageBuffer> image;
    if (save && renderer)
        image = renderer(*save, decorations, fire);
    // Freed whether or not the renderer gave an image, so a second Process call would find no save
    // and fail.
    save.reset();
    if (!image)
        return RequestBroker::Failed;
    image->Resize(width, height, true, true);
    resultObject = image.release();
    broker.RequestComplete(this);
    return RequestBroker::Finished;
}

void ThumbRenderRequest::Cleanup()
{
    Request::Cleanup();
    delete static_cast<ImageBuffer *>(resultObject);
    // Nulled so that a repeated Cleanup deletes a null pointer, which does nothing.
    resultObject = nullptr;
}
