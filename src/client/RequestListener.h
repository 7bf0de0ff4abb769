#pragma once
// The receiver of an asynchronous request's result. Results reach it only on the main thread, from
// RequestBroker::FlushCompleted, and only while it is registered with the broker; a listener detaches
// itself (RequestBroker::DetachRequestListener) in its destructor, so that results still on their way
// are freed instead of delivered.
#include <atomic>

class RequestListener
{
public:
    // Ids are never reused, so a listener built where a destroyed one lived is not mistaken for it.
    // Listeners may be built on any thread (a task's worker makes its own).
    static std::atomic<int> nextListenerID;
    int listenerID;

    RequestListener();
    RequestListener(const RequestListener &) = delete;
    RequestListener &operator=(const RequestListener &) = delete;
    virtual ~RequestListener();

    // The result belongs to the listener from this call on; its type depends on the request kind.
    virtual void OnResponseReady(void *result, int identifier);
    virtual void OnResponseFailed(int identifier);
};
