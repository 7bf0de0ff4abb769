/*
 * Moves requests from a waiting queue through a small active list on the worker thread to a
 * completion queue that the main thread empties. Start registers the listener, queues the request
 * and wakes the worker; WorkerLoop calls Process until a request finishes, fails, merges or is no
 * longer awaited; FlushCompleted makes the callbacks. The active list has no lock because the
 * worker alone uses it while running, and Shutdown touches it only after joining. The other
 * queues, the listener list and the running flag each have their own mutex.
 */
#include "RequestBroker.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "core/Platform.h"
#include "RequestListener.h"
#include "core/ImageBuffer.h"

namespace
{
constexpr size_t maxActiveRequests = 6;
constexpr int64_t idleSeconds = 2;
}

RequestBroker::Request::Request(RequestType type_, int listenerID_, RequestListener *listener_, int identifier_)
    : identifier(identifier_), type(type_), listenerID(listenerID_), listener(listener_)
{
}

RequestBroker::RequestStatus RequestBroker::Request::Process(RequestBroker &)
{
    return Failed;
}

RequestBroker::Request::~Request() = default;

// The base cannot free resultObject, as it does not know the type behind the void pointer; a
// derived class frees its own result and calls this for the children.
void RequestBroker::Request::Cleanup()
{
    for (auto &child : children)
        child->Cleanup();
}

bool RequestBroker::Request::Started() const
{
    return false;
}

// Flattens the tree depth first: with children B and C, where B holds D, the result is B, D, C.
// The nested requests are taken before their parent is moved away.
std::vector<std::unique_ptr<RequestBroker::Request>> RequestBroker::Request::TakeChildren()
{
    std::vector<std::unique_ptr<Request>> all;
    for (auto &child : children)
    {
        std::vector<std::unique_ptr<Request>> nested = child->TakeChildren();
        all.push_back(std::move(child));
        for (auto &grandchild : nested)
            all.push_back(std::move(grandchild));
    }
    children.clear();
    return all;
}

RequestBroker::RequestBroker() : RequestBroker(Hooks{})
{
}

RequestBroker::RequestBroker(Hooks hooks_) : hooks(std::move(hooks_))
{
}

RequestBroker::~RequestBroker()
{
    // The worker must be gone first, or it could still add to the queue being cleaned up below.
    Shutdown();
    for (Delivery &delivery : completeQueue)
        if (delivery.request)
            delivery.request->Cleanup();
}

RequestBroker &RequestBroker::Instance()
{
    static RequestBroker broker;
    return broker;
}

int64_t RequestBroker::Now() const
{
    return hooks.clock ? hooks.clock() : int64_t(std::time(nullptr));
}

void RequestBroker::Start(std::unique_ptr<Request> request, RequestListener *listener, int identifier)
{
    // Registration comes before queueing; otherwise the worker could find the request unawaited
    // and drop it. A null listener is registered as the pair (0, null), so such a request still
    // runs.
    AttachRequestListener(listener);
    request->identifier = identifier;
    request->listenerID = listener ? listener->listenerID : 0;
    request->listener = listener;
    {
        std::lock_guard<std::mutex> lock(requestQueueMutex);
        requestQueue.push_back(std::move(request));
    }
    StartThread();
}

std::pair<int, RequestListener *> RequestBroker::AttachRequestListener(RequestListener *listener)
{
    std::pair<int, RequestListener *> pair(listener ? listener->listenerID : 0, listener);
    std::lock_guard<std::mutex> lock(listenersMutex);
    // Once is enough: a detach removes the pair whatever the number of requests it made, and the
    // worker looks a listener up for every active request on every pass.
    if (std::find(validListeners.begin(), validListeners.end(), pair) == validListeners.end())
        validListeners.push_back(pair);
    return pair;
}

// The listener must not be null and must still exist, since its id is read here.
void RequestBroker::DetachRequestListener(RequestListener *listener)
{
    std::lock_guard<std::mutex> lock(listenersMutex);
    std::pair<int, RequestListener *> pair(listener->listenerID, listener);
    validListeners.erase(std::remove(validListeners.begin(), validListeners.end(), pair), validListeners.end());
}

