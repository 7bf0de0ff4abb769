// The layers of a frame drawn from the cell grids rather than the particles: the air displays, the
// gravity field lines, zones and lensing, the flash tint and the fire glow with its fading.
#include "rendering/HeatPalette.h"
#include "graphics/Pixel.h"
#include "rendering/PixelVector.h"
#include "rendering/Renderer.h"
#include "sim/Air.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int W = Renderer::Width;
constexpr int H = Renderer::Height;

// 0 below lo, 255 above hi, the share of the way in between otherwise (no number counts as below).
int Scale(float f, float lo, float hi)
{
    if (f > hi)
        return 255;
    if (!(f >= lo))
        return 0;
    return int((f - lo) * 255.0f / (hi - lo));
}

void FillCell(uint32_t *pixels, int cx, int cy, uint32_t colour)
{
    uint32_t *row = pixels + size_t(cy * CELL) * W + size_t(cx * CELL);
    for (int y = 0; y < CELL; ++y, row += W)
        row[0] = row[1] = row[2] = row[3] = colour;
}

// min(255, (channel * 255 + s * 255) >> 8) per channel; s >= 0, held where the sum cannot overflow.
uint32_t Brighten(uint32_t p, int s)
{
    s = std::min(s, 65536);
    auto channel = [s](int c) { return std::min(255, (c * 255 + s * 255) >> 8); };
    return PixelRGB(channel(PixelR(p)), channel(PixelG(p)), channel(PixelB(p)));
}

int TruncateCoordinate(float v)
{
    if (!(v > -1e9f && v < 1e9f))
        return -1;
    return int(v);
}
}

void Renderer::DrawAir()
{
    if (!Pixels || !Sim || !Sim->pressure)
        return;
    const uint32_t display = DisplayMask;
    if (!(display & DISPLAY_AIR))
        return;
    if ((display & DISPLAY_AIRH) && !Sim->Modes().ambientHeat)
        return;
    const Simulation &sim = *Sim;
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
        {
            float pv = sim.pressure[cy][cx], vx = sim.velocityX[cy][cx], vy = sim.velocityY[cy][cx];
            int r = 0, g = 0, b = 0;
            if (display & DISPLAY_AIRP)
            {
                if (pv > 0.0f)
                    r = Scale(pv, 0.0f, 8.0f);
                else
                    b = Scale(-pv, 0.0f, 8.0f);
            }
            else if (display & DISPLAY_AIRV)
            {
                r = Scale(std::fabs(vx), 0.0f, 8.0f);
                g = Scale(pv, 0.0f, 8.0f);
                b = Scale(std::fabs(vy), 0.0f, 8.0f);
            }
            else if (display & DISPLAY_AIRH)
            {
                const unsigned char *c = &HeatPalette[size_t(HeatIndex(sim.ambientHeat[cy][cx])) * 3];
                r = int(float(c[0]) * 0.7f);
                g = int(float(c[1]) * 0.7f);
                b = int(float(c[2]) * 0.7f);
            }
            else
            {
                float ax = std::fabs(vx), ay = std::fabs(vy);
                r = Scale(ax, 0.0f, 24.0f) + Scale(ay, 0.0f, 20.0f);
                g = Scale(ax, 0.0f, 20.0f) + Scale(ay, 0.0f, 24.0f);
                b = Scale(ax, 0.0f, 24.0f) + Scale(ay, 0.0f, 20.0f);
                if (pv > 0.0f)
                    r += Scale(pv, 0.0f, 16.0f);
                else
                    b += Scale(-pv, 0.0f, 16.0f);
                r = std::min(r, 255), g = std::min(g, 255), b = std::min(b, 255);
            }
            if (SearchedElement)
                r /= 10, g /= 10, b /= 10;
            FillCell(Pixels, cx, cy, PixelRGB(r, g, b));
        }
}

void Renderer::DrawGravityField()
{
    if (!ShowGravityField || !Pixels || !Sim || !Sim->gravityX || !Sim->gravityY)
        return;
    const float *fieldX = Sim->gravityX, *fieldY = Sim->gravityY;
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
        {
            float gx = fieldX[cy * CELL_COLUMNS + cx], gy = fieldY[cy * CELL_COLUMNS + cx];
            if (!(std::fabs(gx) > 0.001f || std::fabs(gy) > 0.001f))
                continue;
            float strength = (std::fabs(gx) + std::fabs(gy)) * 20.0f;
            int s = strength < 65536.0f ? int(strength) : 65536;
            float px = float(cx * CELL), py = float(cy * CELL);
            for (int k = 1; k <= 4; ++k)
            {
                int x = TruncateCoordinate(px - float(k) * gx / 2.0f + 0.5f);
                int y = TruncateCoordinate(py - float(k) * gy / 2.0f + 0.5f);
                if (unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H))
                {
                    uint32_t &p = Pixels[size_t(y) * W + size_t(x)];
                    p = Brighten(p, s);
                }
            }
        }
}

