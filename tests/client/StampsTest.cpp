// Local files and the stamp library of the client, in a data directory of the test's own: the exact
// bytes of "stamps/stamps.def", stamp ids, rescans, file services and the author information.
#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/core/FileSizeLimit.h"
#include "client/Client.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"

namespace
{
// Runs a Client against real files in a data directory and compares what it returns with the bytes
// on disk. A stamp is a file named by a ten-character id under "stamps", and "stamps/stamps.def"
// lists the ids front first, back to back, ended by one 0 byte. Adding, moving, deleting and
// rescanning change the client's list and rewrite that index, so the tests look at both after a
// step. Failure tests make a write break part-way and check that list, index and directory are as
// before. Member order matters: the directory is built before the client and destroyed after it.
class Stamps : public ::testing::Test
{
protected:
    // Read from disk at each call, so a check sees what the client wrote rather than what it holds
    // in memory.
    std::string Index() { return DataDirectory::Read("stamps/stamps.def"); }

    DataDirectory directory;
    Client client;
    // AddStamp takes this save by address and fills in its author block, so a later stamp of the
    // same save overwrites what an earlier one left there.
    GameSave save{4, 4};
};

// An id is eight hex digits for the second and two for a counter. Capitals fail: "0000000a00"
// passes, "0000000A00" does not.
bool IsStampID(const ByteString &id)
{
    return id.size() == 10 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Padding with zeros gives times equal length, so comparing the strings orders them as numbers:
// 255 becomes "000000ff". Eight is a minimum width; seconds since 1970 fit in it until 2106.
std::string Hex8(long value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08lx", value);
    return text;
}
}

TEST_F(Stamps, IdsAreTheSecondAndACounterAndTheIndexListsThemNewestFirst)
{
    // Read before the first and after the last attempt, the clock brackets whichever second the
    // final pair got.
    long before = long(std::time(nullptr));
    ByteString a, b;
    // Two stamps within one second count 00 and 01 (tried again if the second turned in between).
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // A retry adds two more stamps and keeps the earlier ones, so the list may hold up to ten;
        // a and b name the last pair.
        a = client.AddStamp(&save);
        b = client.AddStamp(&save);
        if (a.substr(0, 8) == b.substr(0, 8))
            break;
    }
    long after = long(std::time(nullptr));
    ASSERT_TRUE(IsStampID(a));
    ASSERT_EQ(a.substr(0, 8), b.substr(0, 8));
    // Plain string comparison is enough here: both sides are eight lowercase hex digits, and
    // digits sort before letters.
    EXPECT_GE(a.substr(0, 8), Hex8(before));
    EXPECT_LE(a.substr(0, 8), Hex8(after));
    // The difference is checked, not 00 and 01 themselves. If the second turns between the first
    // pair, b takes counter 00 of the new second, and the retry then gets 01 and 02.
    EXPECT_EQ(std::stoi(b.substr(8), nullptr, 16), std::stoi(a.substr(8), nullptr, 16) + 1);
    EXPECT_TRUE(std::filesystem::exists("stamps/" + a + ".stm"));

    // The stamp's author block names the stamp; the save reads back.
    EXPECT_EQ(save.authors["type"], "stamp");
    // The block was written into the caller's save by both calls, so it names the second stamp.
    EXPECT_EQ(save.authors["name"], "stamps/" + b + ".stm");
    EXPECT_EQ(save.authors["username"], "");
    // No author information was loaded into the client, so there is nobody to link.
    EXPECT_FALSE(save.authors.isMember("links"));
    std::vector<char> bytes = client.ReadFile("stamps/" + b + ".stm");
    EXPECT_NO_THROW(GameSave(bytes).Expand());

    std::vector<ByteString> all = client.GetStamps(0, 100);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
    // Rebuilding the index from the listing shows that file and memory agree in order, with no
    // separators between the ids.
    std::string index;
    for (auto &id : all)
        index += id;
    EXPECT_EQ(Index(), index + std::string(1, '\0'));
}

