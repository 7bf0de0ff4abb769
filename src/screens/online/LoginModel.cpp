/*
 * Turns a sign-in attempt into a status text, a logged-in flag and a user, and has its observers
 * read them back after a change. SignIn runs its whole course in one call, so the window can be
 * closed from within the last notification.
 */
#include "screens/online/LoginModel.h"

#include "screens/online/LoginView.h"

ByteString LoginModel::RegisterAddress()
{
    return ByteString("https://") + ServiceAddresses::WebHost + "/Register.html";
}

void LoginModel::SignIn(ByteString username, ByteString password)
{
    if (username.find('@') != ByteString::npos)
    {
        statusText = String("Use your Sablix account to log in, not your email. If you don't have a Sablix "
                            "account, you can create one at ") +
                     RegisterAddress().FromUtf8();
        loggedIn = false;
        NotifyStatusChanged();
        return;
    }
    statusText = "Logging in...";
    // Cleared before notifying: the view exits the window as soon as it hears of a change with
    // this flag set.
    loggedIn = false;
    NotifyStatusChanged();
    Client &client = Client::Instance();
    if (client.Login(username, password, user) == CallOk)
    {
        statusText = "Logged in";
        loggedIn = true;
    }
    else
        statusText = client.GetLastError();
    NotifyStatusChanged();
}

void LoginModel::AddObserver(LoginView *observer)
{
    observers.Add(observer);
}

void LoginModel::NotifyStatusChanged()
{
    // A success closes the window through the controller, which may delete nothing here: observers stay.
    observers.Notify(&LoginView::NotifyStatusChanged, this);
}
