#pragma once
// A download of raw bytes on the request broker (GET, or a multipart post), with the logged-in user's
// authentication; the result is a std::vector<unsigned char> of the body.
#include <map>

#include "client/RequestBroker.h"
#include "core/String.h"

struct HttpRequest;

class WebRequest : public RequestBroker::Request
{
public:
    ByteString url;
    std::map<ByteString, ByteString> postData;
    bool post;
    HttpRequest *httpRequest = nullptr;

    explicit WebRequest(ByteString url, int listenerID = 0, RequestListener *listener = nullptr, int identifier = 0);
    WebRequest(ByteString url, std::map<ByteString, ByteString> postData, int listenerID = 0,
               RequestListener *listener = nullptr, int identifier = 0);
    ~WebRequest() override;

    RequestBroker::RequestStatus Process(RequestBroker &broker) override;
    void Cleanup() override;
};
