// The reply check that judges every online reply, and the login call against the fixture server.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "OnlineTestSupport.h"

using namespace onlinetest;

namespace
{
// Judges made-up replies with Client::CheckServerReply, then runs Login against a fixture server
// and compares the status, the error text and the filled user. ReplyCheck needs only a client,
// because the body and status are passed in directly. The Online tests choose the server's answer
// first with Mode or CustomBody, call Login, and then look at the request the server received. The
// client's last error is shared by successive calls, so the checks read it right after the call it
// belongs to.
class ReplyCheck : public ::testing::Test
{
protected:
    DataDirectory directory;
    Client client;
};
}

TEST_F(ReplyCheck, JudgesEachStatusBodyAndMode)
{
    struct Case
    {
        // Null means that no body came at all, which is judged differently from an empty body: at
        // status 200 null gives error 603, while "" in plain mode gives "no reason given".
        const char *body;
        int status;
        bool json;
        CallStatus expected;
        std::string error;
    };
    // The rows follow the order of judgement. 302 passes even with a null body, and 500 fails even
    // with "OK". In JSON mode a missing Status counts as success, a missing Error becomes
    // "Unspecified Error", and an empty, blank or null Error becomes "no reason given". The lone
    // byte FF is not valid UTF-8 and comes out as U+00FF, while the valid C3 A9 before it is kept.
    const std::vector<Case> cases{
        // plain replies: only the first two bytes count
        {"OK", 200, false, CallOk, ""},
        {"OK and more", 200, false, CallOk, ""},
        {"ok", 200, false, CallFailed, "ok"},
        // a refusal that says nothing still says why the call failed
        {"", 200, false, CallFailed, "no reason given"},
        {" \r\n", 200, false, CallFailed, "no reason given"},
        {"Refused: caf\xc3\xa9 \xff", 200, false, CallFailed, "Refused: caf\xc3\xa9 \xc3\xbf"},
        // JSON replies
        {R"({"Status":1})", 200, true, CallOk, ""},
        {R"({"Status":0,"Error":"Bad save"})", 200, true, CallFailed, "Bad save"},
        {R"({"Status":0})", 200, true, CallFailed, "Unspecified Error"},
        {R"({"Status":0,"Error":""})", 200, true, CallFailed, "no reason given"},
        {R"({"Status":0,"Error":" \t\n"})", 200, true, CallFailed, "no reason given"},
        {R"({"Status":0,"Error":null})", 200, true, CallFailed, "no reason given"},
        {R"({"Status":2,"Error":"\u00e9"})", 200, true, CallFailed, "\xc3\xa9"},
        {"{}", 200, true, CallOk, ""},
        {"[]", 200, true, CallOk, ""},
        {"7", 200, true, CallOk, ""},
        {R"({"Other":5})", 200, true, CallOk, ""},
        {R"({"Status":"1"})", 200, true, CallFailed, "Could not read response: "},
        {"[1]", 200, true, CallFailed, "Could not read response: "},
        {"Error: 403", 200, true, CallFailed, "HTTP Error 403: Forbidden"},
        {"Error: x", 200, true, CallFailed, "HTTP Error 0: Status code 0 (bug?)"},
        {"<html>", 200, true, CallFailed, "Could not read response: "},
        // the status comes first
        {"whatever", 302, false, CallOk, ""},
        {nullptr, 302, true, CallOk, ""},
        {nullptr, 200, false, CallFailed, "HTTP Error 603: Malformed Response"},
        {nullptr, 200, true, CallFailed, "HTTP Error 603: Malformed Response"},
        {"OK", 500, false, CallFailed, "HTTP Error 500: Internal Server Error"},
        {R"({"Status":1})", 404, true, CallFailed, "HTTP Error 404: Not Found"},
    };
    for (const Case &c : cases)
    {
        // A std::string must not be built from a null pointer, so the rows with a null body are
        // given a printable name.
        SCOPED_TRACE(std::string(c.body ? c.body : "(null)") + " " + std::to_string(c.status));
        // The planted text shows that a successful check clears the last error, since those rows
        // expect "".
        client.SetLastError("left over");
        EXPECT_EQ(client.CheckServerReply(c.body, c.status, c.json), c.expected);
        std::string error = Narrow(client.GetLastError());
        // rfind with start 0 can match only at the beginning, so this is a prefix test.
        if (c.error == "Could not read response: ")
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error; // then the parser's own message
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST_F(Online, LoginPostsUsernameAndSaltedHashAndFillsTheUser)
{
    struct Case
    {
        ByteString username, password;
        std::string hash;
    };
    // md5hex(user + "-" + md5hex(password)), worked out independently
    const std::vector<Case> cases{{"a", "", "4ae3e8eb161e0de88f4ccc1cbc5cd774"},
                                  {"sandy", "p\xc3\xa4ssword", "6b424b5be16fae40a9383b17146a823a"}};
    // The hash takes the username as salt and includes the inner digest even for an empty
    // password, so user "a" with no password still sends a full hash.
    for (const Case &c : cases)
    {
        // The user starts with another ID, name and a higher elevation, so the checks below pass
        // only if Login overwrites them.
        User user(5, "old");
        user.Elevation = ElevationAdmin;
        ASSERT_EQ(client.Login(c.username, c.password, user), CallOk) << LastError();
        Sent sent = Take();
        EXPECT_EQ(sent.method + " " + sent.target, std::string("POST ") + Api + "/Login.json");
        EXPECT_FALSE(sent.HasHeader("X-Auth-User-Id"));
        EXPECT_FALSE(sent.HasHeader("X-Auth-Session-Key"));
        using P = std::pair<std::string, std::string>;
        // Comparing vectors also fixes the order of the parts: Username first, then Hash.
        EXPECT_EQ(sent.Parts(), (std::vector<P>{{"Username", c.username}, {"Hash", c.hash}}));
        // The password must not appear in the body as plain text. Searching for an empty string
        // would match at position 0, so the empty password is replaced by a byte that is not
        // expected there.
        EXPECT_EQ(sent.body.find(c.password.empty() ? "\x01" : c.password.c_str()), std::string::npos);

        EXPECT_EQ(user.ID, 42);
        EXPECT_EQ(user.Username, c.username);
        EXPECT_EQ(user.SessionID, "session-id-42");
        EXPECT_EQ(user.SessionKey, "session-key-42");
        EXPECT_EQ(user.Elevation, ElevationModerator);
        EXPECT_EQ(LastError(), "");
    }
    // The call hands the notifications on and leaves the logged-in user alone.
    ASSERT_EQ(client.GetServerNotifications().size(), 2u);
    EXPECT_EQ(Narrow(client.GetServerNotifications()[0].first), "Caf\xc3\xa9 news");
    // Login fills only the user it is given; making that user the client's own takes a separate
    // SetAuthUser.
    EXPECT_EQ(client.GetAuthUser().ID, 0);
}

TEST_F(Online, LoginFailsWithTheTextOfEachKindOfBadAnswer)
{
    struct Case
    {
        std::string mode;
        std::string error;
    };
    const std::vector<Case> cases{{"status0", "Fixture refused"},
                                  {"status500", "HTTP Error 500: Internal Server Error"},
                                  {"status404", "HTTP Error 404: Not Found"},
                                  {"empty", "HTTP Error 603: Malformed Response"},
                                  {"badjson", "Could not read response: "}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        // ID 5 and the stale key must be gone after a failed login, so a caller cannot go on with
        // the old session.
        User user(5, "old");
        user.SessionKey = "stale";
        EXPECT_EQ(client.Login("sandy", "pw", user), CallFailed);
        // Only the expected length is compared, because "Could not read response: " is followed by
        // the parser's own message.
        EXPECT_EQ(LastError().substr(0, c.error.size()), c.error);
        EXPECT_EQ(user.ID, 0);
        EXPECT_EQ(user.SessionKey, "");
    }
}

TEST_F(Online, LoginReadsTheElevationExactlyAndRefusesAWrongTypeOrAControlByte)
{
    struct Case
    {
        std::string body;
        CallStatus status;
        UserElevation elevation;
        std::string error;
    };
    // The names are case-sensitive: "Admin" is recognised, but "mod" and a missing Elevation both
    // give ElevationNone. A UserID of the wrong type fails the whole call.
    const std::vector<Case> cases{
        {R"({"UserID":3,"Elevation":"Admin"})", CallOk, ElevationAdmin, ""},
        {R"({"UserID":3,"Elevation":"mod"})", CallOk, ElevationNone, ""},
        {R"({"UserID":3})", CallOk, ElevationNone, ""},
        {R"({"UserID":"x","Elevation":"Mod"})", CallFailed, ElevationModerator, "Could not read response: "},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.body);
        CustomBody(c.body);
        User user;
        // Starting as moderator shows that an unknown or missing Elevation actively lowers the
        // user to ElevationNone.
        user.Elevation = ElevationModerator;
        EXPECT_EQ(client.Login("sandy", "pw", user), c.status);
        EXPECT_EQ(user.Elevation, c.elevation);
        EXPECT_EQ(LastError().substr(0, c.error.size()), c.error);
    }
    // The logins above did reach the server, so their requests are dropped before checking that
    // the next one sends nothing.
    server.ClearRequests();
    User user;
    EXPECT_EQ(client.Login("san\ndy", "pw", user), CallFailed);
    EXPECT_EQ(LastError(), "Invalid character in request");
    EXPECT_TRUE(Requests().empty());
}
