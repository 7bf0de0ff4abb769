// Frame time of full-field element scenes against the SAND/WATR full field measured in the same run.
//
// Every benchmark steps one whole frame per iteration (BeginFrame, UpdateParticleRange over every slot,
// EndFrame) and reports two counters: "frame_ms", its mean frame time, and "vs_sandwatr", that time over
// the mean frame time of the SAND/WATR field, measured again just before each run of a scene. The machines are shared, so quote the ratio, not the milliseconds; run with
// --benchmark_repetitions=5 (the default below) and read the medians.
//
// Adding a scene: one function BM_<Scene> in the alphabetical run of scenes below, building its field
// with NewField and the Fill/Scatter helpers, stepping it with RunScene, followed by its own BENCHMARK
// line. Say in the comment above it what field it uses.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_PIPE.h"

namespace
{
// The inner area every full field fills: the updated region less the solid edge.
constexpr int X1 = 4, Y1 = 4, X2 = XRES - 5, Y2 = YRES - 5;

void StepFrame(Simulation &sim)
{
    sim.BeginFrame();
    sim.UpdateParticleRange(0, MAX_PARTICLES);
    sim.EndFrame();
}

// An empty field with solid edges and ambient heat on, its generators seeded.
std::unique_ptr<Simulation> NewField(uint32_t seed)
{
    auto sim = std::make_unique<Simulation>();
    sim->Seed(seed);
    sim->ApplyEdgeMode(1);
    sim->ambientHeatEnabled = 1;
    return sim;
}

// Every empty pixel of the rectangle (both corners included) gets the type.
void Fill(Simulation &sim, int x1, int y1, int x2, int y2, int type)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            sim.CreatePart(-1, x, y, type);
}

// n particles of the type on random empty pixels of the rectangle, drawn from a generator of its own.
std::vector<int> Scatter(Simulation &sim, int n, int x1, int y1, int x2, int y2, int type, uint32_t seed)
{
    RandomGenerator rng;
    rng.Seed(seed);
    std::vector<int> placed;
    for (int tries = 0; int(placed.size()) < n && tries < 100 * n; tries++)
    {
        int i = sim.CreatePart(-1, rng.Between(x1, x2), rng.Between(y1, y2), type);
        if (i >= 0)
            placed.push_back(i);
    }
    return placed;
}

