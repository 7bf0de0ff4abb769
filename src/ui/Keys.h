#pragma once
// The key codes, scan codes and modifier bits the toolkit's windows and widgets compare with. They are
// the window system's own values, which the front end passes on untouched: a printable key arrives as its
// lower-case character (so 'q' names the Q key), every other key as one of the codes below. The window
// tests press real keys through the X server, so these values are fixed, not ours to choose.

namespace ui
{
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyDelete = 127;
constexpr int KeyF1 = 0x4000003A;
constexpr int KeyF2 = 0x4000003B;
constexpr int KeyF3 = 0x4000003C;
constexpr int KeyF5 = 0x4000003E;
constexpr int KeyInsert = 0x40000049;
constexpr int KeyHome = 0x4000004A;
constexpr int KeyEnd = 0x4000004D;
constexpr int KeyRight = 0x4000004F;
constexpr int KeyLeft = 0x40000050;
constexpr int KeyDown = 0x40000051;
constexpr int KeyUp = 0x40000052;
constexpr int KeyKeypadEnter = 0x40000058;
constexpr int KeyLCtrl = 0x400000E0;
constexpr int KeyLShift = 0x400000E1;
constexpr int KeyLAlt = 0x400000E2;
constexpr int KeyRCtrl = 0x400000E4;
constexpr int KeyRShift = 0x400000E5;
constexpr int KeyRAlt = 0x400000E6;

// The key left of 1, by its place on the keyboard: the character it types differs between layouts.
constexpr int ScanGrave = 53;

// Bits of the keyboard's modifier state, as the window system reports it (a key event carries only the
// three flags shift, ctrl and alt; the state tells left from right and knows the lock keys).
constexpr int ModLShift = 0x0001;
constexpr int ModRShift = 0x0002;
constexpr int ModLCtrl = 0x0040;
constexpr int ModRCtrl = 0x0080;
constexpr int ModLAlt = 0x0100;
constexpr int ModRAlt = 0x0200;
constexpr int ModShift = ModLShift | ModRShift;
constexpr int ModCtrl = ModLCtrl | ModRCtrl;
constexpr int ModAlt = ModLAlt | ModRAlt;
// AltGr, on layouts where it is a key of its own rather than the right Alt.
constexpr int ModAltGr = 0x4000;
// Every bit of a modifier key held down: shift, ctrl, alt and the system keys, left and right, and AltGr.
// The bits of Num Lock, Caps Lock and Scroll Lock are states, not keys held.
constexpr int ModHeldKeys = 0x0FFF | ModAltGr;

// Return and the keypad's Enter do the same everywhere.
constexpr bool IsEnterKey(int key)
{
    return key == KeyReturn || key == KeyKeypadEnter;
}

// The left and the right modifier key both count.
constexpr bool IsCtrlKey(int key)
{
    return key == KeyLCtrl || key == KeyRCtrl;
}

constexpr bool IsShiftKey(int key)
{
    return key == KeyLShift || key == KeyRShift;
}

constexpr bool IsAltKey(int key)
{
    return key == KeyLAlt || key == KeyRAlt;
}
}
