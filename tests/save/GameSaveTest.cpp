// GameSave as a record: construction, copies, lazy expansion, the format dispatch and the element-id tests.
#include <gtest/gtest.h>
#include "SaveTestSupport.h"

using namespace savetest;

namespace
{
// The file holds one particle, one wall, one sign, one stickman entry and one palette entry, so a
// test can tell by counting which of them a collapse drops and whether a second parse doubles any.
std::vector<char> SmallSaveFile()
{
    // Everything set below has to fit 3 by 2 cells of 4 pixels, that is 12 by 8 pixels: the
    // particle at (5, 6) does, and wallMap[1][2], row first, is the last cell.
    GameSave save(3, 2);
    save.particleCount = 1;
    save.particles[0].type = 2;
    save.particles[0].x = 5;
    save.particles[0].y = 6;
    save.particles[0].temp = 300.0f;
    save.wallMap[1][2] = 8;
    save.signs.emplace_back("hello", 1, 2, 1);
    save.stkm.fanFigh = { 4 };
    save.palette.push_back({ "DEFAULT_PT_WATR", 2 });
    return save.WriteCurrentFormat();
}
}

TEST(GameSave, EmptySaveIsExpandedWithResetSettings)
{
    GameSave save(7, 5);
    EXPECT_TRUE(save.expanded);
    EXPECT_FALSE(save.NeedsExpand());
    EXPECT_FALSE(save.keepsSourceBytes);
    EXPECT_EQ(save.blockWidth, 7);
    EXPECT_EQ(save.blockHeight, 5);
    EXPECT_EQ(save.particleCount, 0);
    // The particle list has its full size from the start and particleCount says how many entries
    // are in use. That is why tests may raise the count and write particles[0] without resizing.
    EXPECT_EQ(save.particles.size(), size_t(GameSave::MaxParticles));
    EXPECT_EQ(save.pmapbits, 8);
    EXPECT_TRUE(save.authors.isNull());
    for (const GameSaveGrid<float> *grid : { &save.fanVelocityX, &save.fanVelocityY, &save.pressureMap,
             &save.velocityXMap, &save.velocityYMap, &save.ambientHeatMap })
    {
        ASSERT_TRUE(grid->Allocated());
        EXPECT_EQ(grid->Width(), 7);
        EXPECT_EQ(grid->Height(), 5);
        // Grids are indexed row first, so [4][6] is the last cell of a save 7 wide and 5 high.
        EXPECT_EQ((*grid)[4][6], 0.0f);
    }
    EXPECT_EQ(save.wallMap[4][6], 0);
    // Freeing the parsed data of a save that keeps no bytes would lose it: nothing happens.
    save.FreeExpandedData();
    EXPECT_TRUE(save.expanded);
    EXPECT_TRUE(save.pressureMap.Allocated());
}

TEST(GameSave, CopyIsDeepAndClearsTheNewerVersionFlag)
{
    GameSave original(4, 4);
    original.fromNewerVersion = true;
    original.particleCount = 1;
    original.particles[0].type = 5;
    original.pressureMap[2][3] = 1.5f;
    original.authors["username"] = "someone";
    GameSave copy(original);
    EXPECT_FALSE(copy.fromNewerVersion);
    EXPECT_EQ(copy.particles[0].type, 5);
    EXPECT_EQ(copy.pressureMap[2][3], 1.5f);
    EXPECT_EQ(copy.authors["username"].asString(), "someone");
    // Equal values alone would not prove a deep copy. Writing to the copy and then reading the
    // original shows that the two share neither grid nor particle storage.
    copy.pressureMap[2][3] = 7.0f;
    copy.particles[0].type = 6;
    EXPECT_EQ(original.pressureMap[2][3], 1.5f);
    EXPECT_EQ(original.particles[0].type, 5);
}

