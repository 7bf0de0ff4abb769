#include "ui/AvatarButton.h"

#include "client/RequestBroker.h"
#include "graphics/Graphics.h"

namespace ui
{
void AvatarButtonAction::OnAction(AvatarButton *)
{
}

AvatarButtonAction::~AvatarButtonAction() = default;

AvatarButton::AvatarButton(Point position_, Point size_, ByteString username)
    : Component(position_, size_), name(std::move(username))
{
}

AvatarButton::~AvatarButton()
{
    // A picture still on its way is freed by the broker from now on.
    RequestBroker::Instance().DetachRequestListener(this);
}

void AvatarButton::OnMenuItemChosen(int)
{
}

void AvatarButton::Tick(float)
{
    if (!avatar && !avatarRequested && !name.empty())
    {
        avatarRequested = true;
        RequestBroker::Instance().RetrieveAvatar(name, size.x, size.y, this);
    }
}

void AvatarButton::OnResponseReady(void *result, int)
{
    if (result)
        avatar.reset(static_cast<ImageBuffer *>(result));
}

void AvatarButton::Draw(Point screenPosition)
{
    Component::Draw(screenPosition);
    if (avatar)
        Surface()->DrawImage(avatar.get(), screenPosition.x, screenPosition.y, 255);
}

void AvatarButton::OnMousePressInside(int, int, int button)
{
    // The button has no menu of its own: a right click arms nothing.
    if (button != 3)
        isButtonDown = true;
}

void AvatarButton::OnMouseReleaseInside(int, int, int button)
{
    if (button == 1 && isButtonDown)
    {
        isButtonDown = false;
        DoAction();
    }
}

void AvatarButton::SetAction(AvatarButtonAction *action)
{
    actionCallback.reset(action);
}

void AvatarButton::DoAction()
{
    if (actionCallback)
        actionCallback->OnAction(this);
}
}
