#include "client/Http.h"

#include "core/Platform.h"
#include "client/Download.h"
#include "client/HttpTesting.h"
#include "core/Log.h"
#include "core/StringBuilder.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// No progress for more than this many seconds ends a request; also the keep-alive window.
constexpr int defaultTimeoutSeconds = 15;
std::atomic<int> timeoutSeconds{defaultTimeoutSeconds};

// Bounds on what a server can make the client hold: a reply line, and a body or declared length.
constexpr size_t maxLineLength = 8192;
constexpr size_t maxBodyLength = size_t(64) << 20;
constexpr size_t initialBufferSize = 256;
constexpr size_t receiveSize = 4096;

// The build's numbers in the user-agent text.
constexpr int versionMajor = 93;
constexpr int versionMinor = 3;
constexpr int versionModification = 5;
constexpr int versionBuild = 340;
constexpr int versionSnapshot = 1;

enum State
{
    StateResolve = 0,
    StateConnectStart = 1,
    StateConnecting = 2,
    StateConnected = 3,
    StateSending = 4,
    StateReceiving = 5,
    StateDone = 6,
};

// Written by HttpInit and HttpDone, read by every thread that starts a request.
std::atomic<bool> layerUp{false};
std::mutex proxyLock;
bool proxyInUse = false;    // guarded by proxyLock
sockaddr_in proxyAddress{}; // guarded by proxyLock
ByteString userAgent;

// Every record alive, so that HttpCancelAll reaches the requests other threads drive. A record's socket
// is opened and closed under this lock, so that the cancel never shuts down a descriptor that has been
// closed and handed out again.
std::mutex liveLock;
std::vector<HttpRequest *> liveRecords; // guarded by liveLock
}

struct HttpRequest
{
    int state = StateResolve;
    time_t lastActivity = 0;
    int keepAlive = 0;
    int status = 0;
    char *host = nullptr;
    char *path = nullptr;
    char *headers = nullptr;
    size_t headersLength = 0;
    char *post = nullptr;
    size_t postLength = 0;
    sockaddr_in address{};
    // Taken at the start: a request goes through the proxy that was set when it began, or through none.
    bool viaProxy = false;
    sockaddr_in proxy{};
    char *send = nullptr;
    size_t sendTotal = 0;
    size_t sent = 0;
    char *line = nullptr;
    size_t lineCapacity = 0;
    size_t lineLength = 0;
    char *body = nullptr;
    size_t bodyCapacity = 0;
    // Read by the download progress query on another thread while the worker polls.
    std::atomic<int> bodyLength{0};
    std::atomic<int> chunked{0};
    int chunkSizeExpected = 0;
    size_t remaining = 0;
    std::atomic<int> contentLength{0};
    int serverCloses = 0;
    // The reply named its length (0 included), so its end is not the connection's.
    bool lengthGiven = false;
    // A body of neither a stated length nor chunks whose reply asked to close: it runs to the close.
    bool bodyToClose = false;
    // Set from another thread by HttpCancelAll: the next poll ends the request.
    std::atomic<bool> cancelled{false};
    int socket = -1; // written under liveLock
    char *connectedHost = nullptr;
    // The reply ended where the protocol says it ends, so the connection may carry the next request.
    bool replyComplete = false;
};

