// The calls that change a save (upload, vote, favourite, delete, unpublish, publish, report, tags) and the
// comment post, against the fixture server: the exact request of each and its result for each answer.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "OnlineTestSupport.h"
#include "save/GameSave.h"
#include "save/SaveInfo.h"

using namespace onlinetest;

namespace
{
using P = std::pair<std::string, std::string>;

// Sends the calls that change a save, and the comment post, to the fixture server and checks the
// request, the returned status and the last error. Calls() is a table of calls with their expected
// requests, which three tests walk through: with good answers, with bad answers and with nobody
// logged in. The other tests look closely at refused characters, uploads and tag lists. LogIn has
// to come first wherever a request should go out. Upload builds a save with ID 77 and a small game
// save inside, because a save without one is refused before sending.
std::unique_ptr<SaveInfo> Upload(const String &name, bool published)
{
    auto save = std::make_unique<SaveInfo>(77, 0, 0, 0, 0, 0, "sandy", name, String("A description"), published,
                                           std::vector<ByteString>{});
    save->SetGameSave(std::make_unique<GameSave>(4, 4));
    return save;
}

// One row of the table: how to make the call and what the server should then have received. The
// call takes the client as an argument, so the table can be built without a test fixture.
struct Call
{
    std::string name;
    std::function<CallStatus(Client &)> run;
    std::string method;
    std::string target;   // after the API host
    std::vector<P> parts; // of a post
    bool json;            // the reply mode: a Status-0 answer fails with the service's text
};

std::vector<Call> Calls()
{
    // The tag calls return a list or null, which is turned into a status here so that they fit the
    // same table.
    auto tags = [](std::unique_ptr<std::vector<ByteString>> list) { return list ? CallOk : CallFailed; };
    // A vote of 0 counts as Down, just like -1. The key in the addresses is the SessionKey set by
    // LogIn; votes, comments and uploads go without it. The tag is escaped, so its & cannot start
    // a new parameter. Publish posts a single zero byte, built with a count because a plain
    // literal would end at the zero and give an empty value.
    return {
        {"vote up", [](Client &c) { return c.Vote(5, 1); }, "POST", "/Vote.api", {{"ID", "5"}, {"Action", "Up"}},
         false},
        {"vote 0", [](Client &c) { return c.Vote(5, 0); }, "POST", "/Vote.api", {{"ID", "5"}, {"Action", "Down"}},
         false},
        {"vote -1", [](Client &c) { return c.Vote(5, -1); }, "POST", "/Vote.api", {{"ID", "5"}, {"Action", "Down"}},
         false},
        {"favourite", [](Client &c) { return c.FavouriteSave(5, true); }, "GET",
         "/Browse/Favourite.json?ID=5&Key=key-9", {}, true},
        {"unfavourite", [](Client &c) { return c.FavouriteSave(5, false); }, "GET",
         "/Browse/Favourite.json?ID=5&Key=key-9&Mode=Remove", {}, true},
        {"delete", [](Client &c) { return c.DeleteSave(5); }, "GET", "/Browse/Delete.json?ID=5&Mode=Delete&Key=key-9",
         {}, true},
        {"unpublish", [](Client &c) { return c.UnpublishSave(5); }, "GET",
         "/Browse/Delete.json?ID=5&Mode=Unpublish&Key=key-9", {}, true},
        {"publish", [](Client &c) { return c.PublishSave(5); }, "POST", "/Browse/View.json?ID=5&Key=key-9",
         {{"ActionPublish", std::string(1, '\0')}}, true},
        {"report", [](Client &c) { return c.ReportSave(5, String(U"Stolen\nfrom \u00e9")); }, "POST",
         "/Browse/Report.json?ID=5&Key=key-9", {{"Reason", "Stolen\nfrom \xc3\xa9"}}, true},
        {"comment", [](Client &c) { return c.AddComment(5, String(U"Nice \u00e9")); }, "POST",
         "/Browse/Comments.json?ID=5", {{"Comment", "Nice \xc3\xa9"}}, true},
        {"add tag", [tags](Client &c) { return tags(c.AddTag(5, "a&b c")); }, "GET",
         "/Browse/EditTag.json?Op=add&ID=5&Tag=a%26b%20c&Key=key-9", {}, true},
        {"remove tag", [tags](Client &c) { return tags(c.RemoveTag(5, "sand")); }, "GET",
         "/Browse/EditTag.json?Op=delete&ID=5&Tag=sand&Key=key-9", {}, true},
        {"upload", [](Client &c) { return c.UploadSave(*Upload(String("n"), true)); }, "POST", "/Save.api", {},
         false},
    };
}
}

