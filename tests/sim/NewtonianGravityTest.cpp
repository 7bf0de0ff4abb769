#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>
#include "sim/NewtonianGravity.h"

namespace
{
constexpr int Grv = NewtonianGravity::WallGravity;

int Cell(int x, int y)
{
    return y * CELL_COLUMNS + x;
}

// The field the transforms must reproduce: the direct sum over every other cell.
void DirectField(const std::vector<float> &mass, int x, int y, double &gx, double &gy)
{
    gx = gy = 0;
    for (int v = 0; v < CELL_ROWS; v++)
        for (int u = 0; u < CELL_COLUMNS; u++)
        {
            float m = mass[Cell(u, v)];
            if (!m || (u == x && v == y))
                continue;
            double dx = x - u, dy = y - v;
            double d = std::sqrt(dx * dx + dy * dy);
            gx += double(m) * -0.6673 * dx / (d * d * d);
            gy += double(m) * -0.6673 * dy / (d * d * d);
        }
}

class NewtonianGravityTest : public ::testing::Test
{
protected:
    std::vector<unsigned char> walls = std::vector<unsigned char>(NCELL, 0);
    NewtonianGravity gravity;

    void SetUp() override
    {
        gravity.walls = walls.data();
        gravity.UpdateMask();
    }

    void Ring(int left, int top, int right, int bottom, int wall = Grv)
    {
        for (int x = left; x <= right; x++)
            walls[Cell(x, top)] = walls[Cell(x, bottom)] = wall;
        for (int y = top; y <= bottom; y++)
            walls[Cell(left, y)] = walls[Cell(right, y)] = wall;
    }

    bool gravityWallsChanged = false;

    // Runs frames until done() holds, as the frame loop would: gather the masses, hand over, then rebuild
    // the mask when gravity walls changed.
    bool RunFrames(const std::function<void()> &gather, const std::function<bool()> &done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            gather();
            gravity.ExchangeWithWorker();
            if (gravityWallsChanged)
            {
                gravity.UpdateMask();
                gravityWallsChanged = false;
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
};
}

TEST_F(NewtonianGravityTest, UnitMassPullsItsNeighboursTowardsIt)
{
    const int x0 = 70, y0 = 40;
    gravity.workerMass[Cell(x0, y0)] = 1.0f;
    gravity.ComputeField();
    ASSERT_EQ(gravity.fieldChanged, 1);

    struct Case
    {
        int x, y;
        float gx, gy;
    } cases[] = {
        {x0 + 1, y0, -0.6673f, 0.0f},
        {x0 - 1, y0, 0.6673f, 0.0f},
        {x0, y0 + 2, 0.0f, -0.166825f},
        {x0, y0 - 1, 0.0f, 0.6673f},
        {x0, y0, 0.0f, 0.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "cell " << c.x << "," << c.y);
        EXPECT_NEAR(gravity.workerX[Cell(c.x, c.y)], c.gx, 1e-5);
        EXPECT_NEAR(gravity.workerY[Cell(c.x, c.y)], c.gy, 1e-5);
    }
    EXPECT_NEAR(gravity.workerMagnitude[Cell(x0 + 1, y0)], 0.6673f, 1e-5);
}

TEST_F(NewtonianGravityTest, TransformMatchesTheDirectSumWithoutWrapAround)
{
    std::vector<float> mass(NCELL, 0.0f);
    // Masses in opposite corners test that no offset wraps around the padded grid.
    mass[Cell(0, 0)] = 3.0f;
    mass[Cell(152, 95)] = -2.0f;
    mass[Cell(80, 10)] = 1.5f;
    std::copy(mass.begin(), mass.end(), gravity.workerMass.get());
    gravity.ComputeField();
    for (auto [x, y] : {std::pair{1, 1}, {152, 0}, {0, 95}, {151, 94}, {76, 48}, {80, 11}})
    {
        double gx, gy;
        DirectField(mass, x, y, gx, gy);
        SCOPED_TRACE(::testing::Message() << "cell " << x << "," << y);
        EXPECT_NEAR(gravity.workerX[Cell(x, y)], gx, 1e-4 + 1e-4 * std::fabs(gx));
        EXPECT_NEAR(gravity.workerY[Cell(x, y)], gy, 1e-4 + 1e-4 * std::fabs(gy));
    }
}

TEST_F(NewtonianGravityTest, RecomputesOnlyWhenMassesOrWallsChange)
{
    gravity.workerMass[Cell(10, 10)] = 1.0f;
    gravity.ComputeField();
    EXPECT_EQ(gravity.fieldChanged, 1);
    gravity.ComputeField(); // workerMass still holds the same masked masses
    EXPECT_EQ(gravity.fieldChanged, 0);

    // A wall that is not a gravity wall leaves the mask alone but still makes the step recompute.
    std::vector<uint32_t> mask(gravity.gravityMask.get(), gravity.gravityMask.get() + NCELL);
    walls[Cell(50, 50)] = 8;
    gravity.UpdateMask();
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), gravity.gravityMask.get()));
    gravity.ComputeField();
    EXPECT_EQ(gravity.fieldChanged, 1);
    gravity.ComputeField();
    EXPECT_EQ(gravity.fieldChanged, 0);

    // A NaN that stays a NaN is not a change.
    gravity.workerMass[Cell(20, 20)] = NAN;
    gravity.ComputeField();
    gravity.ComputeField();
    EXPECT_EQ(gravity.fieldChanged, 0);
}

