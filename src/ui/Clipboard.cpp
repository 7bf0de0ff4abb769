/*
 * Routes clipboard and clock calls to the installed hooks, or to in-process substitutes.
 */
#include "ui/Clipboard.h"

#include <utility>

namespace ui
{
namespace
{
struct Platform
{
    PlatformHooks hooks;
    ByteString heldText;
};

Platform &State()
{
    // Built on first use, so hooks can be installed before any other call here.
    static Platform platform;
    return platform;
}
}

void InstallPlatformHooks(PlatformHooks hooks)
{
    State().hooks = std::move(hooks);
}

void CopyToClipboard(const ByteString &text)
{
    Platform &platform = State();
    // Hooks are tested one by one; once copying is hooked, heldText no longer changes.
    if (platform.hooks.copyToClipboard)
        platform.hooks.copyToClipboard(text);
    else
        platform.heldText = text;
}

ByteString PasteFromClipboard()
{
    Platform &platform = State();
    if (platform.hooks.pasteFromClipboard)
        return platform.hooks.pasteFromClipboard();
    return platform.heldText;
}

uint32_t ElapsedMilliseconds()
{
    Platform &platform = State();
    return platform.hooks.elapsedMilliseconds ? platform.hooks.elapsedMilliseconds() : 0;
}
}