TEST_F(Online, EachSaveCallSendsItsRequestAuthenticated)
{
    LogIn();
    for (const Call &call : Calls())
    {
        SCOPED_TRACE(call.name);
        // A successful call must clear this text, otherwise a caller would report an old error.
        client.SetLastError("left over");
        EXPECT_EQ(call.run(client), CallOk) << LastError();
        EXPECT_EQ(LastError(), "");
        Sent sent = Take();
        EXPECT_EQ(sent.method + " " + sent.target, call.method + " " + Api + call.target);
        EXPECT_EQ(sent.Header("X-Auth-User-Id"), "42");
        EXPECT_EQ(sent.Header("X-Auth-Session-Key"), "sid-9");
        // An empty list means there is nothing to compare: the GET calls have no parts, and those
        // of the upload are checked in a test of their own.
        if (!call.parts.empty())
        {
            EXPECT_EQ(sent.Parts(), call.parts);
        }
    }
}

TEST_F(Online, EachSaveCallFailsWithTheTextOfEachBadAnswer)
{
    LogIn();
    // These three answers give the same text in both reply modes, so one expected string serves
    // the whole table.
    for (std::string mode : {"status0", "status500", "empty"})
    {
        Mode(mode);
        for (const Call &call : Calls())
        {
            SCOPED_TRACE(call.name + " " + mode);
            EXPECT_EQ(call.run(client), CallFailed);
            std::string expected = mode == "status500" ? "HTTP Error 500: Internal Server Error"
                                   : mode == "empty"   ? "HTTP Error 603: Malformed Response"
                                                       : "Fixture refused";
            EXPECT_EQ(LastError(), expected);
        }
    }
    Mode("badjson");
    for (const Call &call : Calls())
    {
        SCOPED_TRACE(call.name + " badjson");
        EXPECT_EQ(call.run(client), CallFailed);
        // A plain reply that is not "OK" is the error text itself.
        EXPECT_EQ(LastError().substr(0, 10), call.json ? "Could not " : "{not json");
    }
}

