/*
 * Builds a modal failure notice whose height follows its wrapped message, and ends it through one
 * dismissal path. Show leaves the window to the engine's stack, while Blocking runs a nested main
 * loop and learns from a flag on its own stack whether the user answered.
 */
#include "ui/ErrorMessage.h"

#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DialogFrame.h"
#include "ui/Engine.h"
#include "ui/Label.h"
#include "ui/MainLoop.h"

void ErrorMessageCallback::OnDismiss() {}
ErrorMessageCallback::~ErrorMessageCallback() = default;

namespace
{
// The flag tells an answer from a loop that ended for another reason; it must outlive this
// callback.
class BlockingDismissCallback : public ErrorMessageCallback
{
public:
    explicit BlockingDismissCallback(bool *dismissed_) : dismissed(dismissed_) {}
    void OnDismiss() override
    {
        *dismissed = true;
        ui::Engine::Instance().BreakLoop();
    }

private:
    bool *dismissed;
};
}

ErrorMessage::ErrorMessage(String title, String message, ErrorMessageCallback *callback_)
    : ui::Window({ -1, -1 }, { 200, 35 }), callback(callback_)
{
    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { size.x - 8, 16 }, std::move(title));
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::ErrorTitleColour;

    auto *messageLabel = &Add<ui::Label>({ 4, 24 }, { size.x - 8, -1 }, std::move(message));
    messageLabel->style.horizontalAlign = 0;
    messageLabel->style.verticalAlign = 0;
    messageLabel->SetWordWrap(true);

    // Turning word wrap on has set the label's height to 12 * lines + 3, so three lines give 39
    // and a window of 35 + 39 + 12 = 86. The button is placed from this final height.
    size.y += messageLabel->size.y + 12;
    position.y = (ui::Engine::Instance().GetHeight() - size.y) / 2;

    auto *dismiss = &Add<ui::Button>({ 0, size.y - 16 }, { size.x, 16 }, "Dismiss");
    dismiss->style.horizontalAlign = 0;
    dismiss->style.verticalAlign = 1;
    dismiss->style.borderNormal = ui::Colour(200, 200, 200, 255);
    dismiss->SetAction(new ui::CallAction([this] { Dismiss(); }));
    SetOkayButton(dismiss);
    SetCancelButton(dismiss);

    MakeCurrent();
}

void ErrorMessage::Show(String title, String message, std::unique_ptr<ErrorMessageCallback> callback)
{
    // Made current by its constructor: the engine's stack reaches it until it deletes itself.
    new ErrorMessage(std::move(title), std::move(message), callback.release());
}

void ErrorMessage::Blocking(String title, String message)
{
    bool dismissed = false;
    auto *error = new ErrorMessage(std::move(title), std::move(message), new BlockingDismissCallback(&dismissed));
    ui::RunMainLoop();
    // After a dismissal the window may already be deleted, so the pointer is used only when no
    // answer came.
    if (!dismissed)
        ui::DiscardUnanswered(error);
}

void ErrorMessage::Dismiss()
{
    // Closing comes first, so the callback runs with this message no longer current and may open
    // another window.
    CloseIfCurrent();
    if (callback)
        callback->OnDismiss();
    MarkForDeletion();
}

void ErrorMessage::OnDraw()
{
    ui::DrawDialogFrame(*this);
}
