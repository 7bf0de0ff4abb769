#pragma once
// One row of the game screen's key table (GameController::KeyBindings): the key, what it asks of the
// modifier flags and of the screen's state, and what it does. A press runs the first row that matches it.

class GameController;
class GameView;

// A key press as the bindings see it: the event's values, and the controller and view it acts on.
struct KeyEvent
{
    GameController &controller;
    GameView &view;
    int key;
    int scan;
    bool repeat;
    bool shift;
    bool ctrl;
    bool alt;
};

struct KeyBinding
{
    // What a row asks of the event's Shift and Ctrl flags, joined with |. Alt is asked by no row; the
    // actions that care read it from the event.
    enum Modifiers
    {
        Any = 0,
        Shift = 1,
        Ctrl = 2,
        NoShift = 4,
        NoCtrl = 8,
    };
    // What the row's key is compared with, and whether a key repeat may run it.
    enum Match
    {
        KeyCode,
        KeyCodeOrRepeat,
        ScanCode,
    };
    using Condition = bool (*)(const KeyEvent &event);
    using Action = void (*)(const KeyEvent &event);

    int key;
    int modifiers;
    // Null: the row always applies. When it fails, the rows after it are tried.
    Condition condition;
    Action action;
    Match match = KeyCode;

    // The key, the modifier flags and the repeat rule, leaving the condition out.
    bool Fits(int pressKey, int pressScan, bool repeat, bool shift, bool ctrl) const
    {
        if ((match == ScanCode ? pressScan : pressKey) != key)
            return false;
        if (repeat && match != KeyCodeOrRepeat)
            return false;
        if (((modifiers & Shift) && !shift) || ((modifiers & NoShift) && shift))
            return false;
        if (((modifiers & Ctrl) && !ctrl) || ((modifiers & NoCtrl) && ctrl))
            return false;
        return true;
    }

    bool Matches(const KeyEvent &event) const
    {
        return Fits(event.key, event.scan, event.repeat, event.shift, event.ctrl) && (!condition || condition(event));
    }
};
