#include "frontend/SaveArguments.h"

#include "client/Client.h"
#include "client/ClientTestSupport.h"
#include "client/GameSave.h"
#include "client/SaveFile.h"
#include "client/SaveInfo.h"
#include "ui/ErrorMessage.h"
#include "ui/Label.h"
#include "ui/UiTest.h"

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
    struct Case
    {
        const char *path;
        const char *error;
    };
    const Case cases[] {
        { "missing.kvs", "Could not open file" },
        { "empty.kvs", "Could not read file" },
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
