#pragma once
// The game screen's openers for the screens above it: the online save browser and preview, login,
// profile, tags, upload, the local save browser, save to disk, the stamps browser, options, render
// options and the updater. It keeps the child screens that report back, hands each a callback that
// applies its result to the game screen, and deletes the finished ones once per frame (the save browser
// and the console are kept for the run). Main thread only.
#include <memory>

#include "game/controller/GameScreens.h"

class Client;
class ConsoleController;
class GameController;
class LocalBrowserController;
class LoginController;
class OptionsController;
class PreviewController;
class RenderController;
class SearchController;
class TagsController;

class ProgramScreens : public GameScreens
{
public:
    // Also routes the preview's login and profile links to the game screen's openers.
    explicit ProgramScreens(GameController *controller);
    ProgramScreens(GameController *controller, Client &client);
    ProgramScreens(const ProgramScreens &) = delete;
    ProgramScreens &operator=(const ProgramScreens &) = delete;
    ~ProgramScreens() override;

    void OpenSearch(const String &query) override;
    void OpenSavePreview(int saveID, int saveDate, bool instant) override;
    void OpenLocalBrowse() override;
    void OpenLogin() override;
    void OpenProfile(const ByteString &username) override;
    void OpenTags(SaveInfo *save) override;
    void OpenOptions() override;
    void OpenRenderOptions() override;
    void OpenStamps() override;
    void OpenLocalSave(std::unique_ptr<SaveFile> file) override;
    void OpenServerSave(std::unique_ptr<SaveInfo> save, bool saveNow, bool ownVote) override;
    void OpenUpdater() override;
    void ShowConsole() override;
    void HideConsole() override;
    void Update() override;

    // The child screens open now (null when none).
    SearchController *GetSearch() const { return search.get(); }
    PreviewController *GetPreview() const { return preview.get(); }
    LoginController *GetLogin() const { return login.get(); }
    RenderController *GetRenderOptions() const { return renderOptions.get(); }
    TagsController *GetTags() const { return tags.get(); }
    LocalBrowserController *GetStamps() const { return stamps.get(); }
    OptionsController *GetOptions() const { return options.get(); }
    ConsoleController *GetConsole() const { return console.get(); }

private:
    class SearchCallback;
    class SaveOpenCallback;
    class StampsCallback;

    GameController *controller;
    Client &client;
    // Made on first use and kept for the run.
    std::unique_ptr<SearchController> search;
    std::unique_ptr<PreviewController> preview;
    std::unique_ptr<LoginController> login;
    std::unique_ptr<RenderController> renderOptions;
    std::unique_ptr<TagsController> tags;
    std::unique_ptr<LocalBrowserController> stamps;
    std::unique_ptr<OptionsController> options;
    // Made the first time the console is opened and kept, with its history, for the whole run.
    std::unique_ptr<ConsoleController> console;
};
