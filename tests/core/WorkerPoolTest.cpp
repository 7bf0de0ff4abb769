// The worker pool: every part of a job runs once, jobs follow each other on the same threads, parts of
// one job run at the same time, and a pool of one runs everything on the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"

TEST(WorkerPool, EachPartRunsOnceInEveryJob)
{
    for (unsigned threads : { 0u, 1u, 2u, 5u })
    {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Size(), threads ? threads : 1u);
        for (unsigned parts : { 0u, 1u, 3u, 5u, 64u })
            for (int job = 0; job < 20; ++job)
            {
                std::vector<std::atomic<int>> runs(parts);
                pool.Run(parts, [&](unsigned k) { runs[k]++; });
                for (unsigned k = 0; k < parts; ++k)
                    ASSERT_EQ(runs[k].load(), 1) << threads << " threads, part " << k << " of " << parts;
            }
    }
}

TEST(WorkerPool, APoolOfOneRunsOnTheCaller)
{
    WorkerPool pool(1);
    const auto caller = std::this_thread::get_id();
    bool elsewhere = false;
    pool.Run(4, [&](unsigned) { elsewhere |= std::this_thread::get_id() != caller; });
    EXPECT_FALSE(elsewhere);
}

TEST(WorkerPool, PartsOfOneJobRunTogether)
{
    // Each part waits until all three have started: run one after another they would wait forever, so
    // the wait gives up after a while and the test then fails.
    WorkerPool pool(3);
    std::atomic<int> arrived { 0 };
    std::atomic<bool> timedOut { false };
    pool.Run(3, [&](unsigned) {
        arrived++;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (arrived.load() < 3)
            if (std::chrono::steady_clock::now() > until)
            {
                timedOut = true;
                return;
            }
    });
    EXPECT_FALSE(timedOut.load());
}
