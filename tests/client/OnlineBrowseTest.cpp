// The reading calls (a save's record and data, searches, tags), comments and the profile against the
// fixture server, and the parsers of the asynchronous forms on canned replies.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "OnlineTestSupport.h"
#include "client/APIRequest.h"
#include "client/SaveComment.h"
#include "save/SaveInfo.h"
#include "client/UserInfo.h"
#include "client/WebRequest.h"

using namespace onlinetest;

namespace
{
std::string FixtureSave()
{
    return DataDirectory::Read(SABLIX_FIXTURES "/save123.kvs");
}

// Runs the request's parser on a body as the worker does (the body zero-terminated past its length).
void *Parse(APIRequest &request, const std::string &body)
{
    // Copied by iterators, so a zero byte inside the body is kept; the size handed on leaves out
    // the added terminator.
    std::vector<unsigned char> bytes(body.begin(), body.end());
    bytes.push_back(0);
    // The result is untyped: the caller casts it to what this request's parser builds, and gives
    // an object back through the same parser's Cleanup.
    return request.parser->ProcessResponse(bytes.data(), int(body.size()));
}
}

TEST_F(Online, GetSaveAsksForTheVersionAndReadsTheRecord)
{
    // Date 0 asks for no particular version, so the URL carries no Date parameter; 45 further down
    // adds one.
    std::unique_ptr<SaveInfo> save = client.GetSave(123, 0);
    ASSERT_TRUE(save) << LastError();
    Sent sent = Take();
    EXPECT_EQ(sent.method + " " + sent.target, std::string("GET ") + Api + "/Browse/View.json?ID=123");
    EXPECT_FALSE(sent.HasHeader("X-Auth-User-Id"));
    EXPECT_EQ(save->GetID(), 123);
    EXPECT_EQ(save->dateCreated, 1700000000);
    EXPECT_EQ(save->date, 1700000500);
    EXPECT_EQ(save->GetScoreUp(), 100);
    EXPECT_EQ(save->GetScoreDown(), 50);
    EXPECT_EQ(save->GetScoreMine(), 1);
    EXPECT_EQ(save->GetUsername(), "fixture\xc3\xa9");
    EXPECT_EQ(Narrow(save->GetName()), "Fixture save 123");
    EXPECT_TRUE(save->GetPublished());
    EXPECT_EQ(save->comments, 3);
    EXPECT_EQ(save->views, 77);
    EXPECT_EQ(save->GetTags(), (std::vector<ByteString>{"sand", "water"}));
    // The record describes the save without its contents; those come from GetSaveData.
    EXPECT_EQ(save->GetGameSave(), nullptr);

    // The same call with a session sends the user id and session key as headers. The URL must stay
    // free of "key-9".
    LogIn();
    ASSERT_TRUE(client.GetSave(123, 45));
    sent = Take();
    EXPECT_EQ(sent.target, std::string(Api) + "/Browse/View.json?ID=123&Date=45");
    EXPECT_EQ(sent.Header("X-Auth-User-Id"), "42");
    EXPECT_EQ(sent.Header("X-Auth-Session-Key"), "sid-9");
    EXPECT_EQ(sent.target.find("key-9"), std::string::npos);
}

TEST_F(Online, GetSaveFailsOnEveryBadAnswerAndOnTheServersRefusal)
{
    struct Case
    {
        std::string mode, error;
    };
    // A refusal is valid JSON as well; it fails with the service's text instead of passing for save 0.
    const std::vector<Case> cases{{"status0", "Fixture refused"},
                                  {"status404", "Not Found"},
                                  {"status500", "Internal Server Error"},
                                  {"empty", "OK"},
                                  {"badjson", "Could not read response: "}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        EXPECT_EQ(client.GetSave(123, 0), nullptr);
        // Compared as a prefix, because the "Could not read response: " text is followed by
        // details of the parse error.
        EXPECT_EQ(LastError().substr(0, c.error.size()), c.error);
    }
    // Well-formed JSON with a value of the wrong type fails like unreadable text: "yes" is no
    // boolean, so no half-filled record comes back.
    CustomBody(R"({"ID":7,"Published":"yes"})");
    EXPECT_EQ(client.GetSave(7, 0), nullptr);
    EXPECT_EQ(LastError().rfind("Could not read response: ", 0), 0u);
}

