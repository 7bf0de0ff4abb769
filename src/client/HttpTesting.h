#pragma once
// Test-only access to the HTTP layer: not used by the program.
#include <cstddef>

namespace HttpTesting
{
// The time-out of the layer (no progress for more than this many seconds), normally 15; tests lower it
// so that a silent server fails in a second or two. Also bounds the keep-alive window.
void SetTimeoutSeconds(int seconds);

struct ParsedReply
{
    int status;
    int length; // body bytes
    bool done;
    char *body; // malloc block or null; the caller frees it
};
// Runs the reply parser over bytes as if they had arrived in pieces of at most pieceSize bytes
// (0: all at once), without a socket; closed: the server closes the connection after the last one.
ParsedReply ParseReply(const char *bytes, size_t size, size_t pieceSize, bool closed = false);
}
