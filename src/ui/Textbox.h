#pragma once
// The editable text field. It keeps its own text apart and shows it through the label's text: the text
// itself, or one mask glyph per character when masked, so that the cursor, the selection bounds and hit
// indices address both alike. Characters arrive through OnTextInput; keys edit and move the cursor.
// A single-line box never scrolls: what would not fit its width is refused or cut.
#include "ui/Label.h"

namespace ui
{
class Textbox;

class TextboxAction
{
public:
    virtual void OnTextChanged(Textbox *sender);
    virtual ~TextboxAction();
};

class Textbox : public Label
{
public:
    enum InputFilter
    {
        PrintableAscii = 0,
        MultiLineAscii = 1,
        // A minus sign only at index 0 and only once.
        SignedInteger = 2,
        // After each typed or deleted edit, leading zeros go down to one character; pastes keep them.
        DigitsOnly = 3,
    };
    // The glyph a masked box shows for each character.
    static constexpr char32_t MaskCharacter = 0xE00D;

    Textbox(Point position, Point size, String text = String(), String placeholder = String());
    ~Textbox() override;

    // 0 copy, 1 cut, 2 paste.
    void OnMenuItemChosen(int id) override;
    void Draw(Point screenPosition) override;
    void OnMouseMoved(int x, int y, int dx, int dy) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void OnTextInput(String typed) override;
    // The cursor goes to the end; the action is not told.
    void SetText(String newText) override;
    // The box's own text, never the mask.
    String GetText() const override;

    virtual void SetPlaceholder(String newPlaceholder);
    virtual void HandleKey(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual void CutSelectedText();
    virtual void PasteClipboardText();

    // Rebuilds the menu with "Cut" and "Copy" disabled while masked. The display follows at the next
    // change of the text.
    void SetMasked(bool on);
    bool GetMasked() const { return masked; }
    // Neither setter touches the current text. Unknown filters admit what PrintableAscii does.
    void SetInputFilter(int filter) { inputFilter = filter; }
    int GetInputFilter() const { return inputFilter; }
    // -1: unlimited.
    void SetMaxLength(int length) { maxLength = length; }
    int GetMaxLength() const { return maxLength; }
    // Takes ownership; the previous action is deleted. Null allowed.
    void SetTextChangedAction(TextboxAction *newAction);
    // For screens that resize a box.
    void UpdateCursorPosition();
    void FocusAndSelectAll();
    bool IsCharAllowed(char32_t c) const;
    bool IsTextAllowed(const String &candidate) const;

    int GetCursor() const { return cursor; }
    // Relative to the text position.
    Point GetCursorPosition() const { return { cursorX, cursorY }; }

    bool readOnly = false;
    // Draw the frame.
    bool border = true;

private:
    // Sets the label's text to the shown form of the box's text (which also re-wraps and lays out).
    void ShowText();
    void AfterEdit(bool changed);
    // The ending of cutting and pasting: no zero rule, and the action is always told.
    void AfterClipboardEdit();
    // Removes the selected characters and puts the cursor at the lower bound; false, changing nothing,
    // when the bounds lie outside the text.
    bool RemoveSelection();
    // The width typed or pasted text must fit in.
    int Room() const;
    void EraseWordBefore();
    void EraseWordAfter();

    int inputFilter = PrintableAscii;
    int maxLength = -1;
    bool mouseHeld = false;
    bool masked = false;
    int cursor = 0;
    int cursorX = 0;
    int cursorY = 0;
    TextboxAction *action = nullptr;
    // The label's own text holds what is shown.
    String boxText;
    String placeholder;
};
}
