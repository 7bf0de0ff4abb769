/*
 * Builds a modal notice with its text in a scroll panel, either at a fixed size or shrunk to fit
 * short text. The constructor measures the wrapped text, settles the panel and window heights,
 * then places the button and makes the window current. Dismissing closes the window and flags it
 * for deletion.
 */
#include "ui/InformationMessage.h"

#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DialogFrame.h"
#include "ui/Engine.h"
#include "ui/Label.h"
#include "ui/ScrollPanel.h"

InformationMessage::InformationMessage(String title, String message, bool large)
    : ui::Window({ -1, -1 }, { 200, 35 })
{
    if (large)
        size = { size.x + 200, size.y + 215 };

    auto *panel = &Add<ui::ScrollPanel>({ 4, 24 }, { size.x - 8, 206 });
    auto *messageLabel = new ui::Label({ 4, 0 }, { size.x - 28, -1 }, std::move(message));
    messageLabel->style.horizontalAlign = 0;
    messageLabel->style.verticalAlign = 0;
    messageLabel->SetWordWrap(true);
    panel->AddChild(messageLabel);
    // Read after wrapping, when the label's height is known; the inner width equals the panel's,
    // so only the height can exceed it.
    panel->innerSize = { panel->size.x, messageLabel->size.y + 4 };
    if (!large)
    {
        // Three lines make a label of 39, a panel of 43 and a window of 35 + 43 + 12 = 90. From 17
        // lines (207) the panel keeps its 206 and the window stops at 253.
        if (messageLabel->size.y < 206)
            panel->size.y = messageLabel->size.y + 4;
        size.y += panel->size.y + 12;
        position.y = (ui::Engine::Instance().GetHeight() - size.y) / 2;
    }

    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { size.x - 8, 16 }, std::move(title));
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::InfoTitleColour;

    auto *dismiss = &Add<ui::Button>({ 0, size.y - 16 }, { size.x, 16 }, "Dismiss");
    dismiss->style.horizontalAlign = 0;
    dismiss->style.verticalAlign = 1;
    dismiss->style.borderNormal = ui::Colour(200, 200, 200, 255);
    dismiss->SetAction(new ui::CallAction([this] { Dismiss(); }));
    SetOkayButton(dismiss);
    SetCancelButton(dismiss);

    // Comes last because the window is told it is current, and by then its size and children must
    // be complete.
    MakeCurrent();
}

void InformationMessage::Show(String title, String message, bool large)
{
    // Made current by its constructor: the engine's stack reaches it until it deletes itself.
    new InformationMessage(std::move(title), std::move(message), large);
}

void InformationMessage::Dismiss()
{
    CloseIfCurrent();
    MarkForDeletion();
}

void InformationMessage::OnDraw()
{
    ui::DrawDialogFrame(*this);
}
