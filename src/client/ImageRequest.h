#pragma once
// A picture in the thumbnail format downloaded from a URL: decoded once into the broker's image cache and
// delivered as a copy fitted to the size the caller asked for. Equal requests in one pass share one
// download. The result is an ImageBuffer.
#include "client/RequestBroker.h"
#include "core/String.h"

class ImageBuffer;
struct HttpRequest;

class ImageRequest : public RequestBroker::Request
{
public:
    int width;
    int height;
    ByteString url;
    HttpRequest *httpRequest = nullptr;
    bool started = false;

    // The cache's size, and the largest side of a picture taken from the service (larger ones are shown as
    // the placeholder).
    static constexpr size_t CacheSize = 256;
    static constexpr int MaxSide = 2048;

    ImageRequest(ByteString url, int width, int height, int listenerID = 0, RequestListener *listener = nullptr,
                 int identifier = 0);
    ~ImageRequest() override;

    RequestBroker::RequestStatus Process(RequestBroker &broker) override;
    void Cleanup() override;
    bool Started() const override { return started; }

    // The picture of a reply body, or the 32 x 32 placeholder (a white x on black) for data that is not a
    // picture of an acceptable size.
    static ImageBuffer *Decode(const unsigned char *data, int length);

private:
    RequestBroker::RequestStatus Deliver(RequestBroker &broker, const ImageBuffer &image);
};