// The SAND/WATR full field: every pixel of the inner area, the left half SAND, the right half WATR.
std::unique_ptr<Simulation> SandWatrField()
{
    auto sim = NewField(2);
    for (int y = Y1; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
            sim->CreatePart(-1, x, y, x < XRES / 2 ? PT_SAND : PT_WATR);
    return sim;
}

using Clock = std::chrono::steady_clock;

// Mean frame time of the SAND/WATR field in seconds over 10 frames, measured afresh before every scene
// run on one field kept settled for the whole process: the load of a shared machine moves, and the ratio
// should compare times taken under the same load.
double BaselineFrameSeconds()
{
    static std::unique_ptr<Simulation> sim = [] {
        auto s = SandWatrField();
        for (int k = 0; k < 20; k++)
            StepFrame(*s);
        return s;
    }();
    const int frames = 10;
    auto start = Clock::now();
    for (int k = 0; k < frames; k++)
        StepFrame(*sim);
    return std::chrono::duration<double>(Clock::now() - start).count() / frames;
}

// Steps the scene one frame per iteration after 20 settling frames. `between`, when given, runs before
// each frame inside the timing (what keeps a scene going: fresh sparks); `rebuild`, when given, runs
// every `rebuildEvery` frames outside the timing (a scene that burns itself out is built again).
void RunScene(benchmark::State &state, std::unique_ptr<Simulation> &sim,
              const std::function<void(Simulation &, int frame)> &between = nullptr,
              const std::function<std::unique_ptr<Simulation>()> &rebuild = nullptr, int rebuildEvery = 0)
{
    const double baselineBefore = BaselineFrameSeconds();
    int frame = 0;
    for (int k = 0; k < 20; k++, frame++)
    {
        if (between)
            between(*sim, frame);
        StepFrame(*sim);
    }
    double total = 0.0;
    long frames = 0;
    for (auto _ : state)
    {
        if (rebuild && rebuildEvery > 0 && frames > 0 && frames % rebuildEvery == 0)
        {
            state.PauseTiming();
            sim = rebuild();
            for (int k = 0; k < 20; k++, frame++)
            {
                if (between)
                    between(*sim, frame);
                StepFrame(*sim);
            }
            state.ResumeTiming();
        }
        auto start = Clock::now();
        if (between)
            between(*sim, frame);
        StepFrame(*sim);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        frames++;
        frame++;
    }
    const double mean = frames ? total / double(frames) : 0.0;
    // Measured on both sides of the scene, so that a change of load during the run shows in both.
    const double baseline = (baselineBefore + BaselineFrameSeconds()) * 0.5;
    state.counters["frame_ms"] = mean * 1e3;
    state.counters["vs_sandwatr"] = baseline > 0.0 ? mean / baseline : 0.0;
    state.counters["particles"] = sim->particleCount;
}

#define SCENE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)

// ---- Baseline -------------------------------------------------------------------------------------
// The SAND/WATR full field itself (its ratio is 1 up to noise).
void BM_SandWatr(benchmark::State &state)
{
    auto sim = SandWatrField();
    RunScene(state, sim);
}
SCENE(BM_SandWatr);

// ---- Scenes, in alphabetical order ------------------------------------------------------------------

// AMTR cloud: the upper half of the inner area AMTR (about 115,000 particles), falling onto STNE filling
// the lower half; each annihilation along the front makes 64 gamma rays, so the particle array is soon
// full and bursts are cut short. Rebuilt every 100 frames.
std::unique_ptr<Simulation> AmtrCloudField()
{
    auto sim = NewField(16);
    Fill(*sim, X1, Y1, X2, YRES / 2 - 1, PT_AMTR);
    Fill(*sim, X1, YRES / 2, X2, Y2, PT_STNE);
    return sim;
}
void BM_AmtrCloud(benchmark::State &state)
{
    auto sim = AmtrCloudField();
    RunScene(state, sim, nullptr, AmtrCloudField, 100);
}
SCENE(BM_AmtrCloud);

// ACID on STNE: every pixel of the inner area filled, the top 40 rows ACID (about 24,000 particles) and
// the rest STNE (about 205,000); the acid eats its way down, so the scene is rebuilt every 300 frames.
std::unique_ptr<Simulation> AcidStoneField()
{
    auto sim = NewField(21);
    Fill(*sim, X1, Y1, X2, Y1 + 39, PT_ACID);
    Fill(*sim, X1, Y1 + 40, X2, Y2, PT_STNE);
    return sim;
}
void BM_AcidEatingStone(benchmark::State &state)
{
    auto sim = AcidStoneField();
    RunScene(state, sim, nullptr, AcidStoneField, 300);
}
SCENE(BM_AcidEatingStone);

// ETRD: 200 electrodes at seeded random pixels of an otherwise empty field; every frame each of them
// that rests is sparked again, so arcs are searched and drawn all the time.
std::unique_ptr<Simulation> EtrdField()
{
    auto sim = NewField(11);
    Scatter(*sim, 200, X1 + 8, Y1 + 8, X2 - 8, Y2 - 8, PT_ETRD, 11);
    return sim;
}
void BM_EtrdSparked(benchmark::State &state)
{
    auto sim = EtrdField();
    RunScene(state, sim, [](Simulation &s, int) {
        for (int i = 0; i <= s.lastActiveIndex; i++)
            if (s.parts[i].type == PT_ETRD && s.parts[i].life == 0)
                s.CreatePart(-1, int(s.parts[i].x + 0.5f), int(s.parts[i].y + 0.5f), PT_SPRK);
    });
}
SCENE(BM_EtrdSparked);

// HEAC plate: every pixel of the inner area is HEAC (about 230k particles), starting from a linear
// gradient of 1000 K at the left edge to 273.15 K at the right; before each frame the four columns at
// either edge are held at those temperatures, so heat keeps flowing across the plate.
constexpr float HeacHot = 1000.0f, HeacCold = 273.15f;
std::unique_ptr<Simulation> HeacPlateField()
{
    auto sim = NewField(14);
    for (int y = Y1; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
        {
            const int i = sim->CreatePart(-1, x, y, PT_HEAC);
            if (i >= 0)
                sim->parts[i].temp = HeacHot + (HeacCold - HeacHot) * float(x - X1) / float(X2 - X1);
        }
    return sim;
}
void BM_HeacPlateGradient(benchmark::State &state)
{
    auto sim = HeacPlateField();
    RunScene(state, sim, [](Simulation &s, int) {
        for (int y = Y1; y <= Y2; y++)
            for (int k = 0; k < 4; k++)
            {
                if (int r = s.pmap[y][X1 + k])
                    s.parts[ID(r)].temp = HeacHot;
                if (int r = s.pmap[y][X2 - k])
                    s.parts[ID(r)].temp = HeacCold;
            }
    });
}
SCENE(BM_HeacPlateGradient);

// METL mesh: METL lines along every fourth row and column of the inner area (about 100k particles), no
// battery; every fourth frame 24 seeded points of the mesh are sparked, so fronts keep running through it.
std::unique_ptr<Simulation> MetlMeshField()
{
    auto sim = NewField(12);
    for (int y = Y1; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
            if ((x - X1) % 4 == 0 || (y - Y1) % 4 == 0)
                sim->CreatePart(-1, x, y, PT_METL);
    return sim;
}
void BM_MetlMeshSparks(benchmark::State &state)
{
    auto sim = MetlMeshField();
    RandomGenerator points;
    points.Seed(12);
    RunScene(state, sim, [&points](Simulation &s, int frame) {
        if (frame % 4)
            return;
        for (int k = 0; k < 24; k++)
            s.CreatePart(-1, X1 + 4 * points.Between(0, (X2 - X1) / 4), Y1 + 4 * points.Between(0, (Y2 - Y1) / 4),
                         PT_SPRK);
    });
}
SCENE(BM_MetlMeshSparks);

// OIL fire with smoke and embers: a 200 x 100 pool of OIL (20,000 particles) on the floor of the lower
// middle, lit by two rows of FIRE along its top, 2,000 SMKE particles (life 260) at seeded random pixels
// of the 60 rows above it, and 20 glowing EMBR thrown in at seeded random pixels of those rows every frame
// (embers die fast); rebuilt every 300 frames, before the pool has burnt out.
std::unique_ptr<Simulation> OilFireSmokeField()
{
    auto sim = NewField(15);
    const int x1 = XRES / 2 - 100, y1 = Y2 - 99;
    Fill(*sim, x1, y1, x1 + 199, Y2, PT_OIL);
    Fill(*sim, x1, y1 - 2, x1 + 199, y1 - 1, PT_FIRE);
    for (int i : Scatter(*sim, 2000, x1, y1 - 62, x1 + 199, y1 - 3, PT_SMKE, 15))
        sim->parts[i].life = 260;
    return sim;
}
void BM_OilFireSmokeEmbers(benchmark::State &state)
{
    auto sim = OilFireSmokeField();
    RandomGenerator embers;
    embers.Seed(15);
    const int x1 = XRES / 2 - 100, y1 = Y2 - 99;
    RunScene(
        state, sim,
        [&embers, x1, y1](Simulation &s, int) {
            for (int k = 0; k < 20; k++)
            {
                const int x = embers.Between(x1, x1 + 199), y = embers.Between(y1 - 62, y1 - 3);
                const int i = s.CreatePart(-1, x, y, PT_EMBR);
                if (i < 0)
                    continue;
                s.parts[i].tmp = 1;
                s.parts[i].life = 80;
                s.parts[i].vx = float(embers.Between(-20, 20)) * 0.1f;
                s.parts[i].vy = float(embers.Between(-30, 0)) * 0.1f;
            }
        },
        OilFireSmokeField, 300);
}
SCENE(BM_OilFireSmokeEmbers);

// OIL/WOOD fire: a 200 x 100 block (20,000 particles) in the lower middle of the field, WOOD columns
// 10 pixels wide with 10-pixel pools of OIL between them, lit by a row of FIRE along its top; rebuilt
// every 300 frames, before it has burnt out.
std::unique_ptr<Simulation> OilWoodFireField()
{
    auto sim = NewField(13);
    const int x1 = XRES / 2 - 100, y1 = Y2 - 99;
    for (int y = y1; y <= Y2; y++)
        for (int x = x1; x < x1 + 200; x++)
            sim->CreatePart(-1, x, y, ((x - x1) / 10) % 2 ? PT_OIL : PT_WOOD);
    Fill(*sim, x1, y1 - 2, x1 + 199, y1 - 1, PT_FIRE);
    return sim;
}
void BM_OilWoodFire(benchmark::State &state)
{
    auto sim = OilWoodFireField();
    RunScene(state, sim, nullptr, OilWoodFireField, 300);
}
SCENE(BM_OilWoodFire);

// PLUT/DEUT/NEUT reactor: the lower half of the inner area (about 115k particles) in vertical bands 16
// pixels wide alternating between PLUT and DEUT, seeded with 300 NEUT at random pixels of it. Fission
// multiplies the neutrons, gamma rays heat the fuel and deuterium bursts throw out more neutrons; the
// chain reaction fills the particle array within a few hundred frames, so the scene is rebuilt every 60
// timed frames.
std::unique_ptr<Simulation> ReactorField()
{
    auto sim = NewField(22);
    for (int y = YRES / 2; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
            sim->CreatePart(-1, x, y, ((x - X1) / 16) % 2 ? PT_DEUT : PT_PLUT);
    RandomGenerator rng;
    rng.Seed(22);
    for (int k = 0; k < 300; k++)
        sim->CreatePart(-3, rng.Between(X1, X2), rng.Between(YRES / 2, Y2), PT_NEUT);
    return sim;
}
void BM_PlutDeutNeutReactor(benchmark::State &state)
{
    auto sim = ReactorField();
    RunScene(state, sim, nullptr, ReactorField, 60);
}
SCENE(BM_PlutDeutNeutReactor);

// Portal pairs moving water: the lower half of the inner area WATR (about 115k particles); 50 PRTI
// spread along a row inside the water, each with a PRTO straight above the water on the same channel
// (50 channels, one per pair), so the portals keep pumping water up and it rains back into the pool.
std::unique_ptr<Simulation> PortalPairsField()
{
    auto sim = NewField(23);
    for (int k = 0; k < 50; k++)
    {
        const int x = X1 + 8 + k * ((X2 - X1 - 16) / 49);
        const float temp = 273.15f + 100.0f * float(k);
        const int in = sim->CreatePart(-1, x, YRES - 60, PT_PRTI);
        const int out = sim->CreatePart(-1, x, 60, PT_PRTO);
        if (in >= 0)
            sim->parts[in].temp = temp;
        if (out >= 0)
            sim->parts[out].temp = temp;
    }
    Fill(*sim, X1, YRES / 2, X2, Y2, PT_WATR);
    return sim;
}
void BM_PortalPairsMovingWater(benchmark::State &state)
{
    auto sim = PortalPairsField();
    RunScene(state, sim);
}
SCENE(BM_PortalPairsMovingWater);

// PHOT through FILT: vertical FILT lines on every eighth column of the inner area (about 28,000
// particles), the lines cycling through the filter modes 0 to 11 and a spread of own wavelength sets,
// and 30,000 photons at seeded random pixels flying in the eight directions of new photons; rebuilt
// every 100 frames, before edges and empty sets have thinned the photons out.
std::unique_ptr<Simulation> PhotonFilterField()
{
    auto sim = NewField(16);
    for (int x = X1; x <= X2; x += 8)
        for (int y = Y1; y <= Y2; y++)
        {
            const int column = (x - X1) / 8;
            const int i = sim->CreatePart(-1, x, y, PT_FILT, column % 12);
            if (i >= 0)
                sim->parts[i].ctype = 0x3F << (column % 24);
        }
    Scatter(*sim, 30000, X1, Y1, X2, Y2, PT_PHOT, 16);
    return sim;
}
void BM_PhotonsCrossFilters(benchmark::State &state)
{
    auto sim = PhotonFilterField();
    RunScene(state, sim, nullptr, PhotonFilterField, 100);
}
SCENE(BM_PhotonsCrossFilters);

// PIPE network: ten generated single-file PIPE lines of 300 cells (3,000 pipe cells), each between two
// rows of DMND; before every frame a SAND grain is put into the store of each line's first cell when it
// is empty, so every line carries a grain in about every other cell; at the exit the grains fall into
// VOID.
constexpr int PipeLines = 10, PipeLength = 300, PipeX1 = 150;
std::unique_ptr<Simulation> PipeNetworkField()
{
    auto sim = NewField(17);
    static const int codes[3] = {0x40000, 0xC0000, 0x80000}; // from the exit upstream
    for (int line = 0; line < PipeLines; line++)
    {
        const int y = 30 + 32 * line, x2 = PipeX1 + PipeLength - 1;
        Fill(*sim, PipeX1 - 1, y - 1, x2, y - 1, PT_DMND);
        Fill(*sim, PipeX1 - 1, y + 1, x2, y + 1, PT_DMND);
        sim->CreatePart(-1, PipeX1 - 1, y, PT_DMND);
        Fill(*sim, x2 + 1, y + 1, x2 + 3, y + 1, PT_VOID);
        for (int x = PipeX1; x <= x2; x++)
        {
            const int i = sim->CreatePart(-1, x, y, PT_PIPE);
            // Generated and on; passes to the right (direction 6 is field 1).
            sim->parts[i].life = 0;
            sim->parts[i].tmp = codes[(x2 - x) % 3] | 0x100 | 0x200 | 1 << 10;
        }
    }
    return sim;
}
void BM_PipeNetworkCarrying(benchmark::State &state)
{
    auto sim = PipeNetworkField();
    RunScene(state, sim, [](Simulation &s, int) {
        Particle grain{};
        grain.type = PT_SAND;
        grain.temp = 295.15f;
        for (int line = 0; line < PipeLines; line++)
        {
            Particle &first = s.parts[ID(s.pmap[30 + 32 * line][PipeX1])];
            if (first.type == PT_PIPE && !(first.ctype & PMAPMASK))
                Element_PIPE::StoreParticle(&grain, &first);
        }
    });
}
SCENE(BM_PipeNetworkCarrying);

// SING feeding: every pixel of the inner area DUST (about 228,000 particles) but for 60 SING at seeded
// random pixels; each eats its neighbours as the dust falls onto it, pulls the pressure down and bursts
// into photons, neutrons and electrons when its life runs out. Rebuilt every 100 frames.
std::unique_ptr<Simulation> SingFeedingField()
{
    auto sim = NewField(17);
    Scatter(*sim, 60, X1 + 8, Y1 + 8, X2 - 8, Y2 - 8, PT_SING, 17);
    Fill(*sim, X1, Y1, X2, Y2, PT_DUST);
    return sim;
}
void BM_SingFeeding(benchmark::State &state)
{
    auto sim = SingFeedingField();
    RunScene(state, sim, nullptr, SingFeedingField, 100);
}
SCENE(BM_SingFeeding);

// SOAP froth: the lower half of the inner area SOAP (about 115,000 particles); before every frame the
// pressure of a band of cells 8 rows into the soap is pulsed to +-1 (the sign alternating every 10
// frames), so soap keeps entering the bubble state, linking into chains and breaking again.
void BM_SoapFroth(benchmark::State &state)
{
    auto sim = NewField(22);
    Fill(*sim, X1, YRES / 2, X2, Y2, PT_SOAP);
    RunScene(state, sim, [](Simulation &s, int frame) {
        const float p = (frame / 10) % 2 ? -1.0f : 1.0f;
        for (int cy = YRES / 2 / CELL + 2; cy < YRES / 2 / CELL + 6; cy++)
            for (int cx = 1; cx < CELL_COLUMNS - 1; cx++)
                s.pressure[cy][cx] = p;
    });
}
SCENE(BM_SoapFroth);

// VIRS through WOOD: every pixel of the inner area WOOD (about 228,000 particles) but for 40 VIRS seeds at
// seeded random pixels; infected wood at room temperature turns solid virus, so the infection spreads
// outward from each seed without the field moving. A new victim later in the particle array is updated in
// the same frame, so the whole field is virus after about 150 frames: the scene is rebuilt every 60 timed
// frames, which keeps it between about a quarter and nine tenths infected.
std::unique_ptr<Simulation> VirusWoodField()
{
    auto sim = NewField(14);
    Scatter(*sim, 40, X1 + 8, Y1 + 8, X2 - 8, Y2 - 8, PT_VIRS, 14);
    Fill(*sim, X1, Y1, X2, Y2, PT_WOOD);
    return sim;
}
void BM_VirusSpreadsThroughWood(benchmark::State &state)
{
    auto sim = VirusWoodField();
    RunScene(state, sim, nullptr, VirusWoodField, 60);
}
SCENE(BM_VirusSpreadsThroughWood);

// Waters and granular materials: every pixel of the inner area, in vertical bands 16 pixels wide that
// alternate between the granular materials (DUST, STNE, SAND, SALT, CNCT, BRMT, CLST, SAWD, GRAV, BGLA,
// PQRT in turn) and the waters (WATR, DSTW, SLTW, CBNW in turn), so that salt dissolves, salt contents
// spread, clay makes paste and sand starts carbonated water fizzing along every border.
std::unique_ptr<Simulation> WaterGranularField()
{
    static const int granular[] = {PT_DUST, PT_STNE, PT_SAND, PT_SALT, PT_CNCT, PT_BRMT,
                                   PT_CLST, PT_SAWD, PT_GRAV, PT_BGLA, PT_PQRT};
    static const int waters[] = {PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW};
    auto sim = NewField(15);
    for (int x = X1; x <= X2; x++)
    {
        const int band = (x - X1) / 16;
        const int type = band % 2 ? waters[(band / 2) % 4] : granular[(band / 2) % 11];
        Fill(*sim, x, Y1, x, Y2, type);
    }
    return sim;
}
void BM_WaterGranular(benchmark::State &state)
{
    auto sim = WaterGranularField();
    RunScene(state, sim);
}
SCENE(BM_WaterGranular);
// ---- Pistons, frames and force emitters ---------------------------------------------------------------
// Pistons and frames: four bands of 100 pistons (three base cells, so two cells per spark) pointing up,
// one every 6 columns (so no conductor sparks its neighbour's), every other one under a 3-cell FRME bar,
// with 26 rows of SAND above; a PSCN left of each piston's bottom cell is sparked every 20 frames
// (extend) and a METL right of it 10 frames later (retract). The plain pistons go up and down; sand soon
// fills the cells beside a frame's arm, so a frame has no room to come back and its piston only extends.
std::unique_ptr<Simulation> PistonField()
{
    auto sim = NewField(31);
    for (int band = 0; band < 4; band++)
    {
        const int bottom = Y1 + 93 + band * 93;
        Fill(*sim, X1, bottom - 30, X2, bottom - 5, PT_SAND);
        for (int x = X1 + 4, k = 0; x <= X2 - 4; x += 6, k++)
        {
            for (int y = bottom - 2; y <= bottom; y++)
                sim->CreatePart(-3, x, y, PT_PSTN);
            if (k % 2 == 0)
                for (int fx = x - 1; fx <= x + 1; fx++)
                    sim->CreatePart(-3, fx, bottom - 3, PT_FRME);
            sim->CreatePart(-3, x - 1, bottom, PT_PSCN);
            sim->CreatePart(-3, x + 1, bottom, PT_METL);
        }
    }
    return sim;
}
void BM_PistonsPushing(benchmark::State &state)
{
    auto sim = PistonField();
    RunScene(state, sim, [](Simulation &s, int frame) {
        if (frame % 10)
            return;
        const int dx = frame % 20 ? 1 : -1;
        for (int band = 0; band < 4; band++)
            for (int x = X1 + 4; x <= X2 - 4; x += 6)
                s.CreatePart(-1, x + dx, Y1 + 93 + band * 93, PT_SPRK);
    });
}
SCENE(BM_PistonsPushing);

// Force emitters over a mixed field: 1,500 each of ACEL, DCEL (life 0) and RPEL (room temperature) and
// 300 FRAY, each FRAY with a METL on its left sparked every 5 frames, at seeded random pixels; every
// other pixel of the inner area in vertical bands 16 wide of SAND, WATR, OIL and GAS in turn.
std::unique_ptr<Simulation> ForceEmitterField()
{
    auto sim = NewField(32);
    Scatter(*sim, 1500, X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, PT_ACEL, 321);
    Scatter(*sim, 1500, X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, PT_DCEL, 322);
    Scatter(*sim, 1500, X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, PT_RPEL, 323);
    for (int i : Scatter(*sim, 300, X1 + 2, Y1 + 2, X2 - 2, Y2 - 2, PT_FRAY, 324))
    {
        int x, y;
        if (Simulation::PixelOf(sim->parts[i], x, y))
            sim->CreatePart(-1, x - 1, y, PT_METL);
    }
    static const int fluids[] = {PT_SAND, PT_WATR, PT_OIL, PT_GAS};
    for (int x = X1; x <= X2; x++)
        Fill(*sim, x, Y1, x, Y2, fluids[((x - X1) / 16) % 4]);
    return sim;
}
void BM_ForceEmittersOverMixedField(benchmark::State &state)
{
    auto sim = ForceEmitterField();
    RunScene(state, sim, [](Simulation &s, int frame) {
        if (frame % 5)
            return;
        for (int i = 0; i <= s.lastActiveIndex; i++)
        {
            int x, y;
            if (s.parts[i].type == PT_FRAY && Simulation::PixelOf(s.parts[i], x, y))
                s.CreatePart(-1, x - 1, y, PT_SPRK);
        }
    });
}
SCENE(BM_ForceEmittersOverMixedField);
}

// ---- Ray emitters and area sensors ------------------------------------------------------------------
namespace
{
// Rays and detectors: the top 160 rows of the inner area hold 40 ray lanes four rows apart, each an ARAY
// at the left edge fed by a conductor that is sparked whenever it rests, so that its ray crosses the whole
// width (alternate lanes feed from METL, an ordinary ray every 32 frames as it waits out its 30-frame
// points, and from PSCN, an erasing ray every 8 frames); lane k is first sparked in frame k. Below them, every pixel of the remaining rows is a seeded mix of SAND, WATR,
// STNE and OIL, with a DTEC watching WATR at range 25 (tmp2 25) and a METL beside it every 24 pixels of a
// grid (about 200 sensors).
constexpr int RayLanes = 40, RayLaneGap = 4, SensorTop = Y1 + RayLanes * RayLaneGap + 4, SensorGrid = 24;

std::unique_ptr<Simulation> RaySensorField()
{
    auto sim = NewField(23);
    for (int k = 0; k < RayLanes; k++)
    {
        const int y = Y1 + 2 + k * RayLaneGap;
        sim->CreatePart(-1, X1, y, k % 2 ? PT_PSCN : PT_METL);
        sim->CreatePart(-1, X1 + 1, y, PT_ARAY);
    }
    for (int y = SensorTop + SensorGrid / 2; y <= Y2 - 2; y += SensorGrid)
        for (int x = X1 + SensorGrid / 2; x <= X2 - 2; x += SensorGrid)
        {
            const int d = sim->CreatePart(-1, x, y, PT_DTEC);
            if (d >= 0)
            {
                sim->parts[d].ctype = PT_WATR;
                sim->parts[d].tmp2 = 25;
            }
            sim->CreatePart(-1, x + 1, y, PT_METL);
        }
    static const int mix[] = {PT_SAND, PT_WATR, PT_STNE, PT_OIL};
    RandomGenerator pick;
    pick.Seed(23);
    for (int y = SensorTop; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
            sim->CreatePart(-1, x, y, mix[pick.Between(0, 3)]);
    return sim;
}
void BM_RaysAndDetectors(benchmark::State &state)
{
    auto sim = RaySensorField();
    RunScene(state, sim, [](Simulation &s, int frame) {
        // Lane k starts in frame k, so that the lanes fire out of step.
        for (int k = 0; k < RayLanes && k <= frame; k++)
        {
            const int y = Y1 + 2 + k * RayLaneGap;
            const int r = s.pmap[y][X1];
            if (r && TYP(r) != PT_SPRK && s.parts[ID(r)].life == 0)
                s.CreatePart(-1, X1, y, PT_SPRK);
        }
    });
}
SCENE(BM_RaysAndDetectors);
}

// ---- Linear detectors (own block) -------------------------------------------------------------------
namespace
{
// LDTC lines over a mixed field: 156 detectors on a grid (every 48 pixels across, every 32 down), each
// ringed by eight METL, so that each scans eight lines every frame; they look for GOLD, which the field
// never holds, with option 8 (pass over what does not match), so every line runs to the field's edge
// (up to 611 pixels; 1,248 lines a frame). Around them the lower half of the inner area is SAND and WATR
// in 16-pixel bands and the upper half holds 10,000 STNE at seeded random pixels: the lines cross empty
// pixels (read in both maps), still stone and moving grains and water.
std::unique_ptr<Simulation> LinearDetectorField()
{
    auto sim = NewField(23);
    for (int y = Y1 + 8; y <= Y2 - 8; y += 32)
        for (int x = X1 + 8; x <= X2 - 8; x += 48)
        {
            const int d = sim->CreatePart(-1, x, y, PT_LDTC);
            if (d < 0)
                continue;
            sim->parts[d].ctype = PT_GOLD;
            sim->parts[d].tmp2 = 8;
            for (int dx = -1; dx <= 1; dx++)
                for (int dy = -1; dy <= 1; dy++)
                    if (dx || dy)
                        sim->CreatePart(-1, x + dx, y + dy, PT_METL);
        }
    for (int x = X1; x <= X2; x++)
        Fill(*sim, x, YRES / 2, x, Y2, ((x - X1) / 16) % 2 ? PT_WATR : PT_SAND);
    Scatter(*sim, 10000, X1, Y1, X2, YRES / 2 - 1, PT_STNE, 23);
    return sim;
}
void BM_LinearDetectorLines(benchmark::State &state)
{
    auto sim = LinearDetectorField();
    RunScene(state, sim);
}
SCENE(BM_LinearDetectorLines);

// ---- Power: battery-fed mesh and WireWorld clocks ---------------------------------------------------

// BTRY-fed METL mesh: the METL mesh of BM_MetlMeshSparks (lines along every fourth row and column of the
// inner area, about 100k particles) with a BTRY in place of every eighth node along both axes (228
// batteries, 32 pixels apart), so the metal around each battery is sparked again as soon as it rests and
// fronts run through the mesh all the time.
std::unique_ptr<Simulation> BatteryMeshField()
{
    auto sim = MetlMeshField();
    for (int y = Y1; y <= Y2; y += 32)
        for (int x = X1; x <= X2; x += 32)
            sim->CreatePart(ID(sim->pmap[y][x]), x, y, PT_BTRY);
    return sim;
}
void BM_BatteryFedMetlMesh(benchmark::State &state)
{
    auto sim = BatteryMeshField();
    RunScene(state, sim);
}
SCENE(BM_BatteryFedMetlMesh);

// WIRE clocks: the inner area tiled with closed WireWorld loops of 8 x 6 pixels with their corners cut
// (20 cells each, on a 10 x 8 grid: about 57k WIRE), each holding one electron (a head and its tail), so
// every wire cell changes state every frame and the whole field ticks with period 20.
std::unique_ptr<Simulation> WireClockField()
{
    auto sim = NewField(24);
    for (int y0 = Y1; y0 + 5 <= Y2; y0 += 8)
        for (int x0 = X1; x0 + 7 <= X2; x0 += 10)
        {
            for (int x = x0 + 1; x <= x0 + 6; x++)
            {
                sim->CreatePart(-1, x, y0, PT_WIRE);
                sim->CreatePart(-1, x, y0 + 5, PT_WIRE);
            }
            for (int y = y0 + 1; y <= y0 + 4; y++)
            {
                sim->CreatePart(-1, x0, y, PT_WIRE);
                sim->CreatePart(-1, x0 + 7, y, PT_WIRE);
            }
            sim->parts[ID(sim->pmap[y0][x0 + 1])].ctype = 2; // the tail
            sim->parts[ID(sim->pmap[y0][x0 + 2])].ctype = 1; // the head, running clockwise
        }
    return sim;
}
void BM_WireClocks(benchmark::State &state)
{
    auto sim = WireClockField();
    RunScene(state, sim);
}
SCENE(BM_WireClocks);
}

// ---- Clones and the EMP ---------------------------------------------------------------------------------
namespace
{
// Clone lines: full-height vertical lines on every 32nd column of the inner area (19 lines of 376 pixels),
// cycling through CLNE of WATR, CLNE of SAND, PCLN of DUST switched on and PCLN of PHOT switched on; on
// the PHOT lines only every eighth pixel is a clone and the rest DMND, so the photons do not fill the
// particle array at once (about 5,800 clones in all). The copies pour into the field between the lines;
// the scene is rebuilt every 60 frames.
std::unique_ptr<Simulation> CloneLinesField()
{
    auto sim = NewField(24);
    for (int line = 0; X1 + 32 * line <= X2; line++)
    {
        const int x = X1 + 32 * line, kind = line % 4;
        for (int y = Y1; y <= Y2; y++)
        {
            const bool powered = kind >= 2;
            const int type = kind == 3 && (y - Y1) % 8 ? PT_DMND : powered ? PT_PCLN : PT_CLNE;
            const int i = sim->CreatePart(-1, x, y, type);
            if (i < 0 || type == PT_DMND)
                continue;
            static const int cloned[4] = {PT_WATR, PT_SAND, PT_DUST, PT_PHOT};
            sim->parts[i].ctype = cloned[kind];
            if (powered)
                sim->parts[i].life = 10;
        }
    }
    return sim;
}
void BM_CloneLinesEmitting(benchmark::State &state)
{
    auto sim = CloneLinesField();
    RunScene(state, sim, nullptr, CloneLinesField, 60);
}
SCENE(BM_CloneLinesEmitting);

// EMP discharges over a PSCN mesh: PSCN lines along every fourth row and column of the inner area (about
// 100k particles) with 300 EMP at seeded random empty pixels. Before every frame 24 seeded points of the
// mesh are sparked and every EMP is made ready again, so each frame ends with a discharge of the triggers
// the running sparks made, sweeping the whole array. The discharges break the mesh up: rebuilt every 30
// frames.
std::unique_ptr<Simulation> EmpMeshField()
{
    auto sim = NewField(25);
    for (int y = Y1; y <= Y2; y++)
        for (int x = X1; x <= X2; x++)
            if ((x - X1) % 4 == 0 || (y - Y1) % 4 == 0)
                sim->CreatePart(-1, x, y, PT_PSCN);
    Scatter(*sim, 300, X1, Y1, X2, Y2, PT_EMP, 25);
    return sim;
}
void BM_EmpDischargesOverMesh(benchmark::State &state)
{
    auto sim = EmpMeshField();
    RandomGenerator points;
    points.Seed(25);
    RunScene(
        state, sim,
        [&points](Simulation &s, int) {
            for (int k = 0; k < 24; k++)
                s.CreatePart(-1, X1 + 4 * points.Between(0, (X2 - X1) / 4),
                             Y1 + 4 * points.Between(0, (Y2 - Y1) / 4), PT_SPRK);
            for (int i = 0; i <= s.lastActiveIndex; i++)
                if (s.parts[i].type == PT_EMP)
                    s.parts[i].life = 0;
        },
        EmpMeshField, 30);
}
SCENE(BM_EmpDischargesOverMesh);
}
