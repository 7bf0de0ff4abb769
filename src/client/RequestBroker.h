#pragma once
// Slow work (downloads, API calls, thumbnail renders) runs here on one worker thread; each result goes
// back to the listener that asked for it on the main thread, when the client's tick calls
// FlushCompleted.
//
// A request belongs to the broker from the moment it is queued until it is delivered or discarded; its
// result belongs to the listener once OnResponseReady is called. The worker takes at most six queued
// requests at a time, advances each by one step per pass, sleeps 1 ms between passes, and stops after
// more than two whole seconds without an active request; the next request starts it again. A request
// whose listeners have all detached is dropped, its connection closed, on the worker's next pass.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/ImageBuffer.h"
#include "core/String.h"

class GameSave;
class RequestListener;

class RequestBroker
{
public:
    // Draws a save at its full size, or gives null when it cannot; called on the worker thread, so it keeps
    // no state outside the call. The renderer stands above the client: the program installs one.
    using ThumbnailRenderer = std::function<std::unique_ptr<ImageBuffer>(GameSave &save, bool decorations, bool fire)>;

    enum RequestType
    {
        ThumbnailRender = 0,
        Image = 1,
        API = 2,
    };

    enum RequestStatus
    {
        Finished = 0,   // the result is set and the request is on the complete queue
        Processing = 1, // call again on the next pass
        Failed = 3,
        Duplicate = 4,  // merged into an equal request already running, which now owns it
    };

    class Request
    {
    public:
        int identifier;
        RequestType type;
        void *resultObject = nullptr; // owned until delivered
        int listenerID;
        RequestListener *listener;    // not owned
        std::vector<std::unique_ptr<Request>> children; // requests merged into this one

        Request(RequestType type, int listenerID, RequestListener *listener, int identifier = 0);
        Request(const Request &) = delete;
        Request &operator=(const Request &) = delete;

        // One step on the worker thread. Finished only after RequestComplete.
        virtual RequestStatus Process(RequestBroker &broker);
        virtual ~Request();
        // Frees an undelivered result; the base cleans up every child.
        virtual void Cleanup();

        // Whether the request's own work is under way, so that an equal request may merge into it. A
        // request that has not started yet may itself still merge into another, and merging into it
        // would hang its children one level deeper than the delivery reaches.
        virtual bool Started() const;
        // Moves every merged request out, children of children included, in the order they merged, so
        // that a delivery reaches each listener whatever the shape of the merges.
        std::vector<std::unique_ptr<Request>> TakeChildren();
    };

    // For tests: the wall clock in whole seconds that paces the idle stop, and a call the worker makes
    // when its idle time has run out, just before it looks at the queues to decide whether to stop.
    struct Hooks
    {
        std::function<int64_t()> clock;
        std::function<void()> atIdleStop;
    };

    RequestBroker();
    explicit RequestBroker(Hooks hooks);
    RequestBroker(const RequestBroker &) = delete;
    RequestBroker &operator=(const RequestBroker &) = delete;
    // Stops a worker still running and frees every request and cached image.
    virtual ~RequestBroker();

    static RequestBroker &Instance();

    // Queues the request for the listener.
    void Start(std::unique_ptr<Request> request, RequestListener *listener, int identifier = 0);
    std::pair<int, RequestListener *> AttachRequestListener(RequestListener *listener);
    void DetachRequestListener(RequestListener *listener);
    bool CheckRequestListener(int listenerID, RequestListener *listener);
    void StartThread();
    // Worker thread, from a Process step: the active request, its result set, hands itself over for
    // delivery (it must touch nothing of its own afterwards and return Finished); a merged request taken
    // out with TakeChildren is handed over as it is.
    void RequestComplete(Request &request);
    void RequestComplete(std::unique_ptr<Request> request);
    // Worker thread, from a Process step: the active request moves into target's children, to be
    // delivered with it, and returns Duplicate.
    void MergeInto(Request &target, Request &request);
    // Main thread: delivers every finished request and failure notice in the order they arrived.
    void FlushCompleted();
    // Stops the worker and discards the active requests; queued ones are never delivered.
    void Shutdown();

    // Create operations: each queues a request of its kind for the listener as Start does. Pictures are
    // fitted inside width x height keeping their aspect ratio (-1 for one side follows the other).
    void RetrieveImage(ByteString url, int width, int height, RequestListener *listener);
    // A save's thumbnail on the static host; version 0 is the current one.
    void RetrieveThumbnail(int saveID, int saveVersion, int width, int height, RequestListener *listener);
    void RetrieveThumbnail(int saveID, int width, int height, RequestListener *listener);
    void RetrieveAvatar(ByteString username, int width, int height, RequestListener *listener);
    // The renderer of the thumbnail renders asked for from now on; without one they fail.
    void SetThumbnailRenderer(ThumbnailRenderer renderer);
    // Renders a copy of the save, taken now: the caller keeps its own.
    void RenderThumbnail(GameSave *save, bool decorations, bool fire, int width, int height,
                         RequestListener *listener);
    void RenderThumbnail(GameSave *save, int width, int height, RequestListener *listener);

    // Worker thread, from a Process step: the first active request other than request, of its type, that
    // has started and for which sameWork holds; null when there is none.
    Request *FindMergeTarget(const Request *request, const std::function<bool(const Request &)> &sameWork);

    // Decoded images by URL, oldest first; filled and read by image requests on the worker thread.
    std::deque<std::pair<ByteString, std::unique_ptr<ImageBuffer>>> imageCache;

private:
    struct Delivery
    {
        std::unique_ptr<Request> request; // null for a failure notice
        int listenerID;
        RequestListener *listener;
        int identifier;
    };

    void WorkerLoop();
    int64_t Now() const;
    void QueueFailure(const Request &request);
    // Whether the listener of the request, or of a request merged into it, is still registered.
    bool Awaited(const Request &request);
    // The active request's slot, so that its ownership can move; null when it is not active.
    std::unique_ptr<Request> *ActiveSlot(const Request &request);

    std::mutex listenersMutex;
    std::mutex runningMutex;
    std::mutex requestQueueMutex;
    std::mutex completeQueueMutex;
    std::mutex rendererMutex;
    ThumbnailRenderer thumbnailRenderer;
    std::thread workerThread;
    bool threadRunning = false;
    std::vector<std::pair<int, RequestListener *>> validListeners;
    std::deque<Delivery> completeQueue;
    std::vector<std::unique_ptr<Request>> requestQueue;
    // A slot is empty once its request has moved on (delivered or merged) inside a Process step.
    std::vector<std::unique_ptr<Request>> activeRequests;
    Hooks hooks;
};
