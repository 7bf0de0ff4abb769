/*
 * Decodes the hexadecimal text fixed at build time into key bytes on the first call; every call
 * returns that same static buffer, or null when the text gave no key.
 */
#include "screens/UpdateKey.h"

#include "client/UpdatePackage.h"

#include <array>
#include <cstring>

#ifndef SABLIX_UPDATE_PUBLIC_KEY
#define SABLIX_UPDATE_PUBLIC_KEY ""
#endif

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Key
{
    std::array<unsigned char, UpdatePackage::PublicKeySize> bytes{};
    bool present = false;

    Key()
    {
        // The build checks the setting's form; a text of any other shape still gives no key here.
        const char *text = SABLIX_UPDATE_PUBLIC_KEY;
        if (std::strlen(text) != 2 * bytes.size())
            return;
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
            if (high < 0 || low < 0)
                return;
            // The digits '3' and 'f' give 3 << 4 | 15 = 63.
            bytes[i] = (unsigned char)(high << 4 | low);
        }
        // Reached only once every pair has decoded: a bad digit leaves earlier bytes filled but
        // the key absent.
        present = true;
    }
};
}

const unsigned char *UpdatePublicKey()
{
    static const Key key;
    return key.present ? key.bytes.data() : nullptr;
}
