#pragma once
// A home of the test's own for the desktop's real tools (xdg-open, xdg-mime, xdg-desktop-menu,
// xdg-icon-resource): HOME and the XDG data and config homes point into a fresh folder, the desktop
// session's variables are cleared, and a stand-in whoami first on the search path gives a user's name.
// The tools register for the whole system when root runs them (as the tests often are) and under HOME
// otherwise; the stand-in keeps them at the user's files, which are the test's. Everything goes back as
// it was, and the folder goes, with the object.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DesktopHome
{
public:
    DesktopHome();
    ~DesktopHome();
    DesktopHome(const DesktopHome &) = delete;
    DesktopHome &operator=(const DesktopHome &) = delete;

    // The tools of those not found on the search path, separated by spaces; empty when all are there.
    static std::string MissingTools();

    std::filesystem::path home;
    std::filesystem::path dataHome;   // XDG_DATA_HOME
    std::filesystem::path configHome; // XDG_CONFIG_HOME

private:
    void Set(const char *name, const std::optional<std::string> &value);
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
