#include "frontend/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace
{
ArgumentMap Parse(const std::vector<const char *> &args)
{
    std::array<const char *, 16> argv {};
    argv[0] = "/usr/bin/sablix";
    std::copy(args.begin(), args.end(), argv.begin() + 1);
    return ParseCommandLine(int(args.size()) + 1, argv.data());
}

TEST(CommandLine, NoArgumentsGiveEveryDefault)
{
    const ArgumentMap expected {
        { "scale", "" }, { "proxy", "" }, { "nohud", "false" }, { "sound", "false" }, { "kiosk", "false" },
        { "scripts", "false" }, { "open", "" }, { "ddir", "" }, { "sbxsave", "" },
    };
    EXPECT_EQ(Parse({}), expected);
}

struct Case
{
    std::vector<const char *> args;
    // "key=value" pairs parted by blanks: the values that differ from the defaults.
    const char *set;
};

TEST(CommandLine, Forms)
{
    const std::vector<Case> cases {
        { { "scale:2" }, "scale=2" },
        { { "scale:" }, "" },
        { { "scale:2", "scale:3" }, "scale=3" },
        { { "scale:x" }, "scale=x" },
        { { "proxy:host:8080" }, "proxy=host:8080" },
        { { "proxy:false" }, "proxy=false" },
        { { "nohud" }, "nohud=true" },
        { { "nohudless" }, "nohud=true" },
        { { "kiosk" }, "kiosk=true" },
        { { "kioskmode" }, "kiosk=true" },
        { { "soundon" }, "sound=true" },
        { { "scripts" }, "scripts=true" },
        // Only the whole word counts for these.
        { { "scriptsx" }, "" },
        { { "Scripts", "NOHUD", "Open", "x" }, "" },
        { { "open", "a.kvs" }, "open=a.kvs" },
        { { "ddir", "/tmp/d" }, "ddir=/tmp/d" },
        { { "open", "a.kvs", "open", "b.kvs" }, "open=b.kvs" },
        // As the last argument they store nothing.
        { { "open" }, "" },
        { { "kiosk", "ddir" }, "kiosk=true" },
        // The value of open is consumed even when it looks like an option.
        { { "open", "kiosk" }, "open=kiosk" },
        { { "sbxsave", "sbxsave:12" }, "sbxsave=sbxsave:12" },
        { { "sbxsave" }, "" },
        // The scan ends at sbxsave: nothing after it counts, whether or not a link followed.
        { { "sbxsave", "sbxsave:12", "open", "a.kvs", "kiosk" }, "sbxsave=sbxsave:12" },
        { { "nohud", "sbxsave", "sbxsave:1", "scale:4" }, "nohud=true sbxsave=sbxsave:1" },
        // First match wins: "scale:" before "sound", "nohud" before "kiosk".
        { { "scale:sound" }, "scale=sound" },
        { { "nohudkiosk" }, "nohud=true" },
        { { "unknown", "sound" }, "sound=true" },
    };
    for (const Case &c : cases)
    {
        ArgumentMap expected = Parse({});
        std::istringstream pairs(c.set);
        for (std::string pair; pairs >> pair;)
            expected[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
        std::string shown;
        for (const char *a : c.args)
            shown += std::string(a) + " ";
        EXPECT_EQ(Parse(c.args), expected) << shown;
    }
}
}
