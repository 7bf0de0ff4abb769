#pragma once
// The confirmation of an upload: the new save's id in a button that copies it, and "OK". Enter, Escape
// and a click outside all close it. Openers show it and keep no pointer (Show).
#include "ui/Window.h"

class SaveIDMessage : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    explicit SaveIDMessage(int saveID);
    // Opens a message that owns itself until it is closed.
    static void Show(int saveID);

    void Dismiss();

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;
};