TEST_F(Online, GetSaveDataDownloadsTheBytesFromTheStaticHost)
{
    // GetSaveData has two forms, one returning a vector and one returning a raw buffer with its
    // length in the last argument. Both are checked against the same fixture bytes.
    std::vector<unsigned char> data = client.GetSaveData(123, 0);
    EXPECT_EQ(std::string(data.begin(), data.end()), FixtureSave());
    EXPECT_EQ(LastError(), ""); // the bytes are no verdict of the service
    Sent sent = Take();
    EXPECT_EQ(sent.method + " " + sent.target, std::string("GET ") + Static + "/123.kvs");

    LogIn();
    int length = -1;
    // The buffer belongs to the caller and is released with free, so the pointer needs that
    // deleter instead of the default delete.
    std::unique_ptr<unsigned char, decltype(&std::free)> raw(client.GetSaveData(123, 7, length), &std::free);
    ASSERT_TRUE(raw);
    EXPECT_EQ(size_t(length), FixtureSave().size());
    // One zero byte follows the data and is not counted in length.
    EXPECT_EQ(raw.get()[length], 0);
    sent = Take();
    // A nonzero date becomes part of the file name, 123_7.kvs, where the API calls send it as a
    // parameter.
    EXPECT_EQ(sent.target, std::string(Static) + "/123_7.kvs");
    EXPECT_FALSE(sent.HasHeader("X-Auth-User-Id")); // static files go without the session

    struct Case
    {
        std::string mode, error;
    };
    // A redirect yields no data but also leaves no error text, so a caller has to test the result
    // itself and not the last error.
    const std::vector<Case> cases{{"status404", "HTTP Error 404: Not Found"},
                                  {"status302", ""},
                                  {"empty", "HTTP Error 603: Malformed Response"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        // Starting from -1 shows that a failed call sets the length to 0 instead of leaving it
        // alone.
        length = -1;
        EXPECT_EQ(client.GetSaveData(123, 0, length), nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_TRUE(client.GetSaveData(123, 0).empty());
        EXPECT_EQ(LastError(), c.error);
    }
}

TEST_F(Online, AsynchronousCallsBuildTheirRequestsWithoutSendingThem)
{
    struct Case
    {
        // Nothing else takes these requests over, so the case owns each one and deletes it at the
        // end of the test.
        std::unique_ptr<RequestBroker::Request> request;
        std::string url;
    };
    std::vector<Case> cases;
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetSaveAsync(123, 0)),
                     std::string(Api) + "/Browse/View.json?ID=123"});
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetSaveAsync(123, 45)),
                     std::string(Api) + "/Browse/View.json?ID=123&Date=45"});
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetCommentsAsync(5, 20, 10)),
                     std::string(Api) + "/Browse/Comments.json?ID=5&Start=20&Count=10"});
    // The name is percent-encoded: the space becomes %20 and the ampersand %26, which would
    // otherwise start a new parameter.
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetUserInfoAsync("a b&c")),
                     std::string(Api) + "/User.json?Name=a%20b%26c"});
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.SaveUserInfoAsync(UserInfo())),
                     std::string(Api) + "/Profile.json"});
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetSaveDataAsync(123, 0)),
                     std::string(Static) + "/123.kvs"});
    cases.push_back({std::unique_ptr<RequestBroker::Request>(client.GetSaveDataAsync(123, 7)),
                     std::string(Static) + "/123_7.kvs"});
    for (auto &c : cases)
    {
        // A fresh request belongs to nobody yet: no listener, and identifier 0.
        EXPECT_EQ(c.request->identifier, 0);
        EXPECT_EQ(c.request->listener, nullptr);
        EXPECT_EQ(c.request->type, RequestBroker::API);
        // The requests come as two classes with separate url members, while type is API for both,
        // so the cast has to tell them apart.
        auto *api = dynamic_cast<APIRequest *>(c.request.get());
        auto *web = dynamic_cast<WebRequest *>(c.request.get());
        ASSERT_TRUE(api || web);
        EXPECT_EQ(api ? api->url : web->url, c.url);
    }
    UserInfo info;
    info.Location = String(U"Z\u00fcrich");
    info.Biography = String(U"bio");
    std::unique_ptr<APIRequest> profile(client.SaveUserInfoAsync(info));
    EXPECT_TRUE(profile->post);
    // Text is held as UTF-8 in the post fields, so the one character U+00FC becomes the two bytes
    // C3 BC.
    EXPECT_EQ(profile->postData,
              (std::map<ByteString, ByteString>{{"Biography", "bio"}, {"Location", "Z\xc3\xbcrich"}}));
    EXPECT_TRUE(Requests().empty());
}

