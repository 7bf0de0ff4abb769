// Runaway scripts: the state's memory cap and the bounds on C stack nesting. Each failure is a script
// error; the host and the game go on.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "LuaHostFixture.h"
#include "client/Client.h"
#include "script/LuaCStack.h"
#include "script/LuaMemoryLimit.h"
#include "sim/Simulation.h"

namespace
{
constexpr int TestCapMiB = 64;

// The host with the cap set low, so that a script reaches it in a few 16 MiB steps.
class LuaMemoryCapTest : public scripttest::HostFixture
{
protected:
    void SetUp() override
    {
        Client::Instance().SetPref("Script.MemoryLimit", TestCapMiB);
        HostFixture::SetUp();
        ASSERT_NE(lua->MemoryLimit(), nullptr) << "this engine build takes no allocator";
        lua_pushvalue(L, lua->legacyTableIndex);
        lua_setglobal(L, "sbx");
    }
    void TearDown() override
    {
        HostFixture::TearDown();
        Client::Instance().SetPref("Script.MemoryLimit", LuaMemoryLimit::DefaultCapMiB);
    }
    size_t Used() const { return lua->MemoryLimit()->Used(); }
    int ListLength(const char *key)
    {
        lua_getfield(L, LUA_REGISTRYINDEX, key);
        const int length = lua_istable(L, -1) ? int(lua_objlen(L, -1)) : 0;
        lua_pop(L, 1);
        return length;
    }
    int LogCount(const String &line) const
    {
        int count = 0;
        for (const String &entry : model->GetLog())
            count += entry == line;
        return count;
    }
};

// The process's resident size now ("VmRSS:") or its largest since the last ResetPeak ("VmHWM:"), from
// the kernel's own account.
size_t ResidentBytes(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return size_t(std::stoull(line.substr(key.size()))) * 1024;
    return 0;
}
// Earlier tests in the same process may have used more.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
}

TEST_F(LuaMemoryCapTest, TheGrowingStepFunctionIsStoppedAtTheCapAndTheGameRunsOn)
{
    EXPECT_EQ(lua->MemoryLimit()->Cap(), size_t(TestCapMiB) * LuaMemoryLimit::MiB);
    ASSERT_EQ(Do("ticks = 0\n"
                 "sbx.register_step(function() ticks = ticks + 1 end)\n"
                 "local big = {}\n"
                 "sbx.register_step(function() big[#big + 1] = string.rep('x', 2^24) .. #big end)"),
              "");
    const String refused(LuaMemoryLimit::ErrorText);
    ResetPeak();
    const size_t before = ResidentBytes("VmRSS:");
    for (int frame = 0; frame < 12; frame++)
    {
        lua->OnTick();
        EXPECT_LE(Used(), lua->MemoryLimit()->Cap() + LuaMemoryLimit::HostReserve);
    }
    // Logged once and removed: the later frames ran only the other function.
    EXPECT_EQ(LogCount(refused), 1);
    EXPECT_EQ(ListLength("stepfunctions"), 1);
    EXPECT_EQ(Number("ticks"), 12);
    // What the removed function held went with it (the engine keeps its 16 MiB scratch buffer a while).
    EXPECT_LT(Used(), size_t(TestCapMiB / 2) * LuaMemoryLimit::MiB);
    EXPECT_EQ(Run("#string.rep('y', 2^24)"), String("16777216"));
    EXPECT_LT(ResidentBytes("VmHWM:") - before, size_t(TestCapMiB + 200) * LuaMemoryLimit::MiB);
}

