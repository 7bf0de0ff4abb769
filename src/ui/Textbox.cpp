/*
 * Edits a string through keys, typed text, the clipboard and the mouse, and keeps the label's
 * shown text and the cursor's pixel position in step with it. An edit changes boxText and cursor
 * first; then AfterEdit, or AfterClipboardEdit for cut and paste, refreshes the display,
 * recomputes the cursor position and tells the action. The selection belongs to the label and is
 * reset before that refresh. Typed text is refused whole when one character is not allowed, while
 * pasted text is filtered and cut to fit.
 */
#include "ui/Textbox.h"

#include "core/Format.h"
#include "graphics/Graphics.h"
#include "ui/Clipboard.h"
#include "ui/ContextMenu.h"
#include "ui/Keys.h"
#include "ui/Window.h"

#include <algorithm>

namespace ui
{
namespace
{
bool IsSeparator(char32_t c)
{
    return c == ' ' || c == '.' || c == ',' || c == '!' || c == '?' || c == '\n';
}

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

void PutOnClipboard(const String &part)
{
    CopyToClipboard(FilterText(part, false, true, false, false).ToUtf8());
}
}

void TextboxAction::OnTextChanged(Textbox *) {}
TextboxAction::~TextboxAction() = default;

Textbox::Textbox(Point position_, Point size_, String text_, String placeholder_)
    : Label(position_, size_, String()), placeholder(std::move(placeholder_))
{
    // The label was built with an empty text; this call fills boxText and the shown text together.
    // The qualified name makes plain that no override in a derived class runs from a constructor.
    Textbox::SetText(std::move(text_));
    ContextMenu *entries = GetContextMenu();
    entries->RemoveItem(0);
    entries->AddItem({ 1, "Cut", true });
    entries->AddItem({ 0, "Copy", true });
    entries->AddItem({ 2, "Paste", true });
}

Textbox::~Textbox()
{
    delete action;
}

// Neither the input filter nor the maximum length is applied here, so the box can hold more than
// maxLength; the editing methods have to cope with that.
void Textbox::SetText(String newText)
{
    boxText = std::move(newText);
    ShowText();
    cursor = int(boxText.size());
    UpdateCursorPosition();
}

String Textbox::GetText() const
{
    return boxText;
}

void Textbox::SetPlaceholder(String newPlaceholder)
{
    placeholder = std::move(newPlaceholder);
}

void Textbox::SetMasked(bool on)
{
    ContextMenu *entries = GetContextMenu();
    for (int id : { 0, 1, 2 })
        entries->RemoveItem(id);
    entries->AddItem({ 1, "Cut", !on });
    entries->AddItem({ 0, "Copy", !on });
    entries->AddItem({ 2, "Paste", true });
    masked = on;
}

void Textbox::SetTextChangedAction(TextboxAction *newAction)
{
    // Setting the action that is already in place must not delete it, or the box would keep a
    // dangling pointer.
    if (newAction != action)
        delete action;
    action = newAction;
}

void Textbox::UpdateCursorPosition()
{
    // The position is looked up in the shown text, so the label's text has to be up to date before
    // this runs.
    if (cursor == 0)
        cursorX = cursorY = 0;
    else
        Graphics::PositionAtCharIndex(ShownText(), ShownIndex(cursor), cursorX, cursorY);
}

void Textbox::FocusAndSelectAll()
{
    if (Window *window = GetParentWindow())
        window->SetFocus(this);
    SelectAllText();
}

bool Textbox::IsCharAllowed(char32_t c) const
{
    switch (inputFilter)
    {
    case MultiLineAscii: return c == '\n' || (c >= 32 && c <= 126);
    // The minus is judged against the cursor and text as they stand before the insertion: with
    // "-5" in the box, or with the cursor at 1, it is refused.
    case SignedInteger: return IsDigit(c) || (c == '-' && cursor == 0 && (boxText.empty() || boxText[0] != '-'));
    case DigitsOnly: return IsDigit(c);
    default: return c >= 32 && c <= 126;
    }
}

bool Textbox::IsTextAllowed(const String &candidate) const
{
    return std::all_of(candidate.begin(), candidate.end(), [this](char32_t c) { return IsCharAllowed(c); });
}

void Textbox::ShowText()
{
    Label::SetText(masked ? String(boxText.size(), MaskCharacter) : boxText);
}

void Textbox::AfterEdit(bool changed)
{
    cursor = std::min(cursor, int(boxText.size()));
    if (changed)
    {
        if (inputFilter == DigitsOnly)
        {
            // "007" becomes "7" and "000" becomes "0". The cursor is only clamped afterwards:
            // typing 5 behind "0" gives "05" with the cursor at 2, then "5" with the cursor at 1.
            while (boxText.size() > 1 && boxText[0] == '0')
                boxText.erase(0, 1);
            cursor = std::min(cursor, int(boxText.size()));
        }
        ShowText();
    }
    else
        Relayout();
    UpdateCursorPosition();
    // Told last, so that the action finds text, display and cursor in agreement.
    if (changed && action)
        action->OnTextChanged(this);
}

void Textbox::AfterClipboardEdit()
{
    ShowText();
    UpdateCursorPosition();
    if (action)
        action->OnTextChanged(this);
}

// The bounds are half-open: 2 and 4 in "abcdef" remove "cd" and leave the cursor at 2. The
// selection itself stays set until the caller resets it.
bool Textbox::RemoveSelection()
{
    const int low = SelectionLow(), high = SelectionHigh();
    if (low < 0 || high > int(boxText.size()))
        return false;
    boxText.erase(size_t(low), size_t(high - low));
    cursor = low;
    return true;
}

int Textbox::Room() const
{
    return size.x - (style.icon ? 13 : 0) - style.paddingLeft - style.paddingRight;
}

void Textbox::EraseWordBefore()
{
    // The scan starts at the character under the cursor, so a cursor at a word's start removes nothing.
    int i = std::min(cursor, int(boxText.size()) - 1);
    while (i >= 0 && IsSeparator(boxText[i]))
        --i;
    // With the cursor at the end of "one two", the scan stops at the space, begin is 4 and "one "
    // remains. If only separators precede the cursor, begin stays 0 and all of them go.
    int begin = 0;
    if (i >= 0)
    {
        while (i >= 0 && !IsSeparator(boxText[i]))
            --i;
        begin = i + 1;
    }
    if (begin < cursor)
    {
        boxText.erase(size_t(begin), size_t(cursor - begin));
        cursor = begin;
    }
}

// Skips separators first and then one word, so with the cursor at 3 in "one two" the whole " two"
// goes. The cursor stays where it is, since only text behind it is removed.
void Textbox::EraseWordAfter()
{
    const int length = int(boxText.size());
    int end = cursor;
    while (end < length && IsSeparator(boxText[end]))
        ++end;
    while (end < length && !IsSeparator(boxText[end]))
        ++end;
    boxText.erase(size_t(cursor), size_t(end - cursor));
}

void Textbox::HandleKey(int key, int, bool repeat, bool, bool ctrl, bool)
{
    // The four shortcuts return here; a refused one only refreshes the layout. Other keys fall
    // through with ctrl still set, which is how Backspace and Delete come to erase whole words.
    if (ctrl)
    {
        switch (key)
        {
        case 'c':
            if (!masked && !repeat)
                CopySelectedText();
            else
                AfterEdit(false);
            return;
        case 'v':
            if (!readOnly)
                PasteClipboardText();
            else
                AfterEdit(false);
            return;
        case 'x':
            if (masked || repeat || readOnly)
                AfterEdit(false);
            else
                CutSelectedText();
            return;
        case 'a':
            SelectAllText();
            return;
        default:
            break;
        }
    }

    bool changed = false;
    const int length = int(boxText.size());
    switch (key)
    {
    case KeyBackspace:
        if (readOnly)
            break;
        if (HasSelectedText())
            changed = RemoveSelection();
        else if (cursor > 0 && length > 0)
        {
            if (ctrl)
                EraseWordBefore();
            else
                boxText.erase(size_t(--cursor), 1);
            // Compared by length because erasing a word may remove nothing, and the action should
            // hear only of real changes.
            changed = int(boxText.size()) != length;
        }
        ResetSelection();
        break;
    case KeyReturn:
        // Takes the route of typed text, so only the MultiLineAscii filter lets the line break in.
        // OnTextInput does its own AfterEdit; changed stays false here, so the action is not told
        // twice.
        OnTextInput(String(1, U'\n'));
        break;
    case KeyDelete:
        if (readOnly)
            break;
        if (HasSelectedText())
            changed = RemoveSelection();
        else if (cursor < length)
        {
            if (ctrl)
                EraseWordAfter();
            else
                boxText.erase(size_t(cursor), 1);
            changed = int(boxText.size()) != length;
        }
        ResetSelection();
        break;
    case KeyHome:
        cursor = 0;
        ResetSelection();
        break;
    case KeyEnd:
        cursor = length;
        ResetSelection();
        break;
    case KeyRight:
        if (cursor < length)
            ++cursor;
        ResetSelection();
        break;
    case KeyLeft:
        if (cursor > 0)
            --cursor;
        ResetSelection();
        break;
    default:
        break;
    }
    AfterEdit(changed);
}

void Textbox::OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    HandleKey(key, scan, repeat, shift, ctrl, alt);
}

