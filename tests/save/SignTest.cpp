/*
 * Checks the parser of link signs, which returns the index of the first bar, or 0 when the text is
 * no link. In "{c:123|Click me}" the bar is at index 6. Zero can't be a real position, since the
 * brace stands there.
 */
#include <gtest/gtest.h>
#include "records/Sign.h"

TEST(Sign, LinkForms)
{
    struct Case
    {
        const char *text;
        int bar;
        char32_t kind;
    } cases[] = {
        {"{c:123|Click me}", 6, U'c'},
        {"{t:5|thread}", 4, U't'},
        {"{b|}", 2, U'b'},
        {"{b|press}", 2, U'b'},
        {"{s:|Find}", 3, U's'},
        {"{s:a|b|c}", 4, U's'},
        // Digits are required, and must be followed by the bar.
        {"{c:|x}", 0, 0},
        {"{t:12x|y}", 0, 0},
        {"{c12|x}", 0, 0},
        // The whole text must have the form.
        {"{c:1|x} ", 0, 0},
        {"{b|x", 0, 0},
        {"{bx}", 0, 0},
        {"{s:abc}", 0, 0},
        {"{s:", 0, 0},
        {"{s}", 0, 0},
        {"{x|y}", 0, 0},
        {"c:1|x}", 0, 0},
        {"{", 0, 0},
        {"", 0, 0},
        {"{p}", 0, 0},
    };
    for (const Case &c : cases)
    {
        // Starting from '?' shows that a failed parse leaves the caller's variable untouched.
        char32_t kind = U'?';
        EXPECT_EQ(Sign::ParseLinkSyntax(String(c.text), &kind), c.bar) << c.text;
        EXPECT_EQ(kind, c.bar ? c.kind : U'?') << c.text;
        // The kind is optional: without it the result must be the same.
        EXPECT_EQ(Sign::ParseLinkSyntax(String(c.text)), c.bar) << c.text;
    }
}
