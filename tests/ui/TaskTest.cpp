#include "core/StringBuilder.h"
#include "ui/ErrorMessage.h"
#include "ui/Task.h"
#include "ui/TaskListener.h"
#include "ui/TaskWindow.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

namespace
{
std::string Narrow(const String &s)
{
    return s.ToUtf8();
}

// Records every report as "kind value", each tagged with the number of the poll that made it.
class Recorder : public TaskListener
{
public:
    struct Event
    {
        int poll;
        std::string kind;
        std::string value;
    };
    std::vector<Event> events;
    int poll = 0;

    void NotifyDone(Task *task) override { Add("done", task->Succeeded() ? "ok" : "failed", task); }
    void NotifyError(Task *task) override { Add("error", Narrow(task->GetError()), task); }
    void NotifyProgress(Task *task) override { Add("progress", std::to_string(task->GetProgress()), task); }
    void NotifyStatus(Task *task) override { Add("status", Narrow(task->GetStatus()), task); }
    void Add(std::string kind, std::string value, Task *task)
    {
        if (kind == "done")
        {
            EXPECT_TRUE(task->IsDone());
        }
        events.push_back({ poll, std::move(kind), std::move(value) });
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (auto &e : events)
            out.push_back(e.kind + " " + e.value);
        return out;
    }
};

// Work runs the steps one batch at a time, each when the UI side asks for it, so that a test decides
// exactly what the worker has done between two polls.
class SteppedTask : public Task
{
public:
    using Batch = std::function<void(SteppedTask &)>;
    explicit SteppedTask(std::vector<Batch> batches_, Recorder *recorder_ = nullptr)
        : batches(std::move(batches_)), recorder(recorder_) {}

    // Lets the worker run its next batch and waits until it has.
    void RunBatch()
    {
        go.release();
        finished.acquire();
    }

    void Progress(int v) { SetProgress(v); }
    void Status(const char *v) { SetStatus(v); }
    void Error(const char *v) { SetError(v); }
    bool result = true;

protected:
    bool Work() override
    {
        for (auto &batch : batches)
        {
            go.acquire();
            batch(*this);
            finished.release();
        }
        return result;
    }
    void AfterFinish() override
    {
        if (recorder)
            recorder->Add("after", IsDone() ? "done-set" : "done-unset", this);
    }

private:
    std::vector<Batch> batches;
    Recorder *recorder;
    std::binary_semaphore go { 0 }, finished { 0 };
};

void PollUntilDone(Task &task, Recorder *recorder = nullptr)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!task.IsDone() && std::chrono::steady_clock::now() < limit)
    {
        if (recorder)
            ++recorder->poll;
        task.Poll();
        std::this_thread::yield();
    }
    ASSERT_TRUE(task.IsDone());
}
}

TEST(Task, ListenerHearsProgressAndStatusAtOnceThenOnlyChangesMergedPerPoll)
{
    Recorder r;
    SteppedTask task({
        [](SteppedTask &t) { t.Progress(5); t.Progress(7); t.Status("a"); },
        // Changed and changed back: nothing to report. The same error twice: one report.
        [](SteppedTask &t) { t.Status("b"); t.Status("a"); t.Error("bad"); t.Error("bad"); },
        [](SteppedTask &t) { t.Progress(7); },
        [](SteppedTask &t) { t.Status("c"); t.Error("worse"); t.Progress(9); t.result = false; },
    }, &r);
    task.SetListener(&r);
    EXPECT_EQ(r.Lines(), (std::vector<std::string> { "progress 0", "status " }));
    r.events.clear();

    task.Start();
    task.RunBatch();
    task.Poll();
    EXPECT_EQ(r.Lines(), (std::vector<std::string> { "progress 7", "status a" }));
    r.events.clear();
    task.RunBatch();
    task.Poll();
    task.Poll();
    EXPECT_EQ(r.Lines(), (std::vector<std::string> { "error bad" }));
    r.events.clear();
    task.RunBatch();
    task.Poll();
    EXPECT_TRUE(r.events.empty());
    task.RunBatch();
    PollUntilDone(task, &r);
    // The batch's changes may arrive in a poll before the one that sees the end; their order may not vary.
    EXPECT_EQ(r.Lines(), (std::vector<std::string> { "progress 9", "error worse", "status c", "after done-set", "done failed" }));
    EXPECT_FALSE(task.Succeeded());

    r.events.clear();
    task.Poll();
    EXPECT_TRUE(r.events.empty());
}

