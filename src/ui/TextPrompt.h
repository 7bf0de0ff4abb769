#pragma once
// Asks for a line (or, multi-line, a block) of text: "Cancel" (Escape) or "Okay" (Enter). The callback
// gets the result and the box's text either way. Openers show it and keep no pointer (Show); it
// deletes itself after the event in which it was answered.
#include "core/String.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Window.h"

#include <memory>

namespace ui
{
class Textbox;
}

class TextDialogueCallback
{
public:
    virtual void OnResult(PromptResult result, String text);
    virtual ~TextDialogueCallback();
};

class TextPrompt : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    // Takes ownership of the callback, which may be null.
    TextPrompt(String title, String message, String text, String placeholder, bool multiline,
               TextDialogueCallback *callback);

    // Opens a prompt that owns itself until it is answered; the callback may be null.
    static void Show(String title, String message, String text, String placeholder, bool multiline,
                     std::unique_ptr<TextDialogueCallback> callback);
    // Runs the main loop until answered: the text when confirmed, an empty text when cancelled or when
    // the program stopped first.
    static String Blocking(String title, String message, String text, String placeholder, bool multiline);

    void Answer(PromptResult result);
    ui::Textbox *GetTextbox() const { return textbox; }

protected:
    void OnDraw() override;

private:
    ui::Textbox *textbox;
    std::unique_ptr<TextDialogueCallback> callback;
};
