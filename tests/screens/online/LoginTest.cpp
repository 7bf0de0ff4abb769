// The login window against the fixture server: the e-mail guard, signing in and out, the status line's
// growth, Escape, and the keys.
#include <memory>

#include "OnlineScreenTest.h"
#include "screens/ControllerCallback.h"
#include "screens/online/LoginController.h"
#include "screens/online/LoginModel.h"
#include "screens/online/LoginView.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

using namespace screentest;

namespace
{
// Counts the exits that LoginController reports, so a test can tell a sign-in or sign-out, which
// count once, from Escape, which does not count.
struct CountingCallback : ControllerCallback
{
    int exits = 0;
    void ControllerExit() override { ++exits; }
};

class Login : public OnlineScreen
{
protected:
    // The callback is passed by address, so the fixture keeps it. The closing tick matters: a
    // window takes input from its first tick on, and the tests press keys right after this.
    void Open()
    {
        controller = std::make_unique<LoginController>(&callback);
        view = controller->GetView();
        engine.PushWindow(view);
        engine.Tick();
    }
    // Fills the boxes directly but presses the button with mouse events at its present place, so
    // it also works after the window has grown. The tests read the status and the requests
    // straight afterwards, without ticking.
    void SignIn(const std::string &name, const std::string &password)
    {
        view->usernameField->SetText(ByteString(name).FromUtf8());
        view->passwordField->SetText(ByteString(password).FromUtf8());
        Click(view->loginButton);
    }
    std::string Status() { return view->infoLabel->GetText().ToUtf8(); }

    // Declared before the controller, so it is destroyed after it and the pointer the controller
    // was given stays valid for the controller's whole life.
    CountingCallback callback;
    std::unique_ptr<LoginController> controller;
    LoginView *view = nullptr;
};
}

TEST_F(Login, AnAddressWithAtSendsNothingAndPointsAtRegistration)
{
    LogIn("before", 5);
    Open();
    // The sign in the middle, alone and at the end: its mere presence must stop the login, not the
    // shape of an address.
    for (const char *name : {"a@b", "@", "name@"})
    {
        SignIn(name, "pw");
        EXPECT_TRUE(Requests().empty()) << name;
        EXPECT_EQ(Status(), "Use your Sablix account to log in, not your email. If you don't have a Sablix "
                            "account, you can create one at https://sablix.example/Register.html");
        EXPECT_EQ(engine.GetWindow(), view);
        EXPECT_EQ(Client::Instance().GetAuthUser().Username, "before");
    }
}

TEST_F(Login, ASuccessClosesTheWindowAndMakesTheUserCurrent)
{
    // A user is already logged in, which shows both the prefilled name and that success replaces
    // the old user: ID 5 becomes 42.
    LogIn("before", 5);
    Open();
    EXPECT_EQ(view->usernameField->GetText().ToUtf8(), "before");
    EXPECT_TRUE(view->IsFocused(view->usernameField));
    view->usernameField->SetText("Sandy");
    view->passwordField->SetText("secret");
    // Enter runs the okay button.
    Key(13);
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, std::string(onlinetest::Api) + "/Login.json");
    // The password as typed must not appear in the body.
    EXPECT_EQ(sent[0].body.find("secret"), std::string::npos);
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_TRUE(controller->finished);
    EXPECT_EQ(callback.exits, 1);
    User user = Client::Instance().GetAuthUser();
    EXPECT_EQ(user.ID, 42);
    EXPECT_EQ(user.Username, "Sandy");
    EXPECT_EQ(user.Elevation, ElevationModerator);
}

TEST_F(Login, FailuresShowTheServersTextOnALineThatDoesNotGrowFurther)
{
    Mode("status0");
    Open();
    int firstHeight = 0;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SignIn("sandy", "wrong");
        ASSERT_EQ(Requests().size(), 1u);
        EXPECT_EQ(Status(), "Fixture refused");
        EXPECT_TRUE(view->infoLabel->visible);
        // The height is worked out from a fixed 87, not from the present height: a label 20 high
        // gives 109 on both attempts. Adding to the present height would make a second failure
        // grow the window again.
        EXPECT_EQ(view->targetSize.y, 87 + view->infoLabel->size.y + 2);
        // The size follows targetSize over several ticks, so it is compared only after enough of
        // them.
        Ticks(200);
        EXPECT_EQ(view->size.y, view->targetSize.y);
        EXPECT_EQ(view->loginButton->position.y, view->size.y - 17);
        if (attempt == 0)
            firstHeight = view->size.y;
        else
            EXPECT_EQ(view->size.y, firstHeight);
        EXPECT_EQ(view->usernameField->GetText().ToUtf8(), "sandy");
        EXPECT_FALSE(controller->finished);
        EXPECT_EQ(engine.GetWindow(), view);
    }
    Mode("status500");
    SignIn("sandy", "wrong");
    EXPECT_EQ(Status(), "HTTP Error 500: Internal Server Error");
}

TEST_F(Login, SignOutEmptiesTheUserAndEscapeLeavesItAlone)
{
    LogIn("before", 5);
    Open();
    Key(27);
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_FALSE(controller->finished);
    EXPECT_EQ(callback.exits, 0);
    EXPECT_EQ(Client::Instance().GetAuthUser().ID, 5);

    // Reset before Open, because the assignment in Open would build the new controller while the
    // old one and its window still exist.
    controller.reset();
    Open();
    Click(view->cancelButton);
    EXPECT_EQ(engine.GetWindow(), &root);
    EXPECT_TRUE(controller->finished);
    // One in total, since the Escape above reported nothing.
    EXPECT_EQ(callback.exits, 1);
    EXPECT_EQ(Client::Instance().GetAuthUser().ID, 0);
    EXPECT_TRUE(Client::Instance().GetAuthUser().Username.empty());
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Login, TabAlternatesTheBoxesAndThePasswordIsMasked)
{
    Open();
    Key(9);
    EXPECT_TRUE(view->IsFocused(view->passwordField));
    Type("hunter22");
    EXPECT_EQ(view->passwordField->GetText().ToUtf8(), "hunter22");
    // The qualified call reads the base label's text, where the mask is, while the textbox's own
    // GetText returns what was typed.
    EXPECT_EQ(view->passwordField->Label::GetText().find(U'h'), String::npos);
    Key(9);
    EXPECT_TRUE(view->IsFocused(view->usernameField));
    // A plain Tab would go on to the password box from here; with this flag set the focus stays on
    // the name.
    engine.FeedKeyPress(9, 0, true, false, false, false);
    EXPECT_TRUE(view->IsFocused(view->usernameField));
    // With nothing focused, Tab starts at the name box.
    view->SetFocus(nullptr);
    Key(9);
    EXPECT_TRUE(view->IsFocused(view->usernameField));
}

TEST_F(Login, DeletingTheControllerClosesItsWindow)
{
    Open();
    controller.reset();
    EXPECT_EQ(engine.GetWindow(), &root);
}
