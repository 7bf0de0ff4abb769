// What goes on the wire besides the request line: authentication headers and multipart/form-data bodies.
#include "client/Http.h"

#include "client/MD5.h"
#include "core/StringBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace
{
// The order must match SymbolIndex: counts are indexed by that function's result, and the winning
// index is turned back into a character here.
const char boundarySymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int symbolCount = 62;
// The procedural posts build the boundary in a fixed 32-byte buffer.
constexpr size_t maxProceduralBoundary = 31;

// Both views borrow their bytes, so the name and data they point at must outlive the list of
// parts.
struct Part
{
    std::string_view name; // "field" or "field:file name"
    std::string_view data;
};

// Gives the position in boundarySymbols, so 'A' is 10 and 'a' is 36, or -1 for a byte that can't
// be part of a generated boundary.
int SymbolIndex(unsigned char byte)
{
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'Z')
        return 10 + byte - 'A';
    if (byte >= 'a' && byte <= 'z')
        return 36 + byte - 'a';
    return -1;
}

// Grows the boundary one symbol at a time, each time by the symbol that least often follows the boundary
// so far in the parts, until the boundary occurs in no part. Starts from what boundary holds. False when
// that needs more than maxSymbols.
bool SearchBoundary(const std::vector<Part> &parts, size_t maxSymbols, ByteString &boundary)
{
    // Each round keeps at most one in 62 of the remaining occurrences, so the search ends quickly:
    // starting empty, a million bytes leave at most 16129, then 260, then 4, then none, which is
    // four symbols. At least one symbol is added even when the starting text occurs nowhere.
    for (;;)
    {
        size_t counts[symbolCount] = {};
        size_t n = boundary.size();
        for (const Part &part : parts)
        {
            // A part no longer than the boundary can't hold it followed by another symbol; this
            // also keeps the index i + n below within the data.
            if (part.data.size() <= n)
                continue;
            for (size_t i = 0; i + n < part.data.size(); ++i)
            {
                if (n && part.data.compare(i, n, boundary) != 0)
                    continue;
                // An occurrence followed by another kind of byte, or by the end of the data, needs
                // no count, since adding a symbol already rules it out.
                int symbol = SymbolIndex((unsigned char)part.data[i + n]);
                if (symbol >= 0)
                    counts[symbol]++;
            }
        }
        // Ties go to the lowest index, so the result is repeatable: for the single part "0123" the
        // symbols 0 to 3 count one each and '4' is chosen.
        int best = 0;
        for (int symbol = 1; symbol < symbolCount; ++symbol)
            if (counts[symbol] < counts[best])
                best = symbol;
        boundary.push_back(boundarySymbols[best]);
        // A count of zero means the extended boundary occurs in no part. Testing this before the
        // limit lets a boundary of exactly maxSymbols succeed.
        if (!counts[best])
            return true;
        if (boundary.size() >= maxSymbols)
            return false;
    }
}

// Writes each part as a delimiter line, two header lines, an empty line and the data, then the
// closing delimiter. With no parts and boundary "0" the result is just "--0--" CR LF.
ByteString MultipartBody(const std::vector<Part> &parts, const ByteString &boundary)
{
    static const std::string_view encoding = "Content-transfer-encoding: binary\r\n";
    static const std::string_view disposition = "content-disposition: form-data; name=\"";
    // An upper bound, so that the appends need no reallocation. The 6 covers the closing dashes
    // and CR LF; the 16 per part covers the file name attribute, which adds 13 characters and
    // drops the colon.
    size_t size = boundary.size() + 6;
    for (const Part &part : parts)
        size += boundary.size() + 4 + encoding.size() + disposition.size() + part.name.size() + 16 + 5 +
                part.data.size() + 2;
    ByteString body;
    body.reserve(size);
    for (const Part &part : parts)
    {
        body.append("--").append(boundary).append("\r\n").append(encoding).append(disposition);
        // Only the first colon separates: "pic:a:b.png" gives the field "pic" and the file name
        // "a:b.png".
        size_t colon = part.name.find(':');
        if (colon == std::string_view::npos)
            body.append(part.name);
        else
            body.append(part.name.substr(0, colon)).append("\"; filename=\"").append(part.name.substr(colon + 1));
        body.append("\"\r\n\r\n").append(part.data).append("\r\n");
    }
    body.append("--").append(boundary).append("--\r\n");
    return body;
}

std::vector<Part> MapParts(const std::map<ByteString, ByteString> &parts)
{
    std::vector<Part> list;
    // Binding by reference matters: the views must point into the caller's map, not into a copy
    // that dies with each iteration.
    for (auto &[name, data] : parts)
        list.push_back({name, data});
    return list;
}

// Hashes user, "-" and secret as one text, so "bob" and "x" give the MD5 of "bob-x" in hex. Both
// pointers must be non-null, which the callers check first.
void AddHashHeader(HttpRequest *request, const char *user, const char *secret)
{
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, reinterpret_cast<const unsigned char *>(user), uint32_t(std::strlen(user)));
    Md5Update(&context, reinterpret_cast<const unsigned char *>("-"), 1);
    Md5Update(&context, reinterpret_cast<const unsigned char *>(secret), uint32_t(std::strlen(secret)));
    unsigned char digest[16];
    Md5Final(digest, &context);
    char hex[33];
    Md5DigestToHex(hex, digest);
    HttpAddHeader(request, "X-Auth-Hash", hex);
}

