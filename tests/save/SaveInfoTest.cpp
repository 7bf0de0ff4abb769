// The online save record: constructors, tag order, copies and ownership of the parsed save.
#include <gtest/gtest.h>
#include "save/GameSave.h"
#include "save/SaveInfo.h"

TEST(SaveInfo, TagsAreKeptInByteOrder)
{
    SaveInfo info(1, 2, 3, 4, 5, "user", "name");
    info.SetTags({ "water", "Fire", "fire", "fir" });
    // Capital F (0x46) sorts before small f (0x66), and "fir" before "fire" because a prefix comes
    // first.
    EXPECT_EQ(info.GetTags(), (std::vector<ByteString>{ "Fire", "fir", "fire", "water" }));
    // Bytes compare unsigned; equal tags both stay.
    info.SetTags({ "\xc3\xa9t\xc3\xa9", "zebra", "b", "b" });
    // The first byte of the accented tag is 0xc3. Unsigned that is 195, after 'z' at 122; as a
    // signed char it would be -61 and the tag would come first.
    EXPECT_EQ(info.GetTags(), (std::vector<ByteString>{ "b", "b", "zebra", "\xc3\xa9t\xc3\xa9" }));

    SaveInfo full(1, 2, 3, 4, 5, 1, "user", "name", "text", true, { "z", "a" });
    // Tags given to the long constructor are sorted just as those given to SetTags.
    EXPECT_EQ(full.GetTags(), (std::vector<ByteString>{ "a", "z" }));
}

TEST(SaveInfo, ShortFormStartsEmpty)
{
    // The five numbers all differ, so two arguments stored in each other's place would be noticed.
    SaveInfo info(10, 20, 30, 40, 50, "user", "title");
    EXPECT_EQ(info.GetID(), 10);
    EXPECT_EQ(info.dateCreated, 20);
    EXPECT_EQ(info.date, 30);
    EXPECT_EQ(info.GetScoreUp(), 40);
    EXPECT_EQ(info.GetScoreDown(), 50);
    EXPECT_EQ(info.GetScoreMine(), 0);
    EXPECT_EQ(info.GetUsername(), ByteString("user"));
    EXPECT_EQ(info.GetName(), String("title"));
    EXPECT_TRUE(info.GetDescription().empty());
    EXPECT_TRUE(info.GetTags().empty());
    EXPECT_FALSE(info.GetPublished());
    EXPECT_FALSE(info.favourite);
    EXPECT_EQ(info.comments + info.views + info.GetVersion(), 0);
    EXPECT_EQ(info.GetGameSave(), nullptr);
}

TEST(SaveInfo, ACopyIsNoFavouriteAndOwnsItsSave)
{
    SaveInfo info(10, 20, 30, 40, 50, 1, "user", "title", "description", true, { "b", "a" });
    // Every field set here differs from its starting value, so one that the copy forgets is caught
    // below. The favourite mark is the exception: it must be dropped.
    info.favourite = true;
    info.comments = 6;
    info.views = 7;
    info.SetVersion(8);
    auto save = std::make_unique<GameSave>(3, 3);
    save->wallMap[2][2] = 8;
    info.SetGameSave(std::move(save));

    SaveInfo copy(info);
    EXPECT_FALSE(copy.favourite);
    EXPECT_EQ(copy.GetID(), 10);
    EXPECT_EQ(copy.dateCreated, 20);
    EXPECT_EQ(copy.date, 30);
    EXPECT_EQ(copy.GetScoreMine(), 1);
    EXPECT_EQ(copy.comments, 6);
    EXPECT_EQ(copy.views, 7);
    EXPECT_EQ(copy.GetVersion(), 8);
    EXPECT_EQ(copy.GetDescription(), String("description"));
    EXPECT_TRUE(copy.GetPublished());
    EXPECT_EQ(copy.GetTags(), info.GetTags());
    // Asserted, not just expected, because the lines below dereference the pointer.
    ASSERT_NE(copy.GetGameSave(), nullptr);
    EXPECT_NE(copy.GetGameSave(), info.GetGameSave());
    // Clearing a wall in the copy must not reach the original, which still has to read 8.
    copy.GetGameSave()->wallMap[2][2] = 0;
    EXPECT_EQ(info.GetGameSave()->wallMap[2][2], 8);

    // Replacing the save releases the one held before (the sanitizer build finds a leak).
    info.SetGameSave(std::make_unique<GameSave>(1, 1));
    EXPECT_EQ(info.GetGameSave()->blockWidth, 1);
}
