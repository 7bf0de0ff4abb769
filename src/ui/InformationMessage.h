#pragma once
// A notice with a "Dismiss" button (Enter and Escape both dismiss it): the small form grows with its
// text up to a scrolling 206-pixel panel; the large one is a fixed 400 x 250 window. Openers show it and
// keep no pointer (Show); it deletes itself after the event in which it was dismissed.
#include "core/String.h"
#include "ui/Window.h"

class InformationMessage : public ui::Window
{
public:
    bool IsModal() const override { return true; }
    InformationMessage(String title, String message, bool large);
    // Opens a notice that owns itself until it is dismissed.
    static void Show(String title, String message, bool large);

    void Dismiss();

protected:
    void OnDraw() override;
};
