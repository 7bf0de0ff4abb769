/*
 * Builds a small modal window around a save id and ends it again. The constructor lays out the
 * labels, the copy button and "OK", then makes the window current as its last step. The button and
 * a cancel request both lead to Dismiss, which marks the window for deletion, so it must be
 * created with new, as Show does.
 */
#include "ui/SaveIDMessage.h"

#include "core/StringBuilder.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/CopyTextButton.h"
#include "ui/DialogFrame.h"
#include "ui/Label.h"

SaveIDMessage::SaveIDMessage(int saveID) : ui::Window({ 184, 147 }, { 244, 90 })
{
    const String title("Save ID");
    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { Graphics::TextWidth(title) + 20, 16 }, title);
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::InfoTitleColour;

    const String saved("Saved Successfully!");
    auto *savedLabel = &Add<ui::Label>({ 4, 24 }, { Graphics::TextWidth(saved) + 20, 16 }, saved);
    savedLabel->style.horizontalAlign = 0;
    savedLabel->style.verticalAlign = 0;

    // Measured on the text with a capital "ID": the hint's box is sized a little apart from what it shows.
    const int w = Graphics::TextWidth(String("Click the box below to copy the save ID"));
    auto *hint = &Add<ui::Label>({ (size.x - w - 20) / 2, 35 }, { w + 20, 16 },
                                 String("Click the box below to copy the save id"));
    hint->style.horizontalAlign = 1;
    hint->textColour = ui::Colour(150, 150, 150, 255);

    const String id = String::FromParts(saveID);
    const int iw = Graphics::TextWidth(id);
    // Centred with five pixels on each side of the text: an id 40 pixels wide gets a box of 50 at
    // x = (244 - 50) / 2 = 97. The hint is handed over here, so it has to exist first.
    Add<ui::CopyTextButton>({ (size.x - iw - 10) / 2, 50 }, { iw + 10, 18 }, id, hint);

    auto *ok = &Add<ui::Button>({ 0, size.y - 16 }, { size.x, 16 }, "OK");
    ok->style.horizontalAlign = 0;
    ok->style.verticalAlign = 1;
    ok->SetAction(new ui::CallAction([this] { Dismiss(); }));
    // One button answers both roles, since there is nothing to refuse.
    SetOkayButton(ok);
    SetCancelButton(ok);

    MakeCurrent();
}

void SaveIDMessage::Show(int saveID)
{
    // Made current by its constructor: the engine's stack reaches it until it deletes itself.
    new SaveIDMessage(saveID);
}

void SaveIDMessage::Dismiss()
{
    CloseIfCurrent();
    MarkForDeletion();
}

void SaveIDMessage::OnDraw()
{
    ui::DrawDialogFrame(*this);
}

void SaveIDMessage::OnCancelRequest(int)
{
    Dismiss();
}
