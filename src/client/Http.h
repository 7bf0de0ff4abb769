#pragma once
// The HTTP/1.1 client of the online service: a heap record per request and free functions that start,
// advance, finish and close it. One poll advances a request by one step on a non-blocking IPv4 socket
// (name resolution alone blocks), so one thread can drive many requests in turn.
//
// Texts are zero-terminated; a returned body is a malloc block, zero-terminated one byte past its length,
// that the caller releases with free. Failures come back as status codes, never as exceptions; output
// pointers may be null. Nothing here logs a URL, a header or a body: they carry session keys.
#include "core/String.h"

#include <map>

struct HttpRequest;

// The client's own status codes.
constexpr int HttpInternalError = 600;
constexpr int HttpUnsupportedProtocol = 601;
constexpr int HttpServerNotFound = 602;
constexpr int HttpMalformedResponse = 603;
constexpr int HttpNetworkNotAvailable = 604;
constexpr int HttpTimedOut = 605;

// Brings the layer up; proxy is null, "host" or "host:port" (port 80 when absent), and replaces any
// earlier one. A proxy that cannot be resolved leaves the layer down, so that every request ends at
// once with 604. Downloads are polled again after an HttpDone.
void HttpInit(const char *proxy);
// Stops the download worker (running downloads end with 604), forgets the proxy and sets the layer down.
void HttpDone();
// From any thread: sets the layer down and ends every running request at the next poll of the thread
// that drives it, with 604, its connection shut down at once; a synchronous call waiting on one returns
// within a millisecond. For quitting: what starts afterwards ends at once, until the next HttpInit.
void HttpCancelAll();

// Starts a request, reusing request (and its kept-alive connection) when given. Null post data means a
// GET; non-null post data with length 0 is a zero-terminated text. The data is copied. Add headers before
// the first poll.
HttpRequest *HttpAsyncStart(HttpRequest *request, const char *url, const char *postData, int postLength,
                            int keepAlive);
HttpRequest *HttpRequestNew(const char *url, const char *postData, int postLength);
// One step; true once the request has ended, successfully or not.
bool HttpAsyncPoll(HttpRequest *request);
// total: the reply's content length (0 when it has none or is chunked); received: body bytes so far.
void HttpAsyncProgress(HttpRequest *request, int *total, int *received);
// Polls to the end and returns the body (null when no body byte arrived). Without keep-alive the request
// is released and the caller must drop its pointer; with it the request stays the caller's, however it
// ended (a start that failed included), until it is started again or closed.
char *HttpAsyncFinish(HttpRequest *request, int *status, int *length);
// Ends a running request at once, so that a following finish or close does not wait.
void HttpForceClose(HttpRequest *request);
// Finishes the request when needed, discards its reply, closes its connection and releases it.
void HttpAsyncClose(HttpRequest *request);

char *HttpSimpleGet(const char *url, int *status, int *length);
char *HttpAuthGet(const char *url, const char *user, const char *secret, const char *session, int *status,
                  int *length);
char *HttpSimplePost(const char *url, const char *postData, int postLength, int *status, int *length);
const char *HttpStatusText(int code);

// Appends "name: value" CR LF to the request's extra headers. A name or value holding a CR or LF is refused:
// the request ends with 600 instead of sending a header line of the server's making.
void HttpAddHeader(HttpRequest *request, const char *name, const char *value);
// Nothing without a user; else X-Auth-Hash (with a secret), then X-Auth-User-Id and X-Auth-Session-Key
// (with a non-empty session) or X-Auth-User.
void HttpAddAuthHeaders(HttpRequest *request, const char *user, const char *secret, const char *session);

// Multipart posts of a null-terminated list of part names ("field" or "field:file name") with their data;
// lengths may be null, then every part is a zero-terminated text. No names: a GET. The synchronous form
// returns null with status 600 when no boundary of at most 31 symbols exists; the asynchronous one
// returns null then.
char *HttpMultipartPost(const char *url, const char *const *names, const char *const *parts,
                        const int *lengths, const char *user, const char *secret, const char *session,
                        int *status, int *length);
HttpRequest *HttpMultipartPostAsync(const char *url, const char *const *names, const char *const *parts,
                                    const int *lengths, const char *user, const char *secret,
                                    const char *session);

// The forms of the download posts: parts walked in name order, no bound on the boundary's length.
ByteString FindBoundary(const std::map<ByteString, ByteString> &parts, const ByteString &prefix);
ByteString BuildMultipartBody(const std::map<ByteString, ByteString> &parts, const ByteString &boundary);
void AddMultipartHeader(HttpRequest *request, const ByteString &boundary);
