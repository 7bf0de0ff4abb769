// Neutrons: merging bundles, ageing in flight, fission, the reaction table and deuterium bursts.
#include "sim/SimulationInternals.h"
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_NEUT.h"

namespace
{
// Runs one update of particle i on its own, outside a frame: nothing moves the particle or ages it
// between calls, so a test can repeat it as often as chance needs. The return value is that of
// Update, which is 1 in these tests when the neutron has been removed and 0 when it stays.
int RunAt(Simulation &sim, int i)
{
    const Particle &p = sim.parts[i];
    const int x = int(p.x + 0.5f), y = int(p.y + 0.5f);
    return sim.elements[p.type].Update(&sim, i, x, y, 0, 0, sim.parts, sim.pmap);
}

// A still neutron with the given bundle at (x, y).
int PutNeutron(FieldArt &field, int x, int y, int bundle, float temp = 300.0f)
{
    // The bundle, the number of neutrons that one particle stands for, lives in tmp2.
    const int i = field.Put(x, y, Glyph(PT_NEUT).Tmp2(bundle).Temp(temp));
    // Velocity is cleared after Put, whatever Put left there, so that the neutron counts as still.
    field.Sim().parts[i].vx = 0.0f;
    field.Sim().parts[i].vy = 0.0f;
    return i;
}

// Registers the particles in the stacking list of (x, y) for the current frame, in order, as the particle
// loop does when it reaches them.
void Stack(Simulation &sim, int x, int y, const std::vector<int> &order)
{
    // The list must have at least one entry, because order[0] is read unconditionally. Stamping it
    // with the current frameCount marks it as belonging to this frame.
    PixelStack &stack = sim.Internals().pixelStacks[y][x];
    stack.stamp = sim.frameCount;
    stack.first = order[0];
    stack.last = order[0];
    // The count leaves out the first particle. With order {a, b, c}, the link of a leads to b at
    // position 0, the link of b leads to c at position 1, and count ends at 2.
    stack.count = 0;
    for (size_t k = 1; k < order.size(); k++)
    {
        // The link is stored under the particle before the new one, so it has to be looked up
        // before last moves on.
        StackLink &link = sim.stackLinks[stack.last];
        link.stamp = sim.frameCount;
        link.next = order[k];
        link.position = stack.count;
        stack.last = order[k];
        stack.count++;
    }
}
}

TEST_F(FieldArtTest, PlutoniumBlockMultipliesNeutronsAndGammaHeatsIt)
{
    Simulation &sim = field.Sim();
    sim.ApplyEdgeMode(1); // nothing leaves the field: every particle stays accounted for
    sim.gravityMode = 1;  // the block stays put
    for (int y = 180; y < 200; y++)
        for (int x = 290; x < 310; x++)
            field.Put(x, y, PT_PLUT);
    // The five neutrons start at x = 295, 297, 299, 301 and 303, inside the block. A neutron is
    // entered in the photon map and fuel in pmap, so both can occupy one pixel.
    for (int k = 0; k < 5; k++)
        PutNeutron(field, 295 + 2 * k, 190, 1);
    float heat0 = 0.0f;
    long long budget0 = 0;
    // Heat and budget are summed before the first frame, as the baseline for the comparisons at
    // the end. The budget of a fuel particle is its tmp.
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        if (sim.parts[k].type == PT_PLUT)
        {
            heat0 += sim.parts[k].temp;
            budget0 += sim.parts[k].tmp;
        }

    int most = 0;
    for (int f = 0; f < 60; f++)
    {
        field.Frame();
        // The peak is tracked over the run, since neutrons are also absorbed and the count at the
        // last frame could be lower.
        most = std::max(most, field.Count(PT_NEUT));
    }
    // Bundles share pixels: one that flies off or is absorbed takes the photon map entry with it until
    // the next frame's rebuild shows the others again. Check the field as that rebuild leaves it.
    sim.RebuildParticleMaps(false);
    ExpectFieldConsistent(sim);

    // Every fuel particle is still there, as fuel, waste or a state form of either.
    int fuel = 0;
    float heat = 0.0f;
    long long budget = 0;
    for (int k = 0; k <= sim.lastActiveIndex; k++)
    {
        const Particle &p = sim.parts[k];
        const bool material = p.type == PT_PLUT || p.type == PT_RWASTE ||
                              ((p.type == PT_LAVA || p.type == PT_GASEOUS || p.type == PT_PLSM) &&
                               (p.ctype == PT_PLUT || p.ctype == PT_RWASTE));
        if (material)
        {
            fuel++;
            heat += p.temp;
            budget += p.tmp;
        }
    }
    // 20 x 20 = 400 particles were placed. A fuel particle that melted, boiled or became waste
    // still counts, so a lower number means that one was lost.
    EXPECT_EQ(fuel, 400);
    EXPECT_GT(most, 20) << "neutrons multiply";
    EXPECT_LT(budget, budget0) << "fission spends the fuel";
    // The margin applies to the sum over 400 particles, so it asks for an average rise of just
    // 0.125 degrees.
    EXPECT_GT(heat, heat0 + 50.0f) << "the block warms";
    // Every live particle is counted under its element (the step's field check compares them one by one).
    int live = 0, counted = 0;
    for (int k = 0; k <= sim.lastActiveIndex; k++)
        live += sim.parts[k].type != 0;
    for (int t = 1; t < PT_NUM; t++)
        counted += sim.elementCount[t];
    EXPECT_EQ(live, counted);
}

