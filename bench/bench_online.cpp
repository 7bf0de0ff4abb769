// Thumbnail requests through the request broker against the tests' loopback server (python3,
// 127.0.0.1, standing in for the proxy): 100 requests for 100 different 153 x 96 thumbnails with an empty
// image cache (each downloaded, decoded, cached and scaled to the 119 x 75 box of a save tile), and the
// same 100 served from the cache (copied and scaled only). The baseline in the same run is a memcpy of the
// 100 decoded pictures; state the requests per second beside it as the ratio of the times per batch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "client/Http.h"
#include "support/http/HttpFixtureServer.h"
#include "client/RequestBroker.h"
#include "client/RequestListener.h"
#include "core/ImageBuffer.h"

namespace
{
constexpr int requestCount = 100;
constexpr int thumbWidth = 153, thumbHeight = 96;

HttpFixtureServer &Server()
{
    static HttpFixtureServer server;
    static bool initialised = (HttpInit(server.HostPort().c_str()), true);
    (void)initialised;
    return server;
}

class Counter : public RequestListener
{
public:
    explicit Counter(RequestBroker &broker_) : broker(broker_) {}
    ~Counter() override { broker.DetachRequestListener(this); }
    void OnResponseReady(void *result, int) override
    {
        delete static_cast<ImageBuffer *>(result);
        ++delivered;
    }
    void OnResponseFailed(int) override { ++failed; }
    RequestBroker &broker;
    int delivered = 0;
    int failed = 0;
};

// Requests the 100 thumbnails and flushes until all have arrived; false when one failed or time ran out.
bool RunBatch(RequestBroker &broker)
{
    Counter counter(broker);
    for (int i = 0; i < requestCount; ++i)
        broker.RetrieveThumbnail(1 + i, 119, 75, &counter);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (counter.delivered + counter.failed < requestCount && std::chrono::steady_clock::now() < end)
    {
        broker.FlushCompleted();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return counter.delivered == requestCount;
}

void BM_MemcpyDecodedPictures(benchmark::State &state)
{
    size_t bytes = size_t(requestCount) * thumbWidth * thumbHeight * sizeof(uint32_t);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["batches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemcpyDecodedPictures)->UseRealTime();

void BM_Thumbnails_Uncached(benchmark::State &state)
{
    Server();
    {
        RequestBroker warm; // the server makes each picture once; later batches find it made
        RunBatch(warm);
    }
    for (auto _ : state)
    {
        RequestBroker broker;
        if (!RunBatch(broker))
            state.SkipWithError("a thumbnail request failed");
    }
    state.counters["requests/s"] =
        benchmark::Counter(double(state.iterations()) * requestCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Thumbnails_Uncached)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Thumbnails_Cached(benchmark::State &state)
{
    Server();
    RequestBroker broker;
    if (!RunBatch(broker))
        state.SkipWithError("a thumbnail request failed");
    for (auto _ : state)
        if (!RunBatch(broker))
            state.SkipWithError("a thumbnail request failed");
    state.counters["requests/s"] =
        benchmark::Counter(double(state.iterations()) * requestCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Thumbnails_Cached)->UseRealTime()->Unit(benchmark::kMillisecond);
}
