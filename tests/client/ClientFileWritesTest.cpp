// What the client's whole-file writes leave behind them: a new file is made as the umask allows and a
// replaced one keeps the mode the user gave it; the preferences file may be a link to a file kept
// elsewhere, and stays one; the temporaries of a writer killed in the middle go at the next start,
// while those of another instance still writing stay.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "client/Client.h"
#include "client/ClientFileWrites.h"
#include "core/Log.h"
#include "save/GameSave.h"

namespace fs = std::filesystem;

namespace
{
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : previous(umask(mask)) {}
    ~ScopedUmask() { umask(previous); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t previous;
};

class FileWrites : public ::testing::Test
{
protected:
    DataDirectory directory;
};

constexpr auto Bytes = &DataDirectory::Bytes;
constexpr auto Names = &DataDirectory::Names;

// The mode of the link itself is of no interest; this is the file's, without following anything.
unsigned OwnMode(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

// A process id that names no process: a child that has ended and been waited for.
pid_t GonePid()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A process that lives until it is ended, or the guard goes: another instance of the program.
class LiveProcess
{
public:
    LiveProcess() : pid(fork())
    {
        if (pid == 0)
        {
            pause();
            _exit(0);
        }
    }
    ~LiveProcess() { End(); }
    LiveProcess(const LiveProcess &) = delete;
    LiveProcess &operator=(const LiveProcess &) = delete;
    void End()
    {
        if (ended)
            return;
        ended = true;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const pid_t pid;

private:
    bool ended = false;
};
}

TEST_F(FileWrites, ANewFileIsAsTheUmaskAllowsAndAReplacedOneKeepsItsMode)
{
    struct Case
    {
        mode_t mask;
        unsigned made;
    };
    // The preferences hold the session: they are the owner's alone whatever the umask.
    const Case cases[] = {{077, 0600}, {022, 0644}, {002, 0664}, {027, 0640}};
    GameSave save{4, 4};
    for (const Case &c : cases)
    {
        SCOPED_TRACE("umask " + std::to_string(c.mask));
        fs::remove_all("Saves");
        fs::remove_all("stamps");
        fs::remove("sablix.pref");
        ScopedUmask mask(c.mask);
        Client client;
        client.MakeDirectory("Saves");
        ASSERT_FALSE(client.WriteFile(Bytes("a save"), "Saves/new.kvs"));
        ByteString id = client.AddStamp(&save);
        ASSERT_FALSE(id.empty());
        ASSERT_TRUE(client.WritePrefs());
        EXPECT_EQ(OwnMode("Saves/new.kvs"), c.made);
        EXPECT_EQ(OwnMode("stamps/" + id + ".stm"), c.made);
        EXPECT_EQ(OwnMode("stamps/stamps.def"), c.made);
        EXPECT_EQ(OwnMode("sablix.pref"), 0600u);
    }

    // Under the tightest umask, what the user set by hand survives the next write, wider or narrower.
    ScopedUmask mask(077);
    Client client;
    for (unsigned mode : {0640u, 0644u, 0600u, 0660u, 0604u, 0400u})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        ASSERT_EQ(chmod("Saves/new.kvs", mode), 0);
        ASSERT_EQ(chmod("stamps/stamps.def", mode), 0);
        ASSERT_FALSE(client.WriteFile(Bytes("the next version " + std::to_string(mode)), "Saves/new.kvs"));
        ASSERT_EQ(client.WriteStampIndex(), 0);
        EXPECT_EQ(OwnMode("Saves/new.kvs"), mode);
        EXPECT_EQ(OwnMode("stamps/stamps.def"), mode);
        EXPECT_EQ(client.ReadFile("Saves/new.kvs"), Bytes("the next version " + std::to_string(mode)));
    }
    // The preferences are narrowed back to the owner, never widened.
    ASSERT_EQ(chmod("sablix.pref", 0644), 0);
    ASSERT_TRUE(client.WritePrefs());
    EXPECT_EQ(OwnMode("sablix.pref"), 0600u);
    EXPECT_EQ(Names("Saves"), std::vector<std::string>{"new.kvs"});
}

TEST_F(FileWrites, ALinkedPreferencesFileIsWrittenWhereItLeadsAndStaysALink)
{
    const fs::path here = fs::current_path();
    struct Case
    {
        const char *what;
        // Made in a fresh folder: the links, then the real file at "dotfiles/real.pref" unless it is
        // still to be made.
        std::vector<std::pair<std::string, std::string>> links;
        bool fileThere;
    };
    const Case cases[] = {
        {"a relative link", {{"sablix.pref", "dotfiles/real.pref"}}, true},
        {"an absolute link", {{"sablix.pref", (here / "dotfiles/real.pref").string()}}, true},
        {"a chain of links, each from its own folder",
         {{"dotfiles/middle.pref", "real.pref"}, {"sablix.pref", "dotfiles/middle.pref"}},
         true},
        {"a link through a linked folder", {{"config", "dotfiles"}, {"sablix.pref", "config/real.pref"}}, true},
        {"a link to a file not made yet", {{"sablix.pref", "dotfiles/real.pref"}}, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string &name : Names("."))
            fs::remove_all(name);
        fs::create_directory("dotfiles");
        if (c.fileThere)
        {
            DataDirectory::Write("dotfiles/real.pref", R"({"Scale": 2, "Kept": "by the user"})");
            chmod("dotfiles/real.pref", 0644);
        }
        for (const auto &[name, target] : c.links)
            fs::create_symlink(target, name);
        const std::vector<std::string> before = Names("dotfiles");
        {
            Client client;
            EXPECT_EQ(client.IsFirstRun(), !c.fileThere);
            EXPECT_EQ(client.GetPrefInteger("Scale", 1), c.fileThere ? 2 : 1);
            client.SetPref("Scale", 3);
            LogCapture log;
            EXPECT_TRUE(client.WritePrefs()) << log.Text(LogStream::Error);
        }
        ASSERT_TRUE(fs::is_symlink("sablix.pref"));
        EXPECT_EQ(fs::read_symlink("sablix.pref").string(), c.links.back().second);
        std::vector<std::string> after = before;
        if (!c.fileThere)
            after.push_back("real.pref");
        EXPECT_EQ(Names("dotfiles"), after) << "the real file replaced, nothing left beside it";
        EXPECT_EQ(OwnMode("dotfiles/real.pref"), 0600u);
        Client reader;
        EXPECT_EQ(reader.GetPrefInteger("Scale", 1), 3);
        EXPECT_EQ(reader.GetPrefString("Kept", "lost"), c.fileThere ? String("by the user") : String("lost"));
    }
}

TEST_F(FileWrites, APreferencesLinkThatLeadsToNoFileIsRefusedAndLeftAlone)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links;
        const char *cause;
    };
    const Case cases[] = {
        {"a loop", {{"sablix.pref", "loop.pref"}, {"loop.pref", "sablix.pref"}}, "a loop, or more than 40 links"},
        {"a link to a directory", {{"sablix.pref", "folder"}}, "is a directory"},
        {"a link into a missing folder", {{"sablix.pref", "missing/real.pref"}}, "No such file or directory"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const std::string &name : Names("."))
            fs::remove_all(name);
        fs::create_directory("folder");
        for (const auto &[name, target] : c.links)
            fs::create_symlink(target, name);
        const std::vector<std::string> before = Names(".");
        LogCapture log;
        {
            Client client;
            client.SetPref("Scale", 3);
            EXPECT_FALSE(client.WritePrefs());
        }
        EXPECT_NE(log.Text(LogStream::Error).find(c.cause), std::string::npos) << log.Text(LogStream::Error);
        EXPECT_EQ(Names("."), before);
        EXPECT_TRUE(Names("folder").empty());
        for (const auto &[name, target] : c.links)
            EXPECT_EQ(fs::read_symlink(name).string(), target);
    }
}

