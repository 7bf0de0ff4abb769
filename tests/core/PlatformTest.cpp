/*
 * Tests the process, link and clock functions with real child processes. Restart replaces or ends
 * its process, so it runs in a copy of this test program: RunProbe starts the copy with a mode and
 * an output path in its environment, ChildSide acts on them, and the parent judges the exit status
 * or the file left behind. The other program tests write small shell scripts into a temporary
 * directory and point PATH at it. Helper objects restore the environment and remove the
 * directories when they go out of scope, in reverse order of their declaration.
 */
#include "core/Platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves it to the program to declare this variable. RunProbe builds the child's environment
// from it.
extern char **environ;

namespace fs = std::filesystem;

namespace
{
// Binary mode and the stream copy keep zero bytes, which the command line and argument files
// contain. A file that is missing gives an empty string, so callers cannot tell it from an empty
// one.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path &path, const std::string &text)
{
    // The unnamed stream closes at the end of this statement. The text is therefore complete, and
    // the file no longer open for writing, when a caller runs it as a script.
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh directory removed again at the end of the test.
struct TemporaryDirectory
{
    fs::path path;
    explicit TemporaryDirectory(const fs::path &parent)
    {
        std::string pattern = (parent / "sablix-platform-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer with
        // a terminator instead of the string itself.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (!mkdtemp(name.data()))
            ADD_FAILURE() << "mkdtemp failed in " << parent;
        path = name.data();
    }
    ~TemporaryDirectory()
    {
        // With an error code remove_all reports trouble without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Sets an environment variable for the length of a test.
struct ScopedEnvironment
{
    std::string name;
    // Tells a variable that was unset from one that was set to an empty text, so that the
    // destructor can bring back either state.
    bool hadValue;
    std::string oldValue;
    ScopedEnvironment(const std::string &variable, const std::string &value) : name(variable)
    {
        const char *old = std::getenv(name.c_str());
        hadValue = old != nullptr;
        // The text is copied before setenv runs, because the pointer from getenv may not survive
        // the change.
        if (old)
            oldValue = old;
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name.c_str(), oldValue.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// The test program under its own name, read without the code under test.
fs::path ThisProgram()
{
    // The kernel's link holds the absolute path of the running file, however the program was
    // started.
    return fs::read_symlink("/proc/self/exe");
}

// Puts a copy of this program at destination (a hard link where the file system allows one).
void PlaceProgram(const fs::path &destination)
{
    // A hard link cannot cross file systems, which is why callers place their directory beside
    // this program. A symbolic link would not do: the kernel would report the file it leads to,
    // not the new name.
    std::error_code error;
    fs::create_hard_link(ThisProgram(), destination, error);
    if (error)
        fs::copy_file(ThisProgram(), destination);
}

// Runs program with only the probe test selected (through the environment, so that a restarted
// process selects it too) and returns its wait status.
int RunProbe(const fs::path &program, const std::string &mode, const fs::path &output)
{
    // These entries replace any inherited ones. The loop below drops variables that start with the
    // probe prefix or GTEST_, so a filter or report setting of the parent run cannot reach the
    // child or appear twice.
    std::vector<std::string> variables = { "SABLIX_PLATFORM_PROBE=" + mode,
        "SABLIX_PLATFORM_PROBE_OUT=" + output.string(), "GTEST_FILTER=PlatformProbe.*" };
    for (char **entry = environ; *entry; ++entry)
    {
        std::string variable = *entry;
        if (variable.rfind("SABLIX_PLATFORM_PROBE", 0) != 0 && variable.rfind("GTEST_", 0) != 0)
            variables.push_back(variable);
    }
    // Pointers are taken only once variables is complete, since a growing vector moves its
    // strings. The list ends with a null pointer, as posix_spawn expects.
    std::vector<char *> environment;
    for (std::string &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::string path = program.string();
    char *arguments[] = { path.data(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output away, so that its own test report does not mix with this
    // one.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child;
    // posix_spawn returns the error number itself and uses the path as it is, without searching
    // PATH.
    int error = posix_spawn(&child, path.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error)
    {
        ADD_FAILURE() << "could not start " << path;
        // This value does not count as a normal exit for WIFEXITED, so the callers' assertions
        // fail on it too.
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only that case is tried again.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return status;
}

// Runs the stand-in xdg-open with link and returns the arguments it received.
std::vector<std::string> ArgumentsSeenByOpener(const ByteString &link)
{
    TemporaryDirectory bin(fs::temp_directory_path());
    fs::path log = bin.path / "arguments";
    // Each argument is written followed by a zero byte, which no argument can hold.
    WriteFile(bin.path / "xdg-open",
        "#!/bin/sh\n"
        ": > \"$(dirname \"$0\")/arguments\"\n"
        "for argument in \"$@\"; do printf '%s\\0' \"$argument\" >> \"$(dirname \"$0\")/arguments\"; done\n");
    fs::permissions(bin.path / "xdg-open", fs::perms::owner_all);
    const char *path = std::getenv("PATH");
    ScopedEnvironment searchPath("PATH", bin.path.string() + ":" + (path ? path : "/usr/bin:/bin"));
    Platform::OpenLink(link);

    std::vector<std::string> arguments;
    // Reading straight after OpenLink relies on the call returning only when the opener has ended.
    std::string text = ReadFile(log);
    size_t start = 0;
    // Cuts at each zero byte, so an empty argument still counts as one entry. Text left over after
    // the last zero byte means an unfinished record, which the check below reports.
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the stand-in did not run to its end";
    return arguments;
}
}

// The child side of the tests below; it does nothing in an ordinary run.
TEST(PlatformProbe, ChildSide)
{
    const char *mode = std::getenv("SABLIX_PLATFORM_PROBE");
    const char *output = std::getenv("SABLIX_PLATFORM_PROBE_OUT");
    if (!mode || !output)
        GTEST_SKIP() << "runs only when started by the Platform tests";
    std::string which = mode;
    if (which == "name")
        WriteFile(output, Platform::ExecutableName());
    else if (which == "restart")
    {
        // The output file marks which pass this is. The first pass creates it and restarts; the
        // new process inherits the environment, comes here again, finds the file and records its
        // command line. Without the mark it would restart forever.
        if (!fs::exists(output))
        {
            WriteFile(output, "");
            Platform::Restart();
        }
        WriteFile(output, ReadFile("/proc/self/cmdline"));
    }
    else if (which == "restart-without-program")
    {
        // The running process goes on without its file, but there is nothing left to start. Should
        // Restart return, this test would end normally with status 0, which the parent tells from
        // the expected 255.
        fs::remove(ThisProgram());
        Platform::Restart();
    }
}

TEST(Platform, ExecutableNameIsThisProgram)
{
    ByteString name = Platform::ExecutableName();
    EXPECT_EQ(ThisProgram().string(), name);
    EXPECT_EQ('/', name.front());
}

TEST(Platform, ExecutableNameOfALongPath)
{
    // The name is read into a 64-byte buffer first; longer paths must come back whole.
    fs::path here = ThisProgram().parent_path();
    for (size_t extra : { size_t(0), size_t(200), size_t(3000) })
    {
        TemporaryDirectory directory(here);
        fs::path place = directory.path;
        // Each level adds 101 bytes, a slash and 100 letters: 200 gives two levels and 3000 gives
        // thirty. Nesting is needed because a single file name is limited to 255 bytes on common
        // file systems.
        for (size_t made = 0; made < extra; made += 101)
        {
            place /= std::string(100, 'd');
            fs::create_directory(place);
        }
        fs::path program = place / "probe";
        PlaceProgram(program);
        fs::path output = directory.path / "name";
        int status = RunProbe(program, "name", output);
        // Stops here if the child failed, since its output file would then say nothing about the
        // name.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(program.string(), ReadFile(output)) << program.string().size() << " bytes";
    }
}

TEST(Platform, RestartRunsTheProgramAfreshUnderItsOwnName)
{
    TemporaryDirectory directory(ThisProgram().parent_path());
    fs::path output = directory.path / "cmdline";
    int status = RunProbe(ThisProgram(), "restart", output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The explicit length keeps the zero byte that ends the argument. An exact match means one
    // argument and no more; a process that had not restarted would show its path here.
    EXPECT_EQ(std::string("sablix\0", 7), ReadFile(output));
}

TEST(Platform, RestartWithoutAProgramEndsWithStatusMinusOne)
{
    TemporaryDirectory directory(ThisProgram().parent_path());
    fs::path program = directory.path / "probe";
    PlaceProgram(program);
    int status = RunProbe(program, "restart-without-program", directory.path / "unused");
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Only the low eight bits of an exit status reach the parent, so -1 arrives as 255.
    EXPECT_EQ(255, WEXITSTATUS(status));
}

TEST(Platform, OpenLinkPassesTheLinkAsOneArgument)
{
    // Spaces, quotes and shell operators would split the link or run commands if a shell read it.
    // A link that looks like an option and an empty one must arrive as one argument too.
    const ByteString links[] = {
        "https://example.org/Browse/View.html?ID=1234",
        "https://example.org/a page with spaces",
        "https://example.org/\"double\" and 'single' quotes",
        "https://example.org/x;touch injected; $(touch injected2) `touch injected3` | cat & echo",
        "--help",
        "",
    };
    for (const ByteString &link : links)
        EXPECT_EQ(std::vector<std::string>({ link }), ArgumentsSeenByOpener(link)) << link;
    // Had a shell run the fourth link, touch would have left this file in the working directory.
    EXPECT_FALSE(fs::exists("injected"));
}

TEST(Platform, OpenLinkSaysWhenTheOpenerCouldNotBeRun)
{
    TemporaryDirectory empty(fs::temp_directory_path());
    // PATH holds nothing but an empty directory, so an installed xdg-open cannot be found.
    ScopedEnvironment searchPath("PATH", empty.path.string());
    EXPECT_EQ(Platform::OpenLink("https://example.org/"), "the command xdg-open could not be run");
    // The length of 9 carries the zero byte into the string. An argument ends at its first zero
    // byte, so the link is refused instead of being passed on as "with".
    EXPECT_EQ(Platform::OpenLink(ByteString("with\0zero", 9)), "the command xdg-open could not be run (Invalid argument)");
}

TEST(Platform, OpenLinkDoesNotJudgeWhatTheOpenerMadeOfTheLink)
{
    // xdg-open ends with status 3 when no program on this desktop takes the link; that is not told.
    TemporaryDirectory bin(fs::temp_directory_path());
    WriteFile(bin.path / "xdg-open", "#!/bin/sh\nexit 3\n");
    fs::permissions(bin.path / "xdg-open", fs::perms::owner_all);
    ScopedEnvironment searchPath("PATH", bin.path.string());
    EXPECT_EQ(Platform::OpenLink("https://example.org/"), "");
}

// Each way a child program can fare, and the words the user reads for it.
TEST(Platform, RunProgramTellsHowTheChildFared)
{
    TemporaryDirectory bin(fs::temp_directory_path());
    // Exit status and signal exclude each other: the killed child has status 0 and still did not
    // succeed. In the last case the script exists but its interpreter does not, which reads the
    // same as a missing program.
    const struct
    {
        const char *what;
        const char *script; // null: no such program
        fs::perms mode;
        bool started, succeeded;
        int status, signal;
        const char *described;
    } cases[] = {
        { "succeeds", "#!/bin/sh\nexit 0\n", fs::perms::owner_all, true, true, 0, 0, "" },
        { "fails", "#!/bin/sh\nexit 7\n", fs::perms::owner_all, true, false, 7, 0, "the command tool op ended with status 7" },
        { "killed", "#!/bin/sh\nkill -TERM $$\n", fs::perms::owner_all, true, false, 0, 15,
          "the command tool op was stopped by signal 15" },
        { "missing", nullptr, fs::perms::owner_all, false, false, 0, 0, "the command tool op could not be run" },
        { "not executable", "#!/bin/sh\nexit 0\n", fs::perms::owner_read | fs::perms::owner_write, false, false, 0, 0,
          "the command tool op could not be run (Permission denied)" },
        { "no interpreter", "#!/nonexistent/sh\nexit 0\n", fs::perms::owner_all, false, false, 0, 0,
          "the command tool op could not be run" },
    };
    ScopedEnvironment searchPath("PATH", bin.path.string());
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the script of the previous case, so that "missing" really finds none. Removing a
        // file that is not there is no error.
        fs::remove(bin.path / "tool");
        if (c.script)
        {
            WriteFile(bin.path / "tool", c.script);
            fs::permissions(bin.path / "tool", c.mode);
        }
        Platform::ProgramRun run = Platform::RunProgram({ "tool", "op" });
        EXPECT_EQ(run.Started(), c.started);
        EXPECT_EQ(run.Succeeded(), c.succeeded);
        // RunProgram waits for whatever it managed to start, so the two flags agree in every case.
        EXPECT_EQ(run.waited, c.started);
        EXPECT_EQ(run.exitStatus, c.status);
        EXPECT_EQ(run.signal, c.signal);
        EXPECT_EQ(Platform::DescribeFailure("tool op", run), c.described);
    }
    // An empty argument list names no program and starts nothing.
    EXPECT_FALSE(Platform::RunProgram({}).Started());
}

// A program started without waiting: the call is back while the child still runs, and the child gets
// its arguments as they are.
TEST(Platform, StartProgramDoesNotWait)
{
    TemporaryDirectory bin(fs::temp_directory_path());
    fs::path gate = bin.path / "gate", seen = bin.path / "seen";
    // Opening a named pipe for reading blocks until a writer opens it. The script therefore hangs
    // on its first command until the test writes to the gate, and a call that waited for the
    // script would never return.
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    WriteFile(bin.path / "tool", "#!/bin/sh\nread line < \"$1\"\nprintf '%s|%s' \"$2\" \"$#\" > \"$3\"\n");
    fs::permissions(bin.path / "tool", fs::perms::owner_all);
    ScopedEnvironment searchPath("PATH", bin.path.string());

    Platform::ProgramRun run = Platform::StartProgram({ "tool", gate.string(), "a b; 'c' $HOME", seen.string() });
    ASSERT_TRUE(run.Started());
    EXPECT_FALSE(run.waited);
    // A child that is still running is not a failure, so there is nothing to describe.
    EXPECT_EQ(Platform::DescribeFailure("tool", run), "");
    EXPECT_FALSE(fs::exists(seen));
    std::ofstream(gate) << "go\n";
    // The shell creates the file before printf fills it, so the loop waits for content and not
    // just for the name. It gives up after 5000 sleeps of a millisecond, at least five seconds.
    for (int i = 0; i < 5000 && (!fs::exists(seen) || fs::file_size(seen) == 0); i++)
        Platform::SleepMilliseconds(1);
    EXPECT_EQ(ReadFile(seen), "a b; 'c' $HOME|3");

    EXPECT_EQ(Platform::StartProgram({ "missing-tool" }).startError, ENOENT);
}

TEST(Platform, SleepAndClock)
{
    struct Case
    {
        int milliseconds;
        // Bounds in milliseconds for the measured time; the upper one leaves room for a busy
        // machine.
        int atLeast, below;
    };
    // A negative count is a time the system refuses, so the call returns at once.
    for (Case c : { Case{ 1500, 1500, 2500 }, Case{ 120, 120, 1000 }, Case{ 0, 0, 100 }, Case{ -5, 0, 100 },
             Case{ -1500, 0, 100 } })
    {
        // The steady clock is read first and last, so its span encloses the span of the clock
        // under test. That is what allows the upper check on clockElapsed below.
        auto start = std::chrono::steady_clock::now();
        int clockStart = Platform::MonotonicMilliseconds();
        Platform::SleepMilliseconds(c.milliseconds);
        // Subtracting as unsigned gives the right distance even when the counter passes the
        // largest int: from 0x7FFFFFFF to 0x80000000 is 1.
        int clockElapsed = int32_t(uint32_t(Platform::MonotonicMilliseconds()) - uint32_t(clockStart));
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_GE(elapsed.count(), c.atLeast) << c.milliseconds;
        EXPECT_LT(elapsed.count(), c.below) << c.milliseconds;
        // The clock counts whole milliseconds, so it may lag the true time by one.
        EXPECT_GE(clockElapsed, c.atLeast - 1) << c.milliseconds;
        EXPECT_LE(clockElapsed, elapsed.count() + 1) << c.milliseconds;
    }
}

TEST(Platform, MonotonicClockNeverGoesBack)
{
    int previous = Platform::MonotonicMilliseconds();
    for (int i = 0; i < 100000; ++i)
    {
        int now = Platform::MonotonicMilliseconds();
        // Equal readings are fine, as many fall within one millisecond. The unsigned difference
        // keeps the check valid when the counter wraps.
        ASSERT_GE(int32_t(uint32_t(now) - uint32_t(previous)), 0);
        previous = now;
    }
}
