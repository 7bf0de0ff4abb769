/*
 * Opens the SDL window and runs the loop that carries SDL events into the ui engine and the
 * engine's pixels back to the screen. The functions share the one FrontendState that Frontend()
 * returns. OpenVideo fills in its window, renderer, texture and desktop size, and must succeed
 * before the functions that present frames, change the screen mode or move the window.
 * InstallToolkitHooks hands RunMainLoop to the toolkit, so loops can nest, each with its own pacer
 * but with the shared state and intervals.
 */
#include "frontend/Frontend.h"

#include "client/Client.h"
#include "frontend/FatalSignals.h"
#include "frontend/FramePacing.h"
#include "frontend/QuitSignal.h"
#include "graphics/Graphics.h"
#include "ui/Clipboard.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Engine.h"
#include "ui/Keys.h"
#include "ui/MainLoop.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Key events go to the toolkit with the window system's key codes, scan codes and modifier bits as they
// are: this is the one place where its names meet the toolkit's, and they must be the same numbers.
static_assert(ui::KeyBackspace == SDLK_BACKSPACE && ui::KeyTab == SDLK_TAB && ui::KeyReturn == SDLK_RETURN &&
              ui::KeyEscape == SDLK_ESCAPE && ui::KeyDelete == SDLK_DELETE);
static_assert(ui::KeyF1 == SDLK_F1 && ui::KeyF2 == SDLK_F2 && ui::KeyF3 == SDLK_F3 && ui::KeyF5 == SDLK_F5);
static_assert(ui::KeyInsert == SDLK_INSERT && ui::KeyHome == SDLK_HOME && ui::KeyEnd == SDLK_END &&
              ui::KeyKeypadEnter == SDLK_KP_ENTER);
static_assert(ui::KeyRight == SDLK_RIGHT && ui::KeyLeft == SDLK_LEFT && ui::KeyDown == SDLK_DOWN &&
              ui::KeyUp == SDLK_UP);
static_assert(ui::KeyLCtrl == SDLK_LCTRL && ui::KeyLShift == SDLK_LSHIFT && ui::KeyLAlt == SDLK_LALT &&
              ui::KeyRCtrl == SDLK_RCTRL && ui::KeyRShift == SDLK_RSHIFT && ui::KeyRAlt == SDLK_RALT);
static_assert(ui::ScanGrave == SDL_SCANCODE_GRAVE && 'q' == SDLK_q);
static_assert(ui::ModLShift == KMOD_LSHIFT && ui::ModRShift == KMOD_RSHIFT && ui::ModLCtrl == KMOD_LCTRL &&
              ui::ModRCtrl == KMOD_RCTRL && ui::ModLAlt == KMOD_LALT && ui::ModRAlt == KMOD_RALT);
static_assert(ui::ModShift == KMOD_SHIFT && ui::ModCtrl == KMOD_CTRL && ui::ModAlt == KMOD_ALT &&
              ui::ModAltGr == KMOD_MODE);
constexpr int HeldKeyBits = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE;
// The toolkit's mask must cover each of these held modifiers and none of the lock states, or Num
// Lock being on would look like a key held down.
static_assert((ui::ModHeldKeys & HeldKeyBits) == HeldKeyBits &&
              (ui::ModHeldKeys & (KMOD_NUM | KMOD_CAPS | KMOD_SCROLL)) == 0);

constexpr int LogicalWidth = Graphics::Width;
constexpr int LogicalHeight = Graphics::Height;
// Bytes in one row of the frame: four per pixel, as the ARGB8888 texture made in OpenVideo
// expects.
constexpr int Pitch = LogicalWidth * 4;
// Plain fullscreen keeps the desktop's resolution, while altFullscreen asks for a real mode
// change. altFullscreen has no effect here unless fullscreen is set too.
uint32_t WindowFlags(bool resizable, bool fullscreen, bool altFullscreen)
{
    uint32_t flags = resizable ? SDL_WINDOW_RESIZABLE : 0;
    if (fullscreen)
        flags |= altFullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    return flags;
}

int VideoFailure()
{
    std::fprintf(stderr, "Initializing SDL: %s\n", SDL_GetError());
    return 1;
}

// Drivers that draw where nobody sees it. Left to choose, SDL ends up in one of them whenever no display
// answers (DISPLAY naming no server, or an X server that drops the connection while it resets), and the
// program would then run unseen until killed.
bool ShowsNoWindow(const char *driver)
{
    // SDL gives null when no driver is current; that is not counted as a windowless driver.
    if (!driver)
        return false;
    for (const char *windowless : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, windowless) == 0)
            return true;
    return false;
}

