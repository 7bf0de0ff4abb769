#include "screens/online/BoxedText.h"

#include <algorithm>

#include "graphics/Graphics.h"
#include "ui/Label.h"

namespace
{
// No glyph advances less than a pixel, and a colour form takes at most four code points, so a line of a
// box shows no more than four code points per pixel of its width: the rest of a long text is never
// measured.
String FirstCodePoints(const String &text, int width)
{
    return text.substr(0, size_t(std::max(width, 0)) * 4);
}
}

void SetLineText(ui::Label *label, const String &text)
{
    const int available = label->size.x - label->style.paddingLeft - label->style.paddingRight;
    String line = FirstCodePoints(text.substr(0, text.find('\n')), available);
    size_t low = 0, high = line.size();
    while (low < high)
    {
        size_t middle = (low + high + 1) / 2;
        if (Graphics::TextWidth(line.substr(0, middle)) <= available)
            low = middle;
        else
            high = middle - 1;
    }
    label->SetText(line.substr(0, low));
}

void SetBoxText(ui::Label *label, const String &text)
{
    // A line drawn at y inks rows y - 2 to y + 9; lines are 12 apart from the text's top, which a top
    // aligned label puts paddingTop + 2 below its own.
    const int top = label->style.paddingTop + 2;
    const int lines = label->size.y - top - 10 >= 0 ? (label->size.y - top - 10) / 12 + 1 : 0;
    const int available = label->size.x - label->style.paddingLeft - label->style.paddingRight;
    label->SetText(FirstCodePoints(text, available * lines));
    // The wrapped text can hold line breaks the text has not (a long word broken at the edge): the cut
    // is made at the text's index of the line break ending the last line that fits.
    const String &wrapped = label->GetWrappedText();
    size_t end = String::npos;
    for (size_t from = 0, line = 0; line < size_t(lines); ++line, from = end + 1)
        if ((end = wrapped.find('\n', from)) == String::npos)
            break;
    if (lines == 0)
        label->SetText(String());
    else if (end != String::npos)
        label->SetText(label->GetText().substr(0, size_t(label->TextIndex(int(end)))));
}
