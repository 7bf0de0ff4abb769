#pragma once
// What the game controller hands to the script host: every raw input event, the selected tools and the
// frame, before the program itself handles them. The script layer's command interface derives from it;
// this base lets every event through and runs nothing, so the game screen works without a script host.
//
// The event operations return true to let the program handle the event as usual, false when a script
// consumed it.
class Tool;

namespace ui
{
class Window;
}

class ScriptEvents
{
public:
    virtual ~ScriptEvents() = default;

    // selection: 0 left, 1 right, 2 alternate, 3 replace; the tool may be null.
    virtual bool OnActiveToolChanged(int selection, Tool *tool);
    virtual bool OnMouseMove(int x, int y, int dx, int dy);
    virtual bool OnMouseDown(int x, int y, int button);
    // reason: 0 the button was released, 1 the window lost the focus, 2 a stroke was cut off at the edge
    // of the field.
    virtual bool OnMouseUp(int x, int y, int button, char reason);
    virtual bool OnMouseWheel(int x, int y, int delta);
    virtual bool OnKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    virtual bool OnKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt);
    // Every frame.
    virtual bool OnMouseTick();
    // Once per frame, after the frame is drawn.
    virtual void OnTick();

    // The script host's start, run on the first frame of the game screen (it runs the start-up script).
    virtual void Init();
    // The window scripts draw on and add their widgets to.
    virtual void SetWindow(ui::Window *window);
};
