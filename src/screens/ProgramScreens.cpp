/*
 * Opens the screens above the game screen and carries their results back to it. An opener builds a
 * child and usually gives it a callback; on closing, the callback passes the chosen save, stamp or
 * changed setting to the GameController. Callbacks that need the child's result hold the
 * ProgramScreens and look the child up when they run, because they are created before the child is
 * stored. Update, meant to run once per frame, destroys finished children outside their own exit
 * code.
 */
#include "screens/ProgramScreens.h"

#include "client/Client.h"
#include "screens/console/ConsoleController.h"
#include "script/CommandInterface.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "screens/ControllerCallback.h"
#include "screens/local/FileBrowserActivity.h"
#include "screens/local/LocalBrowserController.h"
#include "screens/local/LocalBrowserView.h"
#include "screens/local/LocalSaveActivity.h"
#include "screens/local/OptionsController.h"
#include "screens/local/RenderController.h"
#include "screens/local/RenderView.h"
#include "screens/local/UpdateActivity.h"
#include "screens/online/LoginController.h"
#include "screens/online/LoginView.h"
#include "screens/online/PreviewController.h"
#include "screens/online/PreviewView.h"
#include "screens/online/ProfileActivity.h"
#include "screens/online/SearchController.h"
#include "screens/online/SearchView.h"
#include "screens/online/ServerSaveActivity.h"
#include "screens/online/TagsController.h"
#include "screens/online/TagsView.h"
#include "ui/Engine.h"
#include "ui/Window.h"

namespace
{
// A save opened from another screen can be undone.
bool OpenWithHistory(GameController *controller, SaveInfo *save)
{
    // The snapshot must come before the load, which replaces the state it is meant to preserve. It
    // is taken even if the load is then refused; the result tells the caller which happened.
    controller->HistorySnapshot();
    return controller->LoadSave(save);
}

class TagsCallback : public ControllerCallback
{
public:
    explicit TagsCallback(GameController *controller_) : controller(controller_) {}
    // The editor changed the current record's tags in place; the view shows them again.
    void ControllerExit() override { controller->GetView()->NotifySaveChanged(controller->GetModel()); }

private:
    GameController *controller;
};

class OptionsCallback : public ControllerCallback
{
public:
    OptionsCallback(GameController *controller_, Client &client_) : controller(controller_), client(client_) {}
    void ControllerExit() override
    {
        // The quick options are refreshed from the changed settings first, then the preferences
        // are written out.
        controller->GetModel()->UpdateQuickOptions();
        client.WritePrefs();
    }

private:
    GameController *controller;
    Client &client;
};

class LocalSaveOpenCallback : public FileSelectedCallback
{
public:
    explicit LocalSaveOpenCallback(GameController *controller_) : controller(controller_) {}
    // The browser hands over a copy of the chosen file.
    void FileSelected(SaveFile *file) override
    {
        // Takes ownership at once, so the copy is freed on every way out, including an exception.
        // The controller below only borrows it and must not rely on the pointer after this call.
        std::unique_ptr<SaveFile> owned(file);
        controller->HistorySnapshot();
        controller->LoadSaveFile(owned.get());
    }

private:
    GameController *controller;
};

class LocalSaveCallback : public FileSavedCallback
{
public:
    explicit LocalSaveCallback(GameController *controller_) : controller(controller_) {}
    // Unlike opening a file, this takes no history snapshot before the load. The file is passed on
    // without taking ownership.
    void FileSaved(SaveFile *file) override { controller->LoadSaveFile(file); }

private:
    GameController *controller;
};

class SaveUploadedCallback : public ServerSaveActivity::SaveUploadedCallback
{
public:
    SaveUploadedCallback(GameController *controller_, bool ownVote_) : controller(controller_), ownVote(ownVote_) {}
    // The record arrives by value, so the vote changes touch only this copy. Its address is valid
    // just until the function returns.
    void SaveUploaded(SaveInfo save) override
    {
        // A new upload carries the uploader's own up vote.
        if (ownVote)
        {
            save.SetScoreMine(1);
            save.SetScoreUp(1);
        }
        controller->LoadSave(&save);
    }

private:
    GameController *controller;
    bool ownVote;
};

// A child sets its finished flag while its own code is still running, so deleting it there would
// pull the object from under that code. Waiting for the next Update avoids this.
template<class Child>
void DeleteIf(std::unique_ptr<Child> &child, bool finished)
{
    if (child && finished)
        child.reset();
}
}

