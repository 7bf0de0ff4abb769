// The desktop integration against stand-ins for the desktop's tools, first on the search path, that
// record their arguments and copy the files they are given.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "support/core/DataDirectory.h"
#include "client/DesktopIcons.h"
#include "client/DesktopIntegration.h"

namespace
{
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
    void SetUp() override
    {
        log = (directory.path / "log").string();
        std::filesystem::create_directories(log + "/files");
        std::filesystem::create_directory("bin");
        std::string script = standIn;
        script.replace(script.find("LOGDIR"), 6, "'" + log + "'");
        for (const char *name : {"xdg-desktop-menu", "xdg-mime", "xdg-icon-resource"})
        {
            std::string path = "bin/" + std::string(name);
            DataDirectory::Write(path, script);
            chmod(path.c_str(), 0755);
        }
        oldPath = std::getenv("PATH");
        std::string path = (directory.path / "bin").string() + ":" + oldPath;
        setenv("PATH", path.c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    std::string File(const std::string &name) { return DataDirectory::Read(log + "/files/" + name); }

    DataDirectory directory;
    std::string log;
    std::string oldPath;
};
}

TEST_F(DesktopIntegration, TheTenCommandsRunInOrderOnTheExactFilesInAPrivateDirectory)
{
    EXPECT_TRUE(InstallDesktopIntegration("/opt/a'b/100%/prog"));
    EXPECT_EQ(Lines(DataDirectory::Read(log + "/commands")), commands);

    const std::string exec = "Exec='/opt/a'\\''b/100%%/prog'";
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
    EXPECT_EQ(File("sablix.png"), std::string(reinterpret_cast<const char *>(DesktopIcons::programIcon48),
                                              DesktopIcons::programIcon48Size));
    // Each icon is an RGBA PNG of its size: width and height, then bit depth 8 and colour type 6.
    for (auto [name, side] : {std::pair{"sablix.png", 48}, {"sablix-save-32.png", 32}, {"sablix-save-16.png", 16}})
    {
        std::string png = File(name);
        ASSERT_GE(png.size(), 26u) << name;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(png.substr(16, 10), std::string("\0\0\0", 3) + char(side) + std::string("\0\0\0", 3) + char(side) +
                                          "\x08\x06");
    }

    // One private directory, the owner's alone, gone afterwards.
    std::vector<std::string> dirs = Lines(DataDirectory::Read(log + "/dirs"));
    ASSERT_FALSE(dirs.empty());
    for (const std::string &dir : dirs)
        EXPECT_EQ(dir, dirs[0]);
    EXPECT_EQ(dirs[0].rfind("/tmp/sablix-desktop-", 0), 0u);
    for (const std::string &mode : Lines(DataDirectory::Read(log + "/modes")))
        EXPECT_EQ(mode, "700");
    EXPECT_FALSE(std::filesystem::exists(dirs[0]));
    // Nothing lands in the working directory.
    EXPECT_FALSE(std::filesystem::exists("sablix.png"));
    EXPECT_FALSE(std::filesystem::exists("sablix-sbx.desktop"));
}

TEST_F(DesktopIntegration, SucceedsOnlyWhenEveryCommandDoes)
{
    const struct
    {
        const char *fail;
        bool result;
    } cases[] = {
        {"", true},
        {"all\n", false},
        {"xdg-icon-resource forceupdate\n", false},
        // Only the last one succeeding is still a failed installation.
        {"xdg-desktop-menu install <dir>/sablix-sbx-sbxsave.desktop\nxdg-mime install <dir>/sablix-save.xml\n"
         "xdg-desktop-menu install <dir>/sablix-sbx-open.desktop\nxdg-desktop-menu install <dir>/sablix-sbx.desktop\n"
         "xdg-icon-resource install --noupdate --context mimetypes --size 32 <dir>/sablix-save-32.png "
         "application-vnd.sablix.save\n"
         "xdg-icon-resource install --noupdate --context mimetypes --size 16 <dir>/sablix-save-16.png "
         "application-vnd.sablix.save\n"
         "xdg-icon-resource install --noupdate --novendor --size 48 <dir>/sablix.png\nxdg-icon-resource forceupdate\n"
         "xdg-mime default sablix-sbx-open.desktop application/vnd.sablix.save\n",
         false},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.fail);
        DataDirectory::Write(log + "/fail", c.fail);
        std::filesystem::remove(log + "/commands");
        EXPECT_EQ(InstallDesktopIntegration("/usr/games/sablix"), c.result);
        EXPECT_EQ(Lines(DataDirectory::Read(log + "/commands")), commands); // all ten run regardless
    }
}

TEST_F(DesktopIntegration, RefusesPathsWithControlCharactersAndMissingTools)
{
    for (const char *path : {"/opt/x\nExec=evil/prog", "/opt/tab\there", "/opt/del\x7f", ""})
    {
        EXPECT_FALSE(InstallDesktopIntegration(path));
        EXPECT_FALSE(std::filesystem::exists(log + "/commands"));
    }
    // Without the path and with it: a program in the working directory has an empty Path value.
    EXPECT_TRUE(InstallDesktopIntegration("prog"));
    EXPECT_NE(File("sablix-sbx.desktop").find("Exec='prog'\nPath=\n"), std::string::npos);

    setenv("PATH", "/nonexistent", 1);
    EXPECT_FALSE(InstallDesktopIntegration("/usr/games/sablix"));
}
