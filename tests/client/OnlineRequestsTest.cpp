// The request kinds on the broker against the fixture server: image downloads with the cache, merging and
// the placeholder; thumbnail renders; API and web requests with the logged-in user's authentication.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "BrokerTestSupport.h"
#include "OnlineTestSupport.h"
#include "client/APIRequest.h"
#include "save/GameSave.h"
#include "client/ImageRequest.h"
#include "client/RequestBroker.h"
#include "client/RequestListener.h"
#include "save/SaveInfo.h"
#include "client/UserInfo.h"
#include "client/WebRequest.h"
#include "core/ImageBuffer.h"

using namespace onlinetest;

namespace
{
// Starts requests on the broker and checks what the listeners hear, what the fixture server
// received and what the image cache holds. A Recorder turns each outcome into a text event, and
// the number given to Deliver is the running total of events a listener should have by then, not
// the number of new ones. For API and web requests the recorder's read hook turns the untyped
// result into text. Their login and last error are handled through Client::Instance(). Picture
// packs an image of one colour for the decode test, which uses neither broker nor server.
std::string Picture(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width * height), 0x00336699);
    unsigned length = 0;
    std::unique_ptr<unsigned char[]> packed = PackImage(pixels.data(), width, height, length);
    return std::string(reinterpret_cast<char *>(packed.get()), length);
}
}

TEST_F(Requests, EqualImageRequestsInOnePassShareOneDownloadAndEachGetsItsOwnSize)
{
    Recorder big(broker), small(broker), other(broker);
    // The three calls name the same picture, as a second number of 0 gives the same address as
    // leaving it out. A height of -1 leaves the height to follow from the width, so 153 gives
    // 153x96.
    broker.RetrieveThumbnail(5, 153, 96, &big);
    broker.RetrieveThumbnail(5, 0, 51, 32, &small);
    broker.RetrieveThumbnail(5, 0, 153, -1, &other);
    Deliver({&big, &small, &other}, 1);
    // The two merged listeners need a second event, since their first was only the notice of the
    // merge.
    Deliver({&small, &other}, 2);
    EXPECT_EQ(big.events, (std::vector<std::string>{"image 153x96"}));
    // A merged request hears of the merge first, then gets its picture with its twin.
    EXPECT_EQ(small.events, (std::vector<std::string>{"failed", "image 51x32"}));
    EXPECT_EQ(other.events, (std::vector<std::string>{"failed", "image 153x96"}));
    auto sent = Online::Requests();
    // The assertion ends the test here if the list is empty, so the index below stays in range.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, std::string(Static) + "/5_small.kwj");
    EXPECT_EQ(big.images[0]->pixels[0] >> 16 & 0xFF, 0u); // the fixture's gradient starts black in red

    // Later requests for the URL come from the cache.
    Recorder again(broker);
    // The address is built by hand to show that the cache is keyed by URL, whichever call asked
    // first. The picture keeps its shape inside the 30x30 box: 30 * 96 / 153 is 18.8, cut down to
    // 18.
    broker.RetrieveImage(std::string(Static) + "/5_small.kwj", 30, 30, &again);
    Deliver({&again}, 1);
    EXPECT_EQ(again.events, (std::vector<std::string>{"image 30x18"}));
    EXPECT_EQ(Downloads(), 1u);
}

TEST_F(Requests, ThumbnailAndAvatarAddresses)
{
    Recorder listener(broker);
    // A second number other than 0 goes into the file name, here 7_3. In the avatar name the slash
    // is escaped as well, so it cannot start a new path segment, and é is escaped byte by byte.
    broker.RetrieveThumbnail(7, 3, 10, 10, &listener);
    broker.RetrieveAvatar("a b/\xc3\xa9", 10, 10, &listener);
    Deliver({&listener}, 2);
    std::vector<std::string> targets;
    for (auto &sent : Online::Requests())
        targets.push_back(sent.target);
    // The two downloads may reach the server in either order, so the targets are sorted before
    // comparing.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::string>{std::string(Static) + "/7_3_small.kwj",
                                                 std::string(Static) + "/avatars/a%20b%2F%C3%A9.kwj"}));
}