// The worker sets all three values as fast as it can while the UI thread polls: every poll delivers in
// the fixed order, values only move forward, and the last of each arrives before done.
TEST(Task, HammeredSettersAreMergedAndDeliveredInOrder)
{
    constexpr int count = 20000;
    class Hammer : public Task
    {
    protected:
        bool Work() override
        {
            for (int i = 1; i <= count; ++i)
            {
                SetProgress(i);
                SetError(String::FromParts("e", i));
                SetStatus(String::FromParts("s", i));
            }
            return true;
        }
    };
    Recorder r;
    Hammer task;
    task.SetListener(&r);
    r.events.clear();
    task.Start();
    PollUntilDone(task, &r);

    const std::vector<std::string> rank { "progress", "error", "status", "done" };
    int lastPoll = -1, lastRank = -1, lastProgress = 0, lastError = 0, lastStatus = 0;
    for (auto &e : r.events)
    {
        const int k = int(std::find(rank.begin(), rank.end(), e.kind) - rank.begin());
        ASSERT_LT(k, 4) << e.kind;
        if (e.poll != lastPoll)
            lastRank = -1;
        EXPECT_GT(k, lastRank) << "poll " << e.poll << ": " << e.kind;
        lastPoll = e.poll;
        lastRank = k;
        auto number = [](const std::string &v) { return std::stoi(v.substr(v[0] == 'e' || v[0] == 's' ? 1 : 0)); };
        if (e.kind == "progress")
        {
            EXPECT_GT(number(e.value), lastProgress);
            lastProgress = number(e.value);
        }
        else if (e.kind == "error")
        {
            EXPECT_GT(number(e.value), lastError);
            lastError = number(e.value);
        }
        else if (e.kind == "status")
        {
            EXPECT_GT(number(e.value), lastStatus);
            lastStatus = number(e.value);
        }
    }
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.back().kind + " " + r.events.back().value, "done ok");
    EXPECT_EQ(lastProgress, count);
    EXPECT_EQ(lastError, count);
    EXPECT_EQ(lastStatus, count);
    EXPECT_EQ(task.GetProgress(), count);
    EXPECT_EQ(Narrow(task.GetStatus()), "s" + std::to_string(count));
}

TEST(Task, DefaultWorkCountsTo99AndARestartRunsItAgain)
{
    TaskHandle task = MakeTask<Task>();
    Recorder r;
    task->SetListener(&r);
    for (int run = 0; run < 2; ++run)
    {
        r.events.clear();
        task->Start();
        EXPECT_FALSE(task->IsDone());
        EXPECT_EQ(task->GetProgress(), 0);
        PollUntilDone(*task);
        EXPECT_EQ(task->GetProgress(), 99);
        EXPECT_EQ(Narrow(task->GetStatus()), "Fake progress");
        EXPECT_TRUE(task->Succeeded());
        EXPECT_EQ(r.events.back().kind, "done");
    }
}

// Releasing a task whose worker is still busy waits for it, though the subclass does nothing for it:
// its own state outlives the worker (the sanitizer builds check that nothing is touched after it is
// gone).
TEST(Task, ReleasingARunningTaskWaitsForItsWorker)
{
    static std::atomic<bool> workerEnded;
    workerEnded = false;
    class Slow : public Task
    {
    protected:
        bool Work() override
        {
            for (int i = 0; i < 50; ++i)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                trail.push_back(i);
                SetProgress(i);
            }
            workerEnded = true;
            return true;
        }
        std::vector<int> trail;
    };
    auto task = MakeTask<Slow>();
    task->Start();
    task->Poll();
    task.reset();
    EXPECT_TRUE(workerEnded);
}

// Releasing lets a worker that waits for something go first (Abandon), then joins it, then destroys.
TEST(Task, ReleasingAbandonsThenJoinsThenDestroys)
{
    static std::vector<std::string> order;
    order.clear();
    class Waiting : public Task
    {
    public:
        ~Waiting() override { order.push_back("destroyed"); }

    protected:
        void Abandon() override
        {
            order.push_back("abandoned");
            gate.release();
        }
        bool Work() override
        {
            gate.acquire();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            order.push_back("worker ended");
            return true;
        }
        std::binary_semaphore gate { 0 };
    };
    auto task = MakeTask<Waiting>();
    task->Start();
    task.reset();
    EXPECT_EQ(order, (std::vector<std::string> { "abandoned", "worker ended", "destroyed" }));
}

// Starting again before the end was seen waits for the first run instead of abandoning its thread.
TEST(Task, StartWhileRunningWaitsForTheEarlierRun)
{
    static std::atomic<int> runs;
    runs = 0;
    class Counting : public Task
    {
    protected:
        bool Work() override
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++runs;
            return true;
        }
    };
    Counting task;
    task.Start();
    task.Start();
    PollUntilDone(task);
    EXPECT_EQ(runs, 2);
}

namespace
{
// A task that holds its worker at a gate after reporting, and tells the test when it is deleted.
class GatedTask : public Task
{
public:
    GatedTask(bool &deleted_, int progress_, const char *error_ = nullptr)
        : deleted(deleted_), reportedProgress(progress_), errorText(error_) {}
    ~GatedTask() override { deleted = true; }
    // Waits until the worker has reported, so that the next poll sees it.
    void WaitReported() { reported.acquire(); }
    void Open() { gate.release(); }

protected:
    // A window closed while the worker is held lets it go.
    void Abandon() override { gate.release(); }
    bool Work() override
    {
        SetProgress(reportedProgress);
        SetStatus("Working");
        if (errorText)
            SetError(errorText);
        reported.release();
        gate.acquire();
        return !errorText;
    }

private:
    bool &deleted;
    int reportedProgress;
    const char *errorText;
    std::binary_semaphore gate { 0 }, reported { 0 };
};

class TaskWindowTest : public uitest::Fixture
{
protected:
    bool deleted = false;