TEST_F(LuaMemoryCapTest, ARefusalIsTheEnginesOwnMemoryErrorWhereverTheScriptRuns)
{
    // The console: the engine's status and text, and the next line runs.
    EXPECT_EQ(Run("local t = {} for i = 1, 1e9 do t[i] = string.rep('z', 2^20) .. i end", LUA_ERRMEM),
              String("not enough memory"));
    EXPECT_EQ(Run("1 + 1"), String("2"));
    // A script may catch it and go on.
    EXPECT_EQ(Run("pcall(string.rep, 'x', 2^27)"), String("false, not enough memory"));
    // A key function that asks for more than the cap is removed like a timed-out one; an ordinary error
    // keeps its function registered.
    ASSERT_EQ(Do("sbx.register_keypress(function() local s = string.rep('k', 2^27) end)\n"
                 "sbx.register_keypress(function() error('ordinary', 0) end)"),
              "");
    lua->OnKeyPress('a', 4, false, false, false, false);
    lua->OnKeyPress('a', 4, false, false, false, false);
    EXPECT_EQ(LogCount(String(LuaMemoryLimit::ErrorText)), 1);
    EXPECT_EQ(LogCount(String("ordinary")), 2);
    EXPECT_EQ(ListLength("keyfunctions"), 1);
}

TEST_F(LuaMemoryCapTest, AnElementFunctionPastTheCapIsRemovedAfterItsFirstParticle)
{
    ASSERT_EQ(Do("id = elements.allocate('limits', 'hoard')\n"
                 "calls = 0\n"
                 "elements.property(id, 'Update', function() calls = calls + 1 local s = string.rep('h', 2^27) end)"),
              "");
    const int type = int(Number("id"));
    Simulation *sim = model->GetSimulation();
    for (int k = 0; k < 5; k++)
        ASSERT_GE(sim->CreatePart(-1, 100 + 2 * k, 100, type), 0);
    sim->UpdateParticleRange(0, MAX_PARTICLES);
    sim->UpdateParticleRange(0, MAX_PARTICLES);
    EXPECT_EQ(Number("calls"), 1);
    EXPECT_EQ(LogCount(String(LuaMemoryLimit::ErrorText)), 1);
}

TEST(LuaMemoryLimitAllocator, OnlyTheHostBetweenScriptsMayGoPastTheCap)
{
    LuaMemoryLimit limit(LuaMemoryLimit::CapForSetting(LuaMemoryLimit::MinimumCapMiB));
    lua_State *L = lua_newstate(LuaMemoryLimit::Allocate, &limit);
    ASSERT_NE(L, nullptr) << "this engine build takes no allocator";
    limit.Watch(L);
    // As the program's: an unprotected error ends in an exception.
    lua_atpanic(L, [](lua_State *S) -> int { throw std::runtime_error(lua_tostring(S, -1)); });
    // No collection may make room behind the test's back.
    lua_gc(L, LUA_GCSTOP, 0);
    lua_newtable(L);
    // Blocks of halving size, each made in a protected call, until not one byte more fits.
    const lua_CFunction block = [](lua_State *S) -> int {
        lua_newuserdata(S, size_t(lua_tointeger(S, 2)));
        lua_rawseti(S, 1, int(lua_objlen(S, 1)) + 1);
        return 0;
    };
    const lua_CFunction small = [](lua_State *S) -> int { return lua_newuserdata(S, 4096), 0; };
    // Made once: pushing them again would be allocations of the host's.
    lua_pushcfunction(L, block);
    lua_pushcfunction(L, small);
    for (size_t size = size_t(1) << 24; size >= 1;)
    {
        lua_pushvalue(L, 2);
        lua_pushvalue(L, 1);
        lua_pushinteger(L, lua_Integer(size));
        if (lua_pcall(L, 2, 0, 0))
        {
            EXPECT_STREQ(lua_tostring(L, -1), LuaMemoryLimit::ErrorText);
            lua_pop(L, 1);
            size /= 2;
        }
    }
    EXPECT_LE(limit.Used(), limit.Cap());
    EXPECT_GT(limit.Used() + 64, limit.Cap());
    // A function running: held to the cap, and the error is the engine's own.
    lua_pushvalue(L, 3);
    EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_ERRMEM);
    lua_pop(L, 1);
    // None running: the host's own calls, where nobody could catch a refusal, take the reserve.
    EXPECT_NO_THROW(lua_newuserdata(L, 4096));
    EXPECT_GT(limit.Used(), limit.Cap());
    // Every block counted in is counted out.
    lua_close(L);
    EXPECT_EQ(limit.Used(), 0u);
}

