#include "ui/Label.h"

#include "core/Format.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/Clipboard.h"
#include "ui/ContextMenu.h"

#include <algorithm>

namespace ui
{
void CopyTextToClipboard(const String &text)
{
    ByteString encoded;
    try
    {
        encoded = text.ToUtf8();
    }
    catch (const std::exception &)
    {
        return;
    }
    CopyToClipboard(encoded);
}

Label::Label(Point position_, Point size_, String text_)
    : Component(position_, size_), text(std::move(text_)), autoHeight(size_.y == -1),
      menu(std::make_unique<ContextMenu>(this))
{
    menu->AddItem(ContextMenuEntry(0, String("Copy"), true));
}

Label::~Label() = default;

void Label::SetText(String newText)
{
    text = std::move(newText);
    Relayout();
}

void Label::SetWordWrap(bool on)
{
    multiline = on;
    Relayout();
}

void Label::Relayout()
{
    if (multiline)
    {
        RewrapText();
        RefreshSelection();
        LayoutText(wrappedText);
    }
    else
    {
        RefreshSelection();
        LayoutText(text);
    }
}

void Label::SetDecoratedText(String newText)
{
    ResetSelection();
    decoratedText = newText;
    highlightedDecoratedText = std::move(newText);
}

String Label::GetText() const
{
    return text;
}

bool Label::HasSelectedText() const
{
    return selectionAnchor != -1 && selectionEnd != -1 && selectionAnchor != selectionEnd;
}

void Label::ResetSelection()
{
    dragging = false;
    selectionAnchor = -1;
    selectionEnd = -1;
    RefreshSelection();
}

void Label::SelectAllText()
{
    selectionAnchor = 0;
    selectionEnd = int(text.size());
    RefreshSelection();
}

void Label::FitHeightToText()
{
    const bool wasAuto = autoHeight;
    autoHeight = true;
    RewrapText();
    autoHeight = wasAuto;
}

void Label::RewrapText()
{
    insertedBreaks.clear();
    if (text.empty())
    {
        wrappedText.clear();
        if (autoHeight)
            size.y = 15;
        return;
    }
    String w = text;
    const int available = size.x - style.paddingLeft - style.paddingRight;
    const int spaceWidth = Graphics::CharWidth(' ');
    // Line width up to the last space, width of the word since, the previous character, the space
    // before the current word (the break point), where the current line starts.
    int lineWidth = 0, wordWidth = 0;
    char32_t previous = 0;
    int breakPoint = -1;
    int lineStart = 0;
    int lines = 1;
    // A new line that starts with the unit at k, by a line feed added before it: a word wider than the
    // line is broken where it would cross the edge rather than drawn across it.
    auto breakBefore = [&](int k, int unitWidth) {
        insertedBreaks.push_back(k);
        ++lines;
        lineStart = k;
        lineWidth = 0;
        wordWidth = unitWidth;
    };
    // What lies past a code point 0 is never drawn, so it takes no lines either.
    const int length = int(font::TextLength(w));
    for (int k = 0; k < length; ++k)
    {
        const char32_t ch = w[k];
        if (ch == '\n')
        {
            // A space before the line feed is no break point for the next line: a line feed there would
            // leave the word it was taken for where it is.
            ++lines;
            lineWidth = wordWidth = 0;
            breakPoint = -1;
            lineStart = k + 1;
            previous = ch;
            continue;
        }
        if (ch == ' ')
        {
            lineWidth += wordWidth + spaceWidth;
            wordWidth = 0;
            const bool afterSpace = previous == ' ';
            previous = ch;
            // Only a run of blanks is measured: one that reaches the edge makes the blank before it the
            // break.
            if (!afterSpace)
                continue;
            breakPoint = k - 1;
            if (lineWidth < available)
                continue;
            w[breakPoint] = '\n';
            ++lines;
            lineStart = k;
            lineWidth = 0;
            breakPoint = -1;
            continue;
        }
        // A colour form is one unit, as drawing reads it: never split, and the letter or values in it (a
        // space, a line feed) are never taken for a break. Its code points still count their widths, so a
        // line with colour codes wraps where it always did.
        int unit = 1;
        if (ch == 0x08 && k + 1 < length)
            unit = 2;
        else if (ch == 0x0F && k + 3 < length)
            unit = 4;
        int unitWidth = 0;
        for (int i = k; i < k + unit; ++i)
            unitWidth += Graphics::CharWidth(w[i]);
        wordWidth += unitWidth;
        if (previous == ' ')
            breakPoint = k - 1;
        previous = ch;
        if (lineWidth + wordWidth >= available)
        {
            if (breakPoint >= 0)
            {
                // The word goes on the next line, in place of the space before it.
                w[breakPoint] = '\n';
                ++lines;
                lineStart = breakPoint + 1;
                lineWidth = wordWidth;
                wordWidth = 0;
                breakPoint = -1;
                // What it carries there is already as wide as the line: this unit starts another.
                if (lineWidth >= available && k > lineStart)
                    breakBefore(k, unitWidth);
            }
            else if (k > lineStart)
                breakBefore(k, unitWidth);
            // A unit wider than the whole line has a line of its own.
        }
        k += unit - 1;
    }
    if (autoHeight)
        size.y = 12 * lines + 3;
    if (!insertedBreaks.empty())
    {
        String broken;
        broken.reserve(w.size() + insertedBreaks.size());
        size_t from = 0;
        for (int at : insertedBreaks)
        {
            broken.append(w, from, size_t(at) - from);
            broken.push_back('\n');
            from = size_t(at);
        }
        broken.append(w, from, String::npos);
        w = std::move(broken);
    }
    wrappedText = std::move(w);
}

int Label::WrappedIndex(int textIndex) const
{
    const auto after = std::upper_bound(insertedBreaks.begin(), insertedBreaks.end(), textIndex);
    return textIndex + int(after - insertedBreaks.begin());
}

int Label::TextIndex(int wrappedIndex) const
{
    // The j-th added break lies at insertedBreaks[j] + j in the wrapped text; count those before the index.
    size_t low = 0, high = insertedBreaks.size();
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        if (insertedBreaks[middle] + int(middle) < wrappedIndex)
            low = middle + 1;
        else
            high = middle;
    }
    return wrappedIndex - int(low);
}

