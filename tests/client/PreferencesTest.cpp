// The preference tree: typed reads with their conversions, dotted paths, stores, and the file
// "sablix.pref" with the logged-in user, in a data directory of the test's own.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/core/FileSizeLimit.h"
#include "client/Client.h"

namespace
{
// These tests drive the preference code of Client through its file: a Client reads "sablix.pref"
// when it is built, typed getters and setters work on the tree it holds, and a write puts that
// tree back on disk. Most tests therefore prepare the file first, build a Client, and then look at
// its answers or at the bytes, mode and names left in the directory. Blocks around a Client end
// its life before the next one reads the same file. The cases run from plain round trips to full
// disks, links, broken or huge files, and backups.
class Preferences : public ::testing::Test
{
protected:
    // Built before each test body and gone after it, so the relative file names used below start
    // out unused in every test.
    DataDirectory directory;
};

// The raw string is interrupted around "\xff" because an escape inside it would stay four
// characters; here one byte 0xFF lands in the value of "bad".
const char *const conversionFile = R"({
    "int": 5, "real": 2.9, "negative": -1, "big": 5000000000, "text": "3", "yes": true, "null": null,
    "zero": 0, "seven": 7, "array": [1, 2], "object": {"a": 1}, "bad": ")" "\xff" R"(",
    "Renderer": 5
})";
}

TEST_F(Preferences, EveryTypeSurvivesAWriteAndARead)
{
    {
        Client client;
        EXPECT_TRUE(client.IsFirstRun());
        client.SetPref("Scale", 3);
        // Above the largest int, 2147483647, but within unsigned, so a store that went through int
        // would lose it.
        client.SetPref("Big", 4000000000u);
        client.SetPref("Resizable", true);
        // 0.1 has no exact binary form. The comparison after the read is exact, so the file must
        // carry enough digits to give back the same double.
        client.SetPref("Ratio", 0.1);
        client.SetPref("Proxy", ByteString("host:8080"));
        client.SetPrefString("Simulation.Name", String(U"s\u00e4nd \u2603"));
        client.SetPrefArray("Favorites", {Json::Value("DUST"), Json::Value("WATR")});
        client.SetPrefArray("Console.Sizes", {Json::Value(1), Json::Value(-2)});
        client.SetPrefArray("Flags", {Json::Value(true), Json::Value(false)});
        client.WritePrefs();
    }
    Client client;
    // The file written by the first client now exists, and that ends the first run.
    EXPECT_FALSE(client.IsFirstRun());
    EXPECT_EQ(client.GetPrefInteger("Scale", 1), 3);
    EXPECT_EQ(client.GetPrefUInteger("Big", 0), 4000000000u);
    EXPECT_TRUE(client.GetPrefBool("Resizable", false));
    EXPECT_EQ(client.GetPrefNumber("Ratio", 0), 0.1);
    EXPECT_EQ(client.GetPrefByteString("Proxy", ""), "host:8080");
    EXPECT_EQ(client.GetPrefString("Simulation.Name", ""), String(U"s\u00e4nd \u2603"));
    EXPECT_EQ(client.GetPrefByteStringArray("Favorites"), (std::vector<ByteString>{"DUST", "WATR"}));
    EXPECT_EQ(client.GetPrefStringArray("Favorites"), (std::vector<String>{"DUST", "WATR"}));
    EXPECT_EQ(client.GetPrefIntegerArray("Console.Sizes"), (std::vector<int>{1, -2}));
    EXPECT_EQ(client.GetPrefNumberArray("Console.Sizes"), (std::vector<double>{1, -2}));
    EXPECT_EQ(client.GetPrefBoolArray("Flags"), (std::vector<bool>{true, false}));
    EXPECT_TRUE(client.GetPrefUIntegerArray("Console.Sizes").empty()); // -2 has no unsigned value
}