TEST(GameSave, ByteListConstructorsCollapseAndExpandParsesOnce)
{
    std::vector<char> file = SmallSaveFile();
    std::vector<unsigned char> unsignedFile(file.begin(), file.end());
    // The elements of a braced list are const, so the loop variable is a copy of each. The checks
    // below therefore also cover copying a collapsed save.
    for (GameSave save : { GameSave(file), GameSave(unsignedFile) })
    {
        EXPECT_TRUE(save.NeedsExpand());
        EXPECT_TRUE(save.keepsSourceBytes);
        // The size in cells is known without expanding, while grids, particles and signs are still
        // empty.
        EXPECT_EQ(save.blockWidth, 3);
        EXPECT_FALSE(save.pressureMap.Allocated());
        EXPECT_TRUE(save.particles.empty());
        EXPECT_TRUE(save.signs.empty());
        // The palette and the stickman lists survive the collapse.
        ASSERT_EQ(save.palette.size(), 1u);
        EXPECT_EQ(save.stkm.fanFigh, std::vector<int>{ 4 });

        save.Expand();
        // A second call on an expanded save has to leave the content as it is: still one particle
        // and one sign.
        save.Expand();
        EXPECT_FALSE(save.NeedsExpand());
        EXPECT_EQ(save.particleCount, 1);
        EXPECT_EQ(save.particles[0].type, 2);
        EXPECT_EQ(save.wallMap[1][2], 8);
        ASSERT_EQ(save.signs.size(), 1u);
        // Expanding again rebuilds the lists instead of appending to them.
        EXPECT_EQ(save.stkm.fanFigh, std::vector<int>{ 4 });
        EXPECT_EQ(save.palette.size(), 1u);

        // This save keeps its source bytes, so here the call does take effect, and the next Expand
        // has to rebuild the same content from them.
        save.FreeExpandedData();
        EXPECT_TRUE(save.NeedsExpand());
        save.Expand();
        EXPECT_EQ(save.signs.size(), 1u);
        EXPECT_EQ(save.stkm.fanFigh, std::vector<int>{ 4 });
    }
}

TEST(GameSave, PointerConstructorStaysExpandedAndCollapsedCopyExpandsFromCopiedBytes)
{
    std::vector<char> file = SmallSaveFile();
    GameSave expanded(file.data(), file.size());
    EXPECT_FALSE(expanded.NeedsExpand());
    EXPECT_EQ(expanded.particles[0].type, 2);

    GameSave collapsed(file);
    GameSave copy(collapsed);
    EXPECT_TRUE(copy.NeedsExpand());
    EXPECT_TRUE(copy.keepsSourceBytes);
    EXPECT_TRUE(copy.particles.empty());
    EXPECT_EQ(copy.sourceBytes, collapsed.sourceBytes);
    copy.Expand();
    EXPECT_EQ(copy.particles[0].type, 2);
    // Expanding the copy must not expand the save it was taken from.
    EXPECT_TRUE(collapsed.NeedsExpand());
}

TEST(GameSave, DispatchOnMagic)
{
    struct Case
    {
        std::vector<char> bytes;
        int code;
        const char *message;
    };
    // Fills up with zero bytes to the given size. The sizes 15 and 16 used below lie on either
    // side of the shortest input whose magic is looked at: with 15 bytes even "ZRF1" counts as no
    // data.
    auto padded = [](std::string start, size_t size) {
        std::vector<char> bytes(start.begin(), start.end());
        bytes.resize(size, 0);
        return bytes;
    };
    const Case cases[] = {
        { padded("", 0), 1, "No data" },
        { padded("ZRF1", 15), 1, "No data" },
        { padded("ZRF2", 16), 2, "Save format from newer version" },
        { padded("ABCD", 16), 1, "Invalid save format" },
        // The legacy formats go to their own reader, which checks the cell size.
        { padded("XQd", 16), 3, "Save too large" },
        { padded("duV", 16), 3, "Save too large" },
    };
    for (const Case &c : cases)
    {
        Failure failure = ReadFailure(c.bytes);
        EXPECT_EQ(failure.code, c.code) << c.message;
        EXPECT_EQ(failure.message, c.message);
    }
    testing::internal::CaptureStderr();
    ReadFailure(padded("ABCD", 16));
    // The input starts with "ABCD", but the log shows just the first three characters.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Got Magic number 'ABC'"), std::string::npos);
}

