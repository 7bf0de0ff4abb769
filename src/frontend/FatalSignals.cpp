#include "frontend/FatalSignals.h"

#include "frontend/Frontend.h"

#include "core/Platform.h"
#include "graphics/Graphics.h"
#include "ui/Engine.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
constexpr int LogicalWidth = Graphics::Width;
constexpr int LogicalHeight = Graphics::Height;
// Where the fatal-error notice sends the user.
constexpr const char *ServiceWebAddress = "https://sablix.example";

// Set by the first fatal fault; a second one (a fault while the screen is shown, or on another thread
// meanwhile) must not draw again.
std::atomic<bool> fatalEntered { false };
// Set when a worker thread handed its fault to the main thread, with the signal it sent there.
std::atomic<bool> fatalHandedOver { false };
std::atomic<int> handedSignal { 0 };
std::atomic<bool> handedSignalTaken { false };
// The thread that runs the main loop and owns the window.
pthread_t mainThread;
std::atomic<bool> mainThreadKnown { false };
// A fatal signal the main loop shows at the start of its next pass, and whether a loop is running.
std::atomic<int> pendingFatal { 0 };
std::atomic<int> loopDepth { 0 };
// The main thread is inside SDL: drawing from a handler that interrupted it would wait for the locks
// the interrupted call holds.
std::atomic<bool> inVideoCall { false };

void WriteRaw(const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

[[noreturn]] void FatalWithoutScreen(const char *details)
{
    WriteRaw("Fatal error: ");
    WriteRaw(details);
    WriteRaw("\n");
    _exit(255);
}

[[noreturn]] void ShowFatalScreen(const String &details)
{
    FrontendState &state = Frontend();
    Graphics *g = state.surface;
    ui::Engine &engine = ui::Engine::Instance();
    const int w = engine.GetWidth() > 0 ? engine.GetWidth() : LogicalWidth;
    const int h = engine.GetHeight() > 0 ? engine.GetHeight() : LogicalHeight;
    const String notice = ByteString::FromParts("An unrecoverable fault has occurred, please report the error by "
                                                "visiting the website below\n",
                                                ServiceWebAddress)
                              .FromUtf8();
    g->FillRect(0, 0, w, h, 17, 114, 169, 210);
    int noticeWidth = 0, noticeHeight = 0, lineWidth = 0, lineHeight = 0;
    Graphics::TextSize(notice, noticeWidth, noticeHeight);
    Graphics::TextSize(String("ERROR"), lineWidth, lineHeight);
    const int x = w / 2 - noticeWidth / 2;
    const int y0 = h / 2 - 100;
    g->DrawText(x, y0, String("ERROR"), 255, 255, 255, 255);
    g->DrawText(x, y0 + lineHeight + 4, String("Details: ") + details, 255, 255, 255, 255);
    g->DrawText(x, y0 + 2 * (lineHeight + 4), notice, 255, 255, 255, 255);
    while (true)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT)
            {
                // The program's own destructors and exit handlers must not run after a fault: they may
                // touch what broke. SDL alone is closed, so that the window goes at once.
                SDL_Quit();
                _exit(255);
            }
        Platform::SleepMilliseconds(16);
        PresentFrame(g->Data());
    }
}

// Tested before anything is built: a fault inside the screen itself (or in the allocator) must not come
// back into it, and without a window there is nothing to draw on.
[[noreturn]] void EnterFatalScreen(const char *plainDetails, const String &details)
{
    const FrontendState &state = Frontend();
    if (fatalEntered.exchange(true) || !state.window || !state.renderer || !state.texture || !state.surface)
        FatalWithoutScreen(plainDetails);
    ShowFatalScreen(details);
}
}

void ShowFatalError(const String &details)
{
    EnterFatalScreen(details.ToUtf8().c_str(), details);
}

namespace
{
// Null for a signal that is not a fatal one.
const char *FatalDetails(int signal)
{
    switch (signal)
    {
    case SIGSEGV: return "Memory read/write error";
    case SIGFPE: return "Floating point exception";
    case SIGILL: return "Program execution exception";
    case SIGABRT: return "Unexpected program abort";
    default: return nullptr;
    }
}
}

void OnFatalSignal(int signal)
{
    const char *details = FatalDetails(signal);
    if (!details)
        return;
    // A fault on a worker thread (or a signal sent to the process that landed on one) is shown by the
    // main thread: it owns the window, and left running it would draw its frames over the screen. The
    // worker never returns.
    if (mainThreadKnown && !pthread_equal(pthread_self(), mainThread))
    {
        const FrontendState &state = Frontend();
        if (fatalHandedOver.exchange(true) || !state.window || !state.surface)
            FatalWithoutScreen(details);
        handedSignal = signal;
        pthread_kill(mainThread, signal);
        while (true)
            pause();
    }
    EnterFatalScreen(details, String(details));
}

namespace
{
// The installed handler. On the main thread a signal that was sent (by another process, or by a worker
// handing its fault over) interrupted the thread at an arbitrary point, perhaps inside the allocator or
// SDL: it is left to the main loop, which shows the screen at its next pass from an ordinary context. A
// fault of the main thread itself (or its own abort) cannot wait: the screen is drawn at once, unless
// the fault came from inside SDL, whose locks the drawing would wait for.
void FatalSignalAction(int signal, siginfo_t *info, void *)
{
    if (!FatalDetails(signal))
        return;
    const bool onMain = !mainThreadKnown || pthread_equal(pthread_self(), mainThread);
    if (onMain)
    {
        const bool handedOver = handedSignal == signal && !handedSignalTaken.exchange(true);
        const bool sentFromOutside = info && info->si_code <= 0 && info->si_pid != getpid();
        if ((handedOver || sentFromOutside) && loopDepth > 0 && !fatalEntered)
        {
            pendingFatal = signal;
            return;
        }
        if (inVideoCall && !handedOver && !sentFromOutside)
            FatalWithoutScreen(FatalDetails(signal));
    }
    OnFatalSignal(signal);
}
}

void InstallFatalSignalHandlers()
{
    mainThread = pthread_self();
    mainThreadKnown = true;
    // The screen draws text and presents from inside the handler: it needs far more room than a
    // default signal stack, and a stack overflow leaves no room at all on the faulting stack.
    constexpr size_t AltStackSize = 4 << 20;
    void *memory = mmap(nullptr, AltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED)
    {
        stack_t stack {};
        stack.ss_sp = memory;
        stack.ss_size = AltStackSize;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = FatalSignalAction;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER: a fault inside the handler reaches it again, where the re-entry test ends the process,
    // instead of being blocked (which would make the kernel kill the process without a word).
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (int signal : { SIGSEGV, SIGFPE, SIGILL, SIGABRT })
        sigaction(signal, &action, nullptr);
}

VideoCall::VideoCall()
{
    inVideoCall = true;
}

VideoCall::~VideoCall()
{
    inVideoCall = false;
}

MainLoopScope::MainLoopScope()
{
    ++loopDepth;
}

MainLoopScope::~MainLoopScope()
{
    --loopDepth;
}

void ShowPendingFatalSignal()
{
    if (const int signal = pendingFatal.exchange(0))
        OnFatalSignal(signal);
}