TEST_F(Preferences, ReadsConvertAsTheLibraryDoesAndFallBackToTheDefault)
{
    // The file has to be there before the Client is built, since the constructor is what reads it.
    DataDirectory::Write("sablix.pref", conversionFile);
    Client client;
    EXPECT_FALSE(client.IsFirstRun());
    // One path with the answer expected from each getter; text serves both the byte and the String
    // reading.
    struct Case
    {
        const char *path;
        int integer;
        unsigned uinteger;
        bool boolean;
        double number;
        const char *text;
    };
    // Defaults: 42, 43, true... is the default for booleans, 4.5, "def".
    const Case cases[] = {
        {"int", 5, 5, true, 5, "5"},
        {"real", 2, 2, true, 2.9, "2.8999999999999999"},
        {"negative", -1, 43, true, -1, "-1"},
        {"big", 42, 43, true, 5000000000.0, "5000000000"},
        {"text", 42, 43, true, 4.5, "3"},
        {"yes", 1, 1, true, 1, "true"},
        {"null", 0, 0, false, 0, ""},
        {"zero", 0, 0, false, 0, "0"},
        {"seven", 7, 7, true, 7, "7"},
        {"array", 42, 43, true, 4.5, "def"},
        {"object", 42, 43, true, 4.5, "def"},
        {"missing", 42, 43, true, 4.5, "def"},
        {"object.a", 1, 1, true, 1, "1"},
        {"Renderer.ColourMode", 42, 43, true, 4.5, "def"},
        {"int.x", 42, 43, true, 4.5, "def"},
    };
    // For example "big" is 5000000000, past both int and unsigned (4294967295), so these readings
    // give 42 and 43 while the double holds it. "real" is cut from 2.9 to 2, and "negative" fails
    // only as unsigned. The string "3" is not parsed as a number.
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(client.GetPrefInteger(c.path, 42), c.integer);
        EXPECT_EQ(client.GetPrefUInteger(c.path, 43), c.uinteger);
        EXPECT_EQ(client.GetPrefBool(c.path, true), c.boolean);
        EXPECT_EQ(client.GetPrefNumber(c.path, 4.5), c.number);
        EXPECT_EQ(client.GetPrefByteString(c.path, "def"), c.text);
        EXPECT_EQ(client.GetPrefString(c.path, "def"), String(c.text));
    }
    // In the table a true could be either a conversion or the default. "zero" turns a true default
    // into false, so it is converted; "text" follows whichever default is given, so a string has
    // no boolean reading.
    EXPECT_FALSE(client.GetPrefBool("zero", true));
    EXPECT_TRUE(client.GetPrefBool("text", true));
    EXPECT_FALSE(client.GetPrefBool("text", false));
    // Not valid UTF-8: the text reading refuses it, the byte reading gives the bytes.
    EXPECT_EQ(client.GetPrefString("bad", "def"), "def");
    EXPECT_EQ(client.GetPrefByteString("bad", "def"), "\xff");
    // Array reads: all or nothing.
    EXPECT_EQ(client.GetPrefIntegerArray("array"), (std::vector<int>{1, 2}));
    // An object is not read as a list of its members, though its one member is an int.
    EXPECT_TRUE(client.GetPrefIntegerArray("object").empty());
    EXPECT_TRUE(client.GetPrefIntegerArray("missing").empty());
    // Nor does a lone number count as an array of one element.
    EXPECT_TRUE(client.GetPrefIntegerArray("int").empty());
    // The store is visible to the reads at once, without a write. "x" has no integer value, so 1
    // and 3 are given up with it; as text all three elements convert, and the whole array comes
    // back.
    client.SetPrefArray("mixed", {Json::Value(1), Json::Value("x"), Json::Value(3)});
    EXPECT_TRUE(client.GetPrefIntegerArray("mixed").empty());
    EXPECT_EQ(client.GetPrefByteStringArray("mixed"), (std::vector<ByteString>{"1", "x", "3"}));
}