namespace
{
char *CopyText(const char *text)
{
    size_t length = std::strlen(text);
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

void FreeField(char *&field)
{
    std::free(field);
    field = nullptr;
}

void CloseConnection(HttpRequest *request)
{
    {
        std::lock_guard<std::mutex> guard(liveLock);
        if (request->socket >= 0)
            close(request->socket);
        request->socket = -1;
    }
    FreeField(request->connectedHost);
}

// Everything a finished request no longer needs; the body and the connection stay.
void ReleaseRequestBuffers(HttpRequest *request)
{
    FreeField(request->host);
    FreeField(request->path);
    FreeField(request->post);
    request->postLength = 0;
    FreeField(request->send);
    request->sendTotal = request->sent = 0;
    FreeField(request->line);
    request->lineCapacity = request->lineLength = 0;
    FreeField(request->headers);
    request->headersLength = 0;
}

void ReleaseBody(HttpRequest *request)
{
    FreeField(request->body);
    request->bodyCapacity = 0;
    request->bodyLength = 0;
    request->contentLength = 0;
}

void Destroy(HttpRequest *request)
{
    ReleaseRequestBuffers(request);
    ReleaseBody(request);
    CloseConnection(request);
    {
        std::lock_guard<std::mutex> guard(liveLock);
        liveRecords.erase(std::find(liveRecords.begin(), liveRecords.end(), request));
    }
    delete request;
}

bool Fail(HttpRequest *request, int status)
{
    request->status = status;
    request->state = StateDone;
    return true;
}

bool HoldsLineBreak(const char *text)
{
    return std::strpbrk(text, "\r\n") != nullptr;
}

// Grows buffer so that it holds at least needed bytes, doubling from initialBufferSize up to limit.
bool Reserve(char *&buffer, size_t &capacity, size_t needed, size_t limit)
{
    if (needed <= capacity)
        return true;
    if (needed > limit)
        return false;
    size_t grown = capacity ? capacity : initialBufferSize;
    while (grown < needed)
        grown = grown > limit / 2 ? limit : grown * 2;
    char *moved = static_cast<char *>(std::realloc(buffer, grown));
    if (!moved)
        return false;
    buffer = moved;
    capacity = grown;
    return true;
}

bool StartsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

const char *SkipBlanks(const char *text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// An unsigned number in the given base with nothing but blanks after it, no larger than limit.
bool ParseBounded(const char *text, int base, size_t limit, size_t &value)
{
    value = 0;
    const char *digit = text;
    for (;; ++digit)
    {
        int d;
        if (*digit >= '0' && *digit <= '9')
            d = *digit - '0';
        else if (base == 16 && *digit >= 'a' && *digit <= 'f')
            d = *digit - 'a' + 10;
        else
            break;
        if (value > (limit - size_t(d)) / size_t(base))
            return false;
        value = value * size_t(base) + size_t(d);
    }
    return digit != text && *SkipBlanks(digit) == 0;
}

// One complete reply line (lower-cased, without CR and LF). True when the request has ended.
bool ParseLine(HttpRequest *request)
{
    const char *line = request->line;
    if (request->chunkSizeExpected)
    {
        size_t size;
        char *extension = std::strchr(request->line, ';');
        if (extension)
            *extension = 0;
        if (!ParseBounded(SkipBlanks(line), 16, maxBodyLength, size))
            return Fail(request, HttpMalformedResponse);
        request->remaining = size;
        request->chunkSizeExpected = 0;
        if (!size)
            request->chunked = 0;
        return false;
    }
    if (!*line)
    {
        if (request->status >= 100 && request->status <= 199)
        {
            // An interim reply ends at its blank line whatever its headers say: it has no body, and the
            // final reply's status line comes next.
            request->contentLength.store(0, std::memory_order_relaxed);
            request->lengthGiven = false;
            request->chunked = 0;
            return false;
        }
        request->remaining = size_t(request->contentLength.load(std::memory_order_relaxed));
        request->chunkSizeExpected = request->chunked;
        if (!request->remaining && !request->chunkSizeExpected)
        {
            // HTTP/1.1 frames such a body by the close; without the close header the blank line ends
            // the reply, and 204 and 304 never carry a body.
            if (request->serverCloses && !request->lengthGiven && request->status != 204 &&
                request->status != 304)
            {
                request->bodyToClose = true;
                return false;
            }
            request->replyComplete = true;
            request->state = StateDone;
            return true;
        }
        return false;
    }
    if (StartsWith(line, "http/"))
    {
        const char *blank = std::strchr(line, ' ');
        size_t status;
        if (!blank)
            return Fail(request, HttpMalformedResponse);
        // The code is the run of digits after the blank; the reason phrase may follow.
        const char *code = SkipBlanks(blank);
        size_t digits = std::strspn(code, "0123456789");
        if (digits < 1 || digits > 3)
            return Fail(request, HttpMalformedResponse);
        ByteString number(code, digits);
        ParseBounded(number.c_str(), 10, 999, status);
        if (status < 100 || status > 599)
            return Fail(request, HttpMalformedResponse);
        request->status = int(status);
        return false;
    }
    if (StartsWith(line, "content-length: "))
    {
        size_t length;
        if (!ParseBounded(SkipBlanks(line + 16), 10, maxBodyLength, length))
            return Fail(request, HttpMalformedResponse);
        request->contentLength.store(int(length), std::memory_order_relaxed);
        request->lengthGiven = true;
        return false;
    }
    if (StartsWith(line, "transfer-encoding: "))
    {
        if (!std::strcmp(SkipBlanks(line + 19), "chunked"))
            request->chunked = 1;
        return false;
    }
    if (StartsWith(line, "connection: "))
    {
        if (!std::strcmp(SkipBlanks(line + 12), "close"))
            request->serverCloses = 1;
        return false;
    }
    return false;
}

// Feeds received bytes to the reply parser. True when the request has ended; bytes after its end are dropped.
bool ParseReplyBytes(HttpRequest *request, const char *bytes, size_t count)
{
    size_t at = 0;
    while (at < count)
    {
        if (request->remaining > 0 || request->bodyToClose)
        {
            size_t run = request->bodyToClose ? count - at : std::min(request->remaining, count - at);
            size_t length = size_t(request->bodyLength.load(std::memory_order_relaxed));
            if (run > maxBodyLength - length)
                return Fail(request, HttpInternalError);
            // One byte beyond the body for the terminator the caller gets.
            if (!Reserve(request->body, request->bodyCapacity, length + run + 1, maxBodyLength + 1))
                return Fail(request, HttpInternalError);
            std::memcpy(request->body + length, bytes + at, run);
            request->bodyLength.store(int(length + run), std::memory_order_relaxed);
            if (!request->bodyToClose)
                request->remaining -= run;
            at += run;
            if (!request->remaining && !request->chunked && !request->bodyToClose)
            {
                request->replyComplete = true;
                request->state = StateDone;
                return true;
            }
            continue;
        }
        char byte = bytes[at++];
        if (byte == '\r')
            continue;
        if (byte != '\n')
        {
            if (request->lineLength + 1 >= maxLineLength)
                return Fail(request, HttpInternalError);
            if (!Reserve(request->line, request->lineCapacity, request->lineLength + 2, maxLineLength))
                return Fail(request, HttpInternalError);
            request->line[request->lineLength++] = char(std::tolower((unsigned char)byte));
            continue;
        }
        request->line[request->lineLength] = 0;
        bool done = ParseLine(request);
        request->lineLength = 0;
        request->line[0] = 0;
        if (done)
            return true;
    }
    return false;
}

void Append(char *&cursor, const char *text, size_t length)
{
    std::memcpy(cursor, text, length);
    cursor += length;
}

void Append(char *&cursor, const char *text)
{
    Append(cursor, text, std::strlen(text));
}

// The whole request text in one allocation: the request line, Host, then (GET) the extra headers and the
// connection header or (POST) the connection header, the extra headers and Content-Length; User-Agent,
// the empty line and the body last.
bool BuildRequestText(HttpRequest *request)
{
    static const char connectionClose[] = "Connection: close\r\n";
    bool post = request->postLength > 0;
    const char *method = post ? "POST " : "GET ";
    ByteString contentLength;
    if (post)
        contentLength = ByteString::FromParts("Content-Length: ", (unsigned long)request->postLength, "\r\n");
    size_t total = std::strlen(method) + std::strlen(request->path) + std::strlen(" HTTP/1.1\r\n") +
                   std::strlen("Host: ") + std::strlen(request->host) + 2 + request->headersLength +
                   (request->keepAlive ? 0 : std::strlen(connectionClose)) + contentLength.size() +
                   std::strlen("User-Agent: ") + userAgent.size() + 2 + 2 + request->postLength;
    char *text = static_cast<char *>(std::malloc(total));
    if (!text)
        return false;
    char *cursor = text;
    Append(cursor, method);
    Append(cursor, request->path);
    Append(cursor, " HTTP/1.1\r\n");
    Append(cursor, "Host: ");
    Append(cursor, request->host);
    Append(cursor, "\r\n");
    if (post && !request->keepAlive)
        Append(cursor, connectionClose);
    if (request->headersLength)
        Append(cursor, request->headers, request->headersLength);
    if (!post && !request->keepAlive)
        Append(cursor, connectionClose);
    Append(cursor, contentLength.data(), contentLength.size());
    Append(cursor, "User-Agent: ");
    Append(cursor, userAgent.data(), userAgent.size());
    Append(cursor, "\r\n\r\n");
    if (post)
        Append(cursor, request->post, request->postLength);
    request->send = text;
    request->sendTotal = total;
    request->sent = 0;
    return true;
}

bool Resolve(const char *host, const char *port, sockaddr_in &address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host, port, &hints, &found) != 0 || !found)
        return false;
    bool ok = found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in);
    if (ok)
        std::memcpy(&address, found->ai_addr, sizeof(sockaddr_in));
    freeaddrinfo(found);
    return ok;
}