void Label::RefreshSelection()
{
    const int length = int(text.size());
    selectionAnchor = std::clamp(selectionAnchor, 0, length);
    selectionEnd = std::clamp(selectionEnd, 0, length);
    const String &base = ShownText();
    if (selectionAnchor == selectionEnd)
    {
        startX = endX = -1;
        highlightedText = base;
    }
    else
    {
        // The wrapped text can lag behind the text until the next wrap; never insert past its end.
        const int low = std::min(ShownIndex(SelectionLow()), int(base.size()));
        const int high = std::min(ShownIndex(SelectionHigh()), int(base.size()));
        startLine = Graphics::PositionAtCharIndex(base, low, startX, startY);
        endLine = Graphics::PositionAtCharIndex(base, high, endX, endY);
        highlightedText = base;
        highlightedText.insert(size_t(high), 1, U'\x01');
        highlightedText.insert(size_t(low), 1, U'\x01');
    }
    if (!highlightedDecoratedText.empty())
    {
        highlightedDecoratedText = decoratedText;
        if (selectionAnchor != selectionEnd)
        {
            // By position rather than index: the decorated text's colour codes take no width.
            const size_t high = size_t(Graphics::CharIndexAtPosition(decoratedText, endX, endY));
            const size_t low = size_t(Graphics::CharIndexAtPosition(decoratedText, startX, startY));
            highlightedDecoratedText.insert(std::min(high, highlightedDecoratedText.size()), 1, U'\x01');
            highlightedDecoratedText.insert(std::min(low, highlightedDecoratedText.size()), 1, U'\x01');
        }
    }
}

int Label::CharIndexAt(int x, int y) const
{
    const int shown = Graphics::CharIndexAtPosition(ShownText(), x - textPosition.x, y - textPosition.y);
    return multiline ? TextIndex(shown) : shown;
}

void Label::CopySelectedText()
{
    if (text.empty())
        return;
    String part = text;
    if (selectionAnchor != selectionEnd)
    {
        const int length = int(text.size());
        const int low = std::clamp(SelectionLow(), 0, length), high = std::clamp(SelectionHigh(), 0, length);
        part = text.substr(size_t(low), size_t(high - low));
    }
    CopyTextToClipboard(FilterText(part, false, true, false, false));
}

void Label::OnMenuItemChosen(int id)
{
    if (id == 0)
        CopySelectedText();
}

void Label::Tick(float)
{
    if (!IsFocused() && (dragging || (selectionAnchor != -1 && selectionEnd != -1)))
        ResetSelection();
}

void Label::OnMouseMoved(int x, int y, int, int)
{
    if (!dragging)
        return;
    selectionEnd = CharIndexAt(x, y);
    RefreshSelection();
}

void Label::OnMouseUp(int, int, int)
{
    dragging = false;
}

void Label::OnMousePressInside(int x, int y, int button)
{
    if (button == 3)
    {
        const Point at = ScreenPosition();
        menu->Show(at.x + x, at.y + y);
        return;
    }
    dragging = true;
    selectionAnchor = selectionEnd = CharIndexAt(x, y);
    RefreshSelection();
}

void Label::OnKeyPress(int key, int, bool repeat, bool, bool ctrl, bool)
{
    if (repeat || !ctrl)
        return;
    if (key == 'c')
        CopySelectedText();
    else if (key == 'a')
        SelectAllText();
}

void Label::Draw(Point screenPosition)
{
    if (!drawn)
    {
        if (multiline)
        {
            LayoutText(wrappedText);
            RewrapText();
            RefreshSelection();
        }
        else
            LayoutText(text);
        drawn = true;
    }
    const bool highlighted = startX != -1 && endX != -1;
    const String &shown = !highlightedDecoratedText.empty() ? highlightedDecoratedText
        : highlighted                                      ? highlightedText
                                                           : ShownText();
    Graphics &g = *Surface();
    const int x = screenPosition.x + textPosition.x, y = screenPosition.y + textPosition.y;
    if (highlighted)
    {
        if (!multiline || endLine - startLine <= 0)
            g.FillRect(x + startX, y + (multiline ? startY : 0) - 1, endX - startX, 10, 255, 255, 255, 255);
        else
        {
            g.FillRect(x + startX, y + startY - 1, textSize.x - startX, 10, 255, 255, 255, 255);
            for (int i = 1; i < endLine - startLine; ++i)
                g.FillRect(x, y + startY - 1 + 12 * i, textSize.x, 10, 255, 255, 255, 255);
            g.FillRect(x, y + endY - 1, endX, 10, 255, 255, 255, 255);
        }
    }
    g.DrawText(x, y, shown, textColour.red, textColour.green, textColour.blue, 255);
}
}
