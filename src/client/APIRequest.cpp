/*
 * Carries one service call through the request broker by repeated calls of Process, none of which
 * waits for the reply. The first starts the exchange, later ones poll it, and the last checks the
 * reply and lets the parser build resultObject. The httpRequest pointer marks the stage: null
 * before the start and after the finish, set in between, which is also how the destructor knows
 * that a connection is still open.
 */
#include "client/APIRequest.h"

#include <cstdlib>

#include "client/Client.h"
#include "client/ClientOnline.h"
#include "client/Http.h"

void *APIResultParser::ProcessResponse(unsigned char *, int)
{
    return nullptr;
}

void APIResultParser::Cleanup(void *)
{
}

APIResultParser::~APIResultParser() = default;

APIRequest::APIRequest(ByteString url_, APIResultParser *parser_, int listenerID_, RequestListener *listener_,
                       int identifier_)
    : Request(RequestBroker::API, listenerID_, listener_, identifier_), parser(parser_), url(std::move(url_)),
      post(false)
{
}

APIRequest::APIRequest(ByteString url_, std::map<ByteString, ByteString> postData_, APIResultParser *parser_,
                       int listenerID_, RequestListener *listener_, int identifier_)
    : Request(RequestBroker::API, listenerID_, listener_, identifier_), parser(parser_), url(std::move(url_)),
      postData(std::move(postData_)), post(true)
{
}

APIRequest::~APIRequest()
{
    // Discarded while its exchange runs (the broker shut down): the connection is not left open.
    if (httpRequest)
    {
        HttpForceClose(httpRequest);
        HttpAsyncClose(httpRequest);
    }
}

RequestBroker::RequestStatus APIRequest::Process(RequestBroker &broker)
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
    // Cleared at once, because the destructor would otherwise close an exchange that has already
    // been finished.
    httpRequest = nullptr;
    // Runs before the status test so that failed replies are checked too; body may be null here.
    Client::Instance().CheckServerReply(body.get(), status, true);
    if (status == 200 && body)
    {
        resultObject = parser->ProcessResponse(reinterpret_cast<unsigned char *>(body.get()), length);
        if (resultObject)
        {
            broker.RequestComplete(*this);
            return RequestBroker::Finished;
        }
    }
    return RequestBroker::Failed;
}

void APIRequest::Cleanup()
{
    Request::Cleanup();
    if (resultObject)
        parser->Cleanup(resultObject);
    // Reset so that a second Cleanup does not hand the same result to the parser again.
    resultObject = nullptr;
}
