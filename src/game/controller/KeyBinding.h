#pragma once
// One row of the game screen's key table (GameControllerKeys.cpp): the key, what it asks of the modifier
// flags and of the screen's state, what it does, and the stage of a press or release that runs it.
// GameController::KeyBindings gives one stage's rows in the table's order.

class GameController;
class GameView;

// A key press or release as the bindings see it: the event's values, and the controller and view it acts on.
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
    // Where a key event meets the row. A press goes to PressSeenFirst, then (unless the debug overlays
    // take it) to the window's components and then to Press; a release to ReleaseSeenFirst, then the
    // components, then Release. The script hook sees both first and may stop them before any stage.
    enum Stage
    {
        // GameView::OnKeyPress: the first row that matches runs and takes the key.
        Press,
        // GameController::KeyPress, before the debug overlays: every row that matches runs, in order, and
        // the key goes on to them and to Press.
        PressSeenFirst,
        // GameController::KeyRelease: every row that matches runs and the key goes on.
        ReleaseSeenFirst,
        // GameView::OnKeyRelease: the first row that matches runs and takes the key.
        Release,
    };
    static constexpr int Stages = Release + 1;
    // Whether every matching row of the stage runs and leaves the key to what follows, rather than the
    // first one taking it.
    static constexpr bool PassesOn(Stage stage) { return stage == PressSeenFirst || stage == ReleaseSeenFirst; }

    using Condition = bool (*)(const KeyEvent &event);
    using Action = void (*)(const KeyEvent &event);

    int key;
    int modifiers;
    // Null: the row always applies. When it fails, the rows after it are tried.
    Condition condition;
    Action action;
    Match match = KeyCode;
    Stage stage = Press;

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
