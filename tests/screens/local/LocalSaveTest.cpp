/*
 * Opens the save dialog with a SaveFile built for the test, presses Enter and Escape, and checks
 * the result from both sides: the bytes on disk and what the callback was told. The counts live in
 * the fixture's record, so they can be read after window and callback are gone. A destroyed
 * callback stands for a closed window, which lets the tests tell a finished save from a failure
 * that leaves the dialog open.
 */
#include "ScreenTestSupport.h"

#include "save/GameSave.h"
#include "client/RequestBroker.h"
#include "save/SaveFile.h"
#include "sim/SimulationConfig.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "screens/local/LocalSaveActivity.h"
#include "ui/Textbox.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{
struct Record
{
    int saved = 0;
    // Raised by the callback's destructor, so it also counts windows that closed without saving.
    int deleted = 0;
    ByteString fileName;
    String displayName;
};

class RecordingCallback : public FileSavedCallback
{
public:
    explicit RecordingCallback(Record &record_) : record(record_) {}
    ~RecordingCallback() override { record.deleted++; }
    void FileSaved(SaveFile *file) override
    {
        record.saved++;
        record.fileName = file->GetFileName();
        record.displayName = file->GetDisplayName();
    }

private:
    Record &record;
};

class LocalSaveTest : public screentest::Fixture
{
public:
    Record record;

    // The SaveFile is a local that ends with this call while the window lives on, so the window
    // cannot depend on it afterwards. With withSave false it carries no game data, which is how
    // the serializing failure is provoked.
    LocalSaveActivity *Open(String displayName = String(), bool withSave = true)
    {
        SaveFile file(ByteString(""));
        file.SetDisplayName(displayName);
        if (withSave)
            file.SetGameSave(std::make_unique<GameSave>(CELL_COLUMNS, CELL_ROWS));
        auto *activity = new LocalSaveActivity(file, new RecordingCallback(record), *client);
        engine.Tick();
        return activity;
    }
    // Ticks at once, so on return the window has already dealt with the key.
    void Enter() { engine.FeedKeyPress(13, 40, false, false, false, false); engine.Tick(); }
    void Escape() { engine.FeedKeyPress(27, 41, false, false, false, false); engine.Tick(); }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string Contents(const char *path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
};

TEST_F(LocalSaveTest, SavingWritesTheFileWithALocalAuthorRecord)
{
    client->SetAuthUser(User(7, "writer"));
    LocalSaveActivity *activity = Open();
    EXPECT_EQ(activity->GetNameBox()->GetText(), String());
    activity->GetNameBox()->SetText(String("test"));
    // The date is checked against a range, from here to the moment of the check, because the clock
    // may pass into the next second during the save.
    time_t before = time(nullptr);
    Enter();

    ASSERT_TRUE(std::filesystem::exists("Saves/test.kvs"));
    std::string bytes = Contents("Saves/test.kvs");
    // Parsed back from disk, so the author record is checked as a later load would find it and not
    // as it was in memory.
    GameSave written(bytes.data(), bytes.size());
    EXPECT_EQ(written.authors["type"].asString(), "localsave");
    EXPECT_EQ(written.authors["title"].asString(), "Saves/test.kvs");
    EXPECT_EQ(written.authors["username"].asString(), "writer");
    EXPECT_GE(written.authors["date"].asInt64(), int64_t(before));
    EXPECT_LE(written.authors["date"].asInt64(), int64_t(time(nullptr)));

    EXPECT_EQ(record.saved, 1);
    EXPECT_EQ(record.fileName, ByteString("Saves/test.kvs"));
    EXPECT_EQ(record.displayName, String("test"));
    EXPECT_EQ(record.deleted, 1) << "the window is gone after a write";
    EXPECT_EQ(engine.GetWindow(), nullptr);
}

TEST_F(LocalSaveTest, AnExistingFileIsOnlyReplacedAfterContinue)
{
    std::filesystem::create_directory("Saves");
    // Plain text that no save could equal, so any write to the file shows.
    std::ofstream("Saves/old.kvs") << "previous";
    LocalSaveActivity *activity = Open(String("old"));
    EXPECT_EQ(activity->GetNameBox()->GetText(), String("old"));

    Enter();
    ASSERT_NE(engine.GetWindow(), activity);
    EXPECT_TRUE(screentest::CurrentWindowSays("Overwrite file"));
    EXPECT_TRUE(screentest::CurrentWindowSays("Are you sure you wish to overwrite\nSaves/old.kvs"));
    // Escape here answers the question and not the dialog beneath it, which must come back with
    // its callback unused.
    Escape();
    EXPECT_EQ(engine.GetWindow(), activity) << "Cancel leaves the window open";
    EXPECT_EQ(Contents("Saves/old.kvs"), "previous");
    EXPECT_EQ(record.saved, 0);

    Enter();
    Enter(); // "Continue"
    engine.Tick();
    EXPECT_NE(Contents("Saves/old.kvs"), "previous");
    EXPECT_EQ(record.saved, 1);
    EXPECT_EQ(record.deleted, 1);
}

TEST_F(LocalSaveTest, FailuresSayWhyAndKeepTheWindowOpen)
{
    struct Case
    {
        const char *name;
        bool withSave;
        const char *message;
    };
    // The second name points into Saves/missing, a folder nobody made, so the write itself fails.
    // The third is a good name with no game data behind it.
    const Case cases[] = {
        { "", true, "You must specify a filename." },
        { "missing/folder", true, "Unable to write save file." },
        { "nothing", false, "Unable to serialize game data." },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.message);
        LocalSaveActivity *activity = Open(String(c.name), c.withSave);
        Enter();
        EXPECT_TRUE(screentest::CurrentWindowSays("Error"));
        EXPECT_TRUE(screentest::CurrentWindowSays(c.message));
        Enter(); // "Dismiss"
        EXPECT_EQ(engine.GetWindow(), activity);
        EXPECT_EQ(record.saved, 0);
        // A failure leaves the dialog open, so it is closed by hand before the next case opens
        // another.
        Escape();
        EXPECT_EQ(engine.GetWindow(), nullptr);
    }
    // The record runs on over the cases: three windows closed, three callbacks destroyed, none of
    // them told of a save.
    EXPECT_EQ(record.deleted, 3);
    EXPECT_FALSE(std::filesystem::exists("Saves/nothing.kvs"));
    EXPECT_FALSE(std::filesystem::exists("Saves/.kvs"));
}

