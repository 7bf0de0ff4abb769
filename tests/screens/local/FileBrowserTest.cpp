/*
 * Runs the file browser window against real save files in a "Saves" folder, feeding it ticks, keys
 * and clicks and then checking the grid, the folder on disk and the windows on screen. Opening
 * also waits for the load, since buttons exist only after it. Rename and delete block on prompts,
 * so a UserLoop with the scripted answers has to be installed before either is called. What the
 * browser hands out lands in a record the fixture owns, which can still be read after the browser
 * has closed. A test whose browser closed by itself must clear or replace the pointer, or TearDown
 * deletes it again.
 */
#include "ScreenTestSupport.h"

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "screens/local/FileBrowserActivity.h"
#include "ui/MainLoop.h"
#include "ui/SaveButton.h"
#include "ui/ScrollPanel.h"
#include "ui/Textbox.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace
{
struct Chosen
{
    // Counts calls instead of noting one, so a second call for the same click would show, as would
    // a call from a window that was merely closed.
    int count = 0;
    ByteString fileName;
};

class ChosenCallback : public FileSelectedCallback
{
public:
    explicit ChosenCallback(Chosen &chosen_) : chosen(chosen_) {}
    // The callback owns the file it is given. The name is copied out first because the file is
    // gone after the delete.
    void FileSelected(SaveFile *file) override
    {
        chosen.count++;
        chosen.fileName = file->GetFileName();
        delete file;
    }

private:
    Chosen &chosen;
};

class FileBrowserTest : public screentest::Fixture
{
public:
    Chosen chosen;
    // Null means there is nothing for TearDown to delete.
    FileBrowserActivity *browser = nullptr;

    void TearDown() override
    {
        // Still open: deleted from outside any of its events, as the engine's own shutdown does.
        if (browser)
            browser->DeleteNow();
        screentest::Fixture::TearDown();
    }
    // Writes a valid 4 by 4 save. The path is relative, so it lands in the working directory,
    // where the browser is pointed as well.
    static void WriteSave(const std::string &name)
    {
        std::filesystem::create_directories("Saves");
        std::vector<char> bytes = GameSave(4, 4).Serialise();
        std::ofstream("Saves/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Does not create the folder, so a test that writes no save can see how the browser deals with
    // finding nothing.
    void Open()
    {
        browser = new FileBrowserActivity("Saves/", new ChosenCallback(chosen), *client);
        Settle();
    }
    // Ticks until the load has ended and every button is built.
    void Settle()
    {
        // Each pass sleeps at least a millisecond, so a load that never ends is given up after
        // five seconds or more. The method then returns without a failure of its own, and the
        // checks that follow have to catch it.
        for (int i = 0; i < 5000; i++)
        {
            engine.Tick();
            // The end of the load is not enough: either the label or the list must also have been
            // put on show, and before that neither says anything about the result.
            if (!browser->IsLoading() && (browser->GetEmptyLabel()->visible || browser->GetListPanel()->visible))
            {
                // A visible list need not hold all its buttons yet; these extra ticks leave time
                // for the rest to be built.
                for (int j = 0; j < 50; j++)
                    engine.Tick();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Gives display names in grid order, without folder or extension. Two files can give the same
    // name: my.kvs and my.old.kvs both show as "my".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (ui::SaveButton *button : browser->GetShownButtons())
            names.push_back(button->GetSaveFile()->GetDisplayName().ToUtf8());
        return names;
    }
    // Returns the first button's file with this display name, or null. Where two files share a
    // name, tests pick the button by index instead.
    SaveFile *Named(const std::string &name) const
    {
        for (ui::SaveButton *button : browser->GetShownButtons())
            if (button->GetSaveFile()->GetDisplayName().ToUtf8() == name)
                return button->GetSaveFile();
        return nullptr;
    }
    // The names in the save folder.
    static std::set<std::string> Folder()
    {
        // A set, because directory iteration has no fixed order. The iterator throws if the folder
        // itself is missing, so an empty result means an existing folder with nothing in it.
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator("Saves"))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(FileBrowserTest, ListsReadableSavesInCaseBlindOrder)
{
    // Only five of these seven are expected in the list: ".kvs" has no name before its extension,
    // and "fig.KVS" has the extension in capitals.
    for (const char *name : { "banana.kvs", "Apple.kvs", "cherry.kvs", "date.kvs", "elder.kvs", ".kvs", "fig.KVS" })
        WriteSave(name);
    // These two have the right extension and must be dropped for their content, one very short and
    // one longer.
    std::ofstream("Saves/short.kvs") << "tiny";
    std::ofstream("Saves/text.kvs") << "this is not a save, only some text of no use";
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "Apple", "banana", "cherry", "date", "elder" }));
    ASSERT_EQ(browser->GetShownButtons().size(), 5u);
    // The grid has four buttons a row, 110 pixels apart across and 82 down: button 1 is at 2 + 110
    // = 112, and button 4 starts the second row at 2 + 82 = 84. Each step is the button's size,
    // 106 by 78, plus a gap of 4. Two rows make the inner height 2 * 82 = 164.
    EXPECT_EQ(browser->GetShownButtons()[1]->position, ui::Point(112, 2));
    EXPECT_EQ(browser->GetShownButtons()[4]->position, ui::Point(2, 84));
    EXPECT_EQ(browser->GetShownButtons()[4]->size, ui::Point(106, 78));
    EXPECT_EQ(browser->GetListPanel()->innerSize.y, 164);
    EXPECT_FALSE(browser->GetEmptyLabel()->visible);
}

TEST_F(FileBrowserTest, AnEmptyOrMissingFolderSaysSo)
{
    // Nothing was written first, so the wait inside Open ends on the label and not on the list.
    Open();
    EXPECT_TRUE(browser->GetEmptyLabel()->visible);
    EXPECT_FALSE(browser->GetListPanel()->visible);
}

TEST_F(FileBrowserTest, SearchIgnoresCaseAndATextTypedWhileLoadingIsAppliedAfter)
{
    for (const char *name : { "Apple.kvs", "pineapple.kvs", "cherry.kvs" })
        WriteSave(name);
    Open();
    struct Case
    {
        const char *search;
        std::vector<std::string> names;
    };
    // "saves" is in none of the display names, yet it finds all three: the search also looks at
    // the folder part of "Saves/Apple.kvs".
    const Case cases[] = {
        { "APPLE", { "Apple", "pineapple" } },
        { "apple", { "Apple", "pineapple" } },
        { "saves", { "Apple", "cherry", "pineapple" } },
        { "nothing", {} },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.search);
        browser->GetSearchBox()->SetText(String(c.search));
        browser->ApplySearch(ByteString(c.search));
        Settle();
        EXPECT_EQ(Names(), c.names);
    }

    // Typed while the load runs: refused then, applied when it ends.
    browser->GetSearchBox()->SetText(String());
    browser->ApplySearch(ByteString());
    // The rest of the test means something only while this load runs; if it were over, the next
    // search would simply be accepted.
    ASSERT_TRUE(browser->IsLoading());
    browser->GetSearchBox()->SetText(String("cherry"));
    browser->ApplySearch(ByteString("cherry"));
    Settle();
    // The first wait can end with the load that was already running. The second covers the one
    // started for the text left in the box.
    Settle();
    EXPECT_EQ(Names(), std::vector<std::string>{ "cherry" });
}

// The program's main loop as a blocking prompt runs it, with the user's part played by steps: each pass
// ticks the engine and takes the next step, until the prompt's answer breaks the loop. The texts of
// every prompt are noted as it comes up.
class UserLoop
{
public:
    // The registered function captures this, so the object must stay where it is and outlive every
    // prompt it answers. Keep one alive at a time: the destructor clears the main loop whoever set
    // it, which is why the tests put loops in blocks of their own.
    explicit UserLoop(std::vector<std::function<void()>> steps_) : steps(std::move(steps_))
    {
        ui::SetMainLoop([this] { Run(); });
    }
    ~UserLoop() { ui::SetMainLoop(nullptr); }
    UserLoop(const UserLoop &) = delete;
    UserLoop &operator=(const UserLoop &) = delete;

    std::vector<std::vector<std::string>> prompts;
    // False after the call means a prompt that the steps were written for never came up, or closed
    // early.
    bool Finished() const { return next == steps.size(); }

private:
    // Entered once for each blocking prompt, while the position in the steps carries over. With
    // Type, Escape, Enter the first prompt uses up two steps, and the error prompt that follows
    // starts at Enter.
    void Run()
    {
        ui::Engine &engine = ui::Engine::Instance();
        prompts.push_back(screentest::CurrentTexts());
        // The break is looked for straight after each step, so the key that answers a prompt ends
        // this loop before a step meant for the next prompt is taken.
        while (engine.Running() && !engine.TakeBreak())
        {
            engine.Tick();
            // With no steps left nobody would answer, and the blocked call would never return.
            // Exit makes the engine stop running, so the test fails instead of hanging.
            if (next == steps.size())
            {
                ADD_FAILURE() << "a prompt more than the test answers";
                engine.Exit();
                return;
            }
            // The position moves on before the step runs, so a prompt opened from inside a step
            // would continue with the following one.
            steps[next++]();
        }
    }

    std::vector<std::function<void()>> steps;
    size_t next = 0;
};

// Only builds the step; the key is pressed when UserLoop reaches it. The key is captured by value
// because this function has long returned by then.
std::function<void()> Key(int key)
{
    return [key] { ui::Engine::Instance().FeedKeyPress(key, 0, false, false, false, false); };
}

// Erases what the box holds and types the text.
std::function<void()> Type(const char *text)
{
    // Captures the pointer and not the characters, so the text must outlive the step. The tests
    // pass string literals, which do.
    return [text] {
        ui::Engine &engine = ui::Engine::Instance();
        // Must be at least the length of the offered name; the surplus presses meet an empty box.
        for (int i = 0; i < 40; i++)
            engine.FeedKeyPress(8, 0, false, false, false, false);
        engine.FeedTextInput(String(text));
    };
}

constexpr int Enter = 13, Escape = 27;

TEST_F(FileBrowserTest, RenameHasRenamedOrRefusedWhenItReturns)
{
    using Files = std::set<std::string>;
    struct Case
    {
        const char *what;
        int button;         // in the grid: 0 my, 1 my.old (shown as my), 2 old
        std::vector<std::function<void()>> user;
        Files files;        // the folder when the call returns
        std::string error;  // the second prompt's message; empty: none, and the list loads again
    };
    const Files start{ "my.kvs", "my.old.kvs", "old.kvs" };
    // A case that ends in an error needs one key more, to dismiss the second prompt. "offered name
    // kept" gets by with a single Enter: renaming a file to its own name counts as success.
    const Case cases[] = {
        { "typed and confirmed", 2, { Type("new"), Key(Enter) }, { "my.kvs", "my.old.kvs", "new.kvs" }, "" },
        { "offered name kept", 2, { Key(Enter) }, start, "" },
        { "cancelled", 2, { Type("new"), Key(Escape), Key(Enter) }, start, "No save name given" },
        { "emptied", 2, { Type(""), Key(Enter), Key(Escape) }, start, "No save name given" },
        // my.old shows as "my": taking the offered name must not clobber my.kvs.
        { "onto another file", 1, { Key(Enter), Key(Enter) }, start,
          "Could not rename file: a save named my exists already" },
        { "out of the folder", 2, { Type("../escaped"), Key(Enter), Key(Enter) }, start,
          "Could not rename file: a save name cannot hold \"/\"" },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string &name : start)
            WriteSave(name);
        const std::vector<char> before = client->ReadFile("Saves/my.kvs");
        Open();
        ASSERT_EQ(browser->GetShownButtons().size(), 3u);
        // Picked by index because two of the three buttons read "my".
        SaveFile *file = browser->GetShownButtons()[size_t(c.button)]->GetSaveFile();
        UserLoop loop(c.user);
        browser->RenameFile(file);
        EXPECT_TRUE(loop.Finished());
        EXPECT_EQ(Folder(), c.files);
        EXPECT_EQ(client->ReadFile("Saves/my.kvs"), before);
        // "Saves/../escaped.kvs" would be this path in the working directory, which Folder does
        // not look at.
        EXPECT_FALSE(std::filesystem::exists("escaped.kvs"));
        ASSERT_GE(loop.prompts.size(), 1u);
        EXPECT_EQ(loop.prompts[0],
                  (std::vector<std::string>{ "Rename", "Change save name", file->GetDisplayName().ToUtf8() }));
        EXPECT_EQ(engine.GetWindow(), browser);
        if (c.error.empty())
        {
            EXPECT_EQ(loop.prompts.size(), 1u);
            EXPECT_TRUE(browser->IsLoading());
        }
        else
        {
            ASSERT_EQ(loop.prompts.size(), 2u);
            EXPECT_EQ(loop.prompts[1], (std::vector<std::string>{ "Error", c.error }));
            EXPECT_FALSE(browser->IsLoading());
        }
        // Every case starts from the same three files, so both the window and the folder go. The
        // pointer is cleared for TearDown, should a later check end the test early.
        browser->DeleteNow();
        browser = nullptr;
        std::filesystem::remove_all("Saves");
    }

    // The new name in the grid, after the reload the rename started.
    WriteSave("old.kvs");
    Open();
    {
        UserLoop loop({ Type("new"), Key(Enter) });
        browser->RenameFile(Named("old"));
    }
    Settle();
    EXPECT_EQ(Names(), std::vector<std::string>{ "new" });

    // A plain failure: the file is gone by the time of the rename.
    std::filesystem::remove("Saves/new.kvs");
    // The third step dismisses the error; the file removed above still has its button, so Named
    // finds it.
    UserLoop loop({ Type("newer"), Key(Enter), Key(Enter) });
    browser->RenameFile(Named("new"));
    ASSERT_EQ(loop.prompts.size(), 2u);
    EXPECT_EQ(loop.prompts[1], (std::vector<std::string>{ "Error", "Could not rename file" }));
    EXPECT_TRUE(Folder().empty());
}

TEST_F(FileBrowserTest, DeleteNamesTheRealFileAndHasDeletedWhenItReturns)
{
    WriteSave("my.old.kvs");
    WriteSave("my.kvs");
    Open();
    SaveFile *target = browser->GetShownButtons()[1]->GetSaveFile();
    // Both files show as "my", so only the file name proves that the right one is about to be
    // deleted.
    ASSERT_EQ(target->GetFileName(), ByteString("Saves/my.old.kvs"));
    {
        UserLoop loop({ Key(Escape) });
        browser->DeleteFile(target);
        ASSERT_EQ(loop.prompts.size(), 1u);
        EXPECT_EQ(loop.prompts[0], (std::vector<std::string>{ "Delete Save",
                                        "Are you sure you want to delete Saves/my.old.kvs?" }));
        EXPECT_EQ(Folder(), (std::set<std::string>{ "my.kvs", "my.old.kvs" }));
        EXPECT_FALSE(browser->IsLoading());
    }
    {
        // The same pointer can be used again because the cancelled delete did not reload the list.
        UserLoop loop({ Key(Enter) });
        browser->DeleteFile(target);
        EXPECT_EQ(Folder(), std::set<std::string>{ "my.kvs" });
        EXPECT_TRUE(browser->IsLoading());
    }
    Settle();
    EXPECT_EQ(Names(), std::vector<std::string>{ "my" });

    // Through the button's menu, as the user does it: the call returns inside the menu's click.
    ui::SaveButton *button = browser->GetShownButtons()[0];
    const ui::Point at = button->ScreenPosition() + ui::Point(20, 20);
    engine.FeedMouseMove(at.x, at.y);
    engine.FeedMouseDown(at.x, at.y, 3);
    engine.FeedMouseUp(at.x, at.y, 3);
    engine.Tick();
    ui::Window *menu = engine.GetWindow();
    ASSERT_NE(menu, browser);
    {
        // Installed before the click, as the confirmation runs inside it. The click lands 1 + 2 *
        // 15 + 8 = 39 pixels down the menu: past two entries and about halfway into the third.
        UserLoop loop({ Key(Enter) });
        // "Open", "Rename", "Delete", 15 pixels apart.
        ClickAt(menu->position.x + 50, menu->position.y + 1 + 2 * 15 + 8);
        EXPECT_TRUE(loop.Finished());
        EXPECT_TRUE(Folder().empty());
    }
    Settle();
    EXPECT_TRUE(browser->GetEmptyLabel()->visible);

    // A failed delete is reported, and the list loads again all the same.
    WriteSave("gone.kvs");
    // The file was written after the last load, so the browser has to read the folder again before
    // it can show a button for it.
    browser->StartLoading("Saves/", ByteString());
    Settle();
    std::filesystem::remove("Saves/gone.kvs");
    UserLoop loop({ Key(Enter), Key(Enter) });
    browser->DeleteFile(Named("gone"));
    ASSERT_EQ(loop.prompts.size(), 2u);
    EXPECT_EQ(loop.prompts[1], (std::vector<std::string>{ "Error", "Could not delete file" }));
    EXPECT_TRUE(browser->IsLoading());
}

TEST_F(FileBrowserTest, OpeningHandsACopyAndCloses)
{
    WriteSave("one.kvs");
    Open();
    ASSERT_EQ(browser->GetShownButtons().size(), 1u);
    ui::SaveButton *button = browser->GetShownButtons()[0];
    Click(button);
    engine.Tick();
    EXPECT_EQ(chosen.count, 1);
    EXPECT_EQ(chosen.fileName, ByteString("Saves/one.kvs"));
    EXPECT_EQ(engine.GetWindow(), nullptr);
    // The browser closed itself when the file was chosen; TearDown must not delete it a second
    // time.
    browser = nullptr;
}

TEST_F(FileBrowserTest, ClosingByEscapeOrFrameAndWhileLoading)
{
    for (int i = 0; i < 30; i++)
        WriteSave("s" + std::to_string(i) + ".kvs");
    // Closed at once, with the load still running or its records not yet shown.
    browser = new FileBrowserActivity("Saves/", new ChosenCallback(chosen), *client);
    // No Settle comes before this key, so the window goes while its load may still have work to
    // do. The pointer is stale afterwards, until Open replaces it.
    engine.FeedKeyPress(27, 41, false, false, false, false);
    engine.Tick();
    EXPECT_EQ(engine.GetWindow(), nullptr);

    Open();
    ClickAt(browser->position.x, browser->position.y + 50); // the frame line
    EXPECT_EQ(engine.GetWindow(), nullptr);
    browser = nullptr;
    EXPECT_EQ(chosen.count, 0);
}
}
