#pragma once
// bzip2 compression of a save body, its blocks compressed on several threads and joined into one stream.
#include <cstddef>
#include <vector>

namespace save_blocks
{
// Input bytes per bzip2 block. Fixed, so the stream's bytes do not depend on the thread count. A full
// field's body (2.8 MB) makes 28 blocks, enough to keep every core busy on a loaded machine; the stream
// comes out about 4 % longer than with the largest blocks.
constexpr size_t CompressChunkBytes = 100000;

// Compresses size bytes as ONE standard bzip2 stream at the largest block size: the input is cut into
// pieces of chunkBytes (at most 719,984, the largest that always fits a block), each piece compressed to one block on one of up to threads threads
// (0: one per core), and the blocks are joined bit by bit under one stream header with the combined
// CRC. An input of one piece gives exactly the single-threaded library's bytes. Returns a bzip2 result
// code (BZ_OK, or the failing code; output is then unspecified).
int CompressSaveBody(const char *data, size_t size, std::vector<char> &output, unsigned threads = 0,
    size_t chunkBytes = CompressChunkBytes);
}
