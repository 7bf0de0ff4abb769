/*
 * Builds a throwaway home folder and points the process environment at it through Set, which
 * records each variable's former value before changing it. The destructor undoes that record and
 * then deletes the folder. Programs started in between inherit the changed environment.
 * MissingTools searches whatever PATH is current and needs no object.
 */
#include "support/core/DesktopHome.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

DesktopHome::DesktopHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "sablix-home-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a home directory");
    home = pattern;
    dataHome = home / ".local" / "share";
    configHome = home / ".config";
    std::filesystem::create_directories(dataHome);
    std::filesystem::create_directories(configHome);
    std::filesystem::create_directory(home / "bin");
    // The temporary stream closes at the end of this statement, so the script is written out
    // before its mode changes.
    std::ofstream(home / "bin" / "whoami") << "#!/bin/sh\necho sablix-tester\n";
    std::filesystem::permissions(home / "bin" / "whoami", std::filesystem::perms::owner_all);

    const char *path = std::getenv("PATH");
    Set("PATH", (home / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    Set("HOME", home.string());
    Set("XDG_DATA_HOME", dataHome.string());
    Set("XDG_CONFIG_HOME", configHome.string());
    // No desktop session: the tools take their plain, file-based way.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP",
                             "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
                             "MATE_DESKTOP_SESSION_ID", "XDG_UTILS_DEBUG_LEVEL", "BROWSER"})
        Set(name, std::nullopt);
}

DesktopHome::~DesktopHome()
{
    // Undone backwards, so that a name set twice ends at its oldest value: going from A to B to C
    // records A, B, and restoring B, then A leaves A.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

void DesktopHome::Set(const char *name, const std::optional<std::string> &value)
{
    const char *old = std::getenv(name);
    // Copied before the change, because setenv may invalidate the pointer getenv gave; nullopt
    // keeps an unset variable apart from an empty one.
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::string DesktopHome::MissingTools()
{
    const char *path = std::getenv("PATH");
    std::string missing;
    for (const char *tool : {"xdg-open", "xdg-mime", "xdg-desktop-menu", "xdg-icon-resource"})
    {
        bool found = false;
        std::string folders = path ? path : "";
        // With "/a:/b" the pieces start at 0 and 3; the last one ends at 5, so start becomes 6 and
        // the loop stops.
        for (size_t start = 0; !found && start <= folders.size();)
        {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            std::string folder = folders.substr(start, end - start);
            found = !folder.empty() && access((folder + "/" + tool).c_str(), X_OK) == 0;
            start = end + 1;
        }
        if (!found)
            missing += (missing.empty() ? "" : " ") + std::string(tool);
    }
    return missing;
}
