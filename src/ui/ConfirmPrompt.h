#pragma once
// The modal question answered by "Cancel" (Escape) or a confirm button (Enter). Openers show it and
// keep no pointer (Show); it deletes itself after the event in which it was answered. Its answer
// reaches the callback after the prompt closed and before it is deleted.
#include "core/String.h"
#include "ui/Window.h"

#include <memory>

// 1 confirmed, 0 cancelled.
using PromptResult = int;

class ConfirmDialogueCallback
{
public:
    virtual void OnResult(PromptResult result);
    virtual ~ConfirmDialogueCallback();
};

class ConfirmPrompt : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    // The confirm button reads "Continue". Both take ownership of the callback, which may be null.
    ConfirmPrompt(String title, String message, ConfirmDialogueCallback *callback);
    ConfirmPrompt(String title, String message, String buttonText, ConfirmDialogueCallback *callback);

    // Opens a prompt that owns itself until it is answered; the callback may be null.
    static void Show(String title, String message, std::unique_ptr<ConfirmDialogueCallback> callback);
    static void Show(String title, String message, String buttonText,
                     std::unique_ptr<ConfirmDialogueCallback> callback);
    // Runs the main loop until the prompt is answered; true when confirmed, false when cancelled or when
    // the program stopped first.
    static bool Blocking(String title, String message, String buttonText);

    // Closes the prompt, reports the result, and has the window deleted after the current event.
    void Answer(PromptResult result);

protected:
    void OnDraw() override;

private:
    void Build(String title, String message, String buttonText);

    std::unique_ptr<ConfirmDialogueCallback> callback;
};