TEST(GameSave, ExceptionsCarryCodeAndUtf8Message)
{
    ParseException parse(3, String(U"Save too large \u00e9"));
    EXPECT_EQ(parse.result, 3);
    // The single code point U+00E9 has to come out of what() as the two UTF-8 bytes C3 A9.
    EXPECT_STREQ(parse.what(), "Save too large \xc3\xa9");
    BuildException build("Error building bson data");
    EXPECT_STREQ(build.what(), "Error building bson data");
}

TEST(GameSave, ElementIdTests)
{
    // The value must be an element id from 0 to 511, whatever the type: 512 and -1 are refused for
    // type 99, which accepts 511. Zero counts as an id too.
    EXPECT_TRUE(CtypeHoldsElement(99, 511));
    EXPECT_FALSE(CtypeHoldsElement(99, 512));
    EXPECT_FALSE(CtypeHoldsElement(99, -1));
    EXPECT_TRUE(CtypeHoldsElement(9, 0));
    EXPECT_FALSE(CtypeHoldsElement(10, 5));
    for (int type : { 6, 9, 15, 55, 74, 83, 85, 93, 99, 128, 153, 158, 161, 162, 167, 168, 178, 186 })
        EXPECT_TRUE(CtypeHoldsElement(type, 1)) << type;
    // The loop above shows that the 18 listed types hold an element. Counting over all 512 ids
    // shows that no other type does, so a type added to the function needs both the list and this
    // number changed.
    int holding = 0;
    for (int type = 0; type < 512; type++)
        holding += CtypeHoldsElement(type, 1);
    EXPECT_EQ(holding, 18);

    EXPECT_TRUE(TmpHoldsElement(83));
    EXPECT_FALSE(TmpHoldsElement(84));

    EXPECT_TRUE(Tmp2HoldsElement(175, 300));
    EXPECT_TRUE(Tmp2HoldsElement(174, 511));
    EXPECT_FALSE(Tmp2HoldsElement(176, 512));
    EXPECT_FALSE(Tmp2HoldsElement(176, -3));
    // The value 3 is a valid id, so it is the type that is refused here; in the two lines above it
    // is the value that is out of range.
    EXPECT_FALSE(Tmp2HoldsElement(177, 3));
}

TEST(GameSave, SerialiseWrappersReportBuildFailures)
{
    GameSave save(2, 2);
    // A palette identifier with a zero byte cannot be a BSON key.
    save.particleCount = 1;
    save.particles[0].type = 1;
    // The explicit length of 7 is needed: built from the literal alone, the string would end at
    // the zero byte and become the valid key "BAD".
    save.palette.push_back({ ByteString("BAD\0KEY", 7), 1 });
    EXPECT_THROW(save.WriteCurrentFormat(), BuildException);
    testing::internal::CaptureStdout();
    // Starts at 1 so that the 0 expected below can only come from the failing call.
    unsigned int length = 1;
    char *buffer = save.SerialiseToBuffer(length);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0u);
    // Serialise reports the same failure as an empty list, where WriteCurrentFormat throws and
    // SerialiseToBuffer returns null.
    EXPECT_TRUE(save.Serialise().empty());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("BSON error when parsing save: "), std::string::npos);

    GameSave good(2, 2);
    char *bytes = good.SerialiseToBuffer(length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<char>(bytes, bytes + length), good.Serialise());
    // The caller owns the returned array and must release it with delete[], after the last use of
    // its bytes.
    delete[] bytes;
}
