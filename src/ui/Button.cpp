#include "ui/Button.h"

namespace ui
{
void ButtonAction::OnAction(Button *) {}
void ButtonAction::OnAltAction(Button *) {}
void ButtonAction::OnMouseEnter(Button *) {}
ButtonAction::~ButtonAction() = default;

Button::Button(Point position_, Point size_, String text_, String toolTip_)
    : Component(position_, size_), text(std::move(text_)), toolTip(std::move(toolTip_))
{
    LayoutText(text);
}

void Button::SetAction(ButtonAction *newAction)
{
    action.reset(newAction);
}

void Button::DoAction()
{
    if (enabled && action)
        action->OnAction(this);
}

void Button::DoAltAction()
{
    if (enabled && action)
        action->OnAltAction(this);
}
}
