/*
 * Checks that clipboard text is held in process while the hooks are empty and passes through the
 * installed functions afterwards; the hooks are emptied again at the end because one captures the
 * local system by reference.
 */
#include "ui/Clipboard.h"

#include <gtest/gtest.h>

TEST(ClipboardTest, HeldInProcessUntilTheFrontEndInstallsItsOwn)
{
    ui::InstallPlatformHooks({});
    // Six bytes take in the two-byte é and the NUL but not the x, so an embedded NUL must survive
    // the copy.
    ui::CopyToClipboard(ByteString("caf\xc3\xa9\0x", 6));
    EXPECT_EQ(ui::PasteFromClipboard(), ByteString("caf\xc3\xa9\0x", 6));
    EXPECT_EQ(ui::ElapsedMilliseconds(), 0u);

    ByteString system;
    ui::PlatformHooks hooks;
    hooks.copyToClipboard = [&system](const ByteString &text) { system = text; };
    hooks.pasteFromClipboard = [] { return ByteString("from the system"); };
    ui::InstallPlatformHooks(hooks);
    ui::CopyToClipboard("copied");
    EXPECT_EQ(system, "copied");
    EXPECT_EQ(ui::PasteFromClipboard(), "from the system");
    EXPECT_EQ(ui::ElapsedMilliseconds(), 0u);
    ui::InstallPlatformHooks({});
}
