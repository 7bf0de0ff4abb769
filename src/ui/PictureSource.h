#pragma once
// Where the save and avatar buttons get their pictures from, without the toolkit knowing who fetches or
// draws them: the program installs a source at start-up (the online client's request broker behind it).
// Without one the buttons ask for nothing and show their frames alone, as headless runs may want.
//
// A request hands its picture back later, on the UI thread, in the source's own delivery pass (for the
// broker, the client's tick): never during the call that asks, and never on another thread. Main thread
// only.
#include <functional>
#include <memory>

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "ui/Point.h"

class GameSave;

namespace ui
{
// A picture on its way. Dropping it cancels the request: a picture that arrives afterwards is freed
// instead of delivered. It must not be dropped from inside its own delivery.
class PictureRequest
{
public:
    PictureRequest() = default;
    PictureRequest(const PictureRequest &) = delete;
    PictureRequest &operator=(const PictureRequest &) = delete;
    virtual ~PictureRequest();
};

class PictureSource
{
public:
    // Called at most once, with the picture (never null; a request that fails delivers nothing). The
    // picture is fitted inside the size asked for, its aspect ratio kept.
    using Delivery = std::function<void(std::unique_ptr<ImageBuffer> picture)>;

    virtual ~PictureSource();

    // An online save's thumbnail; version 0 is the current one.
    virtual std::unique_ptr<PictureRequest> SaveThumbnail(int saveID, int saveVersion, Point fit,
                                                          Delivery delivery) = 0;
    // A render of the save as it is now (the source copies it before returning).
    virtual std::unique_ptr<PictureRequest> RenderedSave(GameSave &save, bool decorations, bool fire, Point fit,
                                                         Delivery delivery) = 0;
    virtual std::unique_ptr<PictureRequest> Avatar(const ByteString &username, Point fit, Delivery delivery) = 0;
};

// The source is borrowed, and must outlive every request made of it; null takes it away again.
void InstallPictureSource(PictureSource *source);
PictureSource *InstalledPictureSource();
}
