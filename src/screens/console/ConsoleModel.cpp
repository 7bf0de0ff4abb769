/*
 * Keeps the console's typed lines with their results and a cursor into them, and tells the
 * attached views when either changes. The lines come from the preferences on construction and go
 * back on destruction, without their results. Adding a line moves the cursor past the end, where
 * the current command is empty.
 */
#include "screens/console/ConsoleModel.h"

#include "client/Client.h"
#include "screens/console/ConsoleView.h"

ConsoleModel::ConsoleModel(Client &client_) : client(client_)
{
    // Walking back from the newest and pushing to the front keeps the oldest line first: of 30
    // stored lines, numbers 6 to 30 stay, in that order.
    const std::vector<String> stored = client.GetPrefStringArray("Console.History");
    // The newest lines are kept when the stored history is longer than ours.
    for (auto line = stored.rbegin(); line != stored.rend() && history.size() < HistoryLimit; ++line)
        history.push_front(ConsoleCommand { *line, 0, String() });
    currentCommandIndex = int(history.size());
}

ConsoleModel::~ConsoleModel()
{
    std::vector<Json::Value> lines;
    for (const ConsoleCommand &command : history)
        lines.emplace_back(command.Command.ToUtf8());
    client.SetPrefArray("Console.History", lines);
}

void ConsoleModel::AddObserver(ConsoleView *view)
{
    observers.Add(view);
    // Called at once so that a new view shows the loaded history without waiting for a change.
    view->NotifyPreviousCommandsChanged(this);
}

void ConsoleModel::SetCurrentCommandIndex(int index)
{
    currentCommandIndex = index;
    NotifyCurrentCommandChanged();
}

ConsoleCommand ConsoleModel::GetCurrentCommand() const
{
    if (currentCommandIndex < 0 || size_t(currentCommandIndex) >= history.size())
        return ConsoleCommand();
    return history[size_t(currentCommandIndex)];
}

void ConsoleModel::AddLastCommand(ConsoleCommand command)
{
    history.push_back(std::move(command));
    if (history.size() > HistoryLimit)
        history.pop_front();
    // Only the list's notification is sent, so the views are not told to replace their input text.
    currentCommandIndex = int(history.size());
    NotifyPreviousCommandsChanged();
}

void ConsoleModel::NotifyPreviousCommandsChanged()
{
    observers.Notify(&ConsoleView::NotifyPreviousCommandsChanged, this);
}

void ConsoleModel::NotifyCurrentCommandChanged()
{
    observers.Notify(&ConsoleView::NotifyCurrentCommandChanged, this);
}
