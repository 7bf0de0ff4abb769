#include "ui/Engine.h"

#include "core/Platform.h"
#include "graphics/Graphics.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui
{
namespace
{
constexpr int MaxDimStep = 20;
}

Engine &Engine::Instance()
{
    static Engine engine;
    return engine;
}

void Engine::Begin(int width_, int height_)
{
    width = width_;
    height = height_;
    running = true;
}

void Engine::SetMaxSize(int width_, int height_)
{
    maxWidth = width_;
    maxHeight = height_;
}

void Engine::PushWindow(Window *newWindow)
{
    dimStep = 0;
    if (window)
        ignoreInput = true;
    if (newWindow->position.x == -1)
        newWindow->position.x = (width - newWindow->size.x) / 2;
    if (newWindow->position.y == -1)
        newWindow->position.y = (height - newWindow->size.y) / 2;
    if (window)
    {
        const size_t words = size_t(width) * height;
        Screen screen = std::make_unique<uint32_t[]>(words);
        if (surface)
            std::memcpy(screen.get(), surface->Data(), std::min(words, size_t(Graphics::Width) * Graphics::Height) * 4);
        beneath.push_back({ window, mouseX, mouseY, std::move(screen) });
        window->DispatchBlur();
    }
    window = newWindow;
    newWindow->DispatchInitialized();
}

bool Engine::PopWindow()
{
    Window *leaving = window;
    if (beneath.empty())
    {
        window = nullptr;
        if (leaving)
            leaving->DispatchExit();
        return true;
    }
    Covered top = std::move(beneath.back());
    beneath.pop_back();
    window = top.window;
    // Told only once it is off the stack, so that closing or showing windows from its exit hook
    // works on the stack as it now is.
    if (leaving)
        leaving->DispatchExit();
    top.window->DispatchFocus();
    top.window->DispatchMouseMove(mouseX, mouseY, mouseX - top.mouseX, mouseY - top.mouseY);
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    ignoreInput = true;
    return false;
}

bool Engine::BringToFront(Window *target)
{
    if (window == target)
        return true;
    auto entry = std::find_if(beneath.begin(), beneath.end(), [target](const Covered &c) { return c.window == target; });
    if (entry != beneath.end())
    {
        if (window && window->IsModal())
            return false;
        for (auto above = entry + 1; above != beneath.end(); ++above)
            if (above->window->IsModal())
                return false;
        Uncover(target);
    }
    PushWindow(target);
    return true;
}

bool Engine::IsShown(const Window *shown) const
{
    return shown && (window == shown ||
                     std::any_of(beneath.begin(), beneath.end(), [shown](const Covered &c) { return c.window == shown; }));
}

std::vector<Window *> Engine::Stack() const
{
    std::vector<Window *> stack;
    for (const Covered &covered : beneath)
        stack.push_back(covered.window);
    if (window)
        stack.push_back(window);
    return stack;
}

bool Engine::Uncover(Window *covered)
{
    bool found = false;
    // Dropping an entry drops the screen saved when its window was covered: the window above it is
    // then drawn over the screen the dropped one was drawn over, and returns to the one beneath it.
    for (size_t i = beneath.size(); i-- > 0;)
        if (beneath[i].window == covered)
        {
            beneath.erase(beneath.begin() + std::ptrdiff_t(i));
            found = true;
        }
    return found;
}

void Engine::DeleteWhenIdle(Window *flaggedWindow)
{
    if (std::find(flagged.begin(), flagged.end(), flaggedWindow) == flagged.end())
        flagged.push_back(flaggedWindow);
}

void Engine::Forget(Window *gone)
{
    flagged.erase(std::remove(flagged.begin(), flagged.end(), gone), flagged.end());
    Uncover(gone);
}

void Engine::DeleteFlagged(Window *closing)
{
    // As a window closing itself: off the stack (told of its exit) while still whole, then deleted.
    // It stays listed meanwhile: if its exit, or the focus of the window it uncovers, deletes it, its
    // destructor takes it off the list and it is not deleted twice.
    const bool covered = Uncover(closing);
    if (window == closing)
        PopWindow();
    else if (covered)
        closing->DispatchExit();
    auto still = std::find(flagged.begin(), flagged.end(), closing);
    if (still == flagged.end())
        return;
    flagged.erase(still);
    delete closing;
}

void Engine::DeleteFlaggedWindows()
{
    for (;;)
    {
        // A window whose dispatch runs deletes itself when the outermost one ends.
        auto idle = std::find_if(flagged.begin(), flagged.end(), [](const Window *w) { return !w->IsDispatching(); });
        if (idle == flagged.end())
            return;
        DeleteFlagged(*idle);
    }
}

// Brackets one step; the outermost deletes the flagged windows first, when no window code can be
// further up the call stack.
class Engine::Step
{
public:
    explicit Step(Engine &engine_) : engine(engine_)
    {
        if (engine.steps++ == 0)
            engine.DeleteFlaggedWindows();
    }
    ~Step() { --engine.steps; }
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

private:
    Engine &engine;
};

void Engine::Tick()
{
    Step step(*this);
    if (window)
        window->DispatchTick(tickStep);
    lastTick = Platform::MonotonicMilliseconds();
    ignoreInput = false;
}

void Engine::Draw()
{
    Step step(*this);
    if (!surface)
        return;
    surface->Clear();
    const bool fillsScreen = window && window->position == Point(0, 0) && window->size == Point(width, height);
    if (!beneath.empty() && window && !fillsScreen)
    {
        const size_t words = std::min(size_t(width) * height, size_t(Graphics::Width) * Graphics::Height);
        std::memcpy(surface->Data(), beneath.back().screen.get(), words * 4);
        if (dimStep < MaxDimStep)
            ++dimStep;
        const int alpha = int(std::floor((1.0 - std::pow(0.98, dimStep)) * 255.0));
        surface->FillRect(0, 0, width, height, 0, 0, 0, alpha);
    }
    if (window)
        window->DispatchDraw();
}

void Engine::SetFps(float value)
{
    fps = value;
    tickStep = fpsLimit <= 2 ? 1.0f : 60.0f / value;
}

namespace
{
class ExitConfirmation : public ConfirmDialogueCallback
{
public:
    void OnResult(PromptResult result) override
    {
        if (result == 1)
            Engine::Instance().Exit();
    }
};
}

void Engine::ConfirmExit()
{
    ConfirmPrompt::Show("You are about to quit", "Are you sure you want to exit the game?",
                        std::make_unique<ExitConfirmation>());
}

void Engine::FeedKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    Step step(*this);
    if (Accepting())
        window->DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void Engine::FeedKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    Step step(*this);
    if (Accepting())
        window->DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
}

void Engine::FeedTextInput(String text)
{
    Step step(*this);
    if (Accepting())
        window->DispatchTextInput(std::move(text));
}

void Engine::FeedMouseDown(int x, int y, int button)
{
    Step step(*this);
    if (Accepting())
        window->DispatchMouseDown(x, y, button);
}

void Engine::FeedMouseUp(int x, int y, int button)
{
    Step step(*this);
    if (Accepting())
        window->DispatchMouseUp(x, y, button);
}

void Engine::FeedMouseMove(int x, int y)
{
    Step step(*this);
    mouseX = x;
    mouseY = y;
    if (Accepting())
        window->DispatchMouseMove(x, y, x - previousMouseX, y - previousMouseY);
    previousMouseX = x;
    previousMouseY = y;
}

void Engine::FeedMouseWheel(int x, int y, int amount)
{
    Step step(*this);
    if (Accepting())
        window->DispatchMouseWheel(x, y, amount);
}
}
