/*
 * Checks the pictures made from saves: their size, walls and decorations, the placeholder for
 * unreadable bytes, and rendering from several threads. A small simulation is turned into save
 * bytes, which reach the renderer either through a GameSave or directly. The tests share the one
 * instance returned by SaveRenderer::Ref().
 */
#include "save/GameSave.h"
#include "core/ImageBuffer.h"
#include "rendering/SaveRenderer.h"
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace
{
// The bytes of a 10 x 6-cell save: a row of dust, a decorated particle and a wall.
std::vector<char> SmallSaveBytes()
{
    auto sim = std::make_unique<Simulation>();
    for (int x = 4; x < 30; ++x)
        sim->CreatePart(-1, x, 10, PT_DUST);
    // EXPECT_GE does not end the function, so the check below it keeps a failed creation from
    // indexing parts with a negative number.
    int i = sim->CreatePart(-1, 8, 14, PT_DUST);
    EXPECT_GE(i, 0);
    if (i >= 0)
        sim->parts[i].dcolour = 0xFFFF0000;
    sim->wallMap[4][6] = WL_WALL;
    // The corners are inclusive pixel positions: 0 to 39 and 0 to 23 make 40 x 24 pixels, or 10 x
    // 6 cells of 4. Wall cell [4][6] therefore starts at pixel (24, 16).
    std::unique_ptr<GameSave> save(sim->BuildSave(0, 0, 39, 23, true));
    return save->Serialise();
}

bool SamePicture(const ImageBuffer &a, const ImageBuffer &b)
{
    // Equal sizes must be established first, since the loop indexes both images with the bounds of
    // one.
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int k = 0; k < a.width * a.height; ++k)
        if (a.pixels[k] != b.pixels[k])
            return false;
    return true;
}
}

TEST(SaveRendererTest, SizesFollowTheSave)
{
    SaveRenderer &renderer = SaveRenderer::Ref();
    GameSave tiny(1, 1);
    auto small = renderer.Render(&tiny);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 4);
    EXPECT_EQ(small->height, 4);
    // At 4 pixels per cell, 153 x 96 cells give 612 x 384 pixels.
    GameSave full(153, 96);
    auto whole = renderer.Render(&full, false, false);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, 612);
    EXPECT_EQ(whole->height, 384);
    EXPECT_EQ(renderer.Render(nullptr), nullptr);
}

TEST(SaveRendererTest, CollapsedStaysCollapsedAndDecorationsFollowTheFlag)
{
    std::vector<char> bytes = SmallSaveBytes();
    GameSave save(bytes);
    ASSERT_TRUE(save.NeedsExpand());
    // Both passes render the same save object, so the second also shows that the first left it
    // collapsed and still usable.
    for (bool decorations : { true, false })
    {
        auto image = SaveRenderer::Ref().Render(&save, decorations, true);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 40);
        EXPECT_EQ(image->height, 24);
        EXPECT_TRUE(save.NeedsExpand());
        EXPECT_NE(image->pixels[10 * 40 + 5], 0u) << "the dust is drawn";
        EXPECT_EQ(image->pixels[16 * 40 + 24], 0x808080u) << "the wall is drawn";
        uint32_t decorated = image->pixels[14 * 40 + 8];
        if (decorations)
            EXPECT_EQ(decorated, 0xFF0000u);
        else
            EXPECT_NE(decorated, 0xFF0000u) << "only near-black decoration is shown without decorations";
    }
}

TEST(SaveRendererTest, BytesThatAreNoSaveGiveThePlaceholder)
{
    const unsigned char junk[] = "ZRF1 this is not a save at all";
    // The lengths cover no bytes at all, an input cut short after three, and the whole text with
    // its terminating null.
    for (size_t length : { size_t(0), size_t(3), sizeof junk })
    {
        auto image = SaveRenderer::Ref().Render(junk, length);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 64);
        int lit = 0;
        for (int k = 0; k < 64 * 64; ++k)
            lit += image->pixels[k] != 0;
        EXPECT_GT(lit, 0);
        EXPECT_LT(lit, 40) << "one small glyph";
    }
}

// Run once under ThreadSanitizer as well: the renders from three threads are serialised by the lock.
TEST(SaveRendererTest, ThreeThreadsGetThreeCompleteImages)
{
    std::vector<char> bytes = SmallSaveBytes();
    // Rendered before any thread starts, so it is an undisturbed picture to compare with.
    auto reference = SaveRenderer::Ref().Render(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true,
        false);
    ASSERT_TRUE(reference);
    std::unique_ptr<ImageBuffer> images[3];
    std::vector<std::thread> threads;
    // Each thread writes its own slot and only reads the shared bytes, leaving the renderer as the
    // one object they contend for.
    for (auto &image : images)
        threads.emplace_back([&bytes, &image] {
            image = SaveRenderer::Ref().Render(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true,
                false);
        });
    // The joins must come before the comparison, which reads the slots the threads fill.
    for (std::thread &t : threads)
        t.join();
    for (auto &image : images)
    {
        ASSERT_TRUE(image);
        EXPECT_TRUE(SamePicture(*image, *reference));
    }
}