    void TickUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 20000 && !condition(); ++i)
        {
            engine.Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        ASSERT_TRUE(condition());
    }
    // Columns holding the bar's colour anywhere in the bar's 13 rows (the text covers no whole column).
    int BarWidth(ui::Window *w)
    {
        surface.Clear();
        engine.Draw();
        const int top = w->position.y + w->size.y - 15;
        int n = 0;
        for (int x = w->position.x; x < w->position.x + w->size.x; ++x)
        {
            bool bar = false;
            for (int y = top; y < top + 13; ++y)
                bar = bar || (At(x, y) & 0xFFFFFF) == 0xFFD820;
            n += bar;
        }
        return n;
    }
    // White pixels in the band of the progress text, inside the frame.
    int WhiteText(ui::Window *w)
    {
        int n = 0;
        for (int y = w->position.y + w->size.y - 13; y < w->position.y + w->size.y - 3; ++y)
            for (int x = w->position.x + 2; x < w->position.x + w->size.x - 2; ++x)
                n += (At(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    }
};
}

TEST_F(TaskWindowTest, TheTasksEndClosesTheWindowAndDeletesTheTask)
{
    for (bool closeWhenDone : { true, false })
    {
        SCOPED_TRACE(closeWhenDone);
        deleted = false;
        auto handle = MakeTask<GatedTask>(deleted, 40);
        auto *task = handle.get();
        auto *window = new TaskWindow("Working...", std::move(handle), closeWhenDone);
        ASSERT_EQ(engine.GetWindow(), window);
        task->WaitReported();
        engine.Tick();
        EXPECT_EQ(task->GetProgress(), 40);
        task->Open();
        TickUntil([&] { return engine.GetWindow() != window; });
        EXPECT_TRUE(deleted);
    }
}

TEST_F(TaskWindowTest, AnErrorOpensAMessageAndTheWindowClosesAfterIt)
{
    auto handle = MakeTask<GatedTask>(deleted, 0, "It broke");
    auto *task = handle.get();
    auto *window = new TaskWindow("Working...", std::move(handle));
    task->WaitReported();
    engine.Tick();
    auto *message = dynamic_cast<ErrorMessage *>(engine.GetWindow());
    ASSERT_NE(message, nullptr);
    // The task window stays below the message, unpolled, and its task keeps running.
    engine.Tick();
    EXPECT_FALSE(deleted);
    engine.FeedKeyPress(13, 0, false, false, false, false);
    EXPECT_EQ(engine.GetWindow(), window);
    // The next tick closes the window, and deleting it deletes the task, whose worker was still held.
    engine.Tick();
    EXPECT_TRUE(deleted);
    EXPECT_NE(engine.GetWindow(), window);
}

TEST_F(TaskWindowTest, ProgressBarAndText)
{
    struct Case
    {
        int progress;
        int bar;
    };
    // The bar is 236 wide; 150 draws as 100.
    for (Case c : { Case { 0, 0 }, Case { 49, 115 }, Case { 50, 118 }, Case { 100, 236 }, Case { 150, 236 }, Case { -5, 0 }, Case { -1, 40 } })
    {
        SCOPED_TRACE(c.progress);
        deleted = false;
        auto handle = MakeTask<GatedTask>(deleted, c.progress);
        auto *task = handle.get();
        auto *window = new TaskWindow("Working...", std::move(handle));
        EXPECT_EQ(BarWidth(window), 0);
        task->WaitReported();
        engine.Tick();
        EXPECT_EQ(BarWidth(window), c.bar);
        // White text up to 49, black from 50, where the bar reaches under it.
        if (c.progress >= 50)
            EXPECT_EQ(WhiteText(window), 0);
        else
            EXPECT_GT(WhiteText(window), 0);
        task->Open();
        TickUntil([&] { return deleted; });
    }
}

// The error message grows with its whole message; Escape dismisses it like Enter, the callback hears it
// once, and the message is deleted with its callback after that event.
TEST_F(TaskWindowTest, ErrorMessageDismissedByEscape)
{
    struct Counting : ErrorMessageCallback
    {
        int &dismissed;
        bool &gone;
        Counting(int &d, bool &g) : dismissed(d), gone(g) {}
        void OnDismiss() override { ++dismissed; }
        ~Counting() override { gone = true; }
    };
    int dismissed = 0;
    bool gone = false;
    auto *message = new ErrorMessage("Error", "A message long enough to need several lines in a window this narrow", new Counting(dismissed, gone));
    ASSERT_EQ(engine.GetWindow(), message);
    EXPECT_GT(message->size.y, 35 + 15 + 12);
    EXPECT_EQ(message->position.y, (engine.GetHeight() - message->size.y) / 2);
    engine.Tick();
    engine.FeedKeyPress(27, 0, false, false, false, false);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine.GetWindow(), nullptr);
}