TEST_F(FieldArtTest, NeutronAbsorbsTheFirstOtherWhenAThirdArrives)
{
    struct Case
    {
        int others;
        int bundle;   // of the updated neutron afterwards
        bool firstGone;
    } cases[] = {{2, 1, false}, {3, 5, true}};
    // With two others the updated neutron is third in the stack and nothing merges. With three it
    // is fourth, takes in the first one and ends with a bundle of 1 + 4 = 5.
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        std::vector<int> order;
        for (int k = 0; k < c.others; k++)
            order.push_back(PutNeutron(f, 100, 100, 4, 400.0f));
        const int self = PutNeutron(f, 100, 100, 1, 300.0f);
        order.push_back(self);
        f.Put(100, 100, PT_WATR); // under it, so that it does not age
        sim.parts[f.IndexAt(100, 100)].vx = 0.0f;
        Stack(sim, 100, 100, order);
        sim.elements[PT_WATR].Enabled = 1;
        sim.parts[self].vx = 0.0f;
        RunAt(sim, self);
        EXPECT_EQ(sim.parts[self].tmp2, c.bundle) << c.others;
        EXPECT_EQ(sim.parts[order[0]].type == 0, c.firstGone) << c.others;
        if (c.firstGone)
        {
            // The temperature is the plain mean of the two particles, (300 + 400) / 2 = 350.
            // Weighting by bundle would give (300 + 4 * 400) / 5 = 380.
            EXPECT_FLOAT_EQ(sim.parts[self].temp, 350.0f);
            EXPECT_EQ(sim.parts[order[1]].type, PT_NEUT);
        }
    }
}

TEST_F(FieldArtTest, NeutronAgesOnlyInEmptySpace)
{
    Simulation &sim = field.Sim();
    const int flying = PutNeutron(field, 100, 100, 1);
    // A life of 1 is used up by a single update in empty space, which removes the neutron and
    // returns 1.
    sim.parts[flying].life = 1;
    EXPECT_EQ(RunAt(sim, flying), 1);
    EXPECT_EQ(sim.parts[flying].type, 0);

    const int ageless = PutNeutron(field, 120, 100, 1);
    // A life of 0 means no limit: the update must neither count it below zero nor take it for
    // expired.
    sim.parts[ageless].life = 0;
    EXPECT_EQ(RunAt(sim, ageless), 0);
    EXPECT_EQ(sim.parts[ageless].life, 0);
    EXPECT_EQ(sim.parts[ageless].type, PT_NEUT);

    // The glass shares the pixel with the neutron, so the pixel is not empty and the same life of
    // 1 stays as it is.
    field.Put(140, 100, PT_GLAS);
    const int inside = PutNeutron(field, 140, 100, 1);
    sim.parts[inside].life = 1;
    EXPECT_EQ(RunAt(sim, inside), 0);
    EXPECT_EQ(sim.parts[inside].life, 1);
    ExpectFieldConsistent(sim);
}

TEST_F(FieldArtTest, FissionSplitsTheBundleAgainstTheBudget)
{
    struct Case
    {
        int type, ctype, budget, bundle;
        int released, budgetAfter;
    } cases[] = {
        {PT_PLUT, 0, 3, 5, 3, 0},
        {PT_LAVA, PT_URAN, 1000, 2, 2, 998},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        Glyph g = Glyph(c.type).Tmp(c.budget).Temp(500.0f);
        if (c.ctype)
            g.Ctype(c.ctype);
        const int fuel = f.Put(100, 100, g);
        const int n = PutNeutron(f, 100, 100, c.bundle, 300.0f);
        int k = 0;
        // Fission is a matter of chance, so the update repeats until the budget changes. Stopping
        // at the first change keeps the expected numbers those of one fission.
        while (sim.parts[fuel].tmp == c.budget && k++ < 500)
            RunAt(sim, n);
        ASSERT_NE(sim.parts[fuel].tmp, c.budget) << c.type;
        EXPECT_EQ(sim.parts[fuel].tmp, c.budgetAfter);
        const float k3 = float(c.released);
        // Fuel and striking neutron both warm by one degree per neutron released, and the newborn
        // takes the neutron's raised temperature, for example 303 in the first case.
        EXPECT_FLOAT_EQ(sim.parts[fuel].temp, 500.0f + k3);
        EXPECT_FLOAT_EQ(sim.parts[n].temp, 300.0f + k3);
        EXPECT_EQ(sim.parts[n].tmp2, c.bundle);
        // The newborn lies on top in the photon map. It may be the released neutron or a gamma
        // particle, so either type is accepted.
        const int born = ID(sim.photons[100][100]);
        ASSERT_NE(born, n);
        EXPECT_EQ(sim.parts[born].type == PT_NEUT || sim.parts[born].type == PT_GAMMA, true);
        int released = 0;
        for (int j = 0; j <= sim.lastActiveIndex; j++)
            if (j != n && sim.parts[j].type == PT_NEUT)
            {
                released++;
                EXPECT_EQ(sim.parts[j].tmp2, c.released);
                EXPECT_FLOAT_EQ(sim.parts[j].temp, 300.0f + k3);
            }
        // The release is one particle with a bundle of 3 or 2, not that many separate particles.
        EXPECT_EQ(released, 1);
        ExpectFieldConsistent(sim);
    }
}

