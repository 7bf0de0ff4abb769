/*
 * Shows a folder's saves as a grid of buttons and handles opening, renaming, deleting and
 * searching them. A load goes through stages: the task reads the files, NotifyDone takes the
 * records, each tick turns one record into a queued button, and once none is pending the whole
 * queue goes onto the panel. A save record belongs to the task, then to the pending list, then to
 * its button. Renaming and deleting end by starting a new load, which drops whatever the earlier
 * one had built.
 */
#include "screens/local/FileBrowserActivity.h"

#include "client/Client.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "graphics/Graphics.h"
#include "ui/ConfirmPrompt.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/SaveButton.h"
#include "ui/ScrollPanel.h"
#include "ui/Task.h"
#include "ui/TextPrompt.h"
#include "ui/Textbox.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

void FileSelectedCallback::FileSelected(SaveFile *) {}

// Leaves the reason for a failure in errno, which the caller reads to tell a taken name from other
// errors.
bool RenameWithoutReplacing(const ByteString &from, const ByteString &to)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS mean that the file system or the kernel lacks the flag, so the fallback is
    // tried; other errors, such as EEXIST for a taken name, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: a new name that fails when taken, then the old name dropped.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    // If the old name cannot be dropped, the new one is taken back so that the file does not end
    // up under two names. The second unlink may change errno, so the first error is saved and
    // restored.
    if (unlink(from.c_str()) != 0)
    {
        int error = errno;
        unlink(to.c_str());
        errno = error;
        return false;
    }
    return true;
}

// Reads the matching saves of a folder away from the main loop. It gathers the records in its own
// list, and the browser fetches them once the work is done.
class LoadFilesTask : public Task
{
public:
    LoadFilesTask(Client &client_, ByteString directory_, ByteString search_)
        : client(client_), directory(std::move(directory_)), search(std::move(search_))
    {
    }
    ~LoadFilesTask() override
    {
        // Records never handed over (the browser closed first) go with the task.
        if (!handedOver)
            for (SaveFile *file : loadedFiles)
                delete file;
    }
    // Passes the ownership of the records to the caller; from then on the destructor leaves them
    // alone.
    std::vector<SaveFile *> GetLoadedFiles()
    {
        handedOver = true;
        return loadedFiles;
    }

protected:
    bool Work() override
    {
        std::vector<ByteString> paths = client.DirectorySearch(directory, search, ByteString(".kvs"));
        // Folds only ASCII letters, so other bytes of a UTF-8 name compare as they are.
        auto lower = [](const ByteString &text) {
            std::string out = text;
            for (char &c : out)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            return out;
        };
        // Sorted in descending order because the browser takes records from the back of the list:
        // c, b, a comes out as a, b, c in the grid.
        std::sort(paths.begin(), paths.end(),
                  [&](const ByteString &a, const ByteString &b) { return lower(a) > lower(b); });
        SetProgress(-1);
        for (const ByteString &path : paths)
        {
            // Held by a unique_ptr until it is complete, so a file whose reading or parsing throws
            // is freed, left out of the grid, and does not stop the others.
            auto file = std::make_unique<SaveFile>(path);
            try
            {
                std::vector<char> bytes = client.ReadFile(path);
                file->SetGameSave(std::make_unique<GameSave>(bytes));
                // The shown name is the part after the last slash up to the first dot:
                // "saves/my.city.kvs" shows as "my".
                size_t slash = path.rfind('/');
                ByteString name = slash == ByteString::npos ? path : ByteString(path.substr(slash + 1));
                size_t dot = name.find('.');
                if (dot != ByteString::npos)
                    name = ByteString(name.substr(0, dot));
                file->SetDisplayName(name.FromUtf8(true));
                loadedFiles.push_back(file.release());
            }
            catch (const std::exception &)
            {
            }
        }
        return true;
    }

private:
    Client &client;
    ByteString directory;
    ByteString search;
    std::vector<SaveFile *> loadedFiles;
    bool handedOver = false;
};

