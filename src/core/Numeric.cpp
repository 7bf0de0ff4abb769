#include "core/Numeric.h"

void ApplyRepeatingMask(uint8_t *buffer, const uint8_t *mask, unsigned length, unsigned maskLength)
{
    if (!maskLength)
        return;
    // Whole passes of the mask, then the rest: no division per byte.
    unsigned i = 0;
    while (length - i >= maskLength)
    {
        for (unsigned k = 0; k < maskLength; ++k)
            buffer[i + k] &= mask[k];
        i += maskLength;
    }
    for (unsigned k = 0; i < length; ++i, ++k)
        buffer[i] &= mask[k];
}
