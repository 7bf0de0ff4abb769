// The client's parts on their own, each on a lock of the test's own, in a data directory of the test's
// own: what the facade takes from one part for another (the user the preferences restore, the author a
// stamp names) goes in and out of their own calls.
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "client/ClientLocalFiles.h"
#include "client/ClientPreferences.h"
#include "client/ClientSession.h"
#include "save/GameSave.h"
#include "save/SaveFile.h"
#include "support/core/DataDirectory.h"

namespace
{
class ClientParts : public ::testing::Test
{
protected:
    DataDirectory directory;
    std::recursive_mutex lock;
};
}

TEST_F(ClientParts, PreferencesKeepTheUserTheyAreGivenAndGiveItBackOnTheNextRead)
{
    User user(42, "sandy");
    user.SessionID = "session";
    user.SessionKey = "key";
    user.Elevation = ElevationModerator;
    {
        ClientPreferences preferences(lock);
        EXPECT_EQ(preferences.Read().ID, 0);
        EXPECT_TRUE(preferences.IsFirstRun());
        preferences.Set("Scale", 2);
        ASSERT_TRUE(preferences.Write(user));
    }
    ClientPreferences preferences(lock);
    User restored = preferences.Read();
    EXPECT_FALSE(preferences.IsFirstRun());
    EXPECT_EQ(restored.ID, 42);
    EXPECT_EQ(restored.Username, "sandy");
    EXPECT_EQ(restored.SessionID, "session");
    EXPECT_EQ(restored.SessionKey, "key");
    EXPECT_EQ(restored.Elevation, ElevationModerator);
    EXPECT_EQ(preferences.GetInteger("Scale", 1), 2);

    // Nobody logged in: the record goes, the rest stays.
    ASSERT_TRUE(preferences.Write(User()));
    ClientPreferences again(lock);
    EXPECT_EQ(again.Read().ID, 0);
    EXPECT_EQ(again.GetInteger("Scale", 1), 2);
}

TEST_F(ClientParts, AStampNamesTheAuthorItIsGivenAndAnotherReaderOfTheIndexFindsIt)
{
    ClientLocalFiles files(lock);
    GameSave save(4, 4);
    ByteString id = files.AddStamp(save, "sandy");
    ASSERT_EQ(id.size(), 10u);
    EXPECT_EQ(save.authors["username"], "sandy");
    std::unique_ptr<SaveFile> stamp(files.GetStamp(id));
    ASSERT_NE(stamp->GetGameSave(), nullptr);
    EXPECT_EQ(stamp->GetGameSave()->authors["username"], "sandy");

    ClientLocalFiles reader(lock);
    reader.ReadStampIndex();
    EXPECT_EQ(reader.GetStamps(0, 10), std::vector<ByteString>{id});
}

TEST_F(ClientParts, ASessionWithNobodyLoggedInRefusesEveryCallThatNeedsAUserWithoutSendingIt)
{
    // No HTTP layer is up: a call that sent anything would fail with another text.
    ClientSession session(lock, nullptr);
    struct Case
    {
        const char *name;
        std::function<bool()> call; // true when the call failed
    };
    const std::vector<Case> cases{
        {"vote", [&] { return session.Vote(5, 1) == CallFailed; }},
        {"favourite", [&] { return session.FavouriteSave(5, true) == CallFailed; }},
        {"delete", [&] { return session.DeleteSave(5) == CallFailed; }},
        {"unpublish", [&] { return session.UnpublishSave(5) == CallFailed; }},
        {"publish", [&] { return session.PublishSave(5) == CallFailed; }},
        {"report", [&] { return session.ReportSave(5, String("why")) == CallFailed; }},
        {"comment", [&] { return session.AddComment(5, String("hello")) == CallFailed; }},
        {"add a tag", [&] { return session.AddTag(5, "sand") == nullptr; }},
        {"remove a tag", [&] { return session.RemoveTag(5, "sand") == nullptr; }},
    };
    for (const Case &c : cases)
    {
        session.SetLastError(String("left over"));
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_EQ(session.GetLastError(), String("Not authenticated")) << c.name;
    }
    session.SetUser(User(7, "sandy"));
    EXPECT_EQ(session.GetUser().ID, 7);
    EXPECT_EQ(session.GetUser().Username, "sandy");
}
