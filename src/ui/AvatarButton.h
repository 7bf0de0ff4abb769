#pragma once
// A user's avatar picture that runs an action when clicked. On its first tick it asks the installed
// picture source for the avatar of its user name, fitted to the button's size, and draws it once it
// arrives.
#include <memory>

#include "core/ImageBuffer.h"
#include "core/String.h"
#include "ui/Component.h"

namespace ui
{
class AvatarButton;
class PictureRequest;

class AvatarButtonAction
{
public:
    virtual void OnAction(AvatarButton *sender);
    virtual ~AvatarButtonAction();
};

class AvatarButton : public Component
{
public:
    AvatarButton(Point position, Point size, ByteString username);
    ~AvatarButton() override;

    void OnMenuItemChosen(int id) override;
    void Tick(float dt) override;
    void Draw(Point screenPosition) override;
    void OnMousePressInside(int x, int y, int button) override;
    void OnMouseReleaseInside(int x, int y, int button) override;

    virtual void DoAction();

    // The button owns the action.
    void SetAction(AvatarButtonAction *action);
    const ImageBuffer *GetAvatar() const { return avatar.get(); }
    ByteString GetUsername() const { return name; }

private:
    std::unique_ptr<ImageBuffer> avatar;
    std::unique_ptr<PictureRequest> avatarRequest;
    ByteString name;
    bool avatarRequested = false;
    bool isButtonDown = false;
    std::unique_ptr<AvatarButtonAction> actionCallback;
};
}
