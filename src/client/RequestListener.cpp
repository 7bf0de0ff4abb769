/*
 * Gives each new listener the next id and supplies response handlers that do nothing.
 */
#include "RequestListener.h"

std::atomic<int> RequestListener::nextListenerID{0};

RequestListener::RequestListener() : listenerID(nextListenerID++)
{
}

RequestListener::~RequestListener() = default;

void RequestListener::OnResponseReady(void *, int)
{
}

void RequestListener::OnResponseFailed(int)
{
}