void Renderer::DrawFlash()
{
    if (!Pixels || !Sim || !(RenderMask & uint32_t(EFFECT)) || Sim->empFlash <= 0)
        return;
    int f = Sim->empFlash, alpha, r, g, b = 255;
    if (f > 40)
        alpha = 92, r = 100, g = 160;
    else
    {
        alpha = int(2.318181818181818 * f);
        r = std::min(255, int(2.5 * f));
        g = std::min(255, int(1.5 * f + 100));
    }
    int keep = 255 - alpha;
    for (int y = 0; y < YRES; ++y)
    {
        uint32_t *row = Pixels + size_t(y) * W;
        for (int x = 0; x < XRES; ++x)
        {
            uint32_t p = row[x];
            row[x] = PixelRGB((r * alpha + PixelR(p) * keep) >> 8, (g * alpha + PixelG(p) * keep) >> 8,
                (b * alpha + PixelB(p) * keep) >> 8);
        }
    }
}

void Renderer::DrawGravityZones()
{
    if (!ShowGravityZones || !Pixels || !Sim || !Sim->gravity || !Sim->gravity->gravityMask)
        return;
    const uint32_t *mask = Sim->gravity->gravityMask.get();
    auto blend = [](uint32_t p, int r, int g, int b) {
        return PixelRGB((r * 120 + PixelR(p) * 135) >> 8, (g * 120 + PixelG(p) * 135) >> 8, (b * 120 + PixelB(p) * 135) >> 8);
    };
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
        {
            if (!mask[cy * CELL_COLUMNS + cx])
                continue;
            uint32_t *row = Pixels + size_t(cy * CELL) * W + size_t(cx * CELL);
            for (int j = 0; j < CELL; ++j, row += W)
                for (int i = 0; i < CELL; ++i)
                    row[i] = i == j ? blend(row[i], 255, 200, 0) : blend(row[i], 32, 32, 32);
        }
}

void Renderer::RenderLensing()
{
    if (!Pixels || !Sim || !Sim->gravityX || !Sim->gravityY)
        return;
    const uint32_t *warp = WarpImage.get();
    const float *fieldX = Sim->gravityX, *fieldY = Sim->gravityY;
    // Row by row: each pixel reads only the warp picture and writes only itself, so the order is free and
    // the rows can be drawn in bands on several threads.
    // Within one row a cell's four pixels share their sample rows and the products of their offsets.
    static_assert(XRES == CELL_COLUMNS * CELL);
    InBands(0, YRES, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
        {
            const float fy = float(y) + 0.5f;
            uint32_t *row = Pixels + size_t(y) * W;
            for (int cx = 0; cx < CELL_COLUMNS; ++cx)
            {
                const int cell = (y / CELL) * CELL_COLUMNS + cx;
                const float gx = fieldX[cell], gy = fieldY[cell];
                const int ry = TruncateCoordinate(fy - 0.75f * gy), gys = TruncateCoordinate(fy - 0.875f * gy),
                          by = TruncateCoordinate(fy - gy);
                if (unsigned(ry) >= unsigned(YRES) || unsigned(gys) >= unsigned(YRES) || unsigned(by) >= unsigned(YRES))
                    continue;
                const uint32_t *redRow = warp + size_t(ry) * W, *greenRow = warp + size_t(gys) * W,
                               *blueRow = warp + size_t(by) * W;
                const float redShift = 0.75f * gx, greenShift = 0.875f * gx;
                for (int x = cx * CELL; x < cx * CELL + CELL; ++x)
                {
                    const float fx = float(x) + 0.5f;
                    const int rx = TruncateCoordinate(fx - redShift), gxs = TruncateCoordinate(fx - greenShift),
                              bx = TruncateCoordinate(fx - gx);
                    if (unsigned(rx) >= unsigned(XRES) || unsigned(gxs) >= unsigned(XRES) || unsigned(bx) >= unsigned(XRES))
                        continue;
                    uint32_t &p = row[x];
                    int r = std::min(255, PixelR(p) + PixelR(redRow[rx]));
                    int g = std::min(255, PixelG(p) + PixelG(greenRow[gxs]));
                    int b = std::min(255, PixelB(p) + PixelB(blueRow[bx]));
                    p = PixelRGB(r, g, b);
                }
            }
        }
    });
}

