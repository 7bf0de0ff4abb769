/*
 * Runs the commands typed into the console and moves through their history. A line goes from the
 * view to EvaluateCommand, on to the interpreter, and into the model with its answer; the view
 * observes the model. The controller owns the model, view and callback, but only borrows the
 * interpreter, which may be null.
 */
#include "screens/console/ConsoleController.h"

#include "client/Client.h"
#include "screens/ControllerCallback.h"
#include "screens/console/ConsoleModel.h"
#include "screens/console/ConsoleView.h"
#include "script/CommandInterface.h"
#include "ui/Window.h"

ConsoleController::ConsoleController(ControllerCallback *callback_, CommandInterface *commandInterface_)
    : ConsoleController(callback_, commandInterface_, Client::Instance())
{
}

ConsoleController::ConsoleController(ControllerCallback *callback_, CommandInterface *commandInterface_, Client &client)
    : callback(callback_), commandInterface(commandInterface_)
{
    model = new ConsoleModel(client);
    view = new ConsoleView();
    // Set before the view starts observing, so no model notification reaches a view without a
    // controller.
    view->controller = this;
    model->AddObserver(view);
}

ConsoleController::~ConsoleController()
{
    // The window has to be closed while the view still exists.
    view->CloseIfCurrent();
    delete callback;
    delete model;
    delete view;
}

void ConsoleController::Show()
{
    // Covered by a window a command opened, it comes up again rather than onto the stack twice.
    view->MakeCurrent();
}

void ConsoleController::EvaluateCommand(String command)
{
    if (command.empty())
    {
        CloseConsole();
        return;
    }
    // Loading a save opens its preview: the console gets out of the way first.
    if (command.size() >= 6 && command.substr(0, 6) == String("!load "))
        CloseConsole();
    // A "!load 12" line still runs here after closing the console; a bare "!load" is too short to
    // close it.
    const int status = commandInterface ? commandInterface->Command(command) : -1;
    // Read right after the command, before another one can replace the text.
    const String result = commandInterface ? commandInterface->GetLastError() : String("No interpreter");
    model->AddLastCommand(ConsoleCommand { command, status, result });
}

void ConsoleController::NextCommand()
{
    // With three entries the index runs from 0 to 3, where 3 is one past the last entry;
    // PreviousCommand stops at 0.
    const int index = model->GetCurrentCommandIndex();
    if (size_t(index) < model->GetPreviousCommands().size())
        model->SetCurrentCommandIndex(index + 1);
}

void ConsoleController::PreviousCommand()
{
    const int index = model->GetCurrentCommandIndex();
    if (index > 0)
        model->SetCurrentCommandIndex(index - 1);
}

String ConsoleController::FormatCommand(String text)
{
    // Without an interpreter the text comes back unchanged.
    return commandInterface ? commandInterface->FormatCommand(text) : text;
}

bool ConsoleController::CloseConsole()
{
    return view->CloseIfCurrent();
}

void ConsoleController::Exit()
{
    view->CloseIfCurrent();
    if (callback)
        callback->ControllerExit();
    // Set after the callback has run, so the callback must not delete this controller.
    HasExited = true;
}
