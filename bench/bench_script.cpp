// The script host's costs, each beside a baseline of the same run:
//   ElementUpdate/cpp:    one particle pass over 100,000 particles of a new element whose update is a C++
//                         function adding x + y to a counter (no script host on the field).
//   ElementUpdate/cpp_as_script: the same C++ work run the way a script update is (through the field's
//                         ElementScripts, after the element's own), without Lua: what the particle pass
//                         itself adds around a script call.
//   ElementUpdate/script: the same pass with the same work done by a script update function in place of
//                         the element's own (the host's configuration: interpreter, count hook).
//   ElementUpdate/script_jit: the same with the JIT compiler switched back on, to show what keeping it
//                         off for the run-time limit costs here.
//   Loop/jit, Loop/interpreter: a numeric loop of 1,000,000 additions in a bare state with the JIT on
//                         and no hook, and as the host runs it (JIT off, count hook every 200 instructions).
//   Patterns/engine, Patterns/host: ordinary pattern work (gmatch over key = value pairs, a gsub of blank
//                         runs, anchored matches of names, an unanchored find) over about 10 KB of text, with
//                         the engine's own string functions in a bare state with the JIT off (the baseline),
//                         and with the host's (its own matcher, which asks the run-time limit as it goes).
//   Console/memcpy, Console/line: a memcpy of the whole particle array (the baseline), and one console
//                         evaluation of the line "1+1".
// Read the medians of --benchmark_repetitions=5 (the default below) and compare within a group.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include <lua.hpp>

#include "client/Client.h"
#include "game/model/GameModel.h"
#include "graphics/Graphics.h"
#include "script/LuaElements.h"
#include "script/LuaScriptInterface.h"
#include "records/ElementIds.h"
#include "sim/Simulation.h"
#include "ui/Engine.h"

namespace
{
constexpr int Particles = 100000;
long long cppCounter = 0;

int CppUpdate(Simulation *, int, int x, int y, int, int, Particle *, int (*)[XRES])
{
    cppCounter += x + y;
    return 0;
}

// A script host on a game model, in a data directory of its own, with 100,000 particles of a new
// element (solid: nothing moves) on the field.
struct Host
{
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory;
    Graphics surface;
    std::unique_ptr<Client> client;
    std::unique_ptr<GameModel> model;
    std::unique_ptr<LuaScriptInterface> lua;
    Simulation *sim = nullptr;
    int type = 0;

