/*
 * Drives a real ui::Textbox through its key, text, mouse and menu handlers, then checks the text,
 * cursor, clipboard and number of change notifications. The fixture makes a window current for
 * each test, and Box() puts a focused text box in it, wired to an action that counts into the
 * shared field told. Free helpers turn short calls into the events a user would cause. The table
 * test runs many edits in one window, so it resets told and removes the box after each case, and
 * its paste cases fill the clipboard themselves.
 */
#include "core/String.h"
#include "graphics/Graphics.h"
#include "ui/Clipboard.h"
#include "ui/ContextMenu.h"
#include "ui/Textbox.h"
#include "UiTest.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
using ui::Textbox;

// The navigation keys carry the high bit 0x40000000, which keeps them apart from characters sent
// through the same parameter: without it Home would be 0x4A, the letter 'J'.
constexpr int Backspace = 8, Return = 13, Delete = 127;
constexpr int Home = 0x4000004A, End = 0x4000004D, Right = 0x4000004F, Left = 0x40000050;

std::string Narrow(const String &s)
{
    return s.ToUtf8();
}

// Holds a reference, so the counter must outlive the box; told does, because it is a member of the
// fixture.
class CountingAction : public ui::TextboxAction
{
public:
    explicit CountingAction(int &count_) : count(count_) {}
    void OnTextChanged(Textbox *) override { ++count; }

private:
    int &count;
};

void Key(Textbox &box, int key, bool ctrl = false, bool repeat = false)
{
    box.HandleKey(key, 0, repeat, false, ctrl, false);
}

// Sends the whole string in one OnTextInput call, so it counts as one change: "cd" typed into "ab"
// with a limit of 3 gives "abc" and told 1.
void Type(Textbox &box, const char *text)
{
    box.OnTextInput(String(text));
}

// Starts from Home so the result does not depend on where the cursor was. Home must reach index 0
// of the whole text, even from the second line of a wrapped box. An index past the end stops at
// the end.
void CursorTo(Textbox &box, int index)
{
    Key(box, Home);
    for (int i = 0; i < index; ++i)
        Key(box, Right);
}

// Drags the mouse from the start of character low to the start of character high.
void Select(Textbox &box, int low, int high)
{
    int x0, x1, y;
    // Offsets are measured on GetText(), so they match the screen only when the box shows that
    // same text unmasked, with both ends on the first line.
    Graphics::PositionAtCharIndex(String(box.GetText()), low, x0, y);
    Graphics::PositionAtCharIndex(String(box.GetText()), high, x1, y);
    const int ty = box.textPosition.y + 1;
    // The press fixes one end, the move extends the selection and the release ends the drag, so
    // the order matters. The character at high stays out: 1 to 4 in "abcdef" selects "bcd".
    box.OnMousePressInside(box.textPosition.x + x0, ty, 1);
    box.OnMouseMoved(box.textPosition.x + x1, ty, x1 - x0, 0);
    box.OnMouseUp(box.textPosition.x + x1, ty, 1);
}

class TextboxTest : public uitest::Fixture
{
protected:
    ui::Window *window = nullptr;
    int told = 0;

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        window = new ui::Window({ 0, 0 }, { 300, 100 });
        window->MakeCurrent();
        // Gives each test the same clipboard to start from, as text copied by an earlier one could
        // otherwise reach it.
        ui::CopyToClipboard("");
    }
    void TearDown() override
    {
        // The window must stop being current before it is deleted, or the engine could be left
        // with a dangling pointer. The base fixture goes last, the reverse of SetUp.
        window->CloseIfCurrent();
        delete window;
        uitest::Fixture::TearDown();
    }
    // Adds a focused box to the window and returns a reference that is good only while the box
    // stays there. A maxLength of -1 sets no limit.
    Textbox &Box(const char *text, int filter = Textbox::PrintableAscii, int maxLength = -1, ui::Point size = { 200, 16 })
    {
        auto *box = new Textbox({ 10, 10 }, size, String(text));
        box->style.horizontalAlign = 0;
        box->SetInputFilter(filter);
        box->SetMaxLength(maxLength);
        box->SetTextChangedAction(new CountingAction(told));
        window->AddComponent(box);
        window->SetFocus(box);
        // The action is already attached here, and cases that expect told 0 rely on SetText not
        // notifying it. They also rely on the cursor standing at the end of the text afterwards.
        box->SetText(String(text));
        return *box;
    }
};
}

