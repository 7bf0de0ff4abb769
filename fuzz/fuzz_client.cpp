// The client's readers of outside JSON: the preference file and the service's start-up replies. The
// first byte picks the reader: even reads the rest as "sablix.pref" (in a private directory entered
// once), odd applies it as a start-up reply, from the main document when bit 1 is set.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "client/Client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool inPrivateDirectory = [] {
        static char pattern[] = "/tmp/sablix-fuzz-client-XXXXXX";
        if (!mkdtemp(pattern) || chdir(pattern) != 0)
            return false;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
        });
        return true;
    }();
    if (!size || !inPrivateDirectory)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    if (data[0] % 2 == 0)
    {
        std::ofstream("sablix.pref", std::ios::binary | std::ios::trunc).write(bytes, std::streamsize(size - 1));
        Client client;
        for (const char *path : {"Scale", "User.ID", "Renderer.RenderModes", "Favorites", "a.b.c"})
        {
            client.GetPrefInteger(path, 1);
            client.GetPrefUInteger(path, 1);
            client.GetPrefNumber(path, 1);
            client.GetPrefBool(path, true);
            client.GetPrefString(path, "x");
            client.GetPrefByteStringArray(path);
            client.GetPrefIntegerArray(path);
        }
        client.SetPref("Renderer.RenderModes", 3);
        client.WritePrefs();
        // What was written reads back.
        Client again;
        if (again.GetPrefInteger("Renderer.RenderModes", 0) != 3 &&
            client.GetPrefInteger("Renderer.RenderModes", 0) == 3)
            std::abort();
    }
    else
    {
        Client client;
        client.ApplyStartupReply(bytes, size - 1, data[0] & 2);
        UpdateInfo offer = client.GetUpdateInfo();
        if (client.IsUpdateAvailable() && offer.Type == UpdateSnapshot && offer.Time <= SablixSnapshotID)
            std::abort();
    }
    return 0;
}