namespace
{
// Links a save button to the browser: its main action opens the save, the two alternative ones
// rename and delete it. A button without a save does nothing.
class SaveSelectedAction : public ui::SaveButtonAction
{
public:
    explicit SaveSelectedAction(FileBrowserActivity *browser_) : browser(browser_) {}
    void OnAction(ui::SaveButton *sender) override
    {
        if (sender->GetSaveFile())
            browser->OpenFile(sender->GetSaveFile());
    }
    void OnAltAction(ui::SaveButton *sender) override
    {
        if (sender->GetSaveFile())
            browser->RenameFile(sender->GetSaveFile());
    }
    void OnAltAction2(ui::SaveButton *sender) override
    {
        if (sender->GetSaveFile())
            browser->DeleteFile(sender->GetSaveFile());
    }
    void OnSelectionChanged(ui::SaveButton *) override {}

private:
    FileBrowserActivity *browser;
};
}

class FileBrowserActivity::SearchAction : public ui::TextboxAction
{
public:
    explicit SearchAction(FileBrowserActivity *browser_) : browser(browser_) {}
    // Runs at each edit of the search text; ApplySearch decides whether a load can start.
    void OnTextChanged(ui::Textbox *sender) override { browser->ApplySearch(sender->GetText().ToUtf8()); }

private:
    FileBrowserActivity *browser;
};

FileBrowserActivity::FileBrowserActivity(ByteString directory_, FileSelectedCallback *callback_)
    : FileBrowserActivity(std::move(directory_), callback_, Client::Instance())
{
}

FileBrowserActivity::FileBrowserActivity(ByteString directory_, FileSelectedCallback *callback_, Client &client_)
    : WindowActivity(ui::Point(-1, -1), ui::Point(450, 300)), client(client_), callback(callback_),
      directory(std::move(directory_))
{
    auto *title = &Add<ui::Label>(ui::Point(4, 5), ui::Point(size.x - 8, 18), String("Save Browser"));
    title->style.horizontalAlign = 0;
    title->style.verticalAlign = 1;
    title->textColour = ui::Colour(255, 216, 32, 255);

    searchBox = &Add<ui::Textbox>(ui::Point(8, 25), ui::Point(size.x - 16, 16), String(), String("[search]"));
    searchBox->style.horizontalAlign = 0;
    searchBox->style.verticalAlign = 1;
    searchBox->SetTextChangedAction(new SearchAction(this));
    SetFocus(searchBox);

    listPanel = &Add<ui::ScrollPanel>(ui::Point(4, 45), ui::Point(size.x - 8, size.y - 53));
    listPanel->visible = false;

    progressBar = &Add<ui::ProgressBar>(ui::Point((size.x - 200) / 2, (size.y - 66) / 2 + 45), ui::Point(200, 17), 0,
                                        String());

    emptyLabel = &Add<ui::Label>(progressBar->position, ui::Point(200, 17), String("No saves found"));

    // The panel is 442 x 247, so four columns and three visible rows, less the gap on both sides,
    // give buttons of 106 x 78.
    buttonWidth = listPanel->size.x / columns - gap * 2;
    buttonHeight = listPanel->size.y / 3 - gap * 2;
    // Comes last, since it uses the panel, the bar and the label made above.
    StartLoading(directory, ByteString());
}

FileBrowserActivity::~FileBrowserActivity()
{
    // A load still running is waited for; its records go with it.
    loadTask.reset();
    for (ui::SaveButton *button : queuedButtons)
        delete button;
    for (SaveFile *file : pendingFiles)
        delete file;
    // Buttons on the panel are deleted by the panel; those taken off by a load that never finished
    // are deleted here. Each takes its save with it.
    if (!shownOnPanel)
        for (ui::SaveButton *button : shownButtons)
            delete button;
    delete callback;
}