TEST_F(Online, NothingIsSentWhileNobodyIsLoggedIn)
{
    for (const Call &call : Calls())
    {
        SCOPED_TRACE(call.name);
        EXPECT_EQ(call.run(client), CallFailed);
        // The login is checked before the arguments are used, so the text is the same for each
        // row, including the upload with its valid save.
        EXPECT_EQ(LastError(), "Not authenticated");
    }
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Online, ControlBytesAreRefusedBeforeSending)
{
    LogIn();
    EXPECT_EQ(client.AddComment(5, String(U"bell\a")), CallFailed);
    EXPECT_EQ(LastError(), "Invalid character in request");
    // The zero is added as a separate character, because a literal would end there. A line break
    // in a report is allowed, as the table shows, but a zero is not.
    EXPECT_EQ(client.ReportSave(5, String(U"nul") + char32_t(0) + String(U"x")), CallFailed);
    // The explicit length 3 keeps the bytes after the zero. A tag call reports the refusal as
    // null, since it has no status to return.
    EXPECT_EQ(client.AddTag(5, ByteString("a\0b", 3)), nullptr);
    // A save name is held to a stricter rule than a report or comment text: here even the line
    // break is refused.
    EXPECT_EQ(client.UploadSave(*Upload(String(U"two\nlines"), false)), CallFailed);
    EXPECT_EQ(LastError(), "Invalid character in request");
    // A session key that would change the query it is put into.
    User user = client.GetAuthUser();
    // The key is not escaped like a tag but refused. Put in as it stands, it would add a Mode
    // parameter and could turn one action into another.
    user.SessionKey = "k&Mode=Delete";
    client.SetAuthUser(user);
    EXPECT_EQ(client.FavouriteSave(5, true), CallFailed);
    EXPECT_EQ(LastError(), "Invalid character in request");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Online, UploadSendsFourPartsAndTakesTheNewID)
{
    LogIn();
    auto save = Upload(String(U"Caf\u00e9 \u2603"), false);
    ASSERT_EQ(client.UploadSave(*save), CallOk) << LastError();
    // The upload writes the server's number into the save it was given, replacing 77.
    EXPECT_EQ(save->GetID(), 1234);
    std::vector<P> parts = Take().Parts();
    // The assertion guards the fixed indexes below. The order of the four parts is checked too.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], P("Name", "Caf\xc3\xa9 \xe2\x98\x83"));
    EXPECT_EQ(parts[1], P("Description", "A description"));
    EXPECT_EQ(parts[2].first, "Data:save.bin");
    EXPECT_EQ(parts[2].second, std::string(save->GetGameSave()->Serialise().data(),
                                           save->GetGameSave()->Serialise().size()));
    EXPECT_EQ(parts[3], P("Publish", "Private"));
    // The temporary save lives until the end of this full expression, so the reference stays valid
    // during the call.
    ASSERT_EQ(client.UploadSave(*Upload(String("n"), true)), CallOk);
    EXPECT_EQ(Take().Parts()[3], P("Publish", "Public"));

    struct Case
    {
        std::string reply;
        CallStatus status;
        int id;
        std::string error;
    };
    // After "OK" exactly one character is skipped, whatever it is, and the rest must be a number
    // in full. "OK:-5" therefore gives -5, while "OK  12" leaves " 12" and fails. Zero reads as a
    // number but is refused as an ID.
    const std::vector<Case> cases{{"OK 1234", CallOk, 1234, ""},
                                  {"OK:-5", CallOk, -5, ""},
                                  {"OK 0", CallFailed, 0, "Server did not return Save ID"},
                                  {"OK 12x", CallFailed, 0, "Not a number"},
                                  {"OK  12", CallFailed, 0, "Not a number"},
                                  {"OK ", CallFailed, 0, "Not a number"},
                                  {"OK", CallFailed, 0, "Not a number"},
                                  {"No room left", CallFailed, 0, "No room left"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reply);
        CustomBody(c.reply);
        auto one = Upload(String("n"), true);
        EXPECT_EQ(client.UploadSave(*one), c.status);
        // A failed reply leaves the save with ID 0, not with its former 77.
        EXPECT_EQ(one->GetID(), c.id);
        EXPECT_EQ(LastError(), c.error);
    }

    SaveInfo empty(9, 0, 0, 0, 0, "sandy", String("n"));
    // The uploads above were sent, so their requests are cleared to show that this one is not.
    server.ClearRequests();
    EXPECT_EQ(client.UploadSave(empty), CallFailed);
    EXPECT_EQ(LastError(), "Empty game save");
    // The refusal comes before any reply is read, so the ID keeps its value here instead of
    // becoming 0.
    EXPECT_EQ(empty.GetID(), 9);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(Online, TagCallsReturnTheNewListOrNothing)
{
    LogIn();
    auto tags = client.AddTag(5, "new");
    ASSERT_TRUE(tags);
    EXPECT_EQ(*tags, (std::vector<ByteString>{"sand", "new"}));
    // A reply without Tags is a success with an empty list. Callers must therefore test the
    // pointer for failure, not whether the list is empty.
    CustomBody(R"({"Status":1})");
    tags = client.RemoveTag(5, "x");
    ASSERT_TRUE(tags);
    EXPECT_TRUE(tags->empty());
    // An array where a tag should be a string makes the whole reply unreadable, even though its
    // Status is 1.
    CustomBody(R"({"Status":1,"Tags":[["nested"]]})");
    EXPECT_EQ(client.AddTag(5, "x"), nullptr);
    EXPECT_EQ(LastError().rfind("Could not read response: ", 0), 0u);
}
