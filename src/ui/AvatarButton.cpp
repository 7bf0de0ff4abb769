/*
 * Fetches a user's picture lazily and turns a left click into an action. Tick starts the request,
 * its callback stores the picture, and Draw shows it from then on. A press arms the button and the
 * release inside it runs the action.
 */
#include "ui/AvatarButton.h"

#include "graphics/Graphics.h"
#include "ui/PictureSource.h"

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
    // A picture still on its way is freed by its source from now on.
    avatarRequest.reset();
}

void AvatarButton::OnMenuItemChosen(int)
{
}

void AvatarButton::Tick(float)
{
    PictureSource *source = InstalledPictureSource();
    // Without a source nothing is marked as requested, so a later tick tries again once one is
    // installed.
    if (!avatar && !avatarRequested && !name.empty() && source)
    {
        // Stays set even if the picture comes back null, so a failed fetch is not repeated on each
        // tick.
        avatarRequested = true;
        avatarRequest = source->Avatar(name, size, [this](std::unique_ptr<ImageBuffer> picture) {
            if (picture)
                avatar = std::move(picture);
        });
    }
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
