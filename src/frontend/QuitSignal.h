#pragma once
// SIGTERM and SIGINT ask the program to quit. SDL turns them into a quit event, which the main loop handles
// as the window's close button (the preferences are written on the way out). A main loop held by a script
// that does not come back to it (a loop inside one of the engine's built-ins, where the run-time limit
// cannot reach) would never see that event: a watch thread then ends the program itself, once no main
// loop pass has run for QuitPatienceMilliseconds after the signal. It writes the preferences as they
// stand and ends the process with status 128 + the signal; the rest of the shutdown, which would run on
// the held thread's data, is skipped.
//
// The patience lies past the scripts' time limit (3000 ms), after which the "not responding" prompt runs
// passes of its own.
constexpr int QuitPatienceMilliseconds = 5000;

// Chains a handler of the two signals in front of SDL's (SDL_Init installs them) and starts the watch.
void InstallQuitSignalWatch();
// Called by the main loop (nested ones included) at each pass. (The fatal-error screen ends the process
// itself on the quit event, well within the patience.)
void NoteMainLoopPass();
// The main loop has ended: the shutdown writes the preferences itself and the watch stands down. Should
// the watch already be ending the process, this never returns.
void EndQuitSignalWatch();
