/*
 * Runs Work on a second thread and carries its reports to the UI thread. The setters and Entry
 * write the worker fields under the lock; Poll copies them, compares them with the UI side's own
 * values and delivers the differences.
 */
#include "ui/Task.h"

#include "ui/TaskListener.h"

void TaskStopper::operator()(Task *task) const
{
    // Abandon has to come before the join, or a worker waiting to be let go would block it
    // forever.
    task->Abandon();
    task->WaitForWorker();
    delete task;
}

Task::Task() = default;

// The handle has joined the worker already; a joinable thread would end the process here.
Task::~Task()
{
    WaitForWorker();
}

void Task::Abandon() {}

void Task::WaitForWorker()
{
    if (thread.joinable())
        thread.join();
}

void Task::Start()
{
    // A second thread handle over a live one would end the process; the earlier run has to finish.
    WaitForWorker();
    {
        std::lock_guard<std::mutex> guard(lock);
        workerDone = false;
    }
    done = false;
    progress = 0;
    status.clear();
    BeforeStart();
    // Started last, so the worker sees all that BeforeStart prepared.
    thread = std::thread(&Task::Entry, this);
}

void Task::Entry()
{
    // Work runs without the lock, because the setters take it and a std::mutex cannot be locked
    // twice by one thread.
    const bool result = Work();
    std::lock_guard<std::mutex> guard(lock);
    workerDone = true;
    workerSuccess = result;
}

void Task::Poll()
{
    if (done)
        return;
    int newProgress;
    bool newDone, newSuccess;
    String newStatus, newError;
    {
        // Held only for the copy, so listener code never runs under the lock. Values set between
        // two polls merge: a worker that counts from 0 to 99 in that time is reported once, with
        // 99.
        std::lock_guard<std::mutex> guard(lock);
        newProgress = workerProgress;
        newDone = workerDone;
        newSuccess = workerSuccess;
        newStatus = workerStatus;
        newError = workerError;
    }
    success = newSuccess;
    if (newProgress != progress)
    {
        progress = newProgress;
        DeliverProgress();
    }
    if (newError != error)
    {
        error = std::move(newError);
        DeliverError();
    }
    if (newStatus != status)
    {
        status = std::move(newStatus);
        DeliverStatus();
    }
    if (newDone)
    {
        // Set before the callbacks, so a listener already finds IsDone true and a nested Poll
        // returns at once.
        done = true;
        WaitForWorker();
        AfterFinish();
        DeliverDone();
    }
}

void Task::SetListener(TaskListener *newListener)
{
    // Error and done are not repeated for a listener set late.
    listener = newListener;
    DeliverProgress();
    DeliverStatus();
}

void Task::BeforeStart() {}
void Task::AfterFinish() {}

bool Task::Work()
{
    SetStatus("Fake progress");
    for (int i = 0; i < 100; ++i)
        SetProgress(i);
    return true;
}

void Task::SetProgress(int value)
{
    std::lock_guard<std::mutex> guard(lock);
    workerProgress = value;
}

void Task::SetError(String value)
{
    std::lock_guard<std::mutex> guard(lock);
    workerError = std::move(value);
}

void Task::SetStatus(String value)
{
    std::lock_guard<std::mutex> guard(lock);
    workerStatus = std::move(value);
}

void Task::DeliverProgress()
{
    if (listener)
        listener->NotifyProgress(this);
}

void Task::DeliverError()
{
    if (listener)
        listener->NotifyError(this);
}

void Task::DeliverStatus()
{
    if (listener)
        listener->NotifyStatus(this);
}

void Task::DeliverDone()
{
    if (listener)
        listener->NotifyDone(this);
}