TEST(OnlineParsers, StatusParserIsNonNullOnlyForStatusOne)
{
    // Declared before the client, so that it is destroyed after it and the directory is there for
    // the client's whole life.
    DataDirectory directory;
    Client client;
    // Made for its parser alone and never sent; the profile's contents play no part.
    std::unique_ptr<APIRequest> request(client.SaveUserInfoAsync(UserInfo()));
    const std::vector<std::pair<std::string, bool>> cases{{R"({"Status":1})", true}, {R"({"Status":0})", false},
                                                          {R"({"Status":"1"})", false}, {"{}", false},
                                                          {"not json", false},       {R"({"Status":2})", false}};
    // The pointer serves as a yes or no and is compared with null, never read. The status has to
    // be the number 1: the string "1" and the number 2 both count as failure.
    for (auto &c : cases)
        EXPECT_EQ(Parse(*request, c.first) != nullptr, c.second) << c.first;
}

TEST(OnlineParsers, UserInfoParserReadsTheProfileOrNothing)
{
    DataDirectory directory;
    Client client;
    std::unique_ptr<APIRequest> request(client.GetUserInfoAsync("x"));
    // The body is pieced together because a raw string takes no escapes. The lone byte E9 is not
    // valid UTF-8, yet the parser must turn it into U+00E9 instead of rejecting the reply.
    auto info = static_cast<UserInfo *>(
        Parse(*request, R"({"User":{"ID":5,"Username":"x","Biography":"caf)" "\xe9" R"(","Saves":{"AverageScore":3.75}}})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->UserID, 5);
    EXPECT_EQ(info->Username, "x");
    // The fraction is dropped, not rounded: 3.75 is read as 3.
    EXPECT_EQ(info->AverageScore, 3.0f);
    EXPECT_EQ(info->Biography, String(U"caf\u00e9"));
    EXPECT_EQ(info->Age + info->SaveCount + info->HighestScore + info->TopicCount + info->TopicReplies +
                  info->Reputation,
              0);
    EXPECT_TRUE(info->Location.empty() && info->Website.empty());
    request->parser->Cleanup(info);

    // A reply without a User object still gives a profile, with zero as its id. A User of the
    // wrong type, a wrongly typed ID or a refusal gives null instead.
    auto empty = static_cast<UserInfo *>(Parse(*request, "{}"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->UserID, 0);
    request->parser->Cleanup(empty);
    EXPECT_EQ(Parse(*request, R"({"User":"x"})"), nullptr);
    EXPECT_EQ(Parse(*request, R"({"Status":0,"Error":"No such user"})"), nullptr);
    EXPECT_EQ(Parse(*request, R"({"User":{"ID":"five"}})"), nullptr);
}

TEST(OnlineParsers, SaveInfoParserReadsTheRecordUpToAZeroByte)
{
    DataDirectory directory;
    Client client;
    std::unique_ptr<APIRequest> request(client.GetSaveAsync(1, 0));
    struct Case
    {
        std::string body;
        bool parsed;
        std::vector<ByteString> tags;
        bool published;
    };
    // Missing fields take defaults, and some wrong types are tolerated: Tags given as a string
    // counts as no tags, and Published may be the number 1. Tags as an object or Published as a
    // string fails the whole record. In the case with the zero byte, parsing ends there, so the
    // garbage behind it does no harm.
    const std::vector<Case> cases{
        {R"({"ID":9,"Tags":["a","b"]})", true, {"a", "b"}, false},
        {R"({"ID":9})", true, {}, false},
        {R"({"ID":9,"Tags":"a"})", true, {}, false},
        {R"({"ID":9,"Published":1})", true, {}, true},
        {R"({"ID":9,"Published":"yes"})", false, {}, false},
        {R"({"ID":9,"Tags":{"x":1}})", false, {}, false},
        {std::string(R"({"ID":9})") + '\0' + "garbage", true, {}, false},
        {R"({"ID":9,"Status":1})", true, {}, false},
        {R"({"Status":0,"Error":"Save not found"})", false, {}, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.body);
        auto save = static_cast<SaveInfo *>(Parse(*request, c.body));
        // An assertion, because a record where none is expected, or none where one is, leaves
        // nothing sensible to compare below.
        ASSERT_EQ(save != nullptr, c.parsed);
        if (!save)
            continue;
        EXPECT_EQ(save->GetID(), 9);
        EXPECT_EQ(save->GetTags(), c.tags);
        EXPECT_EQ(save->GetPublished(), c.published);
        // The parser that made the record frees it, since a void pointer does not tell its type.
        request->parser->Cleanup(save);
    }
}

TEST(OnlineParsers, CommentsParserReadsEveryCommentOrNone)
{
    DataDirectory directory;
    Client client;
    std::unique_ptr<APIRequest> request(client.GetCommentsAsync(1, 0, 20));
    // A UserID is accepted both as a string of digits and as a number. The second and third names
    // differ in case alone, to show that the bot's name is matched exactly.
    auto comments = static_cast<std::vector<SaveComment *> *>(Parse(*request, R"([
        {"UserID":"7","Username":"seven","FormattedUsername":"seven","Text":"caf)" "\xe9" R"("},
        {"UserID":8,"Username":"SablixBot","FormattedUsername":"SablixBot","Text":"bot"},
        {"UserID":9,"Username":"sablixbot","FormattedUsername":"sablixbot","Text":"not the bot"}])"));
    ASSERT_TRUE(comments);
    ASSERT_EQ(comments->size(), 3u);
    EXPECT_EQ((*comments)[0]->UserID, 7);
    EXPECT_EQ((*comments)[0]->Comment, String(U"caf\u00e9"));
    EXPECT_EQ((*comments)[1]->UserID, 8);
    // The mark, a backspace character and a "t", goes in front of the formatted name; Username
    // stays as sent.
    EXPECT_EQ((*comments)[1]->FormattedUsername, "\btSablixBot");
    EXPECT_EQ((*comments)[1]->Username, "SablixBot");
    EXPECT_EQ((*comments)[2]->FormattedUsername, "sablixbot");
    request->parser->Cleanup(comments);

    // A faulty entry discards the good ones before it: "12a" is no number, so the comment of user
    // 7 is lost too. SearchSaves differs, keeping what it read before the fault.
    for (const char *bad : {R"([{"UserID":"7"},{"UserID":"12a"}])", R"([{"UserID":1.5}])", R"({"a":{"UserID":1}})",
                            "[", R"([{"UserID":[1]}])"})
        EXPECT_EQ(Parse(*request, bad), nullptr) << bad;
    // No body at all must give null without the pointer being read.
    EXPECT_EQ(request->parser->ProcessResponse(nullptr, 0), nullptr);
}

TEST_F(Online, SearchSavesBuildsItsQueryAndReadsTheList)
{
    struct Case
    {
        String query;
        ByteString sort, category;
        std::string target;
    };
    // With neither query nor sort, Search_Query is left out. The sort "best" adds no words but
    // still brings the empty parameter. Another sort is appended as "sort:date", behind a space
    // when there is a query: "sand" becomes "sand sort:date", then sand%20sort%3Adate. The
    // category follows as its own parameter.
    const std::vector<Case> cases{
        {String(), "", "", "/Browse.json?Start=0&Count=20"},
        {String(), "best", "", "/Browse.json?Start=0&Count=20&Search_Query="},
        {String(), "date", "", "/Browse.json?Start=0&Count=20&Search_Query=sort%3Adate"},
        {String("sand"), "date", "", "/Browse.json?Start=0&Count=20&Search_Query=sand%20sort%3Adate"},
        {String(U"a&b \u00e9"), "", "by:sandy", "/Browse.json?Start=0&Count=20&Search_Query=a%26b%20%C3%A9&Category=by%3Asandy"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.target);
        int total = -1;
        auto saves = client.SearchSaves(0, 20, c.query, c.sort, c.category, total);
        EXPECT_EQ(LastError(), "");
        EXPECT_EQ(Take().target, std::string(Api) + c.target);
        // The total is the service's Count, handed back separately from the list, which may hold
        // just one page of it.
        EXPECT_EQ(total, 3);
        ASSERT_EQ(saves.size(), 3u);
        EXPECT_EQ(saves[1]->GetID(), 1001);
        EXPECT_EQ(saves[1]->dateCreated, 1700000001);
        EXPECT_EQ(saves[1]->date, 1700000101);
        EXPECT_EQ(saves[1]->GetScoreUp() - saves[1]->GetScoreDown(), 10);
        EXPECT_EQ(saves[1]->GetUsername(), "author1");
        EXPECT_EQ(saves[1]->GetVersion(), 1);
        EXPECT_FALSE(saves[1]->GetPublished());
        EXPECT_TRUE(saves[2]->GetPublished());
    }
    // With a session, a search sends the user's id along, unlike GetTags below.
    LogIn();
    int total = 0;
    client.SearchSaves(40, 10, String(), "", "", total);
    Sent sent = Take();
    EXPECT_EQ(sent.target, std::string(Api) + "/Browse.json?Start=40&Count=10");
    EXPECT_EQ(sent.Header("X-Auth-User-Id"), "42");
}

TEST_F(Online, ListCallsOnABadAnswerGiveAnEmptyListAndTheReason)
{
    struct Case
    {
        std::string mode, searchError, tagError;
    };
    // The two calls word the same failure differently: a search puts "HTTP Error 500: " before the
    // reason, GetTags gives the reason alone. An empty body is error 603 to a search, while
    // GetTags leaves the status text "OK".
    const std::vector<Case> cases{{"status500", "HTTP Error 500: Internal Server Error", "Internal Server Error"},
                                  {"status404", "HTTP Error 404: Not Found", "Not Found"},
                                  {"empty", "HTTP Error 603: Malformed Response", "OK"},
                                  {"badjson", "Could not read response: ", "Could not read response: "},
                                  {"status0", "Fixture refused", ""}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        int total = -1;
        EXPECT_TRUE(client.SearchSaves(0, 20, String(), "", "", total).empty());
        EXPECT_EQ(total, 0);
        EXPECT_EQ(LastError().substr(0, c.searchError.size()), c.searchError);
        // Reset between the calls, so that the 0 below is set by GetTags and not left over from
        // the search.
        total = -1;
        EXPECT_TRUE(client.GetTags(0, 20, String(), total).empty());
        EXPECT_EQ(total, 0);
        EXPECT_EQ(LastError().substr(0, c.tagError.size()), c.tagError);
    }
    // Records read before a fault stay.
    CustomBody(R"({"Count":9,"Saves":[{"ID":1},{"ID":"two"}]})");
    // The second ID is no number, so reading stops there with one save in the list. The total is
    // still 9, from Count, and the error is set as well, so a filled list does not prove the reply
    // was whole.
    int total = 0;
    auto saves = client.SearchSaves(0, 20, String(), "", "", total);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(total, 9);
    EXPECT_EQ(LastError().rfind("Could not read response: ", 0), 0u);
}

TEST_F(Online, ListsKeepNoMoreEntriesThanWereAskedFor)
{
    std::string saves, tags, comments;
    // Each body holds 1000 entries numbered from 0, more than most of the counts asked for below.
    for (int i = 0; i < 1000; ++i)
    {
        const std::string n = std::to_string(i), comma = i ? "," : "";
        saves += comma + R"({"ID":)" + n + "}";
        tags += comma + R"({"Tag":"t)" + n + R"(","Count":1})";
        comments += comma + R"({"UserID":"1","Username":"u)" + n + R"(","Text":"c"})";
    }
    for (int asked : {0, 1, 20, 999, 1000, 5000})
    {
        SCOPED_TRACE(asked);
        // Asking for 5000 gives the 1000 there are, and asking for 0 gives none, even though the
        // server sends them all.
        const size_t kept = size_t(std::min(asked, 1000));
        int total = 0;
        CustomBody(R"({"Count":1000,"Saves":[)" + saves + "]}");
        EXPECT_EQ(client.SearchSaves(0, asked, String(), "", "", total).size(), kept);
        CustomBody(R"({"TagTotal":1000,"Tags":[)" + tags + "]}");
        EXPECT_EQ(client.GetTags(0, asked, String(), total).size(), kept);
        // The limit reaches the parser when the request is built, so it holds for a canned body
        // that never went over the network.
        std::unique_ptr<APIRequest> request(client.GetCommentsAsync(1, 0, asked));
        auto *list = static_cast<std::vector<SaveComment *> *>(Parse(*request, "[" + comments + "]"));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), kept);
        if (!list->empty())
        {
            // The entries kept are the first ones in order: with 20 asked for, the last is "u19".
            // An empty list has no last entry, hence the test before it.
            EXPECT_EQ(list->back()->Username, "u" + std::to_string(kept - 1));
        }
        request->parser->Cleanup(list);
    }
}

TEST_F(Online, GetTagsAsksPlainlyAndReadsThePairs)
{
    // Logged in on purpose: without a session, the missing header below would prove nothing.
    LogIn();
    int total = -1;
    auto tags = client.GetTags(10, 5, String(U"s\u00e9 t"), total);
    Sent sent = Take();
    // The query goes out as UTF-8 and then percent-encoded, so U+00E9 becomes %C3%A9. Without a
    // query, the parameter is left out.
    EXPECT_EQ(sent.target, std::string(Api) + "/Browse/Tags.json?Start=10&Count=5&Search_Query=s%C3%A9%20t");
    EXPECT_FALSE(sent.HasHeader("X-Auth-User-Id"));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(tags, (std::vector<std::pair<ByteString, int>>{{"sand", 12}, {"water", 5}}));
    client.GetTags(0, 5, String(), total);
    EXPECT_EQ(Take().target, std::string(Api) + "/Browse/Tags.json?Start=0&Count=5");
}