TEST_F(Requests, TheCacheKeepsTheNewest256PicturesAndAFailureIsNotCached)
{
    // The cache is filled by hand with entries 0 to 255, oldest at the front. One more picture
    // must push out entry 0 and leave entry 1 in front.
    for (int i = 0; i < 256; ++i)
        broker.imageCache.emplace_back("http://cached.example/" + std::to_string(i), std::make_unique<ImageBuffer>(2, 2));
    Recorder listener(broker);
    broker.RetrieveThumbnail(9, 20, 20, &listener);
    Deliver({&listener}, 1);
    ASSERT_EQ(broker.imageCache.size(), 256u);
    EXPECT_EQ(broker.imageCache.front().first, "http://cached.example/1");
    EXPECT_EQ(broker.imageCache.back().first, std::string(Static) + "/9_small.kwj");

    Mode("status404");
    // This asks for another picture, because number 9 would be answered from the cache and never
    // meet the 404.
    broker.RetrieveThumbnail(10, 20, 20, &listener);
    Deliver({&listener}, 2);
    EXPECT_EQ(listener.events.back(), "failed");
    EXPECT_EQ(broker.imageCache.back().first, std::string(Static) + "/9_small.kwj");
}

TEST_F(Requests, DataThatIsNoPictureBecomesTheCachedPlaceholder)
{
    // The download itself succeeds in this mode, but its bytes do not decode as a picture. That is
    // why the listener gets an image and not "failed".
    Mode("badjson");
    Recorder first(broker);
    // 32x32 is the placeholder's own size, so no scaling blurs the pixels counted below.
    broker.RetrieveThumbnail(11, 32, 32, &first);
    Deliver({&first}, 1);
    ASSERT_EQ(first.events, (std::vector<std::string>{"image 32x32"}));
    const ImageBuffer &placeholder = *first.images[0];
    int white = 0, black = 0;
    // The conditional picks which counter is raised. A pixel that is neither white nor black
    // counts as white, so the two add up to 1024 and more than 900 black leaves fewer than 124
    // others.
    for (int i = 0; i < 32 * 32; ++i)
        (placeholder.pixels[i] == 0xFFFFFF ? white : placeholder.pixels[i] == 0 ? black : white) += 1;
    EXPECT_GT(white, 3);
    EXPECT_GT(black, 900);
    EXPECT_EQ(placeholder.pixels[0], 0u);
    Recorder second(broker);
    broker.RetrieveThumbnail(11, 64, 64, &second);
    Deliver({&second}, 1);
    EXPECT_EQ(second.events, (std::vector<std::string>{"image 64x64"}));
    // The placeholder was cached under the URL, so asking again at another size starts no second
    // download.
    EXPECT_EQ(Downloads(), 1u);
}

TEST(ImageDecode, HostileSizesGiveThePlaceholderWithoutUnpacking)
{
    std::string good = Picture(3, 2);
    // Decode returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<ImageBuffer> image(
        ImageRequest::Decode(reinterpret_cast<const unsigned char *>(good.data()), int(good.size())));
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Index 5 is the last of the 3 * 2 pixels, so the whole picture was unpacked.
    EXPECT_EQ(image->pixels[5], 0x336699u);

    std::string huge = good;
    // Bytes 4 to 7 hold the width and height, two bytes each.
    huge[4] = huge[5] = huge[6] = huge[7] = char(0xFF); // 65535 x 65535
    // This one is packed correctly and is refused for its width alone. The truncated one below
    // ends in the middle of the size fields.
    std::string wide = Picture(2049, 1);
    std::string truncated = good.substr(0, 6);
    for (const std::string &bytes : {huge, wide, truncated, std::string()})
    {
        std::unique_ptr<ImageBuffer> placeholder(
            ImageRequest::Decode(reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size())));
        EXPECT_EQ(placeholder->width, 32);
        EXPECT_EQ(placeholder->height, 32);
    }
}