// libwayland finds its display through one of these; without them it can reach none and says so on
// standard error, ahead of the program's own word.
bool WaylandReachable()
{
    const char *socket = SDL_getenv("WAYLAND_SOCKET");
    const char *display = SDL_getenv("WAYLAND_DISPLAY");
    const char *runtime = SDL_getenv("XDG_RUNTIME_DIR");
    // An absolute XDG_RUNTIME_DIR is enough without WAYLAND_DISPLAY, as libwayland then looks for
    // its default socket name in that directory. A relative WAYLAND_DISPLAY needs the directory
    // too, so it does not count by itself.
    return (socket && *socket) || (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

int NoDisplayFailure(const ByteString &tried)
{
    const char *display = SDL_getenv("DISPLAY");
    const ByteString where = display && *display ? ByteString::FromParts("DISPLAY is \"", display, "\"")
                                                 : ByteString("DISPLAY is not set");
    ByteString shown = tried;
    shown.Substitute(",", ", ");
    std::fprintf(stderr,
                 "Initializing SDL: no display could be opened (tried %s; %s), and the offscreen and dummy video "
                 "drivers show no window; start the program on a running display, or name a driver in "
                 "SDL_VIDEODRIVER\n",
                 shown.empty() ? "no driver" : shown.c_str(), where.c_str());
    return 1;
}

// The icon is 48 by 48 pixels of 32 bits, which makes the row length 48 * 4 = 192 bytes. The masks
// take red from the lowest byte of a pixel value and alpha from the highest. On failure the window
// simply goes without this icon.
void SetWindowIcon(SDL_Window *window)
{
    // SDL only reads the pixels while setting the icon.
    SDL_Surface *icon = SDL_CreateRGBSurfaceFrom(const_cast<unsigned char *>(WindowIconPixels()), 48, 48, 32, 192,
                                                 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    // Frees only the surface; the pixels it was created from stay with their owner.
    SDL_FreeSurface(icon);
}
}

// Builds the comma-separated list that SDL_HINT_VIDEODRIVER takes, in SDL's own order of
// preference. It is empty when no compiled-in driver could show a window.
ByteString WindowVideoDrivers()
{
    ByteString drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
    {
        const char *driver = SDL_GetVideoDriver(i);
        if (!driver || ShowsNoWindow(driver) || (SDL_strcasecmp(driver, "wayland") == 0 && !WaylandReachable()))
            continue;
        if (!drivers.empty())
            drivers += ",";
        drivers += driver;
    }
    return drivers;
}

// The state is built on the first call, so it is ready whichever caller comes first. The
// fatal-error screen reads it as well, and tests its pointers for null to learn whether there is a
// window to draw on.
FrontendState &Frontend()
{
    static FrontendState state;
    return state;
}

// Returns 0 when video is up and nonzero after printing the reason. A repeated call does nothing,
// so it may run ahead of OpenVideo, which calls it again.
int OpenVideoLayer()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return 0;
    // A driver the user names is used as it is, a windowless one included (the headless tests name
    // "dummy"). Otherwise SDL may choose only among the drivers that show a window.
    const char *named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool userNamed = named && *named;
    ByteString tried;
    if (!userNamed)
    {
        tried = WindowVideoDrivers();
        // Fails before SDL_Init has run, so there is nothing to shut down on this path.
        if (tried.empty())
            return NoDisplayFailure(tried);
        // Overriding, as an empty SDL_VIDEODRIVER in the environment would refuse a plain hint; an empty
        // one names nothing.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, tried.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        // The report comes before SDL_Quit because SDL's error text may not survive the shutdown.
        const int failed = userNamed ? VideoFailure() : NoDisplayFailure(tried);
        // What SDL set up on the way (its hints, its bus connection) goes too.
        SDL_Quit();
        return failed;
    }
    // From here SDL is up: it is shut down at exit whatever happens next.
    std::atexit(SDL_Quit);
    // Which driver SDL settled on is known only after SDL_Init. SDL_Quit is not called here, since
    // the exit handler registered above does it.
    if (!userNamed && ShowsNoWindow(SDL_GetCurrentVideoDriver()))
        return NoDisplayFailure(tried);
    return 0;
}

// Each step needs the one before: the renderer belongs to the window and the texture to the
// renderer. The first failure returns 1 and leaves the later pointers as they were; what was
// already made is left to SDL_Quit at exit.
int OpenVideo()
{
    FrontendState &state = Frontend();
    if (OpenVideoLayer())
        return 1;
    state.window = SDL_CreateWindow("Sablix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, LogicalWidth * state.scale,
                                    LogicalHeight * state.scale,
                                    WindowFlags(state.resizable, state.fullscreen, state.altFullscreen));
    if (!state.window)
        return VideoFailure();
    state.renderer = SDL_CreateRenderer(state.window, -1, 0);
    if (!state.renderer)
        return VideoFailure();
    // SDL now scales the fixed-size picture to the window and also converts mouse event positions
    // to logical pixels, which is why DispatchEvent passes those on without dividing by the scale.
    SDL_RenderSetLogicalSize(state.renderer, LogicalWidth, LogicalHeight);
    SDL_RenderSetIntegerScale(state.renderer, state.altFullscreen ? SDL_TRUE : SDL_FALSE);
    state.texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      LogicalWidth, LogicalHeight);
    if (!state.texture)
        return VideoFailure();
    if (state.fullscreen)
        SDL_RaiseWindow(state.window);
    // The usable area leaves out panels and docks. If it cannot be read, the desktop size in the
    // state keeps its earlier value; RestoreWindowPosition and the double-size message both rely
    // on it.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &bounds) == 0)
    {
        state.desktopWidth = bounds.w;
        state.desktopHeight = bounds.h;
    }
    SetWindowIcon(state.window);
    return 0;
}