TEST_F(NewtonianGravityTest, NegativeMassPushes)
{
    gravity.workerMass[Cell(70, 40)] = -1.0f;
    gravity.ComputeField();
    EXPECT_NEAR(gravity.workerX[Cell(71, 40)], 0.6673f, 1e-5);
    EXPECT_NEAR(gravity.workerY[Cell(70, 39)], -0.6673f, 1e-5);
}

TEST_F(NewtonianGravityTest, MaskIsOpenOnlyInRegionsReachingTheEdge)
{
    Ring(20, 20, 40, 30);
    gravity.UpdateMask();
    EXPECT_EQ(gravity.gravityMask[Cell(30, 25)], 0u) << "inside the ring";
    EXPECT_EQ(gravity.gravityMask[Cell(20, 25)], 0u) << "on the ring";
    EXPECT_EQ(gravity.gravityMask[Cell(19, 25)], 0xFFFFFFFFu) << "outside the ring";
    EXPECT_EQ(gravity.gravityMask[Cell(0, 0)], 0xFFFFFFFFu);

    // A ring of any other wall shields nothing.
    std::fill(walls.begin(), walls.end(), 0);
    Ring(20, 20, 40, 30, 8);
    gravity.UpdateMask();
    EXPECT_EQ(gravity.gravityMask[Cell(30, 25)], 0xFFFFFFFFu);
    EXPECT_EQ(gravity.gravityMask[Cell(20, 25)], 0xFFFFFFFFu);

    gravity.ClearFields();
    for (int i = 0; i < NCELL; i++)
        ASSERT_EQ(gravity.gravityMask[i], 0xFFFFFFFFu);
}

