#include "ui/Engine.h"

#include "Platform.h"
#include "graphics/Graphics.h"
#include "ui/ConfirmPrompt.h"
#include "ui/Window.h"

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
        if (savedScreen)
            olderScreens.push_back(std::move(savedScreen));
        const size_t words = size_t(width) * height;
        savedScreen = std::make_unique<uint32_t[]>(words);
        if (surface)
            std::memcpy(savedScreen.get(), surface->Data(), std::min(words, size_t(Graphics::Width) * Graphics::Height) * 4);
        beneath.push_back({ window, mouseX, mouseY });
        window->DispatchBlur();
    }
    window = newWindow;
}

bool Engine::PopWindow()
{
    if (beneath.empty())
    {
        window = nullptr;
        return true;
    }
    savedScreen.reset();
    if (!olderScreens.empty())
    {
        savedScreen = std::move(olderScreens.back());
        olderScreens.pop_back();
    }
    const Covered top = beneath.back();
    beneath.pop_back();
    window = top.window;
    window->DispatchFocus();
    window->DispatchMouseMove(mouseX, mouseY, mouseX - top.mouseX, mouseY - top.mouseY);
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    ignoreInput = true;
    return false;
}

void Engine::Tick()
{
    if (window)
        window->DispatchTick(tickStep);
    lastTick = Platform::MonotonicMilliseconds();
    ignoreInput = false;
}

void Engine::Draw()
{
    if (!surface)
        return;
    surface->Clear();
    const bool fillsScreen = window && window->position == Point(0, 0) && window->size == Point(width, height);
    if (savedScreen && window && !fillsScreen)
    {
        const size_t words = std::min(size_t(width) * height, size_t(Graphics::Width) * Graphics::Height);
        std::memcpy(surface->Data(), savedScreen.get(), words * 4);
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
    new ConfirmPrompt("You are about to quit", "Are you sure you want to exit the game?", new ExitConfirmation());
}

void Engine::FeedKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (Accepting())
        window->DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void Engine::FeedKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    if (Accepting())
        window->DispatchKeyRelease(key, scan, repeat, shift, ctrl, alt);
}

void Engine::FeedTextInput(String text)
{
    if (Accepting())
        window->DispatchTextInput(std::move(text));
}

void Engine::FeedMouseDown(int x, int y, int button)
{
    if (Accepting())
        window->DispatchMouseDown(x, y, button);
}

void Engine::FeedMouseUp(int x, int y, int button)
{
    if (Accepting())
        window->DispatchMouseUp(x, y, button);
}

void Engine::FeedMouseMove(int x, int y)
{
    mouseX = x;
    mouseY = y;
    if (Accepting())
        window->DispatchMouseMove(x, y, x - previousMouseX, y - previousMouseY);
    previousMouseX = x;
    previousMouseY = y;
}

void Engine::FeedMouseWheel(int x, int y, int amount)
{
    if (Accepting())
        window->DispatchMouseWheel(x, y, amount);
}
}