TEST_F(LocalSaveTest, ALinkAtTheSavesNameIsRefusedAndTheErrorSaysSo)
{
    std::filesystem::create_directory("Saves");
    std::ofstream("outside") << "not a save";
    // A link's target is resolved from the folder the link is in, so "../outside" is the file
    // written just above.
    std::filesystem::create_symlink("../outside", "Saves/linked.kvs");
    LocalSaveActivity *activity = Open(String("linked"));
    // The name is taken as far as the disk goes, so the usual overwrite question comes first and
    // the refusal only after Continue.
    Enter();
    EXPECT_TRUE(screentest::CurrentWindowSays("Overwrite file"));
    Enter(); // "Continue"
    engine.Tick();
    EXPECT_TRUE(screentest::CurrentWindowSays("Unable to write save file."));
    EXPECT_TRUE(screentest::CurrentWindowSays("\"Saves/linked.kvs\" is a symbolic link, which is not written through"));
    // The picture is written for a person to look at; nothing below depends on it.
    engine.Draw();
    const ByteVector png = EncodePNG(*surface.CaptureFrame());
    std::ofstream(SABLIX_TEST_OUTPUT "/screen_save_over_a_link.png", std::ios::binary)
        .write(reinterpret_cast<const char *>(png.data()), std::streamsize(png.size()));
    Enter(); // "Dismiss"
    EXPECT_EQ(engine.GetWindow(), activity);
    EXPECT_EQ(record.saved, 0);
    // Both ends are checked: the target keeps its text, and the link has not been replaced by a
    // regular file.
    EXPECT_EQ(Contents("outside"), "not a save");
    EXPECT_TRUE(std::filesystem::is_symlink("Saves/linked.kvs"));
    Escape();
}

TEST_F(LocalSaveTest, AClickOutsideDoesNothing)
{
    LocalSaveActivity *activity = Open(String("x"));
    ClickAt(2, 2);
    EXPECT_EQ(engine.GetWindow(), activity);
    Escape();
    EXPECT_EQ(record.deleted, 1);
    EXPECT_EQ(record.saved, 0);
}

TEST_F(LocalSaveTest, TheThumbnailArrivesAndIsDrawnInItsFrame)
{
    LocalSaveActivity *activity = Open(String("pic"));
    for (int i = 0; i < 4000 && !activity->GetThumbnail(); i++)
    {
        // Finished results are handed over on this thread by this call. Without it the thumbnail
        // would stay null however long the loop waited.
        RequestBroker::Instance().FlushCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(activity->GetThumbnail(), nullptr);
    EXPECT_EQ(activity->GetThumbnail()->width, 204);
    EXPECT_EQ(activity->GetThumbnail()->height, 128);
    engine.Draw();
    // Pixels lie in rows of Graphics::Width, so the point (x + 50, y) is at y * Width + x + 50.
    // The mask leaves out the top byte and compares colour only. The first point is on the
    // thumbnail's frame, the second on the window's top edge.
    int x = activity->position.x + 8, y = activity->position.y + 45;
    EXPECT_EQ(surface.Data()[y * Graphics::Width + x + 50] & 0xFFFFFF, 0xB4B4B4u);
    EXPECT_EQ(surface.Data()[activity->position.y * Graphics::Width + activity->position.x + 30] & 0xFFFFFF, 0xFFFFFFu);
    Escape();
}

TEST_F(LocalSaveTest, ClosingBeforeTheThumbnailLosesNothing)
{
    Open(String("quick"));
    Escape();
    // The callback goes with the window and does not wait for the thumbnail still being made.
    EXPECT_EQ(record.deleted, 1);
    // The result of the closed window is dropped by the broker.
    for (int i = 0; i < 50; i++)
    {
        // At least 100 milliseconds in all, so that a late result has the chance to arrive for a
        // window that no longer exists.
        RequestBroker::Instance().FlushCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(engine.GetWindow(), nullptr);
}
}
