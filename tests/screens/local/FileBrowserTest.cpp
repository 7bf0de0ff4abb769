#include "ScreenTestSupport.h"

#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "screens/local/FileBrowserActivity.h"
#include "ui/SaveButton.h"
#include "ui/ScrollPanel.h"
#include "ui/Textbox.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace
{
struct Chosen
{
    int count = 0;
    ByteString fileName;
};

class ChosenCallback : public FileSelectedCallback
{
public:
    explicit ChosenCallback(Chosen &chosen_) : chosen(chosen_) {}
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
    FileBrowserActivity *browser = nullptr;

    void TearDown() override
    {
        // Still open: deleted from outside any of its events, as the engine's own shutdown does.
        if (browser)
            browser->DeleteNow();
        screentest::Fixture::TearDown();
    }
    static void WriteSave(const std::string &name)
    {
        std::filesystem::create_directories("Saves");
        std::vector<char> bytes = GameSave(4, 4).Serialise();
        std::ofstream("Saves/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    void Open()
    {
        browser = new FileBrowserActivity("Saves/", new ChosenCallback(chosen), *client);
        Settle();
    }
    // Ticks until the load has ended and every button is built.
    void Settle()
    {
        for (int i = 0; i < 5000; i++)
        {
            engine.Tick();
            if (!browser->IsLoading() && (browser->GetEmptyLabel()->visible || browser->GetListPanel()->visible))
            {
                for (int j = 0; j < 50; j++)
                    engine.Tick();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (ui::SaveButton *button : browser->GetShownButtons())
            names.push_back(button->GetSaveFile()->GetDisplayName().ToUtf8());
        return names;
    }
    SaveFile *Named(const std::string &name) const
    {
        for (ui::SaveButton *button : browser->GetShownButtons())
            if (button->GetSaveFile()->GetDisplayName().ToUtf8() == name)
                return button->GetSaveFile();
        return nullptr;
    }
    void Answer(int key)
    {
        engine.Tick();
        engine.FeedKeyPress(key, 0, false, false, false, false);
        engine.Tick();
    }
};

TEST_F(FileBrowserTest, ListsReadableSavesInCaseBlindOrder)
{
    for (const char *name : { "banana.kvs", "Apple.kvs", "cherry.kvs", "date.kvs", "elder.kvs", ".kvs", "fig.KVS" })
        WriteSave(name);
    std::ofstream("Saves/short.kvs") << "tiny";
    std::ofstream("Saves/text.kvs") << "this is not a save, only some text of no use";
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string>{ "Apple", "banana", "cherry", "date", "elder" }));
    ASSERT_EQ(browser->GetShownButtons().size(), 5u);
    EXPECT_EQ(browser->GetShownButtons()[1]->position, ui::Point(112, 2));
    EXPECT_EQ(browser->GetShownButtons()[4]->position, ui::Point(2, 84));
    EXPECT_EQ(browser->GetShownButtons()[4]->size, ui::Point(106, 78));
    EXPECT_EQ(browser->GetListPanel()->innerSize.y, 164);
    EXPECT_FALSE(browser->GetEmptyLabel()->visible);
}

TEST_F(FileBrowserTest, AnEmptyOrMissingFolderSaysSo)
{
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
    ASSERT_TRUE(browser->IsLoading());
    browser->GetSearchBox()->SetText(String("cherry"));
    browser->ApplySearch(ByteString("cherry"));
    Settle();
    Settle();
    EXPECT_EQ(Names(), std::vector<std::string>{ "cherry" });
}

TEST_F(FileBrowserTest, RenameNeverReplacesAndReportsFailures)
{
    WriteSave("my.kvs");
    WriteSave("my.old.kvs");
    WriteSave("old.kvs");
    Open();
    ASSERT_EQ(Names().size(), 3u);
    std::vector<char> before = client->ReadFile("Saves/my.kvs");

    // "my.old" shows as "my": taking the offered name must not clobber my.kvs.
    browser->RenameFileTo(browser->GetShownButtons()[1]->GetSaveFile(), String("my"));
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("exists already"));
    Answer(13);
    EXPECT_TRUE(std::filesystem::exists("Saves/my.old.kvs"));
    EXPECT_EQ(client->ReadFile("Saves/my.kvs"), before);

    browser->RenameFileTo(Named("old"), String());
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("No save name given"));
    Answer(13);

    browser->RenameFileTo(Named("old"), String("new"));
    Settle();
    EXPECT_FALSE(std::filesystem::exists("Saves/old.kvs"));
    EXPECT_TRUE(std::filesystem::exists("Saves/new.kvs"));
    EXPECT_NE(Named("new"), nullptr);

    // Through the prompt: its text is the shown name; Enter confirms it.
    browser->RenameFile(Named("new"));
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("Change save name"));
    Answer(27);
    EXPECT_TRUE(screentest::CurrentWindowSays("No save name given")) << "a cancelled rename gives no name";
    Answer(13);
    EXPECT_TRUE(std::filesystem::exists("Saves/new.kvs"));

    // A plain failure: the file is gone by the time of the rename.
    std::filesystem::remove("Saves/new.kvs");
    browser->RenameFileTo(Named("new"), String("newer"));
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("Could not rename file"));
    Answer(13);
}

TEST_F(FileBrowserTest, DeleteNamesTheRealFileAndReportsAFailure)
{
    WriteSave("my.old.kvs");
    WriteSave("my.kvs");
    Open();
    SaveFile *old = Named("my");
    ASSERT_NE(old, nullptr);
    SaveFile *target = browser->GetShownButtons()[1]->GetSaveFile();
    ASSERT_EQ(target->GetFileName(), ByteString("Saves/my.old.kvs"));
    browser->DeleteFile(target);
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("Are you sure you want to delete Saves/my.old.kvs?"));
    Answer(27);
    EXPECT_TRUE(std::filesystem::exists("Saves/my.old.kvs"));

    browser->DeleteFile(target);
    Answer(13);
    Settle();
    EXPECT_FALSE(std::filesystem::exists("Saves/my.old.kvs"));
    EXPECT_TRUE(std::filesystem::exists("Saves/my.kvs"));
    EXPECT_EQ(Names(), std::vector<std::string>{ "my" });

    std::filesystem::remove("Saves/my.kvs");
    browser->DeleteFileConfirmed(browser->GetShownButtons()[0]->GetSaveFile());
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("Could not delete file"));
    Answer(13);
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
    browser = nullptr;
}

TEST_F(FileBrowserTest, ClosingByEscapeOrFrameAndWhileLoading)
{
    for (int i = 0; i < 30; i++)
        WriteSave("s" + std::to_string(i) + ".kvs");
    // Closed at once, with the load still running or its records not yet shown.
    browser = new FileBrowserActivity("Saves/", new ChosenCallback(chosen), *client);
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