// Every editing path: the text that results, where the cursor ends, and whether the action heard of it.
TEST_F(TextboxTest, EditingTable)
{
    struct Case
    {
        const char *name;
        const char *start;
        int filter;
        int maxLength;
        std::function<void(Textbox &)> edit;
        // Null means the first three characters of start are expected.
        const char *text;
        int cursor;
        // Counts notifications, not differences in the text: a character refused by the length
        // limit still gives 1, while one refused by the filter gives 0.
        int told;
    };
    const char *sepCases[] = { "ab cd", "ab.cd", "ab,cd", "ab!cd", "ab?cd", "ab\ncd" };
    // Filter 1 accepts line feeds, 2 a minus at index 0, and 3 digits only. Leading zeros go when
    // a character is typed, not on paste: "007" stays after Ctrl+V, then typing 1 makes it "71".
    // Some literals are split, as in "\x0e" "d", because a hex escape takes in every hex digit
    // after it and would swallow the d.
    std::vector<Case> cases = {
        { "type at end", "ab", 0, -1, [](Textbox &b) { Type(b, "c"); }, "abc", 3, 1 },
        { "type in the middle", "ac", 0, -1, [](Textbox &b) { CursorTo(b, 1); Type(b, "b"); }, "abc", 2, 1 },
        { "refused character ignores the whole string", "ab", 0, -1, [](Textbox &b) { b.OnTextInput(String { U'x', U'\t' }); }, "ab", 2, 0 },
        { "typing replaces the selection", "abcdef", 0, -1, [](Textbox &b) { Select(b, 1, 4); Type(b, "X"); }, "aXef", 2, 1 },
        { "digits only drops the leading zero", "0", 3, -1, [](Textbox &b) { Type(b, "5"); }, "5", 1, 1 },
        { "digits only then appends", "0", 3, -1, [](Textbox &b) { Type(b, "5"); Type(b, "6"); }, "56", 2, 2 },
        { "digits only refuses letters", "1", 3, -1, [](Textbox &b) { Type(b, "a"); }, "1", 1, 0 },
        { "digits only keeps zeros pasted", "", 3, -1, [](Textbox &b) { ui::CopyToClipboard("007"); Key(b, 'v', true); }, "007", 3, 1 },
        { "digits only: the next typed character drops them", "", 3, -1, [](Textbox &b) { ui::CopyToClipboard("007"); Key(b, 'v', true); Type(b, "1"); }, "71", 2, 2 },
        { "digits only: a pasted line break arrives as a space", "", 3, -1, [](Textbox &b) { ui::CopyToClipboard("12\n3x"); Key(b, 'v', true); }, "12 3", 4, 1 },
        { "signed: minus at index 0", "5", 2, -1, [](Textbox &b) { Key(b, Home); Type(b, "-"); }, "-5", 1, 1 },
        { "signed: minus refused after index 0", "5", 2, -1, [](Textbox &b) { Type(b, "-"); }, "5", 1, 0 },
        { "signed: minus refused twice", "-5", 2, -1, [](Textbox &b) { Key(b, Home); Type(b, "-"); }, "-5", 0, 0 },
        { "signed: paste keeps digits only", "", 2, -1, [](Textbox &b) { ui::CopyToClipboard("-12"); Key(b, 'v', true); }, "12", 2, 1 },
        { "limit admits up to it", "ab", 0, 3, [](Textbox &b) { Type(b, "c"); }, "abc", 3, 1 },
        { "limit refuses beyond but tells", "abc", 0, 3, [](Textbox &b) { Type(b, "d"); }, "abc", 3, 1 },
        { "limit cuts a string typed at once", "ab", 0, 3, [](Textbox &b) { Type(b, "cd"); }, "abc", 3, 1 },
        { "limit cuts a paste", "ab", 0, 3, [](Textbox &b) { ui::CopyToClipboard("xyz"); Key(b, 'v', true); }, "abx", 3, 1 },
        { "limit: paste when full pastes nothing but tells", "abc", 0, 3, [](Textbox &b) { ui::CopyToClipboard("xyz"); Key(b, 'v', true); }, "abc", 3, 1 },
        { "backspace", "abc", 0, -1, [](Textbox &b) { Key(b, Backspace); }, "ab", 2, 1 },
        { "backspace at 0", "abc", 0, -1, [](Textbox &b) { Key(b, Home); Key(b, Backspace); }, "abc", 0, 0 },
        { "backspace removes the selection", "abcdefgh", 0, -1, [](Textbox &b) { Select(b, 2, 5); Key(b, Backspace); }, "abfgh", 2, 1 },
        { "delete removes the selection", "abcdefgh", 0, -1, [](Textbox &b) { Select(b, 2, 5); Key(b, Delete); }, "abfgh", 2, 1 },
        { "delete at the cursor", "abc", 0, -1, [](Textbox &b) { CursorTo(b, 1); Key(b, Delete); }, "ac", 1, 1 },
        { "delete at the end", "abc", 0, -1, [](Textbox &b) { Key(b, Delete); }, "abc", 3, 0 },
        { "ctrl+backspace at the end", "hello world", 0, -1, [](Textbox &b) { Key(b, Backspace, true); }, "hello ", 6, 1 },
        { "ctrl+backspace at a word's start removes nothing", "hello world", 0, -1, [](Textbox &b) { CursorTo(b, 6); Key(b, Backspace, true); }, "hello world", 6, 0 },
        { "ctrl+backspace over separators only", "  ..", 0, -1, [](Textbox &b) { Key(b, Backspace, true); }, "", 0, 1 },
        { "ctrl+backspace: ';' is no separator", "ab;cd", 0, -1, [](Textbox &b) { Key(b, Backspace, true); }, "", 0, 1 },
        { "ctrl+delete from 0", "  hello world", 0, -1, [](Textbox &b) { Key(b, Home); Key(b, Delete, true); }, " world", 0, 1 },
        { "ctrl+delete with only separators after", "ab  .", 0, -1, [](Textbox &b) { CursorTo(b, 2); Key(b, Delete, true); }, "ab", 2, 1 },
        { "home, end, left, right", "abcd", 0, -1, [](Textbox &b) { Key(b, Home); Key(b, Right); Key(b, Right); Key(b, Left); Key(b, End); Key(b, Left); }, "abcd", 3, 0 },
        { "left at 0 and right at the end stay", "ab", 0, -1, [](Textbox &b) { Key(b, Right); Key(b, Home); Key(b, Left); }, "ab", 0, 0 },
        { "return types a line feed only when multi-line ascii", "ab", 1, -1, [](Textbox &b) { Key(b, Return); }, "ab\n", 3, 1 },
        { "return in a plain box", "ab", 0, -1, [](Textbox &b) { Key(b, Return); }, "ab", 2, 0 },
        { "ctrl+a then typing replaces all", "abc", 0, -1, [](Textbox &b) { Key(b, 'a', true); Type(b, "z"); }, "z", 1, 1 },
        { "cut without a selection takes everything", "abc", 0, -1, [](Textbox &b) { Key(b, 'x', true); }, "", 0, 1 },
        { "cut the selection", "abcdef", 0, -1, [](Textbox &b) { Select(b, 1, 3); Key(b, 'x', true); }, "adef", 1, 1 },
        { "cut repeat does nothing", "abc", 0, -1, [](Textbox &b) { Key(b, 'x', true, true); }, "abc", 3, 0 },
        { "paste over the selection", "abcdef", 0, -1, [](Textbox &b) { ui::CopyToClipboard("XY"); Select(b, 1, 5); Key(b, 'v', true); }, "aXYf", 3, 1 },
        { "paste turns line breaks into spaces and drops colour codes", "", 0, -1, [](Textbox &b) { ui::CopyToClipboard("a\nb\x08rc\x0e" "d"); Key(b, 'v', true); }, "a bcd", 5, 1 },
        { "paste keeps line breaks for multi-line ascii", "", 1, -1, [](Textbox &b) { ui::CopyToClipboard("a\nb"); Key(b, 'v', true); }, "a\nb", 3, 1 },
        { "invalid UTF-8 on the clipboard still pastes", "", 0, -1, [](Textbox &b) { ui::CopyToClipboard(ByteString("a\xff" "b\xc3(c\xe2\x82")); Key(b, 'v', true); }, "ab(c", 4, 1 },
        { "menu Cut (1)", "abc", 0, -1, [](Textbox &b) { b.OnMenuItemChosen(1); }, "", 0, 1 },
        { "menu Copy (0) changes nothing", "abc", 0, -1, [](Textbox &b) { b.OnMenuItemChosen(0); }, "abc", 3, 0 },
        { "menu Paste (2)", "abc", 0, -1, [](Textbox &b) { ui::CopyToClipboard("d"); b.OnMenuItemChosen(2); }, "abcd", 4, 1 },
    };
    // Each string has its separator at index 2, so removing "cd" leaves three characters and the
    // cursor at 3. Filter 1 is needed for the entry with a line feed.
    for (const char *s : sepCases)
        cases.push_back({ "ctrl+backspace stops at a separator", s, 1, -1, [](Textbox &b) { Key(b, Backspace, true); }, nullptr, 3, 1 });

    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " [" + c.start + "]");
        told = 0;
        Textbox &box = Box(c.start, c.filter, c.maxLength);
        c.edit(box);
        const std::string expected = c.text ? c.text : std::string(c.start).substr(0, 3);
        EXPECT_EQ(Narrow(box.GetText()), expected);
        EXPECT_EQ(box.GetCursor(), c.cursor);
        EXPECT_EQ(told, c.told);
        // The box just added is the last component. Removing it keeps the next case's box from
        // sharing the window with old ones.
        window->RemoveComponent(window->ComponentCount() - 1);
    }
}

