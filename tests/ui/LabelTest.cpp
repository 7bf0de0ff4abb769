#include "UiTest.h"

#include "ui/Clipboard.h"
#include "ui/ContextMenu.h"
#include "ui/Label.h"

#include <iterator>
#include <random>
#include <vector>

namespace
{
// 'a', 'c', 'x', 'y', 'z', a blank and each colour-code character are 5 pixels wide. The default
// paddings leave a label 8 pixels less than its width for the text.

// Exposes what the label draws, for the decorated text.
class PeekLabel : public ui::Label
{
public:
    using ui::Label::Label;
    const String &HighlightedDecorated() const { return highlightedDecoratedText; }
};

TEST(LabelWrap, BlanksBeforeAWordBreakAndLongWordsBreakAtTheEdge)
{
    struct Case
    {
        const char *text;
        int width;
        const char *wrapped;
        int height;
    } cases[] = {
        // Texts whose words fit a line: blanks become the breaks, so the wrapped text is as long.
        { "aaa ccc", 38, "aaa\nccc", 27 },            // 'aaa c' fits the 30 pixels, 'aaa cc' does not
        { "aaa ccc", 44, "aaa ccc", 15 },
        { "aaa ccc xxx", 38, "aaa\nccc\nxxx", 39 },
        { "aa cc", 38, "aa cc", 15 },
        { "\x08yaa cc", 38, "\x08yaa\ncc", 27 },      // the colour code's width counts
        { "aa  cc", 38, "aa \ncc", 27 },              // the second blank breaks
        { "a\nc", 38, "a\nc", 27 },
        { "aa cc\naa cc", 38, "aa cc\naa cc", 27 },
        { "", 38, "", 15 },
        // A word wider than the line: the character that would cross the edge starts the next line.
        { "aaaaaaaaaa", 38, "aaaaa\naaaaa", 27 },
        { "aaaaaaaaaaaa", 38, "aaaaa\naaaaa\naa", 39 },
        // after a line break: no blank of the line before gives way for it
        { "aa cc\naaaaaaaaaa", 38, "aa cc\naaaaa\naaaaa", 39 },
        { "aa \naaaaaaaaaa", 38, "aa \naaaaa\naaaaa", 39 },
        // after the blank before it gave way
        { "aa aaaaaaaaaa", 38, "aa\naaaaa\naaaaa", 39 },
        { "aa aaaaaaaaaa cc", 38, "aa\naaaaa\naaaaa\ncc", 51 },
        { " aaaaiM", 38, "\naaaai\nM", 39 },  // the word taken to the next line is already too wide there
        { "ac", 12, "a\nc", 27 },              // a character wider than the line has a line of its own
        // A colour form is never split, nor is a blank or a line feed inside one taken for a break.
        { "aaaaa\x08raa", 38, "aaaaa\n\x08raa", 27 },
        { "aaaa\x0F\x20\x20\x20" "a", 38, "aaaa\n\x0F\x20\x20\x20" "a", 27 },
        { "\x08\naaaaaaa", 38, "\x08\naaa\naaaa", 27 },
    };
    for (const Case &c : cases)
    {
        ui::Label label(ui::Point(0, 0), ui::Point(c.width, -1), String(c.text));
        label.SetWordWrap(true);
        EXPECT_EQ(label.GetWrappedText(), String(c.wrapped)) << c.text << " in " << c.width;
        EXPECT_EQ(label.size.y, c.height) << c.text << " in " << c.width;
        EXPECT_EQ(label.GetText(), String(c.text));
        // Each character of the text is found in the wrapped text, as itself or as a line feed in place of
        // a blank, and leads back to its own index; the wrapped text has nothing else but added breaks.
        const String &text = label.GetText(), &wrapped = label.GetWrappedText();
        int added = 0;
        for (int i = 0; i < int(text.size()); ++i)
        {
            const int at = label.WrappedIndex(i);
            ASSERT_LT(at, int(wrapped.size())) << c.text;
            const char32_t shown = wrapped[size_t(at)];
            EXPECT_TRUE(shown == text[size_t(i)] || (shown == '\n' && text[size_t(i)] == ' ')) << c.text << " " << i;
            EXPECT_EQ(label.TextIndex(at), i) << c.text;
            // An added break lies just before the character and leads to it too.
            if (at > 0 && label.TextIndex(at - 1) == i)
            {
                EXPECT_EQ(wrapped[size_t(at - 1)], U'\n') << c.text << " " << i;
                ++added;
            }
        }
        EXPECT_EQ(wrapped.size(), text.size() + size_t(added)) << c.text;
    }
    // A text ends at its first code point 0: what follows it is kept but takes no lines.
    String hidden = String("aa");
    hidden.push_back(0);
    hidden += String("ccc ccc\nccc");
    ui::Label cut(ui::Point(0, 0), ui::Point(38, -1), hidden);
    cut.SetWordWrap(true);
    EXPECT_EQ(cut.size.y, 15);
    EXPECT_EQ(cut.GetWrappedText(), hidden);
    // A fixed height stays until asked to fit, and then stays fixed.
    ui::Label label(ui::Point(0, 0), ui::Point(38, 20), String("aaa ccc xxx"));
    label.SetWordWrap(true);
    EXPECT_EQ(label.size.y, 20);
    label.FitHeightToText();
    EXPECT_EQ(label.size.y, 39);
    label.SetText(String("a"));
    EXPECT_EQ(label.size.y, 39);
}

// Texts of short and long words, blanks, line feeds, colour forms and wide glyphs in boxes of many
// widths: each line as drawn stays inside the box, the box has as many lines as are drawn, and every
// character is still shown.
TEST(LabelWrap, EveryLineStaysInsideTheBox)
{
    std::mt19937 random(2024);
    const std::u32string pieces[] = { U"a", U"c", U"M", U"W", U"i", U"|", U" ", U" ", U"\n", U"\x08r", U"\x0F\n \x41",
        U"\x01", U"\uE008", U"aaaaaaaaaaaaaaaaaaaaaaaa", U"W\x08wWWWWWWWWWW" };
    for (int round = 0; round < 3000; ++round)
    {
        String text;
        const int count = int(random() % 30);
        for (int i = 0; i < count; ++i)
            text += String(pieces[random() % std::size(pieces)]);
        const int width = 8 + int(random() % 120), room = width - 8;
        ui::Label label(ui::Point(0, 0), ui::Point(width, -1), text);
        label.SetWordWrap(true);
        const String &wrapped = label.GetWrappedText();
        if (text.empty())
            continue;
        // The drawn lines: split at the line feeds drawing sees, which are not those inside a form.
        std::vector<String> drawn(1);
        for (size_t i = 0; i < wrapped.size(); ++i)
        {
            size_t form = 1;
            if (wrapped[i] == 0x08 && i + 1 < wrapped.size())
                form = 2;
            else if (wrapped[i] == 0x0F && i + 3 < wrapped.size())
                form = 4;
            if (form == 1 && wrapped[i] == '\n')
                drawn.emplace_back();
            else
                drawn.back() += wrapped.substr(i, form);
            i += form - 1;
        }
        EXPECT_EQ(label.size.y, 12 * int(drawn.size()) + 3) << text.ToUtf8() << " in " << width;
        for (String line : drawn)
        {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            // One character wider than the room is all a line may hold beyond it; a line may start with
            // a blank that the wrap did not count.
            if (line.empty())
                continue;
            const size_t firstUnit = line[0] == 0x08 ? 2 : line[0] == 0x0F ? 4 : 1;
            if (line.size() > firstUnit)
            {
                EXPECT_LT(Graphics::TextWidth(line), room + (line[0] == ' ' ? 5 : 0))
                    << text.ToUtf8() << " in " << width;
            }
        }
        String shown, kept;
        for (char32_t ch : wrapped)
            if (ch != '\n' && ch != ' ')
                shown.push_back(ch);
        for (char32_t ch : text)
            if (ch != '\n' && ch != ' ')
                kept.push_back(ch);
        EXPECT_EQ(shown, kept) << text.ToUtf8() << " in " << width;
    }
}

class LabelTest : public uitest::Fixture
{
protected:
    ui::Window window { ui::Point(0, 0), ui::Point(629, 424) };
    ui::Label *label = nullptr;
    void SetUp() override
    {
        Fixture::SetUp();
        ui::InstallPlatformHooks({});
        ui::CopyToClipboard("");
        window.MakeCurrent();
        engine.Tick();
    }
    // A label at (20, 30) whose text starts at its top-left corner plus the paddings: (24, 33).
    PeekLabel *Make(const char *text, int width = 200, bool wrap = false)
    {
        auto *made = new PeekLabel(ui::Point(20, 30), ui::Point(width, 40), String(text));
        made->style.horizontalAlign = 0;
        made->style.verticalAlign = 0;
        made->SetWordWrap(wrap);
        window.AddComponent(made);
        label = made;
        return made;
    }
    // Surface points given relative to the text's origin.
    void Press(int x, int y, int button = 1)
    {
        engine.FeedMouseMove(24 + x, 33 + y);
        engine.FeedMouseDown(24 + x, 33 + y, button);
    }
    void Drag(int x, int y) { engine.FeedMouseMove(24 + x, 33 + y); }
    void Release(int x, int y, int button = 1) { engine.FeedMouseUp(24 + x, 33 + y, button); }
    void Ctrl(int key, bool repeat = false) { engine.FeedKeyPress(key, 0, repeat, false, true, false); }
    // The highlight box; glyph cells drawn over it leave it a shade below pure white.
    bool White(int x, int y) const
    {
        const uint32_t c = At(x, y);
        return (c >> 16 & 0xFF) > 0xF0 && (c >> 8 & 0xFF) > 0xF0 && (c & 0xFF) > 0xF0;
    }
};

TEST_F(LabelTest, APressFindsTheCharacterWhoseLeftHalfReachesThePoint)
{
    struct Case
    {
        const char *text;
        bool wrap;
        int x, y, index;
    } cases[] = {
        // The colour code 0x08 'y' takes two indices and no width.
        { "ac\x08yxz", false, 0, 2, 0 },
        { "ac\x08yxz", false, 3, 2, 1 },
        { "ac\x08yxz", false, 8, 2, 4 },
        { "ac\x08yxz", false, 13, 2, 5 },
        { "ac\x08yxz", false, 200, 2, 6 },
        { "ac\x0F\x01\x02\x03x", false, 8, 2, 6 },
        // Wrapped to "aaa\nccc": right of the first line is the start of the second.
        { "aaa ccc", true, 200, 2, 4 },
        { "aaa ccc", true, 0, 14, 4 },
        { "aaa ccc", true, 7, 14, 5 },
        { "aaa ccc", true, 0, 100, 7 },
        // Wrapped to "aaaaa\naaaaa" by a line feed the text has not: the indices stay the text's.
        { "aaaaaaaaaa", true, 200, 2, 5 },
        { "aaaaaaaaaa", true, 0, 14, 5 },
        { "aaaaaaaaaa", true, 7, 14, 6 },
        { "aaaaaaaaaa", true, 0, 100, 10 },
    };
    for (const Case &c : cases)
    {
        Make(c.text, c.wrap ? 38 : 200, c.wrap);
        // Straight to the label: some points lie outside it.
        label->OnMousePressInside(4 + c.x, 3 + c.y, 1);
        label->OnMouseUp(0, 0, 1);
        EXPECT_EQ(label->SelectionLow(), c.index) << c.text << " at " << c.x << "," << c.y;
        EXPECT_FALSE(label->HasSelectedText());
        window.RemoveComponent(0);
        engine.Tick();
    }
}

TEST_F(LabelTest, ADragSelectsAndTheSelectionIsDrawnInverted)
{
    Make("ac\x08yxz");
    Press(8, 2);  // index 4, after the colour code, at x 10
    Drag(200, 2);
    Release(200, 2);
    Drag(3, 2);  // after the release the selection stays
    EXPECT_TRUE(label->HasSelectedText());
    EXPECT_EQ(label->SelectionLow(), 4);
    EXPECT_EQ(label->SelectionHigh(), 6);
    engine.Draw();
    // One opaque white box from x 10 to 20 of the text, a row above it to a row below the glyphs.
    EXPECT_TRUE(White(24 + 10, 33 - 1));
    EXPECT_TRUE(White(24 + 19, 33 + 8));
    EXPECT_FALSE(White(24 + 9, 33 - 1));
    EXPECT_FALSE(White(24 + 20, 33 - 1));
    EXPECT_FALSE(White(24 + 10, 33 - 2));
    EXPECT_FALSE(White(24 + 10, 33 + 9));
}

TEST_F(LabelTest, ASelectionOverSeveralLinesFillsEachLine)
{
    Make("aaa ccc xxx", 38, true);  // "aaa\nccc\nxxx", 15 pixels wide
    Press(5, 2);                    // index 1
    Drag(5, 26);                    // index 9, on the third line
    Release(5, 26);
    engine.Draw();
    struct Point
    {
        int x, y;
        bool white;
    } points[] = {
        { 4, -1, false }, { 5, -1, true }, { 14, -1, true }, { 15, -1, false },  // the first line from 5
        { 0, 11, true }, { 14, 11, true },                                       // the whole second
        { 0, 23, true }, { 4, 23, true }, { 5, 23, false },                      // the third up to 5
    };
    for (const Point &p : points)
        EXPECT_EQ(White(24 + p.x, 33 + p.y), p.white) << p.x << "," << p.y;
}

// The break a long word gets is the wrapped text's alone: the highlight follows the lines, the copy
// holds the characters and no line feed.
TEST_F(LabelTest, ASelectionOverABrokenWordCopiesItsCharacters)
{
    Make("abcdefghij", 36, true);  // 28 pixels: "abcde\nfghij"
    ASSERT_EQ(label->GetWrappedText(), String("abcde\nfghij"));
    Press(0, 2);
    Drag(9, 14);  // between 'g' and 'h'
    Release(9, 14);
    EXPECT_EQ(label->SelectionLow(), 0);
    EXPECT_EQ(label->SelectionHigh(), 7);
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "abcdefg");
    engine.Draw();
    int x = 0, y = 0;
    Graphics::PositionAtCharIndex(String("fghij"), 2, x, y);
    // The box's bottom rows: the first line's up to its end, the second's up to the selection's.
    EXPECT_TRUE(White(24, 33 + 8));
    EXPECT_TRUE(White(24 + 26, 33 + 8));
    EXPECT_TRUE(White(24, 33 + 20));
    EXPECT_TRUE(White(24 + x - 1, 33 + 20));
    EXPECT_FALSE(White(24 + x, 33 + 20));
    label->SelectAllText();
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "abcdefghij");
}

