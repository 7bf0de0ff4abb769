#pragma once
// bzip2 decompression of a save body whose header states its length.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace save_blocks
{
// Decompresses one bzip2 stream into output, growing it as bzip2 produces data, so that a header that
// claims a huge length costs memory only once that much data really comes out. Returns the result code
// that a whole-buffer decompression into declaredLength bytes would give (BZ_OK when the stream ended
// within them; output then holds what it produced). Running out of memory throws ParseException 4.
int DecompressSaveBody(const unsigned char *input, size_t inputSize, uint32_t declaredLength,
    std::vector<unsigned char> &output);
}