class ProgramScreens::SearchCallback : public ControllerCallback
{
public:
    explicit SearchCallback(ProgramScreens *screens_) : screens(screens_) {}
    void ControllerExit() override
    {
        // Looked up now, not at construction, when the browser did not exist yet. It can be null,
        // as a unique_ptr is already empty while reset destroys its object.
        SearchController *browser = screens->search.get();
        SaveInfo *chosen = browser ? browser->GetLoadedSave() : nullptr;
        if (!chosen)
            return;
        // A save the game screen refuses stays with the browser.
        if (OpenWithHistory(screens->controller, chosen))
            browser->ReleaseLoadedSave();
    }

private:
    ProgramScreens *screens;
};

class ProgramScreens::SaveOpenCallback : public ControllerCallback
{
public:
    explicit SaveOpenCallback(ProgramScreens *screens_) : screens(screens_) {}
    void ControllerExit() override
    {
        PreviewController *shown = screens->preview.get();
        // Closing the preview without asking to open leaves the game untouched, and so does a
        // request made before the save's record is there.
        if (shown && shown->GetOpenRequested() && shown->GetSaveInfo())
            OpenWithHistory(screens->controller, shown->GetSaveInfo());
    }

private:
    ProgramScreens *screens;
};

class ProgramScreens::StampsCallback : public ControllerCallback
{
public:
    explicit StampsCallback(ProgramScreens *screens_) : screens(screens_) {}
    void ControllerExit() override
    {
        // Closing the browser without a choice does nothing. Otherwise the stamp goes to the
        // controller along with the browser's move-to-front setting.
        LocalBrowserController *browser = screens->stamps.get();
        if (browser && browser->GetChosenStamp())
            screens->controller->OpenStamp(browser->GetChosenStamp(), browser->GetMoveToFront());
    }

private:
    ProgramScreens *screens;
};

ProgramScreens::ProgramScreens(GameController *controller_) : ProgramScreens(controller_, Client::Instance()) {}

ProgramScreens::ProgramScreens(GameController *controller_, Client &client_) : controller(controller_), client(client_)
{
    PreviewOpeners &openers = PreviewOpeners::Instance();
    // The openers are shared and outlive this object, while both lambdas capture it; the
    // destructor therefore has to clear them. Login goes through the controller, profiles directly
    // to OpenProfile.
    openers.openLogin = [this] { controller->OpenLogin(); };
    openers.openProfile = [this](const ByteString &username) { OpenProfile(username); };
}

ProgramScreens::~ProgramScreens()
{
    // Cleared before any child is destroyed, so a link followed during shutdown cannot call into
    // an object that is going away.
    PreviewOpeners &openers = PreviewOpeners::Instance();
    openers.openLogin = nullptr;
    openers.openProfile = nullptr;
    // Each child closes its window if it is still on top.
    search.reset();
    // Destroying the children in the body, not by the implicit member cleanup, fixes their order
    // and keeps the other members usable by callbacks meanwhile.
    renderOptions.reset();
    login.reset();
    tags.reset();
    preview.reset();
    stamps.reset();
    options.reset();
    console.reset();
}

void ProgramScreens::ShowConsole()
{
    // The cast gives null when the script interface is not a CommandInterface; the console still
    // opens then, but answers commands with -1 and "No interpreter". The interface is looked up
    // only on first use and kept from then on.
    if (!console)
        console = std::make_unique<ConsoleController>(nullptr, dynamic_cast<CommandInterface *>(controller->GetScriptInterface()), client);
    console->Show();
}

void ProgramScreens::HideConsole()
{
    // Before the first ShowConsole there is nothing to hide. The controller survives hiding, and
    // with it the command history.
    if (console)
        console->CloseConsole();
}

