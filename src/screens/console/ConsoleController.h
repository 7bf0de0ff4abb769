#pragma once
// The script console: a strip across the top of the screen where lines are typed for the game's
// interpreter, above them the latest lines with their results. The game screen makes one the first
// time the console is opened and keeps it; showing it pushes GetView(), closing only takes it off.
#include "core/String.h"

class Client;
class CommandInterface;
class ConsoleModel;
class ConsoleView;
class ControllerCallback;

class ConsoleController
{
public:
    // The callback (owned; may be null) runs on Exit; the interpreter is borrowed.
    ConsoleController(ControllerCallback *callback, CommandInterface *commandInterface);
    ConsoleController(ControllerCallback *callback, CommandInterface *commandInterface, Client &client);
    virtual ~ConsoleController();
    ConsoleController(const ConsoleController &) = delete;
    ConsoleController &operator=(const ConsoleController &) = delete;

    ConsoleView *GetView() const { return view; }
    // Brings the view to the top (ui::Window::MakeCurrent).
    void Show();

    void EvaluateCommand(String command);
    void NextCommand();
    void PreviousCommand();
    String FormatCommand(String text);
    bool CloseConsole();
    void Exit();

    bool HasExited = false;

private:
    ControllerCallback *callback;
    ConsoleView *view;
    ConsoleModel *model;
    CommandInterface *commandInterface;
};
