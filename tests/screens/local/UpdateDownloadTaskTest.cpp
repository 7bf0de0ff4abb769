/*
 * Tests the download of an update from the request to the install, against a local package server
 * that stands in as the HTTP proxy. RecordingTask replaces the install step and notes what it was
 * given, Recorder collects what the task reports, and Run polls the task until it is done.
 * UpdateActivityTest builds on the same set-up and adds the window engine, to follow a failed
 * download up to the prompt and its answer. The server, the client's preferences and the engine
 * are shared by the whole process, so each test uses paths of its own and the fixtures put the
 * shared state back in a known condition.
 */
#include "core/Platform.h"
#include "client/UpdatePackage.h"
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "graphics/Graphics.h"
#include "screens/local/UpdateActivity.h"
#include "screens/local/UpdateDownloadTask.h"
#include "ui/Engine.h"
#include "ui/TaskListener.h"
#include "ui/TaskWindow.h"
#include "DialogTexts.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using updatetest::Package;
using updatetest::PackageServer;

std::string Narrow(const String &text)
{
    return text.ToUtf8();
}

// Installs nothing: notes what it was handed and what the preferences said at that moment.
class RecordingTask : public UpdateDownloadTask
{
public:
    // The chosen result is what Install will return: 0 lets the task succeed, 1 makes it fail.
    RecordingTask(ByteString address, int offered, int result_)
        : UpdateDownloadTask(std::move(address), nullptr, offered), result(result_) {}

    int result;
    int installs = 0;
    std::string installed;
    bool flagAtInstall = false;
    std::string prefsFileAtInstall;

protected:
    int Install(const char *data, size_t length) override
    {
        ++installs;
        installed.assign(data, length);
        // The fallback is false, so true here can only come from a stored preference.
        flagAtInstall = Client::Instance().GetPrefBool("version.update", false);
        // Reads the file on disk as well as the value in memory. The path is relative and resolves
        // inside the fixture's temporary folder.
        prefsFileAtInstall = updatetest::ReadAll("sablix.pref");
        return result;
    }
};

class Recorder : public TaskListener
{
public:
    std::vector<int> progress;
    std::vector<std::string> statuses;
    std::vector<std::string> errors;
    bool done = false;

    void NotifyDone(Task *) override { done = true; }
    // Collected in a list, so an error reported twice would show up as two entries.
    void NotifyError(Task *task) override { errors.push_back(Narrow(task->GetError())); }
    void NotifyProgress(Task *task) override { progress.push_back(task->GetProgress()); }
    void NotifyStatus(Task *task) override
    {
        // Empty status texts are left out, so the first and last entries are real stages.
        if (!task->GetStatus().empty())
            statuses.push_back(Narrow(task->GetStatus()));
    }
};

class UpdateTaskTest : public ::testing::Test
{
protected:
    fs::path data = updatetest::MakeTemporaryFolder("sablix-update-data");
    // Taken while the fixture is constructed, before SetUp changes the folder, so TearDown can
    // return to it.
    fs::path previous = fs::current_path();
    PackageServer &server = PackageServer::Instance();
    updatetest::Key trusted = updatetest::TrustedKey();
    const std::string program = "the new program " + std::string(500, 'p');

    void SetUp() override
    {
        // The proxy is process-wide and other tests of this program point it at servers of their own.
        HttpInit(server.HostPort().c_str());
        fs::current_path(data);
        // Preferences outlive a single test, so the flag starts from a known false.
        Client::Instance().SetPref("version.update", false);
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it, so the process is not left in a directory that is
        // gone.
        fs::current_path(previous);
        fs::remove_all(data);
    }

    static ByteString Address(const std::string &file)
    {
        // Built by the same function the program uses, from its real host and folder; the proxy
        // brings the request to the test server.
        return UpdatePackage::DownloadAddress(ByteString(ServiceAddresses::UpdateHost) + ServiceAddresses::UpdateFolder,
                                              file);
    }

    void Run(Task &task, Recorder &recorder)
    {
        // The listener is passed by address, so the recorder has to live until the task has
        // finished.
        task.SetListener(&recorder);
        task.Start();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline)
        {
            // Polling passes the worker's progress to the listener, so what happens between two
            // polls may go unseen. The deadline ends a stuck download after 60 seconds.
            task.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(task.IsDone());
    }
};