// Stores the new settings as well as applying them: RunMainLoop compares the state with the engine
// on each pass and would otherwise apply the same change again every frame.
void ApplyScreenMode(int scale, bool resizable, bool fullscreen, bool altFullscreen)
{
    FrontendState &state = Frontend();
    state.scale = scale;
    state.resizable = resizable;
    state.fullscreen = fullscreen;
    state.altFullscreen = altFullscreen;
    SDL_SetWindowSize(state.window, LogicalWidth * scale, LogicalHeight * scale);
    SDL_RenderSetIntegerScale(state.renderer, altFullscreen ? SDL_TRUE : SDL_FALSE);
    uint32_t mode = 0;
    if (fullscreen)
        mode = altFullscreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A mode of 0 returns the window from fullscreen to the desktop.
    SDL_SetWindowFullscreen(state.window, mode);
    if (fullscreen)
        SDL_RaiseWindow(state.window);
    // Comes after the fullscreen switch because SDL does not let the resizable state of a
    // fullscreen window be changed.
    SDL_SetWindowResizable(state.window, resizable ? SDL_TRUE : SDL_FALSE);
}

// The pixels must hold LogicalHeight rows of Pitch bytes each, as the whole texture is replaced.
void PresentFrame(const uint32_t *pixels)
{
    FrontendState &state = Frontend();
    // Lasts until the function returns, so a fault of the main thread during the upload or the
    // present ends the process with a text message instead of trying to draw.
    const VideoCall call;
    SDL_UpdateTexture(state.texture, nullptr, pixels, Pitch);
    // In these modes the window's shape can differ from the picture's, and the bars around it
    // would keep old contents. A fixed window is covered entirely by the copy.
    if (state.fullscreen || state.resizable)
        SDL_RenderClear(state.renderer);
    SDL_RenderCopy(state.renderer, state.texture, nullptr, nullptr);
    SDL_RenderPresent(state.renderer);
}