TEST_F(Preferences, StoresCreateObjectsAlongThePathAndNeverRunThroughOtherValues)
{
    Client client;
    client.SetPref("Simulation.EdgeMode", 1);
    // A null root has no members, so the default 9 comes back.
    EXPECT_EQ(client.GetPrefValue(Json::Value(), "x", 9).asInt(), 9);
    client.SetPref("Renderer", 5);
    client.SetPref("Renderer.RenderModes", 3); // through a number: ignored
    // An object is put here first so that the next store shows the last name of a path being
    // replaced even when it holds an object.
    client.SetPref("Favorites", Json::Value(Json::objectValue));
    client.SetPref("Favorites", "text"); // replaced whatever it held
    // Neither "Deep" nor "a" exists yet, so both objects are made here; the next store must add
    // "c" beside "b" without making them anew.
    client.SetPref("Deep.a.b", true);
    client.SetPref("Deep.a.c", false);
    // An empty array ends up as null in the file, not as [], and reads back as an empty list.
    client.SetPrefArray("Empty", {});
    client.WritePrefs();

    Json::Value written;
    // Both sides are parsed before they are compared, so spacing and key order in the file do not
    // matter.
    std::istringstream(DataDirectory::Read("sablix.pref")) >> written;
    Json::Value expected;
    std::istringstream(R"({"Simulation": {"EdgeMode": 1}, "Renderer": 5, "Favorites": "text",
                           "Deep": {"a": {"b": true, "c": false}}, "Empty": null, "User": null})") >> expected;
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(client.GetPrefIntegerArray("Empty").empty());
    // Given a number as the root itself, the static form throws, whereas the store through
    // "Renderer" above was silently ignored.
    EXPECT_THROW(Client::SetPrefValue(Json::Value(5), "a.b", 1), std::runtime_error);
}

TEST_F(Preferences, TheFileIsTheOwnersAloneAndReplacedWholeOrNotAtAll)
{
    // With no mask bits set, the 0600 expected below can only come from the write itself and not
    // from the process's umask.
    umask(0);
    DataDirectory::Write("sablix.pref", "{\"Scale\": 2}");
    // The old file is readable by others, so the check also shows that its mode is not carried
    // over to the new one.
    chmod("sablix.pref", 0644);
    // A link planted at the name the temporary file once had is neither used nor written through.
    DataDirectory::Write("elsewhere", "untouched");
    ASSERT_EQ(symlink("elsewhere", "sablix.pref.tmp"), 0);
    {
        Client client;
        client.SetPref("Scale", 3);
        EXPECT_TRUE(client.WritePrefs());
    }
    // The mask belongs to the whole process, so it is set back to the usual 022 for whatever runs
    // next.
    umask(022);
    EXPECT_EQ(DataDirectory::Mode("sablix.pref"), 0600u);
    EXPECT_EQ(DataDirectory::Read("elsewhere"), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink("sablix.pref.tmp"));
    // Removed so that the directory listing further down can be compared with exactly two names.
    std::filesystem::remove("sablix.pref.tmp");

    // When the new file cannot be written whole (the disk full), the old one stays as it was, and no
    // temporary file is left.
    std::string before = DataDirectory::Read("sablix.pref");
    {
        Client client;
        EXPECT_EQ(client.GetPrefInteger("Scale", 1), 3);
        client.SetPref("Scale", 4);
        // 8192 characters cannot fit under the 4096-byte limit set below, so the write must fail
        // partway.
        client.SetPref("Padding", std::string(8192, 'x'));
        testing::internal::CaptureStderr();
        bool written;
        {
            // The limit lives in its own block so that only the write runs under it.
            FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.Set());
            written = client.WritePrefs();
        }
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_NE(log.find("\"sablix.pref\" could not be written"), std::string::npos) << log;
    }
    // Compared after the client is gone, so a write at its destruction would show here too.
    EXPECT_EQ(DataDirectory::Read("sablix.pref"), before);
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"elsewhere", "sablix.pref"}));

    // A link at the file's own name (the user keeps the file elsewhere) is followed: the file it
    // points at is replaced whole, the owner's alone, and the link stays.
    std::filesystem::rename("sablix.pref", "kept.pref");
    ASSERT_EQ(symlink("kept.pref", "sablix.pref"), 0);
    {
        Client client;
        EXPECT_EQ(client.GetPrefInteger("Scale", 1), 3);
        client.SetPref("Scale", 5);
        EXPECT_TRUE(client.WritePrefs());
    }
    EXPECT_EQ(DataDirectory::Read("elsewhere"), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink("sablix.pref"));
    // The search text includes the JSON writer's space before the colon, so a change of output
    // style would break this check.
    EXPECT_NE(DataDirectory::Read("kept.pref").find("\"Scale\" : 5"), std::string::npos);
    EXPECT_EQ(DataDirectory::Mode("kept.pref"), 0600u);
}

