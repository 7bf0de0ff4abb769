/*
 * Draws a tool's button and turns clicks into a slot number. A press arms the button, and a
 * release inside stores the slot as the selection state before running the action, which can read
 * it back from the sender. The same state sets the border colour, so the two change together.
 */
#include "game/view/ToolButton.h"

#include "core/ImageBuffer.h"
#include "game/model/Favorite.h"
#include "graphics/Graphics.h"

ToolButton::ToolButton(ui::Point position_, ui::Point size_, ByteString text_, ByteString toolIdentifier_,
    String toolTip_)
    : ui::Button(position_, size_, text_.WidenToString(), std::move(toolTip_)), toolIdentifier(std::move(toolIdentifier_))
{
    style.borderNormal = ui::Colour(0, 0, 0, 255);
    style.borderActive = ui::Colour(255, 0, 0, 255);
    // Names are cut to seven characters: longer ones do not fit a 30 pixel button.
    displayText = this->text.size() >= 8 ? this->text.substr(0, 7) : this->text;
    // Lays out the shortened text, so its position suits what Draw paints.
    ui::Component::LayoutText(displayText);
}

ui::Colour ToolButton::SelectionColour(int state)
{
    switch (state)
    {
    case 0: return ui::Colour(255, 0, 0, 255);
    case 1: return ui::Colour(0, 0, 255, 255);
    case 2: return ui::Colour(0, 255, 0, 255);
    case 3: return ui::Colour(0, 255, 255, 255);
    default: return ui::Colour(0, 0, 0, 255);
    }
}

void ToolButton::SetSelectionState(int state)
{
    selectionState = state;
    style.borderNormal = SelectionColour(state);
}

void ToolButton::OnMousePressInside(int, int, int)
{
    armed = true;
}

void ToolButton::OnMouseReleaseInside(int, int, int button)
{
    if (!armed)
        return;
    armed = false;
    // Any other button leaves the state as it was, yet the action still runs.
    if (button == 1)
        SetSelectionState(0);
    else if (button == 3)
        SetSelectionState(1);
    else if (button == 2)
        SetSelectionState(2);
    DoAction();
}

void ToolButton::OnMouseUp(int, int, int)
{
    armed = false;
}

void ToolButton::Draw(ui::Point screenPosition)
{
    Graphics *g = Surface();
    if (!g)
        return;
    const int x = screenPosition.x, y = screenPosition.y;
    const ui::Colour bg = style.backgroundNormal;
    // Weighted so that green counts most and blue least. Yellow (255, 255, 0) gives 1275 and gets
    // black text; blue (0, 0, 255) gives 255 and gets white.
    const int brightness = 2 * bg.red + 3 * bg.green + bg.blue;
    if (const ImageBuffer *icon = style.IconImage())
        g->DrawImage(icon, x + 2, y + 2, 255);
    else
        g->FillRect(x + 2, y + 2, size.x - 4, size.y - 4, bg.red, bg.green, bg.blue, 255);
    // The hover colour shows only on a button with no slot, so it cannot hide a slot's colour.
    const ui::Colour border = mouseInside && selectionState == -1 ? style.borderActive : style.borderNormal;
    g->DrawRect(x, y, size.x, size.y, border.red, border.green, border.blue, 255);
    if (!toolIdentifier.empty() && Favorite::Ref().IsFavorite(toolIdentifier))
        g->DrawText(x, y, String(1, char32_t(0xE068)), favouriteColour.red, favouriteColour.green,
            favouriteColour.blue, 255);
    const int shade = brightness > 543 ? 0 : 255;
    g->DrawText(x + textPosition.x, y + textPosition.y, displayText, shade, shade, shade, 255);
}
