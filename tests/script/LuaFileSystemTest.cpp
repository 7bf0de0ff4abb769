// The fileSystem and platform tables, in the test's own data directory (the working directory).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "LuaInterfaceFixture.h"
#include "ui/Clipboard.h"

namespace
{
// Drives the scripting tables with short Lua snippets and compares the outcome with the real file
// system, which the C++ side prepares and inspects through std::filesystem, Write and Read. Run is
// expected to give an empty string when the script succeeds and some text when it raises an error;
// Eval gives the values joined by ", ". Paths are mostly relative, so the tests rely on the
// working directory, and the steps within a test build on the files left by the steps before them.
class LuaFileSystemTest : public luatest::GameScreen
{
protected:
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the next script call looks at it. An existing file is truncated first.
    static void Write(const std::string &path, const std::string &bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // A file that cannot be opened also reads as an empty string, so a test that expects an empty
    // file has to check separately that it exists.
    static std::string Read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
}

TEST_F(LuaFileSystemTest, ListAndTest)
{
    std::filesystem::create_directory("d");
    std::filesystem::create_directory("empty");
    Write("d/a.txt", "a");
    Write("d/.hidden", "");
    std::filesystem::create_directory("d/sub");
    std::filesystem::create_symlink("missing-target", "dangling");
    // Directory order is not fixed, hence the sort. Hidden entries are listed, "." and ".." are
    // not, and an empty directory gives an empty table where a file or a missing path gives nil.
    EXPECT_EQ(Run(R"--(
        local names = fs.list("d")
        table.sort(names)
        assert(table.concat(names, " ") == ".hidden a.txt sub", table.concat(names, " "))
        assert(#fs.list("empty") == 0)
        assert(fs.list("d/a.txt") == nil and fs.list("nowhere") == nil)
    )--"), "");
    const struct
    {
        const char *path;
        const char *expected; // exists, isFile, isDirectory
    } cases[] = {
        { "d", "true, false, true" },
        { "d/a.txt", "true, true, false" },
        { "nowhere", "false, false, false" },
        { "dangling", "false, false, false" },
        { "d/a.txt/x", "false, false, false" },
    };
    for (const auto &c : cases)
    {
        // The path becomes a single-quoted Lua literal, which works because no case contains a
        // quote or a backslash.
        const std::string p = std::string("'") + c.path + "'";
        EXPECT_EQ(Eval("fs.exists(" + p + "), fs.isFile(" + p + "), fs.isDirectory(" + p + ")"), c.expected) << c.path;
    }
    // A socket's type field shares bits with both a file's and a directory's: it is neither.
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The relative name fits the small fixed sun_path array however deep the test directory lies.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "sock");
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // In octal the type bits are 0140000 for a socket, 0100000 for a file and 0040000 for a
    // directory. Testing with a plain "and" instead of comparing the whole field would answer true
    // to both questions.
    EXPECT_EQ(Eval("fs.exists('sock'), fs.isFile('sock'), fs.isDirectory('sock')"), "true, false, false");
    close(sock);
    // A path that cannot reach the system unchanged fails; a path that is no text is an argument error.
    EXPECT_EQ(Eval("fs.exists('d\\0x'), fs.list('d\\0x')"), "false, nil");
    EXPECT_NE(Run("fs.exists({})"), "");
    EXPECT_NE(Run("fs.list()"), "");
}

TEST_F(LuaFileSystemTest, MakeRemoveMove)
{
    // The second call fails because the directory is already there, the third because missing
    // parents are not created.
    EXPECT_EQ(Eval("fs.makeDirectory('new'), fs.makeDirectory('new'), fs.makeDirectory('no/such/parent')"), "true, false, false");
    EXPECT_TRUE(std::filesystem::is_directory("new"));
    Write("new/f", "x");
    EXPECT_EQ(Eval("fs.removeDirectory('new'), fs.isFile('new/f')"), "false, true");
    // By the third call "new" is empty, so the refusal is due to its being a directory, not to its
    // contents.
    EXPECT_EQ(Eval("fs.removeFile('new/f'), fs.removeFile('new/f'), fs.removeFile('new')"), "true, false, false");
    EXPECT_EQ(Eval("fs.removeDirectory('new'), fs.exists('new')"), "true, false");

    Write("from", "new contents");
    Write("to", "old");
    EXPECT_EQ(Eval("fs.move('from', 'to'), fs.exists('from')"), "true, false");
    EXPECT_EQ(Read("to"), "new contents");
    // The first move fails because "from" is gone, the second because the target directory is
    // missing; neither may disturb "to".
    EXPECT_EQ(Eval("fs.move('from', 'to'), fs.move('to', 'no/such/dir/to')"), "false, false");
    EXPECT_EQ(Read("to"), "new contents");
    std::filesystem::create_directory("dir");
    EXPECT_EQ(Eval("fs.move('dir', 'moved'), fs.isDirectory('moved')"), "true, true");
}

TEST_F(LuaFileSystemTest, CopyChecksEveryReadAndWrite)
{
    // 7 is odd, so i * 7 runs through all 256 byte values, zero and line ends included, and a copy
    // that treats the data as text would show. The size is 48 blocks of 4096 plus 3392 bytes, so
    // such a buffer ends on a partial read.
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); i++)
        big[i] = char(i * 7);
    Write("big", big);
    Write("empty", "");
    Write("existing", "keep me");
    std::filesystem::create_directory("dir");
    EXPECT_EQ(Eval("fs.copy('big', 'big2')"), "true");
    EXPECT_EQ(Read("big2"), big);
    EXPECT_EQ(Eval("fs.copy('big', 'existing')"), "true");
    EXPECT_EQ(Read("existing"), big);
    EXPECT_EQ(Eval("fs.copy('empty', 'empty2')"), "true");
    // Read alone could not tell an empty copy from a missing one.
    EXPECT_TRUE(std::filesystem::exists("empty2"));
    EXPECT_EQ(Read("empty2"), "");

