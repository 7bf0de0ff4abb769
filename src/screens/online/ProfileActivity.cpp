/*
 * Shows a user's profile and lets its owner, when logged in, edit the location and biography. The
 * constructor requests the data, and the widgets are built only when the answer arrives. Answers
 * and failures merely change state and leave flags; OnTick later closes the window or shows the
 * error. The loading and saving flags tell which request an answer belongs to, and the two never
 * run together because Save refuses to start during loading.
 */
#include "screens/online/ProfileActivity.h"

#include <cstdio>

#include "client/APIRequest.h"
#include "client/Client.h"
#include "client/ClientOnline.h"
#include "client/RequestBroker.h"
#include "graphics/Graphics.h"
#include "screens/online/BoxedText.h"
#include "ui/AvatarButton.h"
#include "ui/Button.h"
#include "ui/DesktopOpener.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/ScrollPanel.h"
#include "ui/Textbox.h"

namespace
{
constexpr ui::Colour CaptionColour(180, 180, 180);
const String NotProvided("\bgNot Provided");

class CloseAction : public ui::ButtonAction
{
public:
    explicit CloseAction(ProfileActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->Exit(); }
    ProfileActivity *activity;
};

class SaveAction : public ui::ButtonAction
{
public:
    explicit SaveAction(ProfileActivity *a) : activity(a) {}
    void OnAction(ui::Button *) override { activity->Save(); }
    ProfileActivity *activity;
};

class EditAvatarAction : public ui::ButtonAction
{
public:
    void OnAction(ui::Button *) override
    {
        ui::OpenInBrowser(ByteString("http://") + ServiceAddresses::ApiHost + "/Profile/Avatar.html");
    }
};

// Keeps the scroll area in step with the biography, whose box changes height as it is typed in.
class BioChangedAction : public ui::TextboxAction
{
public:
    explicit BioChangedAction(ProfileActivity *a) : activity(a) {}
    void OnTextChanged(ui::Textbox *) override { activity->ResizeArea(); }
    ProfileActivity *activity;
};

// Raises a flag instead of closing the profile directly, so that the closing happens in the
// profile's own tick. The flag belongs to the activity, which has to be alive when the message is
// dismissed.
class ExitOnDismiss : public ErrorMessageCallback
{
public:
    explicit ExitOnDismiss(bool *flag_) : flag(flag_) {}
    void OnDismiss() override { *flag = true; }
    bool *flag;
};

// Puts a label into the panel and returns it, so the caller can place the next widget by its
// position and size.
ui::Label *AddLabel(ui::ScrollPanel *panel, ui::Point position, ui::Point size, String text, bool caption)
{
    auto *label = new ui::Label(position, size, std::move(text));
    label->style.horizontalAlign = 0;
    if (caption)
        label->textColour = CaptionColour;
    panel->AddChild(label);
    return label;
}

String Decimal(int value)
{
    return ByteString(std::to_string(value)).FromUtf8();
}
}

ProfileActivity::ProfileActivity(ByteString username) : WindowActivity(ui::Point(-1, -1), ui::Point(236, 300))
{
    // Attached before the request starts, so that its answer finds a listener.
    RequestBroker::Instance().AttachRequestListener(&infoListener);
    RequestBroker::Instance().AttachRequestListener(&saveListener);
    const int W = size.x, H = size.y;
    const User user = Client::Instance().GetAuthUser();
    // The ID test comes first so that a logged-out visitor never gets the editing widgets,
    // whatever name is asked for.
    editable = user.ID != 0 && user.Username == username;

    // Sized by whether there is a save button, and adopted after it.
    auto closeButton = std::make_unique<ui::Button>(ui::Point(0, H - 15), ui::Point(W, 15), "Close");
    closeButton->SetAction(new CloseAction(this));
    if (editable)
    {
        // With a width of 236, Close is 119 wide and Save starts at 118, so the two share one
        // column of pixels as their border.
        closeButton->size.x = W / 2 + 1;
        saveButton = &Add<ui::Button>(ui::Point(W / 2, H - 15), ui::Point(W / 2, 15), "Save");
        saveButton->SetAction(new SaveAction(this));
    }
    Add(std::move(closeButton));

    // Set before the request starts, because OnInfoReceived discards an answer that comes while
    // this is false.
    loading = true;
    RequestBroker::Instance().Start(Client::Instance().GetUserInfoAsync(username), &infoListener, 0);
}

