#pragma once
// The toolkit's pictures from the online client: each request is a listener of the request broker of
// its own, so that pictures reach the buttons where broker results reach every listener, on the main
// thread when the client's tick flushes the broker. It lives here, the lowest layer that sees both the
// toolkit and the client.
#include "ui/PictureSource.h"

class RequestBroker;

class BrokerPictureSource : public ui::PictureSource
{
public:
    explicit BrokerPictureSource(RequestBroker &broker);
    // The program's source, over the program's broker.
    static BrokerPictureSource &Instance();

    std::unique_ptr<ui::PictureRequest> SaveThumbnail(int saveID, int saveVersion, ui::Point fit,
                                                      Delivery delivery) override;
    std::unique_ptr<ui::PictureRequest> RenderedSave(GameSave &save, bool decorations, bool fire, ui::Point fit,
                                                     Delivery delivery) override;
    std::unique_ptr<ui::PictureRequest> Avatar(const ByteString &username, ui::Point fit, Delivery delivery) override;

private:
    RequestBroker &broker;
};
