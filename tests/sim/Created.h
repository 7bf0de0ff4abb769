#pragma once
// The index of a creation a test relies on where it cannot assert (a helper that returns a value, an
// expression): a failed creation ends the test with a failure, the exception, instead of letting it
// touch parts[-1]. Test bodies assert the index instead.
#include <stdexcept>

inline int Created(int i)
{
    if (i < 0)
        throw std::runtime_error("a particle the test needs could not be created");
    return i;
}
