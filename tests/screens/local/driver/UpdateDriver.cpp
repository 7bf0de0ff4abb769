// The program in miniature for the updater's end-to-end tests: run from a copy placed where a test
// wants the "installed" executable to be, it takes an update offer, runs the updater's activity on the
// engine until the main loop is stopped, answers every dialog with Enter after printing its texts, and
// writes the preferences as the ordinary shutdown does. A successful update replaces this process.
//
// Usage: update_driver PROXY FILE BUILD   (the working directory holds the preferences)
#include "../DialogTexts.h"
#include "client/Client.h"
#include "client/Http.h"
#include "graphics/Graphics.h"
#include "screens/local/UpdateActivity.h"
#include "ui/Engine.h"
#include "ui/TaskWindow.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 3;
    HttpInit(argv[1]);
    Client &client = Client::Instance();
    std::string reply = std::string("{\"Updates\": {\"Stable\": {\"Build\": ") + argv[3] + ", \"File\": \"" + argv[2] + "\"}}}";
    client.ApplyStartupReply(reply.data(), reply.size(), false);

    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();
    engine.SetSurface(&surface);
    engine.Begin(Graphics::Width, Graphics::Height);
    new UpdateActivity();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (engine.Running() && std::chrono::steady_clock::now() < deadline)
    {
        engine.Tick();
        engine.Draw();
        ui::Window *window = engine.GetWindow();
        if (window && !dynamic_cast<TaskWindow *>(window))
        {
            for (const std::string &text : updatetest::DialogTexts(window))
                std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            engine.FeedKeyPress(13, 0, false, false, false, false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool stopped = !engine.Running();
    while (!engine.PopWindow())
        ;
    engine.SetSurface(nullptr);
    client.WritePrefs();
    return stopped ? 0 : 2;
}