TEST_F(Stamps, StampsLoadByIdAndABrokenOneCarriesItsError)
{
    ByteString id = client.AddStamp(&save);
    // GetStamp hands over a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<SaveFile> stamp(client.GetStamp(id));
    EXPECT_EQ(stamp->GetFileName(), id);
    ASSERT_NE(stamp->GetGameSave(), nullptr);
    EXPECT_TRUE(stamp->GetLoadError().empty());

    // The file is placed without the client knowing; moving its id to the front is what lists it.
    // The directory already exists because a stamp was added above.
    DataDirectory::Write("stamps/0000000100.stm", "not a save at all");
    client.MoveStampToFront("0000000100");
    testing::internal::CaptureStderr();
    stamp.reset(client.GetStamp("0000000100"));
    std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(stamp->GetGameSave(), nullptr);
    EXPECT_FALSE(stamp->GetLoadError().empty());
    EXPECT_NE(diagnostics.find("Client: Invalid stamp file, 0000000100 "), std::string::npos) << diagnostics;
    EXPECT_EQ(client.GetStamps(0, 1), std::vector<ByteString>{"0000000100"}); // stays listed

    // A stamp without a file gives no save and no error, which sets it apart from the broken one,
    // where the error text is filled.
    stamp.reset(client.GetStamp("ffffffffff"));
    EXPECT_EQ(stamp->GetGameSave(), nullptr);
    EXPECT_TRUE(stamp->GetLoadError().empty());
}

TEST_F(Stamps, ManyStampsInOneSecondKeepDistinctTenCharacterIds)
{
    // Two hex digits count 256 stamps, so 300 made quickly can exhaust one second's counter. The
    // ids must still be distinct and no longer than ten characters.
    std::set<ByteString> ids;
    for (int i = 0; i < 300; ++i)
    {
        ByteString id = client.AddStamp(&save);
        ASSERT_TRUE(IsStampID(id)) << id;
        ids.insert(id);
    }
    // The set merges equal ids, so a single duplicate would make it smaller than 300.
    EXPECT_EQ(ids.size(), 300u);
    EXPECT_EQ(client.GetStampsCount(), 300);
}

TEST_F(Stamps, DeletingMovingAndRescanningRewriteTheIndexExactly)
{
    for (const char *id : {"0000000100", "0000000101", "0000000200"})
    {
        // Creating a directory that already exists is no error, so this may run on each pass.
        std::filesystem::create_directory("stamps");
        DataDirectory::Write(std::string("stamps/") + id + ".stm", "x");
        client.MoveStampToFront(id);
    }
    // The 0 byte is appended as a char; inside the literal it would end the string early. Each id
    // went to the front, so the last one added leads.
    EXPECT_EQ(Index(), std::string("000000020000000001010000000100") + '\0');

    client.DeleteStamp("0000000101");
    EXPECT_EQ(Index(), std::string("00000002000000000100") + '\0');
    // Two ids of ten characters and the closing 0 byte make 21.
    EXPECT_EQ(Index().size(), 21u);
    EXPECT_FALSE(std::filesystem::exists("stamps/0000000101.stm"));
    client.DeleteStamp("ffffffffff"); // not listed: nothing deleted, the index written unchanged
    EXPECT_EQ(Index(), std::string("00000002000000000100") + '\0');
    client.MoveStampToFront("0000000100");
    EXPECT_EQ(Index(), std::string("00000001000000000200") + '\0');
    // No file of this name exists: moving to the front checks the form of the id, not the presence
    // of its stamp.
    client.MoveStampToFront("abcdef0000"); // not listed: added at the front
    EXPECT_EQ(Index(), std::string("abcdef000000000001000000000200") + '\0');

    // The list is now abcdef0000, 0000000100, 0000000200. Start 1 with count 20 is cut to the last
    // two, and start 3, equal to the length, gives nothing.
    EXPECT_EQ(client.GetStamps(1, 20), (std::vector<ByteString>{"0000000100", "0000000200"}));
    EXPECT_EQ(client.GetStamps(0, 2), (std::vector<ByteString>{"abcdef0000", "0000000100"}));
    EXPECT_TRUE(client.GetStamps(3, 20).empty());
    EXPECT_TRUE(client.GetStamps(4, 20).empty());
    // Counts that would overflow start + count.
    EXPECT_EQ(client.GetStamps(1, INT_MAX), (std::vector<ByteString>{"0000000100", "0000000200"}));
    EXPECT_TRUE(client.GetStamps(INT_MAX, INT_MAX).empty());
    EXPECT_TRUE(client.GetStamps(-1, 2).empty());

    // Only 14-character ".stm" names count, in the reverse of the listing order.
    for (const char *name : {"0000000300.stm", "00000003001.stm", "0000000400.STM", "abc.stm", "ab"})
        DataDirectory::Write(std::string("stamps/") + name, "x");
    // The rescan replaces the list by what is on disk, so abcdef0000, which has no file, drops
    // out.
    client.RescanStamps();
    std::string expected;
    // Directory order is unspecified, so the expected index comes from a walk of the same
    // directory instead of a fixed string.
    for (auto &entry : std::filesystem::directory_iterator("stamps"))
    {
        std::string name = entry.path().filename().string();
        // The length is tested first because substr throws when its start lies past the end.
        // "00000003001.stm" has 15 characters, and ".STM" fails on case.
        if (name.size() == 14 && name.substr(10) == ".stm")
            expected = name.substr(0, 10) + expected;
    }
    EXPECT_EQ(expected.size(), 30u); // 0000000100, 0000000200 and 0000000300
    EXPECT_EQ(Index(), expected + '\0');
    EXPECT_EQ(client.GetStampsCount(), 3);
}

