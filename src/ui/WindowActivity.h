#pragma once
// The windows that screens open over the game as self-contained activities (the colour picker, the
// element search, the file browser, ...): a window that its owner shows, hides or ends through the
// small Activity interface, and that shows itself once built.
#include "ui/Window.h"

class Activity
{
public:
    virtual void Exit() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual ~Activity();
};

class WindowActivity : public ui::Window, public Activity
{
public:
    bool IsModal() const override { return true; }
    // Current at once.
    WindowActivity(ui::Point position, ui::Point size);

    // Hides the window and has it deleted after the current event.
    void Exit() override;
    void Show() override;
    void Hide() override;
};