TEST_F(TextboxTest, ClipboardFromKeysAndMenu)
{
    Textbox &box = Box("hello \x08rworld");
    // With nothing selected, copy takes the whole text, and the colour code \x08r is left out of
    // the clipboard.
    Key(box, 'c', true);
    EXPECT_EQ(ui::PasteFromClipboard(), "hello world");
    Select(box, 1, 4);
    Key(box, 'c', true);
    EXPECT_EQ(ui::PasteFromClipboard(), "ell");
    ui::CopyToClipboard("unchanged");
    Key(box, 'c', true, true);
    EXPECT_EQ(ui::PasteFromClipboard(), "unchanged");
    Select(box, 0, 2);
    box.OnMenuItemChosen(1);
    EXPECT_EQ(ui::PasteFromClipboard(), "he");
    // The cut takes only "he"; the colour code further on stays in the stored text.
    EXPECT_EQ(Narrow(box.GetText()), "llo \x08rworld");
}

TEST_F(TextboxTest, MaskedBoxShowsMaskGlyphsAndRefusesCopyAndCut)
{
    Textbox &box = Box("");
    box.SetMasked(true);
    Type(box, "pw");
    EXPECT_EQ(Narrow(box.GetText()), "pw");
    // The qualified call bypasses Textbox::GetText, which returns the real text, to read what the
    // label shows.
    EXPECT_EQ(box.ui::Label::GetText(), String(2, Textbox::MaskCharacter));
    ui::CopyToClipboard("before");
    // Selects everything first, so the refusals below cannot be put down to a missing selection.
    Key(box, 'a', true);
    Key(box, 'c', true);
    Key(box, 'x', true);
    EXPECT_EQ(ui::PasteFromClipboard(), "before");
    EXPECT_EQ(Narrow(box.GetText()), "pw");
    // Paste stays possible.
    Key(box, End);
    // End has dropped the selection made by Ctrl+A; with it, the paste would replace "pw" instead
    // of following it.
    Key(box, 'v', true);
    EXPECT_EQ(Narrow(box.GetText()), "pwbefore");
    EXPECT_EQ(box.ui::Label::GetText(), String(8, Textbox::MaskCharacter));
}

