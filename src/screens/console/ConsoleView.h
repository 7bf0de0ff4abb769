#pragma once
// The console's window: the input line at the bottom of a 629 x 150 strip, the latest lines with their
// results above it. The grave-accent key and Escape close it on the next tick.
#include <vector>

#include "ui/Window.h"

class ConsoleController;
class ConsoleModel;

namespace ui
{
class Label;
class Textbox;
}

class ConsoleView : public ui::Window
{
public:
    ConsoleView();
    ~ConsoleView() override;

    void NotifyPreviousCommandsChanged(ConsoleModel *model);
    void NotifyCurrentCommandChanged(ConsoleModel *model);

    void DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt) override;
    void DispatchTextInput(String text) override;

    // Set by the controller right after making the view; borrowed.
    ConsoleController *controller = nullptr;
    ui::Textbox *GetCommandField() const { return commandField; }
    const std::vector<ui::Label *> &GetCommandList() const { return commandList; }

protected:
    void OnTick(float dt) override;
    void OnDraw() override;

private:
    ui::Textbox *commandField;
    std::vector<ui::Label *> commandList;
    bool doClose = false;
};