TEST_F(LabelTest, CopyingTakesTheSelectionOrTheWholeTextWithoutColourCodes)
{
    Make("\x08rred \x0F\x01\x02\x03xyz\xE9");
    Press(0, 2);  // gives the label the focus
    Release(0, 2);
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "red xyz\xC3\xA9");
    ui::CopyToClipboard("");
    Press(0, 2);
    Release(0, 2);
    label->SelectAllText();
    EXPECT_EQ(label->SelectionHigh(), 14);
    Ctrl('c', true);  // a repeat does nothing
    EXPECT_EQ(ui::PasteFromClipboard(), "");
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "red xyz\xC3\xA9");

    // From the start to just after "red" ('r', 'e', 'd' are 4, 5 and 6 wide): index 5, since the code
    // before it counts two characters; the copy leaves the code out.
    Press(0, 2);
    Drag(17, 2);
    Release(17, 2);
    EXPECT_EQ(label->SelectionHigh(), 5);
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "red");

    // Ctrl+A selects everything; a repeat of it does nothing.
    label->ResetSelection();
    Ctrl('a', true);
    EXPECT_FALSE(label->HasSelectedText());
    Ctrl('a');
    EXPECT_EQ(label->SelectionLow(), 0);
    EXPECT_EQ(label->SelectionHigh(), 14);
    engine.FeedKeyPress('c', 0, false, false, false, false);  // without Ctrl: nothing
    EXPECT_EQ(ui::PasteFromClipboard(), "red");

    // An empty text copies nothing; nor does one that UTF-8 cannot hold, and the key press survives it.
    label->SetText(String());
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "red");
    label->SetText(String(U"a\U0010FFFF") + String(1, char32_t(0x110000)));
    Ctrl('c');
    EXPECT_EQ(ui::PasteFromClipboard(), "red");
}