void Textbox::OnTextInput(String typed)
{
    if (!IsTextAllowed(typed) || readOnly)
        return;
    // The selection goes before the limits are checked, so the room it frees counts for the new
    // text.
    if (HasSelectedText() && !RemoveSelection())
        return;
    if (maxLength == -1 || int(boxText.size()) < maxLength)
    {
        // Several characters can arrive at once; the limit holds for all of them.
        if (maxLength != -1)
            typed.resize(std::min(typed.size(), size_t(maxLength) - boxText.size()));
        if (multiline || Graphics::TextWidth(boxText + typed) <= Room())
        {
            boxText.insert(size_t(cursor), typed);
            cursor += int(typed.size());
        }
    }
    ResetSelection();
    // Counts as a change even when the length or width kept the characters out, which also covers
    // a selection removed above.
    AfterEdit(true);
}

// Without a selection the whole text is cut. Bad selection bounds are caught before the clipboard
// is written, so its content survives.
void Textbox::CutSelectedText()
{
    if (readOnly)
        return;
    if (HasSelectedText())
    {
        const int low = SelectionLow(), high = SelectionHigh();
        if (low < 0 || high > int(boxText.size()))
            return;
        PutOnClipboard(boxText.substr(size_t(low), size_t(high - low)));
        RemoveSelection();
    }
    else if (!boxText.empty())
    {
        PutOnClipboard(boxText);
        boxText.clear();
        cursor = 0;
    }
    ResetSelection();
    AfterClipboardEdit();
}

