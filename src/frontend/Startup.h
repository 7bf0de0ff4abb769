#pragma once
// The window settings and the proxy as start-up takes them from the preferences and the command line,
// storing what the command line changes.
#include "core/String.h"
#include "frontend/CommandLine.h"

class Client;

struct StartupSettings
{
    // Limited to 1..10 for the run; the stored "Scale" keeps what was given.
    int scale = 1;
    bool resizable = false;
    bool fullscreen = false;
    bool altFullscreen = false;
    ByteString proxy;
};

// "kiosk" switches full screen on and stores it; a "scale:" value is stored ("Ignoring scale: ..." on
// standard error when it is not a whole number, which is then dropped); "proxy:false" stores an empty
// proxy, any other "proxy:" value is used and stored, and without one the stored proxy is used.
StartupSettings ReadStartupSettings(Client &client, const ArgumentMap &arguments);

// A first run on a desktop that holds the doubled window with more than 30 pixels to spare both ways.
bool WantsDoubleScale(bool firstRun, int desktopWidth, int desktopHeight);

// Lets the request broker draw save thumbnails with the save renderer.
void InstallThumbnailRenderer();
// Lets the toolkit's save and avatar buttons take their pictures from the request broker.
void InstallBrokerPictures();
