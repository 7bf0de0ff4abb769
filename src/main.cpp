// The process entry: the command line, the data directory, the window settings, the online client, the
// window, the engine and its surface, the fatal-error handlers, the root window with what the command
// line asks to open, the main loop, and the shutdown in a fixed order. Main thread only.
#include "client/Client.h"
#include "client/Http.h"
#include "frontend/CommandLine.h"
#include "frontend/Frontend.h"
#include "frontend/ProgramStack.h"
#include "frontend/QuitSignal.h"
#include "frontend/SaveArguments.h"
#include "frontend/Startup.h"
#include "game/controller/GameController.h"
#include "game/model/GameModel.h"
#include "game/view/GameView.h"
#include "graphics/Graphics.h"
#include "screens/ProgramScreens.h"
#include "script/LuaCStack.h"
#include "script/LuaEvents.h"
#include "script/LuaScriptInterface.h"
#include "ui/Engine.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace
{
// Denormal results of SSE arithmetic on this thread become zero: they are slow and mean nothing here.
void FlushDenormalsToZero()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(_mm_getcsr() | 0x8000);
#endif
}
}

static int RunProgram(int argc, char *argv[])
{
    ArgumentMap arguments = ParseCommandLine(argc, argv);
    // A data directory that cannot be entered leaves the program in the current one.
    if (!arguments["ddir"].empty() && chdir(arguments["ddir"].c_str()) != 0)
    {
    }
    // A peer that closes its end (an X server dropping a connection it is still setting up, a reply cut
    // short) is an error the writer sees, not the end of the process. The HTTP layer asks for the same
    // when it starts, but the display is opened before it.
    std::signal(SIGPIPE, SIG_IGN);
    // Before the client, which reads and may tidy the data directory: a program that can show no window
    // ends leaving it as it found it.
    if (OpenVideoLayer())
        return 1;

    Client &client = Client::Instance();
    InstallThumbnailRenderer();
    InstallBrokerPictures();
    const StartupSettings settings = ReadStartupSettings(client, arguments);
    client.Initialise(settings.proxy);
    int scale = settings.scale;
    const bool resizable = settings.resizable, fullscreen = settings.fullscreen;
    const bool altFullscreen = settings.altFullscreen;

    FrontendState &frontend = Frontend();
    frontend.scale = scale;
    frontend.resizable = resizable;
    frontend.fullscreen = fullscreen;
    frontend.altFullscreen = altFullscreen;
    if (OpenVideo())
        return 1;
    // After SDL_Init, whose handlers of SIGTERM and SIGINT it chains.
    InstallQuitSignalWatch();
    if (WantsDoubleScale(client.IsFirstRun(), frontend.desktopWidth, frontend.desktopHeight))
    {
        scale = 2;
        client.SetPref("Scale", 2);
        ApplyScreenMode(scale, resizable, fullscreen, altFullscreen);
        // The window was centred at its first size; doubled in place it would reach past the screen.
        RecentreWindow();
        frontend.doubleScale = true;
    }
    else if (!client.IsFirstRun())
        RestoreWindowPosition();

    Graphics *surface = new Graphics();
    frontend.surface = surface;
    ui::Engine &engine = ui::Engine::Instance();
    engine.SetSurface(surface);
    engine.SetScale(scale);
    engine.SetResizable(resizable);
    engine.SetFullscreen(fullscreen);
    engine.SetAltFullscreen(altFullscreen);
    engine.SetMaxSize(frontend.desktopWidth, frontend.desktopHeight);
    engine.Begin(Graphics::Width, Graphics::Height);
    engine.SetFastQuit(client.GetPrefBool("FastQuit", true));
    InstallToolkitHooks();
    // Scripts' key functions see the window system's modifiers, left and right apart.
    LuaEvents::ModifierState = ModifierState;

    InstallFatalSignalHandlers();
    FlushDenormalsToZero();

    GameController *root = nullptr;
    try
    {
        // Start-up step 15: the game screen, with the interpreter behind its script events.
        root = new GameController([](GameController *controller, GameModel *model) {
            return std::unique_ptr<ScriptEvents>(new LuaScriptInterface(controller, model));
        });
        root->SetScreens(std::make_unique<ProgramScreens>(root));
        root->GetView()->modifierState = ModifierState;
        engine.PushWindow(root->GetView());

        if (!arguments["open"].empty())
            OpenSaveFileArgument(client, arguments["open"], [root](SaveFile *file) { root->LoadSaveFile(file); });
        if (!arguments["sbxsave"].empty())
        {
            DrawLoadingSaveBox();
            PresentFrame(surface->Data());
            OpenSaveLinkArgument(arguments["sbxsave"], OnlineSaveSource(client),
                                 [root](SaveInfo *save) { root->LoadSave(save); });
        }
        RunMainLoop();
        StoreWindowPosition();
    }
    catch (const std::exception &error)
    {
        ShowFatalError(ByteString(error.what()).FromUtf8(true));
    }

    EndQuitSignalWatch();
    // Requests still running (a browser's worker waiting on a slow server) end now, so that the screens
    // that wait for them close at once.
    HttpCancelAll();
    client.SetPref("Scale", engine.GetScale());
    // Windows still open above the game screen (a prompt the quit left) go first, so that the game
    // screen finds its view current and closes and deletes it with itself; it also stores its settings.
    while (root && engine.GetWindow() && engine.GetWindow() != root->GetView())
        engine.PopWindow();
    delete root;
    engine.PopWindow();
    engine.SetSurface(nullptr);
    frontend.surface = nullptr;
    delete surface;
    client.Shutdown();
    return 0;
}

int main(int argc, char *argv[])
{
    // Scripts run on the main loop's thread, so its stack is sized for them.
    return RunOnStack(LuaCStack::ProgramStackSize, RunProgram, argc, argv);
}
