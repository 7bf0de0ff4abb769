/*
 * Showing and hiding only move the window on the engine's stack; Exit also flags it for deletion.
 */
#include "ui/WindowActivity.h"

Activity::~Activity() = default;

WindowActivity::WindowActivity(ui::Point position_, ui::Point size_) : ui::Window(position_, size_)
{
    Show();
}

void WindowActivity::Exit()
{
    Hide();
    MarkForDeletion();
}

void WindowActivity::Show()
{
    MakeCurrent();
}

void WindowActivity::Hide()
{
    CloseIfCurrent();
}