ProfileActivity::~ProfileActivity()
{
    // Detached here because the listeners are members and end with this object; the broker must
    // not keep pointers to them.
    RequestBroker::Instance().DetachRequestListener(&infoListener);
    RequestBroker::Instance().DetachRequestListener(&saveListener);
}

// Builds the contents from top to bottom, each row placed from the actual size of the one before.
// It adds widgets without removing earlier ones, so it must run once per window; clearing loading
// beforehand sees to that.
void ProfileActivity::setUserInfo(UserInfo newInfo)
{
    const int W = size.x, H = size.y;
    info = std::move(newInfo);
    // The filler goes into the record only for a viewer. In the owner's edit boxes it would be
    // sent back as real text on saving.
    if (!editable)
    {
        if (info.Biography.empty())
            info.Biography = NotProvided;
        if (info.Location.empty())
            info.Location = NotProvided;
    }
    const String website = info.Website.empty() ? NotProvided : info.Website.FromUtf8();

    scrollPanel = &Add<ui::ScrollPanel>(ui::Point(1, 1), ui::Point(W - 2, H - 16));
    ui::ScrollPanel *panel = scrollPanel;

    // The service's texts on one line are cut to their label, clear of the avatar and the buttons beside.
    SetLineText(AddLabel(panel, ui::Point(4, 5), ui::Point(W - 131, 15), String(), false), info.Username.FromUtf8());
    panel->AddChild(new ui::AvatarButton(ui::Point(W - 48, 5), ui::Point(40, 40), info.Username));
    if (editable)
    {
        auto *editAvatar = new ui::Button(ui::Point(W - 131, 5), ui::Point(75, 15), "Edit Avatar");
        editAvatar->SetAction(new EditAvatarAction());
        panel->AddChild(editAvatar);
    }

    int y = 28;
    ui::Label *caption = AddLabel(panel, ui::Point(4, y), ui::Point(18, 15), "Age:", true);
    ui::Label *age = AddLabel(panel, ui::Point(4 + caption->size.x + 4, y), ui::Point(40, 15),
                              info.Age ? Decimal(info.Age) : NotProvided, false);
    // The running y moves past the row plus a gap of 2: from 28 with a label 15 high, the location
    // row starts at 45.
    y = age->position.y + age->size.y + 2;

    caption = AddLabel(panel, ui::Point(4, y), ui::Point(45, 15), "Location:", true);
    if (editable)
    {
        auto *box = new ui::Textbox(ui::Point(4 + caption->size.x + 4, y), ui::Point(W - caption->size.x - 16, 17),
                                    info.Location);
        box->style.horizontalAlign = 0;
        // One member serves both the edit box and the plain label. Save reads it through the label
        // type, which the text box shares.
        location = box;
    }
    else
    {
        auto *label = new ui::Label(ui::Point(4 + caption->size.x, y), ui::Point(W - caption->size.x - 14, 17));
        label->style.horizontalAlign = 0;
        SetLineText(label, info.Location);
        location = label;
    }
    panel->AddChild(location);
    y = location->position.y + location->size.y + 2;

    caption = AddLabel(panel, ui::Point(4, y), ui::Point(38, 15), "Website:", true);
    ui::Label *site = AddLabel(panel, ui::Point(4 + caption->size.x + 4, y), ui::Point(W - caption->size.x - 16, 15),
                               String(), false);
    SetLineText(site, website);
    y = site->position.y + site->size.y + 2;

    caption = AddLabel(panel, ui::Point(4, y), ui::Point(35, 15), "Saves:", true);
    y = caption->position.y + caption->size.y;

    char average[32];
    // The %g format drops trailing zeros, so 12.5 stays 12.5 and 3.0 appears as 3.
    std::snprintf(average, sizeof(average), "%g", double(info.AverageScore));
    const struct
    {
        const char *caption;
        int width;
        String value;
    } statistics[] = {{"Count:", 30, Decimal(info.SaveCount)},
                      {"Average Score:", 70, ByteString(average).FromUtf8()},
                      {"Highest Score:", 69, Decimal(info.HighestScore)}};
    ui::Label *value = nullptr;
    for (const auto &row : statistics)
    {
        caption = AddLabel(panel, ui::Point(12, y), ui::Point(row.width, 15), row.caption, true);
        value = AddLabel(panel, ui::Point(12 + caption->size.x, y), ui::Point(W - caption->size.x - 16, 15),
                         row.value, false);
        y = value->position.y + value->size.y;
    }
    y += 2;

    caption = AddLabel(panel, ui::Point(4, y), ui::Point(50, 15), "Biography:", true);
    y += 17;
    if (editable)
    {
        // The height of -1 leaves it to the box to fit its wrapped text; the real height is read
        // back below for the panel and again in ResizeArea.
        auto *box = new ui::Textbox(ui::Point(4, y), ui::Point(W - 12, -1), info.Biography);
        box->SetInputFilter(ui::Textbox::MultiLineAscii);
        box->SetMaxLength(20000);
        box->SetWordWrap(true);
        box->style.horizontalAlign = 0;
        box->style.verticalAlign = 0;
        box->SetTextChangedAction(new BioChangedAction(this));
        bio = box;
    }
    else
    {
        auto *label = new ui::Label(ui::Point(4, y), ui::Point(W - 12, -1), info.Biography);
        label->SetWordWrap(true);
        label->style.horizontalAlign = 0;
        label->style.verticalAlign = 0;
        bio = label;
    }
    panel->AddChild(bio);
    panel->innerSize = ui::Point(W, bio->position.y + bio->size.y + 10);
}

