#include "frontend/Frontend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
const char *const WaylandVariables[] = { "WAYLAND_SOCKET", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR" };

// Sets the variables libwayland looks for as given (nullopt: unset) and puts back what was there.
class WaylandEnvironment
{
public:
    WaylandEnvironment(std::optional<std::string> socket, std::optional<std::string> display,
                       std::optional<std::string> runtime)
    {
        const std::optional<std::string> values[] = { socket, display, runtime };
        for (int i = 0; i < 3; ++i)
        {
            const char *was = std::getenv(WaylandVariables[i]);
            saved[i] = was ? std::optional<std::string>(was) : std::nullopt;
            Set(WaylandVariables[i], values[i]);
        }
    }
    ~WaylandEnvironment()
    {
        for (int i = 0; i < 3; ++i)
            Set(WaylandVariables[i], saved[i]);
    }

private:
    static void Set(const char *name, const std::optional<std::string> &value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> saved[3];
};

std::vector<std::string> Split(const std::string &list)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start <= list.size();)
    {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The driver's place in SDL's order of preference; -1 when SDL has no such driver.
int SdlIndex(const std::string &name)
{
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (SDL_strcasecmp(SDL_GetVideoDriver(i), name.c_str()) == 0)
            return i;
    return -1;
}

// Left to choose, SDL may only pick a driver that shows a window: never its off-screen fallbacks, and
// Wayland only when there is a Wayland display to reach (without one, libwayland complains on standard
// error ahead of the program's own word).
TEST(VideoDriversTest, OnlyDriversThatCanShowAWindow)
{
    struct Case
    {
        const char *what;
        std::optional<std::string> socket, display, runtime;
        bool wayland;
    };
    const Case cases[] = {
        { "nothing set", std::nullopt, std::nullopt, std::nullopt, false },
        { "a runtime directory", std::nullopt, std::nullopt, "/run/user/1000", true },
        { "a relative runtime directory", std::nullopt, std::nullopt, "run/user", false },
        { "an empty runtime directory name", std::nullopt, std::nullopt, "", false },
        { "a display by name alone", std::nullopt, "wayland-1", std::nullopt, false },
        { "a display by path", std::nullopt, "/tmp/wayland-1", std::nullopt, true },
        { "a socket handed over", "7", std::nullopt, std::nullopt, true },
        { "an empty socket", "", std::nullopt, std::nullopt, false },
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const WaylandEnvironment environment(c.socket, c.display, c.runtime);
        const std::string list = WindowVideoDrivers();
        ASSERT_FALSE(list.empty());
        const std::vector<std::string> drivers = Split(list);
        bool sawWayland = false;
        int last = -1;
        for (const std::string &driver : drivers)
        {
            for (const char *windowless : { "offscreen", "dummy", "evdev" })
                EXPECT_NE(driver, windowless) << list;
            // One of SDL's, in SDL's own order of preference.
            const int index = SdlIndex(driver);
            EXPECT_GT(index, last) << list;
            last = index;
            sawWayland = sawWayland || driver == "wayland";
        }
        EXPECT_EQ(sawWayland, c.wayland && SdlIndex("wayland") >= 0) << list;
        // X11, which SDL prefers, is never dropped.
        if (SdlIndex("x11") >= 0)
        {
            EXPECT_EQ(drivers.front(), "x11") << list;
        }
    }
}
}
