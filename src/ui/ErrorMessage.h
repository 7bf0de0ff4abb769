#pragma once
// The modal window that tells the user of a failure: a title, the message (the window grows with all
// of it) and a "Dismiss" button, which Enter and Escape both run. Openers show it and keep
// no pointer (Show); it deletes itself after the event in which it was dismissed.
#include "core/String.h"
#include "ui/Window.h"

#include <memory>

class ErrorMessageCallback
{
public:
    virtual void OnDismiss();
    virtual ~ErrorMessageCallback();
};

class ErrorMessage : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    // Takes ownership of the callback, which may be null.
    ErrorMessage(String title, String message, ErrorMessageCallback *callback);

    // Opens a message that owns itself until it is dismissed; the callback may be null.
    static void Show(String title, String message, std::unique_ptr<ErrorMessageCallback> callback = nullptr);
    // Runs the main loop until the message is dismissed (or the program stops).
    static void Blocking(String title, String message);

    // Closes the message, tells the callback, and has the window deleted after the current event.
    void Dismiss();

protected:
    void OnDraw() override;

private:
    std::unique_ptr<ErrorMessageCallback> callback;
};
