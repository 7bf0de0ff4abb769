#include "ui/ErrorMessage.h"

#include "rendering/Graphics.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/Engine.h"
#include "ui/Label.h"

void ErrorMessageCallback::OnDismiss() {}
ErrorMessageCallback::~ErrorMessageCallback() = default;

namespace
{
class DismissAction : public ui::ButtonAction
{
public:
    explicit DismissAction(ErrorMessage *message_) : message(message_) {}
    void OnAction(ui::Button *) override { message->Dismiss(); }

private:
    ErrorMessage *message;
};
}

ErrorMessage::ErrorMessage(String title, String message, ErrorMessageCallback *callback_)
    : ui::Window({ -1, -1 }, { 200, 35 }), callback(callback_)
{
    auto *titleLabel = new ui::Label({ 4, 5 }, { size.x - 8, 16 }, std::move(title));
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::ErrorTitleColour;
    AddComponent(titleLabel);

    auto *messageLabel = new ui::Label({ 4, 24 }, { size.x - 8, -1 }, std::move(message));
    messageLabel->style.horizontalAlign = 0;
    messageLabel->style.verticalAlign = 0;
    messageLabel->SetWordWrap(true);
    AddComponent(messageLabel);

    size.y += messageLabel->size.y + 12;
    position.y = (ui::Engine::Instance().GetHeight() - size.y) / 2;

    auto *dismiss = new ui::Button({ 0, size.y - 16 }, { size.x, 16 }, "Dismiss");
    dismiss->style.horizontalAlign = 0;
    dismiss->style.verticalAlign = 1;
    dismiss->style.borderNormal = ui::Colour(200, 200, 200, 255);
    dismiss->SetAction(new DismissAction(this));
    AddComponent(dismiss);
    SetOkayButton(dismiss);
    SetCancelButton(dismiss);

    MakeCurrent();
}

void ErrorMessage::Dismiss()
{
    CloseIfCurrent();
    if (callback)
        callback->OnDismiss();
    MarkForDeletion();
}

void ErrorMessage::OnDraw()
{
    Graphics *g = Surface();
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 200, 200, 200, 255);
}
