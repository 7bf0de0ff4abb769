/*
 * Joins the login view and model: the view's buttons call in here, the model reports its status to
 * the view as its observer, and the view answers a success by calling Exit.
 */
#include "screens/online/LoginController.h"

#include "screens/ControllerCallback.h"
#include "screens/online/LoginModel.h"
#include "screens/online/LoginView.h"

LoginController::LoginController(ControllerCallback *callback_)
    : loginView(std::make_unique<LoginView>()), loginModel(std::make_unique<LoginModel>()), callback(callback_)
{
    loginView->controller = this;
    loginModel->AddObserver(loginView.get());
}

LoginController::~LoginController()
{
    // The window leaves the engine first; the model goes before the view it points to.
    loginView->CloseIfCurrent();
    loginModel.reset();
    loginView.reset();
}

void LoginController::SignIn(ByteString username, ByteString password)
{
    loginModel->SignIn(std::move(username), std::move(password));
}

void LoginController::Exit()
{
    loginView->CloseIfCurrent();
    Client::Instance().SetAuthUser(loginModel->GetUser());
    if (callback)
        callback->ControllerExit();
    finished = true;
}

User LoginController::GetUser() const
{
    return loginModel->GetUser();
}
