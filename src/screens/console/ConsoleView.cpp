/*
 * Draws the console strip, turns keys into controller calls and rebuilds its rows of labels from
 * the model's history. Enter evaluates the line and the arrow keys step through older ones, whose
 * text comes back through the model's notification. A closing key only sets a flag, which the next
 * tick acts on; until then typed text is dropped, so the closing key's own character does not land
 * in the input box.
 */
#include "screens/console/ConsoleView.h"

#include "graphics/Graphics.h"
#include "screens/console/ConsoleController.h"
#include "screens/console/ConsoleModel.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/Textbox.h"

namespace
{
constexpr int Width = 629;
constexpr int Height = 150;
constexpr int RowHeight = 16;

// Shows the typed line with the interpreter's colours; the text itself stays plain.
class CommandHighlighter : public ui::TextboxAction
{
public:
    explicit CommandHighlighter(ConsoleView *view_) : view(view_) {}
    void OnTextChanged(ui::Textbox *sender) override
    {
        // The controller is null until it is assigned after construction, so text changed before
        // then stays undecorated.
        if (view->controller)
            sender->SetDecoratedText(view->controller->FormatCommand(sender->GetText()));
    }

private:
    ConsoleView *view;
};
}

ConsoleView::ConsoleView() : ui::Window(ui::Point(0, 0), ui::Point(Width, Height))
{
    commandField = &Add<ui::Textbox>(ui::Point(0, Height - RowHeight), ui::Point(Width, RowHeight), String(), String());
    commandField->style.verticalAlign = 1;
    commandField->style.horizontalAlign = 0;
    commandField->border = false;
    commandField->SetTextChangedAction(new CommandHighlighter(this));
    SetFocus(commandField);
}

ConsoleView::~ConsoleView() = default;

void ConsoleView::NotifyPreviousCommandsChanged(ConsoleModel *model)
{
    // The labels are rebuilt from nothing on each change; each is taken off the window before it
    // is deleted, so the window keeps no dangling pointer.
    for (ui::Label *label : commandList)
    {
        RemoveComponent(label);
        delete label;
    }
    commandList.clear();
    const std::deque<ConsoleCommand> history = model->GetPreviousCommands();
    // The newest line sits just above the input row, at 150 - 32 = 118, and older ones go up by 16
    // to y = 6, which makes eight rows at most.
    int y = Height - 2 * RowHeight;
    for (auto entry = history.rbegin(); entry != history.rend() && y >= 6; ++entry, y -= RowHeight)
    {
        // The result goes in the right half from x = 314 and the command in the left, so the label
        // list holds result then command, newest line first.
        for (const auto &[x, text] : {std::make_pair(Width / 2, entry->ReturnValue), std::make_pair(0, entry->Command)})
        {
            auto *label = &Add<ui::Label>(ui::Point(x, y), ui::Point(Width / 2, RowHeight), text);
            label->style.verticalAlign = 1;
            label->style.horizontalAlign = 0;
            commandList.push_back(label);
        }
    }
}

void ConsoleView::NotifyCurrentCommandChanged(ConsoleModel *model)
{
    commandField->SetText(model->GetCurrentCommand().Command);
    if (controller)
        commandField->SetDecoratedText(controller->FormatCommand(commandField->GetText()));
}

void ConsoleView::DispatchKeyPress(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
{
    // A grave key that gives '~' is typing, not closing.
    if ((scan == ui::ScanGrave && key != '~') || key == ui::KeyEscape)
    {
        // Repeats of a held key are swallowed without asking to close.
        if (!repeat)
            doClose = true;
        return;
    }
    if (ui::IsEnterKey(key))
    {
        const String line = commandField->GetText();
        if (controller)
            controller->EvaluateCommand(line);
        commandField->SetText(String());
        commandField->SetDecoratedText(String());
        return;
    }
    if (key == ui::KeyDown)
    {
        if (controller)
            controller->NextCommand();
        return;
    }
    if (key == ui::KeyUp)
    {
        if (controller)
            controller->PreviousCommand();
        return;
    }
    ui::Window::DispatchKeyPress(key, scan, repeat, shift, ctrl, alt);
}

void ConsoleView::DispatchTextInput(String text)
{
    // A tilde that arrives as text after the key had already asked to close cancels the closing
    // and is typed.
    if (text == String("~"))
        doClose = false;
    else if (doClose)
        return;
    ui::Window::DispatchTextInput(text);
}

void ConsoleView::OnTick(float)
{
    if (doClose)
    {
        if (controller)
            controller->CloseConsole();
        // Reset because the same view is shown again at the next opening.
        doClose = false;
    }
}

void ConsoleView::OnDraw()
{
    Graphics *g = Surface();
    if (!g)
        return;
    g->FillRect(position.x, position.y, size.x, size.y, 0, 0, 0, 110);
    g->DrawLine(position.x, position.y + size.y - RowHeight, position.x + size.x, position.y + size.y - RowHeight, 255, 255,
        255, 160);
    g->DrawLine(position.x, position.y + size.y, position.x + size.x, position.y + size.y, 255, 255, 255, 200);
}
