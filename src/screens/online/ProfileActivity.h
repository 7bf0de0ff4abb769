#pragma once
// A user's public profile. Openers create it with new and the user name and keep no pointer: it shows
// itself, fetches the profile, and deletes itself after it exits. The logged-in user's own profile lets
// the location and the biography be edited and saved; a refused save keeps the window and its edits.
#include "client/RequestListener.h"
#include "client/UserInfo.h"
#include "core/String.h"
#include "ui/WindowActivity.h"

#include <memory>

namespace ui
{
class Button;
class Component;
class ScrollPanel;
}

class ProfileActivity : public WindowActivity
{
public:
    explicit ProfileActivity(ByteString username);
    ~ProfileActivity() override;

    // Called once, when the profile arrived: builds the page.
    void setUserInfo(UserInfo newInfo);
    // The Save button: nothing unless editable and idle.
    void Save();
    // Keeps the bottom of the page in view while the biography grows under the cursor.
    void ResizeArea();

    // The broker's answers: the fetched profile, the save gone through, either one refused.
    void OnInfoReceived(std::unique_ptr<UserInfo> received);
    void OnSaved();
    void OnRequestFailed();

    const UserInfo &GetInfo() const { return info; }
    bool IsEditable() const { return editable; }
    bool IsLoading() const { return loading; }
    bool IsSaving() const { return saving; }

    ui::ScrollPanel *scrollPanel = nullptr;
    ui::Component *location = nullptr;
    ui::Component *bio = nullptr;
    ui::Button *saveButton = nullptr;

protected:
    void OnTick(float dt) override;
    void OnDraw() override;
    void OnCancelRequest(int source) override;

private:
    // The fetch gives a record and the save only a mark that it went through: a listener for each.
    class InfoListener : public TypedRequestListener<UserInfo>
    {
    public:
        explicit InfoListener(ProfileActivity &owner_) : owner(owner_) {}
        void OnResponse(std::unique_ptr<UserInfo> result, int) override { owner.OnInfoReceived(std::move(result)); }
        void OnResponseFailed(int) override { owner.OnRequestFailed(); }

    private:
        ProfileActivity &owner;
    };
    class SaveListener : public MarkRequestListener
    {
    public:
        explicit SaveListener(ProfileActivity &owner_) : owner(owner_) {}
        void OnSucceeded(int) override { owner.OnSaved(); }
        void OnResponseFailed(int) override { owner.OnRequestFailed(); }

    private:
        ProfileActivity &owner;
    };

    InfoListener infoListener{ *this };
    SaveListener saveListener{ *this };
    UserInfo info;
    bool editable = false;
    bool loading = false;
    bool saving = false;
    bool doError = false;
    String doErrorMessage;
    // Set by a failed fetch's message once dismissed, and by a successful save: the window exits on its
    // next tick, inside its own dispatch.
    bool exitPending = false;
    bool closeAfterError = false;
};
