// The bottom bar of the game screen: open, reload, save, vote, tags, clear, login, the two option
// screens and pause; how it shows the current save, the votes and the user; the server notifications
// stacked above it. Every button hands its click to the controller.
#include <functional>
#include <memory>

#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "game/model/Notification.h"
#include "game/view/SplitButton.h"
#include "graphics/Graphics.h"
#include "ui/Button.h"

namespace
{
// The bar's x positions on the right side count back from this width, so the clear, login, option
// and pause buttons stay in line only if their offsets change together.
constexpr int WindowWidth = 629;
constexpr int WindowHeight = 424;
const ui::Colour Black(0, 0, 0, 255);
const ui::Colour Grey(100, 100, 100, 255);

// A click and a right click, each running a function (either may be empty).
class ViewAction : public ui::ButtonAction
{
public:
    // The right click is optional: leaving alt_ out stores an empty function, which OnAltAction
    // then skips.
    ViewAction(std::function<void(ui::Button *)> action_, std::function<void(ui::Button *)> alt_ = {})
        : action(std::move(action_)), alt(std::move(alt_)) {}
    void OnAction(ui::Button *sender) override
    {
        // Calling an empty std::function throws, so each click tests its function first.
        if (action)
            action(sender);
    }
    void OnAltAction(ui::Button *sender) override
    {
        if (alt)
            alt(sender);
    }

private:
    std::function<void(ui::Button *)> action, alt;
};

// Runs one function for each zone of a split button. Neither is tested before the call, so both
// must be given.
class ViewSplitAction : public SplitButtonAction
{
public:
    ViewSplitAction(std::function<void()> left_, std::function<void()> right_)
        : left(std::move(left_)), right(std::move(right_)) {}
    void OnLeftAction(SplitButton *) override { left(); }
    void OnRightAction(SplitButton *) override { right(); }

private:
    std::function<void()> left, right;
};

// Makes a button with an icon and no text. The caller gets ownership and passes it on to Add,
// whose reference is kept as a plain pointer in the view.
std::unique_ptr<ui::Button> BarButton(ui::Point position, ui::Point size, const char *toolTip, Icon icon)
{
    auto button = std::make_unique<ui::Button>(position, size, String(), String(toolTip));
    button->SetIcon(icon);
    return button;
}
}

