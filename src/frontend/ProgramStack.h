#pragma once
// The program runs on a thread of its own with a stack of the size it asks for: scripts run on the main
// loop's thread, and a script's recursion must meet the script engine's own limits before the end of the
// C stack (script/LuaCStack.h). The thread that calls RunOnStack only waits, with every signal blocked,
// so that signals sent to the process reach the program's thread as they reached the main thread.
#include <cstddef>

// Runs body(argc, argv) on the new thread and returns its result; on the calling thread when no thread
// with that stack can be made.
int RunOnStack(size_t stackSize, int (*body)(int, char **), int argc, char **argv);
