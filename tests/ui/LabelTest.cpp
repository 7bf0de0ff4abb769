#include "UiTest.h"

#include "ui/Clipboard.h"
#include "ui/ContextMenu.h"
#include "ui/Label.h"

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

TEST(LabelWrap, BlanksBeforeAWordBreakAndLongWordsLoseTheOverflowingCharacter)
{
    struct Case
    {
        const char *text;
        int width;
        const char *wrapped;
        int height;
    } cases[] = {
        { "aaa ccc", 38, "aaa\nccc", 27 },            // 'aaa c' fits the 30 pixels, 'aaa cc' does not
        { "aaa ccc", 44, "aaa ccc", 15 },
        { "aaa ccc xxx", 38, "aaa\nccc\nxxx", 39 },
        { "aaaaaaaaaa", 38, "aaaaa\naaaa", 27 },      // the sixth 'a' becomes the break
        { "aa cc", 38, "aa cc", 15 },
        { "\x08yaa cc", 38, "\x08yaa\ncc", 27 },      // the colour code's width counts
        { "aa  cc", 38, "aa \ncc", 27 },              // the second blank breaks
        { "a\nc", 38, "a\nc", 27 },
        { "", 38, "", 15 },
    };
    for (const Case &c : cases)
    {
        ui::Label label(ui::Point(0, 0), ui::Point(c.width, -1), String(c.text));
        label.SetWordWrap(true);
        EXPECT_EQ(label.GetWrappedText(), String(c.wrapped)) << c.text << " in " << c.width;
        EXPECT_EQ(label.GetWrappedText().size(), label.GetText().size());
        EXPECT_EQ(label.size.y, c.height) << c.text << " in " << c.width;
        EXPECT_EQ(label.GetText(), String(c.text));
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