TEST_F(NewtonianGravityTest, RegionClosedOnThreeSidesByWallsAndOneByTheEdgeIsOpen)
{
    // A U of gravity walls whose open side lies on the grid's edge, for each of the four edges.
    struct Case
    {
        const char *edge;
        int left, top, right, bottom; // the box; the side on the edge gets no wall
        int insideX, insideY;
    } cases[] = {
        {"left", 0, 30, 10, 40, 3, 35},
        {"right", 142, 30, 152, 40, 149, 35},
        {"top", 30, 0, 40, 10, 35, 3},
        {"bottom", 30, 85, 40, 95, 35, 92},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.edge);
        std::fill(walls.begin(), walls.end(), 0);
        Ring(c.left, c.top, c.right, c.bottom);
        // Open the side lying on the edge.
        if (c.left == 0)
            for (int y = c.top + 1; y < c.bottom; y++)
                walls[Cell(0, y)] = 0;
        if (c.right == CELL_COLUMNS - 1)
            for (int y = c.top + 1; y < c.bottom; y++)
                walls[Cell(c.right, y)] = 0;
        if (c.top == 0)
            for (int x = c.left + 1; x < c.right; x++)
                walls[Cell(x, 0)] = 0;
        if (c.bottom == CELL_ROWS - 1)
            for (int x = c.left + 1; x < c.right; x++)
                walls[Cell(x, c.bottom)] = 0;
        gravity.UpdateMask();
        EXPECT_EQ(gravity.gravityMask[Cell(c.insideX, c.insideY)], 0xFFFFFFFFu);
        // The same box closed on all four sides shields its inside.
        Ring(c.left, c.top, c.right, c.bottom);
        gravity.UpdateMask();
        EXPECT_EQ(gravity.gravityMask[Cell(c.insideX, c.insideY)], 0u);
    }
}

TEST_F(NewtonianGravityTest, ClosedRingShieldsItsInsideThroughTheWorker)
{
    Ring(20, 20, 40, 30);
    gravity.UpdateMask();
    ASSERT_TRUE(gravity.StartWorker());

    // A mass inside the ring acts on nothing.
    int frames = 0;
    RunFrames([&] { gravity.gravMap[Cell(30, 25)] = 100.0f; }, [&] { return ++frames == 50; });
    for (auto [x, y] : {std::pair{10, 25}, {45, 25}, {30, 25}, {31, 25}})
    {
        EXPECT_EQ(gravity.gravityX[Cell(x, y)], 0.0f);
        EXPECT_EQ(gravity.gravityY[Cell(x, y)], 0.0f);
    }

    // A mass outside acts outside; inside and on the ring only the magnitude remains.
    ASSERT_TRUE(RunFrames([&] { gravity.gravMap[Cell(60, 25)] = 1.0f; },
                          [&] { return gravity.gravityX[Cell(61, 25)] != 0.0f; }));
    EXPECT_NEAR(gravity.gravityX[Cell(61, 25)], -0.6673f, 1e-4);
    EXPECT_EQ(gravity.gravityX[Cell(30, 25)], 0.0f);
    EXPECT_EQ(gravity.gravityX[Cell(40, 25)], 0.0f);
    EXPECT_GT(gravity.gravityMagnitude[Cell(30, 25)], 0.0f);
    gravity.StopWorker();
}

TEST_F(NewtonianGravityTest, WallDrawnWhileRunningShieldsFromTheNextStep)
{
    ASSERT_TRUE(gravity.StartWorker());
    auto gather = [&] { gravity.gravMap[Cell(30, 25)] = 1.0f; };
    ASSERT_TRUE(RunFrames(gather, [&] { return gravity.gravityX[Cell(50, 25)] != 0.0f; }));
    // The ring appears during a frame; the frame step rebuilds the mask only after the next hand-over,
    // which already gives the worker the new walls.
    Ring(20, 20, 40, 30);
    gravityWallsChanged = true;
    ASSERT_TRUE(RunFrames(gather, [&] { return gravity.gravityX[Cell(50, 25)] == 0.0f; }));
    int frames = 0;
    RunFrames(gather, [&] { return ++frames == 20; });
    EXPECT_EQ(gravity.gravityX[Cell(50, 25)], 0.0f);
    EXPECT_EQ(gravity.gravityMagnitude[Cell(50, 25)], 0.0f);
    gravity.StopWorker();
}

