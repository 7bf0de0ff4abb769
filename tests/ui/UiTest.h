#pragma once
// What the toolkit's tests share: an engine set up afresh around a surface of the test's own, and a
// component that records every call it receives.
#include "graphics/Graphics.h"
#include "ui/Component.h"
#include "ui/Engine.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest
{
// The engine is process-wide: each test starts it with no window, a cleared surface of its own, the
// mouse at (0, 0) and input accepted, and leaves no window behind.
class Fixture : public ::testing::Test
{
protected:
    Graphics surface;
    ui::Engine &engine = ui::Engine::Instance();

    void SetUp() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        engine.SetFpsLimit(60);
        engine.FeedMouseMove(0, 0);
        engine.Tick();
    }
    void TearDown() override
    {
        while (!engine.PopWindow())
            ;
        engine.SetSurface(nullptr);
    }
    uint32_t At(int x, int y) const { return surface.Data()[y * Graphics::Width + x]; }
};

// Records "name x y" for each call (coordinates as received); an optional reaction runs after the
// record, with the event's name, so that a test can remove or delete things from inside an event.
class Probe : public ui::Component
{
public:
    Probe(std::vector<std::string> &log_, std::string name_, ui::Point position_, ui::Point size_)
        : ui::Component(position_, size_), log(log_), name(std::move(name_)) {}

    std::function<void(const std::string &event)> react;

    void Tick(float) override { Note("Tick"); }
    void Draw(ui::Point p) override { Note("Draw", p.x, p.y); }
    void OnMouseHover(int x, int y) override { Note("Hover", x, y); }
    void OnMouseMoved(int x, int y, int, int) override { Note("Moved", x, y); }
    void OnMouseMovedInside(int x, int y, int, int) override { Note("MovedInside", x, y); }
    void OnMouseEnter(int x, int y) override { Note("Enter", x, y); }
    void OnMouseLeave(int x, int y) override { Note("Leave", x, y); }
    void OnMouseDown(int x, int y, int) override { Note("Down", x, y); }
    void OnMouseUp(int x, int y, int) override { Note("Up", x, y); }
    void OnMousePressInside(int x, int y, int) override { Note("PressInside", x, y); }
    void OnMouseReleaseInside(int x, int y, int) override { Note("ReleaseInside", x, y); }
    void OnMouseWheel(int x, int y, int) override { Note("Wheel", x, y); }
    void OnMouseWheelInside(int x, int y, int) override { Note("WheelInside", x, y); }
    void OnKeyPress(int key, int, bool, bool, bool, bool) override { Note("Key", key); }
    void OnKeyRelease(int key, int, bool, bool, bool, bool) override { Note("KeyUp", key); }
    void OnTextInput(String) override { Note("Text"); }

private:
    void Note(const char *event, int x = 0, int y = 0)
    {
        log.push_back(name + " " + event + " " + std::to_string(x) + " " + std::to_string(y));
        if (react)
            react(event);
    }

    std::vector<std::string> &log;
    std::string name;
};
}
