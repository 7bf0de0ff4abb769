#include "core/Platform.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
namespace fs = std::filesystem;
using updatetest::ReadAll;
using updatetest::WriteAll;

class ReplaceExecutableTest : public ::testing::Test
{
protected:
    fs::path folder = updatetest::MakeTemporaryFolder("sablix-install");
    fs::path exe = folder / "sablix";

    void SetUp() override { WriteAll(exe, "old program"); }
    void TearDown() override { fs::remove_all(folder); }

    // Every entry of the folder but the executable.
    std::vector<std::string> Others() const
    {
        // Entries come back as folder / name, the same form as exe, so comparing paths as text is
        // enough.
        std::vector<std::string> names;
        for (auto &entry : fs::directory_iterator(folder))
            if (entry.path() != exe)
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ReplaceExecutableTest, WritesTheProgramExecutableInPlaceAndLeavesNothingBeside)
{
    // The length is given because the literal alone would end at the zero byte: 3 + 1 + 7 = 11
    // bytes must arrive.
    const std::string program = std::string("new\0program", 11);
    ASSERT_TRUE(Platform::ReplaceExecutable(exe.string(), program.data(), program.size()));
    EXPECT_EQ(ReadAll(exe), program);
    struct stat info;
    ASSERT_EQ(stat(exe.c_str(), &info), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, so the mode must be
    // exactly 0755.
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_TRUE(Others().empty());
}

TEST_F(ReplaceExecutableTest, APlantedLinkAtTheOldFixedNameIsNeitherFollowedNorRemoved)
{
    const fs::path victim = folder / "victim";
    WriteAll(victim, "precious");
    fs::create_symlink(victim, folder / "sablix-update");
    ASSERT_TRUE(Platform::ReplaceExecutable(exe.string(), "new", 3));
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_EQ(ReadAll(exe), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "sablix-update"));
}

TEST_F(ReplaceExecutableTest, FailuresLeaveTheExecutableAndNoPartialFile)
{
    const fs::path occupied = folder / "occupied";
    // The inner folder makes "occupied" non-empty, so no rename can put a file in its place.
    fs::create_directories(occupied / "inside");
    struct Case
    {
        const char *name;
        std::string path;
    };
    // Cut at its zero byte, the last path would name the real executable; the check for "old
    // program" below would notice that.
    const Case cases[] = {
        {"empty path", ""},
        {"missing folder", (folder / "gone" / "sablix").string()},
        // The fresh file's name is the executable's plus 14 characters, beyond what a name may hold.
        {"name too long for the fresh file", (folder / std::string(245, 'n')).string()},
        {"a folder where the executable should go", occupied.string()},
        {"zero byte in the path", exe.string() + std::string("\0x", 2)},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Platform::ReplaceExecutable(c.path, "new", 3));
        EXPECT_EQ(ReadAll(exe), "old program");
        EXPECT_EQ(Others(), std::vector<std::string>{"occupied"});
        EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    }
}
}
