// Rotating, flipping and moving saves: particles, signs and the cell maps, and how the save's size follows.
#include <gtest/gtest.h>
#include "SaveTestSupport.h"

namespace
{
const Matrix2 Rotate90(0.0f, -1.0f, 1.0f, 0.0f);
const Matrix2 FlipX(-1.0f, 0.0f, 0.0f, 1.0f);
const Matrix2 Identity(1.0f, 0.0f, 0.0f, 1.0f);

void AddParticle(GameSave &save, int type, float x, float y, float vx = 0.0f, float vy = 0.0f)
{
    Particle &part = save.particles[size_t(save.particleCount++)];
    part = Particle{};
    part.type = type;
    part.x = x;
    part.y = y;
    part.vx = vx;
    part.vy = vy;
}

// 10 x 5 cells with particles at the corners and inside, walls, one fan, air values that tell the cells
// apart, and a sign.
GameSave SampleSave()
{
    GameSave save(10, 5);
    AddParticle(save, 1, 0, 0, 1.0f, 0.5f);
    AddParticle(save, 2, 39, 19);
    AddParticle(save, 3, 13, 7, -0.25f, 2.0f);
    save.wallMap[0][0] = 8;
    save.wallMap[1][3] = 1;
    save.wallMap[4][9] = 5;
    save.fanVelocityX[4][9] = 0.5f;
    save.fanVelocityY[4][9] = -1.0f;
    for (int y = 0; y < 5; y++)
    {
        for (int x = 0; x < 10; x++)
        {
            save.pressureMap[y][x] = float(y * 10 + x);
            save.velocityXMap[y][x] = float(x);
            save.velocityYMap[y][x] = float(y);
            save.ambientHeatMap[y][x] = 300.0f + float(x + y);
        }
    }
    save.signs.emplace_back("sign", 6, 9, 1);
    return save;
}

// The transforms change positions, velocities and types of particles, the cell maps and the signs.
void ExpectSameTransformedContent(const GameSave &a, const GameSave &b)
{
    savetest::ExpectSameContent(a, b);
    ASSERT_EQ(a.signs.size(), b.signs.size());
    for (size_t i = 0; i < a.signs.size(); i++)
    {
        EXPECT_EQ(a.signs[i].x, b.signs[i].x);
        EXPECT_EQ(a.signs[i].y, b.signs[i].y);
        EXPECT_EQ(a.signs[i].text, b.signs[i].text);
    }
}
}

TEST(GameSaveTransform, QuarterTurnMovesParticlesCellsAndFans)
{
    GameSave save = SampleSave();
    save.TransformByMatrix(Rotate90, Vector2(0, 0));
    EXPECT_EQ(save.blockWidth, 5);
    EXPECT_EQ(save.blockHeight, 10);
    EXPECT_EQ(save.particles[0].x, 19.0f);
    EXPECT_EQ(save.particles[0].y, 0.0f);
    EXPECT_EQ(save.particles[1].x, 0.0f);
    EXPECT_EQ(save.particles[1].y, 39.0f);
    // Velocities turn with the particles: (1, 0.5) becomes (-0.5, 1).
    EXPECT_EQ(save.particles[0].vx, -0.5f);
    EXPECT_EQ(save.particles[0].vy, 1.0f);
    // The wall of cell (bx, by) lands in cell (4 - by, bx); the fan's velocity turns, the air does not.
    EXPECT_EQ(save.wallMap[0][4], 8);
    EXPECT_EQ(save.wallMap[3][3], 1);
    EXPECT_EQ(save.wallMap[9][0], 5);
    EXPECT_EQ(save.fanVelocityX[9][0], 1.0f);
    EXPECT_EQ(save.fanVelocityY[9][0], 0.5f);
    EXPECT_EQ(save.pressureMap[9][0], 49.0f);
    EXPECT_EQ(save.velocityXMap[9][0], 9.0f);
    EXPECT_EQ(save.signs[0].x, 10);
    EXPECT_EQ(save.signs[0].y, 6);
}

TEST(GameSaveTransform, FourQuarterTurnsOrTwoFlipsGiveTheSaveBack)
{
    const GameSave original = SampleSave();
    GameSave turned = original;
    for (int i = 0; i < 4; i++)
        turned.TransformByMatrix(Rotate90, Vector2(0, 0));
    ExpectSameTransformedContent(turned, original);

    GameSave flipped = original;
    flipped.TransformByMatrix(FlipX, Vector2(0, 0));
    EXPECT_EQ(flipped.particles[0].x, 39.0f);
    EXPECT_EQ(flipped.wallMap[0][9], 8);
    flipped.TransformByMatrix(FlipX, Vector2(0, 0));
    ExpectSameTransformedContent(flipped, original);

    // Identity without translation samples each cell inside itself: nothing moves.
    GameSave same = original;
    same.Transform(Identity, Vector2(0, 0), Vector2(0, 0), 40, 20);
    ExpectSameTransformedContent(same, original);
}

TEST(GameSaveTransform, WhatFallsOutsideIsHiddenNotRemoved)
{
    GameSave save = SampleSave();
    save.Transform(Identity, Vector2(-10, -5), Vector2(0, 0), 40, 20);
    EXPECT_EQ(save.particleCount, 3);
    EXPECT_EQ(save.particles[0].type, 0); // (0, 0) went to (-10, -5)
    EXPECT_EQ(save.particles[1].type, 2);
    EXPECT_EQ(save.particles[1].x, 29.0f);
    EXPECT_EQ(save.particles[2].x, 3.0f);
    EXPECT_EQ(save.particles[2].y, 2.0f);
    ASSERT_EQ(save.signs.size(), 1u);
    EXPECT_EQ(save.signs[0].x, 6); // (6, 9) went to (-4, 4): position kept, text hidden
    EXPECT_EQ(save.signs[0].text, String(U"\0ign", 4));
}

