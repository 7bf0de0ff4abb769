// The HTTP client against the tests' loopback server (python3, 127.0.0.1): 1,000 sequential GETs of a
// 1 KB body, each on a fresh connection as the online calls make them and all on one kept-alive
// connection, and one 50 MB download through the download worker. The baseline in the same run is a
// memcpy of 50 MB; compare the MB/s figures as a ratio to it, and the GETs per second as they stand
// (their cost is the client's 1 ms pause between polls and the server's turnaround, not bytes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/http/HttpFixtureServer.h"
#include "client/Download.h"
#include "client/Http.h"

namespace
{
constexpr size_t bigSize = size_t(50) << 20;
constexpr int getCount = 1000;

HttpFixtureServer &Server()
{
    static HttpFixtureServer server;
    static bool initialised = (HttpInit(nullptr), true);
    (void)initialised;
    return server;
}

void BM_Memcpy50MB(benchmark::State &state)
{
    std::vector<char> from(bigSize, 1), to(bigSize);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bigSize);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bigSize));
}
BENCHMARK(BM_Memcpy50MB)->UseRealTime();

void BM_Get1KB_FreshConnections(benchmark::State &state)
{
    std::string url = Server().Url("/bytes/1024");
    for (auto _ : state)
        for (int i = 0; i < getCount; ++i)
        {
            int status, length;
            char *body = HttpSimpleGet(url.c_str(), &status, &length);
            if (status != 200 || length != 1024)
                state.SkipWithError("a GET failed");
            std::free(body);
        }
    state.counters["requests/s"] =
        benchmark::Counter(double(state.iterations()) * getCount, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * getCount * 1024);
}
BENCHMARK(BM_Get1KB_FreshConnections)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Get1KB_KeptAlive(benchmark::State &state)
{
    std::string url = Server().Url("/bytes/1024");
    for (auto _ : state)
    {
        HttpRequest *request = nullptr;
        for (int i = 0; i < getCount; ++i)
        {
            request = HttpAsyncStart(request, url.c_str(), nullptr, 0, 1);
            int status, length;
            char *body = HttpAsyncFinish(request, &status, &length);
            if (status != 200 || length != 1024)
                state.SkipWithError("a GET failed");
            std::free(body);
        }
        HttpAsyncClose(request);
    }
    state.counters["requests/s"] =
        benchmark::Counter(double(state.iterations()) * getCount, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(state.iterations()) * getCount * 1024);
}
BENCHMARK(BM_Get1KB_KeptAlive)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Download50MB(benchmark::State &state)
{
    std::string url = Server().Url("/bytes/" + std::to_string(bigSize));
    for (auto _ : state)
    {
        Download *download = new Download(url);
        download->Start();
        while (!download->CheckDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int status, length;
        char *body = download->Finish(&length, &status);
        if (status != 200 || size_t(length) != bigSize)
            state.SkipWithError("the download failed");
        std::free(body);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bigSize));
}
BENCHMARK(BM_Download50MB)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}
