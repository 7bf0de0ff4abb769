/*
 * Turns one URL into one picture per asker, stepwise on the broker's worker thread. Process looks
 * in the shared image cache first, then merges into an equal running download or starts its own,
 * polls it on later passes, and finally decodes and caches the body. Deliver hands resized copies
 * to this request and those merged into it, so the cached picture itself is never given away.
 */
#include "client/ImageRequest.h"

#include <cstdlib>
#include <memory>

#include "client/Http.h"
#include "core/ImageBuffer.h"
#include "graphics/Font.h"

ImageRequest::ImageRequest(ByteString url_, int width_, int height_, int listenerID_, RequestListener *listener_,
                           int identifier_)
    : Request(RequestBroker::Image, listenerID_, listener_, identifier_), width(width_), height(height_),
      url(std::move(url_))
{
}

ImageRequest::~ImageRequest()
{
    if (httpRequest)
    {
        HttpForceClose(httpRequest);
        HttpAsyncClose(httpRequest);
    }
}

// The caller owns the result, which is never null. Sides are little-endian 16-bit values: bytes 4
// and 5 holding 0x00 0x08 give 2048 and pass, while 0x01 0x08 gives 2049 and yields the
// placeholder.
ImageBuffer *ImageRequest::Decode(const unsigned char *data, int length)
{
    // The header's sides are read before anything is unpacked, so a hostile header asks for no more than
    // MaxSide x MaxSide pixels; the unpacker then checks that the planes fill exactly 3 x w x h bytes.
    bool sizeFits = data && length >= 8 && (data[4] | (data[5] << 8)) <= MaxSide &&
                    (data[6] | (data[7] << 8)) <= MaxSide;
    if (sizeFits)
    {
        int w = 0, h = 0;
        std::unique_ptr<uint32_t[]> pixels = UnpackImage(data, length, w, h);
        if (pixels)
            return new ImageBuffer(std::move(pixels), w, h);
    }
    auto *placeholder = new ImageBuffer(32, 32);
    DrawGlyph(*placeholder, 14, 14, 'x', 255, 255, 255, 255);
    return placeholder;
}

RequestBroker::RequestStatus ImageRequest::Deliver(RequestBroker &broker, const ImageBuffer &image)
{
    // Children must be taken before RequestComplete, because the main thread may free this object
    // as soon as it is queued.
    std::vector<std::unique_ptr<Request>> merged = TakeChildren();
    auto *copy = new ImageBuffer(image);
    copy->Resize(width, height, true, true);
    resultObject = copy;
    broker.RequestComplete(*this);
    for (auto &child : merged)
    {
        auto *twin = static_cast<ImageRequest *>(child.get());
        auto *childCopy = new ImageBuffer(image);
        childCopy->Resize(twin->width, twin->height, true, true);
        twin->resultObject = childCopy;
        broker.RequestComplete(std::move(child));
    }
    return RequestBroker::Finished;
}

RequestBroker::RequestStatus ImageRequest::Process(RequestBroker &broker)
{
    const ImageBuffer *cached = nullptr;
    for (const auto &entry : broker.imageCache)
        if (entry.first == url)
            cached = entry.second.get();
    if (cached)
        return Deliver(broker, *cached);

    if (!started)
    {
        RequestBroker::Request *twin = broker.FindMergeTarget(this, [this](const RequestBroker::Request &other) {
            return static_cast<const ImageRequest &>(other).url == url;
        });
        if (twin)
        {
            broker.MergeInto(*twin, *this);
            return RequestBroker::Duplicate;
        }
        // Started is true from here on, so equal requests processed later can merge into this one.
        httpRequest = HttpAsyncStart(nullptr, url.c_str(), nullptr, 0, 0);
        started = true;
        return RequestBroker::Processing;
    }
    if (!HttpAsyncPoll(httpRequest))
        return RequestBroker::Processing;
    int status = 0, length = 0;
    std::unique_ptr<char, decltype(&std::free)> body(HttpAsyncFinish(httpRequest, &status, &length), &std::free);
    // Clearing the handle keeps Cleanup and the destructor from closing a finished transfer.
    httpRequest = nullptr;
    started = false;
    if (status != 200 || !body)
        return RequestBroker::Failed;
    std::unique_ptr<ImageBuffer> decoded(Decode(reinterpret_cast<const unsigned char *>(body.get()), length));
    body.reset();
    // Evicting the oldest entry first keeps the cache at 256 pictures or fewer. A placeholder is
    // cached like any picture.
    if (broker.imageCache.size() >= CacheSize)
        broker.imageCache.pop_front();
    const ImageBuffer &image = *decoded;
    broker.imageCache.emplace_back(url, std::move(decoded));
    return Deliver(broker, image);
}

void ImageRequest::Cleanup()
{
    Request::Cleanup();
    // Nulling the pointer after the delete makes a second Cleanup harmless.
    delete static_cast<ImageBuffer *>(resultObject);
    resultObject = nullptr;
    if (httpRequest)
    {
        HttpForceClose(httpRequest);
        HttpAsyncClose(httpRequest);
        httpRequest = nullptr;
    }
    started = false;
}