TEST_F(TextboxTest, ReadOnlyRefusesEveryEdit)
{
    Textbox &box = Box("abc");
    box.readOnly = true;
    // Serves twice: as text a paste would insert, and as a marker that a refused cut must not
    // overwrite.
    ui::CopyToClipboard("z");
    Type(box, "d");
    Key(box, Backspace);
    Key(box, Delete, true);
    Key(box, 'v', true);
    Key(box, 'x', true);
    box.OnMenuItemChosen(1);
    box.OnMenuItemChosen(2);
    EXPECT_EQ(Narrow(box.GetText()), "abc");
    EXPECT_EQ(told, 0);
    EXPECT_EQ(ui::PasteFromClipboard(), "z");
}

// A single-line box never scrolls: it refuses a character that would overflow it and cuts a paste to
// what fits; a multi-line box takes both.
TEST_F(TextboxTest, WidthLimitsSingleLineOnly)
{
    // The paddings take 4 on each side; the room fits exactly five characters.
    const String typed("mmmmm");
    const int room = Graphics::TextWidth(typed);
    Textbox &narrow = Box("", 0, -1, { room + 8, 16 });
    narrow.OnTextInput(typed);
    EXPECT_EQ(narrow.GetText(), typed);
    Type(narrow, "m");
    EXPECT_EQ(narrow.GetText(), typed);
    window->RemoveComponent(window->ComponentCount() - 1);

    Textbox &pasteBox = Box("", 0, -1, { room + 8, 16 });
    // Ten characters are offered and five fit, so the paste must keep the first five rather than
    // be refused whole.
    ui::CopyToClipboard(ByteString(typed.size() + 5, 'm'));
    Key(pasteBox, 'v', true);
    EXPECT_EQ(pasteBox.GetText(), typed);
    window->RemoveComponent(window->ComponentCount() - 1);

    Textbox &wide = Box("", 0, -1, { room + 8, 40 });
    wide.SetWordWrap(true);
    wide.OnTextInput(typed);
    Type(wide, "m");
    EXPECT_EQ(wide.GetText(), typed + String("m"));
}

