/*
 * Copies the button's caption on a press and shows the result through colours and an optional
 * label. The pointer handlers run the Button behaviour first and then recolour the label, which
 * may be null.
 */
#include "ui/CopyTextButton.h"

#include "ui/Label.h"

namespace ui
{
CopyTextButton::CopyTextButton(Point position_, Point size_, String text_, Label *target_)
    : Button(position_, size_, std::move(text_)), target(target_)
{
    style.horizontalAlign = 1;
    style.verticalAlign = 1;
    style.textNormal = Colour(150, 150, 150, 255);
    style.textActive = Colour(230, 255, 230, 255);
    style.borderActive = Colour(230, 255, 230, 255);
    style.backgroundActive = Colour(0, 0, 0, 255);
}

void CopyTextButton::OnMousePressInside(int x, int y, int button)
{
    Button::OnMousePressInside(x, y, button);
    CopyTextToClipboard(text);
    if (target)
        target->SetText(String("Copied!"));
    // Stays so: the button shows that it has been used.
    const Colour used(180, 230, 180, 255);
    // Only the normal and hover colours change; the active ones keep the values set by the
    // constructor.
    style.textHover = style.textNormal = style.borderHover = style.borderNormal = used;
}

void CopyTextButton::OnMouseEnter(int x, int y)
{
    Button::OnMouseEnter(x, y);
    if (target)
        target->textColour = Colour(230, 230, 230, 255);
}

void CopyTextButton::OnMouseLeave(int x, int y)
{
    Button::OnMouseLeave(x, y);
    // The same grey as the button's initial text colour.
    if (target)
        target->textColour = Colour(150, 150, 150, 255);
}
}
