#pragma once
// One call of the online API on the request broker: a GET, or a multipart post of named fields, with the
// logged-in user's authentication; its parser turns the reply into the delivered result.
#include <map>
#include <memory>

#include "client/APIResultParser.h"
#include "client/RequestBroker.h"
#include "core/String.h"

struct HttpRequest;

class APIRequest : public RequestBroker::Request
{
public:
    std::unique_ptr<APIResultParser> parser;
    ByteString url;
    // Sent in ascending name order.
    std::map<ByteString, ByteString> postData;
    bool post;
    HttpRequest *httpRequest = nullptr;

    // Take ownership of the parser.
    APIRequest(ByteString url, APIResultParser *parser, int listenerID = 0, RequestListener *listener = nullptr,
               int identifier = 0);
    APIRequest(ByteString url, std::map<ByteString, ByteString> postData, APIResultParser *parser,
               int listenerID = 0, RequestListener *listener = nullptr, int identifier = 0);
    ~APIRequest() override;

    RequestBroker::RequestStatus Process(RequestBroker &broker) override;
    void Cleanup() override;
};
