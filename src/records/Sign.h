#pragma once
#include <utility>
#include "core/String.h"

// A text placed on the field at a pixel position. The field names are the keys the save format uses.
// The text is a caption, a live readout ("{p}", "{aheat}", "{t}") or a link:
//   "{b|" text "}"                 button (a click sparks the anchor point)
//   "{c:" digits "|" text "}"      online save
//   "{t:" digits "|" text "}"      forum thread
//   "{s:" search "|" text "}"      online search (the search may be empty)
// What a sign shows is read from the field (sim/SignText.h) and its box is measured with the font
// (rendering/SignBox.h); the record needs neither.
struct Sign
{
    enum Justification
    {
        Left = 0,
        Middle = 1,
        Right = 2,
        None = 3,
    };

    int x;
    int y;
    int justification;
    String text;

    Sign(String text_, int x_, int y_, int justification_) :
        x(x_), y(y_), justification(justification_), text(std::move(text_))
    {
    }

    // The index of the "|" that ends a link's target part, or 0 when the text is no link. The kind letter
    // (b, c, t or s) is stored through kind when it is given and the text is a link.
    static int ParseLinkSyntax(const String &text, char32_t *kind = nullptr);
};