// Creates the widgets and stores their pointers in the view. It has to run before the Notify
// methods and ShowCtrlLook, which use those pointers without testing them. The callbacks look at
// controller, model and ctrlBehaviour at the moment of the click, so these may change after the
// bar is built.
void GameView::BuildBottomBar()
{
    // 424 - 16 = 408: a button 15 high covers rows 408 to 422 and leaves the last row free.
    const int y = WindowHeight - 16;
    // A click that runs one controller operation (when there is a controller).
#define SABLIX_CONTROLLER_CALL(call) [this](ui::Button *) { if (controller) controller->call(); }

    searchButton = &Add(BarButton(ui::Point(1, y), ui::Point(17, 15),
        "Find & open a simulation. Hold Ctrl to load offline saves.", 1));
    // One button opens two browsers: the Ctrl state at the click decides between the local files
    // and the online search, which starts with an empty query.
    searchButton->SetAction(new ViewAction([this](ui::Button *) {
        if (!controller)
            return;
        if (ctrlBehaviour)
            controller->OpenLocalBrowse();
        else
            controller->OpenSearch(String());
    }));

    reloadButton = &Add(BarButton(ui::Point(19, y), ui::Point(17, 15), "Reload the simulation", 2));
    reloadButton->style.paddingLeft += 2;
    // A left click reloads the save, a right click opens its preview.
    reloadButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(ReloadSave), SABLIX_CONTROLLER_CALL(OpenSavePreview)));

    // Split buttons are set up before adoption: one added under the mouse shows its zone's tip at once.
    auto saveButton = std::make_unique<SplitButton>(ui::Point(37, y), ui::Point(150, 15),
        String("[untitled simulation]"), String(), String(), 19);
    saveButton->SetIcon(3);
    saveButton->style.horizontalAlign = 0;
    saveButton->SetShowSplit(true);
    // Saving goes to the server only when Ctrl is up and a user is signed in, an ID of 0 meaning
    // nobody is. Both zones copy this closure, because the local variable is gone by the time they
    // are clicked.
    auto online = [this] { return !ctrlBehaviour && model && model->GetUser().ID != 0; };
    // The left zone overwrites what is open and the right zone opens a save window. Signed in
    // without Ctrl, that is SaveAsCurrent and OpenSaveWindow; otherwise both go to the local save
    // window, with true for overwriting.
    saveButton->SetSplitActionCallback(new ViewSplitAction(
        [this, online] {
            if (!controller)
                return;
            if (online())
                controller->SaveAsCurrent();
            else
                controller->OpenLocalSaveWindow(true);
        },
        [this, online] {
            if (!controller)
                return;
            if (online())
                controller->OpenSaveWindow();
            else
                controller->OpenLocalSaveWindow(false);
        }));
    // The member must be set before SetSaveButtonTooltips runs, since that method writes through
    // it. The tips were left empty above for the same method to fill.
    saveSimulationButton = &Add(std::move(saveButton));
    SetSaveButtonTooltips();

    // It covers columns 188 to 226, so the dislike button, starting at 226, shares its last column
    // and the two read as one control.
    upVoteButton = &Add(BarButton(ui::Point(188, y), ui::Point(39, 15), "Like this save", 4));
    upVoteButton->style.paddingTop += 2;
    upVoteButton->style.paddingLeft += 2;
    upVoteButton->SetAction(new ViewAction([this](ui::Button *) {
        if (controller)
            controller->Vote(1);
    }));

    downVoteButton = &Add(BarButton(ui::Point(226, y), ui::Point(15, 15), "Dislike this save", 5));
    downVoteButton->style.paddingBottom += 2;
    downVoteButton->style.paddingLeft += 2;
    downVoteButton->SetAction(new ViewAction([this](ui::Button *) {
        if (controller)
            controller->Vote(-1);
    }));

    // 242 + 227 = 469, which leaves one free column before the clear button at 629 - 159 = 470.
    tagSimulationButton = &Add(BarButton(ui::Point(242, y), ui::Point(227, 15), "Add simulation tags", 6));
    tagSimulationButton->SetText(String("[no tags set]"));
    tagSimulationButton->style.horizontalAlign = 0;
    tagSimulationButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(OpenTags)));

    clearSimButton = &Add(BarButton(ui::Point(WindowWidth - 159, y), ui::Point(17, 15), "Erase everything", 7));
    clearSimButton->style.paddingLeft += 2;
    clearSimButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(ClearSim)));

    auto login = std::make_unique<SplitButton>(ui::Point(WindowWidth - 141, y), ui::Point(92, 15),
        String("[sign in]"), String("Sign into simulation server"), String("Edit Profile"), 19);
    login->SetIcon(8);
    login->style.horizontalAlign = 0;
    login->SetShowSplit(true);
    // Both zones only pass the click on; what they read and whether the split shows is set later
    // by NotifyUserChanged.
    login->SetSplitActionCallback(new ViewSplitAction(
        [this] {
            if (controller)
                controller->OpenLogin();
        },
        [this] {
            if (controller)
                controller->OpenProfile();
        }));
    loginButton = &Add(std::move(login));

    simulationOptionButton =
        &Add(BarButton(ui::Point(WindowWidth - 48, y), ui::Point(15, 15), "Simulation options", 10));
    simulationOptionButton->style.paddingLeft += 2;
    simulationOptionButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(OpenOptions)));

    displayModeButton = &Add(BarButton(ui::Point(WindowWidth - 32, y), ui::Point(15, 15), "Renderer options", 9));
    displayModeButton->style.paddingLeft += 2;
    displayModeButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(OpenRenderOptions)));

    pauseButton =
        &Add(BarButton(ui::Point(WindowWidth - 16, y), ui::Point(15, 15), "Pause/Resume the simulation", 11));
    // In toggle mode the button holds the pause state itself: a click sends that state to the
    // controller, and NotifyPausedChanged sets it again from the model.
    pauseButton->SetToggleMode(true);
    pauseButton->SetAction(new ViewAction([this](ui::Button *sender) {
        if (controller)
            controller->SetPaused(sender->IsToggled());
    }));

    // This one sits above the bar: rows 392 to 406, just clear of the bar's top at 408. No member
    // keeps it, as nothing here changes it later.
    auto *elementSearch = &Add<ui::Button>(ui::Point(WindowWidth - 16, 392), ui::Point(15, 15),
        String(1, char32_t(0xE065)), String("Search for elements"));
    elementSearch->style.paddingTop = 0;
    elementSearch->style.paddingRight = 2;
    elementSearch->style.paddingBottom = 3;
    elementSearch->style.paddingLeft = 2;
    elementSearch->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(OpenElementSearch)));

    // In the window only while the decoration colour selector is shown.
    colourPickerButton = new ui::Button(ui::Point(298, 385), ui::Point(16, 16), String(), String("Pick Colour"));
    colourPickerButton->SetAction(new ViewAction(SABLIX_CONTROLLER_CALL(OpenColourPicker)));
