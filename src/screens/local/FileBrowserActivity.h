#pragma once
// The browser of the local save files of one folder: a searchable grid of save buttons, loaded on a
// background task, with open, rename and delete. The opener creates it with new and keeps no pointer.
#include "core/String.h"
#include "ui/Task.h"
#include "ui/TaskListener.h"
#include "ui/WindowActivity.h"

#include <vector>

class Client;
class SaveFile;
class LoadFilesTask;
namespace ui
{
class Label;
class ProgressBar;
class SaveButton;
class ScrollPanel;
class Textbox;
}

class FileSelectedCallback
{
public:
    virtual ~FileSelectedCallback() = default;
    // The callee owns the copy.
    virtual void FileSelected(SaveFile *file);
};

class FileBrowserActivity : public TaskListener, public WindowActivity
{
public:
    FileBrowserActivity(ByteString directory, FileSelectedCallback *callback);
    // The client lists and reads the files; the program's own by default.
    FileBrowserActivity(ByteString directory, FileSelectedCallback *callback, Client &client);
    ~FileBrowserActivity() override;

    void NotifyDone(Task *task) override;
    void NotifyError(Task *task) override;
    void NotifyProgress(Task *task) override;
    void NotifyStatus(Task *task) override;

    void StartLoading(ByteString directory, ByteString search);
    void ApplySearch(ByteString search);
    void OpenFile(SaveFile *file);
    // Ask (blocking) and rename or delete; a rename never replaces a file, and either ends by loading the
    // whole list again without the search. The file belongs to one of the shown buttons.
    void RenameFile(SaveFile *file);
    void DeleteFile(SaveFile *file);

    bool IsLoading() const { return loadTask != nullptr; }
    const std::vector<ui::SaveButton *> &GetShownButtons() const { return shownButtons; }
    ui::ScrollPanel *GetListPanel() const { return listPanel; }
    ui::Label *GetEmptyLabel() const { return emptyLabel; }
    ui::Textbox *GetSearchBox() const { return searchBox; }

    class SearchAction;

protected:
    void OnDraw() override;
    void OnTick(float dt) override;
    void OnCancelRequest(int source) override;
    void OnMouseDown(int x, int y, int button) override;

private:
    Client &client;
    std::unique_ptr<LoadFilesTask, TaskStopper> loadTask;
    FileSelectedCallback *callback;
    ui::ScrollPanel *listPanel;
    ui::Label *emptyLabel;
    ui::ProgressBar *progressBar;
    ui::Textbox *searchBox;
    ByteString directory;
    // The search of the running load: a different text typed meanwhile loads again once it ends.
    ByteString loadingSearch;
    std::vector<SaveFile *> pendingFiles;
    std::vector<ui::SaveButton *> queuedButtons;
    std::vector<ui::SaveButton *> shownButtons;
    // Whether the panel holds (and deletes) the shown buttons; off it they are the browser's own. A
    // child taken off a panel keeps its panel link, so the link cannot tell.
    bool shownOnPanel = false;
    int totalFiles = 0;
    int column = 0, row = 0;
    int columns = 4, gap = 2, buttonWidth = 0, buttonHeight = 0;
};

// Renames without ever replacing a file standing at the target; false (errno set) when it did not
// rename, EEXIST when the target exists.
bool RenameWithoutReplacing(const ByteString &from, const ByteString &to);
