/*
 * Walks the arguments once from left to right and overwrites entries in a map already seeded with
 * defaults. A repeated option keeps its last value, and an argument that matches nothing is
 * skipped.
 */
#include "frontend/CommandLine.h"

#include <cstring>

namespace
{
bool StartsWith(const char *argument, const char *prefix)
{
    return std::strncmp(argument, prefix, std::strlen(prefix)) == 0;
}
}

ArgumentMap ParseCommandLine(int argc, const char *const *argv)
{
    ArgumentMap arguments {
        { "scale", "" }, { "proxy", "" }, { "nohud", "false" }, { "sound", "false" }, { "kiosk", "false" },
        { "scripts", "false" }, { "open", "" }, { "ddir", "" }, { "sbxsave", "" },
    };
    for (int i = 1; i < argc; ++i)
    {
        const char *argument = argv[i];
        const bool hasNext = i + 1 < argc;
        // The value starts right after the six characters of the prefix, so "scale:2" stores "2"
        // and a bare "scale:" stores the empty default again.
        if (StartsWith(argument, "scale:"))
            arguments["scale"] = argument + 6;
        else if (StartsWith(argument, "proxy:"))
            arguments["proxy"] = argument + 6;
        else if (StartsWith(argument, "nohud"))
            arguments["nohud"] = "true";
        else if (StartsWith(argument, "kiosk"))
            arguments["kiosk"] = "true";
        else if (StartsWith(argument, "sound"))
            arguments["sound"] = "true";
        else if (!std::strcmp(argument, "scripts"))
            arguments["scripts"] = "true";
        else if (!std::strcmp(argument, "open") || !std::strcmp(argument, "ddir"))
        {
            if (!hasNext)
                break;
            // Stepping i past the value keeps it from being read as an option itself: "open kiosk"
            // stores "kiosk" under "open" and leaves kiosk mode off.
            arguments[argument] = argv[++i];
        }
        else if (!std::strcmp(argument, "sbxsave"))
        {
            if (hasNext)
                arguments["sbxsave"] = argv[i + 1];
            break;
        }
    }
    return arguments;
}
