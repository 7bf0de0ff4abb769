#pragma once
// The process-wide object through which every screen is shown: the current window, the windows it
// covers (each with the screen as it looked when covered and the mouse position of that moment), the
// input the front end feeds in, and the settings the main loop applies. It owns no window; the one
// window it deletes is one flagged for deletion (ui::Window::MarkForDeletion) outside its own
// dispatches, which no dispatch end of its own would delete: the engine's next step does. Main thread
// only.
#include "core/String.h"

#include <memory>
#include <vector>

class Graphics;

namespace ui
{
class Window;

class Engine
{
public:
    static Engine &Instance();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void Begin(int width, int height);
    void SetMaxSize(int width, int height);
    // Shows the window above the current one; a position of -1 on an axis is centred. The window is
    // told (DispatchInitialized) once it is current.
    void PushWindow(Window *window);
    // Returns to the window beneath; true when there was none (no window is current afterwards). The
    // window leaving is told (DispatchExit) once it is no longer current, before the one uncovered
    // gets the focus.
    bool PopWindow();
    // Puts the window on top once: pushed when it is not on the stack, taken from its place and pushed
    // again when other windows cover it (so that no window is ever on the stack twice), left where it
    // is when a modal window above it still waits for an answer. True when it is the current window
    // afterwards.
    bool BringToFront(Window *window);
    // Whether the window is current or covered by the current one.
    bool IsShown(const Window *window) const;
    // The stack, bottom first, the current window last.
    std::vector<Window *> Stack() const;
    // Tick, Draw and the Feed operations are the engine's steps: each first deletes the windows
    // flagged for deletion outside their own dispatches (off the stack first, like a window closing
    // itself), unless it runs inside another step (a blocking dialog's loop), where a window being
    // dispatched further out could still be on the call stack.
    void Tick();
    void Draw();
    // The measured rate; the tick step follows from it.
    void SetFps(float fps);
    void Exit() { running = false; }
    void BreakLoop() { breakLoop = true; }
    // Asks the user whether to quit.
    void ConfirmExit();

    void FeedKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    void FeedKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    void FeedTextInput(String text);
    void FeedMouseDown(int x, int y, int button);
    void FeedMouseUp(int x, int y, int button);
    // The position is tracked even while input is ignored.
    void FeedMouseMove(int x, int y);
    void FeedMouseWheel(int x, int y, int amount);

    int GetScale() const { return scale; }
    void SetScale(int value) { scale = value; }
    bool GetFullscreen() const { return fullscreen; }
    void SetFullscreen(bool value) { fullscreen = value; }
    bool GetAltFullscreen() const { return altFullscreen; }
    void SetAltFullscreen(bool value) { altFullscreen = value; }
    bool GetResizable() const { return resizable; }
    void SetResizable(bool value) { resizable = value; }
    bool GetFastQuit() const { return fastQuit; }
    void SetFastQuit(bool value) { fastQuit = value; }
    float GetFpsLimit() const { return fpsLimit; }
    void SetFpsLimit(float value) { fpsLimit = value; }
    float GetFps() const { return fps; }
    float GetTickStep() const { return tickStep; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetMaxWidth() const { return maxWidth; }
    int GetMaxHeight() const { return maxHeight; }
    int GetMouseX() const { return mouseX; }
    int GetMouseY() const { return mouseY; }
    int LastTick() const { return lastTick; }
    Window *GetWindow() const { return window; }
    Graphics *Surface() const { return surface; }
    // main sets the window surface; a panel swaps in its back buffer while its children draw.
    void SetSurface(Graphics *value) { surface = value; }
    bool Running() const { return running; }
    // True once when a break was asked for: the innermost main loop returns.
    bool TakeBreak()
    {
        const bool was = breakLoop;
        breakLoop = false;
        return was;
    }
    bool IgnoringInput() const { return ignoreInput; }
    int DimStep() const { return dimStep; }

private:
    Engine() = default;
    ~Engine() = default;

    // The window's lifecycle reaches the engine through these.
    friend class Window;
    // Lists a window flagged for deletion; the next step deletes it unless it is deleted before.
    void DeleteWhenIdle(Window *window);
    // Takes a listed window off the stack and deletes it (the end of its own dispatch does too).
    void DeleteFlagged(Window *window);
    // A window being destroyed leaves every list of the engine but the current window, which it closes.
    void Forget(Window *window);

    class Step;
    void DeleteFlaggedWindows();
    // Takes every covered entry of the window off the stack; true when there was one.
    bool Uncover(Window *window);
    bool Accepting() const { return window && !ignoreInput; }

    using Screen = std::unique_ptr<uint32_t[]>;
    // One covered window: the mouse position and a copy of the screen of the moment it was covered.
    // The current window is drawn over the screen of the top entry.
    struct Covered
    {
        Window *window;
        int mouseX, mouseY;
        Screen screen;
    };

    float fpsLimit = 60;
    Graphics *surface = nullptr;
    int scale = 1;
    bool fullscreen = false;
    bool altFullscreen = false;
    bool resizable = false;
    float tickStep = 0;
    float fps = 0;
    std::vector<Covered> beneath;
    Window *window = nullptr;
    std::vector<Window *> flagged;
    int steps = 0;
    int dimStep = 0;
    bool ignoreInput = false;
    bool running = false;
    bool breakLoop = false;
    bool fastQuit = true;
    int lastTick = 0;
    int mouseX = 0, mouseY = 0;
    int previousMouseX = 0, previousMouseY = 0;
    int width = 0, height = 0;
    int maxWidth = 0, maxHeight = 0;
};
}