TEST_F(FieldArtTest, NeutronTransmutesItsNeighbours)
{
    struct Case
    {
        int type;
        std::vector<int> results;
        // Reactions that happen on the first update get 1; those that depend on chance get up to
        // 300 tries.
        int updates;
    } cases[] = {
        {PT_YEST, {PT_DYST}, 1},
        {PT_RFRG, {PT_GAS, PT_CAUS}, 1},
        {PT_WATR, {PT_DSTW}, 300},
        {PT_COAL, {PT_WOOD}, 300},
        {PT_ACID, {PT_ISOZ}, 300},
    };
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        f.Put(101, 100, c.type);
        const int n = PutNeutron(f, 100, 100, 1);
        // The loop ends with the first change, so that the product is not transmuted again. If
        // nothing happens, the type is still the original one, which is not in results, and the
        // check fails.
        for (int k = 0; k < c.updates && f.TypeAt(101, 100) == c.type; k++)
            RunAt(sim, n);
        const int t = f.TypeAt(101, 100);
        EXPECT_NE(std::find(c.results.begin(), c.results.end(), t), c.results.end()) << c.type << " became " << t;
        ExpectFieldConsistent(sim);
    }
}

TEST_F(FieldArtTest, TitaniumAbsorbsAndEndsTheScan)
{
    Simulation &sim = field.Sim();
    // TTAN is scanned before the YEST below it.
    field.Put(99, 99, PT_TTAN);
    field.Put(101, 101, PT_YEST);
    const int n = PutNeutron(field, 100, 100, 1);
    int k = 0;
    int result = 0;
    // Absorption is a matter of chance. An update without it goes on to the yeast and can turn it
    // into DYST, so the yeast is restored before each try. After the absorbing update it must
    // still be YEST, which shows that the scan stopped at the titanium.
    while (sim.parts[n].type == PT_NEUT && k++ < 1000)
    {
        field.Put(101, 101, PT_YEST);
        sim.parts[ID(sim.pmap[101][101])].type = PT_YEST;
        result = RunAt(sim, n);
    }
    EXPECT_EQ(sim.parts[n].type, 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(field.TypeAt(101, 101), PT_YEST);
}

TEST_F(FieldArtTest, DeuteriumBurstIsLimitedAndPressurises)
{
    struct Case
    {
        int n, created;
    } cases[] = {{0, 1}, {-500, 1}, {20000, 340}, {100, 2}};
    for (const Case &c : cases)
    {
        FieldArt f;
        Simulation &sim = f.Sim();
        Element_NEUT::DeuteriumExplosion(&sim, c.n, 100, 100, 99999.0f, PT_NEUT);
        EXPECT_EQ(f.Count(PT_NEUT), c.created) << c.n;
        // Each neutron created adds 6 to the pressure of the air cell, so the capped burst reaches
        // 6 * 340 = 2040.
        EXPECT_FLOAT_EQ(sim.pressure[100 / CELL][100 / CELL], float(6 * c.created)) << c.n;
        for (int k = 0; k <= sim.lastActiveIndex; k++)
            if (sim.parts[k].type == PT_NEUT)
            {
                // The temperature passed in reaches the neutrons unchanged.
                EXPECT_EQ(sim.parts[k].temp, 99999.0f);
            }
    }

    // A neutron next to deuterium of life 20000 sets it off one frame in five.
    FieldArt f;
    Simulation &sim = f.Sim();
    f.Put(101, 100, Glyph(PT_DEUT).Life(20000));
    const int n = PutNeutron(f, 100, 100, 1);
    int k = 0;
    while (f.Count(PT_DEUT) && k++ < 200)
        RunAt(sim, n);
    EXPECT_EQ(f.Count(PT_DEUT), 0);
    // The deuterium's life of 20000 gives the capped burst of 340, and the neutron that set it off
    // survives as number 341.
    EXPECT_EQ(f.Count(PT_NEUT), 341);
}
