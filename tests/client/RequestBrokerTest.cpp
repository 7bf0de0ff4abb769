// The request broker's worker, queues and deliveries, with small request kinds of the tests' own: a
// request that finishes after a number of steps or when the test opens its gate, one that fails, and one
// that merges into an equal running request the way image downloads do.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include "support/http/TrickleServer.h"
#include "client/Http.h"
#include "client/RequestBroker.h"
#include "client/RequestListener.h"

namespace
{
std::atomic<int> liveResults{0};
std::atomic<int> liveRequests{0};

int *NewResult(int value)
{
    ++liveResults;
    return new int(value);
}

void FreeResult(void *result)
{
    if (result)
    {
        --liveResults;
        delete static_cast<int *>(result);
    }
}

bool WaitFor(const std::function<bool()> &condition, int milliseconds = 10000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A request whose result is a counted int, so that a test sees every result freed or delivered.
class CountedRequest : public RequestBroker::Request
{
public:
    explicit CountedRequest(RequestBroker::RequestType type_) : Request(type_, 0, nullptr) { ++liveRequests; }
    ~CountedRequest() override { --liveRequests; }

    void Cleanup() override
    {
        Request::Cleanup();
        FreeResult(resultObject);
        resultObject = nullptr;
    }
};

// Finishes with its value once its gate is open (or at once without a gate); records every step.
class GatedRequest : public CountedRequest
{
public:
    GatedRequest(int value_, const std::atomic<bool> *gate_ = nullptr, bool fail_ = false)
        : CountedRequest(RequestBroker::API), value(value_), gate(gate_), fail(fail_)
    {
    }

    RequestBroker::RequestStatus Process(RequestBroker &broker) override
    {
        ++steps;
        if (onStep)
            onStep();
        if (gate && !gate->load())
            return RequestBroker::Processing;
        if (fail)
            return RequestBroker::Failed;
        resultObject = NewResult(value);
        broker.RequestComplete(*this);
        return RequestBroker::Finished;
    }

    std::atomic<int> steps{0};
    std::function<void()> onStep; // runs on the worker inside each step

private:
    int value;
    const std::atomic<bool> *gate;
    bool fail;
};

// Like an image download: the first step merges into an equal request that is already downloading, or
// starts its own download; the download takes a few steps, then every merged request gets a copy.
class MergingRequest : public CountedRequest
{
public:
    MergingRequest(int key_, int value_) : CountedRequest(RequestBroker::Image), key(key_), value(value_) {}

    bool Started() const override { return started; }

    RequestBroker::RequestStatus Process(RequestBroker &broker) override
    {
        if (!started)
        {
            Request *twin = broker.FindMergeTarget(this, [this](const Request &other) {
                return static_cast<const MergingRequest &>(other).key == key;
            });
            if (twin)
            {
                broker.MergeInto(*twin, *this);
                return RequestBroker::Duplicate;
            }
            started = true;
            return RequestBroker::Processing;
        }
        if (++downloadSteps < 3)
            return RequestBroker::Processing;
        std::vector<std::unique_ptr<Request>> merged = TakeChildren();
        resultObject = NewResult(value);
        broker.RequestComplete(*this);
        for (auto &child : merged)
        {
            child->resultObject = NewResult(static_cast<MergingRequest *>(child.get())->value);
            broker.RequestComplete(std::move(child));
        }
        return RequestBroker::Finished;
    }

private:
    int key;
    int value;
    bool started = false;
    int downloadSteps = 0;
};

struct Event
{
    int listener;
    int value; // -1 for a failure notice
    bool operator==(const Event &other) const { return listener == other.listener && value == other.value; }
};

class RecordingListener : public RequestListener
{
public:
    RecordingListener(RequestBroker &broker_, int name_, std::vector<Event> &events_)
        : broker(broker_), name(name_), events(events_)
    {
    }
    ~RecordingListener() override { broker.DetachRequestListener(this); }

    void OnResponseReady(void *result, int) override
    {
        events.push_back({name, *static_cast<int *>(result)});
        FreeResult(result);
        if (onResult)
            onResult();
    }
    void OnResponseFailed(int) override { events.push_back({name, -1}); }

    std::function<void()> onResult;

private:
    RequestBroker &broker;
    int name;
    std::vector<Event> &events;
};

class Broker : public ::testing::Test
{
protected:
    void TearDown() override
    {
        broker.reset();
        EXPECT_EQ(liveResults.load(), 0);
        EXPECT_EQ(liveRequests.load(), 0);
    }

    // Flushes until count deliveries have arrived in all.
    bool FlushUntil(size_t count)
    {
        return WaitFor([&] {
            broker->FlushCompleted();
            return events.size() >= count;
        });
    }

    // What the worker reads outlives the broker, which goes first.
    std::atomic<int64_t> now{1000};
    std::function<void()> atIdleStop;
    std::atomic<int> idleStops{0};
    std::atomic<bool> hold{false}, queued{false};
    std::unique_ptr<RequestBroker> broker{std::make_unique<RequestBroker>(RequestBroker::Hooks{
        [this] { return now.load(); }, [this] {
            if (atIdleStop)
                atIdleStop();
        }})};
    std::vector<Event> events;
};
}

TEST_F(Broker, SevenRequestsRunSixAtATimeAndArriveInTheOrderTheyFinished)
{
    RecordingListener listener(*broker, 1, events);
    std::atomic<bool> gates[7] = {};
    GatedRequest *requests[7];
    for (int i = 0; i < 7; ++i)
    {
        auto request = std::make_unique<GatedRequest>(i, &gates[i]);
        requests[i] = request.get();
        broker->Start(std::move(request), &listener);
    }
    ASSERT_TRUE(WaitFor([&] { return requests[5]->steps.load() > 3; }));
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(requests[i]->steps.load(), 0);
    EXPECT_EQ(requests[6]->steps.load(), 0);

    gates[4] = true;
    ASSERT_TRUE(WaitFor([&] { return requests[6]->steps.load() > 0; }));
    ASSERT_TRUE(FlushUntil(1));
    for (int i : {6, 2, 0, 1, 3, 5})
    {
        gates[i] = true;
        ASSERT_TRUE(FlushUntil(events.size() + 1));
    }
    EXPECT_EQ(events, (std::vector<Event>{{1, 4}, {1, 6}, {1, 2}, {1, 0}, {1, 1}, {1, 3}, {1, 5}}));
}

TEST_F(Broker, ResultsOfADestroyedListenerAreFreedAndNeverReachANewListenerAtItsAddress)
{
    std::atomic<bool> gate{false};
    alignas(RecordingListener) unsigned char slot[sizeof(RecordingListener)];
    auto *old = new (slot) RecordingListener(*broker, 1, events);
    int oldID = old->listenerID;
    broker->Start(std::make_unique<GatedRequest>(10, &gate), old);
    broker->Start(std::make_unique<GatedRequest>(11, &gate), old);
    old->~RecordingListener();
    auto *fresh = new (slot) RecordingListener(*broker, 2, events);
    ASSERT_EQ(static_cast<void *>(fresh), static_cast<void *>(old));
    EXPECT_NE(fresh->listenerID, oldID);

    gate = true;
    ASSERT_TRUE(WaitFor([&] {
        broker->FlushCompleted();
        return liveRequests.load() == 0;
    }));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(liveResults.load(), 0);
    fresh->~RecordingListener();
}

TEST_F(Broker, AListenerDestroyedByAnEarlierCallbackOfTheSameFlushGetsNothing)
{
    auto first = std::make_unique<RecordingListener>(*broker, 1, events);
    auto second = std::make_unique<RecordingListener>(*broker, 2, events);
    first->onResult = [&] { second.reset(); };
    std::atomic<bool> gate{false};
    broker->Start(std::make_unique<GatedRequest>(1, &gate), first.get());
    broker->Start(std::make_unique<GatedRequest>(2, &gate), second.get());
    broker->Start(std::make_unique<GatedRequest>(3, &gate, true), second.get());
    gate = true;
    ASSERT_TRUE(WaitFor([&] { return liveRequests.load() == 2; })); // the failed one is gone
    ASSERT_TRUE(WaitFor([&] {
        broker->FlushCompleted();
        return liveRequests.load() == 0;
    }));
    EXPECT_EQ(events, (std::vector<Event>{{1, 1}}));
}

TEST_F(Broker, EveryListenerOfThreeAlikeRequestsGetsItsResultAfterItsMergeNotice)
{
    RecordingListener a(*broker, 1, events), b(*broker, 2, events), c(*broker, 3, events), d(*broker, 4, events);
    // The worker is held inside a step while the four are queued, so that all four become active in
    // one pass; three of them ask for the same work.
    std::atomic<bool> entered{false}, release{false};
    auto owned = std::make_unique<GatedRequest>(0, &release);
    auto *holder = owned.get();
    holder->onStep = [&] {
        entered = true;
        WaitFor([&] { return release.load(); });
    };
    broker->Start(std::move(owned), &d);
    ASSERT_TRUE(WaitFor([&] { return entered.load(); }));
    broker->Start(std::make_unique<MergingRequest>(7, 100), &a);
    broker->Start(std::make_unique<MergingRequest>(7, 200), &b);
    broker->Start(std::make_unique<MergingRequest>(8, 400), &d);
    broker->Start(std::make_unique<MergingRequest>(7, 300), &c);
    release = true;
    ASSERT_TRUE(FlushUntil(7));
    EXPECT_EQ(events, (std::vector<Event>{{4, 0}, {2, -1}, {3, -1}, {1, 100}, {2, 200}, {3, 300}, {4, 400}}));
}

TEST_F(Broker, TakeChildrenReachesRequestsMergedIntoMergedRequests)
{
    auto root = std::make_unique<MergingRequest>(1, 1);
    auto owned = std::make_unique<MergingRequest>(1, 2);
    auto *middle = owned.get();
    auto *deep = new MergingRequest(1, 3);
    auto *last = new MergingRequest(1, 4);
    middle->children.emplace_back(deep);
    root->children.push_back(std::move(owned));
    root->children.emplace_back(last);
    std::vector<std::unique_ptr<RequestBroker::Request>> all = root->TakeChildren();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].get(), middle);
    EXPECT_EQ(all[1].get(), deep);
    EXPECT_EQ(all[2].get(), last);
    EXPECT_TRUE(root->children.empty());
    EXPECT_TRUE(middle->children.empty());
}

