#pragma once
// The one receiver of a task's reports. Every operation runs on the UI thread, inside Task::Poll (or
// Task::SetListener), and reads the new values back through the task's getters.
class Task;

class TaskListener
{
public:
    virtual void NotifyDone(Task *task);
    virtual void NotifyError(Task *task);
    virtual void NotifyProgress(Task *task);
    virtual void NotifyStatus(Task *task);
    virtual ~TaskListener();
};
