#pragma once
// Registers the program with the desktop: a menu entry, the handler of "sbxsave" links and the MIME type
// of save and stamp files with its icons. The files for the desktop's tools are written into a private
// temporary directory and removed afterwards; the tools run without a shell.
#include "core/String.h"

// True only when every registration command ended with status 0. An executable path holding a control
// character is refused (a line break would add lines to the desktop entries).
bool InstallDesktopIntegration(const ByteString &executable);