void ProgramScreens::OpenSearch(const String &query)
{
    // One browser for the run: closed and reopened, it keeps its query, page, sort, filters and list.
    if (!search)
        search = std::make_unique<SearchController>(new SearchCallback(this));
    // Already on the stack (under its own preview, say) it comes to the top rather than being pushed
    // again; under a dialog waiting for an answer it stays where it is, search and all.
    if (!search->GetView()->MakeCurrent())
        return;
    // An empty query only brings the browser up with what it last showed; any other text starts a
    // new search.
    if (!query.empty())
        search->Search(query);
}

void ProgramScreens::OpenSavePreview(int saveID, int saveDate, bool instant)
{
    // Reset first, because a plain assignment would build the new preview while the old one and
    // its window still existed. The other openers that replace a child follow the same order.
    preview.reset();
    preview = std::make_unique<PreviewController>(saveID, saveDate, instant, new SaveOpenCallback(this));
    preview->GetView()->MakeCurrent();
}

void ProgramScreens::OpenLocalBrowse()
{
    // No pointer is kept here, so Update has no part in this screen; the chosen file comes back
    // through the callback.
    new FileBrowserActivity("Saves/", new LocalSaveOpenCallback(controller), client);
}

void ProgramScreens::OpenLogin()
{
    login.reset();
    login = std::make_unique<LoginController>();
    login->GetView()->MakeCurrent();
}

void ProgramScreens::OpenProfile(const ByteString &username)
{
    new ProfileActivity(username);
}

void ProgramScreens::OpenTags(SaveInfo *save)
{
    tags.reset();
    // The editor receives the caller's record itself, not a copy, so the record has to outlive the
    // editing.
    tags = std::make_unique<TagsController>(new TagsCallback(controller), save);
    tags->GetView()->MakeCurrent();
}

void ProgramScreens::OpenOptions()
{
    options.reset();
    options = std::make_unique<OptionsController>(controller->GetModel(), new OptionsCallback(controller, client), client);
    options->GetView()->MakeCurrent();
}

void ProgramScreens::OpenRenderOptions()
{
    renderOptions.reset();
    // Null callback: the renderer handed over is the model's own, so there is no result to carry
    // back on closing.
    renderOptions = std::make_unique<RenderController>(controller->GetModel()->GetRenderer(), nullptr);
    renderOptions->GetView()->MakeCurrent();
}

void ProgramScreens::OpenStamps()
{
    stamps.reset();
    stamps = std::make_unique<LocalBrowserController>(new StampsCallback(this), client);
    stamps->GetView()->MakeCurrent();
}

void ProgramScreens::OpenLocalSave(std::unique_ptr<SaveFile> file)
{
    // The file is destroyed when this function returns, so the reference is good only while the
    // activity is being constructed.
    new LocalSaveActivity(*file, new LocalSaveCallback(controller), client);
}

void ProgramScreens::OpenServerSave(std::unique_ptr<SaveInfo> save, bool saveNow, bool ownVote)
{
    // Both forms report through the same callback, which needs ownVote to decide whether the
    // uploaded record starts with one up vote. As with a local save, the record passed in ends
    // with this call.
    if (saveNow)
        new ServerSaveActivity(*save, true, new SaveUploadedCallback(controller, ownVote));
    else
        new ServerSaveActivity(*save, new SaveUploadedCallback(controller, ownVote));
}

void ProgramScreens::OpenUpdater()
{
    // Deletes itself when the update has ended.
    new UpdateActivity();
}

void ProgramScreens::Update()
{
    // The null test is repeated here because the flag is read before DeleteIf is entered, too
    // early for its own test to help.
    DeleteIf(renderOptions, renderOptions && renderOptions->HasExited);
    // The browser can be brought above its own preview and closed before the preview is: a save
    // opened from that preview is handed over here, as the browser's own tick no longer runs.
    if (search && search->GetActivePreview() && search->GetActivePreview()->HasExited &&
        !ui::Engine::Instance().IsShown(search->GetView()))
        search->Update();
    // Once the flag is seen, the callback's work is over and nothing more is read from the
    // preview.
    DeleteIf(preview, preview && preview->HasExited);
    DeleteIf(login, login && login->finished);
    DeleteIf(stamps, stamps && stamps->HasExited);
}