TEST_F(Preferences, AFileThatDoesNotParseIsKeptAsABackupAndNotWrittenBackInPart)
{
    // "Scale" and "User" are complete before the fault at "oops", so a parser that kept what it
    // had read so far would show 3 and user 5 in the checks below.
    const std::string broken = "{\"Scale\": 3, \"User\": {\"ID\": 5, \"SessionKey\": \"k\"}, oops";
    DataDirectory::Write("sablix.pref", broken);
    {
        Client client;
        // A file that cannot be parsed still counts as an earlier run.
        EXPECT_FALSE(client.IsFirstRun());
        EXPECT_EQ(client.GetPrefInteger("Scale", 1), 1);
        EXPECT_EQ(client.GetAuthUser().ID, 0);
        client.WritePrefs();
    }
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak"), broken);
    EXPECT_EQ(DataDirectory::Mode("sablix.pref.bak"), 0600u);
    Json::Value written;
    std::istringstream(DataDirectory::Read("sablix.pref")) >> written;
    Json::Value expected(Json::objectValue);
    // With nobody logged in the user is stored as null, and it is the only member: the 3 from the
    // broken file must not reappear.
    expected["User"] = Json::Value();
    EXPECT_EQ(written, expected);
}

TEST_F(Preferences, TheLoggedInUserIsRestoredAndWrittenBack)
{
    struct Case
    {
        const char *file;
        int id;
        UserElevation elevation;
    };
    // The elevation is matched with its exact case: "Admin" is recognised, "admin" gives none but
    // keeps the user. An ID stored as the string "12" is no ID, so no user is restored.
    const Case cases[] = {
        {R"({"User": {"ID": 12, "Username": "me", "SessionID": "s", "SessionKey": "k", "Elevation": "Mod"}})", 12,
         ElevationModerator},
        {R"({"User": {"ID": 12, "Elevation": "admin"}})", 12, ElevationNone},
        {R"({"User": {"ID": 12, "Elevation": "Admin"}})", 12, ElevationAdmin},
        {R"({"User": {"ID": "12"}})", 0, ElevationNone},
        {R"({"User": "me"})", 0, ElevationNone},
        {R"({"User": null})", 0, ElevationNone},
        {R"({})", 0, ElevationNone},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        DataDirectory::Write("sablix.pref", c.file);
        Client client;
        User user = client.GetAuthUser();
        EXPECT_EQ(user.ID, c.id);
        EXPECT_EQ(user.Elevation, c.elevation);
    }

    {
        Client client;
        User user(77, "someone");
        user.SessionID = "sid";
        user.SessionKey = "key";
        user.Elevation = ElevationAdmin;
        client.SetAuthUser(user);
        // There is no WritePrefs in this block, so the user has to reach the file through
        // SetAuthUser or Shutdown.
        client.Shutdown();
    }
    {
        Client client;
        User user = client.GetAuthUser();
        EXPECT_EQ(user.ID, 77);
        EXPECT_EQ(user.Username, "someone");
        EXPECT_EQ(user.SessionID, "sid");
        EXPECT_EQ(user.SessionKey, "key");
        EXPECT_EQ(user.Elevation, ElevationAdmin);
        // An ID of 0 stands for nobody logged in, which the write turns into a null "User".
        client.SetAuthUser(User(0, ""));
        client.WritePrefs();
    }
    Client client;
    EXPECT_EQ(client.GetAuthUser().ID, 0);
    EXPECT_NE(DataDirectory::Read("sablix.pref").find("\"User\" : null"), std::string::npos);
}

