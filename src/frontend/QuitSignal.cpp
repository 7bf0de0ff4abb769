#include "frontend/QuitSignal.h"

#include "client/Client.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <semaphore.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int watchedSignals[] = {SIGTERM, SIGINT};
// Should writing the preferences itself hang (the held thread keeping the client's lock), SIGALRM's
// default action ends the process after this long.
constexpr unsigned WriteSeconds = 5;

struct sigaction previous[2];
struct sigaction ours;
sem_t wake;
std::atomic<int> pendingSignal { 0 };
std::atomic<unsigned> passes { 0 };

enum State
{
    Watching,
    Forcing,
    Ended,
};
std::atomic<int> state { Watching };

void OnQuitSignal(int signal, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const int slot = signal == SIGTERM ? 0 : 1;
    const struct sigaction &before = previous[slot];
    if (before.sa_flags & SA_SIGINFO)
        before.sa_sigaction(signal, info, context);
    else if (before.sa_handler == SIG_DFL)
    {
        // Nobody turned the signal into a quit event: it ends the process as it would have.
        sigaction(signal, &before, nullptr);
        raise(signal);
        errno = savedErrno;
        return;
    }
    else
        before.sa_handler(signal);
    // SDL's handler puts itself back in place with signal(): ours goes back in front of it.
    sigaction(signal, &ours, nullptr);
    int none = 0;
    pendingSignal.compare_exchange_strong(none, signal);
    sem_post(&wake);
    errno = savedErrno;
}

// Whether a main loop pass runs within the patience; false as soon as the program's end is under way.
bool LoopAnswers()
{
    const unsigned seen = passes.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(QuitPatienceMilliseconds);
    while (std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (passes.load() != seen || state.load() != Watching)
            return true;
    }
    return false;
}

void Watch()
{
    while (true)
    {
        if (sem_wait(&wake) != 0)
            continue;
        if (LoopAnswers())
        {
            // The loop saw the quit event; it is the loop's to act on (a confirmation may keep the program).
            pendingSignal = 0;
            continue;
        }
        int watching = Watching;
        if (!state.compare_exchange_strong(watching, Forcing))
            return;
        alarm(WriteSeconds);
        Client::Instance().WritePrefs();
        _exit(128 + pendingSignal.load());
    }
}
}

void InstallQuitSignalWatch()
{
    if (sem_init(&wake, 0, 0) != 0)
        return;
    // The watch takes no signal: they go to the threads that run the program.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    bool started = true;
    try
    {
        std::thread(Watch).detach();
    }
    catch (const std::system_error &)
    {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (!started)
        return;
    ours.sa_sigaction = OnQuitSignal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    for (int slot = 0; slot < 2; slot++)
    {
        // A signal the program was started ignoring stays ignored, for it and for what it starts.
        if (sigaction(watchedSignals[slot], nullptr, &previous[slot]) != 0 ||
            (!(previous[slot].sa_flags & SA_SIGINFO) && previous[slot].sa_handler == SIG_IGN))
            continue;
        sigaction(watchedSignals[slot], &ours, nullptr);
    }
}

void NoteMainLoopPass()
{
    passes.fetch_add(1, std::memory_order_relaxed);
}

void EndQuitSignalWatch()
{
    int watching = Watching;
    if (state.compare_exchange_strong(watching, Ended))
        return;
    if (watching == Forcing)
        while (true)
            pause();
}