TEST_F(FileWrites, TheTemporaryOfAKilledWriterIsGoneAtTheNextStart)
{
    fs::create_directory("Saves");
    std::mt19937 random(11);
    std::vector<char> big(512 << 10);
    for (char &byte : big)
        byte = char(random());
    const ByteString path = "Saves/big.kvs";
    {
        Client first;
        ASSERT_FALSE(first.WriteFile(big, path));
    }
    std::vector<std::string> left;
    for (int kill = 0; kill < 400 && left.empty(); ++kill)
    {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            Client client;
            for (;;)
                client.WriteFile(big, path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 8000));
        ::kill(writer, SIGKILL);
        ASSERT_EQ(waitpid(writer, nullptr, 0), writer);
        for (const std::string &name : Names("Saves"))
            if (name != "big.kvs")
                left.push_back(name);
    }
    ASSERT_FALSE(left.empty()) << "no kill landed inside a write";
    pid_t pid = 0;
    EXPECT_TRUE(ClientFileWrites::IsTemporaryName(left[0], pid)) << left[0];
    LogCapture log;
    Client client;
    EXPECT_EQ(Names("Saves"), std::vector<std::string>{"big.kvs"});
    EXPECT_NE(log.Text(LogStream::Error).find("temporary files left by writes that were cut short: 1"), std::string::npos);
}