TEST_F(Requests, ThumbnailRendersWithoutARendererFail)
{
    Recorder listener(broker);
    auto save = std::make_unique<GameSave>(4, 4);
    broker.RenderThumbnail(save.get(), 32, -1, &listener);
    Deliver({&listener}, 1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed"}));
}

TEST_F(Requests, APIRequestsCarryTheSessionOnlyWhenLoggedInAndReportFailures)
{
    Recorder listener(broker);
    // The hook takes ownership of the result and frees it. The cast must name the type this
    // request produces, as a void pointer carries no check.
    listener.read = [](void *result) {
        std::unique_ptr<SaveInfo> save(static_cast<SaveInfo *>(result));
        return "save " + std::to_string(save->GetID());
    };
    broker.Start(client.GetSaveAsync(123, 0), &listener);
    Deliver({&listener}, 1);
    Sent sent = Take();
    EXPECT_EQ(sent.target, std::string(Api) + "/Browse/View.json?ID=123");
    EXPECT_FALSE(sent.HasHeader("X-Auth-User-Id"));

    User user(42, "sandy");
    // The session ID, not the SessionKey field, is what travels in the X-Auth-Session-Key header.
    user.SessionID = "sid-9";
    Client::Instance().SetAuthUser(user);
    broker.Start(client.GetSaveAsync(124, 3), &listener);
    Deliver({&listener}, 2);
    sent = Take();
    EXPECT_EQ(sent.Header("X-Auth-User-Id"), "42");
    EXPECT_EQ(sent.Header("X-Auth-Session-Key"), "sid-9");

    UserInfo info;
    info.Location = String("Here");
    info.Biography = String("Bio");
    // A profile post does not yield a SaveInfo, so the hook must be replaced before the request
    // starts. The new one only tests for null.
    listener.read = [](void *result) { return result ? std::string("status") : std::string("null"); };
    broker.Start(client.SaveUserInfoAsync(info), &listener);
    Deliver({&listener}, 3);
    sent = Take();
    EXPECT_EQ(sent.method + " " + sent.target, std::string("POST ") + Api + "/Profile.json");
    using P = std::pair<std::string, std::string>;
    // The parts come as Biography, then Location, although the fields were set the other way
    // round.
    EXPECT_EQ(sent.Parts(), (std::vector<P>{{"Biography", "Bio"}, {"Location", "Here"}}));
    EXPECT_EQ(sent.Header("X-Auth-User-Id"), "42");
    EXPECT_EQ(listener.events, (std::vector<std::string>{"save 123", "save 124", "status"}));

    struct Case
    {
        std::string mode, error;
    };
    for (const Case &c : std::vector<Case>{{"status500", "HTTP Error 500: Internal Server Error"},
                                           {"status0", "Fixture refused"},
                                           {"empty", "HTTP Error 603: Malformed Response"},
                                           {"badjson", "Could not read response: "}})
    {
        SCOPED_TRACE(c.mode);
        Mode(c.mode);
        // The list keeps growing across the cases, so the expected total is taken from its present
        // length.
        size_t before = listener.events.size();
        broker.Start(client.GetSaveAsync(125, 0), &listener);
        Deliver({&listener}, before + 1);
        EXPECT_EQ(listener.events.back(), "failed");
        EXPECT_EQ(Narrow(Client::Instance().GetLastError()).substr(0, c.error.size()), c.error);
    }
}

TEST_F(Requests, WebRequestsDeliverTheBytesAndLeaveNoErrorOnSuccess)
{
    Recorder listener(broker);
    listener.read = [](void *result) {
        std::unique_ptr<std::vector<unsigned char>> bytes(static_cast<std::vector<unsigned char> *>(result));
        return std::string(bytes->begin(), bytes->end());
    };
    Client::Instance().SetLastError("left over");
    broker.Start(client.GetSaveDataAsync(123, 0), &listener);
    Deliver({&listener}, 1);
    // The bytes must arrive unchanged, so they are compared with the fixture's own file.
    EXPECT_EQ(listener.events[0], DataDirectory::Read(SABLIX_FIXTURES "/save123.kvs"));
    EXPECT_EQ(Narrow(Client::Instance().GetLastError()), "");
    EXPECT_EQ(Take().target, std::string(Static) + "/123.kvs");

    for (std::string mode : {"status404", "empty"})
    {
        Mode(mode);
        broker.Start(client.GetSaveDataAsync(123, 0), &listener);
        Deliver({&listener}, listener.events.size() + 1);
        EXPECT_EQ(listener.events.back(), "failed");
    }
    // The last error is the one from the final pass of the loop, the empty answer.
    EXPECT_EQ(Narrow(Client::Instance().GetLastError()), "HTTP Error 603: Malformed Response");
}

TEST_F(Requests, ShutdownWithRequestsOnTheirWayFreesEverything)
{
    Recorder listener(broker);
    // Eight different numbers give eight URLs, so the requests cannot be merged into one download.
    for (int i = 0; i < 8; ++i)
        broker.RetrieveThumbnail(100 + i, 20, 20, &listener);
    broker.Start(client.GetSaveAsync(123, 0), &listener);
    broker.Start(client.GetSaveDataAsync(123, 0), &listener);
    auto save = std::make_unique<GameSave>(4, 4);
    broker.RenderThumbnail(save.get(), 20, 20, &listener);
    // The short wait gives some requests time to get going, so that Shutdown can meet them at
    // different stages. Nothing is asserted afterwards; the test is that Shutdown returns cleanly.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    broker.Shutdown();
}