// A "host[:port]" text split at its first colon; the port is "80" when there is none.
void SplitHostPort(const char *text, ByteString &host, ByteString &port)
{
    ByteString all(text);
    size_t colon = all.find(':');
    host = all.substr(0, colon);
    port = colon == ByteString::npos ? ByteString("80") : all.substr(colon + 1);
}

// The server closed the connection: the end of a body framed by the close, and of nothing else.
bool EndsWithClose(HttpRequest *request)
{
    if (!request->bodyToClose)
        return false;
    request->bodyToClose = false;
    request->state = StateDone;
    return true;
}

bool TimedOut(HttpRequest *request, time_t now)
{
    if (now - request->lastActivity > timeoutSeconds.load(std::memory_order_relaxed))
        return Fail(request, HttpTimedOut);
    return false;
}

HttpRequest *NewRecord()
{
    auto *request = new HttpRequest();
    std::lock_guard<std::mutex> guard(liveLock);
    liveRecords.push_back(request);
    return request;
}
}

void HttpInit(const char *proxy)
{
    std::signal(SIGPIPE, SIG_IGN);
    // The proxy given now, or none: an earlier one is never kept.
    bool resolved = true;
    sockaddr_in address{};
    if (proxy)
    {
        ByteString host, port;
        SplitHostPort(proxy, host, port);
        resolved = Resolve(host.c_str(), port.c_str(), address);
    }
    {
        std::lock_guard<std::mutex> guard(proxyLock);
        proxyInUse = proxy && resolved;
        proxyAddress = address;
    }
    ByteStringBuilder agent;
    agent << "Sablix/" << versionMajor << "." << versionMinor << " (" << "LIN32" << "; " << "SSE2" << "; M"
          << versionModification << ") SBXNG/" << versionMajor << "." << versionMinor << "." << versionBuild
          << "R" << "." << versionSnapshot;
    // Left alone when unchanged: a worker of an earlier initialisation may be reading it.
    ByteString built = agent.Build();
    if (userAgent != built)
        userAgent = built;
    // Downloads get a worker again after an HttpDone (a change of proxy is an HttpDone and an HttpInit).
    DownloadManager::Instance().Resume();
    layerUp = resolved;
}

