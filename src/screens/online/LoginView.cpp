/*
 * Builds the login window and passes what the user does to the controller, which must be set
 * before a button is pressed or a status arrives. A status from the model sets a new target
 * height, and the ticks then move the window towards it and keep the buttons on its bottom edge. A
 * status that arrives with the user logged in ends the window through the controller's Exit.
 */
#include "screens/online/LoginView.h"

#include "client/Client.h"
#include "core/Numeric.h"
#include "graphics/Graphics.h"
#include "screens/online/LoginController.h"
#include "screens/online/LoginModel.h"
#include "ui/Button.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

class LoginView::LoginAction : public ui::ButtonAction
{
public:
    explicit LoginAction(LoginView *view_) : view(view_) {}
    void OnAction(ui::Button *) override
    {
        view->controller->SignIn(view->usernameField->GetText().ToUtf8(), view->passwordField->GetText().ToUtf8());
    }

private:
    LoginView *view;
};

class LoginView::CancelAction : public ui::ButtonAction
{
public:
    explicit CancelAction(LoginView *view_) : view(view_) {}
    // Exit hands the client the model's user, which is empty without a sign-in here, so this
    // button signs the user out.
    void OnAction(ui::Button *) override { view->controller->Exit(); }

private:
    LoginView *view;
};

LoginView::LoginView() : ui::Window(ui::Point(-1, -1), ui::Point(200, 87))
{
    infoLabel = &Add<ui::Label>(ui::Point(8, 67), ui::Point(184, 16), String());
    infoLabel->style.horizontalAlign = 1;
    infoLabel->style.verticalAlign = 0;
    infoLabel->SetWordWrap(true);
    infoLabel->visible = false;

    loginButton = &Add<ui::Button>(ui::Point(100, 70), ui::Point(100, 17), "Sign in");
    loginButton->style.horizontalAlign = 2;
    loginButton->style.verticalAlign = 1;
    loginButton->style.textNormal = ui::Colour(255, 255, 50);
    loginButton->SetAction(new LoginAction(this));

    cancelButton = &Add<ui::Button>(ui::Point(0, 70), ui::Point(101, 17), "Sign Out");
    cancelButton->style.horizontalAlign = 0;
    cancelButton->style.verticalAlign = 1;
    cancelButton->SetAction(new CancelAction(this));

    titleLabel = &Add<ui::Label>(ui::Point(4, 5), ui::Point(184, 16), "Server login");
    titleLabel->style.horizontalAlign = 0;
    titleLabel->style.verticalAlign = 1;

    usernameField = &Add<ui::Textbox>(ui::Point(8, 25), ui::Point(184, 17),
                                      Client::Instance().GetAuthUser().Username.FromUtf8(), "[username]");
    usernameField->style.icon = 20;
    usernameField->style.horizontalAlign = 0;
    usernameField->style.verticalAlign = 1;

    passwordField = &Add<ui::Textbox>(ui::Point(8, 46), ui::Point(184, 17), String(), "[password]");
    passwordField->style.icon = 21;
    passwordField->style.horizontalAlign = 0;
    passwordField->style.verticalAlign = 1;
    passwordField->SetMasked(true);

    SetOkayButton(loginButton);
    targetSize = size;
    SetFocus(usernameField);
}

void LoginView::NotifyStatusChanged(LoginModel *sender)
{
    // The height starts again from the bare window's 87, so that messages do not add up: a label
    // 16 high gives 87 + 18 = 105, and the next one of that height 105 again, not 123.
    if (infoLabel->visible)
        targetSize.y = 87;
    infoLabel->SetText(sender->GetStatusText());
    infoLabel->FitHeightToText();
    if (!sender->GetStatusText().empty())
    {
        targetSize.y += infoLabel->size.y + 2;
        infoLabel->visible = true;
    }
    // Comes last, since Exit closes the window and runs the opener's callback.
    if (sender->IsLoggedIn())
        controller->Exit();
}

void LoginView::OnTick(float)
{
    // Moves a fifth of the distance a tick, at 18 pixels 3; below 5 the division gives 0, and the
    // sign of the distance keeps the last pixels moving.
    auto approach = [](int &current, int target) {
        int d = target - current;
        if (d != 0)
            current += d / 5 ? d / 5 : FloatSign(float(d));
    };
    approach(size.x, targetSize.x);
    approach(size.y, targetSize.y);
    loginButton->position.y = size.y - 17;
    cancelButton->position.y = size.y - 17;
}

void LoginView::OnDraw()
{
    Graphics *g = Surface();
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
}

void LoginView::OnCancelRequest(int)
{
    CloseIfCurrent();
}

void LoginView::OnKeyPress(int key, int, bool repeat, bool, bool, bool)
{
    if (repeat || key != ui::KeyTab)
        return;
    // From anywhere but the user name, Tab goes to the user name; the casts give both branches one
    // type.
    SetFocus(IsFocused(usernameField) ? static_cast<ui::Component *>(passwordField)
                                      : static_cast<ui::Component *>(usernameField));
}