TEST_F(Broker, TheWorkerStopsAfterMoreThanTwoIdleSecondsAndARequestQueuedAsItStopsIsNotLost)
{
    RecordingListener listener(*broker, 1, events);
    atIdleStop = [this] {
        ++idleStops;
        if (hold.load())
            WaitFor([this] { return queued.load(); });
    };

    broker->Start(std::make_unique<GatedRequest>(1), &listener);
    ASSERT_TRUE(FlushUntil(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    now += 2; // exactly two seconds idle: not yet
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(idleStops.load(), 0);

    // The worker has run out of idle time and is about to look at the queue when the request arrives.
    hold = true;
    now += 1;
    ASSERT_TRUE(WaitFor([&] { return idleStops.load() == 1; }));
    broker->Start(std::make_unique<GatedRequest>(2), &listener);
    queued = true;
    ASSERT_TRUE(FlushUntil(2));

    // Stopped for good this time; the next request starts a new worker.
    hold = false;
    now += 3;
    ASSERT_TRUE(WaitFor([&] { return idleStops.load() == 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    broker->Start(std::make_unique<GatedRequest>(3), &listener);
    ASSERT_TRUE(FlushUntil(3));

    // Requests arriving while the clock races past the idle limit: none is lost.
    std::atomic<bool> racing{true};
    std::thread clock([&] {
        while (racing.load())
        {
            now += 3;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    for (int i = 0; i < 100; ++i)
    {
        broker->Start(std::make_unique<GatedRequest>(10 + i), &listener);
        std::this_thread::sleep_for(std::chrono::microseconds(i % 7 * 200));
    }
    bool all = FlushUntil(103);
    racing = false;
    clock.join();
    ASSERT_TRUE(all);
    EXPECT_EQ(events.size(), 103u);
}

TEST_F(Broker, ShutdownWithActiveAndQueuedRequestsEndsCleanly)
{
    RecordingListener listener(*broker, 1, events);
    std::atomic<bool> never{false};
    std::vector<GatedRequest *> requests;
    for (int i = 0; i < 9; ++i)
    {
        auto request = std::make_unique<GatedRequest>(i, &never);
        requests.push_back(request.get());
        broker->Start(std::move(request), &listener);
    }
    // Every one of the first six has been taken up by the worker (a fixed sleep lost that race under load).
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < 6; ++i)
            if (requests[i]->steps.load() == 0)
                return false;
        return true;
    }));
    broker->Shutdown();
    EXPECT_EQ(liveRequests.load(), 3); // the queued three are freed with the broker
    broker->FlushCompleted();
    EXPECT_TRUE(events.empty());
    broker->Shutdown(); // no worker: returns at once
}

TEST_F(Broker, DeletingTheBrokerWithARunningWorkerStopsIt)
{
    auto listener = std::make_unique<RecordingListener>(*broker, 1, events);
    std::atomic<bool> gate{false};
    broker->Start(std::make_unique<GatedRequest>(1, &gate), listener.get());
    broker->Start(std::make_unique<GatedRequest>(2), listener.get());
    ASSERT_TRUE(WaitFor([&] { return liveResults.load() == 1; }));
    listener.reset();
    broker.reset(); // the undelivered result and the active request are freed
}

TEST_F(Broker, ARequestNobodyAwaitsAnyMoreIsDroppedWhileTheOthersRunOn)
{
    auto gone = std::make_unique<RecordingListener>(*broker, 1, events);
    RecordingListener stays(*broker, 2, events), merged(*broker, 3, events);
    std::atomic<bool> gate{false};
    auto alone = std::make_unique<GatedRequest>(1, &gate);
    auto shared = std::make_unique<GatedRequest>(2, &gate);
    // A request of the listener that goes, with one of a listener that stays merged into it.
    auto child = std::make_unique<GatedRequest>(3);
    child->listenerID = merged.listenerID;
    child->listener = &merged;
    broker->AttachRequestListener(&merged);
    shared->children.push_back(std::move(child));
    GatedRequest *sharedRequest = shared.get();
    broker->Start(std::move(alone), gone.get());
    broker->Start(std::move(shared), gone.get());
    broker->Start(std::make_unique<GatedRequest>(4, &gate), &stays);
    ASSERT_TRUE(WaitFor([&] { return sharedRequest->steps.load() > 0; }));
    EXPECT_EQ(liveRequests.load(), 4);

    gone.reset();
    // Its lone request goes although its gate never opened; the merged one is still awaited.
    ASSERT_TRUE(WaitFor([&] { return liveRequests.load() == 3; }, 1000));
    int steps = sharedRequest->steps.load();
    ASSERT_TRUE(WaitFor([&] { return sharedRequest->steps.load() > steps; }, 1000));
    gate = true;
    ASSERT_TRUE(WaitFor([&] {
        broker->FlushCompleted();
        return liveRequests.load() == 0;
    }));
    EXPECT_EQ(events, (std::vector<Event>{{2, 4}}));
}

TEST_F(Broker, AnImageDownloadWhoseListenerLeavesClosesItsConnection)
{
    HttpInit(nullptr);
    TrickleServer server;
    auto listener = std::make_unique<RecordingListener>(*broker, 1, events);
    broker->RetrieveImage(server.Url("/avatar.kwj"), 26, 26, listener.get());
    ASSERT_TRUE(WaitFor([&] { return server.Accepted() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(server.ClosedByClient(), 0);
    listener.reset();
    EXPECT_TRUE(WaitFor([&] { return server.ClosedByClient() == 1; }, 1000));
    broker->FlushCompleted();
    EXPECT_TRUE(events.empty());
}

TEST(RequestListenerIds, ListenersBuiltOnSeveralThreadsAtOnceGetDistinctIds)
{
    constexpr int threads = 8;
    constexpr int each = 20000;
    std::vector<std::vector<int>> ids(threads);
    std::atomic<bool> go{false};
    std::vector<std::thread> builders;
    for (int t = 0; t < threads; ++t)
        builders.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < each; ++i)
                ids[size_t(t)].push_back(RequestListener().listenerID);
        });
    go = true;
    for (std::thread &builder : builders)
        builder.join();
    std::set<int> distinct;
    for (const std::vector<int> &list : ids)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size_t(threads * each));
}