void HttpCancelAll()
{
    layerUp = false;
    std::lock_guard<std::mutex> guard(liveLock);
    for (HttpRequest *request : liveRecords)
    {
        request->cancelled = true;
        // The server sees the connection end now, not when the owner next polls.
        if (request->socket >= 0)
            shutdown(request->socket, SHUT_RDWR);
    }
}

void HttpDone()
{
    DownloadManager::Instance().Shutdown();
    layerUp = false;
    std::lock_guard<std::mutex> guard(proxyLock);
    proxyInUse = false;
    proxyAddress = sockaddr_in{};
}

HttpRequest *HttpAsyncStart(HttpRequest *request, const char *url, const char *postData, int postLength,
                            int keepAlive)
{
    time_t now = std::time(nullptr);
    if (request && now - request->lastActivity > timeoutSeconds.load(std::memory_order_relaxed))
    {
        request->state = StateDone;
        Destroy(request);
        request = nullptr;
    }
    if (!request)
        request = NewRecord();
    if (!request->line)
    {
        request->line = static_cast<char *>(std::malloc(initialBufferSize));
        if (request->line)
        {
            request->lineCapacity = initialBufferSize;
            request->line[0] = 0;
        }
    }
    // Cleared before the layer is looked at: a cancel that comes after either sees this request or
    // has taken the layer down first. A kept connection that a cancel shut down is of no more use.
    if (request->cancelled.exchange(false) && request->state == StateConnected)
    {
        CloseConnection(request);
        request->state = StateResolve;
    }
    // Recorded before any way out of the start, so that whether the finish releases the record is
    // what the caller asked for wherever the start failed. Until a reply ends where the protocol says,
    // the finish keeps no connection either.
    request->keepAlive = keepAlive;
    request->replyComplete = false;
    if (!layerUp)
    {
        Fail(request, HttpNetworkNotAvailable);
        return request;
    }
    if (request->state != StateResolve && request->state != StateConnected)
    {
        Log(LogStream::Error, "HTTP: unclean request restart state.");
        std::exit(1);
    }
    request->status = HttpInternalError;
    if (!request->line || postLength < 0)
    {
        Fail(request, HttpInternalError);
        return request;
    }

    const char *rest = StartsWith(url, "http://") ? url + 7 : url;
    const char *slash = std::strchr(rest, '/');
    ByteString host = slash ? ByteString(rest, size_t(slash - rest)) : ByteString(rest);
    // A line break in the URL would end the request line early and let the rest pass as headers.
    if (host.empty() || host.back() == ':' || HoldsLineBreak(url))
    {
        Fail(request, HttpUnsupportedProtocol);
        return request;
    }
    bool viaProxy;
    sockaddr_in proxy;
    {
        std::lock_guard<std::mutex> guard(proxyLock);
        viaProxy = proxyInUse;
        proxy = proxyAddress;
    }
    // A kept connection leads where requests went before; after a change of proxy it leads elsewhere.
    if (request->socket >= 0 &&
        (viaProxy != request->viaProxy || (viaProxy && std::memcmp(&proxy, &request->proxy, sizeof proxy))))
    {
        CloseConnection(request);
        request->state = StateResolve;
    }
    request->viaProxy = viaProxy;
    request->proxy = proxy;
    FreeField(request->host);
    FreeField(request->path);
    request->host = CopyText(host.c_str());
    request->path = CopyText(viaProxy ? url : slash ? slash : "/");
    if (!request->host || !request->path)
    {
        Fail(request, HttpInternalError);
        return request;
    }
    if (request->connectedHost && std::strcmp(request->connectedHost, request->host))
    {
        CloseConnection(request);
        request->state = StateResolve;
    }

    FreeField(request->post);
    request->postLength = 0;
    if (postData)
    {
        size_t length = postLength ? size_t(postLength) : std::strlen(postData);
        if (length)
        {
            request->post = static_cast<char *>(std::malloc(length));
            if (!request->post)
            {
                Fail(request, HttpInternalError);
                return request;
            }
            std::memcpy(request->post, postData, length);
            request->postLength = length;
        }
    }
    request->serverCloses = 0;
    request->lengthGiven = false;
    request->bodyToClose = false;
    FreeField(request->send);
    request->sendTotal = request->sent = 0;
    request->chunked = 0;
    request->chunkSizeExpected = 0;
    request->remaining = 0;
    request->contentLength = 0;
    request->lastActivity = now;
    return request;
}