TEST(LuaMemoryLimitSetting, TheCapComesInMebibytesBetweenAFloorAndThePhysicalMemory)
{
    constexpr uint64_t GiB = uint64_t(1) << 30;
    constexpr size_t floorCap = size_t(LuaMemoryLimit::MinimumCapMiB) << 20;
    constexpr int most = std::numeric_limits<int>::max();
    struct Case
    {
        int setting;
        uint64_t physical; // 0: not known
        size_t cap;
    } cases[] = {
        // A machine far larger than any of these settings.
        {LuaMemoryLimit::DefaultCapMiB, 1024 * GiB, size_t(1) << 30},
        {4096, 1024 * GiB, size_t(4) << 30},
        {LuaMemoryLimit::MinimumCapMiB, 1024 * GiB, floorCap},
        {1, 1024 * GiB, floorCap},
        {-5, 1024 * GiB, floorCap},
        // Past the machine's memory, to the byte when that is no whole number of MiB.
        {most, 8 * GiB, size_t(8 * GiB)},
        {4096, 2 * GiB, size_t(2 * GiB)},
        {most, 3 * GiB + 4096, size_t(3 * GiB + 4096)},
        {2048, 2 * GiB, size_t(2 * GiB)},
        {LuaMemoryLimit::DefaultCapMiB, 512 << 20, size_t(512) << 20},
        // The floor still holds on a machine smaller than it, and a machine that does not tell its
        // memory sets no ceiling.
        {most, 16 << 20, floorCap},
        {-5, 16 << 20, floorCap},
        {4096, 0, size_t(4) << 30},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LuaMemoryLimit::CapForSetting(c.setting, c.physical), c.cap) << c.setting << " on " << c.physical;
}

TEST(LuaMemoryLimitSetting, ThisMachinesPhysicalMemoryIsTheCeiling)
{
    const uint64_t physical = uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    if (physical <= uint64_t(LuaMemoryLimit::DefaultCapMiB) << 20)
        GTEST_SKIP() << "the default cap is past this machine's memory";
    EXPECT_EQ(LuaMemoryLimit::PhysicalMemory(), physical);
    EXPECT_EQ(LuaMemoryLimit::CapForSetting(std::numeric_limits<int>::max()), size_t(physical));
    EXPECT_EQ(LuaMemoryLimit::CapForSetting(LuaMemoryLimit::DefaultCapMiB), size_t(1) << 30);
}

// The host takes the preference through the same ceiling, and leaves the stored value as it was.
class LuaMemoryCeilingTest : public scripttest::HostFixture
{
protected:
    void SetUp() override
    {
        Client::Instance().SetPref("Script.MemoryLimit", std::numeric_limits<int>::max());
        HostFixture::SetUp();
    }
    void TearDown() override
    {
        HostFixture::TearDown();
        Client::Instance().SetPref("Script.MemoryLimit", LuaMemoryLimit::DefaultCapMiB);
    }
};

TEST_F(LuaMemoryCeilingTest, ASettingPastThePhysicalMemoryIsHeldToIt)
{
    ASSERT_NE(lua->MemoryLimit(), nullptr) << "this engine build takes no allocator";
    EXPECT_EQ(lua->MemoryLimit()->Cap(), size_t(LuaMemoryLimit::PhysicalMemory()));
    EXPECT_EQ(Client::Instance().GetPrefInteger("Script.MemoryLimit", 0), std::numeric_limits<int>::max());
}

