/*
 * Wraps each picture the toolkit wants in a listener of its own, starts the matching broker call
 * with it and returns the same object to the caller as a handle. When the broker answers, the
 * listener passes the image on to the delivery callback, at most once. Destroying the handle
 * detaches the listener, so the caller must keep it for as long as it wants the picture.
 */
#include "game/BrokerPictureSource.h"

#include <utility>

#include "client/RequestBroker.h"
#include "client/RequestListener.h"

namespace
{
// Detaching in its destructor is what cancels: the broker frees a result for a listener that is gone.
class BrokerPictureRequest : public ui::PictureRequest, public TypedRequestListener<ImageBuffer>
{
public:
    BrokerPictureRequest(RequestBroker &broker_, ui::PictureSource::Delivery delivery_)
        : broker(broker_), delivery(std::move(delivery_))
    {
    }
    ~BrokerPictureRequest() override { broker.DetachRequestListener(this); }

    void OnResponse(std::unique_ptr<ImageBuffer> picture, int) override
    {
        // A null picture is dropped without a call. The exchange empties the member first, so a
        // second response finds nothing to call, and the callback runs from a temporary that
        // survives even if it destroys this request.
        if (picture && delivery)
            std::exchange(delivery, nullptr)(std::move(picture));
    }

private:
    RequestBroker &broker;
    ui::PictureSource::Delivery delivery;
};
}

BrokerPictureSource::BrokerPictureSource(RequestBroker &broker_) : broker(broker_)
{
}

BrokerPictureSource &BrokerPictureSource::Instance()
{
    static BrokerPictureSource source(RequestBroker::Instance());
    return source;
}

std::unique_ptr<ui::PictureRequest> BrokerPictureSource::SaveThumbnail(int saveID, int saveVersion, ui::Point fit,
                                                                       Delivery delivery)
{
    auto request = std::make_unique<BrokerPictureRequest>(broker, std::move(delivery));
    // The broker gets a bare pointer while ownership goes to the caller; the detach in the
    // destructor ties the two together.
    broker.RetrieveThumbnail(saveID, saveVersion, fit.x, fit.y, request.get());
    return request;
}

std::unique_ptr<ui::PictureRequest> BrokerPictureSource::RenderedSave(GameSave &save, bool decorations, bool fire,
                                                                      ui::Point fit, Delivery delivery)
{
    auto request = std::make_unique<BrokerPictureRequest>(broker, std::move(delivery));
    broker.RenderThumbnail(&save, decorations, fire, fit.x, fit.y, request.get());
    return request;
}

std::unique_ptr<ui::PictureRequest> BrokerPictureSource::Avatar(const ByteString &username, ui::Point fit,
                                                                Delivery delivery)
{
    auto request = std::make_unique<BrokerPictureRequest>(broker, std::move(delivery));
    broker.RetrieveAvatar(username, fit.x, fit.y, request.get());
    return request;
}