TEST_F(FileWrites, AtStartOnlyTheProgramsOwnTemporariesOfGoneWritersAreRemoved)
{
    const std::string gone = std::to_string(GonePid());
    LiveProcess other;
    const std::string live = std::to_string(other.pid);
    for (const char *folder : {"Saves", "stamps", "recordings", "recordings/1700000000", "elsewhere"})
        fs::create_directory(folder);
    fs::create_directory_symlink("../elsewhere", "recordings/linked");
    const std::vector<std::string> removed = {
        "sablix.pref.tmp." + gone + ".0.0123abcd",
        "Saves/my save.kvs.tmp." + gone + ".17.ffffffff",
        "stamps/stamps.def.tmp." + gone + ".3.00000000",
        "stamps/0000000a00.stm.tmp." + gone + ".1.9a9a9a9a",
        "recordings/1700000000/frame_000001.ppm.tmp." + gone + ".12.deadbeef",
    };
    const std::vector<std::string> kept = {
        // Another instance still writing.
        "sablix.pref.tmp." + live + ".0.0123abcd",
        "Saves/x.kvs.tmp." + live + ".4.0123abcd",
        // Near misses of the pattern, all of a writer that is gone.
        "x.tmp." + gone + ".0.0123abc",
        "x.tmp." + gone + ".0.0123ABCD",
        "x.tmp." + gone + ".0.0123abcde",
        "x.tmp." + gone + ".00.0123abcd",
        "x.tmp.0" + gone + ".0.0123abcd",
        "x.tmp." + gone + ".0123abcd",
        "x.tmp." + gone + ".-1.0123abcd",
        "x.TMP." + gone + ".0.0123abcd",
        "x.tmp." + gone + ".0.0123abcd.kvs",
        "x.tmp.0.0.0123abcd",
        "x.tmp.99999999999.0.0123abcd",
        ".tmp." + gone + ".0.0123abcd",
        "xtmp." + gone + ".0.0123abcd",
        "Saves/my save.kvs",
        // Where the program puts no temporaries: a folder inside the saves, folders reached by a link.
        "Saves/inner/y.kvs.tmp." + gone + ".0.0123abcd",
        "elsewhere/z.tmp." + gone + ".0.0123abcd",
    };
    fs::create_directory("Saves/inner");
    for (const std::string &name : removed)
        DataDirectory::Write(name, "half a file");
    for (const std::string &name : kept)
        DataDirectory::Write(name, "someone's file");
    // What bears the name but is not a file of its own: a link (to a file that must stay) and a folder.
    const std::string link = "Saves/link.kvs.tmp." + gone + ".0.0123abcd";
    const std::string folder = "stamps/folder.tmp." + gone + ".0.0123abcd";
    fs::create_symlink("../sablix.pref.tmp." + live + ".0.0123abcd", link);
    fs::create_directory(folder);

    {
        LogCapture log;
        Client client;
        EXPECT_NE(log.Text(LogStream::Error).find("temporary files left by writes that were cut short: 5"), std::string::npos)
            << log.Text(LogStream::Error);
    }
    for (const std::string &name : removed)
        EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
    for (const std::string &name : kept)
        EXPECT_EQ(DataDirectory::Read(name), "someone's file") << name;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_symlink("recordings/linked"));

    // Once the other instance is gone too, its temporaries go at the start after.
    {
        LiveProcess ending;
        const std::string name = "stamps/stamps.def.tmp." + std::to_string(ending.pid) + ".0.0123abcd";
        DataDirectory::Write(name, "x");
        ending.End();
        Client client;
        EXPECT_FALSE(fs::exists(fs::symlink_status(name)));
    }

    // A folder of the program's that is a link is not looked through: what it leads to is not its own.
    fs::rename("Saves", "saves-elsewhere");
    fs::create_directory_symlink("saves-elsewhere", "Saves");
    const std::string throughLink = "Saves/w.kvs.tmp." + gone + ".0.0123abcd";
    DataDirectory::Write(throughLink, "someone's file");
    {
        Client client;
    }
    EXPECT_EQ(DataDirectory::Read(throughLink), "someone's file");
}

TEST_F(FileWrites, BesideALinkedPreferencesFileOnlyItsOwnLeftoverTemporariesGo)
{
    const std::string gone = std::to_string(GonePid());
    LiveProcess other;
    const std::string live = std::to_string(other.pid);
    fs::create_directory("dotfiles");
    DataDirectory::Write("dotfiles/real.pref", R"({"Scale": 2})");
    fs::create_symlink("dotfiles/real.pref", "sablix.pref");
    const std::string removed = "dotfiles/real.pref.tmp." + gone + ".2.0123abcd";
    // The folder is the user's: what other programs keep there stays, whatever its name.
    const std::vector<std::string> kept = {
        "dotfiles/real.pref.tmp." + live + ".0.0123abcd",
        "dotfiles/other.conf.tmp." + gone + ".0.0123abcd",
        "dotfiles/real.pref.tmp",
    };
    DataDirectory::Write(removed, "half a file");
    for (const std::string &name : kept)
        DataDirectory::Write(name, "someone's file");
    LogCapture log;
    Client client;
    EXPECT_EQ(client.GetPrefInteger("Scale", 1), 2);
    EXPECT_FALSE(fs::exists(removed));
    for (const std::string &name : kept)
        EXPECT_EQ(DataDirectory::Read(name), "someone's file") << name;
    EXPECT_NE(log.Text(LogStream::Error).find("beside \"dotfiles/real.pref\""), std::string::npos)
        << log.Text(LogStream::Error);
}