void FileBrowserActivity::StartLoading(ByteString directory_, ByteString search)
{
    // The old buttons are only taken off here and are deleted in NotifyDone: a rename or delete
    // starts from a button's own action, and deleting that button now would destroy it while its
    // action still runs.
    for (ui::SaveButton *button : shownButtons)
        listPanel->RemoveChild(button);
    shownOnPanel = false;
    for (ui::SaveButton *button : queuedButtons)
        delete button;
    queuedButtons.clear();
    for (SaveFile *file : pendingFiles)
        delete file;
    pendingFiles.clear();

    emptyLabel->visible = false;
    listPanel->visible = false;
    progressBar->visible = true;
    progressBar->SetProgress(-1);
    progressBar->SetStatus(String("Loading files"));

    // Copied before the search is moved into the task, for NotifyDone to compare with the text
    // box.
    loadingSearch = search;
    loadTask = MakeTask<LoadFilesTask>(client, std::move(directory_), std::move(search));
    // The listener is set before the start so that no notification is missed.
    loadTask->SetListener(this);
    loadTask->Start();
}

void FileBrowserActivity::ApplySearch(ByteString search)
{
    // Text typed during a load is left for NotifyDone to pick up. While buttons are being built no
    // task exists, so a new search is accepted and the half-built grid is thrown away.
    if (!loadTask)
        StartLoading(directory, std::move(search));
}

void FileBrowserActivity::OpenFile(SaveFile *file)
{
    // The callback gets a copy because the original belongs to a button and goes with the browser.
    if (callback)
        callback->FileSelected(new SaveFile(*file));
    Exit();
}

// Both ask through blocking prompts: the main loop runs inside them, and when they return the file is
// renamed or deleted (or the failure shown). Only the current window is ticked, so beneath the prompts
// this browser neither loads nor builds, and the file's button (which owns the file) stays as it is.
void FileBrowserActivity::RenameFile(SaveFile *file)
{
    const String newName = TextPrompt::Blocking(String("Rename"), String("Change save name"), file->GetDisplayName(),
                                                String(), false);
    if (newName.empty())
    {
        ErrorMessage::Blocking(String("Error"), String("No save name given"));
        return;
    }
    // A separator would move the save out of the folder, where the browser no longer finds it.
    if (newName.find(U'/') != String::npos)
    {
        ErrorMessage::Blocking(String("Error"), String("Could not rename file: a save name cannot hold \"/\""));
        return;
    }
    // Joined as the listing joins, so that keeping the offered name gives the file's own path, which is
    // nothing to rename rather than a name already taken.
    ByteString target = directory;
    if (target.empty() || (target.back() != '/' && target.back() != '\\'))
        target += "/";
    target += newName.ToUtf8() + ".kvs";
    // With an unchanged name the rename is skipped and the list is simply loaded again; without
    // this test the file's own name would count as taken.
    if (target != file->GetFileName() && !RenameWithoutReplacing(file->GetFileName(), target))
    {
        // errno is tested before anything else is called, as later calls could overwrite it.
        if (errno == EEXIST)
            ErrorMessage::Blocking(String("Error"),
                                   String("Could not rename file: a save named ") + newName + String(" exists already"));
        else
            ErrorMessage::Blocking(String("Error"), String("Could not rename file"));
        return;
    }
    StartLoading(directory, ByteString());
}

void FileBrowserActivity::DeleteFile(SaveFile *file)
{
    // The file's own name, which is what is removed: the shown name drops all after the first dot.
    if (!ConfirmPrompt::Blocking(String("Delete Save"),
                                 String("Are you sure you want to delete ") + file->GetFileName().FromUtf8(true) +
                                     String("?"),
                                 String("Confirm")))
        return;
    if (unlink(file->GetFileName().c_str()) != 0)
        ErrorMessage::Blocking(String("Error"), String("Could not delete file"));
    // Loaded again either way: a file that was already gone leaves the grid.
    StartLoading(directory, ByteString());
}

