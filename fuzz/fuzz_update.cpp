// Update packages come from the update host; reading one must never crash, and whatever it gives must
// keep to the size the package declared.
#include "client/UpdatePackage.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    String reason;
    std::vector<char> program;
    if (UpdatePackage::Unpack(bytes, size, program, reason))
    {
        const uint32_t declared = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
                                  uint32_t(data[7]) << 24;
        if (program.size() > declared || declared > UpdatePackage::UnpackedLimit || !reason.empty())
            std::abort();
    }
    else if (reason.empty() || !program.empty())
        std::abort();

    // The signature check sees the same bytes before the reader does; the input's tail stands in for a
    // signature, which no key of this test made.
    static const unsigned char key[UpdatePackage::PublicKeySize] = { 1, 2, 3 };
    const size_t signatureLength = size < UpdatePackage::SignatureSize ? size : UpdatePackage::SignatureSize;
    String verifyReason;
    if (UpdatePackage::Verify(key, bytes, size - signatureLength, bytes + size - signatureLength, signatureLength,
                              341, 340, verifyReason))
        std::abort();
    return 0;
}
