#pragma once
// The process-wide object through which every screen is shown: the current window, the windows it
// covers (each with the screen as it looked when covered and the mouse position of that moment), the
// input the front end feeds in, and the settings the main loop applies. It never owns or deletes a
// window. Main thread only.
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
    // Shows the window above the current one; a position of -1 on an axis is centred.
    void PushWindow(Window *window);
    // Returns to the window beneath; true when there was none (no window is current afterwards).
    bool PopWindow();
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

    bool Accepting() const { return window && !ignoreInput; }

    using Screen = std::unique_ptr<uint32_t[]>;
    struct Covered
    {
        Window *window;
        int mouseX, mouseY;
    };

    float fpsLimit = 60;
    Graphics *surface = nullptr;
    int scale = 1;
    bool fullscreen = false;
    bool altFullscreen = false;
    bool resizable = false;
    float tickStep = 0;
    float fps = 0;
    Screen savedScreen;
    std::vector<Screen> olderScreens;
    std::vector<Covered> beneath;
    Window *window = nullptr;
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
