#pragma once
// A text on one line, or word-wrapped to the width over several lines, from which the user selects
// with the mouse (or all of it with Ctrl+A) and copies to the clipboard (Ctrl+C or the menu's "Copy").
// A decorated text (the same characters with colour codes inserted) can be drawn in place of the text.
//
// Indices count every character, colour codes included, and address the text. Wrapping replaces the
// blank before a word that goes on the next line by a line feed; a word wider than the line is broken
// where it would cross the edge by a line feed added to the wrapped text, so indices into the wrapped
// text pass through WrappedIndex and TextIndex.
#include "ui/Colour.h"
#include "ui/Component.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ui
{
class ContextMenu;

// The text as UTF-8 to the clipboard; a text that cannot be encoded (a unit beyond U+10FFFF) is dropped,
// as a failed clipboard call would be.
void CopyTextToClipboard(const String &text);

class Label : public Component
{
public:
    // A height of -1 makes the height follow the number of wrapped lines.
    Label(Point position, Point size, String text = String());
    ~Label() override;

    // Entry 0 ("Copy") copies.
    void OnMenuItemChosen(int id) override;
    // Drops the selection of a label that lost the focus.
    void Tick(float dt) override;
    void Draw(Point screenPosition) override;
    void OnMouseMoved(int x, int y, int dx, int dy) override;
    void OnMouseUp(int x, int y, int button) override;
    // The right button opens the menu; any other starts a selection.
    void OnMousePressInside(int x, int y, int button) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

    // The selection, or the whole text when nothing is selected, without colour codes.
    virtual void CopySelectedText();
    virtual void SetWordWrap(bool on);
    // The selection bounds stay, clamped to the new length.
    virtual void SetText(String newText);
    // Empty switches the decorated display off. Resets the selection.
    virtual void SetDecoratedText(String newText);
    virtual String GetText() const;
    virtual bool HasSelectedText() const;
    virtual void ResetSelection();
    virtual void SelectAllText();
    // Sets the height from the number of wrapped lines once, whatever the auto-height flag.
    virtual void FitHeightToText();

    int SelectionLow() const { return std::min(selectionAnchor, selectionEnd); }
    int SelectionHigh() const { return std::max(selectionAnchor, selectionEnd); }
    // Rebuilds the wrapped text from the text (and the height, with auto height).
    void RewrapText();
    // Clamps the bounds into the text and rebuilds the highlighted strings; after every change of the
    // bounds, the text or the mode.
    void RefreshSelection();

    const String &GetWrappedText() const { return wrappedText; }
    // The index in the wrapped text of the character at a text index (an index at a break added to a
    // long word lies after that break, at the start of the next line), and back: an index at an added
    // break or just after it gives the index of the character that follows it.
    int WrappedIndex(int textIndex) const;
    int TextIndex(int wrappedIndex) const;
    ContextMenu *GetContextMenu() const { return menu.get(); }

    // Set directly by the label's users; its alpha is not used.
    Colour textColour { 255, 255, 255, 255 };

protected:
    // The insertion index of the text for a point relative to the component.
    int CharIndexAt(int x, int y) const;
    // The wrapped text in multi-line mode, else the text.
    const String &ShownText() const { return multiline ? wrappedText : text; }
    // A text index as an index into ShownText.
    int ShownIndex(int textIndex) const { return multiline ? WrappedIndex(textIndex) : textIndex; }

    // Re-wraps (multi-line), refreshes the selection and lays the shown text out.
    void Relayout();

    String highlightedText;
    String wrappedText;
    String highlightedDecoratedText;
    String decoratedText;
    String text;
    // The text indices, ascending, before which the wrapped text has a line feed the text has not.
    std::vector<int> insertedBreaks;
    int selectionAnchor = -1;
    int selectionEnd = -1;
    // Pixel positions and line numbers (from 1) of the lower and upper bound; x is -1 when nothing is
    // highlighted.
    int startX = -1, endX = -1;
    int startY = 0, endY = 0;
    int startLine = 0, endLine = 0;
    bool multiline = false;
    bool dragging = false;
    bool autoHeight;
    std::unique_ptr<ContextMenu> menu;
};
}
