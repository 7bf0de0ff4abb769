#include "ui/MainLoop.h"

#include <utility>

namespace ui
{
namespace
{
std::function<void()> &Loop()
{
    static std::function<void()> loop;
    return loop;
}
}

void SetMainLoop(std::function<void()> loop)
{
    Loop() = std::move(loop);
}

void RunMainLoop()
{
    // A copy, so that a loop which replaces the hook while it runs keeps running its own code.
    std::function<void()> loop = Loop();
    if (loop)
        loop();
}
}
