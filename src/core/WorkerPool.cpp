#include "core/WorkerPool.h"

#include <system_error>

WorkerPool::WorkerPool(unsigned threads)
{
    for (unsigned k = 1; k < threads; ++k)
    {
        try
        {
            workers.emplace_back([this] { Work(); });
        }
        catch (const std::system_error &)
        {
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    started.notify_all();
    for (std::thread &worker : workers)
        worker.join();
}

// Runs parts while the job has some left; the lock is held between parts, not while one runs.
void WorkerPool::TakeParts(std::unique_lock<std::mutex> &guard)
{
    while (job && nextPart < jobParts)
    {
        const unsigned part = nextPart++;
        const PartFunction run = job;
        void *callable = jobCallable;
        guard.unlock();
        run(callable, part);
        guard.lock();
        if (++partsDone == jobParts)
            finished.notify_all();
    }
}

void WorkerPool::Work()
{
    // Every worker starts in the constructor, before the first job: a job given before this thread
    // first takes the lock is still its to join.
    unsigned long seen = 0;
    std::unique_lock<std::mutex> guard(lock);
    for (;;)
    {
        started.wait(guard, [&] { return stopping || generation != seen; });
        if (stopping)
            return;
        seen = generation;
        TakeParts(guard);
    }
}

void WorkerPool::RunParts(unsigned parts, PartFunction function, void *callable)
{
    if (workers.empty() || parts <= 1)
    {
        for (unsigned k = 0; k < parts; ++k)
            function(callable, k);
        return;
    }
    std::unique_lock<std::mutex> guard(lock);
    job = function;
    jobCallable = callable;
    jobParts = parts, nextPart = 0, partsDone = 0;
    ++generation;
    started.notify_all();
    TakeParts(guard);
    finished.wait(guard, [&] { return partsDone == jobParts; });
    job = nullptr;
}