TEST_F(UpdateTaskTest, RefusedDownloadsEndWithTheirTextAndInstallNothing)
{
    const std::string package = Package(program);
    const std::string corrupted = "Downloaded update is corrupted\n";
    struct Case
    {
        const char *name;
        std::string package;   // empty with serve false: no file at all
        bool serve;
        std::string signature; // empty: none served
        int offered;
        std::string error;
    };
    auto stranger = updatetest::StrangerKey();
    // Each row passes the checks ahead of the one it is meant to fail. The older build is
    // correctly signed for 339, so what refuses it is the comparison with 340; the last row is
    // signed too, but declares 258 bytes for a program of 516.
    const Case cases[] = {
        {"15 bytes", package.substr(0, 15), true, "", 341, corrupted + "Unsufficient data, got 15 bytes"},
        {"wrong magic", "MZ" + package, true, "", 341, corrupted + "Invalid update format"},
        {"not there", "", false, "", 341, "Could not download update: Server responded with Status 404"},
        {"empty reply", "", true, "", 341, "Server did not return any data"},
        {"no signature", package, true, "", 341, corrupted + "The update has no signature"},
        {"signature of another key", package, true, updatetest::Sign(package, 341, stranger.get()), 341,
         corrupted + "The update's signature does not match it"},
        {"signature over another build", package, true, updatetest::Sign(package, 342, trusted.get()), 341,
         corrupted + "The update's signature does not match it"},
        {"signed older build", package, true, updatetest::Sign(package, 339, trusted.get()), 339,
         corrupted + "The offered build 339 is not newer than this build (340)"},
        {"declared size too small", Package(program, uint32_t(program.size() / 2)), true,
         updatetest::Sign(Package(program, uint32_t(program.size() / 2)), 341, trusted.get()), 341,
         corrupted + "Unable to decompress update: -8"},
    };
    int number = 0;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        // A number for each case keeps a file served for one from answering another: the third
        // case asks for 3.devu, which was not put on the server.
        const std::string file = "/refused/" + std::to_string(++number) + ".devu";
        if (c.serve)
            server.Serve(file, c.package, c.signature);
        RecordingTask task(Address(file), c.offered, 0);
        Recorder recorder;
        Run(task, recorder);
        EXPECT_FALSE(task.Succeeded());
        EXPECT_EQ(Narrow(task.GetError()), c.error);
        // Exactly one report, with the same text that the task itself keeps.
        EXPECT_EQ(recorder.errors, std::vector<std::string>{c.error});
        EXPECT_EQ(task.installs, 0);
        // Here the fallback is true, so a missing preference would fail the check as well; the
        // stored value must be false.
        EXPECT_FALSE(Client::Instance().GetPrefBool("version.update", true));
        // A refusal must come before the preferences are written at all.
        EXPECT_FALSE(fs::exists("sablix.pref"));
    }
}

TEST_F(UpdateTaskTest, AnOfferedPathThatCannotBeUsedIsNotRequested)
{
    RecordingTask task(Address("/../outside"), 341, 0);
    Recorder recorder;
    Run(task, recorder);
    // The text speaks of the file name and not of a server status, unlike the missing file in the
    // test above.
    EXPECT_EQ(Narrow(task.GetError()), "Could not download update: The offered file name cannot be used");
    EXPECT_EQ(task.installs, 0);
}

TEST_F(UpdateTaskTest, AGenuinePackageIsInstalledWithTheFlagWrittenFirst)
{
    // A declared size above the real one is taken with the real length.
    const std::string package = Package(program, uint32_t(program.size() + 4096));
    server.Serve("/good/341.devu", package, updatetest::Sign(package, 341, trusted.get()));
    // The package declares 516 + 4096 = 4612 bytes, and Install must still receive exactly the 516
    // real ones.
    RecordingTask task(Address("/good/341.devu"), 341, 0);
    Recorder recorder;
    Run(task, recorder);
    EXPECT_TRUE(task.Succeeded()) << Narrow(task.GetError());
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_EQ(task.installs, 1);
    EXPECT_EQ(task.installed, program);
    EXPECT_TRUE(task.flagAtInstall);
    // The flag has to be on disk before the install starts, so that it is still there if the
    // program ends during it.
    EXPECT_NE(task.prefsFileAtInstall.find("\"update\" : true"), std::string::npos) << task.prefsFileAtInstall;
    // A stage the worker passes between two polls is not seen; the first and the last are.
    ASSERT_FALSE(recorder.statuses.empty());
    EXPECT_EQ(recorder.statuses.front(), "Downloading update");
    EXPECT_EQ(recorder.statuses.back(), "Applying update");
}

