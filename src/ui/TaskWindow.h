#pragma once
// The small modal window that runs one task: its title, the task's status and a progress bar until the
// task ends. Openers create it with new and keep no pointer; it starts the task, polls it every tick,
// shows an error in an error message, closes itself when the task is done and deletes the task with
// itself.
#include "core/String.h"
#include "ui/Task.h"
#include "ui/TaskListener.h"
#include "ui/Window.h"

namespace ui
{
class Label;
}

class TaskWindow : public ui::Window, public TaskListener
{
public:
    bool IsModal() const override { return true; }
    // Takes ownership of the task; shows the window and starts the task.
    TaskWindow(String title, TaskHandle task, bool closeWhenDone = true);
    ~TaskWindow() override;

    void NotifyStatus(Task *task) override;
    void NotifyDone(Task *task) override;
    void NotifyProgress(Task *task) override;
    void NotifyError(Task *task) override;
    // Closes and deletes the window after the current event, when it is the current window.
    virtual void Close();

protected:
    void OnTick(float dt) override;
    void OnDraw() override;

private:
    TaskHandle task;
    String title;
    int progress = 0;
    // Where the moving block of a progress without measure is, 0 to 100.
    float sweep = 0;
    bool done = false;
    bool closeWhenDone;
    ui::Label *statusLabel;
    String progressText = "0%";
};
