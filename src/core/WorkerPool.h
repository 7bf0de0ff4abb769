#pragma once
// A fixed set of threads that run the parts of one job at a time, the calling thread taking parts too.
// For work split so that the result does not depend on which thread runs which part (rows of a picture,
// each written by one part only): the owner decides the split, the pool only runs it. One owner calls Run
// at a time; a pool is not shared between owners that may run on different threads at once.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool
{
public:
    // threads counts the caller: 1 (or 0) starts no thread and Run does every part itself. A thread
    // that cannot start leaves the pool smaller.
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // The threads that take parts, the caller included.
    unsigned Size() const { return unsigned(workers.size()) + 1; }

    // Runs part(0) .. part(parts - 1), each once, and returns when all have ended. A part must not
    // throw; one that does ends the program (there is no one to hand the exception to).
    void Run(unsigned parts, const std::function<void(unsigned)> &part);

private:
    void Work();
    void TakeParts(std::unique_lock<std::mutex> &guard);

    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable started, finished;
    const std::function<void(unsigned)> *job = nullptr;
    unsigned jobParts = 0, nextPart = 0, partsDone = 0;
    unsigned long generation = 0;
    bool stopping = false;
};
