// The desktop integration against stand-ins for the desktop's tools, first on the search path, that
// record their arguments and copy the files they are given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "support/core/DesktopHome.h"
#include "client/DesktopIcons.h"
#include "client/DesktopIntegration.h"

namespace
{
// One script plays all three tools and tells them apart by the name it was started under. An
// argument starting with a slash is taken for a file: it is copied, its directory and that
// directory's mode are noted, and it is logged as <dir>/name so that the line does not depend on a
// random directory name. The exit status is 3 when the whole line, or the word "all", stands as a
// line in the fail file.
const char *const standIn = R"sh(#!/bin/sh
log=LOGDIR
line="$(basename "$0")"
for argument in "$@"; do
    case "$argument" in
    /*)
        cp "$argument" "$log/files/"
        stat -c '%a' "$(dirname "$argument")" >> "$log/modes"
        dirname "$argument" >> "$log/dirs"
        line="$line <dir>/$(basename "$argument")" ;;
    *) line="$line $argument" ;;
    esac
done
echo "$line" >> "$log/commands"
if grep -qx "$line" "$log/fail" 2>/dev/null || grep -qx all "$log/fail" 2>/dev/null; then exit 3; fi
exit 0
)sh";

// The ten expected lines in order; neighbouring literals join, so an icon entry with its MIME name
// is one line. The icons go in with --noupdate and a single forceupdate follows them, and the
// default handlers are set last, once the desktop files they name are installed.
const std::vector<std::string> commands = {
    "xdg-desktop-menu install <dir>/sablix-sbx-sbxsave.desktop",
    "xdg-mime install <dir>/sablix-save.xml",
    "xdg-desktop-menu install <dir>/sablix-sbx-open.desktop",
    "xdg-desktop-menu install <dir>/sablix-sbx.desktop",
    "xdg-icon-resource install --noupdate --context mimetypes --size 32 <dir>/sablix-save-32.png "
    "application-vnd.sablix.save",
    "xdg-icon-resource install --noupdate --context mimetypes --size 16 <dir>/sablix-save-16.png "
    "application-vnd.sablix.save",
    "xdg-icon-resource install --noupdate --novendor --size 48 <dir>/sablix.png",
    "xdg-icon-resource forceupdate",
    "xdg-mime default sablix-sbx-open.desktop application/vnd.sablix.save",
    "xdg-mime default sablix-sbx-sbxsave.desktop x-scheme-handler/sbxsave",
};

// Gives the text before each newline, so "a\nb\n" becomes a and b. Anything after the last newline
// is dropped, and an empty or missing log gives no lines.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class DesktopIntegration : public ::testing::Test
{
protected:
    // Puts the three scripts in bin and places bin first on the search path, so that the code
    // under test starts them by the tools' usual names.
    void SetUp() override
    {
        // An absolute path, so the scripts find the log whatever directory they are started in.
        log = (directory.path / "log").string();
        std::filesystem::create_directories(log + "/files");
        std::filesystem::create_directory("bin");
        std::string script = standIn;
        // The marker is six characters long and its first occurrence is the assignment in the
        // script; the quotes keep the path one shell word.
        script.replace(script.find("LOGDIR"), 6, "'" + log + "'");
        for (const char *name : {"xdg-desktop-menu", "xdg-mime", "xdg-icon-resource"})
        {
            std::string path = "bin/" + std::string(name);
            DataDirectory::Write(path, script);
            // A file written by Write is not executable, and without that bit the search path
            // lookup would not run it.
            chmod(path.c_str(), 0755);
        }
        oldPath = std::getenv("PATH");
        // The old path stays at the end because the script calls cp, stat, dirname and grep.
        std::string path = (directory.path / "bin").string() + ":" + oldPath;
        setenv("PATH", path.c_str(), 1);
    }
    // The environment belongs to the process and outlives the fixture, so a changed PATH would
    // carry over to later tests.
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    // Reads the copy a script made, because the files handed to the tools are deleted before the
    // installation returns.
    std::string File(const std::string &name) { return DataDirectory::Read(log + "/files/" + name); }

    DataDirectory directory;
    std::string log;
    std::string oldPath;
};
}

TEST_F(DesktopIntegration, TheTenCommandsRunInOrderOnTheExactFilesInAPrivateDirectory)
{
    // The quote and the percent sign each need an escape of their own in the Exec line, so this
    // one path tries both.
    DesktopInstallResult result = InstallDesktopIntegration("/opt/a'b/100%/prog");
    EXPECT_TRUE(result.installed);
    EXPECT_EQ(result.problem, "");
    EXPECT_EQ(Lines(DataDirectory::Read(log + "/commands")), commands);

    // Inside single quotes a quote is written by closing, adding an escaped quote and opening
    // again: a'b becomes a'\''b. A percent sign starts a field code in Exec, so 100% is doubled to
    // 100%%. The Path line holds the directory without either change.
    const std::string exec = "Exec='/opt/a'\\''b/100%%/prog'";
    // The two handler entries differ in the MIME type and the argument alone: the link handler
    // takes %u, a URL, and the save handler takes %f, a file.
    auto handler = [&exec](const std::string &mimeType, const std::string &argument) {
        return "[Desktop Entry]\nType=Application\nName=Sablix\nComment=Physics sandbox game\nMimeType=" + mimeType +
               ";\nNoDisplay=true\nCategories=Game;Simulation\nIcon=sablix.png\n" + exec + " " + argument +
               "\nPath=/opt/a'b/100%\n";
    };
    EXPECT_EQ(File("sablix-sbx-sbxsave.desktop"), handler("x-scheme-handler/sbxsave", "sbxsave %u"));
    EXPECT_EQ(File("sablix-sbx-open.desktop"), handler("application/vnd.sablix.save", "open %f"));
    EXPECT_EQ(File("sablix-sbx.desktop"), "[Desktop Entry]\nVersion=1.0\nEncoding=UTF-8\nName=Sablix\n"
                                           "Type=Application\nComment=Physics sandbox game\n"
                                           "Categories=Game;Simulation\nIcon=sablix.png\n" +
                                               exec + "\nPath=/opt/a'b/100%\n");
    EXPECT_EQ(File("sablix-save.xml"), "<?xml version=\"1.0\"?>\n"
                                       "\t<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                                       "\t<mime-type type=\"application/vnd.sablix.save\">\n"
                                       "\t\t<comment>Sablix save</comment>\n"
                                       "\t\t<glob pattern=\"*.kvs\"/>\n"
                                       "\t\t<glob pattern=\"*.stm\"/>\n"
                                       "\t</mime-type>\n"
                                       "</mime-info>\n");
    // The constructor that takes a length copies the whole icon; one that stopped at a zero byte
    // would cut it short.
    EXPECT_EQ(File("sablix.png"), std::string(reinterpret_cast<const char *>(DesktopIcons::programIcon48),
                                              DesktopIcons::programIcon48Size));
    // Each icon is an RGBA PNG of its size: width and height, then bit depth 8 and colour type 6.
    for (auto [name, side] : {std::pair{"sablix.png", 48}, {"sablix-save-32.png", 32}, {"sablix-save-16.png", 16}})
    {
        std::string png = File(name);
        // The fields checked end at byte 26, and substr throws when it starts beyond the end, so a
        // missing or short file has to stop the test here.
        ASSERT_GE(png.size(), 26u) << name;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        // Eight bytes of signature and eight of chunk length and type come first, so the width is
        // at 16, the height at 20, the depth at 24 and the colour type at 25. The sizes are four
        // bytes, highest first: 48 is three zeros and then char(48). The explicit length 3 keeps
        // the zeros in the string.
        EXPECT_EQ(png.substr(16, 10), std::string("\0\0\0", 3) + char(side) + std::string("\0\0\0", 3) + char(side) +
                                          "\x08\x06");
    }

    // One private directory, the owner's alone, gone afterwards.
    std::vector<std::string> dirs = Lines(DataDirectory::Read(log + "/dirs"));
    // The first entry is used below, and the loop over an empty list would pass without checking
    // anything.
    ASSERT_FALSE(dirs.empty());
    for (const std::string &dir : dirs)
        EXPECT_EQ(dir, dirs[0]);
    EXPECT_EQ(dirs[0].rfind("/tmp/sablix-desktop-", 0), 0u);
    for (const std::string &mode : Lines(DataDirectory::Read(log + "/modes")))
        EXPECT_EQ(mode, "700");
    // The name comes from the log, so this checks the very directory the tools were given.
    EXPECT_FALSE(std::filesystem::exists(dirs[0]));
    // Nothing lands in the working directory.
    EXPECT_FALSE(std::filesystem::exists("sablix.png"));
    EXPECT_FALSE(std::filesystem::exists("sablix-sbx.desktop"));
}

TEST_F(DesktopIntegration, SucceedsOnlyWhenEveryCommandDoes)
{
    // A command that ran is named with its operation; each distinct failure is told once.
    const std::string allFailed = "the command xdg-desktop-menu install ended with status 3; the command xdg-mime "
                                  "install ended with status 3; the command xdg-icon-resource install ended with "
                                  "status 3; the command xdg-icon-resource forceupdate ended with status 3; the "
                                  "command xdg-mime default ended with status 3";
    // The fail text is a list of whole logged lines that should fail. The last case names the
    // first nine commands and still expects the full message, because xdg-mime default fails for
    // the save type even though its second run, for the link type, succeeds.
    const struct
    {
        const char *fail;
        bool result;
        std::string problem;
    } cases[] = {
        {"", true, ""},
        {"all\n", false, allFailed},
        {"xdg-icon-resource forceupdate\n", false, "the command xdg-icon-resource forceupdate ended with status 3"},
        // Only the last one succeeding is still a failed installation.
        {"xdg-desktop-menu install <dir>/sablix-sbx-sbxsave.desktop\nxdg-mime install <dir>/sablix-save.xml\n"
         "xdg-desktop-menu install <dir>/sablix-sbx-open.desktop\nxdg-desktop-menu install <dir>/sablix-sbx.desktop\n"
         "xdg-icon-resource install --noupdate --context mimetypes --size 32 <dir>/sablix-save-32.png "
         "application-vnd.sablix.save\n"
         "xdg-icon-resource install --noupdate --context mimetypes --size 16 <dir>/sablix-save-16.png "
         "application-vnd.sablix.save\n"
         "xdg-icon-resource install --noupdate --novendor --size 48 <dir>/sablix.png\nxdg-icon-resource forceupdate\n"
         "xdg-mime default sablix-sbx-open.desktop application/vnd.sablix.save\n",
         false, allFailed},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.fail);
        // Replaces the list of the case before; an empty file matches no command, so all of them
        // succeed.
        DataDirectory::Write(log + "/fail", c.fail);
        // The scripts append to this log, so without the removal the second case would find twenty
        // lines instead of ten.
        std::filesystem::remove(log + "/commands");
        DesktopInstallResult result = InstallDesktopIntegration("/usr/games/sablix");
        EXPECT_EQ(result.installed, c.result);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(Lines(DataDirectory::Read(log + "/commands")), commands); // all ten run regardless
    }
}

TEST_F(DesktopIntegration, RefusesPathsWithControlCharactersAndMissingTools)
{
    // A newline in the path would begin a new line in the desktop file, and the first case shows
    // one that would bring its own Exec entry. Tab and DEL count as control characters too. An
    // empty path gets a message of its own.
    const struct
    {
        const char *path;
        const char *problem;
    } refused[] = {
        {"/opt/x\nExec=evil/prog", "the program's path holds a control character"},
        {"/opt/tab\there", "the program's path holds a control character"},
        {"/opt/del\x7f", "the program's path holds a control character"},
        {"", "the program's own path could not be read"},
    };
    for (auto &c : refused)
    {
        DesktopInstallResult result = InstallDesktopIntegration(c.path);
        EXPECT_FALSE(result.installed);
        EXPECT_EQ(result.problem, c.problem);
        // The log is created by the first tool that runs, so its absence shows that the path was
        // refused before any command started. This holds because no accepted path comes earlier in
        // the test.
        EXPECT_FALSE(std::filesystem::exists(log + "/commands"));
    }
    // Without the path and with it: a program in the working directory has an empty Path value.
    EXPECT_TRUE(InstallDesktopIntegration("prog").installed);
    EXPECT_NE(File("sablix-sbx.desktop").find("Exec='prog'\nPath=\n"), std::string::npos);

    // With no tool to be found the installation has to report failure; TearDown puts the path
    // back.
    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(InstallDesktopIntegration("/usr/games/sablix").installed);
}

// Tools that are not there, or are there and cannot be started, are named in the result, once each; the
// others still run. The search path holds nothing but the tools of the case.
TEST_F(DesktopIntegration, NamesEachToolThatCouldNotBeRun)
{
    // The same order in which the commands first use the tools, and so the order of the names in a
    // message about several of them.
    const char *const tools[] = {"xdg-desktop-menu", "xdg-mime", "xdg-icon-resource"};
    // Needs nothing from the search path, since the shell is named by its full path and exit is
    // built in.
    const char *const works = "#!/bin/sh\nexit 0\n";
    // A script whose interpreter is missing is reported like a tool that is not there, while one
    // without the executable bit also gets the system's reason. A tool that starts and is then
    // killed is named with its operation and signal, once, although xdg-desktop-menu install runs
    // three times.
    const struct
    {
        const char *what;
        // The file of each tool in the order above; null when it is not there.
        const char *files[3];
        // Given to each file of the case.
        unsigned mode;
        const char *problem;
    } cases[] = {
        {"none there", {nullptr, nullptr, nullptr}, 0755,
         "the command xdg-desktop-menu could not be run; the command xdg-mime could not be run; the command "
         "xdg-icon-resource could not be run"},
        {"xdg-mime missing", {works, nullptr, works}, 0755, "the command xdg-mime could not be run"},
        {"an interpreter missing", {works, works, "#!/nonexistent/sh\nexit 0\n"}, 0755,
         "the command xdg-icon-resource could not be run"},
        {"none executable", {works, works, works}, 0644,
         "the command xdg-desktop-menu could not be run (Permission denied); the command xdg-mime could not be "
         "run (Permission denied); the command xdg-icon-resource could not be run (Permission denied)"},
        {"one killed", {"#!/bin/sh\nkill -9 $$\n", works, works}, 0755,
         "the command xdg-desktop-menu install was stopped by signal 9"},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts from an empty directory, so a tool of the case before cannot stand in for one
        // that should be missing.
        std::filesystem::remove_all("only");
        std::filesystem::create_directory("only");
        for (int i = 0; i < 3; ++i)
            if (c.files[i])
            {
                std::string file = "only/" + std::string(tools[i]);
                DataDirectory::Write(file, c.files[i]);
                // Sets the mode outright, so the umask has no part in whether a tool can be run.
                chmod(file.c_str(), c.mode);
            }
        // Replaces the path and does not extend it; otherwise tools installed on the machine could
        // be found in place of the missing ones.
        setenv("PATH", (directory.path / "only").string().c_str(), 1);
        DesktopInstallResult result = InstallDesktopIntegration("/usr/games/sablix");
        setenv("PATH", oldPath.c_str(), 1);
        EXPECT_FALSE(result.installed);
        EXPECT_EQ(result.problem, c.problem);
    }
}

namespace
{
// What the real xdg-mime answers for the handler of a MIME type.
std::string DefaultHandler(const char *mimeType)
{
    // Asks through the shell and returns the answer without its line end. If the command cannot be
    // started the result is empty, which matches no expected handler.
    std::string command = std::string("xdg-mime query default ") + mimeType;
    FILE *out = popen(command.c_str(), "r");
    if (!out)
        return "";
    std::string text;
    char chunk[256];
    // A pipe may deliver its text in pieces, so reading goes on until fread returns nothing.
    for (size_t got; (got = fread(chunk, 1, sizeof chunk, out)) > 0;)
        text.append(chunk, got);
    pclose(out);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}
}

// The desktop's own tools, as scripts/install-deps installs them, register the program in a home of the
// test's own and nowhere else.
TEST(DesktopIntegrationWithTheDesktopTools, RegistersTheProgramForTheUser)
{
    // Missing tools fail the test and do not skip it, so a machine without them cannot pass
    // unnoticed.
    const std::string missing = DesktopHome::MissingTools();
    ASSERT_EQ(missing, "") << "the desktop tools are not installed (scripts/install-deps installs xdg-utils)";
    // Read before DesktopHome is made, so it names the home the process started with.
    const char *realHome = std::getenv("HOME");
    const std::vector<std::filesystem::path> elsewhere = {
        std::filesystem::path(realHome ? realHome : "/nonexistent") / ".local/share/applications/sablix-sbx.desktop",
        "/usr/share/applications/sablix-sbx.desktop",
        "/usr/local/share/applications/sablix-sbx.desktop",
        "/usr/share/mime/packages/sablix-save.xml",
        "/usr/share/icons/hicolor/48x48/apps/sablix.png",
    };
    // Remembers what was there beforehand, so a machine with the program already installed passes
    // too: the test asks for no change, not for absence.
    std::vector<bool> before;
    for (const auto &file : elsewhere)
        before.push_back(std::filesystem::exists(file));

    // Made before DesktopHome and therefore removed after it.
    DataDirectory directory;
    DesktopHome desktop;
    DesktopInstallResult result = InstallDesktopIntegration("/usr/games/sab'lix");
    EXPECT_TRUE(result.installed);
    EXPECT_EQ(result.problem, "");

    const std::filesystem::path &data = desktop.dataHome;
    for (const char *entry : {"sablix-sbx.desktop", "sablix-sbx-open.desktop", "sablix-sbx-sbxsave.desktop"})
        EXPECT_TRUE(std::filesystem::exists(data / "applications" / entry)) << entry;
    // The quote in the program's name must come through the real tool with its escape intact, and
    // Path is the directory without the name.
    EXPECT_NE(DataDirectory::Read((data / "applications/sablix-sbx.desktop").string())
                  .find("Exec='/usr/games/sab'\\''lix'\nPath=/usr/games\n"),
              std::string::npos);
    // Position 0 means that the file begins with the declaration; a missing file reads as empty
    // and gives npos, which fails.
    EXPECT_EQ(DataDirectory::Read((data / "mime/packages/sablix-save.xml").string()).find("<?xml"), 0u);
    // The tool builds these places from the size and context in the commands; without a context
    // the icon goes under apps. The names under mimetypes are the ones passed as the last
    // argument.
    for (const char *icon : {"48x48/apps/sablix.png", "32x32/mimetypes/application-vnd.sablix.save.png",
                             "16x16/mimetypes/application-vnd.sablix.save.png"})
        EXPECT_EQ(DataDirectory::Read((data / "icons/hicolor" / icon).string()).substr(0, 4), "\x89PNG") << icon;
    // Asking the tool itself shows that the two default commands took effect for the user, beyond
    // the files being in place.
    EXPECT_EQ(DefaultHandler("application/vnd.sablix.save"), "sablix-sbx-open.desktop");
    EXPECT_EQ(DefaultHandler("x-scheme-handler/sbxsave"), "sablix-sbx-sbxsave.desktop");

    // Compares each place with its state before the installation, so a file that appeared or
    // vanished outside the test's home fails by name.
    for (size_t i = 0; i < elsewhere.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(elsewhere[i]), before[i]) << elsewhere[i];
}
