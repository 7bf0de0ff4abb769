// Draws the test card: every primitive, the font in colour, all icons, a sign and a zoom window, written
// to test_card.png in the build tree (build/tests) for a person to look at.
#include "core/ImageBuffer.h"
#include "core/ImageWriters.h"
#include "graphics/Graphics.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
String Forms(std::initializer_list<char32_t> units)
{
    return String(units);
}

void DrawCard(Graphics &g, Renderer &ren)
{
    g.Clear();
    // A dim field background with a grey ramp, so blending and contrast pixels show.
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 612; ++x)
            g.Data()[y * Graphics::Width + x] = 0x0A0A14;
    for (int x = 0; x < 256; ++x)
        g.DrawLine(300 + x / 2, 300, 300 + x / 2, 383, x, x, x, 255);

    g.DrawText(4, 4, String("Sablix test card: The quick brown fox jumps over the lazy dog."), 255, 255, 255, 255);
    g.DrawText(4, 16, String("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789"), 255, 255, 255, 255);
    g.DrawText(4, 28, String("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~  Mill Wave |i| 3.14"), 255, 255, 255, 255);
    g.DrawText(4, 40,
        Forms({ 0x08, 'r', 'r', 'e', 'd', ' ', 0x08, 'o', 'o', 'r', 'a', 'n', 'g', 'e', ' ', 0x08, 'l', 'l', 'i', 'g',
            'h', 't', ' ', 0x08, 'g', 'g', 'r', 'e', 'y', ' ', 0x08, 'b', 'b', 'l', 'u', 'e', ' ', 0x08, 't', 't', 'e',
            'a', 'l', ' ', 0x0F, 120, 255, 80, 'r', 'g', 'b', ' ', 0x0E, 'r', 'e', 's', 't', 'o', 'r', 'e', 'd', ' ',
            0x01, 'i', 'n', 'v', 'e', 'r', 't', 'e', 'd' }),
        255, 255, 255, 255);
    g.DrawText(4, 52, Forms({ 'T', 'w', 'o', ' ', 'l', 'i', 'n', 'e', 's', 0x0A, 'o', 'f', ' ', 't', 'e', 'x', 't' }),
        200, 220, 255, 255);
    g.DrawTextOutlined(120, 58, String("Outlined text"), 255, 216, 32, 255);
    for (int a = 0; a < 4; ++a)
        g.DrawText(230 + 50 * a, 58, String("alpha"), 255, 255, 255, 60 + 65 * a);
    g.AddChar(450, 58, 0xFFFD, 255, 80, 80, 255);

    // All 36 icons, on dark and on light backgrounds.
    for (int i = 0; i < 36; ++i)
        g.DrawIcon(4 + 17 * i, 84, i + 1, 255, false);
    g.FillRect(0, 98, 612, 16, 230, 230, 230, 255);
    for (int i = 0; i < 36; ++i)
        g.DrawIcon(4 + 17 * i, 102, i + 1, 255, true);

    // Primitives.
    for (int k = 0; k < 8; ++k)
        g.DrawLine(10, 130, 10 + k * 12, 200, 255, 64 + k * 24, 64, 255);
    g.DrawRect(110, 130, 50, 30, 255, 255, 255, 255);
    g.FillRect(120, 140, 50, 30, 255, 0, 0, 128);
    g.FillRect(135, 150, 50, 30, 0, 0, 255, 128);
    g.DrawCircle(230, 160, 30, 20, 0, 255, 0, 255);
    g.FillCircle(230, 160, 15, 10, 0, 160, 255, 255);
    for (int k = 0; k < 40; ++k)
        g.DrawPixelAdditive(280 + k, 140 + (k * k) % 30, 255, 255, 0, 255);
    g.XorRect(10, 210, 100, 60);
    g.XorLine(10, 280, 290, 380);
    g.ClearRect(120, 210, 40, 40);
    ImageBuffer tile(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            tile.pixels[y * 30 + x] = uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80;
    g.DrawImage(&tile, 170, 210, 255);
    g.DrawImage(&tile, 185, 225, 128);
    g.DrawRGBAImage(Graphics::SaveSymbol(), 420, 215, 0.7f);

    // Below the field: the menu section symbols, the text-box mask, the lock and a vote score badge.
    const char32_t symbols[] = { 0xE041, 0xE042, 0xE056, 0xE019, 0xE062, 0xE043, 0xE045, 0xE044, 0xE050, 0xE051,
        0xE046, 0xE04C, 0xE052, 0xE057, 0xE067, 0xE064, 0xE048, 0xE065, 0xE068, 0xE00D, 0xE00D, 0xE00D, 0xE026,
        0xE008, 0xE066, 0xE020, 0x7F };
    int sx = 4;
    for (char32_t c : symbols)
        sx = g.DrawChar(sx, 400, c, 255, 255, 255, 255) + 4;
    g.DrawChar(sx, 398, 0xE04D, 255, 255, 255, 255);
    g.DrawChar(sx, 398, 0xE04E, 212, 151, 81, 255);
    String score = Forms({ 0xE030, 0xE031, 0xE032 });
    String fill = Forms({ 0xE03B, 0xE03C, 0xE03C, 0xE039, 0xE03A });
    String frame = Forms({ 0xE02D, 0xE02E, 0xE02E, 0xE02B, 0xE02C });
    g.DrawText(sx + 20, 400, fill, 16, 72, 16, 255);
    g.DrawText(sx + 20, 400, frame, 192, 192, 192, 255);
    g.DrawText(sx + 23, 400, score, 255, 255, 255, 255);

    // A sign, drawn by the frame, and the zoom window over the first line of text.
    ren.Sim->signs.emplace_back(String("A sign {b|not a link}"), 60, 300, 1);
    ren.Sim->signs.emplace_back(String("{c:123|Save link}"), 200, 330, 0);
    ren.RenderFrame();
    ren.ZoomEnabled = true;
    ren.ZoomSourceX = 4;
    ren.ZoomSourceY = 2;
    ren.ZoomSourceSize = 32;
    ren.ZoomFactor = 5;
    ren.ZoomWindowX = 440;
    ren.ZoomWindowY = 130;
    ren.DrawZoomWindow();
}
}

TEST(TestCard, DrawsAndWritesAPng)
{
    auto sim = std::make_unique<Simulation>();
    Graphics g;
    Renderer ren(&g, sim.get());
    DrawCard(g, ren);

    auto frame = g.CaptureFrame();
    ByteVector png = EncodePNG(*frame);
    ASSERT_FALSE(png.empty());
    std::FILE *file = std::fopen(SABLIX_TEST_OUTPUT "/test_card.png", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(png.data(), 1, png.size(), file), png.size());
    std::fclose(file);

    // Drawing the same card again gives the same picture: nothing in it depends on state or chance.
    Graphics again;
    auto sim2 = std::make_unique<Simulation>();
    Renderer ren2(&again, sim2.get());
    DrawCard(again, ren2);
    EXPECT_TRUE(std::equal(g.Data(), g.Data() + Graphics::Width * Graphics::Height, again.Data()));
}
