#pragma once
// A fixed set of threads that run the parts of one job at a time, the calling thread taking parts too.
// For work split so that the result does not depend on which thread runs which part (rows of a picture,
// each written by one part only): the owner decides the split, the pool only runs it. One owner calls Run
// at a time; a pool is not shared between owners that may run on different threads at once.
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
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
    // throw; one that does ends the program (there is no one to hand the exception to). Nothing is
    // allocated: a frame that draws on the pool allocates no more than one that does not.
    template <typename Part>
    void Run(unsigned parts, Part &&part)
    {
        using Callable = std::remove_reference_t<Part>;
        RunParts(parts, [](void *callable, unsigned k) { (*static_cast<Callable *>(callable))(k); },
            const_cast<void *>(static_cast<const void *>(&part)));
    }

    // Runs rows(top, bottom) over contiguous bands that together cover first .. last - 1, one per thread
    // at most and none narrower than fewestRows (where there are fewer rows, one band takes them all).
    template <typename Rows>
    void RunBands(int first, int last, int fewestRows, Rows &&rows)
    {
        const int count = last - first;
        const int bands = std::clamp(count / std::max(1, fewestRows), 1, int(Size()));
        Run(unsigned(bands), [&](unsigned k) {
            rows(first + int(int64_t(count) * k / bands), first + int(int64_t(count) * (k + 1) / bands));
        });
    }

private:
    using PartFunction = void (*)(void *callable, unsigned part);
    void RunParts(unsigned parts, PartFunction function, void *callable);
    void Work();
    void TakeParts(std::unique_lock<std::mutex> &guard);

    std::vector<std::thread> workers;
    std::mutex lock;
    std::condition_variable started, finished;
    PartFunction job = nullptr;
    void *jobCallable = nullptr;
    unsigned jobParts = 0, nextPart = 0, partsDone = 0;
    unsigned long generation = 0;
    bool stopping = false;
};
