// The HTTP reply parser on arbitrary server bytes. The first byte picks the size of the pieces in which
// the rest arrives (its low seven bits, 0: all at once), since a reply is parsed across receives, and
// with its top bit whether the server closes the connection after the last piece.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "client/HttpTesting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!size)
        return 0;
    size_t piece = data[0] & 0x7f;
    bool closed = data[0] & 0x80;
    HttpTesting::ParsedReply reply =
        HttpTesting::ParseReply(reinterpret_cast<const char *>(data + 1), size - 1, piece, closed);
    // What the parser kept never exceeds what it was given.
    if (reply.length < 0 || size_t(reply.length) > size || (reply.length > 0 && !reply.body))
        std::abort();
    if (reply.body)
        std::memset(reply.body, 0, size_t(reply.length));
    std::free(reply.body);
    return 0;
}