TEST_F(UpdateTaskTest, AFailedInstallPutsTheFlagBack)
{
    const std::string package = Package(program);
    server.Serve("/failing/341.devu", package, updatetest::Sign(package, 341, trusted.get()));
    // The result 1 makes the install itself fail, after every check on the package has passed.
    RecordingTask task(Address("/failing/341.devu"), 341, 1);
    Recorder recorder;
    Run(task, recorder);
    EXPECT_FALSE(task.Succeeded());
    EXPECT_EQ(Narrow(task.GetError()), "Update failed - try downloading a new version.");
    EXPECT_EQ(task.installs, 1);
    // Set while installing and cleared after the failure: the two checks together show that the
    // flag was put back, not merely left unset.
    EXPECT_TRUE(task.flagAtInstall);
    EXPECT_FALSE(Client::Instance().GetPrefBool("version.update", true));
}

TEST_F(UpdateTaskTest, ProgressIsBusyUntilTheLengthIsKnownThenAPercentage)
{
    // A long run of one letter compresses to very little, so the script's text is there to give
    // the package real length.
    const std::string package = Package(program + std::string(20000, 'q') + updatetest::ReadAll(SABLIX_FIXTURES "/update_server.py"));
    server.Serve("/progress/341.devu", package, updatetest::Sign(package, 341, trusted.get()));
    struct Case
    {
        const char *route;
        bool lengthKnown;
    };
    // One file is on the server; the extra part of the path picks how it is sent, slowly with its
    // length announced or in chunks without it.
    for (const Case &c : {Case{"/progress/slow/341.devu", true}, Case{"/progress/chunked/341.devu", false}})
    {
        SCOPED_TRACE(c.route);
        RecordingTask task(Address(c.route), 341, 0);
        Recorder recorder;
        Run(task, recorder);
        EXPECT_TRUE(task.Succeeded()) << Narrow(task.GetError());
        ASSERT_GE(recorder.progress.size(), 2u);
        // The first report is the listener's start value; then busy until the reply announces its size.
        EXPECT_EQ(recorder.progress[1], -1);
        bool between = false;
        int last = -1;
        // Starts at 1 to leave out the listener's start value checked above.
        for (size_t i = 1; i < recorder.progress.size(); ++i)
        {
            int p = recorder.progress[i];
            EXPECT_GE(p, -1);
            EXPECT_LE(p, 100);
            if (p > 0 && p < 100)
            {
                // Only values strictly between 0 and 100 count as a percentage under way, and
                // those may not fall: 40 followed by 30 would fail.
                between = true;
                EXPECT_GE(p, last);
                last = p;
            }
        }
        // Without a known length no such value may appear at all, so the bar stays busy until the
        // end.
        EXPECT_EQ(between, c.lengthKnown);
    }
}

TEST_F(UpdateTaskTest, ATaskDeletedMidDownloadWaitsForItsWorker)
{
    const std::string package = Package(program);
    server.Serve("/deleted/341.devu", package, updatetest::Sign(package, 341, trusted.get()));
    auto task = MakeTask<RecordingTask>(Address("/deleted/slow/341.devu"), 341, 0);
    task->Start();
    // Long enough for the worker to begin, while the slow route is still meant to be sending.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Nothing is expected afterwards. The test holds if the reset returns without a crash or a
    // hang, for which the worker must have stopped using the task by then.
    task.reset();
}

// The activity on the engine, up to the prompt and its answer.
class UpdateActivityTest : public UpdateTaskTest
{
protected:
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();

