#pragma once
// The confirmation of an upload: the new save's id in a button that copies it, and "OK". Enter, Escape
// and a click outside all close it. Openers create it with new and keep no pointer.
#include "ui/Window.h"

class SaveIDMessage : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    explicit SaveIDMessage(int saveID);

    void Dismiss();

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;
};