// Compares only the id and the pointer value without touching the listener, so it may be asked
// about one already destroyed.
bool RequestBroker::CheckRequestListener(int listenerID, RequestListener *listener)
{
    std::lock_guard<std::mutex> lock(listenersMutex);
    return std::find(validListeners.begin(), validListeners.end(), std::make_pair(listenerID, listener)) !=
           validListeners.end();
}

// A request whose own listener has gone keeps running while anyone merged into it, at any depth,
// still waits.
bool RequestBroker::Awaited(const Request &request)
{
    if (CheckRequestListener(request.listenerID, request.listener))
        return true;
    for (const auto &child : request.children)
        if (Awaited(*child))
            return true;
    return false;
}

void RequestBroker::StartThread()
{
    std::lock_guard<std::mutex> lock(runningMutex);
    if (threadRunning)
        return;
    // A worker that stopped by itself has cleared the flag as its last act under the locks; joining it
    // waits only for its return.
    if (workerThread.joinable())
        workerThread.join();
    threadRunning = true;
    try
    {
        workerThread = std::thread(&RequestBroker::WorkerLoop, this);
    }
    catch (const std::system_error &)
    {
        // The queued requests wait for the next start, which tries again.
        threadRunning = false;
    }
}

std::unique_ptr<RequestBroker::Request> *RequestBroker::ActiveSlot(const Request &request)
{
    for (auto &slot : activeRequests)
        if (slot.get() == &request)
            return &slot;
    return nullptr;
}

// Moving out of the slot leaves it empty in the list; the worker erases it when Process returns
// Finished. A request that is not active is ignored.
void RequestBroker::RequestComplete(Request &request)
{
    std::unique_ptr<Request> *slot = ActiveSlot(request);
    if (slot)
        RequestComplete(std::move(*slot));
}

void RequestBroker::RequestComplete(std::unique_ptr<Request> request)
{
    std::lock_guard<std::mutex> lock(completeQueueMutex);
    // These are copied first because the braces below are evaluated left to right, and the request
    // pointer is already empty after its move.
    int listenerID = request->listenerID, identifier = request->identifier;
    RequestListener *listener = request->listener;
    completeQueue.push_back({std::move(request), listenerID, listener, identifier});
}

// The request takes its own children along, and its empty slot stays until the worker sees
// Duplicate.
void RequestBroker::MergeInto(Request &target, Request &request)
{
    std::unique_ptr<Request> *slot = ActiveSlot(request);
    if (slot)
        target.children.push_back(std::move(*slot));
}

// The notice copies the listener and identifier, so it does not depend on the request, which may
// be freed before the flush.
void RequestBroker::QueueFailure(const Request &request)
{
    std::lock_guard<std::mutex> lock(completeQueueMutex);
    completeQueue.push_back({nullptr, request.listenerID, request.listener, request.identifier});
}

RequestBroker::Request *RequestBroker::FindMergeTarget(const Request *request,
                                                       const std::function<bool(const Request &)> &sameWork)
{
    // Empty slots are skipped, and sameWork runs only after the types match, so it may cast to the
    // request's own class.
    for (auto &other : activeRequests)
        if (other && other.get() != request && other->type == request->type && other->Started() && sameWork(*other))
            return other.get();
    return nullptr;
}

