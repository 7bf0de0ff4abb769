// Every function of the simulation table called with wild arguments: huge, negative, NaN, infinite,
// fractional, strings, tables, booleans, in any number. Under the sanitizer build this must run without a
// finding; afterwards every particle in use is one the simulation can hold, and the field still steps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LuaTestSupport.h"
#include "game/brushes/Brush.h"
#include "rendering/Renderer.h"
#include "records/ElementIds.h"

namespace
{
using LuaSimulationHostileTest = luatest::Fixture;

// A function body that returns how many calls it made and how many of them raised an error. pcall
// keeps one refusal from ending the run. The names are sorted because pairs has no fixed order,
// which together with the fixed seed lets a failing run be repeated. New particles are made before
// the field writes, since the calls before may have removed the earlier ones. Each round on a
// proxy ends with rawset, because the wild id just written would otherwise stay in it.
const char *const hostileCalls = R"lua(
local values = {0, 1, -1, 2, 3, 5, 8, 19, 100, 152, 153, 200, 201, 383, 384, 511, 512, 611, 612, 235007, 235008,
  2147483647, -2147483648, 2147483648, 4294967295, 4294967296, 2^53, -2^63, 2^64, 1e300, -1e300, 0/0, 1/0, -1/0,
  0.5, -0.5, 611.5, "x", "12", "-3", "", {}, true, false, print}
local skip = {clearSim = true}
local names = {}
for name, f in pairs(sim) do
  if type(f) == "function" and not skip[name] then names[#names + 1] = name end
end
table.sort(names)
math.randomseed(hostileSeed or 12345)
local function pick() return values[math.random(#values)] end
local calls, failures = 0, 0
local function try(f, ...)
  calls = calls + 1
  local ok, result = pcall(f, ...)
  if not ok then failures = failures + 1
  elseif type(result) == "function" then
    -- An iterator: walk a few steps of it.
    for _ = 1, 5 do if not pcall(result) then break end end
  end
end
for _, name in ipairs(names) do
  local f = sim[name]
  -- The same value in every position, for every count of arguments.
  for _, v in ipairs(values) do
    for n = 0, 7 do
      local args = {}
      for k = 1, n do args[k] = v end
      try(f, unpack(args, 1, n))
    end
  end
  -- Mixtures, around the field and far outside it.
  for _ = 1, 150 do
    local n = math.random(0, 12)
    local args = {}
    for k = 1, n do args[k] = pick() end
    try(f, unpack(args, 1, n))
  end
end
-- Every particle field written with every value, on particles of many kinds.
for x = 0, 60 do sim.partCreate(-1, 300 + x, 300, x * 7 % 200 + 1) end
local ids = {}
for i in sim.parts() do ids[#ids + 1] = i end
assert(#ids > 20, "too few particles to write")
for _, field in ipairs({"type", "life", "ctype", "x", "y", "vx", "vy", "temp", "flags", "tmp", "tmp2", "dcolour",
                        "pavg0", "pavg1"}) do
  for _, v in ipairs(values) do
    try(sim.partProperty, ids[math.random(#ids)], field, v)
    try(sim.partPosition, ids[math.random(#ids)], v, pick())
  end
end
-- The sign proxies and their functions.
for _, key in ipairs({"text", "displayText", "x", "y", "justification", "screenX", "screenY", "width", "height",
                      "id", "other", 1, 0/0}) do
  for _, v in ipairs(values) do
    local id = math.random(1, 16)
    local proxy = sim.signs[id]
    try(function() local _ = proxy[key] end)
    try(function() proxy[key] = v end)
    try(function() proxy.id = v; local _ = proxy[key]; proxy[key] = v end)
    rawset(proxy, "id", id)
  end
end
for _ = 1, 200 do try(sim.signs.new, pick(), pick(), pick(), pick()) end
for _ = 1, 50 do try(sim.signs.delete, pick()) end
return calls, failures
)lua";
}

TEST_F(LuaSimulationHostileTest, WildArgumentsGiveErrorsAndLeaveAFieldThatSteps)
{
    // Something to work on: particles of a few kinds, walls and signs.
    for (int x = 100; x < 200; x++)
        sim->CreatePart(-1, x, 100, x % 2 ? PT_DUST : PT_WATR);
    sim->CreatePart(-1, 50, 50, PT_PHOT);
    // Another seed explores other mixtures: SABLIX_HOSTILE_SEED=n.
    if (const char *seed = std::getenv("SABLIX_HOSTILE_SEED"))
    {
        // The chunk reads this global when it starts, so it has to be set first. A text that is no
        // number becomes nil, and the chunk then uses 12345.
        ASSERT_EQ(Exec(std::string("hostileSeed = tonumber('") + seed + "')"), "");
    }
    // Eval takes an expression while the chunk is a run of statements, so it is wrapped in a
    // function that is called on the spot.
    const std::string result = Eval(std::string("(function() ") + hostileCalls + " end)()");
    // Tests for a prefix only. A chunk that failed stops here, before std::stol below could throw
    // on a text without numbers.
    ASSERT_EQ(result.rfind("error", 0), std::string::npos) << result;
    // Most wild calls are refused, and many go through.
    const size_t comma = result.find(", ");
    const long calls = std::stol(result.substr(0, comma)), failures = std::stol(result.substr(comma + 2));
    // 45 values with 0 to 7 arguments make 360 calls, and 150 mixtures bring that to 510 for each
    // function, so 40 functions already pass 20000.
    EXPECT_GT(calls, 20000);
    EXPECT_GT(failures, 1000);
    EXPECT_LT(failures, calls);

    // Reads the slots directly and not through sim.parts, so a fault in the iterator cannot hide a
    // bad particle.
    for (int i = 0; i < MAX_PARTICLES; i++)
    {
        const Particle &part = sim->parts[i];
        if (!part.type)
            continue;
        // The range tests come first, so elements is not indexed with a type outside it.
        ASSERT_TRUE(part.type > 0 && part.type < PT_NUM && sim->elements[part.type].Enabled) << i;
        int x, y;
        ASSERT_TRUE(Simulation::PixelOf(part, x, y)) << i;
    }
    // Signs that came through signs.new or a proxy write have to keep the same limits.
    for (const Sign &sign : sim->signs)
    {
        EXPECT_TRUE(Simulation::InField(sign.x, sign.y));
        EXPECT_LE(sign.text.size(), 45u);
        EXPECT_TRUE(sign.justification >= 0 && sign.justification <= 3);
    }
    // The brushes are shared with the program, so radii given by a script must be gone again, also
    // after calls that ended in an error.
    for (Brush *brush : model->GetBrushList())
        EXPECT_EQ(brush->GetRadius(), (BrushPoint{4, 4}));
    // Nothing is asserted here: a bad value left behind would show as a crash or a sanitizer
    // finding while stepping or drawing.
    for (int frame = 0; frame < 3; frame++)
    {
        Frame();
        model->GetRenderer()->RenderFrame();
    }
}