TEST_F(NewtonianGravityTest, StoppingAndStartingTheWorker)
{
    EXPECT_EQ(gravity.workerRunning, 0);
    gravity.ExchangeWithWorker(); // nothing without a worker
    auto gather = [&] { gravity.gravMap[Cell(70, 40)] = 1.0f; };
    auto fieldArrived = [&] { return gravity.gravityX[Cell(71, 40)] != 0.0f; };

    for (int round = 0; round < 3; round++)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(gravity.StartWorker());
        EXPECT_EQ(gravity.workerRunning, 1);
        ASSERT_TRUE(RunFrames(gather, fieldArrived));
        EXPECT_NEAR(gravity.gravityX[Cell(71, 40)], -0.6673f, 1e-4);

        // Starting a running worker restarts it and clears the field at once.
        ASSERT_TRUE(gravity.StartWorker());
        EXPECT_EQ(gravity.gravityX[Cell(71, 40)], 0.0f);
        ASSERT_TRUE(RunFrames(gather, fieldArrived));

        gravity.StopWorker();
        EXPECT_EQ(gravity.workerRunning, 0);
        for (int i = 0; i < NCELL; i++)
        {
            ASSERT_EQ(gravity.gravityX[i], 0.0f);
            ASSERT_EQ(gravity.gravityY[i], 0.0f);
            ASSERT_EQ(gravity.gravityMagnitude[i], 0.0f);
            ASSERT_EQ(gravity.gravMap[i], 0.0f);
        }
        EXPECT_TRUE(gravity.PlansReady()); // the set-up survives a stop
    }
    // Quick toggles without waiting for any result must neither hang nor leak.
    for (int i = 0; i < 20; i++)
    {
        ASSERT_TRUE(gravity.StartWorker());
        gather();
        gravity.ExchangeWithWorker();
        gravity.StopWorker();
    }
    gravity.StopWorker(); // stopping a stopped worker is harmless
    EXPECT_EQ(gravity.workerRunning, 0);
}

TEST_F(NewtonianGravityTest, ObjectsPlanOnSeveralThreadsAtOnce)
{
    // Several objects starting workers together must not race in the planner.
    std::vector<std::unique_ptr<NewtonianGravity>> others;
    for (int i = 0; i < 3; i++)
    {
        others.push_back(std::make_unique<NewtonianGravity>());
        others.back()->walls = walls.data();
        others.back()->UpdateMask();
    }
    for (auto &other : others)
        ASSERT_TRUE(other->StartWorker());
    ASSERT_TRUE(gravity.StartWorker());
    ASSERT_TRUE(RunFrames([&] { gravity.gravMap[Cell(5, 5)] = 1.0f; },
                          [&] { return gravity.gravityX[Cell(6, 5)] != 0.0f; }));
    others.clear(); // destruction stops and joins each worker
    gravity.StopWorker();
}

TEST(NewtonianGravityInterpolation, ResamplesBilinearly)
{
    const float source[4] = {0.0f, 1.0f, 2.0f, 3.0f}; // 2 x 2
    float same[4];
    NewtonianGravity::InterpolateBilinear(source, same, 2, 2, 2, 2);
    for (int i = 0; i < 4; i++)
        EXPECT_FLOAT_EQ(same[i], source[i]);

    float wide[4 * 4];
    NewtonianGravity::InterpolateBilinear(source, wide, 2, 2, 4, 4);
    EXPECT_FLOAT_EQ(wide[0], 0.0f);
    EXPECT_FLOAT_EQ(wide[1], 0.5f);      // halfway along the top row
    EXPECT_FLOAT_EQ(wide[1 * 4], 1.0f);  // halfway down the left column
    EXPECT_FLOAT_EQ(wide[2 * 4 + 2], 3.0f);

    float untouched = 42.0f;
    NewtonianGravity::InterpolateBilinear(source, &untouched, 2, 2, 0, 1);
    NewtonianGravity::InterpolateBilinear(source, &untouched, 2, 2, 1, 0);
    EXPECT_EQ(untouched, 42.0f);
}
