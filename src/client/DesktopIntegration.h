#pragma once
// Registers the program with the desktop: a menu entry, the handler of "sbxsave" links and the MIME type
// of save and stamp files with its icons. The files for the desktop's tools are written into a private
// temporary directory and removed afterwards; the tools run without a shell.
#include "core/String.h"

struct DesktopInstallResult
{
    // True only when every registration command ended with status 0.
    bool installed = false;
    // Why not, in words for the user: each distinct failure once, in the order met ("the command
    // xdg-mime could not be run"). Empty when installed.
    ByteString problem;
};

// An executable path holding a control character is refused (a line break would add lines to the
// desktop entries).
DesktopInstallResult InstallDesktopIntegration(const ByteString &executable);
