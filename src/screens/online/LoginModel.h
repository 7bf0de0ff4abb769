#pragma once
#include "core/Observers.h"
// Signs in through the client and keeps the status line the login window shows. The password is only
// passed on to the client's login call; nothing here keeps, logs or shows it.
#include <vector>

#include "client/Client.h"
#include "core/String.h"

class LoginView;

class LoginModel
{
public:
    virtual ~LoginModel() = default;

    // Blocks until the service answered; every observer hears of the status before and after.
    void SignIn(ByteString username, ByteString password);
    // No notification is sent.
    void AddObserver(LoginView *observer);
    String GetStatusText() const { return statusText; }
    User GetUser() const { return user; }
    bool IsLoggedIn() const { return loggedIn; }
    void NotifyStatusChanged();

    // The address offered to a user who typed an e-mail address.
    static ByteString RegisterAddress();

private:
    Observers<LoginView> observers;
    String statusText;
    bool loggedIn = false;
    User user;
};