    Host()
    {
        char pattern[] = "/tmp/sablix-bench-XXXXXX";
        directory = mkdtemp(pattern);
        std::filesystem::current_path(directory);
        ui::Engine &engine = ui::Engine::Instance();
        engine.SetSurface(&surface);
        engine.Begin(Graphics::Width, Graphics::Height);
        client = std::make_unique<Client>();
        model = std::make_unique<GameModel>(*client);
        lua = std::make_unique<LuaScriptInterface>(nullptr, model.get());
        sim = model->GetSimulation();
        lua->Command("benchType = elements.allocate('bench', 'block')");
        type = 255;
        int placed = 0;
        for (int y = 8; y < YRES - 8 && placed < Particles; y++)
            for (int x = 8; x < XRES - 8 && placed < Particles; x++)
                if ((x + y) % 2 == 0 && sim->CreatePart(-1, x, y, type) >= 0)
                    placed++;
    }
    ~Host()
    {
        lua.reset();
        model.reset();
        ui::Engine::Instance().SetSurface(nullptr);
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
};

void ElementUpdateCpp(benchmark::State &state)
{
    Host host;
    host.sim->elements[host.type].Update = &CppUpdate;
    for (auto _ : state)
        host.sim->UpdateParticleRange(0, MAX_PARTICLES);
    benchmark::DoNotOptimize(cppCounter);
    state.SetItemsProcessed(state.iterations() * Particles);
}

struct CppScripts : ElementScripts
{
    int ElementUpdateReplacement(Simulation *, int, int x, int y, int, int) override
    {
        cppCounter += x + y;
        return 0;
    }
    int ElementGraphicsReplacement(const GraphicsContext *, Particle *, int, int, int *, int *, int *, int *, int *,
                                   int *, int *, int *, int *, int) override
    {
        return 0;
    }
};

void ElementUpdateCppAsScript(benchmark::State &state)
{
    Host host;
    CppScripts scripts;
    scripts.ScriptUpdateModes[host.type] = ScriptUpdateAfter;
    host.sim->scripts = &scripts;
    for (auto _ : state)
        host.sim->UpdateParticleRange(0, MAX_PARTICLES);
    host.sim->scripts = nullptr;
    benchmark::DoNotOptimize(cppCounter);
    state.SetItemsProcessed(state.iterations() * Particles);
}

void ScriptPass(benchmark::State &state, bool jit)
{
    Host host;
    host.lua->Command("counter = 0; elements.property(benchType, 'Update', function(i, x, y) counter = counter + x + y end, 1)");
    if (jit)
        luaJIT_setmode(host.lua->State(), 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_ON);
    for (auto _ : state)
        host.sim->UpdateParticleRange(0, MAX_PARTICLES);
    state.SetItemsProcessed(state.iterations() * Particles);
}

void ElementUpdateScript(benchmark::State &state)
{
    ScriptPass(state, false);
}

void ElementUpdateScriptJit(benchmark::State &state)
{
    ScriptPass(state, true);
}

const char *const loop = "local x = 0; for i = 1, 1000000 do x = x + i end; return x";

void LoopJit(benchmark::State &state)
{
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    for (auto _ : state)
    {
        luaL_loadstring(L, loop);
        lua_pcall(L, 0, 1, 0);
        lua_pop(L, 1);
    }
    lua_close(L);
}

void LoopInterpreter(benchmark::State &state)
{
    Host host;
    lua_State *L = host.lua->State();
    for (auto _ : state)
    {
        luaL_loadstring(L, loop);
        lua_pcall(L, 0, 1, 0);
        lua_pop(L, 1);
    }
}

const char *const patterns = R"lua(
local text = ("key = value; other=thing  # note %d\n"):rep(300)
local n = 0
for k, v in text:gmatch("(%w+)%s*=%s*(%w+)") do n = n + #k end
n = n + select(2, text:gsub("%s+", " "))
for i = 1, 300 do
    local a, b = ("item" .. i .. ".txt"):match("^(%a+)(%d+)%.txt$")
    n = n + #a
end
n = n + (text:find("#%s+note %%d\n$") or 0)
return n
)lua";

void RunPatterns(benchmark::State &state, lua_State *L)
{
    for (auto _ : state)
    {
        luaL_loadstring(L, patterns);
        lua_pcall(L, 0, 1, 0);
        lua_pop(L, 1);
    }
}

void PatternsEngine(benchmark::State &state)
{
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    RunPatterns(state, L);
    lua_close(L);
}

void PatternsHost(benchmark::State &state)
{
    Host host;
    RunPatterns(state, host.lua->State());
}

void ConsoleMemcpy(benchmark::State &state)
{
    std::vector<Particle> from(MAX_PARTICLES), to(MAX_PARTICLES);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), sizeof(Particle) * MAX_PARTICLES);
        benchmark::ClobberMemory();
    }
}

void ConsoleLine(benchmark::State &state)
{
    Host host;
    for (auto _ : state)
        benchmark::DoNotOptimize(host.lua->Command("1+1"));
}
}

BENCHMARK(ElementUpdateCpp)->Name("ElementUpdate/cpp")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ElementUpdateCppAsScript)->Name("ElementUpdate/cpp_as_script")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ElementUpdateScript)->Name("ElementUpdate/script")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ElementUpdateScriptJit)->Name("ElementUpdate/script_jit")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(LoopJit)->Name("Loop/jit")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(LoopInterpreter)->Name("Loop/interpreter")->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(PatternsEngine)->Name("Patterns/engine")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(PatternsHost)->Name("Patterns/host")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ConsoleMemcpy)->Name("Console/memcpy")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(ConsoleLine)->Name("Console/line")->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
