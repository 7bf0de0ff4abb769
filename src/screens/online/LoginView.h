#pragma once
// The login window: user name, masked password, "Sign Out" and "Sign in", and a status line under the
// boxes toward which the window grows a little each tick.
#include "ui/Point.h"
#include "ui/Window.h"

class LoginController;
class LoginModel;

namespace ui
{
class Button;
class Label;
class Textbox;
}

class LoginView : public ui::Window
{
public:
    // The components go with the window.
    LoginView();

    void NotifyStatusChanged(LoginModel *sender);

    LoginController *controller = nullptr;
    ui::Button *loginButton;
    ui::Button *cancelButton;
    ui::Label *titleLabel;
    ui::Label *infoLabel;
    ui::Textbox *usernameField;
    ui::Textbox *passwordField;
    ui::Point targetSize;

    class LoginAction;
    class CancelAction;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnCancelRequest(int source) override;
    void OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
};
