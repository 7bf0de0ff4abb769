#pragma once
// The console's colouring of Lua lines: a copy of the line with the text drawing's colour codes in
// front of each keyword, name, number, string, comment and brace. Only codes are added; removing them
// gives back the line.
#include "core/String.h"

String LuaSyntaxHighlight(const String &line);
