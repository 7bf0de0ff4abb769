#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "game/brushes/Brush.h"
#include "game/brushes/EllipseBrush.h"
#include "game/brushes/TriangleBrush.h"
#include "support/sim/TestBrush.h"

// The simulation's tests stamp with a stand-in brush so that they link no game code; their expectations
// hold only while it covers the pixels the game's brushes cover, for the sizes they use and a few
// unequal radii besides.
TEST(BrushStandIn, CoversWhatTheGameBrushCovers)
{
    enum Shape { Box, Ellipse, Triangle };
    struct Case
    {
        Shape shape;
        BrushPoint radius;
    } cases[] = {
        {Box, {0, 0}},       {Box, {1, 1}},      {Box, {2, 2}},      {Box, {3, 3}},        {Box, {4, 4}},
        {Box, {8, 8}},       {Box, {20, 20}},    {Box, {100, 100}},  {Box, {3, 7}},        {Ellipse, {0, 0}},
        {Ellipse, {2, 2}},   {Ellipse, {3, 3}},  {Ellipse, {5, 5}},  {Ellipse, {8, 8}},    {Ellipse, {4, 9}},
        {Ellipse, {0, 6}},   {Ellipse, {1 << 20, 1 << 20}},          {Triangle, {0, 0}},   {Triangle, {3, 3}},
        {Triangle, {5, 5}},  {Triangle, {8, 8}}, {Triangle, {6, 2}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", radius " << c.radius.x << " x " << c.radius.y);
        std::unique_ptr<Brush> game;
        TestBrush::Rule rule = nullptr;
        switch (c.shape)
        {
        case Box: game = std::make_unique<Brush>(c.radius); break;
        case Ellipse: game = std::make_unique<EllipseBrush>(c.radius), rule = TestBrush::Ellipse; break;
        case Triangle: game = std::make_unique<TriangleBrush>(c.radius), rule = TestBrush::Triangle; break;
        }
        const TestBrush standIn(c.radius, rule);
        ASSERT_EQ(standIn.GetRadius(), game->GetRadius());
        ASSERT_EQ(standIn.GetSize(), game->GetSize());
        ASSERT_NE(game->GetBitmap(), nullptr);
        const size_t pixels = size_t(game->GetSize().x) * size_t(game->GetSize().y);
        const unsigned char *ours = standIn.GetBitmap(), *theirs = game->GetBitmap();
        EXPECT_TRUE(std::equal(ours, ours + pixels, theirs, [](unsigned char a, unsigned char b) { return !a == !b; }));
    }
}
