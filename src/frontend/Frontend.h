#pragma once
// The SDL front end, the only code that talks to SDL: the one window with its renderer and streaming
// texture, the screen mode, the upload of each finished frame, SDL events turned into calls of the UI
// engine, the paced main loop, the one-time offer to undo the automatic double scale, the stored window
// position, the fatal-error screen, and the clipboard, modifier keys and clock for the rest of the
// program. Main thread only, except the fatal-signal handler.
#include "core/String.h"
#include "frontend/FramePacing.h"

#include <cstdint>

class Graphics;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

struct FrontendState
{
    SDL_Window *window = nullptr;
    SDL_Renderer *renderer = nullptr;
    SDL_Texture *texture = nullptr;
    // The surface presented each frame and by the fatal-error screen (main sets it).
    Graphics *surface = nullptr;
    // The applied mode; main sets it before OpenVideo.
    int scale = 1;
    bool resizable = false;
    bool fullscreen = false;
    bool altFullscreen = false;
    // The usable size of the desktop the window opened on.
    int desktopWidth = 1280;
    int desktopHeight = 1024;
    // Set by main when it doubled the scale on a first run; the main loop then offers to undo it.
    bool doubleScale = false;
    int lastMouseX = 0;
    int lastMouseY = 0;
    bool mouseMoved = false;
    bool mousePositionSet = false;
    // The last FPS push and client tick.
    LoopIntervals intervals;
};

FrontendState &Frontend();

// SDL's video layer, which start-up opens before the data directory is touched, so that a program that
// cannot show a window ends leaving it as it was. Unless SDL_VIDEODRIVER names a driver, one that shows no
// window (SDL's fallback when no display answers) counts as a failure. 0 when done, also when the layer
// is open already; 1 after printing "Initializing SDL: ..." to standard error.
int OpenVideoLayer();
// The drivers SDL may choose among when the user names none: its own, in its order of preference,
// comma-separated, without those that show no window and without Wayland when libwayland has no display
// to reach (no WAYLAND_SOCKET, no absolute WAYLAND_DISPLAY, no absolute XDG_RUNTIME_DIR).
ByteString WindowVideoDrivers();
// The video layer if it is not open yet, then the window "Sablix" at 629 x 424 times the scale, its
// renderer and texture, the window icon. 0 when done; 1 after printing "Initializing SDL: ..." to
// standard error.
int OpenVideo();
void ApplyScreenMode(int scale, bool resizable, bool fullscreen, bool altFullscreen);
// The 629 x 424 pixels, rows of 2516 bytes.
void PresentFrame(const uint32_t *pixels);
void DispatchEvent(const SDL_Event &event);
// Runs frames until the engine stops running or a break is asked for; re-entrant (blocking dialogs).
void RunMainLoop();
void OfferDoubleScale();
void RestoreWindowPosition();
void RecentreWindow();
void StoreWindowPosition();
// The fatal-error screen over the surface; ends the process with status 255 when the window is closed.
[[noreturn]] void ShowFatalError(const String &details);
// The handler of SIGSEGV, SIGFPE, SIGILL and SIGABRT; any other signal returns at once.
void OnFatalSignal(int signal);
// Installs OnFatalSignal for the four signals, on an alternate stack of the calling (main) thread.
void InstallFatalSignalHandlers();

void CopyToClipboard(const ByteString &text);
ByteString PasteFromClipboard();
int ModifierState();
uint32_t ElapsedMilliseconds();
// Gives the toolkit the clipboard, the clock and the main loop (for blocking dialogs).
void InstallToolkitHooks();

// The 48 x 48 window icon: red, green, blue, alpha bytes, rows of 192 bytes.
const unsigned char *WindowIconPixels();