#undef SABLIX_CONTROLLER_CALL
}

// Picks the tips from the login, Ctrl and split state. SetToolTip describes the left, overwriting
// zone and SetToolTip2 the right one, so the texts must follow the two callbacks in
// BuildBottomBar. Being signed out is tested first because its text also advises logging in, with
// or without Ctrl.
void GameView::SetSaveButtonTooltips()
{
    // With no model yet, as may be the case while the bar is built, the user counts as signed out.
    const bool loggedIn = model && model->GetUser().ID != 0;
    if (!loggedIn)
    {
        saveSimulationButton->SetToolTip2(String("Save the simulation to your hard drive. Login to save online."));
        saveSimulationButton->SetToolTip(String("Overwrite the open simulation on your hard drive."));
    }
    else if (ctrlBehaviour)
    {
        saveSimulationButton->SetToolTip2(String("Save the simulation to your hard drive."));
        saveSimulationButton->SetToolTip(String("Overwrite the open simulation on your hard drive."));
    }
    else if (saveSimulationButton->GetShowSplit())
    {
        saveSimulationButton->SetToolTip2(String("Modify simulation properties"));
        saveSimulationButton->SetToolTip(String("Re-upload the current simulation"));
    }
    else
    {
        saveSimulationButton->SetToolTip2(String("Upload a new simulation. Hold Ctrl to save offline."));
        saveSimulationButton->SetToolTip(String("Re-upload the current simulation"));
    }
}

// The look for a simulation that has no online record. The disabled colours are reset too, or the
// green or red of a vote on the previous save would stay visible.
void GameView::ShowNoVotes()
{
    for (ui::Button *button : { upVoteButton, downVoteButton })
    {
        button->enabled = false;
        button->style.backgroundDisabled = Black;
        button->style.borderDisabled = Grey;
    }
    tagSimulationButton->enabled = false;
    tagSimulationButton->SetText(String("[no tags set]"));
}

// Brings the save, reload, vote and tag buttons in line with the model. An online save wins over a
// local file, and currentSaveType records the outcome: 1 online, 2 file, 0 neither.
// NotifyUserChanged calls it as well, because ownership and voting depend on the user.
void GameView::NotifySaveChanged(GameModel *sender)
{
    // Allowed afresh for each change, so a block set by an earlier save does not carry over.
    saveAllowed = true;
    if (SaveInfo *save = sender->GetSave())
    {
        // Shortens a running introduction to its final fade, and 50 is also where DrawHud starts
        // to show the frame rate. A lower value is left alone, so the text never brightens again.
        if (introText > 50)
            introText = 50;
        saveSimulationButton->SetText(save->GetName());
        // Only the save's own author gets the separate overwrite zone.
        saveSimulationButton->SetShowSplit(save->GetUsername() == sender->GetUser().Username);
        reloadButton->enabled = true;
        const int id = save->GetID();
        const bool loggedIn = sender->GetUser().ID != 0;
        const int mine = save->GetScoreMine();
        // A vote can be cast once: with mine at 1 both buttons are disabled, and the up button's
        // disabled background turns green to show the choice.
        const bool canVote = id != 0 && loggedIn && mine == 0;
        upVoteButton->enabled = canVote;
        downVoteButton->enabled = canVote;
        upVoteButton->style.backgroundDisabled = id != 0 && loggedIn && mine == 1 ? ui::Colour(0, 108, 10) : Black;
        downVoteButton->style.backgroundDisabled = mine == -1 ? ui::Colour(108, 0, 10) : Black;
        for (ui::Button *button : { upVoteButton, downVoteButton })
            button->style.borderDisabled = loggedIn ? button->style.borderNormal : Grey;
        tagSimulationButton->enabled = id != 0;
        String tags;
        if (id != 0)
            for (const ByteString &tag : save->GetTags())
            {
                // The space goes in front of every tag but the first, so "a" and "b" give "a b"
                // with nothing trailing.
                if (!tags.empty())
                    tags += String(" ");
                tags += tag.FromUtf8();
            }
        tagSimulationButton->SetText(tags.empty() ? String("[no tags set]") : tags);
        currentSaveType = 1;
        // For these two ids the save button stays disabled unless Ctrl is held.
        if (id == 404 || id == 2157797)
            saveAllowed = false;
    }
    else if (SaveFile *file = sender->GetSaveFile())
    {
        // A local file can be overwritten only in the offline mode, so its split follows Ctrl;
        // ShowCtrlLook keeps this up as the key changes.
        saveSimulationButton->SetShowSplit(ctrlBehaviour);
        saveSimulationButton->SetText(file->GetDisplayName());
        reloadButton->enabled = true;
        ShowNoVotes();
        currentSaveType = 2;
    }
    else
    {
        saveSimulationButton->SetShowSplit(false);
        saveSimulationButton->SetText(String("[untitled simulation]"));
        reloadButton->enabled = false;
        ShowNoVotes();
        currentSaveType = 0;
    }
    // Online saving waits until NotifyUserChanged has run once; saving to disk with Ctrl depends
    // on neither flag.
    saveSimulationButton->enabled = (userKnown && saveAllowed) || ctrlBehaviour;
    // Comes last because the tips depend on the split chosen above.
    SetSaveButtonTooltips();
}