TEST_F(LabelTest, TheMenuCopiesWithoutTouchingTheSelection)
{
    Make("aaa ccc");
    Press(3, 2);
    Drag(18, 2);
    Release(18, 2);
    ASSERT_EQ(label->SelectionHigh(), 4);
    Press(30, 2, 3);  // the right button
    Release(30, 2, 3);
    ui::ContextMenu *menu = label->GetContextMenu();
    ASSERT_EQ(engine.GetWindow(), menu);
    EXPECT_EQ(menu->position, ui::Point(24 + 30, 33 + 2));
    ASSERT_EQ(menu->EntryButtons().size(), 1u);
    EXPECT_EQ(menu->EntryButtons()[0]->GetText(), String("Copy"));
    EXPECT_EQ(label->SelectionLow(), 1);
    EXPECT_EQ(label->SelectionHigh(), 4);
    engine.Tick();
    engine.FeedMouseMove(24 + 40, 33 + 8);
    engine.FeedMouseDown(24 + 40, 33 + 8, 1);
    engine.FeedMouseUp(24 + 40, 33 + 8, 1);
    EXPECT_EQ(engine.GetWindow(), &window);
    EXPECT_EQ(ui::PasteFromClipboard(), "aa ");
}

TEST_F(LabelTest, FocusElsewhereDropsTheSelectionAtTheNextTick)
{
    Make("aaa ccc");
    auto *other = new ui::Label(ui::Point(20, 200), ui::Point(100, 16), String("other"));
    window.AddComponent(other);
    Press(3, 2);
    Drag(18, 2);
    Release(18, 2);
    engine.Tick();
    EXPECT_TRUE(label->HasSelectedText());
    engine.FeedMouseDown(30, 205, 1);
    engine.FeedMouseUp(30, 205, 1);
    EXPECT_TRUE(label->HasSelectedText());
    engine.Tick();
    EXPECT_FALSE(label->HasSelectedText());
    engine.Draw();
    EXPECT_FALSE(White(24 + 10, 33 - 1));
}

TEST_F(LabelTest, AShorterTextClampsTheSelection)
{
    Make("aaa ccc");
    label->SelectAllText();
    label->SetText(String("aa"));
    EXPECT_EQ(label->SelectionLow(), 0);
    EXPECT_EQ(label->SelectionHigh(), 2);
    label->SetText(String(""));
    EXPECT_FALSE(label->HasSelectedText());
}

TEST_F(LabelTest, TheDecoratedTextIsHighlightedAtTheSamePixels)
{
    // The bounds are carried over by pixel position: the low one lands after the second code.
    PeekLabel *peek = Make("accx");
    peek->SetDecoratedText(String("\x08ra\x08wccx"));
    Press(3, 2);  // index 1
    Drag(13, 2);  // index 3
    Release(13, 2);
    EXPECT_EQ(peek->HighlightedDecorated(), String("\x08ra\x08w\x01" "cc\x01x"));
    label->ResetSelection();
    EXPECT_EQ(peek->HighlightedDecorated(), String("\x08ra\x08wccx"));
    peek->SetDecoratedText(String());
    peek->SelectAllText();
    EXPECT_EQ(peek->HighlightedDecorated(), String());
}
}