TEST_F(Stamps, AStampThatCannotBeWrittenWholeIsNeitherListedNorKept)
{
    // One listed id gives the index 11 bytes, something to compare with after the failure.
    client.MoveStampToFront("0000000100");
    std::string indexBefore = Index();
    // Files of this process may not grow past a few bytes: the stamp's write fails after its file was made.
    ByteString id;
    {
        // The inner block confines the limit to this one call, so the checks below run without it.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Set());
        id = client.AddStamp(&save);
    }
    EXPECT_EQ(id, "");
    EXPECT_EQ(client.GetStampsCount(), 1);
    EXPECT_EQ(Index(), indexBefore);
    // Finding the index alone proves that the half-written stamp file was removed.
    for (auto &entry : std::filesystem::directory_iterator("stamps"))
        EXPECT_EQ(entry.path().filename(), "stamps.def");
}

TEST_F(Stamps, WritesNeverGoThroughALinkOrReplaceWhatStandsAtAStampsName)
{
    DataDirectory::Write("outside", "untouched");
    std::filesystem::create_directory("stamps");
    // A link's relative target is resolved from the link's own directory, so this points at
    // "outside" next to "stamps".
    std::filesystem::create_symlink("../outside", "stamps/stamps.def");
    // Every name the next stamp can get at first is taken: by a link out of the data directory, or by an
    // empty directory (which a cleanup after a failed write must not take away either).
    long now = long(std::time(nullptr));
    std::vector<std::string> taken;
    // The range leaves room for the clock to move while the test runs. Odd seconds get a link and
    // even ones a directory, so neighbouring seconds cover both kinds.
    for (long second = now - 1; second <= now + 3; ++second)
    {
        taken.push_back("stamps/" + Hex8(second) + "00.stm");
        if (second % 2)
            std::filesystem::create_symlink("../outside", taken.back());
        else
            std::filesystem::create_directory(taken.back());
    }
    auto names = [] {
        std::set<std::string> found;
        for (auto &entry : std::filesystem::directory_iterator("stamps"))
            found.insert(entry.path().string());
        return found;
    };
    // Comparing the whole set of names later catches a leftover file as well as a missing one.
    const std::set<std::string> before = names();

    // The link at the index's name is neither written through nor replaced: the stamp is not made.
    ByteString failure;
    testing::internal::CaptureStderr();
    EXPECT_EQ(client.AddStamp(&save, &failure), "");
    testing::internal::GetCapturedStderr();
    EXPECT_NE(failure.find("\"stamps/stamps.def\" is a symbolic link"), ByteString::npos) << failure;
    EXPECT_EQ(DataDirectory::Read("outside"), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink("stamps/stamps.def"));
    EXPECT_EQ(names(), before);
    EXPECT_EQ(client.GetStampsCount(), 0);

    std::filesystem::remove("stamps/stamps.def");
    ByteString id = client.AddStamp(&save);
    ASSERT_TRUE(IsStampID(id)) << id;
    EXPECT_EQ(DataDirectory::Read("outside"), "untouched");
    // The names ending in 00 are occupied, so the client has to move on to another counter value
    // instead of reusing one.
    EXPECT_EQ(std::find(taken.begin(), taken.end(), "stamps/" + id + ".stm"), taken.end());
    EXPECT_NO_THROW(GameSave(client.ReadFile("stamps/" + id + ".stm")).Expand());
    // symlink_status looks at the entry itself; a plain exists would follow the link and report on
    // "outside".
    for (const std::string &name : taken)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name))) << name;
    EXPECT_EQ(Index(), id + '\0');
}

