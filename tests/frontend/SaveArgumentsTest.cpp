#include "frontend/SaveArguments.h"

#include "client/Client.h"
#include "support/core/DataDirectory.h"
#include "client/OnlineTestSupport.h"
#include "frontend/CommandLine.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "save/SaveInfo.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/UiTest.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace
{
class SaveArgumentsTest : public uitest::Fixture
{
protected:
    DataDirectory directory;
    Client client;
    ui::Window root { { 0, 0 }, { 629, 424 } };

    void SetUp() override
    {
        uitest::Fixture::SetUp();
        engine.PushWindow(&root);
    }

    // The message of the error window on top ("" when the root window is current), which is then dismissed.
    std::string TakeError()
    {
        ui::Window *window = engine.GetWindow();
        if (window == &root)
            return "";
        auto *message = dynamic_cast<ErrorMessage *>(window);
        if (!message)
            return "not an error message";
        auto *title = dynamic_cast<ui::Label *>(message->ComponentAt(0));
        auto *text = dynamic_cast<ui::Label *>(message->ComponentAt(1));
        EXPECT_EQ(title->GetText().ToUtf8(), "Error");
        const std::string result = text->GetText().ToUtf8();
        engine.Tick();
        engine.FeedKeyPress(27, 0, false, false, false, false);
        return result;
    }

    static std::string ValidSave()
    {
        GameSave save(4, 4);
        const std::vector<char> bytes = save.Serialise();
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(SaveArgumentsTest, OpeningAFile)
{
    DataDirectory::Write("empty.kvs", "");
    DataDirectory::Write("broken.kvs", "ZRF1 not really a save");
    DataDirectory::Write("good.kvs", ValidSave());
    // What the command line can name that is no save file: each once ended on the fatal-error screen, in
    // a start that never ended, or in reading gigabytes (the huge file is sparse: it costs no disk).
    std::filesystem::create_directory("directory.kvs");
    ASSERT_EQ(mkfifo("fifo.kvs", 0600), 0);
    DataDirectory::Write("huge.kvs", "");
    std::filesystem::resize_file("huge.kvs", Client::MaxReadBytes + 1);
    testing::internal::CaptureStderr();
    struct Case
    {
        const char *path;
        const char *error;
    };
    const Case cases[] {
        { "missing.kvs", "Could not open file" },
        { "empty.kvs", "Could not read file" },
        { "directory.kvs", "Could not read file:\n\"directory.kvs\" is a directory, not a file" },
        { "fifo.kvs", "Could not read file:\n\"fifo.kvs\" is not a regular file" },
        { "huge.kvs", "Could not read file:\n\"huge.kvs\" is too large to be read (larger than 211812964 bytes)" },
        { "good.kvs", "" },
    };
    for (const Case &c : cases)
    {
        int loads = 0;
        OpenSaveFileArgument(client, c.path, [&](SaveFile *file) {
            ++loads;
            EXPECT_EQ(file->GetFileName(), c.path);
            ASSERT_NE(file->GetGameSave(), nullptr);
        });
        EXPECT_EQ(TakeError(), c.error) << c.path;
        EXPECT_EQ(loads, *c.error ? 0 : 1) << c.path;
    }
    testing::internal::GetCapturedStderr();
    OpenSaveFileArgument(client, "broken.kvs", [](SaveFile *) { ADD_FAILURE() << "a broken save was loaded"; });
    EXPECT_EQ(TakeError().rfind("Could not open save file:\n", 0), 0u);
    // A load that fails inside the game is told the same way.
    OpenSaveFileArgument(client, "good.kvs", [](SaveFile *) { throw std::runtime_error("no room"); });
    EXPECT_EQ(TakeError(), "Could not open save file:\nno room");
}

TEST(SaveLink, Parsing)
{
    struct Case
    {
        const char *link;
        int id;
        const char *error;
    };
    const Case cases[] {
        { "sbxsave:123", 123, nullptr },
        { "sbxsave:123#Name of the save", 123, nullptr },
        { "sbxsave:0", 0, nullptr },
        { "sbxsave:2#", 2, nullptr },
        { "sbxsave:123:4", 0, "Not a number" },
        { "sbxsave", 0, "Invalid save link" },
        { "", 0, "Invalid save link" },
        { "other:123", 0, "Not a sbxsave link" },
        { "SBXSAVE:123", 0, "Not a sbxsave link" },
        { "sbxsave2:123", 0, "Not a sbxsave link" },
        { ":123", 0, "Not a sbxsave link" },
        { "sbxsave:", 0, "No Save ID" },
        { "sbxsave:#123", 0, "No Save ID" },
        { "sbxsave:12a", 0, "Not a number" },
        // Only plain digits: no sign, blank, base prefix, or number too large for an id.
        { "sbxsave:-5", 0, "Not a number" },
        { "sbxsave:+5", 0, "Not a number" },
        { "sbxsave: 5", 0, "Not a number" },
        { "sbxsave:0x1F", 0, "Not a number" },
        { "sbxsave:1e3", 0, "Not a number" },
        { "sbxsave:99999999999999999999", 0, "Not a number" },
        { "sbxsave:999999999", 999999999, nullptr },
    };
    for (const Case &c : cases)
    {
        if (!c.error)
        {
            EXPECT_EQ(ParseSaveLink(c.link), c.id) << c.link;
            continue;
        }
        try
        {
            ParseSaveLink(c.link);
            ADD_FAILURE() << c.link << " parsed";
        }
        catch (const std::runtime_error &error)
        {
            EXPECT_STREQ(error.what(), c.error) << c.link;
        }
    }
}

// The box shown while a link is fetched: a black box of alpha 210, a white outline of alpha 180 inside
// it, the text in light blue, over whatever the surface held.
TEST_F(SaveArgumentsTest, LoadingSaveBox)
{
    surface.FillRect(0, 0, 629, 424, 100, 100, 100, 255);
    DrawLoadingSaveBox();
    const int boxGrey = 100 * 45 / 255;
    const int lineGrey = (255 * 180 + boxGrey * 75) / 255;
    auto grey = [](int v) { return uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v); };
    EXPECT_EQ(At(314 - 102, 212 - 27), grey(100));
    EXPECT_NEAR(int(At(314 - 101, 212 - 26) & 0xFF), boxGrey, 1);
    EXPECT_NEAR(int(At(314 - 100, 212 - 25) & 0xFF), lineGrey, 1);
    EXPECT_NEAR(int(At(314 + 99, 212 + 24) & 0xFF), lineGrey, 1);
    EXPECT_NEAR(int(At(314 + 100, 212 + 25) & 0xFF), boxGrey, 1);
    EXPECT_EQ(At(314 + 101, 212 + 26), grey(100));
    bool text = false;
    for (int y = 207; y < 219; ++y)
        for (int x = 270; x < 360; ++x)
            text = text || At(x, y) == 0x8C8CFFu;
    EXPECT_TRUE(text);
}

TEST_F(SaveArgumentsTest, OpeningALink)
{
    const std::string save = ValidSave();
    SaveLinkSource source;
    int asked = -1;
    source.getSave = [&](int id) {
        asked = id;
        return id == 404 ? nullptr : std::make_unique<SaveInfo>(id, 0, 0, 0, 0, "user", String("name"));
    };
    source.getSaveData = [&](int id) {
        if (id == 500)
            return std::vector<char>();
        if (id == 13)
            return std::vector<char> { 'j', 'u', 'n', 'k' };
        return std::vector<char>(save.begin(), save.end());
    };
    source.lastError = [] { return String("HTTP Error 500: Internal Server Error"); };

    struct Case
    {
        const char *link;
        const char *error;
    };
    const Case cases[] {
        { "nolink", "Invalid save link" },
        { "sbxsave:404", "Could not load save info" },
        { "sbxsave:500", "Could not load save\nHTTP Error 500: Internal Server Error" },
        { "sbxsave:77#x", "" },
    };
    for (const Case &c : cases)
    {
        int loaded = -1;
        OpenSaveLinkArgument(c.link, source, [&](SaveInfo *info) {
            loaded = info->GetID();
            EXPECT_NE(info->GetGameSave(), nullptr);
        });
        EXPECT_EQ(TakeError(), c.error) << c.link;
        EXPECT_EQ(loaded, *c.error ? -1 : 77) << c.link;
    }
    // The save parser's own message.
    OpenSaveLinkArgument("sbxsave:13", source, [](SaveInfo *) { ADD_FAILURE(); });
    EXPECT_NE(TakeError(), "");
    EXPECT_EQ(asked, 13);
}
}

namespace
{
// The whole road of a link as the desktop passes it: the command line, the opener, the client's calls
// through the loopback fixture (which stands in for the proxy).
class SaveLinkOnline : public onlinetest::Online
{
protected:
    ui::Engine &engine = ui::Engine::Instance();
    Graphics surface;
    ui::Window root { { 0, 0 }, { 629, 424 } };

    void SetUp() override
    {
        onlinetest::Online::SetUp();
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(629, 424);
        engine.PushWindow(&root);
        engine.Tick();
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
        onlinetest::Online::TearDown();
    }
    // What the user is told (and the message dismissed), or "" when nothing went wrong.
    std::string Open(const std::vector<const char *> &args, int &loaded)
    {
        std::array<const char *, 8> argv { "sablix" };
        std::copy(args.begin(), args.end(), argv.begin() + 1);
        const ArgumentMap arguments = ParseCommandLine(int(args.size()) + 1, argv.data());
        loaded = -1;
        OpenSaveLinkArgument(arguments.at("sbxsave"), OnlineSaveSource(client), [&](SaveInfo *info) {
            loaded = info->GetID();
            EXPECT_NE(info->GetGameSave(), nullptr);
        });
        auto *message = dynamic_cast<ErrorMessage *>(engine.GetWindow());
        if (!message)
            return "";
        const std::string text = static_cast<ui::Label *>(message->ComponentAt(1))->GetText().ToUtf8();
        engine.Tick();
        engine.FeedKeyPress(27, 0, false, false, false, false);
        return text;
    }
};

TEST_F(SaveLinkOnline, FailureTexts)
{
    struct Case
    {
        const char *mode;
        const char *link;
        const char *error;
        int loaded;
    };
    const Case cases[] {
        { "success", "sbxsave:123#Fixture save", "", 123 },
        { "success", "sbxsave", "Invalid save link", -1 },
        { "success", "ptsave:123", "Not a sbxsave link", -1 },
        { "success", "sbxsave:#1", "No Save ID", -1 },
        { "success", "sbxsave:12x", "Not a number", -1 },
        { "status404", "sbxsave:123", "Could not load save info", -1 },
        { "badjson", "sbxsave:123", "Could not load save info", -1 },
        // The fixture has a record for every id but data only for 123.
        { "success", "sbxsave:124", "Could not load save\nHTTP Error 404: Not Found", -1 },
    };
    for (const Case &c : cases)
    {
        Mode(c.mode);
        int loaded = -1;
        EXPECT_EQ(Open({ "sbxsave", c.link }, loaded), c.error) << c.link << " " << c.mode;
        EXPECT_EQ(loaded, c.loaded) << c.link;
    }
    // The scan ended at the link: a file named after it is not opened, only the link.
    int loaded = -1;
    EXPECT_EQ(Open({ "sbxsave", "sbxsave:123", "open", "missing.kvs" }, loaded), "");
    EXPECT_EQ(loaded, 123);
    // A record, and data that are no save (the custom body answers both): the save reader's own message.
    CustomBody(R"({"ID":123,"Date":1,"ScoreUp":0,"ScoreDown":0,"Username":"u","Name":"n","Published":true})");
    const std::string error = Open({ "sbxsave", "sbxsave:123" }, loaded);
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find("Could not load save"), std::string::npos) << error;
    EXPECT_EQ(loaded, -1);
}
}