void DispatchEvent(const SDL_Event &event)
{
    FrontendState &state = Frontend();
    ui::Engine &engine = ui::Engine::Instance();
    switch (event.type)
    {
    case SDL_QUIT:
        // With fast quit on, a close request exits at once. Otherwise PopWindow is called first,
        // and the engine exits only if it returns true.
        if (engine.GetFastQuit() || engine.PopWindow())
            engine.Exit();
        break;
    case SDL_WINDOWEVENT:
        // No motion event may have arrived when the window first appears, so the pointer is worked
        // out from screen coordinates, once only. With the pointer at 700, the window at 100 and a
        // scale of 2, the engine gets (700 - 100) / 2 = 300.
        if (event.window.event == SDL_WINDOWEVENT_SHOWN && !state.mousePositionSet)
        {
            int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
            SDL_GetGlobalMouseState(&globalX, &globalY);
            if (state.window)
                SDL_GetWindowPosition(state.window, &windowX, &windowY);
            const int scale = state.scale > 0 ? state.scale : 1;
            state.lastMouseX = (globalX - windowX) / scale;
            state.lastMouseY = (globalY - windowY) / scale;
            engine.FeedMouseMove(state.lastMouseX, state.lastMouseY);
            state.mousePositionSet = true;
        }
        break;
    case SDL_KEYDOWN:
    {
        const int mod = event.key.keysym.mod;
        // Auto-repeats are left out so that holding Ctrl+Q asks only once; the repeats go to the
        // engine as ordinary key presses.
        if (!event.key.repeat && event.key.keysym.sym == SDLK_q && (mod & KMOD_CTRL))
            engine.ConfirmExit();
        else
            engine.FeedKeyPress(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat, mod & KMOD_SHIFT,
                                mod & KMOD_CTRL, mod & KMOD_ALT);
        break;
    }
    case SDL_KEYUP:
    {
        const int mod = event.key.keysym.mod;
        engine.FeedKeyRelease(event.key.keysym.sym, event.key.keysym.scancode, event.key.repeat, mod & KMOD_SHIFT,
                              mod & KMOD_CTRL, mod & KMOD_ALT);
        break;
    }
    case SDL_TEXTINPUT:
        engine.FeedTextInput(ByteString(event.text.text).FromUtf8(true));
        break;
    case SDL_MOUSEMOTION:
        state.lastMouseX = event.motion.x;
        state.lastMouseY = event.motion.y;
        // From the first motion event on, button events update the remembered position; before it,
        // they leave that position alone.
        state.mouseMoved = true;
        engine.FeedMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (state.mouseMoved)
        {
            state.lastMouseX = event.button.x;
            state.lastMouseY = event.button.y;
        }
        engine.FeedMouseDown(event.button.x, event.button.y, event.button.button);
        // Capturing the mouse keeps motion and the release coming while a drag is outside the
        // window. The button-up case ends it.
        SDL_CaptureMouse(SDL_TRUE);
        break;
    case SDL_MOUSEBUTTONUP:
    {
        int x = event.button.x, y = event.button.y;
        if (state.mouseMoved)
        {
            state.lastMouseX = x;
            state.lastMouseY = y;
        }
        else
        {
            // Before any motion the release is reported at the remembered position, not at the
            // event's own.
            x = state.lastMouseX;
            y = state.lastMouseY;
        }
        engine.FeedMouseUp(x, y, event.button.button);
        SDL_CaptureMouse(SDL_FALSE);
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel reports its amounts with the opposite sign, so -1 becomes 1 here and the
        // engine sees one convention for both settings.
        const int amount = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        engine.FeedMouseWheel(state.lastMouseX, state.lastMouseY, amount);
        break;
    }
    default:
        break;
    }
}

// Runs until the engine stops or a break is taken. The scope object counts this loop as running,
// which lets the signal handler leave a signal sent from elsewhere to ShowPendingFatalSignal.
void RunMainLoop()
{
    FrontendState &state = Frontend();
    ui::Engine &engine = ui::Engine::Instance();
    FramePacer pacer;
    const MainLoopScope scope;
    while (engine.Running())
    {
        const uint32_t frameStart = SDL_GetTicks();
        ShowPendingFatalSignal();
        NoteMainLoopPass();
        if (engine.TakeBreak())
            return;
        SDL_Event event;
        while (true)
        {
            bool got;
            {
                // The inner block ends the mark before DispatchEvent runs, so a fault while
                // handling an event can still draw the fatal-error screen.
                const VideoCall call;
                got = SDL_PollEvent(&event);
            }
            if (!got)
                break;
            DispatchEvent(event);
        }
        // Asked again because an event just handled may have requested the break; the loop then
        // ends without another tick or draw.
        if (engine.TakeBreak())
            return;
        engine.Tick();
        engine.Draw();
        // Settings changed by the events, the tick or the drawing take effect before this frame is
        // presented.
        if (engine.GetScale() != state.scale || engine.GetFullscreen() != state.fullscreen ||
            engine.GetAltFullscreen() != state.altFullscreen || engine.GetResizable() != state.resizable)
            ApplyScreenMode(engine.GetScale(), engine.GetResizable(), engine.GetFullscreen(), engine.GetAltFullscreen());
        if (state.surface)
            PresentFrame(state.surface->Data());
        // Work is timed before the sleep and the whole frame after it. With a limit of 60 and an
        // average of 5 ms of work, the sleep is 1000 / 60 - 5, rounded to 12 ms.
        const int sleep = pacer.AfterWork(SDL_GetTicks() - frameStart, engine.GetFpsLimit());
        if (sleep > 0)
            SDL_Delay(uint32_t(sleep));
        pacer.AfterFrame(SDL_GetTicks() - frameStart);
        if (state.intervals.FpsPushDue(frameStart))
            engine.SetFps(pacer.MeasuredFps());
        if (state.intervals.ClientTickDue(frameStart))
            Client::Instance().Tick();
        if (state.doubleScale)
        {
            // Cleared before the prompt opens, as a nested loop running meanwhile would find it
            // still set and make the offer again.
            state.doubleScale = false;
            OfferDoubleScale();
        }
    }
}

