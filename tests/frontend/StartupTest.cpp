/*
 * Feeds a table of preference files and command-line arguments through the start-up code and
 * compares three results: the settings the run will use, the text on standard error, and what the
 * client keeps for its preference file. Each row gets its own data directory and client, so
 * nothing carries over to the next. A second table checks when a first run doubles the window
 * scale.
 */
#include "frontend/Startup.h"

#include "client/Client.h"
#include "support/core/DataDirectory.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
// Puts the program name in front, as main would receive it. The array has eight places, so at most
// seven arguments fit; the count passed on is one more than the arguments given.
ArgumentMap Parse(const std::vector<const char *> &args)
{
    std::array<const char *, 8> argv { "sablix" };
    std::copy(args.begin(), args.end(), argv.begin() + 1);
    return ParseCommandLine(int(args.size()) + 1, argv.data());
}

TEST(Startup, SettingsFromPreferencesAndCommandLine)
{
    struct Case
    {
        const char *stored;  // the preference file, or "" for none
        std::vector<const char *> args;
        // The values this run works with, which can differ from those held: a stored scale of 12
        // runs as 1 but stays 12.
        int scale;
        bool fullscreen;
        const char *proxy;
        // What the client holds afterwards (JSON of "Scale", "Fullscreen", "Proxy"; null when not stored).
        const char *held;
        const char *error;
    };
    const Case cases[] {
        { "", {}, 1, false, "", "null null null", "" },
        { R"({"Scale":3,"Fullscreen":true,"Proxy":"p:1"})", {}, 3, true, "p:1", "3 true \"p:1\"", "" },
        { "", { "scale:2" }, 2, false, "", "2 null null", "" },
        // Out of range: stored unchanged, the run uses 1.
        { "", { "scale:0" }, 1, false, "", "0 null null", "" },
        { "", { "scale:11" }, 1, false, "", "11 null null", "" },
        { R"({"Scale":12})", {}, 1, false, "", "12 null null", "" },
        // An empty value changes nothing; one that is not a whole number is dropped with a word.
        { R"({"Scale":2})", { "scale:" }, 2, false, "", "2 null null", "" },
        { R"({"Scale":2})", { "scale:1.5" }, 2, false, "", "2 null null", "Ignoring scale: 1.5 is not a number\n" },
        { "", { "scale:x" }, 1, false, "", "null null null", "Ignoring scale: x is not a number\n" },
        { "", { "kiosk" }, 1, true, "", "null true null", "" },
        { "", { "kioskish" }, 1, true, "", "null true null", "" },
        { R"({"Proxy":"old:8"})", { "proxy:false" }, 1, false, "", "null null \"\"", "" },
        { R"({"Proxy":"old:8"})", { "proxy:new:9" }, 1, false, "new:9", "null null \"new:9\"", "" },
        { R"({"Proxy":"old:8"})", { "proxy:" }, 1, false, "old:8", "null null \"old:8\"", "" },
    };
    for (const Case &c : cases)
    {
        // The order matters: the preference file has to be in place before the client that goes
        // with it is made.
        DataDirectory directory;
        if (*c.stored)
            DataDirectory::Write("sablix.pref", c.stored);
        Client client;
        testing::internal::CaptureStderr();
        const StartupSettings settings = ReadStartupSettings(client, Parse(c.args));
        const std::string error = testing::internal::GetCapturedStderr();
        const std::string trace = std::string(c.stored) + " " + (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(settings.scale, c.scale) << trace;
        EXPECT_EQ(settings.fullscreen, c.fullscreen) << trace;
        EXPECT_EQ(settings.proxy, c.proxy) << trace;
        // Nothing is written at start-up: the file appears only at shutdown.
        EXPECT_EQ(DataDirectory::Read("sablix.pref"), c.stored) << trace;
        // Writing makes the held values readable as a file, so it has to follow the check that
        // start-up left the file alone.
        client.WritePrefs();
        Json::Value tree;
        ASSERT_TRUE(Json::Reader().parse(DataDirectory::Read("sablix.pref"), tree)) << trace;
        std::string held;
        for (const char *key : { "Scale", "Fullscreen", "Proxy" })
        {
            // FastWriter ends its text with a newline, so a missing key gets one too and the same
            // pop_back serves both: "3\n" becomes "3".
            std::string value = tree.isMember(key) ? Json::FastWriter().write(tree[key]) : "null\n";
            value.pop_back();
            held += (held.empty() ? "" : " ") + value;
        }
        EXPECT_EQ(held, c.held) << trace;
        EXPECT_EQ(error, c.error) << trace;
    }
}

TEST(Startup, DoubleScaleOnlyOnALargeDesktopAtTheFirstRun)
{
    struct Case
    {
        bool firstRun;
        int width, height;
        bool doubled;
    };
    // Both sides must be large enough: 1289 x 879 doubles, but 1288 wide fails even at height
    // 1024, and 878 high fails at width 1289.
    const Case cases[] {
        { true, 1288, 1024, false }, { true, 1289, 879, true }, { true, 1289, 878, false },
        { true, 1600, 1200, true },  { false, 1600, 1200, false }, { true, 1280, 1024, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WantsDoubleScale(c.firstRun, c.width, c.height), c.doubled) << c.width << "x" << c.height;
}
}