namespace
{
using LuaCStackTest = scripttest::HostFixture;

// The two recursions that overflowed the C stack inside the engine, and a mix of the two that no count
// of either alone bounds: every coroutine goes 3000 callbacks deep before it starts the next.
const char *const gsubLine = "local function f(s) return (string.gsub('x', 'x', f)) end f('x')";
const char *const wrapLine = "local function f() return coroutine.wrap(f)() end f()";
const char *const resumeLine = "local function f() local ok, e = coroutine.resume(coroutine.create(f)) error(e, 0) end f()";
const char *const mixedLine = "local function level()\n"
                              "  local depth = 0\n"
                              "  local function g()\n"
                              "    depth = depth + 1\n"
                              "    if depth < 3000 then return (string.gsub('x', 'x', g)) end\n"
                              "    return coroutine.wrap(level)()\n"
                              "  end\n"
                              "  return g()\n"
                              "end\n"
                              "level()";

bool Contains(const String &text, const char *part)
{
    return text.find(ByteString(part).FromUtf8()) != String::npos;
}

// Runs `body` on a thread with the program's script stack, as the program does.
void OnProgramStack(const std::function<void()> &body)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, LuaCStack::ProgramStackSize), 0);
    pthread_t thread;
    auto run = [](void *job) -> void * {
        (*static_cast<const std::function<void()> *>(job))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()> *>(&body)), 0);
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
}
}

TEST_F(LuaCStackTest, RecursionsThroughTheCStackAreScriptErrors)
{
    // On a test's small main stack the host's own check comes first for every one.
    for (const char *line : {gsubLine, wrapLine, resumeLine, mixedLine})
    {
        const String error = Run(line, LUA_ERRRUN);
        EXPECT_TRUE(Contains(error, "C stack overflow")) << line << "\n gave " << error.ToUtf8().substr(0, 300);
        EXPECT_EQ(LuaCStack::Nesting(), 0) << line;
    }
    EXPECT_EQ(Run("1 + 1"), String("2"));
}

TEST_F(LuaCStackTest, OnTheProgramsStackTheEnginesOwnLimitComesFirstForOneCoroutine)
{
    // The host made on this thread runs on another: all of it runs there, as in the program, and only
    // one thread at a time.
    String gsub, wrap, mixed;
    OnProgramStack([&] {
        gsub = Run(gsubLine, LUA_ERRRUN);
        wrap = Run(wrapLine, LUA_ERRRUN);
        mixed = Run(mixedLine, LUA_ERRRUN);
    });
    EXPECT_TRUE(Contains(gsub, "stack overflow") && !Contains(gsub, "C stack overflow")) << gsub.ToUtf8();
    EXPECT_TRUE(Contains(wrap, "C stack overflow")) << wrap.ToUtf8().substr(0, 300);
    EXPECT_TRUE(Contains(mixed, "C stack overflow")) << mixed.ToUtf8().substr(0, 300);
}

TEST_F(LuaCStackTest, NestingIsCountedToTheLimitAndComesBackAfterErrors)
{
    ASSERT_EQ(Do("function nest(n) if n == 0 then return 0 end return coroutine.wrap(nest)(n - 1) + 1 end\n"
                 "function nestResume(n)\n"
                 "  if n == 0 then return 0 end\n"
                 "  local ok, value = coroutine.resume(coroutine.create(nestResume), n - 1)\n"
                 "  if not ok then error(value, 0) end\n"
                 "  return value + 1\n"
                 "end"),
              "");
    const std::string limit = std::to_string(LuaCStack::MaxNesting);
    const std::string over = std::to_string(LuaCStack::MaxNesting + 1);
    EXPECT_EQ(Run(("nest(" + limit + ")").c_str()), ByteString(limit).FromUtf8());
    EXPECT_EQ(Run(("nestResume(" + limit + ")").c_str()), ByteString(limit).FromUtf8());
    EXPECT_TRUE(Contains(Run(("nest(" + over + ")").c_str(), LUA_ERRRUN), "C stack overflow"));
    EXPECT_EQ(Run(("nestResume(" + over + ")").c_str(), LUA_ERRRUN), String("C stack overflow"));
    // Errors raised through the counting functions, caught at every depth, leave no count behind.
    EXPECT_EQ(Run("for i = 1, 3 * 200 do pcall(coroutine.wrap(function() error('x') end)) end"), String());
    EXPECT_EQ(Run("for i = 1, 5 do pcall(nest, 250) end"), String());
    EXPECT_EQ(LuaCStack::Nesting(), 0);
    EXPECT_EQ(Run(("nest(" + limit + ")").c_str()), ByteString(limit).FromUtf8());
}