// A word wider than a multi-line box is broken at the edge by a line feed only the shown text has: the
// cursor is drawn at its character's place and a press finds the character it lands on.
TEST_F(TextboxTest, CursorInAWordBrokenAtTheEdge)
{
    Textbox &box = Box("", Textbox::MultiLineAscii, -1, { 36, 40 });  // 28 pixels: "abcde" fits
    box.SetWordWrap(true);
    Type(box, "abcdefghij");
    // Stops the test on failure, since the positions below assume this break. The wrapped text has
    // 11 characters and the real text 10, so indexes after the break differ by one.
    ASSERT_EQ(box.GetWrappedText(), String("abcde\nfghij"));
    struct Case
    {
        int cursor;
        const char *before;  // the characters before the cursor on its line
        // Lines are 12 pixels apart. Cursor 5 sits exactly at the break and belongs to the start
        // of the second line, not the end of the first.
        int y;
    } cases[] = { { 10, "fghij", 12 }, { 6, "f", 12 }, { 5, "", 12 }, { 4, "abcd", 0 }, { 0, "", 0 } };
    for (const Case &c : cases)
    {
        CursorTo(box, c.cursor);
        EXPECT_EQ(box.GetCursor(), c.cursor);
        // The cursor stands one pixel right of the text before it, but at 0 when its line has none
        // before it.
        const int x = c.before[0] ? Graphics::TextWidth(String(c.before)) + 1 : 0;
        EXPECT_EQ(box.GetCursorPosition(), ui::Point(x, c.y)) << c.cursor;
    }
    // On the second line, right of 'f': index 6 of the text.
    box.OnMousePressInside(box.textPosition.x + Graphics::TextWidth(String("f")) + 1, box.textPosition.y + 13, 1);
    box.OnMouseUp(0, 0, 1);
    EXPECT_EQ(box.GetCursor(), 6);
    // Index 6 must count in the real text. Taken from the wrapped text, the place after 'f' would
    // be 7 and X would land after 'g'.
    Type(box, "X");
    EXPECT_EQ(Narrow(box.GetText()), "abcdefXghij");
    Key(box, Backspace);
    EXPECT_EQ(Narrow(box.GetText()), "abcdefghij");
    EXPECT_EQ(box.GetCursorPosition(), ui::Point(Graphics::TextWidth(String("f")) + 1, 12));
}