void ProfileActivity::ResizeArea()
{
    // Taken before innerSize is overwritten, as the test below needs the height from before the
    // change.
    const int oldHeight = scrollPanel->innerSize.y;
    const int newHeight = bio->position.y + bio->size.y + 10;
    const int offset = scrollPanel->ViewOffset().y;
    scrollPanel->innerSize = ui::Point(size.x, newHeight);
    // The offset is negative when scrolled, so this holds exactly when the view was at the bottom,
    // and it is then kept there while typing. In a panel 284 high, a content of 400 with offset
    // -116 passes; growing to 412 scrolls to 412 - 400 + 116 = 128, the new bottom.
    if (oldHeight + offset == scrollPanel->size.y)
        scrollPanel->ScrollTo(newHeight - oldHeight - offset);
}

void ProfileActivity::Save()
{
    // Also ignores a second click while a save is on its way, so only one is pending at a time.
    if (!editable || loading || saving)
        return;
    saveButton->SetText("Saving...");
    saveButton->enabled = false;
    saving = true;
    // The edits are written into the record that was loaded, so the fields that cannot be edited
    // here are sent along as they were received.
    info.Location = static_cast<ui::Label *>(location)->GetText();
    info.Biography = static_cast<ui::Label *>(bio)->GetText();
    RequestBroker::Instance().Start(Client::Instance().SaveUserInfoAsync(info), &saveListener, 0);
}

void ProfileActivity::OnInfoReceived(std::unique_ptr<UserInfo> received)
{
    if (loading)
    {
        loading = false;
        setUserInfo(*received);
    }
}

void ProfileActivity::OnSaved()
{
    if (!loading && saving)
    {
        saving = false;
        // Leaves the closing to the next tick, so the window is not closed from within the
        // listener's call.
        exitPending = true;
    }
}

void ProfileActivity::OnRequestFailed()
{
    doError = true;
    if (loading)
    {
        loading = false;
        // Without data there is nothing to show, so a failed load closes the window once the
        // message is dismissed. A failed save leaves it open.
        closeAfterError = true;
        doErrorMessage = String("Could not load user info: ") + online::ShownReason(Client::Instance().GetLastError());
    }
    else if (saving)
    {
        saving = false;
        doErrorMessage = String("Could not save user info: ") + online::ShownReason(Client::Instance().GetLastError());
    }
}

void ProfileActivity::OnTick(float)
{
    // Checked before any error, and the method returns at once after Exit so that nothing more is
    // done with a closed window.
    if (exitPending)
    {
        Exit();
        return;
    }
    if (!doError)
        return;
    // Cleared first so that the message appears once and not on every tick.
    doError = false;
    if (closeAfterError)
        ErrorMessage::Show("Error", doErrorMessage, std::make_unique<ExitOnDismiss>(&exitPending));
    else
    {
        // The edits stay in the boxes for another try.
        ErrorMessage::Show("Error", doErrorMessage);
        // There is no save button when the profile is only viewed.
        if (saveButton)
        {
            saveButton->SetText("Save");
            saveButton->enabled = true;
        }
    }
}

void ProfileActivity::OnDraw()
{
    Graphics *g = Surface();
    g->ClearRect(position.x - 2, position.y - 2, size.x + 3, size.y + 3);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
}

void ProfileActivity::OnCancelRequest(int)
{
    Exit();
}