// Only a refusal changes anything: it stores scale 1 as the preference and sets it on the engine,
// and the main loop resizes the window on its next pass when it sees the difference.
void OfferDoubleScale()
{
    const FrontendState &state = Frontend();
    const ByteString message = ByteString::FromParts(
        "Switching to double size mode since your screen was determined to be large enough: ", state.desktopWidth, "x",
        state.desktopHeight, " detected, ", LogicalWidth * 2, "x", LogicalHeight * 2, " required",
        "\nTo undo this, hit Cancel. You can toggle double size mode in settings at any time.");
    if (!ConfirmPrompt::Blocking("Large screen detected", message.FromUtf8(), "Confirm"))
    {
        Client::Instance().SetPref("Scale", 1);
        ui::Engine::Instance().SetScale(1);
    }
}

void RestoreWindowPosition()
{
    FrontendState &state = Frontend();
    Client &client = Client::Instance();
    // A sentinel no stored position can hold tells "not stored" apart from any stored number.
    constexpr int Unset = INT32_MIN;
    const int storedX = client.GetPrefInteger("WindowX", Unset);
    const int storedY = client.GetPrefInteger("WindowY", Unset);
    // Half a position is of no use, so if either number is missing the window stays where it is.
    if (storedX == Unset || storedY == Unset)
        return;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(state.window, &top, &left, nullptr, nullptr);
    // The sum is made in long so that, where long is wider than int, a stored value near the int
    // limit cannot overflow.
    const long x = long(storedX) + left;
    const long y = long(storedY) + top;
    // Only a corner strictly inside the usable desktop size is accepted, so a position stored on a
    // larger screen cannot put the window out of sight. The size comes from OpenVideo, which must
    // have run.
    if (x > 0 && x < state.desktopWidth && y > 0 && y < state.desktopHeight)
        SDL_SetWindowPosition(state.window, int(x), int(y));
}

void RecentreWindow()
{
    SDL_SetWindowPosition(Frontend().window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Subtracts the borders that RestoreWindowPosition adds: with a left border of 4, x = 104 is
// stored as 100 and restored as 104. Without this the window would shift by its border on each
// start.
void StoreWindowPosition()
{
    FrontendState &state = Frontend();
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(state.window, &x, &y);
    SDL_GetWindowBordersSize(state.window, &top, &left, nullptr, nullptr);
    Client &client = Client::Instance();
    client.SetPref("WindowX", x - left);
    client.SetPref("WindowY", y - top);
}

void CopyToClipboard(const ByteString &text)
{
    SDL_SetClipboardText(text.c_str());
}

ByteString PasteFromClipboard()
{
    char *text = SDL_GetClipboardText();
    if (!text)
        return ByteString();
    // Copied first because SDL allocated the text and it has to be given back with SDL_free.
    ByteString result(text);
    SDL_free(text);
    return result;
}

int ModifierState()
{
    // The bits pass through unchanged, lock states included; the assertions at the top tie the
    // toolkit's modifier values to them.
    return SDL_GetModState();
}

// Wraps to 0 after about 49 days, so intervals should be taken as unsigned 32-bit differences.
uint32_t ElapsedMilliseconds()
{
    return SDL_GetTicks();
}

// Gives the toolkit the clipboard, the clock and the main loop as functions to call. It must run
// before the toolkit needs any of them.
void InstallToolkitHooks()
{
    ui::PlatformHooks hooks;
    hooks.copyToClipboard = CopyToClipboard;
    hooks.pasteFromClipboard = PasteFromClipboard;
    hooks.elapsedMilliseconds = ElapsedMilliseconds;
    ui::InstallPlatformHooks(std::move(hooks));
    ui::SetMainLoop(RunMainLoop);
}