void Renderer::RenderFire()
{
    if (!Pixels || !(RenderMask & uint32_t(FIREMODE)))
        return;
    // The weights of this frame: halved while searching, and held where the sums cannot overflow (a
    // script may build the kernel with any intensity).
    int weights[12][12];
    bool negative = false;
    [[maybe_unused]] bool small = true;
    for (int k = 0; k < 12; ++k)
        for (int l = 0; l < 12; ++l)
        {
            int w = std::clamp(FireKernel[k][l], -65536, 65536);
            weights[k][l] = SearchedElement ? w / 2 : w;
            negative |= weights[k][l] < 0;
            small &= weights[k][l] <= 257;
        }
#if SABLIX_PIXEL_VECTOR
    // Weights of 0..257 keep a channel's product with its weight below 65,536: the cell's glow then runs
    // two pixels per vector operation, each pixel pair taking its two columns' weights.
    const bool vector = !negative && small;
    alignas(16) uint16_t pairWeights[12][6][8] = {};
    if (vector)
        for (int k = 0; k < 12; ++k)
            for (int q = 0; q < 6; ++q)
                for (int c = 0; c < 3; ++c)
                {
                    pairWeights[k][q][c] = uint16_t(weights[k][2 * q]);
                    pairWeights[k][q][4 + c] = uint16_t(weights[k][2 * q + 1]);
                }
    const pixelvector::Lanes scale = _mm_set_epi16(0, 255, 255, 255, 0, 255, 255, 255);
#endif
    // Each cell's glow over its 12 x 12 pixels, cell after cell: a band of rows takes the cells whose
    // glow reaches into it, in the same order, so each pixel sees the same additions. The glow reads
    // only its own cell, which the fade below changes after it: all glows first, then all fades, give
    // the same maps as glow and fade taken cell by cell.
    // Without fire there is no glow to draw and nothing to fade (no threads to wake either).
    auto burning = [](const unsigned char (&map)[FireRows][FireColumns]) {
        const unsigned char *cells = reinterpret_cast<const unsigned char *>(map);
        return std::any_of(cells, cells + sizeof map, [](unsigned char v) { return v != 0; });
    };
    if (!burning(FireRed) && !burning(FireGreen) && !burning(FireBlue))
        return;
    InBands(0, (FireRows - 1) * CELL + 8, [&](int top, int bottom) {
        for (int cy = std::max(0, (top - 7) / CELL); cy < FireRows && cy * CELL - 4 < bottom; ++cy)
        {
            const int kFirst = std::max(cy ? 0 : 4, top - (cy * CELL - 4)), kEnd = std::min(12, bottom - (cy * CELL - 4));
            for (int cx = 0; cx < FireColumns; ++cx)
            {
                int r = FireRed[cy][cx], g = FireGreen[cy][cx], b = FireBlue[cy][cx];
    #if SABLIX_PIXEL_VECTOR
                if ((r || g || b) && vector)
                {
                    using namespace pixelvector;
                    const Lanes colour = Colour2(r, g, b);
                    const int q0 = cx ? 0 : 2;
                    for (int k = kFirst; k < kEnd; ++k)
                    {
                        uint32_t *row = Pixels + size_t(cy * CELL - 4 + k) * W + (cx * CELL - 4);
                        for (int q = q0; q < 6; ++q)
                        {
                            uint32_t *p = row + 2 * q;
                            Lanes weighted = Multiply(colour, LoadLanes(pairWeights[k][q]));
                            Store2(p, AddSaturated(Load2(p), weighted, scale));
                        }
                    }
                }
                else
    #endif
                if (r || g || b)
                {
                    const int l0 = cx ? 0 : 4;
                    for (int k = kFirst; k < kEnd; ++k)
                    {
                        // Column x0 + l of the row; x0 is -4 for the first column of cells, where l starts at 4.
                        uint32_t *row = Pixels + size_t(cy * CELL - 4 + k) * W;
                        const int x0 = cx * CELL - 4;
                        const int *w = weights[k];
                        if (negative)
                            for (int l = l0; l < 12; ++l)
                            {
                                auto channel = [wl = w[l]](int o, int v) { return std::clamp((o * 255 + v * wl) >> 8, 0, 255); };
                                uint32_t &p = row[x0 + l];
                                p = PixelRGB(channel(PixelR(p), r), channel(PixelG(p), g), channel(PixelB(p), b));
                            }
                        else
                            for (int l = l0; l < 12; ++l)
                            {
                                uint32_t &p = row[x0 + l];
                                int wl = w[l];
                                int nr = (int((p >> 16) & 0xFF) * 255 + r * wl) >> 8;
                                int ng = (int((p >> 8) & 0xFF) * 255 + g * wl) >> 8;
                                int nb = (int(p & 0xFF) * 255 + b * wl) >> 8;
                                p = PixelRGB(nr < 255 ? nr : 255, ng < 255 ? ng : 255, nb < 255 ? nb : 255);
                            }
                    }
                }
            }
        }
    });
    for (int cy = 0; cy < FireRows; ++cy)
        for (int cx = 0; cx < FireColumns; ++cx)
        {
            // Blur and fade in place: the cells above and to the left are already this frame's.
            const bool interior = cx > 0 && cx < FireColumns - 1 && cy > 0 && cy < FireRows - 1;
            auto fade = [cx, cy, interior](unsigned char (&map)[FireRows][FireColumns]) {
                int sum;
                if (interior)
                {
                    const unsigned char *above = map[cy - 1] + cx, *row = map[cy] + cx, *below = map[cy + 1] + cx;
                    sum = 8 * row[0] + above[-1] + above[0] + above[1] + row[-1] + row[1] + below[-1] + below[0] +
                          below[1];
                }
                else
                {
                    sum = 8 * map[cy][cx];
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            int y = cy + dy, x = cx + dx;
                            if ((dx || dy) && y >= 0 && y < FireRows && x >= 0 && x < FireColumns)
                                sum += map[y][x];
                        }
                }
                map[cy][cx] = (unsigned char)(sum < 64 ? 0 : (sum >> 4) - 4);
            };
            fade(FireRed);
            fade(FireGreen);
            fade(FireBlue);
        }
}