TEST(GameSaveTransform, SizeIsLimitedToTheFieldAndParticlesToWholeCells)
{
    GameSave save(10, 5);
    AddParticle(save, 1, 611, 383);
    AddParticle(save, 1, 612, 10);
    AddParticle(save, 1, 10, 384);
    save.Transform(Identity, Vector2(0, 0), Vector2(0, 0), 700, 500);
    EXPECT_EQ(save.blockWidth, GameSave::MaxBlockWidth);
    EXPECT_EQ(save.blockHeight, GameSave::MaxBlockHeight);
    EXPECT_EQ(save.particles[0].type, 1);
    EXPECT_EQ(save.particles[1].type, 0);
    EXPECT_EQ(save.particles[2].type, 0);

    // 42 pixels hold 10 whole cells: a particle at x 40 would lie outside every cell of the result.
    GameSave narrow(12, 5);
    AddParticle(narrow, 1, 39, 0);
    AddParticle(narrow, 1, 40, 0);
    narrow.Transform(Identity, Vector2(0, 0), Vector2(0, 0), 42, 20);
    EXPECT_EQ(narrow.blockWidth, 10);
    EXPECT_EQ(narrow.particles[0].type, 1);
    EXPECT_EQ(narrow.particles[1].type, 0);
}

TEST(GameSaveTransform, TranslateGrowsTheSaveByWholeCells)
{
    GameSave right(10, 5);
    AddParticle(right, 1, 38, 0);
    right.wallMap[0][2] = 8;
    EXPECT_EQ(right.Translate(Vector2(5, 0)), Vector2(4, 0));
    EXPECT_EQ(right.blockWidth, 11);
    EXPECT_EQ(right.blockHeight, 5);
    EXPECT_EQ(right.particles[0].x, 43.0f);
    EXPECT_EQ(right.wallMap[0][3], 8); // 5 pixels move the cells by one

    GameSave left(10, 5);
    AddParticle(left, 1, 1, 0);
    left.signs.emplace_back("s", 8, 2, 0);
    EXPECT_EQ(left.Translate(Vector2(-3, 0)), Vector2(-4, 0));
    EXPECT_EQ(left.blockWidth, 11);
    EXPECT_EQ(left.particles[0].x, 2.0f);
    EXPECT_EQ(left.signs[0].x, 9);

    // A save as wide as the field does not grow; what leaves it is dropped.
    GameSave wide(GameSave::MaxBlockWidth, 5);
    AddParticle(wide, 1, 610, 0);
    AddParticle(wide, 1, 600, 0);
    EXPECT_EQ(wide.Translate(Vector2(5, 0)), Vector2(0, 0));
    EXPECT_EQ(wide.blockWidth, GameSave::MaxBlockWidth);
    EXPECT_EQ(wide.particles[0].type, 0);
    EXPECT_EQ(wide.particles[1].x, 605.0f);
}

TEST(GameSaveTransform, CellsAreSampledByDirectionAndAccumulatedOffset)
{
    // Where in each old cell the data is picked up (1.6, 5.6 or -2.4 pixels in) decides whether a
    // part-cell move carries the cell along.
    struct Case
    {
        float accumulated, move;
        int cellShift;
    };
    const Case cases[] = {
        { 0.0f, 1.0f, 0 },   // 1.6 + 1
        { 0.0f, 3.0f, 1 },   // 1.6 + 3
        { 3.0f, 1.0f, 1 },   // 5.6 + 1
        { -0.5f, 1.0f, 1 },  // 5.6 + 1
        { 2.0f, 1.0f, 0 },   // 1.6 + 1
        { 0.0f, -1.0f, 0 },  // 1.6 - 1
        { -3.0f, -1.0f, -1 }, // -2.4 - 1
        { 0.5f, -1.0f, -1 }, // -2.4 - 1
        { 7.0f, 1.0f, 1 },   // 7 truncates to 7, modulo 4 is 3
    };
    for (const Case &c : cases)
    {
        GameSave save(10, 5);
        save.wallMap[2][4] = 8;
        save.translationOffset = Vector2(c.accumulated, 0);
        save.Transform(Identity, Vector2(c.move, 0), Vector2(c.move, 0), 40, 20);
        EXPECT_EQ(save.wallMap[2][4 + c.cellShift], 8) << c.accumulated << " " << c.move;
        EXPECT_EQ(save.translationOffset, Vector2(c.accumulated + c.move, 0));
    }
}

TEST(GameSaveTransform, ACollapsedSaveIsExpandedFirst)
{
    GameSave source = SampleSave();
    GameSave collapsed(source.WriteCurrentFormat());
    ASSERT_TRUE(collapsed.NeedsExpand());
    collapsed.TransformByMatrix(Rotate90, Vector2(0, 0));
    EXPECT_FALSE(collapsed.NeedsExpand());
    EXPECT_EQ(collapsed.blockWidth, 5);
    EXPECT_EQ(collapsed.wallMap[0][4], 8);
}
