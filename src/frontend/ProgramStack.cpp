/*
 * Hands the program's body to a new thread through a record on the caller's stack, and takes its
 * status back the same way after the join. When the attributes or the thread cannot be set up, the
 * body runs directly on the caller instead.
 */
#include "frontend/ProgramStack.h"

#include <csignal>
#include <pthread.h>

namespace
{
struct Run
{
    int (*body)(int, char **);
    int argc;
    char **argv;
    int status;
};

void *RunBody(void *run)
{
    auto &job = *static_cast<Run *>(run);
    job.status = job.body(job.argc, job.argv);
    return nullptr;
}
}

int RunOnStack(size_t stackSize, int (*body)(int, char **), int argc, char **argv)
{
    // The thread works on this local through a pointer; it stays valid because the function
    // returns only after the join.
    Run job { body, argc, argv, 0 };
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return body(argc, argv);
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackSize) == 0 &&
                         pthread_create(&thread, &attributes, RunBody, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        return body(argc, argv);
    // The new thread took the signal mask it was made with; from here on only it takes signals.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    pthread_join(thread, nullptr);
    return job.status;
}
