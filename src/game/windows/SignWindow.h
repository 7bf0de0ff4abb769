#pragma once
// The sign window: the text and the pointer of a new sign, or of an existing one, which it also moves
// and deletes. An existing sign changes as the text is typed.
#include "ui/Point.h"
#include "ui/Window.h"

class SignTool;
class Simulation;
struct Sign;
namespace ui
{
class DropDown;
class Textbox;
}

class SignWindow : public ui::Window
{
public:
    static constexpr int MaxTextLength = 45;

    // signID -1 for a new sign at the position. Shown and made current at once.
    SignWindow(SignTool *tool, Simulation *sim, int signID, ui::Point position);

    void SignTextAction();
    void MoveAction();
    void DeleteAction();
    void OkayAction();

    bool IsMoving() const { return moving; }
    ui::DropDown *Justification() const { return justification; }
    ui::Textbox *TextBox() const { return textField; }

    void DispatchDraw() override;
    void DispatchMouseMove(int x, int y, int dx, int dy) override;
    void DispatchMouseDown(int x, int y, int button) override;
    void DispatchMouseUp(int x, int y, int button) override;
    void DispatchMouseWheel(int x, int y, int delta) override;
    void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void DispatchKeyRelease(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;

protected:
    void OnDraw() override;
    void OnCancelRequest(int source) override;

private:
    Sign *Edited() const;

    ui::DropDown *justification = nullptr;
    ui::Textbox *textField = nullptr;
    SignTool *tool;
    bool moving = false;
    Simulation *sim;
    int signID;
    ui::Point signPosition;
};
