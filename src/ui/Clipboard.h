#pragma once
// The system clipboard and the clock, as the front end offers them to the widgets. Until a front end
// installs its own functions (it does so once, at start-up), the clipboard is a text held in this
// process and the clock stands at 0, which is what headless runs and tests see. Main thread only.
#include "core/String.h"

#include <cstdint>
#include <functional>

namespace ui
{
struct PlatformHooks
{
    std::function<void(const ByteString &)> copyToClipboard;
    std::function<ByteString()> pasteFromClipboard;
    std::function<uint32_t()> elapsedMilliseconds;
};

// Any hook left empty keeps the in-process stand-in.
void InstallPlatformHooks(PlatformHooks hooks);

// UTF-8 text.
void CopyToClipboard(const ByteString &text);
ByteString PasteFromClipboard();
uint32_t ElapsedMilliseconds();
}