namespace
{
// Opens depth levels and never closes them: Nested('[', 3) gives "[[[" and Nested('{', 2) gives
// {"a":{"a": so the reader meets the full depth before it can find the end missing.
std::string Nested(char open, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open == '{' ? "{\"a\":" : "[";
    return text;
}
}

TEST_F(Preferences, HostileFilesStartAfreshAndAreKeptAside)
{
    // Each of these once ended the program at every start, or took gigabytes to read.
    const struct
    {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"arrays nested past the reader's limit", Nested('[', 1500)},
        {"objects nested past the reader's limit", Nested('{', 1200)},
        {"a file of several MiB", "{\"Scale\": 2, \"pad\": \"" + std::string(5 << 20, 'x') + "\"}"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A backup left from the previous round would make this one take another name, and the
        // comparison below would read the old bytes.
        std::filesystem::remove("sablix.pref.bak");
        DataDirectory::Write("sablix.pref", c.bytes);
        testing::internal::CaptureStderr();
        // A pointer, so that the construction can sit inside EXPECT_NO_THROW and the client still
        // be used after it.
        std::unique_ptr<Client> client;
        EXPECT_NO_THROW(client = std::make_unique<Client>());
        // The text is dropped, but the capture must end here, since googletest allows only one at
        // a time and the next round starts another.
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(client);
        EXPECT_FALSE(client->IsFirstRun());
        // The third file is valid JSON with a "Scale" of 2, so getting the default 1 shows it was
        // refused for its size.
        EXPECT_EQ(client->GetPrefInteger("Scale", 1), 1);
        // A plain comparison, so that a failure does not print megabytes of text.
        EXPECT_TRUE(DataDirectory::Read("sablix.pref.bak") == c.bytes);
        client->SetPref("Scale", 3);
        EXPECT_TRUE(client->WritePrefs());
        EXPECT_EQ(Client().GetPrefInteger("Scale", 1), 3);
    }
}

TEST_F(Preferences, ABackupIsNeverReplacedAndNothingIsBackedUpTwice)
{
    DataDirectory::Write("sablix.pref.bak", "{\"Scale\": 2} the user's own, older copy");
    DataDirectory::Write("sablix.pref", "{broken one");
    testing::internal::CaptureStderr();
    // A temporary: its constructor reads the file and makes the backup, and it is gone by the end
    // of the statement.
    Client();
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak"), "{\"Scale\": 2} the user's own, older copy");
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak.1"), "{broken one");
    EXPECT_EQ(DataDirectory::Mode("sablix.pref.bak.1"), 0600u);
    // The same file at the next start is kept already; another one gets the next name.
    Client();
    EXPECT_FALSE(std::filesystem::exists("sablix.pref.bak.2"));
    DataDirectory::Write("sablix.pref", "{broken two");
    Client();
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak.2"), "{broken two");

    // An empty file, or a directory where the file belongs, has nothing worth a backup.
    DataDirectory::Write("sablix.pref", "");
    Client();
    std::filesystem::remove("sablix.pref");
    // The name must be free before a directory can take it, hence the removal just above.
    std::filesystem::create_directory("sablix.pref");
    {
        Client client;
        // Anything at the file's name, even a directory, counts as an earlier run.
        EXPECT_FALSE(client.IsFirstRun());
        EXPECT_EQ(client.GetPrefInteger("Scale", 1), 1);
        // The write cannot replace a directory, and says so.
        EXPECT_FALSE(client.WritePrefs());
    }
    testing::internal::GetCapturedStderr();
    // This would be the next free name, so its absence shows that neither the empty file nor the
    // directory was backed up.
    EXPECT_FALSE(std::filesystem::exists("sablix.pref.bak.3"));
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak"), "{\"Scale\": 2} the user's own, older copy");
    EXPECT_EQ(DataDirectory::Read("sablix.pref.bak.1"), "{broken one");
    EXPECT_TRUE(std::filesystem::is_directory("sablix.pref"));
}
