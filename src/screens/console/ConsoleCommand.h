#pragma once
#include "core/String.h"

// One line of the console's history with what the interpreter answered.
struct ConsoleCommand
{
    String Command;
    // What the interpreter returned; 0 for lines loaded from the preferences.
    int ReturnStatus = 0;
    // The interpreter's result or error text; empty for lines loaded from the preferences.
    String ReturnValue;
};
