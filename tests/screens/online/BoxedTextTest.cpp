// A service's text cut to the lines a fixed label holds, also when a word wider than the label is broken
// by line feeds the text has not.
#include "screens/online/BoxedText.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(BoxedText, KeepsTheLinesThatFitTheBox)
{
    // 30 pixels for the text, room for two lines; 'a' and a blank are 5 wide.
    struct Case
    {
        const char *text;
        const char *kept;
        const char *wrapped;
    } cases[] = {
        { "aaa ccc xxx", "aaa ccc", "aaa\nccc" },
        { "aaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaa", "aaaaa\naaaaa" },
        { "aa aaaaaaaaaaaa", "aa aaaaa", "aa\naaaaa" },
        { "aaaaaaa cc xx", "aaaaaaa cc", "aaaaa\naa cc" },
        { "aaa\naaaaaaaaaaaa", "aaa\naaaaa", "aaa\naaaaa" },
    };
    for (const Case &c : cases)
    {
        ui::Label label(ui::Point(0, 0), ui::Point(38, 30), String());
        label.SetWordWrap(true);
        SetBoxText(&label, String(c.text));
        EXPECT_EQ(label.GetText(), String(c.kept)) << c.text;
        EXPECT_EQ(label.GetWrappedText(), String(c.wrapped)) << c.text;
        const String &wrapped = label.GetWrappedText();
        EXPECT_LE(std::count(wrapped.begin(), wrapped.end(), U'\n'), 1) << c.text;
    }
}
}
