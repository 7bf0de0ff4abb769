#pragma once
// The login window. Openers create the controller (with a callback or null), show GetView on the UI
// engine (ui::Engine::PushWindow or the view's MakeCurrent), and delete the controller once finished is
// set. Escape closes the window without setting finished and without touching the logged-in user.
#include <memory>

#include "client/Client.h"
#include "core/String.h"

class ControllerCallback;
class LoginModel;
class LoginView;

class LoginController
{
public:
    // The callback is not owned and may be null.
    explicit LoginController(ControllerCallback *callback = nullptr);
    LoginController(const LoginController &) = delete;
    LoginController &operator=(const LoginController &) = delete;
    virtual ~LoginController();

    void SignIn(ByteString username, ByteString password);
    // Closes the window and makes the model's user (empty unless a sign-in succeeded) the client's.
    void Exit();
    User GetUser() const;
    LoginView *GetView() const { return loginView.get(); }

    bool finished = false;

private:
    std::unique_ptr<LoginView> loginView;
    std::unique_ptr<LoginModel> loginModel;
    ControllerCallback *callback;
};