TEST_F(LuaCStackTest, TheCountingCoroutineFunctionsBehaveAsTheEnginesDo)
{
    struct Case
    {
        const char *line;
        int status;
        const char *result;
    } cases[] = {
        {"local g = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end) return g(1), g(5)", 0,
         "2, 10"},
        {"local co = coroutine.create(function(...) coroutine.yield(...) end) return coroutine.resume(co, 1, nil, 3)",
         0, "true, 1, nil, 3"},
        {"local co = coroutine.create(function() end) coroutine.resume(co) return coroutine.resume(co)", 0,
         "false, cannot resume dead coroutine"},
        {"local g = coroutine.wrap(function() end) g() g()", LUA_ERRRUN, "console:1: cannot resume dead coroutine"},
        {"local g = coroutine.wrap(function() error('boom') end) g()", LUA_ERRRUN, "console:1: console:1: boom"},
        {"local g = coroutine.wrap(function() error({}) end) local ok, e = pcall(g) return type(e)", 0, "table"},
        {"local x = coroutine.resume(5)", LUA_ERRRUN, "console:1: bad argument #1 to 'resume' (coroutine expected"},
        {"local x = coroutine.wrap(5)", LUA_ERRRUN, "console:1: bad argument #1 to 'wrap' (function expected"},
        {"local co co = coroutine.create(function() return coroutine.resume(co) end) return coroutine.resume(co)", 0,
         "true, false, cannot resume running coroutine"},
    };
    for (const Case &c : cases)
    {
        const ByteString result = Run(c.line, c.status).ToUtf8();
        EXPECT_EQ(result.rfind(c.result, 0), 0u) << c.line << "\n gave " << result;
    }
}

namespace
{
using LuaAutorunFileTest = scripttest::HostFixture;
}

TEST_F(LuaAutorunFileTest, AnAutorunThatIsNoFileIsReportedAndNothingRuns)
{
    // A directory and a FIFO under the name; the FIFO has no writer, so opening it to read would block.
    std::filesystem::create_directory("autorun.lua");
    lua->Init();
    EXPECT_TRUE(Contains(LastLog(), "autorun.lua")) << LastLog().ToUtf8();
    EXPECT_FALSE(Contains(LastLog(), "Loaded")) << LastLog().ToUtf8();
    std::filesystem::remove("autorun.lua");
    ASSERT_EQ(mkfifo("autorun.lua", 0600), 0);
    model->GetLog();
    lua->Init();
    EXPECT_TRUE(Contains(LastLog(), "autorun.lua")) << LastLog().ToUtf8();
    EXPECT_FALSE(Contains(LastLog(), "Loaded")) << LastLog().ToUtf8();
    std::filesystem::remove("autorun.lua");
    // An empty file is an empty script.
    std::ofstream("autorun.lua").close();
    lua->Init();
    EXPECT_EQ(LastLog(), String("Loaded autorun.lua"));
    // Errors name the file as the script engine's own loader would.
    std::ofstream("autorun.lua") << "local x = 1\nerror('second line')\n";
    lua->Init();
    EXPECT_EQ(LastLog(), String("autorun.lua:2: second line"));
}