void RequestBroker::WorkerLoop()
{
    // The flag was set by StartThread; setting it again here would undo a Shutdown that came first.
    int64_t activity = Now();
    for (;;)
    {
        while (Now() - activity <= idleSeconds)
        {
            {
                std::lock_guard<std::mutex> lock(runningMutex);
                if (!threadRunning)
                    return;
            }
            if (!activeRequests.empty())
            {
                // The index advances only when a request stays; after an erase the next one has
                // moved into the same position.
                for (size_t i = 0; i < activeRequests.size();)
                {
                    Request *request = activeRequests[i].get();
                    // Nobody will take the result any more (the screen that asked has closed): the
                    // request ends here, its connection with it, instead of running to its end.
                    if (!Awaited(*request))
                    {
                        request->Cleanup();
                        activeRequests.erase(activeRequests.begin() + ptrdiff_t(i));
                        continue;
                    }
                    RequestStatus status = request->Process(*this);
                    // Finished: the slot is empty, the request is on the complete queue. Duplicate: the
                    // slot is empty, the request lives on among another's children.
                    if (status == Finished)
                        activeRequests.erase(activeRequests.begin() + ptrdiff_t(i));
                    else if (status == Failed)
                    {
                        QueueFailure(*request);
                        request->Cleanup();
                        activeRequests.erase(activeRequests.begin() + ptrdiff_t(i));
                    }
                    else if (status == Duplicate)
                    {
                        QueueFailure(*request);
                        activeRequests.erase(activeRequests.begin() + ptrdiff_t(i));
                    }
                    else
                        ++i;
                }
                // Only passes that had active requests renew the idle time. With activity at
                // second 10, the loop still runs at 12 and ends at 13.
                activity = Now();
            }
            {
                std::lock_guard<std::mutex> lock(requestQueueMutex);
                // The inner minimum keeps the unsigned subtraction from wrapping. With 4 active
                // and 5 waiting, room is 2, so the two oldest move over and 3 stay.
                size_t room = maxActiveRequests - std::min(maxActiveRequests, activeRequests.size());
                size_t take = std::min(requestQueue.size(), room);
                activeRequests.insert(activeRequests.end(), std::make_move_iterator(requestQueue.begin()),
                                      std::make_move_iterator(requestQueue.begin() + ptrdiff_t(take)));
                requestQueue.erase(requestQueue.begin(), requestQueue.begin() + ptrdiff_t(take));
            }
            Platform::SleepMilliseconds(1);
        }
        if (hooks.atIdleStop)
            hooks.atIdleStop();
        {
            // Start queues under requestQueueMutex before it looks at the flag, so a request queued now
            // is either seen here or finds the flag cleared and starts a new worker.
            std::lock_guard<std::mutex> queueLock(requestQueueMutex);
            if (activeRequests.empty() && requestQueue.empty())
            {
                std::lock_guard<std::mutex> runningLock(runningMutex);
                threadRunning = false;
                return;
            }
        }
        // Work arrived just in time, so the idle count restarts and the loop goes on.
        activity = Now();
    }
}

void RequestBroker::FlushCompleted()
{
    std::deque<Delivery> deliveries;
    {
        std::lock_guard<std::mutex> lock(completeQueueMutex);
        // Swapping the queue out lets callbacks run without the lock, so they may start requests
        // and the worker can keep completing others. What completes meanwhile waits for the next
        // flush.
        deliveries.swap(completeQueue);
    }
    for (Delivery &delivery : deliveries)
    {
        // Tested right before each call: an earlier callback of this flush may have destroyed the listener.
        bool registered = CheckRequestListener(delivery.listenerID, delivery.listener);
        if (delivery.request)
        {
            // A delivered result is now the listener's, so Cleanup is called only on the other
            // branch; calling it here too would free the object twice.
            if (registered && delivery.listener)
                delivery.listener->OnResponseReady(delivery.request->resultObject, delivery.identifier);
            else
                delivery.request->Cleanup();
            delivery.request.reset();
        }
        else if (registered && delivery.listener)
            delivery.listener->OnResponseFailed(delivery.identifier);
    }
}

void RequestBroker::Shutdown()
{
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(runningMutex);
        threadRunning = false;
        // The thread is moved out under the lock but joined outside it, because the worker takes
        // the same mutex on each pass and could otherwise never reach its exit.
        worker = std::move(workerThread);
    }
    if (worker.joinable())
        worker.join();
    for (auto &request : activeRequests)
        if (request)
            request->Cleanup();
    activeRequests.clear();
}
