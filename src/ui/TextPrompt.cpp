/*
 * Builds a text question with two buttons and hands the outcome to a callback. Both buttons lead
 * to Answer, which closes the prompt, reports the result with the box's text and marks the prompt
 * for deletion. Blocking runs the main loop around the same prompt, with a callback that stores
 * the answer in Blocking's locals and breaks the loop.
 */
#include "ui/TextPrompt.h"

#include "ui/Button.h"
#include "ui/Colour.h"
#include "ui/DialogFrame.h"
#include "ui/Engine.h"
#include "ui/Label.h"
#include "ui/MainLoop.h"
#include "ui/Textbox.h"

void TextDialogueCallback::OnResult(PromptResult, String) {}
TextDialogueCallback::~TextDialogueCallback() = default;

namespace
{
// Writes through pointers to locals of Blocking, so it must not be called once that function has
// returned. A result other than 1 leaves an empty answer.
class BlockingTextCallback : public TextDialogueCallback
{
public:
    BlockingTextCallback(String *answer_, bool *answered_) : answer(answer_), answered(answered_) {}
    void OnResult(PromptResult result, String text) override
    {
        *answer = result == 1 ? std::move(text) : String();
        *answered = true;
        ui::Engine::Instance().BreakLoop();
    }

private:
    String *answer;
    bool *answered;
};
}

TextPrompt::TextPrompt(String title, String message, String text, String placeholder, bool multiline,
                       TextDialogueCallback *callback_)
    : ui::Window({ -1, -1 }, { multiline ? 300 : 200, 65 }), callback(callback_)
{
    auto *titleLabel = &Add<ui::Label>({ 4, 5 }, { size.x - 8, 18 }, std::move(title));
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;
    titleLabel->textColour = ui::WarnTitleColour;

    auto *messageLabel = &Add<ui::Label>({ 4, 25 }, { size.x - 8, -1 }, std::move(message));
    messageLabel->style.horizontalAlign = 0;
    messageLabel->style.verticalAlign = 0;
    messageLabel->SetWordWrap(true);
    // What lies below the message is placed from its label's height. A label 30 high makes the
    // window 65 + 34 = 99, the box run from 62 to 78 and the buttons start at 83.
    size.y += messageLabel->size.y + 4;

    textbox = &Add<ui::Textbox>({ 4, 25 + messageLabel->size.y + 7 }, { size.x - 8, 16 }, std::move(text),
                                std::move(placeholder));
    textbox->style.horizontalAlign = 0;
    if (multiline)
    {
        textbox->SetWordWrap(true);
        textbox->size.y = 60;
        textbox->style.verticalAlign = 0;
        // The box grows by 44, from 16 to 60, and the window must grow before the buttons take
        // their y from size.y.
        size.y += 45;
    }
    else
        textbox->style.verticalAlign = 1;
    SetFocus(textbox);

    auto *cancel = &Add<ui::Button>({ 0, size.y - 16 }, { size.x / 2 + 1, 16 }, "Cancel");
    cancel->style.horizontalAlign = 0;
    cancel->style.verticalAlign = 1;
    cancel->style.borderNormal = ui::Colour(200, 200, 200, 255);
    cancel->SetAction(new ui::CallAction([this] { Answer(0); }));
    SetCancelButton(cancel);

    auto *okay = &Add<ui::Button>({ size.x / 2, size.y - 16 }, { size.x / 2, 16 }, "Okay");
    okay->style.horizontalAlign = 2;
    okay->style.verticalAlign = 1;
    okay->style.textNormal = ui::WarnTitleColour;
    okay->SetAction(new ui::CallAction([this] { Answer(1); }));
    SetOkayButton(okay);

    MakeCurrent();
}

void TextPrompt::Show(String title, String message, String text, String placeholder, bool multiline,
                      std::unique_ptr<TextDialogueCallback> callback)
{
    // Made current by the constructor: the engine's stack reaches the prompt until it deletes itself.
    new TextPrompt(std::move(title), std::move(message), std::move(text), std::move(placeholder), multiline,
                   callback.release());
}

String TextPrompt::Blocking(String title, String message, String text, String placeholder, bool multiline)
{
    String answer;
    bool answered = false;
    auto *prompt = new TextPrompt(std::move(title), std::move(message), std::move(text), std::move(placeholder),
                                  multiline, new BlockingTextCallback(&answer, &answered));
    ui::RunMainLoop();
    // An unanswered prompt still holds a callback pointing at the two locals, so it is dealt with
    // before they go out of scope.
    if (!answered)
        ui::DiscardUnanswered(prompt);
    return answer;
}

void TextPrompt::Answer(PromptResult result)
{
    // Closed before the callback runs: if the callback made another window current first, the
    // prompt would no longer be popped here. The deletion mark comes last, after the callback and
    // the textbox have been used.
    CloseIfCurrent();
    if (callback)
        callback->OnResult(result, textbox->GetText());
    MarkForDeletion();
}

void TextPrompt::OnDraw()
{
    ui::DrawDialogFrame(*this);
}
