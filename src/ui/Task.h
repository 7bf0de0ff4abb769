#pragma once
// One piece of background work on a thread of its own. The worker reports progress, status and error
// through the setters, which store into fields guarded by the task's lock; the UI thread takes them
// across in Poll, once per tick, and hands each change to the listener. The worker never reaches the
// listener or anything else of the UI.
//
// Order of use, all on the UI thread: SetListener, Start, Poll until IsDone, delete. Whoever starts a
// task owns it.
//
// Deleting a task whose worker still runs waits for the worker. A subclass whose Work touches members
// of its own must call WaitForWorker first thing in its destructor: by the time ~Task runs, those
// members are already gone.
#include "core/String.h"

#include <mutex>
#include <thread>

class TaskListener;

class Task
{
public:
    Task();
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    virtual ~Task();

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

    // Joins a worker that is still running; nothing when there is none.
    void WaitForWorker();

private:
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