HttpRequest *HttpRequestNew(const char *url, const char *postData, int postLength)
{
    return HttpAsyncStart(nullptr, url, postData, postLength, 0);
}

bool HttpAsyncPoll(HttpRequest *request)
{
    time_t now = std::time(nullptr);
    if (request->state != StateDone && request->cancelled.load())
        return Fail(request, HttpNetworkNotAvailable);
    switch (request->state)
    {
    case StateResolve:
    {
        if (request->viaProxy)
            request->address = request->proxy;
        else
        {
            ByteString host, port;
            SplitHostPort(request->host, host, port);
            if (!Resolve(host.c_str(), port.c_str(), request->address))
                return Fail(request, HttpServerNotFound);
        }
        request->state = StateConnectStart;
        return false;
    }
    case StateConnectStart:
        request->state = StateConnecting;
        request->lastActivity = now;
        return false;
    case StateConnecting:
    {
        if (request->socket < 0)
        {
            {
                std::lock_guard<std::mutex> guard(liveLock);
                request->socket = ::socket(AF_INET, SOCK_STREAM, 0);
            }
            if (request->socket < 0)
                return Fail(request, HttpInternalError);
            request->connectedHost = CopyText(request->host);
            int flags = fcntl(request->socket, F_GETFL, 0);
            if (!request->connectedHost || flags < 0 || fcntl(request->socket, F_SETFL, flags | O_NONBLOCK) < 0)
                return Fail(request, HttpInternalError);
        }
        // Asking connect again is how a non-blocking connection reports that it is complete.
        if (connect(request->socket, reinterpret_cast<const sockaddr *>(&request->address), sizeof(sockaddr_in)) == 0 ||
            errno == EISCONN)
            request->state = StateConnected;
        else if (errno != EINPROGRESS && errno != EALREADY)
            return Fail(request, HttpInternalError);
        return TimedOut(request, now);
    }
    case StateConnected:
        if (!BuildRequestText(request))
            return Fail(request, HttpInternalError);
        FreeField(request->post);
        request->postLength = 0;
        FreeField(request->headers);
        request->headersLength = 0;
        request->state = StateSending;
        request->lastActivity = now;
        return false;
    case StateSending:
    {
        ssize_t sent = ::send(request->socket, request->send + request->sent, request->sendTotal - request->sent,
                              MSG_NOSIGNAL);
        if (sent < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(request, HttpInternalError);
        if (sent > 0)
        {
            request->sent += size_t(sent);
            if (request->sent == request->sendTotal)
            {
                FreeField(request->send);
                request->sendTotal = request->sent = 0;
                request->state = StateReceiving;
            }
            request->lastActivity = now;
            return false;
        }
        return TimedOut(request, now);
    }
    case StateReceiving:
    {
        char buffer[receiveSize];
        ssize_t got = recv(request->socket, buffer, sizeof(buffer), 0);
        if (got < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return Fail(request, HttpInternalError);
        // A closed connection ends only a body framed by the close; any other request ends through the
        // time-out.
        if (got == 0 && EndsWithClose(request))
            return true;
        if (got <= 0)
            return TimedOut(request, now);
        if (ParseReplyBytes(request, buffer, size_t(got)))
            return true;
        request->lastActivity = now;
        return false;
    }
    default:
        return true;
    }
}

void HttpAsyncProgress(HttpRequest *request, int *total, int *received)
{
    if (total)
        *total = request->chunked ? 0 : request->contentLength.load(std::memory_order_relaxed);
    if (received)
        *received = request->bodyLength.load(std::memory_order_relaxed);
}

char *HttpAsyncFinish(HttpRequest *request, int *status, int *length)
{
    while (!HttpAsyncPoll(request))
        Platform::SleepMilliseconds(1);
    ReleaseRequestBuffers(request);
    if (status)
        *status = request->status;
    int bodyLength = request->bodyLength.load(std::memory_order_relaxed);
    if (length)
        *length = bodyLength;
    char *body = request->body;
    if (body)
        body[bodyLength] = 0;
    request->body = nullptr;
    ReleaseBody(request);
    if (!request->keepAlive)
    {
        Destroy(request);
        return body;
    }
    // A reply that did not end where the protocol says leaves unread bytes on the connection, which would
    // be taken for the next reply.
    if (request->socket >= 0 && request->replyComplete && !request->serverCloses)
        request->state = StateConnected;
    else
    {
        CloseConnection(request);
        request->state = StateResolve;
    }
    return body;
}

void HttpForceClose(HttpRequest *request)
{
    request->state = StateDone;
}

void HttpAsyncClose(HttpRequest *request)
{
    if (request->host)
    {
        while (!HttpAsyncPoll(request))
            Platform::SleepMilliseconds(1);
    }
    Destroy(request);
}

char *HttpSimpleGet(const char *url, int *status, int *length)
{
    return HttpAsyncFinish(HttpRequestNew(url, nullptr, 0), status, length);
}

char *HttpAuthGet(const char *url, const char *user, const char *secret, const char *session, int *status,
                  int *length)
{
    HttpRequest *request = HttpRequestNew(url, nullptr, 0);
    if (user && *user)
        HttpAddAuthHeaders(request, user, secret, session);
    return HttpAsyncFinish(request, status, length);
}

char *HttpSimplePost(const char *url, const char *postData, int postLength, int *status, int *length)
{
    return HttpAsyncFinish(HttpRequestNew(url, postData, postLength), status, length);
}

void HttpAddHeader(HttpRequest *request, const char *name, const char *value)
{
    if (!name || !value || HoldsLineBreak(name) || HoldsLineBreak(value))
    {
        if (request->state != StateDone)
            Fail(request, HttpInternalError);
        return;
    }
    size_t nameLength = std::strlen(name), valueLength = std::strlen(value);
    size_t added = nameLength + 2 + valueLength + 2;
    char *grown = static_cast<char *>(std::realloc(request->headers, request->headersLength + added));
    if (!grown)
    {
        // A request whose start failed keeps the status it ended with, as for a refused header.
        if (request->state != StateDone)
            Fail(request, HttpInternalError);
        return;
    }
    request->headers = grown;
    char *cursor = grown + request->headersLength;
    Append(cursor, name, nameLength);
    Append(cursor, ": ");
    Append(cursor, value, valueLength);
    Append(cursor, "\r\n");
    request->headersLength += added;
}

const char *HttpStatusText(int code)
{
    switch (code)
    {
    case 0: return "Status code 0 (bug?)";
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 102: return "Processing";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 306: return "Switch Proxy";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Request Entity Too Large";
    case 414: return "Request URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Requested Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 422: return "Unprocessable Entity";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Unordered Collection";
    case 426: return "Upgrade Required";
    case 444: return "No Response";
    case 450: return "Blocked by Windows Parental Controls";
    case 499: return "Client Closed Request";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 509: return "Bandwidth Limit Exceeded";
    case 510: return "Not Extended";
    case HttpInternalError: return "Internal Client Error";
    case HttpUnsupportedProtocol: return "Unsupported Protocol";
    case HttpServerNotFound: return "Server Not Found";
    case HttpMalformedResponse: return "Malformed Response";
    case HttpNetworkNotAvailable: return "Network Not Available";
    case HttpTimedOut: return "Request Timed Out";
    default: return "Unknown Status Code";
    }
}

namespace HttpTesting
{
void SetTimeoutSeconds(int seconds)
{
    timeoutSeconds.store(seconds, std::memory_order_relaxed);
}

ParsedReply ParseReply(const char *bytes, size_t size, size_t pieceSize, bool closed)
{
    HttpRequest request;
    request.state = StateReceiving;
    request.status = HttpInternalError;
    request.line = static_cast<char *>(std::malloc(initialBufferSize));
    request.lineCapacity = initialBufferSize;
    request.line[0] = 0;
    bool done = false;
    if (!pieceSize)
        pieceSize = size ? size : 1;
    for (size_t at = 0; at < size && !done; at += pieceSize)
        done = ParseReplyBytes(&request, bytes + at, std::min(pieceSize, size - at));
    if (!done && closed)
        done = EndsWithClose(&request);
    ParsedReply reply{request.status, request.bodyLength.load(), done, request.body};
    request.body = nullptr;
    ReleaseRequestBuffers(&request);
    return reply;
}
}
