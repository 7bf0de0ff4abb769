// The whole update against the loopback server, in a copy of a small driver program (driver/) placed in
// a temporary folder as the "installed" executable, so that the real replacing and restarting happen
// to a file of the test's own.
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <fcntl.h>

namespace
{
namespace fs = std::filesystem;
using updatetest::PackageServer;
using updatetest::ReadAll;

struct Outcome
{
    // Stays -1 when the driver cannot be spawned, so a run that never began cannot pass for a
    // clean exit.
    int exitStatus = -1;
    std::string output;
};

// Each test gets a fresh fixture and so its own folder, while the server is shared by the whole
// program; the tests keep apart there by serving under different paths. Members initialise in
// declaration order, so folder must stay above data.
class UpdateEndToEndTest : public ::testing::Test
{
protected:
    PackageServer &server = PackageServer::Instance();
    updatetest::Key trusted = updatetest::TrustedKey();
    fs::path folder = updatetest::MakeTemporaryFolder("sablix-update-e2e");
    fs::path data = folder / "data";
    const std::string driver = ReadAll(UPDATE_DRIVER);
    const std::string standIn = ReadAll(UPDATE_STANDIN);

    void TearDown() override { fs::remove_all(folder); }

    // Runs the driver copied to folder/name, in the data folder, on the offer.
    Outcome Run(const std::string &name, const std::string &file, int build)
    {
        // The child changes into this folder before it runs the driver, and the spawn fails if the
        // folder is missing.
        fs::create_directories(data);
        const fs::path exe = folder / name;
        updatetest::WriteAll(exe, driver);
        // WriteAll makes a plain file without execute permission, which could not be spawned.
        fs::permissions(exe, fs::perms(0755));
        const fs::path output = folder / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, data.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // argv points into these strings, so they must outlive the spawn. The driver is a separate
        // process that does not share this one's HTTP set-up, hence the server's address among its
        // arguments.
        std::string proxy = server.HostPort(), buildText = std::to_string(build), exePath = exe.string();
        std::vector<char *> argv{exePath.data(), proxy.data(), const_cast<char *>(file.c_str()), buildText.data(), nullptr};
        pid_t pid;
        Outcome outcome;
        // posix_spawn returns the error number instead of setting errno, and pid has a meaning
        // only after a return of 0, so a failure must leave before waitpid.
        int failed = posix_spawn(&pid, exePath.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            return outcome;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        // A death by signal is folded into the same number: signal 11 gives 139.
        outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.output = ReadAll(output);
        fs::remove(output);
        return outcome;
    }

    // Everything in the folder whose name holds "-update".
    std::vector<std::string> Leftovers() const
    {
        // The temporary folder's own name holds "-update" too, so the search looks at the entry's
        // file name and not at its path.
        std::vector<std::string> names;
        for (auto &entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().find("-update") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    Json::Value Preferences() const
    {
        // Without a preferences file the text is empty, parsing fails and root stays null.
        // Indexing null gives null, and asBool makes that false, so a flag that was never written
        // reads as not set.
        Json::Value root;
        std::string text = ReadAll(data / "sablix.pref");
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        reader->parse(text.data(), text.data() + text.size(), &root, &errors);
        return root;
    }
};

TEST_F(UpdateEndToEndTest, AGenuineUpdateReplacesTheExecutableAndStartsItAsTheUpdatedProgram)
{
    const std::string package = updatetest::Package(standIn);
    server.Serve("/e2e/good.devu", package, updatetest::Sign(package, 341, trusted.get()));
    Outcome outcome = Run("sablix", "/e2e/good.devu", 341);
    // The exit status is the stand-in's: the driver's process became it.
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "");
    // argc=1 shows that the driver's own arguments were not handed on, and cwd that the restart
    // kept the data folder.
    EXPECT_EQ(ReadAll(data / "standin.log"), "argv0=sablix-update\nargc=1\ncwd=" + data.string() + "\n");
    EXPECT_TRUE(ReadAll(folder / "sablix") == standIn);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_TRUE(Preferences()["version"]["update"].asBool());
}

TEST_F(UpdateEndToEndTest, AnInstalledProgramThatDoesNotStartIsReportedWithAnAskToRestart)
{
    // The package is properly signed, so it gets installed. Starting it then fails, as the bytes
    // have neither an executable header nor "#!", and the old process lives on to print the
    // report; the exit status of 0 is the driver's own here.
    const std::string notAProgram = "no machine code and no interpreter line";
    const std::string package = updatetest::Package(notAProgram);
    server.Serve("/e2e/unstartable.devu", package, updatetest::Sign(package, 341, trusted.get()));
    Outcome outcome = Run("sablix", "/e2e/unstartable.devu", 341);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(outcome.output, "Update installed\nThe new version is installed but could not be started.\n"
                              "Please start the program again.\n");
    EXPECT_EQ(ReadAll(folder / "sablix"), notAProgram);
    EXPECT_TRUE(Leftovers().empty());
    // The next start finds it and puts it back.
    EXPECT_TRUE(Preferences()["version"]["update"].asBool());
}

TEST_F(UpdateEndToEndTest, RefusedUpdatesLeaveTheExecutableTheFlagAndTheFolderAsTheyWere)
{
    const std::string package = updatetest::Package(standIn);
    const std::string corrupted = "Downloaded update is corrupted\n";
    struct Case
    {
        const char *name;
        std::string signature; // empty: none served
        int offered;
        std::string exe;
        std::string error;
    };
    std::string flipped = updatetest::Sign(package, 341, trusted.get());
    // One changed bit keeps the length at 64, so the refusal is for a mismatch and not for a
    // missing signature.
    flipped[0] ^= 1;
    // The last case carries a valid signature, so it gets past the check and fails at the
    // replacing: 245 characters plus the 14 of the fresh file's ending make 259, over the usual
    // limit of 255.
    const Case cases[] = {
        {"bad signature", flipped, 341, "sablix", corrupted + "The update's signature does not match it"},
        {"missing signature", "", 341, "sablix", corrupted + "The update has no signature"},
        {"signature over another build", updatetest::Sign(package, 400, trusted.get()), 341, "sablix",
         corrupted + "The update's signature does not match it"},
        // The fresh file beside an executable of so long a name cannot be made.
        {"executable cannot be replaced", updatetest::Sign(package, 341, trusted.get()), 341, std::string(245, 's'),
         "Update failed - try downloading a new version."},
    };
    int number = 0;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string file = "/e2e/refused" + std::to_string(++number) + ".devu";
        server.Serve(file, package, c.signature);
        Outcome outcome = Run(c.exe, file, c.offered);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_EQ(outcome.output, "Autoupdate failed\nPlease go online to manually download a newer version.\nError: " +
                                      c.error + "\n");
        EXPECT_TRUE(ReadAll(folder / c.exe) == driver);
        EXPECT_FALSE(fs::exists(data / "standin.log"));
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_FALSE(Preferences()["version"]["update"].asBool());
        // The cases share one folder, so the copy is cleared away before the next case installs
        // its own.
        fs::remove(folder / c.exe);
    }
}
}