void Textbox::PasteClipboardText()
{
    if (readOnly)
        return;
    const bool digits = inputFilter == SignedInteger || inputFilter == DigitsOnly;
    // Lenient decoding: a byte that starts no well-formed sequence stands for itself and is filtered.
    String pasted = FilterText(PasteFromClipboard().FromUtf8(true), true, true, inputFilter != MultiLineAscii, digits);
    if (HasSelectedText() && !RemoveSelection())
        return;
    // The text may already exceed the limit: with a limit of 5 and 8 characters, max gives 0,
    // where -3 converted to size_t would be huge and let everything through.
    if (maxLength != -1)
        pasted.resize(std::min(pasted.size(), size_t(std::max(0, maxLength - int(boxText.size())))));
    if (!multiline && Graphics::TextWidth(boxText + pasted) > Room())
    {
        // Keeps the part that fits the remaining width. That width can be negative when the
        // present text is already too wide, so the index is clamped before it becomes a size.
        const int fits = Graphics::CharIndexAtPosition(pasted, Room() - Graphics::TextWidth(boxText), 0);
        pasted.resize(size_t(std::clamp(fits, 0, int(pasted.size()))));
    }
    boxText.insert(size_t(cursor), pasted);
    cursor += int(pasted.size());
    ResetSelection();
    AfterClipboardEdit();
}

void Textbox::OnMenuItemChosen(int id)
{
    switch (id)
    {
    case 0: CopySelectedText(); break;
    case 1: CutSelectedText(); break;
    case 2: PasteClipboardText(); break;
    default: break;
    }
}

void Textbox::OnMousePressInside(int x, int y, int button)
{
    // Button 3 neither moves the cursor nor starts a drag here; the label gets the press in either
    // case.
    if (button != 3)
    {
        mouseHeld = true;
        cursor = std::clamp(CharIndexAt(x, y), 0, int(boxText.size()));
        UpdateCursorPosition();
    }
    Label::OnMousePressInside(x, y, button);
}

void Textbox::OnMouseMoved(int x, int y, int dx, int dy)
{
    // While the button is held the cursor follows the pointer, which may leave the box, hence the
    // clamp.
    if (mouseHeld)
    {
        cursor = std::clamp(CharIndexAt(x, y), 0, int(boxText.size()));
        UpdateCursorPosition();
    }
    Label::OnMouseMoved(x, y, dx, dy);
}

void Textbox::OnMouseUp(int x, int y, int button)
{
    mouseHeld = false;
    Label::OnMouseUp(x, y, button);
}

void Textbox::Draw(Point p)
{
    Label::Draw(p);
    Graphics *g = Surface();
    if (IsFocused())
    {
        if (border)
            g->DrawRect(p.x, p.y, size.x, size.y, 255, 255, 255, 255);
        const int x = p.x + textPosition.x + cursorX, y = p.y + textPosition.y + cursorY;
        g->DrawLine(x, y - 2, x, y + 9, 255, 255, 255, 255);
    }
    else
    {
        // Tests the label's shown text, and only without focus, so the placeholder vanishes as
        // soon as the box is focused, even while it is empty.
        if (text.empty())
            g->DrawText(p.x + textPosition.x, p.y + textPosition.y, placeholder, textColour.red, textColour.green,
                textColour.blue, 170);
        if (border)
            g->DrawRect(p.x, p.y, size.x, size.y, 160, 160, 160, 255);
    }
    if (style.icon)
        g->DrawIcon(p.x + iconPosition.x, p.y + iconPosition.y, style.icon, 255, false);
}
}