void GameView::NotifyUserChanged(GameModel *sender)
{
    const User user = sender->GetUser();
    if (user.ID)
    {
        loginButton->SetText(user.Username.FromUtf8());
        loginButton->SetShowSplit(true);
        loginButton->SetToolTip2(String("Edit profile"));
    }
    else
    {
        loginButton->SetText(String("[sign in]"));
        loginButton->SetShowSplit(false);
        loginButton->SetToolTip2(String("Sign in to simulation server"));
    }
    // Set for a signed-out user too, since what counts is that the answer has arrived. It must
    // precede NotifySaveChanged, which reads it to enable the save button.
    userKnown = true;
    NotifySaveChanged(sender);
}

void GameView::NotifyPausedChanged(GameModel *sender)
{
    pauseButton->SetToggled(sender->GetPaused());
}

// Swaps the save and open buttons to dark on white while Ctrl is down. The tooltips are chosen
// from ctrlBehaviour and not from the argument, so the caller must have set that member to the
// same value.
void GameView::ShowCtrlLook(bool ctrl)
{
    // The cast gives both list entries one type, without which the braced list cannot be deduced.
    for (ui::Button *button : { static_cast<ui::Button *>(saveSimulationButton), searchButton })
    {
        button->style.backgroundHover = ctrl ? ui::Colour(255, 255, 255) : ui::Colour(20, 20, 20);
        button->style.backgroundNormal = ctrl ? ui::Colour(255, 255, 255) : Black;
        button->style.textHover = ctrl ? Black : ui::Colour(255, 255, 255);
        button->style.textNormal = ctrl ? Black : ui::Colour(255, 255, 255);
    }
    saveSimulationButton->enabled = ctrl || (userKnown && saveAllowed);
    SetSaveButtonTooltips();
    searchButton->SetToolTip(ctrl ? String("Open a simulation from your hard drive.")
                                  : String("Find & open a simulation. Hold Ctrl to load offline saves."));
    // Only a local file's split depends on Ctrl; for an online save it depends on the author.
    if (currentSaveType == 2)
        saveSimulationButton->SetShowSplit(ctrl);
}

// Drops the old buttons and builds a new pair for each notification, the first in the list lowest:
// rows 361, 344, 327 and so on upwards.
void GameView::NotifyNotificationsChanged(GameModel *sender)
{
    ClearButtons(notificationComponents);
    int y = 361;
    for (Notification *notification : sender->GetNotifications())
    {
        const int w = Graphics::TextWidth(notification->Message);
        // Grows to the left from a fixed right edge: a text 100 wide starts at 482, is 108 wide
        // and ends at 590, two columns before the close button.
        auto *message = &Add<ui::Button>(ui::Point(582 - w, y), ui::Point(w + 8, 15), notification->Message);
        // The closure holds the bare pointer, so the notification has to live as long as its
        // button; rebuilding on every change of the list keeps the two in step.
        message->SetAction(new ViewAction([notification](ui::Button *) { notification->Action(); }));
        auto *close = &Add<ui::Button>(ui::Point(592, y), ui::Point(15, 15), String(1, char32_t(0xE02A)));
        close->style.paddingTop -= 1;
        close->style.paddingLeft -= 1;
        // The removal rebuilds this list and retires the very button being clicked; it goes after the event.
        auto remove = [this, notification](ui::Button *) {
            if (controller)
                controller->RemoveNotification(notification);
        };
        // Either mouse button dismisses the notification.
        close->SetAction(new ViewAction(remove, remove));
        for (ui::Button *button : { message, close })
        {
            button->style.borderHover = button->style.textHover = ui::Colour(255, 175, 0);
            button->style.borderNormal = button->style.textNormal = ui::Colour(255, 216, 32);
            notificationComponents.push_back(button);
        }
        y -= 17;
    }
}
