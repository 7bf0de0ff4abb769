#pragma once
#include "core/Observers.h"
// The console's history: at most 25 lines, oldest first, kept across runs in "Console.History", and the
// position of the line shown in the input box.
#include <deque>
#include <vector>

#include "screens/console/ConsoleCommand.h"

class Client;
class ConsoleView;

class ConsoleModel
{
public:
    static constexpr size_t HistoryLimit = 25;

    explicit ConsoleModel(Client &client);
    // Stores the history's lines in the preferences.
    virtual ~ConsoleModel();
    ConsoleModel(const ConsoleModel &) = delete;
    ConsoleModel &operator=(const ConsoleModel &) = delete;

    void AddObserver(ConsoleView *view);
    int GetCurrentCommandIndex() const { return currentCommandIndex; }
    void SetCurrentCommandIndex(int index);
    // An empty command when the index is at the end (a new line).
    ConsoleCommand GetCurrentCommand() const;
    std::deque<ConsoleCommand> GetPreviousCommands() const { return history; }
    void AddLastCommand(ConsoleCommand command);

    void NotifyPreviousCommandsChanged();
    void NotifyCurrentCommandChanged();

private:
    Client &client;
    int currentCommandIndex = 0;
    Observers<ConsoleView> observers;
    std::deque<ConsoleCommand> history;
};