    Write("existing", "keep me");
    const struct
    {
        const char *call;
        const char *why;
    } failures[] = {
        { "fs.copy('missing', 'existing')", "no source: the destination stays" },
        { "fs.copy('big', 'dir')", "the destination cannot be opened" },
        { "fs.copy('big', 'no/such/dir')", "no such directory" },
        { "fs.copy('dir', 'fromdir')", "a directory opens but cannot be read" },
        { "fs.copy('big', '/dev/full')", "the bytes cannot be written" },
    };
    for (const auto &f : failures)
        EXPECT_EQ(Eval(f.call), "false") << f.why;
    // This holds only if the source is opened before the destination is truncated.
    EXPECT_EQ(Read("existing"), "keep me");
}

TEST_F(LuaFileSystemTest, PlatformConstantsAndExecutable)
{
    EXPECT_EQ(Eval("plat.platform(), plat.build(), plat.releaseType()"), "LIN32, SSE2, R");
    EXPECT_EQ(Eval("plat.exeName()"), std::filesystem::canonical("/proc/self/exe").string());
    // Lua reads \255 as the single byte 0xFF, which is not valid UTF-8, so the text has to pass
    // through as raw bytes.
    EXPECT_EQ(Run("plat.clipboardPaste('some text \\255')"), "");
    EXPECT_EQ(ui::PasteFromClipboard(), ByteString("some text \xFF"));
    EXPECT_EQ(Eval("plat.clipboardCopy() == 'some text \\255'"), "true");
    // Lua's usual conversion of numbers to strings is not applied here, and the refused calls
    // leave the clipboard as it was.
    EXPECT_NE(Run("plat.clipboardPaste(5)"), "");
    EXPECT_NE(Run("plat.clipboardPaste()"), "");
    EXPECT_EQ(ui::PasteFromClipboard(), ByteString("some text \xFF"));
}

// The link reaches the opener as its one argument, without a shell; a text beginning with "-" would be
// read as an option and is refused.
TEST_F(LuaFileSystemTest, OpenLinkRunsTheOpenerWithTheLinkAlone)
{
    std::filesystem::create_directory("bin");
    Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/seen\"; done\n");
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const char *path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string previous = path ? path : "/usr/bin:/bin";
    setenv("PATH", (std::filesystem::current_path() / "bin").string().append(":").append(previous).c_str(), 1);
    // A shell would split this at the semicolon and run touch, leaving a file named "injected".
    EXPECT_EQ(Run("plat.openLink('https://example.org/a b;touch injected')"), "");
    EXPECT_NE(Run("plat.openLink('--help')").find("Invalid link"), std::string::npos);
    EXPECT_NE(Run("plat.openLink('-x')").find("Invalid link"), std::string::npos);
    EXPECT_NE(Run("plat.openLink()"), "");
    // Without the opener the script hears why.
    std::filesystem::create_directory("empty");
    setenv("PATH", (std::filesystem::current_path() / "empty").string().c_str(), 1);
    EXPECT_NE(Run("plat.openLink('https://example.org/')").find("Could not open the link: the command xdg-open could not be run"),
              std::string::npos);
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // empty path.
    setenv("PATH", previous.c_str(), 1);
    EXPECT_EQ(Read("bin/seen"), "https://example.org/a b;touch injected\n");
    EXPECT_FALSE(std::filesystem::exists("injected"));
}
