#pragma once
// One piece of background work on a thread of its own. The worker reports progress, status and error
// through the setters, which store into fields guarded by the task's lock; the UI thread takes them
// across in Poll, once per tick, and hands each change to the listener. The worker never reaches the
// listener or anything else of the UI.
//
// Order of use, all on the UI thread: SetListener, Start, Poll until IsDone, release. Whoever starts a
// task owns it, through a TaskHandle (MakeTask makes one): releasing the handle lets the task end its
// work early (Abandon), joins a worker still running and only then destroys the task, so no subclass
// member dies under a running worker and no subclass has to remember to wait. A task cannot be deleted
// through a Task pointer in any other way.
#include "core/String.h"

#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class Task;
class TaskListener;

// The owner's way to release a task: abandon, join, then destroy.
struct TaskStopper
{
    void operator()(Task *task) const;
};
using TaskHandle = std::unique_ptr<Task, TaskStopper>;

template<class T, class... Arguments>
std::unique_ptr<T, TaskStopper> MakeTask(Arguments &&...arguments)
{
    return std::unique_ptr<T, TaskStopper>(new T(std::forward<Arguments>(arguments)...));
}

class Task
{
public:
    Task();
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;

    // Runs Work once on a fresh thread. A worker still running from an earlier Start is waited for first.
    void Start();
    // Takes the worker's values across and delivers each change: progress, error, status, then, once the
    // worker has ended, AfterFinish and done. Does nothing once done.
    void Poll();
    // Null allowed; delivers the current progress and status at once.
    void SetListener(TaskListener *newListener);

    int GetProgress() const { return progress; }
    String GetStatus() const { return status; }
    String GetError() const { return error; }
    bool IsDone() const { return done; }
    bool Succeeded() const { return success; }

protected:
    // Only a TaskHandle destroys a task, after the worker has ended.
    virtual ~Task();

    // UI thread, when the owner releases the task, before the worker is joined: a worker that may wait
    // for something (a gate, a reply) is let go on here. The default does nothing.
    virtual void Abandon();
    // UI thread, inside Start, before the worker exists.
    virtual void BeforeStart();
    // UI thread, inside the Poll that sees the end, after the worker was joined and before done is
    // delivered: it may use what the worker left in the subclass.
    virtual void AfterFinish();
    // The job, on the worker thread; returns its success. The default counts 0 to 99 as a demonstration.
    virtual bool Work();

    // Worker side.
    virtual void SetProgress(int value);
    virtual void SetError(String value);
    virtual void SetStatus(String value);

    // UI side: each tells the listener, when there is one.
    virtual void DeliverProgress();
    virtual void DeliverError();
    virtual void DeliverStatus();
    virtual void DeliverDone();

    TaskListener *GetListener() const { return listener; }

private:
    friend struct TaskStopper;

    // Joins a worker that is still running; nothing when there is none.
    void WaitForWorker();
    void Entry();

    // UI side.
    int progress = 0;
    bool done = false;
    bool success = false;
    String status;
    String error;

    // Worker side, under the lock.
    int workerProgress = 0;
    bool workerDone = false;
    bool workerSuccess = false;
    String workerStatus;
    String workerError;

    TaskListener *listener = nullptr;
    std::thread thread;
    std::mutex lock;
};
