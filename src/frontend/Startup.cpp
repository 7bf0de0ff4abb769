/*
 * Merges the stored preferences with the command line into the settings of this run, judges
 * whether the desktop has room for a doubled window, and connects the request broker to the
 * renderer and the toolkit. Preferences are read first, so that an argument given for the same
 * setting wins.
 */
#include "frontend/Startup.h"

#include "client/Client.h"
#include "client/RequestBroker.h"
#include "game/BrokerPictureSource.h"
#include "graphics/Graphics.h"
#include "rendering/SaveRenderer.h"

#include <cstdio>
#include <exception>

StartupSettings ReadStartupSettings(Client &client, const ArgumentMap &arguments)
{
    StartupSettings settings;
    settings.scale = client.GetPrefInteger("Scale", 1);
    settings.resizable = client.GetPrefBool("Resizable", false);
    settings.fullscreen = client.GetPrefBool("Fullscreen", false);
    settings.altFullscreen = client.GetPrefBool("AltFullscreen", false);
    if (arguments.at("kiosk") == "true")
    {
        settings.fullscreen = true;
        client.SetPref("Fullscreen", true);
    }
    const ByteString &scale = arguments.at("scale");
    if (!scale.empty())
    {
        // Nothing could catch the parser's failure this early: the option is dropped with a word.
        try
        {
            settings.scale = scale.ToNumber<int>();
            client.SetPref("Scale", settings.scale);
        }
        catch (const std::exception &)
        {
            std::fprintf(stderr, "Ignoring scale: %s is not a number\n", scale.c_str());
        }
    }
    const ByteString &proxy = arguments.at("proxy");
    // settings.proxy keeps its empty default here, so this run uses no proxy either.
    if (proxy == "false")
        client.SetPref("Proxy", "");
    else if (!proxy.empty())
    {
        settings.proxy = proxy;
        client.SetPref("Proxy", proxy);
    }
    else
        settings.proxy = client.GetPrefByteString("Proxy", "");
    // Checked last to cover a stored scale as well as a given one. A value out of range becomes 1,
    // not the nearest bound: 12 gives 1, not 10.
    if (settings.scale < 1 || settings.scale > 10)
        settings.scale = 1;
    return settings;
}

bool WantsDoubleScale(bool firstRun, int desktopWidth, int desktopHeight)
{
    // For a surface of 629 x 424 the limits are 1288 and 878, both exclusive: a 1280 x 1024
    // desktop fails on its width.
    return firstRun && desktopWidth > Graphics::Width * 2 + 30 && desktopHeight > Graphics::Height * 2 + 30;
}

void InstallThumbnailRenderer()
{
    RequestBroker::Instance().SetThumbnailRenderer(&SaveRenderer::RenderShared);
}

void InstallBrokerPictures()
{
    ui::InstallPictureSource(&BrokerPictureSource::Instance());
}
