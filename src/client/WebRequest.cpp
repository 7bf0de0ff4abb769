/*
 * Downloads a body over several Process calls without blocking on the transfer. The first call
 * starts it and later calls poll it; once it is done, the body is copied into resultObject and the
 * broker is told. A non-null httpRequest marks a transfer under way, which is how Process and the
 * destructor know what to do.
 */
#include "client/WebRequest.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "client/ClientOnline.h"
#include "client/Http.h"

WebRequest::WebRequest(ByteString url_, int listenerID_, RequestListener *listener_, int identifier_)
    : Request(RequestBroker::API, listenerID_, listener_, identifier_), url(std::move(url_)), post(false)
{
}

WebRequest::WebRequest(ByteString url_, std::map<ByteString, ByteString> postData_, int listenerID_,
                       RequestListener *listener_, int identifier_)
    : Request(RequestBroker::API, listenerID_, listener_, identifier_), url(std::move(url_)),
      postData(std::move(postData_)), post(true)
{
}

WebRequest::~WebRequest()
{
    // Process clears the handle when it collects the reply, so one found here belongs to a
    // transfer that was abandoned.
    if (httpRequest)
    {
        HttpForceClose(httpRequest);
        HttpAsyncClose(httpRequest);
    }
}

RequestBroker::RequestStatus WebRequest::Process(RequestBroker &broker)
{
    if (!httpRequest)
    {
        httpRequest = online::StartServiceRequest(url, post, postData);
        return httpRequest ? RequestBroker::Processing : RequestBroker::Failed;
    }
    if (!HttpAsyncPoll(httpRequest))
        return RequestBroker::Processing;
    int status = 0, length = 0;
    std::unique_ptr<char, decltype(&std::free)> body(HttpAsyncFinish(httpRequest, &status, &length), &std::free);
    // Cleared before the early return below, so the destructor does not close a request that has
    // already been finished.
    httpRequest = nullptr;
    // Called ahead of the status test so that failed downloads are judged as well.
    online::JudgeDownload(Client::Instance().Session(), body.get(), status);
    if (status != 200 || !body)
        return RequestBroker::Failed;
    auto *bytes = reinterpret_cast<unsigned char *>(body.get());
    resultObject = new std::vector<unsigned char>(bytes, bytes + length);
    broker.RequestComplete(*this);
    return RequestBroker::Finished;
}

void WebRequest::Cleanup()
{
    Request::Cleanup();
    delete static_cast<std::vector<unsigned char> *>(resultObject);
    resultObject = nullptr;
}