TEST_F(TextboxTest, MenuEntriesAndRightClick)
{
    Textbox &box = Box("abc");
    auto entries = [&box] {
        std::vector<std::string> out;
        for (const ui::ContextMenuEntry &e : box.GetContextMenu()->Entries())
            out.push_back(std::to_string(e.id) + " " + Narrow(e.text) + (e.enabled ? "" : " off"));
        return out;
    };
    // The display order differs from the ids; OnMenuItemChosen receives the id, so 1 is Cut though
    // it comes first.
    EXPECT_EQ(entries(), (std::vector<std::string> { "1 Cut", "0 Copy", "2 Paste" }));
    box.SetMasked(true);
    EXPECT_EQ(entries(), (std::vector<std::string> { "1 Cut off", "0 Copy off", "2 Paste" }));
    box.SetMasked(false);
    EXPECT_EQ(entries(), (std::vector<std::string> { "1 Cut", "0 Copy", "2 Paste" }));

    CursorTo(box, 1);
    // Button 3 is pressed far right of "abc", where moving the cursor would put it at 3; it must
    // stay at 1.
    box.OnMousePressInside(box.size.x - 2, 5, 3);
    EXPECT_EQ(box.GetCursor(), 1);
    EXPECT_EQ(engine.GetWindow(), static_cast<ui::Window *>(box.GetContextMenu()));
    // Makes the test's window current again before TearDown closes it.
    box.GetContextMenu()->CloseIfCurrent();
}

TEST_F(TextboxTest, PlaceholderOnlyWithoutFocus)
{
    Textbox &box = Box("");
    box.SetPlaceholder("Search");
    // Counts non-black pixels, leaving out 2 at each edge so the border does not count. The 10s
    // are the position Box() gives.
    auto inkInside = [this, &box] {
        surface.Clear();
        engine.Draw();
        int ink = 0;
        for (int y = 10 + 2; y < 10 + box.size.y - 2; ++y)
            for (int x = 10 + 2; x < 10 + box.size.x - 2; ++x)
                ink += At(x, y) != 0;
        return ink;
    };
    // Box() has given the box focus, which would hide the placeholder.
    window->SetFocus(nullptr);
    EXPECT_GT(inkInside(), 0);
    // The counted area is 16 - 4 = 12 rows high, so a cursor one pixel wide adds at most 12.
    window->SetFocus(&box);
    // Only the cursor line is left.
    EXPECT_LE(inkInside(), 12);
}
