#pragma once
// The update package as the update host serves it, and the checks it passes before it is installed.
//
// A package is the magic "DeVU", the unpacked program's size (unsigned 32-bit little-endian) and one
// bzip2 stream holding the program. Beside it, at its address + ".sig", lies an Ed25519 signature
// (64 bytes) over the whole package followed by the offered build number in decimal digits, so that
// neither a changed package nor a genuine package of an older build is taken. Every reason returned
// here is shown to the user after "Downloaded update is corrupted" and a line feed.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace UpdatePackage
{
constexpr size_t HeaderMinimum = 16;
constexpr size_t SignatureSize = 64;
constexpr size_t PublicKeySize = 32;
// A bigger declared size is refused before anything is allocated for it.
constexpr uint32_t UnpackedLimit = 256u << 20;

// The length and the magic: true when both are right, else false with the reason.
bool CheckHeader(const char *data, size_t length, String &reason);

// CheckHeader, then the declared size, then the bzip2 stream: the program with its real length (which
// may be less than declared, never more), or false with the reason.
bool Unpack(const char *data, size_t length, std::vector<char> &program, String &reason);

// True when the offer names a build newer than the running one and the signature, made with the key's
// private half, covers the package and the offered build number. A null key (a build without one) and
// a null or short signature are refused with their own reasons.
bool Verify(const unsigned char *publicKey, const char *data, size_t length, const char *signature,
            size_t signatureLength, int offeredBuild, int runningBuild, String &reason);

// What a progress bar shows for so many of so many bytes: -1 (busy) while the total is unknown (0 or
// less), otherwise the truncated percentage within 0 to 100.
int ProgressPercent(int received, int total);

// The address of an offered file on the update host: "http://" + the host and folder + the file path.
// Empty when the path does not start with "/" or holds a line break, a zero byte, a blank or "..";
// everything but letters, digits, "-", ".", "_", "~" and "/" is percent-encoded.
ByteString DownloadAddress(const ByteString &hostAndFolder, const ByteString &file);
}