// The shared first half of both multipart posts: the request with its headers, or null when no
// boundary can be found.
HttpRequest *StartMultipart(const char *url, const char *const *names, const char *const *data,
                            const int *lengths, const char *user, const char *secret, const char *session)
{
    ByteString boundary, body;
    std::vector<Part> parts;
    if (names)
    {
        for (size_t i = 0; names[i]; ++i)
        {
            // A negative length counts as 0. Without lengths each data pointer must be a
            // zero-terminated text; with them the data may contain zero bytes.
            size_t length = lengths ? size_t(lengths[i] > 0 ? lengths[i] : 0) : std::strlen(data[i]);
            parts.push_back({names[i], std::string_view(data[i], length)});
        }
        if (!SearchBoundary(parts, maxProceduralBoundary, boundary))
            return nullptr;
        body = MultipartBody(parts, boundary);
    }
    // The request takes its length as an int, so a larger body is refused here before the cast
    // could change its value.
    if (body.size() > size_t(std::numeric_limits<int>::max()))
        return nullptr;
    // With names the body holds at least the closing delimiter, so its length is never 0, which
    // would make the request measure it as a zero-terminated text.
    HttpRequest *request = HttpRequestNew(url, names ? body.data() : nullptr, int(body.size()));
    // Differs from HttpAddAuthHeaders in testing only for null: an empty user still sends headers,
    // and an empty session still selects the user id and session key pair.
    if (user)
    {
        if (secret)
        {
            // Lists the field names in part order, separated by spaces and without file names:
            // "a:x.png" and "b" give "a b".
            if (names)
            {
                ByteString objects;
                for (size_t i = 0; i < parts.size(); ++i)
                {
                    if (i)
                        objects.push_back(' ');
                    objects.append(parts[i].name.substr(0, parts[i].name.find(':')));
                }
                HttpAddHeader(request, "X-Auth-Objects", objects.c_str());
            }
            AddHashHeader(request, user, secret);
        }
        if (session)
        {
            HttpAddHeader(request, "X-Auth-User-Id", user);
            HttpAddHeader(request, "X-Auth-Session-Key", session);
        }
        else
            HttpAddHeader(request, "X-Auth-User", user);
    }
    if (names)
        AddMultipartHeader(request, boundary);
    // The request has not been polled yet, so the caller may still add headers.
    return request;
}
}

void HttpAddAuthHeaders(HttpRequest *request, const char *user, const char *secret, const char *session)
{
    if (!user || !*user)
        return;
    if (secret)
        AddHashHeader(request, user, secret);
    // An empty session counts as none here, and the user is then sent under X-Auth-User.
    if (session && *session)
    {
        HttpAddHeader(request, "X-Auth-User-Id", user);
        HttpAddHeader(request, "X-Auth-Session-Key", session);
    }
    else
        HttpAddHeader(request, "X-Auth-User", user);
}

char *HttpMultipartPost(const char *url, const char *const *names, const char *const *parts,
                        const int *lengths, const char *user, const char *secret, const char *session,
                        int *status, int *length)
{
    HttpRequest *request = StartMultipart(url, names, parts, lengths, user, secret, session);
    // Reached when no boundary was found or the body is too large for an int; no request exists
    // yet, so there is nothing to release.
    if (!request)
    {
        if (status)
            *status = HttpInternalError;
        if (length)
            *length = 0;
        return nullptr;
    }
    return HttpAsyncFinish(request, status, length);
}

HttpRequest *HttpMultipartPostAsync(const char *url, const char *const *names, const char *const *parts,
                                    const int *lengths, const char *user, const char *secret,
                                    const char *session)
{
    return StartMultipart(url, names, parts, lengths, user, secret, session);
}

// The result starts with prefix and is at least one symbol longer: with no parts, "AB" becomes
// "AB0". The search result can be ignored because the limit is the largest size_t.
ByteString FindBoundary(const std::map<ByteString, ByteString> &parts, const ByteString &prefix)
{
    ByteString boundary = prefix;
    SearchBoundary(MapParts(parts), std::numeric_limits<size_t>::max(), boundary);
    return boundary;
}

// The boundary must be one that FindBoundary returned for the same parts; otherwise the data could
// contain a delimiter and be split there.
ByteString BuildMultipartBody(const std::map<ByteString, ByteString> &parts, const ByteString &boundary)
{
    return MultipartBody(MapParts(parts), boundary);
}

// Takes the same boundary as the body, without the leading dashes that the body adds on each
// delimiter line.
void AddMultipartHeader(HttpRequest *request, const ByteString &boundary)
{
    ByteString value = "multipart/form-data; boundary=" + boundary;
    HttpAddHeader(request, "Content-type", value.c_str());
}
