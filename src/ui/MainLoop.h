#pragma once
// The toolkit's way into the program's main loop, which it cannot name: the loop belongs to the front end
// above it. Blocking dialogs run it here until their answer breaks it (ui::Engine::BreakLoop) or the
// program stops. The front end installs its loop once at start-up; tests install one that drives the
// engine themselves. Main thread only.
#include <functional>

namespace ui
{
// An empty function removes the loop again.
void SetMainLoop(std::function<void()> loop);
// Runs the installed loop; without one, returns at once (the caller's answer keeps its initial value).
void RunMainLoop();
}
