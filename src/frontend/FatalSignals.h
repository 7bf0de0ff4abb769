#pragma once
// What the main loop does for the fatal-signal handler: it tells when it is inside SDL (where a handler
// that interrupted it must not draw) and when a loop is running, and shows a fatal signal that was left
// to it at the start of its next pass. Main thread only.

// Marks the main thread as inside SDL for the object's life.
class VideoCall
{
public:
    VideoCall();
    ~VideoCall();
    VideoCall(const VideoCall &) = delete;
    VideoCall &operator=(const VideoCall &) = delete;
};

// One running main loop, nested ones counted.
class MainLoopScope
{
public:
    MainLoopScope();
    ~MainLoopScope();
    MainLoopScope(const MainLoopScope &) = delete;
    MainLoopScope &operator=(const MainLoopScope &) = delete;
};

// Shows the fatal-error screen (and never returns) when a fatal signal waits for the loop.
void ShowPendingFatalSignal();
