/*
 * Scans a sign's text from the left and gives up at the first character that breaks the link form,
 * so captions and readouts come back as 0.
 */
#include "records/Sign.h"

namespace
{
bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
}

int Sign::ParseLinkSyntax(const String &s, char32_t *kind)
{
    const size_t n = s.size();
    // A position at or beyond the end holds no character.
    auto at = [&s, n](size_t i) -> char32_t { return i < n ? s[i] : char32_t(0); };
    if (at(0) != U'{')
        return 0;
    size_t bar;
    switch (at(1))
    {
    case U'b':
        bar = 2;
        break;
    case U'c':
    case U't':
        if (at(2) != U':' || !IsDigit(at(3)))
            return 0;
        // The digit at 3 is already checked; in "{c:12|Go}" the scan passes the 2 at 4 and stops
        // on the bar at 5.
        bar = 4;
        while (IsDigit(at(bar)))
            bar++;
        break;
    case U's':
        if (at(2) != U':')
            return 0;
        // An empty search has its bar at 3. A text that ends before that, or has no bar, fails the
        // check below, because at() gives 0 past the end.
        if (n < 4 || at(3) == U'|')
            bar = 3;
        else
        {
            bar = s.find(U'|', 4);
            if (bar == String::npos)
                bar = n;
        }
        break;
    default:
        return 0;
    }
    if (at(bar) != U'|' || s[n - 1] != U'}')
        return 0;
    if (kind)
        *kind = s[1];
    return int(bar);
}