    void SetUp() override
    {
        UpdateTaskTest::SetUp();
        // PopWindow gives a true result once there is nothing left to pop, so this clears windows
        // other tests may have left on the shared engine.
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        // The surface is a member of this fixture and the engine outlives it, so the engine must
        // let go of it first.
        engine.SetSurface(nullptr);
        UpdateTaskTest::TearDown();
    }

    // Ticks and draws until a window other than the task window is current; the frame drawn a quarter of
    // a second in goes to the named picture.
    ui::Window *WaitForDialog(const char *picture)
    {
        // Ends with the dialog, or with nullptr after 60 seconds, which the caller has to check.
        auto start = std::chrono::steady_clock::now();
        bool written = false;
        while (std::chrono::steady_clock::now() < start + std::chrono::seconds(60))
        {
            engine.Tick();
            engine.Draw();
            // A dialog that comes up within the first quarter second leaves no picture of the task
            // window.
            if (!written && std::chrono::steady_clock::now() > start + std::chrono::milliseconds(250))
            {
                WritePicture(picture);
                written = true;
            }
            // Neither an empty window stack nor the task window counts as the dialog, so the loop
            // goes on through both.
            ui::Window *window = engine.GetWindow();
            if (window && !dynamic_cast<TaskWindow *>(window))
                return window;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return nullptr;
    }

    void WritePicture(const char *name)
    {
        ImageBuffer frame(surface.Data(), Graphics::Width, Graphics::Height);
        ByteVector png = EncodePNG(frame);
        updatetest::WriteAll(fs::path(SABLIX_TEST_OUTPUT) / name, std::string(png.begin(), png.end()));
    }

};

// Pictures to look at: build/tests/update_progress.png (the task window while the package arrives) and
// update_prompt.png (the prompt over it).
TEST_F(UpdateActivityTest, AFailureIsPromptedAndEitherAnswerEndsTheProgram)
{
    // The empty signature means none is served, so the download succeeds and the check after it
    // fails. The long filler adds to the unpacked size.
    server.Serve("/activity/unsigned.devu", Package(program + std::string(100000, 'u')), "");
    // The activity takes no arguments; it finds the path and the build number offered here.
    updatetest::Offer("/activity/slow/unsigned.devu", 341);
    // Enter continues, Escape cancels.
    for (int key : {13, 27})
    {
        SCOPED_TRACE(key);
        // The answer in the first round stops the engine, so it has to be started again for the
        // second key.
        engine.Begin(Graphics::Width, Graphics::Height);
        // The server keeps the request lines of every test so far; the count marks where this
        // round begins.
        const size_t requestsBefore = server.RequestLines().size();
        // The test keeps no pointer, as the activity is reached through its windows from here on.
        // The task window must be up as soon as the constructor returns, before any tick.
        new UpdateActivity();
        ASSERT_TRUE(dynamic_cast<TaskWindow *>(engine.GetWindow()));
        ui::Window *dialog = WaitForDialog("update_progress.png");
        ASSERT_NE(dialog, nullptr);
        auto texts = updatetest::DialogTexts(dialog);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], "Autoupdate failed");
        EXPECT_EQ(texts[1], "Please go online to manually download a newer version.\n"
                            "Error: Downloaded update is corrupted\nThe update has no signature");
        // The offered path under the update host's "/SBX" folder, and the signature beside it.
        const std::string address =
            std::string("http://") + ServiceAddresses::UpdateHost + "/SBX/activity/slow/unsigned.devu";
        std::vector<std::string> lines = server.RequestLines();
        // The smaller of the two counts keeps the range inside the list.
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(std::min(requestsBefore, lines.size())));
        // The order matters: first the package, then its signature. The full address stands in the
        // request line because that is how a request goes through an HTTP proxy.
        EXPECT_EQ(lines, (std::vector<std::string>{ "GET " + address + " HTTP/1.1", "GET " + address + ".sig HTTP/1.1" }));
        // The prompt alone does not end the program; the answer below does.
        EXPECT_TRUE(engine.Running());
        WritePicture("update_prompt.png");
        // No tick follows, so the prompt must close and the engine must stop within the key press
        // itself, for either key.
        engine.FeedKeyPress(key, 0, false, false, false, false);
        EXPECT_EQ(engine.GetWindow(), nullptr);
        EXPECT_FALSE(engine.Running());
    }
}
}