void FileBrowserActivity::NotifyDone(Task *)
{
    column = 0;
    row = 0;
    // The records are taken before the task is destroyed, which would otherwise delete them.
    pendingFiles = loadTask->GetLoadedFiles();
    totalFiles = int(pendingFiles.size());
    loadTask.reset();
    if (pendingFiles.empty())
    {
        progressBar->visible = false;
        emptyLabel->visible = true;
    }
    else
        listPanel->visible = true;
    // The buttons of the previous list, off the panel since StartLoading, are deleted now that the
    // action that started the load has returned.
    for (ui::SaveButton *button : shownButtons)
        delete button;
    shownButtons.clear();
    // A search typed while this load ran was refused; it is applied now.
    ByteString typed = searchBox->GetText().ToUtf8();
    // Loads after a rename or delete use an empty search, so text still in the box differs here as
    // well and starts a second, filtered load.
    if (typed != loadingSearch)
        StartLoading(directory, typed);
}

void FileBrowserActivity::NotifyError(Task *) {}
void FileBrowserActivity::NotifyStatus(Task *) {}

void FileBrowserActivity::NotifyProgress(Task *task) { progressBar->SetProgress(task->GetProgress()); }

void FileBrowserActivity::OnTick(float dt)
{
    // Poll may lead to NotifyDone, so the pending list can fill up within this same tick.
    if (loadTask)
        loadTask->Poll();
    // Once no record is left to build, the queued buttons go onto the panel together, and later
    // ticks find the queue empty and do nothing.
    if (pendingFiles.empty())
    {
        if (!queuedButtons.empty())
        {
            for (ui::SaveButton *button : queuedButtons)
            {
                shownButtons.push_back(button);
                listPanel->AddChild(button);
            }
            shownOnPanel = true;
            // The row index is that of the last button, hence the + 1: nine saves end in row 2,
            // and three rows of 82 give a height of 246.
            listPanel->innerSize.y = (buttonHeight + 2 * gap) * (row + 1);
            progressBar->visible = false;
            queuedButtons.clear();
        }
        return;
    }
    // One button is built per tick, which spreads the work of a long list and lets the progress
    // bar move.
    SaveFile *file = pendingFiles.back();
    pendingFiles.pop_back();
    // The row is advanced only when another button needs it, so exactly four saves do not leave an
    // empty second row.
    if (column == columns)
    {
        column = 0;
        row++;
    }
    // Cells are 110 x 82 including their gaps: the fifth save, at column 0 of row 1, is placed at
    // (2, 84). The button takes over the save.
    auto *button = new ui::SaveButton(ui::Point(gap + column * (2 * gap + buttonWidth), gap + row * (2 * gap + buttonHeight)),
                                      ui::Point(buttonWidth, buttonHeight), file);
    button->BuildContextMenu(1);
    button->Tick(dt);
    button->SetAction(new SaveSelectedAction(this));
    progressBar->SetStatus(String("Rendering thumbnails"));
    // The total cannot be zero here, since a record was just taken. With the third of eight taken,
    // 3 / 8 gives 37 percent.
    progressBar->SetProgress(int(float(totalFiles - int(pendingFiles.size())) / float(totalFiles) * 100));
    queuedButtons.push_back(button);
    column++;
}

void FileBrowserActivity::OnCancelRequest(int) { Exit(); }

void FileBrowserActivity::OnMouseDown(int x, int y, int)
{
    // The comparisons are strict, so a press on the outermost left or top pixel closes the browser
    // as well.
    if (!(x > position.x && x < position.x + size.x && y > position.y && y < position.y + size.y))
        Exit();
}

void FileBrowserActivity::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    g->ClearRect(position.x - 2, position.y - 2, size.x + 4, size.y + 4);
    g->DrawRect(position.x, position.y, size.x, size.y, 255, 255, 255, 255);
}