TEST_F(Stamps, AStampWhoseIndexCannotBeWrittenIsNotMade)
{
    // An index far longer than a stamp of this small save, so that a disk with room for the stamp has
    // none for the index.
    std::string index;
    // The ids run from 0000000000 to 000003e700, which makes 10,000 bytes and a closing 0 byte.
    for (long i = 0; i < 1000; ++i)
        index += Hex8(i) + "00";
    std::filesystem::create_directory("stamps");
    DataDirectory::Write("stamps/stamps.def", index + '\0');
    // The index was written behind the client's back, so it has to be loaded before the count
    // below can be 1000.
    client.Initialise("127.0.0.1:1");
    ASSERT_EQ(client.GetStampsCount(), 1000);
    const std::string before = Index();

    // Guards the premise of the test: rewriting the index must cross the limit set below.
    ASSERT_GT(before.size(), 4096u);
    ByteString failure;
    testing::internal::CaptureStderr();
    ByteString id;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        id = client.AddStamp(&save, &failure);
    }
    std::string log = testing::internal::GetCapturedStderr();
    client.Shutdown();

    EXPECT_EQ(id, "");
    // The message says which file failed and why, and reaches the log too.
    EXPECT_NE(failure.find("\"stamps/stamps.def\" could not be written"), ByteString::npos) << failure;
    EXPECT_NE(log.find(failure), std::string::npos) << log;
    EXPECT_EQ(Index(), before);
    EXPECT_EQ(client.GetStampsCount(), 1000);
    // The stamp itself fits under the limit, so its file has to be taken away again once the index
    // fails.
    for (auto &entry : std::filesystem::directory_iterator("stamps"))
        EXPECT_EQ(entry.path().filename(), "stamps.def");
}

namespace
{
// The ids a client takes from an index holding these bytes, and what it writes back.
std::vector<ByteString> IdsFromIndex(const std::string &bytes, std::string &writtenBack)
{
    std::filesystem::create_directory("stamps");
    DataDirectory::Write("stamps/stamps.def", bytes);
    // A separate client is used so that its list comes from these bytes and not from earlier steps
    // of the test.
    Client reader;
    // Through a proxy nobody serves, so that the start-up requests reach no host.
    reader.Initialise("127.0.0.1:1");
    std::vector<ByteString> ids = reader.GetStamps(0, 100);
    // Writing the list out again shows which entries survived the reading.
    reader.WriteStampIndex();
    writtenBack = DataDirectory::Read("stamps/stamps.def");
    reader.Shutdown();
    return ids;
}
}

