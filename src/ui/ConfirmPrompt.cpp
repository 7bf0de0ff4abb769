/*
 * Builds a question window whose height follows its message and routes the answer to a callback
 * the window owns. Both constructors run Build, which ends by making the window current, so
 * constructing a prompt is enough to show it. Either button calls Answer, which closes the window,
 * reports and then marks it for deletion. Blocking takes the same path, with a callback that
 * writes into its local variables and ends the loop it waits in.
 */
#include "ui/ConfirmPrompt.h"

#include "graphics/Graphics.h"
#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DialogFrame.h"
#include "ui/Engine.h"
#include "ui/Label.h"
#include "ui/MainLoop.h"
#include "ui/ScrollPanel.h"

void ConfirmDialogueCallback::OnResult(PromptResult) {}
ConfirmDialogueCallback::~ConfirmDialogueCallback() = default;

namespace
{
class BlockingPromptCallback : public ConfirmDialogueCallback
{
public:
    BlockingPromptCallback(bool *answer_, bool *answered_) : answer(answer_), answered(answered_) {}
    void OnResult(PromptResult result) override
    {
        *answer = result == 1;
        *answered = true;
        ui::Engine::Instance().BreakLoop();
    }

private:
    bool *answer;
    bool *answered;
};
}

ConfirmPrompt::ConfirmPrompt(String title, String message, ConfirmDialogueCallback *callback_)
    : ui::Window({ -1, -1 }, { 250, 35 }), callback(callback_)
{
    Build(std::move(title), std::move(message), "Continue");
}

// Build adds to the starting height, so this form ends up 15 pixels taller than the one above for
// the same message.
ConfirmPrompt::ConfirmPrompt(String title, String message, String buttonText, ConfirmDialogueCallback *callback_)
    : ui::Window({ -1, -1 }, { 250, 50 }), callback(callback_)
{
    Build(std::move(title), std::move(message), std::move(buttonText));
}

void ConfirmPrompt::Build(String title, String message, String buttonText)
{
    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { size.x - 8, 15 }, std::move(title));
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::WarnTitleColour;

    auto *panel = &Add<ui::ScrollPanel>({ 4, 24 }, { size.x - 8, 206 });
    // A child of the panel, so its position is relative to the panel. At x 4 and 222 wide it
    // leaves 16 of the panel's 242 pixels free on the right.
    auto *messageLabel = new ui::Label({ 4, 0 }, { size.x - 28, -1 }, std::move(message));
    messageLabel->style.horizontalAlign = 0;
    messageLabel->style.verticalAlign = 0;
    messageLabel->SetWordWrap(true);
    panel->AddChild(messageLabel);
    panel->innerSize = { panel->size.x, messageLabel->size.y + 4 };
    // A short message shrinks the panel: a label 100 high gives a panel of 104. From 206 up the
    // panel keeps its height and the larger innerSize leaves the rest to scrolling.
    if (messageLabel->size.y < 206)
        panel->size.y = messageLabel->size.y + 4;

    // Must follow the panel's final height, since the centring and both buttons use the result: 50
    // + 104 + 12 gives 166, with the buttons at y 150. The x position stays -1, which the engine
    // replaces with the centred value when the window is pushed.
    size.y += panel->size.y + 12;
    position.y = (ui::Engine::Instance().GetHeight() - size.y) / 2;

    auto *cancel = &Add<ui::Button>({ 0, size.y - 16 }, { size.x - 75, 16 }, "Cancel");
    cancel->style.horizontalAlign = 0;
    cancel->style.verticalAlign = 1;
    cancel->style.borderNormal = ui::Colour(200, 200, 200, 255);
    cancel->SetAction(new ui::CallAction([this] { Answer(0); }));
    SetCancelButton(cancel);

    // Starts at x 174, the last column of the 175-wide cancel button, so the two share one border
    // column.
    auto *confirm = &Add<ui::Button>({ size.x - 76, size.y - 16 }, { 76, 16 }, std::move(buttonText));
    confirm->style.horizontalAlign = 0;
    confirm->style.verticalAlign = 1;
    confirm->style.textNormal = ui::WarnTitleColour;
    confirm->SetAction(new ui::CallAction([this] { Answer(1); }));
    SetOkayButton(confirm);

    MakeCurrent();
}

// Made current by the constructor: the engine's stack reaches the prompt until it deletes itself.
void ConfirmPrompt::Show(String title, String message, std::unique_ptr<ConfirmDialogueCallback> callback)
{
    // The prompt's unique_ptr takes over the released callback and deletes it together with the
    // prompt.
    new ConfirmPrompt(std::move(title), std::move(message), callback.release());
}

void ConfirmPrompt::Show(String title, String message, String buttonText,
                         std::unique_ptr<ConfirmDialogueCallback> callback)
{
    new ConfirmPrompt(std::move(title), std::move(message), std::move(buttonText), callback.release());
}

bool ConfirmPrompt::Blocking(String title, String message, String buttonText)
{
    bool answer = false, answered = false;
    auto *prompt = new ConfirmPrompt(std::move(title), std::move(message), std::move(buttonText),
                                     new BlockingPromptCallback(&answer, &answered));
    ui::RunMainLoop();
    // Only an unanswered prompt is touched here; an answered one has marked itself for deletion
    // and the pointer may be stale. Its callback points at this function's locals.
    if (!answered)
        ui::DiscardUnanswered(prompt);
    return answer;
}

void ConfirmPrompt::Answer(PromptResult result)
{
    // Closing first means that a window opened by the callback goes on top of what lay beneath the
    // prompt. The deletion mark comes last because the callback belongs to this window.
    CloseIfCurrent();
    if (callback)
        callback->OnResult(result);
    MarkForDeletion();
}

void ConfirmPrompt::OnDraw()
{
    ui::DrawDialogFrame(*this);
}
