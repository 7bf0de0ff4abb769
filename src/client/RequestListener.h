#pragma once
// The receiver of an asynchronous request's result. Results reach it only on the main thread, from
// RequestBroker::FlushCompleted, and only while it is registered with the broker; a listener detaches
// itself (RequestBroker::DetachRequestListener) in its destructor, so that results still on their way
// are freed instead of delivered.
//
// Listeners derive from TypedRequestListener (the requests they make give one type of object) or
// MarkRequestListener (a mark of success, no object), which take the untyped result over in one place.
#include <atomic>
#include <memory>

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

template<class T>
class TypedRequestListener : public RequestListener
{
public:
    // The result may be empty when the request gave nothing.
    virtual void OnResponse(std::unique_ptr<T> result, int identifier) = 0;

private:
    void OnResponseReady(void *result, int identifier) final
    {
        OnResponse(std::unique_ptr<T>(static_cast<T *>(result)), identifier);
    }
};

// The result of a request that only says it went through is a mark, not an object: nothing to free.
class MarkRequestListener : public RequestListener
{
public:
    virtual void OnSucceeded(int identifier) = 0;

private:
    void OnResponseReady(void *, int identifier) final { OnSucceeded(identifier); }
};