TEST_F(Stamps, TheIndexReaderDropsEveryEntryThatIsNotAWholeId)
{
    const std::string nul(1, '\0');
    // Entries are ten bytes wide. In the third case they are "0000000a00", then "ab", a 0 byte and
    // "cdef012", then "0000000b01": the middle one is dropped and the reader stays in step for the
    // last. In the second case the four characters left over form no entry.
    const struct
    {
        const char *what;
        std::string bytes;
        std::vector<ByteString> ids;
    } cases[] = {
        {"two ids", "0000000a000000000b01" + nul, {"0000000a00", "0000000b01"}},
        {"cut short at the end", "0000000a000000000b01abcd", {"0000000a00", "0000000b01"}},
        {"a 0 byte inside an id", "0000000a00" "ab" + nul + "cdef012" "0000000b01" + nul, {"0000000a00", "0000000b01"}},
        {"capitals and other characters", "0000000A00" "0000000b0g" "0000000b01" + nul, {"0000000b01"}},
        {"paths", "../victim0/etc/hosts0000000b01" + nul, {"0000000b01"}},
        {"the end first", nul + "0000000a00", {}},
        {"nothing", "", {}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string writtenBack;
        EXPECT_EQ(IdsFromIndex(c.bytes, writtenBack), c.ids);
        std::string expected;
        for (const ByteString &id : c.ids)
            expected += id;
        // Even an empty list is written as one 0 byte, not as an empty file.
        EXPECT_EQ(writtenBack, expected + nul);
    }
}

TEST_F(Stamps, NamesThatAreNotIdsNameNoFileAnywhere)
{
    // A save beside the data directory's "stamps", and an index that names it and a file of the system.
    EXPECT_FALSE(client.WriteFile(save.Serialise(), "victim0.stm"));
    std::filesystem::create_directory("Saves");
    // WriteFile returns true on failure, so EXPECT_FALSE here means the file was written.
    EXPECT_FALSE(client.WriteFile(save.Serialise(), "Saves/test.kvs"));
    std::string writtenBack;
    // Both foreign names are exactly ten characters long, so they line up as entries. Taken as an
    // id, "../victim0" would lead from "stamps" to the "victim0.stm" written above.
    EXPECT_EQ(IdsFromIndex("../victim0/etc/hosts00000001aa" + std::string(1, '\0'), writtenBack),
              std::vector<ByteString>{"00000001aa"});

    // Besides paths, the list holds wrong lengths (7, 9 and 11 characters) and a capital letter,
    // so each part of the id rule is tried.
    for (const char *name : {"../victim0", "/etc/hosts", "Saves/test.kvs", "victim0", "0000000A00", "00000001a",
                             "00000001aa0"})
    {
        SCOPED_TRACE(name);
        client.MoveStampToFront(name);
        EXPECT_EQ(client.GetStampsCount(), 0);
        client.DeleteStamp(name);
        // An unusable name looks the same to the caller as a stamp that does not exist: no save
        // and no error.
        std::unique_ptr<SaveFile> stamp(client.GetStamp(name));
        EXPECT_EQ(stamp->GetGameSave(), nullptr);
        EXPECT_TRUE(stamp->GetLoadError().empty());
    }
    EXPECT_TRUE(std::filesystem::exists("victim0.stm"));
    EXPECT_TRUE(std::filesystem::exists("Saves/test.kvs"));
}

TEST_F(Stamps, FileServicesReportWhatHappened)
{
    EXPECT_FALSE(client.WriteFile(std::vector<char>{'a', 'b'}, "file.bin"));
    EXPECT_EQ(client.ReadFile("file.bin"), (std::vector<char>{'a', 'b'}));
    // Writing replaces the whole file: one byte remains where there were two. This call also takes
    // unsigned char data.
    EXPECT_FALSE(client.WriteFile(std::vector<unsigned char>{0xff}, "file.bin"));
    EXPECT_EQ(client.ReadFile("file.bin"), (std::vector<char>{char(0xff)}));
    EXPECT_TRUE(client.FileExists("file.bin"));
    EXPECT_FALSE(client.FileExists("missing.bin"));
    EXPECT_TRUE(client.ReadFile("missing.bin").empty());
    EXPECT_TRUE(client.WriteFile(std::vector<char>{'a'}, "no/such/dir/file.bin"));
    // On Linux this device opens normally but refuses data as if the disk were full.
    EXPECT_TRUE(client.WriteFile(std::vector<char>(100, 'a'), "/dev/full")); // fails after the open
    EXPECT_EQ(client.MakeDirectory("Saves"), 0);
    // An existing directory counts as a failure, so a caller cannot take -1 to mean that the
    // directory is absent.
    EXPECT_EQ(client.MakeDirectory("Saves"), -1);
    // Just the owner's bits are compared, since the process's umask may clear those of group and
    // others.
    EXPECT_EQ(DataDirectory::Mode("Saves") & 0700, 0700u);

    for (const char *name : {"My Sand.kvs", "sandbox.kvs", "sand.txt", "Sand.KVS", "other.kvs", ".kvs"})
        DataDirectory::Write(std::string("Saves/") + name, "x");
    // The search promises no order, so results are sorted before comparing; capitals sort before
    // small letters.
    auto sorted = [](std::vector<ByteString> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    // The search text ignores case, but the extension does not: "Sand.KVS" is left out.
    EXPECT_EQ(sorted(client.DirectorySearch("Saves", "SAND", ".kvs")),
              (std::vector<ByteString>{"Saves/My Sand.kvs", "Saves/sandbox.kvs"}));
    // No file name contains "saves", yet three match, because the text is compared with the path
    // including the directory. A bare ".kvs" is still left out, and the trailing slash is not
    // doubled.
    EXPECT_EQ(sorted(client.DirectorySearch("Saves/", "saves", ".kvs")),
              (std::vector<ByteString>{"Saves/My Sand.kvs", "Saves/other.kvs", "Saves/sandbox.kvs"}));
    EXPECT_TRUE(client.DirectorySearch("Nowhere", "", ".kvs").empty());
}

TEST_F(Stamps, AuthorInformationLinksTheWorkOfOthers)
{
    Json::Value tree(Json::objectValue);
    tree["username"] = "me";
    client.MergeAuthorInfo(tree); // nothing loaded: unchanged
    EXPECT_FALSE(tree.isMember("links"));

    Json::Value theirs(Json::objectValue);
    theirs["username"] = "them";
    theirs["title"] = "Volcano";
    // With nothing loaded before, the tree is taken over whole.
    client.OverwriteAuthorInfo(theirs);
    EXPECT_EQ(client.GetAuthorInfo(), theirs);

    Json::Value other(Json::objectValue);
    other["username"] = "someone";
    client.OverwriteAuthorInfo(other);
    client.OverwriteAuthorInfo(other); // loaded again: nothing more
    // The second tree did not replace the first: it became a link beneath it, and loading it again
    // added no duplicate.
    ASSERT_EQ(client.GetAuthorInfo()["links"].size(), 1u);
    EXPECT_EQ(client.GetAuthorInfo()["links"][0], other);

    client.MergeAuthorInfo(tree);
    // The user's own tree stays on top and gets the loaded tree, with its nested link, as a single
    // entry.
    ASSERT_EQ(tree["links"].size(), 1u);
    EXPECT_EQ(tree["links"][0], client.GetAuthorInfo());

    // A stamp made now links what is in use.
    ByteString id = client.AddStamp(&save);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(save.authors["links"][0], client.GetAuthorInfo());

    // Trees of other shapes neither throw nor change anything.
    Json::Value odd(Json::objectValue);
    // A number stands where a name is expected and an object where a list is, so the types must be
    // checked before use.
    odd["username"] = 5;
    odd["links"] = Json::Value(Json::objectValue);
    EXPECT_NO_THROW(client.OverwriteAuthorInfo(odd));
    EXPECT_NO_THROW(client.OverwriteAuthorInfo(Json::Value(7)));
    EXPECT_NO_THROW(client.MergeAuthorInfo(odd));
    EXPECT_EQ(odd["links"], Json::Value(Json::objectValue));
    // Clearing returns to the null state, in which merging leaves a tree unchanged.
    client.ClearAuthorInfo();
    EXPECT_TRUE(client.GetAuthorInfo().isNull());
}
