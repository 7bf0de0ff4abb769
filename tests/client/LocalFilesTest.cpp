// Whole-file writes and reads of the client against what a crash, a full disk, a second instance or a
// planted file can do: a save is either the old one or the new one, never a mix; a link, directory,
// FIFO, socket or over-large file at a path the program reads gives a message or nothing, never a hang
// or an exception.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/core/FileSizeLimit.h"
#include "client/Client.h"
#include "client/ClientFileWrites.h"
#include "core/Log.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"

namespace fs = std::filesystem;

namespace
{
class LocalFiles : public ::testing::Test
{
protected:
    DataDirectory directory;
};

std::vector<char> Pattern(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<char> bytes(size);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

constexpr auto Bytes = &DataDirectory::Bytes;
constexpr auto Names = &DataDirectory::Names;

// What can be planted at a path the program reads or writes.
enum class Planted
{
    Directory,
    Fifo,
    Socket,
    OverCap,
};

const char *Describe(Planted kind)
{
    switch (kind)
    {
    case Planted::Directory:
        return "a directory";
    case Planted::Fifo:
        return "a FIFO";
    case Planted::Socket:
        return "a socket";
    default:
        return "a file one byte over the cap";
    }
}

// Keeps a bound socket open while it lives, so that the name is a live socket.
struct SocketHolder
{
    int fd = -1;
    ~SocketHolder()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Makes the thing at path; a file over the cap is sparse, so that even one of hundreds of MiB costs
// no disk.
void Plant(Planted kind, const std::string &path, size_t cap, SocketHolder &socketHolder)
{
    switch (kind)
    {
    case Planted::Directory:
        ASSERT_TRUE(fs::create_directory(path));
        break;
    case Planted::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Planted::Socket:
    {
        socketHolder.fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof address.sun_path);
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(bind(socketHolder.fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ASSERT_EQ(listen(socketHolder.fd, 1), 0);
        break;
    }
    case Planted::OverCap:
        DataDirectory::Write(path, "");
        fs::resize_file(path, cap + 1);
        break;
    }
}

// A reader that waits for ever ends the whole test program here, as a failure, instead of hanging it.
class Deadline
{
public:
    Deadline() { alarm(20); }
    ~Deadline() { alarm(0); }
};

const Planted allKinds[] = {Planted::Directory, Planted::Fifo, Planted::Socket, Planted::OverCap};
}

TEST_F(LocalFiles, ASaveKilledInTheMiddleOfItsWriteIsTheOldOrTheNewOneWhole)
{
    // Two versions large enough that a write takes a while, written in turn over one file until the
    // writer is killed at a random moment.
    const std::vector<char> versions[] = {Pattern(469 << 10, 1), Pattern(300 << 10, 2)};
    fs::create_directory("Saves");
    const ByteString path = "Saves/test.kvs";
    Client client;
    ASSERT_FALSE(client.WriteFile(versions[0], path));
    std::mt19937 random(7);
    int interrupted = 0;
    for (int kill = 0; kill < 200; ++kill)
    {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0)
        {
            for (int turn = 0;; turn ^= 1)
                client.WriteFile(versions[turn], path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        std::vector<char> now = client.ReadFile(path);
        ASSERT_TRUE(now == versions[0] || now == versions[1]) << "kill " << kill << ": " << now.size() << " bytes";
        // A kill during a write leaves that write's temporary file, under a name no later write takes.
        for (const std::string &name : Names("Saves"))
            if (name != "test.kvs")
            {
                ++interrupted;
                fs::remove(fs::path("Saves") / name);
            }
    }
    // The kills did land inside writes, and not only between them.
    EXPECT_GT(interrupted, 10);
}

TEST_F(LocalFiles, AFailedSaveLeavesTheOldFileAndNothingElse)
{
    fs::create_directory("Saves");
    DataDirectory::Write("outside", "outside the data directory");
    const std::string old = "the old save";
    const std::vector<char> update = Pattern(64 << 10, 3);
    struct Case
    {
        const char *what;
        std::string path;
        const char *cause;
    };
    const Case cases[] = {
        {"a full disk", "Saves/full.kvs", "could not be written"},
        {"a link at the save's name", "Saves/link.kvs", "symbolic link"},
        {"a directory at the save's name", "Saves/directory.kvs", "is a directory"},
        {"a FIFO at the save's name", "Saves/fifo.kvs", "not a regular file"},
        {"a device", "/dev/null", "not a regular file"},
        {"a missing directory", "Saves/missing/new.kvs", "No such file or directory"},
    };
    DataDirectory::Write("Saves/full.kvs", old);
    fs::create_symlink("../outside", "Saves/link.kvs");
    fs::create_directory("Saves/directory.kvs");
    ASSERT_EQ(mkfifo("Saves/fifo.kvs", 0600), 0);
    const std::vector<std::string> before = Names("Saves");
    Client client;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Deadline deadline;
        ByteString failure;
        LogCapture log;
        bool failed;
        {
            FileSizeLimit limit(c.path == "Saves/full.kvs" ? 4096 : RLIM_INFINITY);
            failed = client.WriteFile(update, c.path, &failure);
        }
        EXPECT_TRUE(failed);
        EXPECT_NE(failure.find(c.cause), ByteString::npos) << failure;
        EXPECT_NE(failure.find(c.path), ByteString::npos) << failure;
        EXPECT_NE(log.Text(LogStream::Error).find(failure), std::string::npos);
        EXPECT_EQ(Names("Saves"), before);
    }
    EXPECT_EQ(DataDirectory::Read("Saves/full.kvs"), old);
    EXPECT_EQ(DataDirectory::Read("outside"), "outside the data directory");
    EXPECT_TRUE(fs::is_symlink("Saves/link.kvs"));
    EXPECT_TRUE(fs::is_fifo("Saves/fifo.kvs"));

    // With room again the same write goes through.
    EXPECT_FALSE(client.WriteFile(update, "Saves/full.kvs"));
    EXPECT_EQ(client.ReadFile("Saves/full.kvs"), update);
    EXPECT_EQ(Names("Saves"), before);
}

TEST_F(LocalFiles, TwoInstancesWritingOnePreferencesFileNeverFailForWantOfTheirTemporary)
{
    auto writer = [](int instance) {
        Client client;
        int failures = 0;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int write = 0; std::chrono::steady_clock::now() < end; ++write)
        {
            client.SetPref("Writer" + IntToByteString(instance), write);
            failures += client.WritePrefs() ? 0 : 1;
        }
        return failures;
    };
    pid_t children[2];
    for (int instance = 0; instance < 2; ++instance)
    {
        children[instance] = fork();
        ASSERT_GE(children[instance], 0);
        if (children[instance] == 0)
            _exit(std::min(writer(instance), 100));
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes (up to 100)";
    }
    Client reader;
    EXPECT_FALSE(reader.IsFirstRun());
    EXPECT_GT(reader.GetPrefInteger("Writer0", -1) + reader.GetPrefInteger("Writer1", -1), -2);
    EXPECT_EQ(Names("."), std::vector<std::string>{"sablix.pref"});
}

TEST_F(LocalFiles, ReadsTakeRegularFilesUpToTheirCapAndNothingElse)
{
    DataDirectory::Write("ten", "0123456789");
    Client client;
    // The cap is the largest size read, inclusive.
    EXPECT_EQ(client.ReadFile("ten", 10), Bytes("0123456789"));
    ByteString failure;
    EXPECT_TRUE(client.ReadFile("ten", 9, &failure).empty());
    EXPECT_NE(failure.find("too large"), ByteString::npos) << failure;
    // A link to a file is read as the file; a missing file gives nothing, without a complaint.
    fs::create_symlink("ten", "link");
    EXPECT_EQ(client.ReadFile("link"), Bytes("0123456789"));
    failure.clear();
    LogCapture log;
    EXPECT_TRUE(client.ReadFile("missing", 10, &failure).empty());
    EXPECT_NE(failure.find("does not exist"), ByteString::npos) << failure;
    EXPECT_EQ(log.Text(LogStream::Error), "");
    // A save's cap is what the largest body a save may declare can take, compressed.
    EXPECT_GE(Client::MaxReadBytes, size_t(209715200));
}

// Each reader of a file a user or a download can plant, against each thing that is not a file it can
// read. The save given to "open" and the local browser read through ReadFile and DirectorySearch.
TEST_F(LocalFiles, EveryReaderRefusesWhatIsNotARegularFileOfItsSize)
{
    const std::string stamp = "stamps/0000000a00.stm";
    for (Planted kind : allKinds)
    {
        SCOPED_TRACE(Describe(kind));
        fs::remove_all("Saves");
        fs::remove_all("stamps");
        fs::create_directory("Saves");
        fs::create_directory("stamps");
        Deadline deadline;
        LogCapture log;
        SocketHolder a, b;

        // A save given to "open".
        Plant(kind, "Saves/planted.kvs", Client::MaxReadBytes, a);
        DataDirectory::Write("Saves/good.kvs", "x");
        Client client;
        EXPECT_TRUE(client.FileExists("Saves/planted.kvs"));
        ByteString failure;
        std::vector<char> data;
        EXPECT_NO_THROW(data = client.ReadFile("Saves/planted.kvs", Client::MaxReadBytes, &failure));
        EXPECT_TRUE(data.empty());
        EXPECT_NE(failure.find("Saves/planted.kvs"), ByteString::npos);
        EXPECT_NE(log.Text(LogStream::Error).find(failure), std::string::npos);
        // The local browser lists regular files only; one over the cap is listed, and refused when read.
        std::vector<ByteString> listed = client.DirectorySearch("Saves", "", ".kvs");
        std::sort(listed.begin(), listed.end());
        if (kind == Planted::OverCap)
            EXPECT_EQ(listed, (std::vector<ByteString>{"Saves/good.kvs", "Saves/planted.kvs"}));
        else
            EXPECT_EQ(listed, std::vector<ByteString>{"Saves/good.kvs"});

        // A stamp, listed in the index, and found by a rescan.
        Plant(kind, stamp, Client::MaxReadBytes, b);
        client.MoveStampToFront("0000000a00");
        std::unique_ptr<SaveFile> loaded;
        EXPECT_NO_THROW(loaded.reset(client.GetStamp("0000000a00")));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetGameSave(), nullptr);
        EXPECT_NE(loaded->GetLoadError().ToUtf8().find(stamp), std::string::npos);
        client.RescanStamps();
        EXPECT_EQ(client.GetStampsCount(), kind == Planted::OverCap ? 1 : 0);
    }
}

TEST_F(LocalFiles, TheStampIndexAndThePreferencesStartEmptyOverWhatIsNotTheirFile)
{
    const size_t indexCap = size_t(16) << 20, prefsCap = size_t(4) << 20;
    for (Planted kind : allKinds)
    {
        SCOPED_TRACE(Describe(kind));
        for (const auto &entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        fs::create_directory("stamps");
        DataDirectory::Write("stamps/0000000a00.stm", "");
        Deadline deadline;
        LogCapture log;
        SocketHolder a, b;
        Plant(kind, "stamps/stamps.def", indexCap, a);
        Plant(kind, "sablix.pref", prefsCap, b);
        struct stat planted;
        ASSERT_EQ(lstat("sablix.pref", &planted), 0);

        std::unique_ptr<Client> client;
        ASSERT_NO_THROW(client = std::make_unique<Client>());
        EXPECT_FALSE(client->IsFirstRun());
        EXPECT_EQ(client->GetPrefInteger("Scale", 1), 1);
        // Through a proxy nobody serves, so that the start-up requests reach no host.
        client->Initialise("127.0.0.1:1");
        EXPECT_EQ(client->GetStampsCount(), 0);
        client->Shutdown();
        EXPECT_NE(log.Text(LogStream::Error).find("stamps/stamps.def"), std::string::npos);
        EXPECT_NE(log.Text(LogStream::Error).find("sablix.pref"), std::string::npos);

        struct stat after;
        if (kind == Planted::OverCap)
        {
            // Set aside whole by a rename, not copied: the backup is the very file.
            ASSERT_EQ(lstat("sablix.pref.bak", &after), 0);
            EXPECT_EQ(after.st_ino, planted.st_ino);
            EXPECT_EQ(size_t(after.st_size), prefsCap + 1);
        }
        else
        {
            // Nothing there to keep, and nothing written over it.
            EXPECT_FALSE(fs::exists(fs::symlink_status("sablix.pref.bak")));
            ASSERT_EQ(lstat("sablix.pref", &after), 0);
            EXPECT_EQ(after.st_mode & S_IFMT, planted.st_mode & S_IFMT);
        }
    }
}
