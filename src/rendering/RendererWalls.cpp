// Walls on the cell grid, each in its type's 4 x 4 pattern (with halos in blob view and glow while
// powered), and the wall tools' icons in the same styles.
#include "core/ImageBuffer.h"
#include "graphics/Font.h"
#include "graphics/Pixel.h"
#include "rendering/Renderer.h"
#include "sim/Simulation.h"
#include "sim/SimulationData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// Row stride of Pixels for this file: the pixel one row down is W entries further on, whatever the
// width of the playing field.
constexpr int W = Renderer::Width;
constexpr uint32_t Dark = 0x202020;
constexpr uint32_t EHoleColour = 0x242424;
constexpr uint32_t ConductorGrey = 0x808080;

// Each channel is divided by ten and rounded down, so 0x808080 (128 per channel) becomes 0x0C0C0C
// (12). DrawWalls applies it to the two colours of the wall type while an element is searched for;
// the fixed greys above keep their brightness.
uint32_t Dim(uint32_t colour)
{
    return PixelRGB(PixelR(colour) / 10, PixelG(colour) / 10, PixelB(colour) / 10);
}

// The 4 x 4 pattern of one cell: which colour (if any) each position gets.
struct CellPattern
{
    uint32_t colour[4][4] {}; // [row][column]
    // Kept apart from the colour because 0 is a valid colour (black). A position left unset keeps
    // the pixel that was already there.
    bool set[4][4] {};

    // Takes the column first, while the arrays are indexed row first; the structured bindings
    // below follow the same (c, r) order.
    void Put(int column, int row, uint32_t c)
    {
        colour[row][column] = c;
        set[row][column] = true;
    }
};

bool Even(int v)
{
    return (v & 1) == 0;
}
}

void Renderer::DrawWalls()
{
    // DrawStreamline uses both pointers without testing them, so this check covers it too.
    if (!Pixels || !Sim)
        return;
    const Simulation &sim = *Sim;
    // The simulation's own table is used only when it has an entry for each wall id. Together with
    // the range test on wall below, that keeps types[wall] inside it.
    const std::vector<WallType> &types = sim.wallTypes.size() >= size_t(WALL_TYPE_COUNT) ? sim.wallTypes : GlobalWallTypes();
    const bool blob = RenderMask & PMODE_BLOB;
    const bool dim = SearchedElement != 0;
    for (int cy = 0; cy < CELL_ROWS; ++cy)
        for (int cx = 0; cx < CELL_COLUMNS; ++cx)
        {
            int wall = sim.wallMap[cy][cx];
            if (wall < 1 || wall >= WALL_TYPE_COUNT)
                continue;
            const WallType &type = types[size_t(wall)];
            const bool powered = sim.elecMap[cy][cx] != 0;
            // Masked to 24 bits so that nothing above the red channel reaches the pattern or the
            // comparisons with plain colours.
            uint32_t wc = uint32_t(type.colour) & 0xFFFFFF, gc = uint32_t(type.glowColour) & 0xFFFFFF;
            if (dim)
                wc = Dim(wc), gc = Dim(gc);

            CellPattern pattern;
            // Positions around which blob view draws a halo of the wall colour.
            bool halo[4][4] {};
            switch (type.drawStyle)
            {
            case 1:
                // Staggered dots: columns 0 and 2 on row 0, columns 1 and 3 on row 2. Only the
                // first pair is spelled out; it fixes the element type for the braces after it.
                for (auto [c, r] : { std::pair { 0, 0 }, { 2, 0 }, { 1, 2 }, { 3, 2 } })
                    pattern.Put(c, r, wc), halo[r][c] = true;
                break;
            case 2:
                for (auto [c, r] : { std::pair { 0, 0 }, { 2, 0 }, { 0, 2 }, { 2, 2 } })
                    pattern.Put(c, r, wc), halo[r][c] = true;
                break;
            case 3:
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        pattern.Put(c, r, wc), halo[r][c] = true;
                break;
            case 4:
                // A diagonal stripe of the wall colour with the glow colour just right of it. The
                // modulo wraps the second stripe, so on row 3 it falls on column 0 and continues
                // into the neighbouring cell without a break.
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        pattern.Put(c, r, c == r ? wc : (c == (r + 1) % 4 ? gc : Dark));
                break;
            // Style 0 has no pattern of its own, so the wall id decides. An id not listed here
            // leaves the pattern empty and the cell shows what is behind it.
            case 0:
                if (wall == WL_EWALL || wall == WL_STASIS)
                {
                    // The two walls react to power in opposite ways. Open sets only the 4
                    // positions with odd column and odd row; closed sets the other 12, so the two
                    // states are exact complements.
                    bool open = wall == WL_EWALL ? powered : !powered;
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            if (open ? (!Even(c) && !Even(r)) : (Even(r) || Even(c)))
                                pattern.Put(c, r, wc), halo[r][c] = true;
                }
                else if (wall == WL_CNDTW)
                {
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            pattern.Put(c, r, Even(c) && Even(r) ? wc : ConductorGrey);
                }
                else if (wall == WL_EHOLE)
                {
                    // Unpowered, this is 4 dots at the even positions; powered, all 16 positions
                    // are filled. The blob branch below repeats the same condition and must stay
                    // in step with it.
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            if (powered || (Even(c) && Even(r)))
                                pattern.Put(c, r, EHoleColour);
                }
                else if (wall == WL_STRM)
                    DrawStreamline(cx, cy);
                break;
            default:
                break;
            }

            // Points at the cell's top left pixel. Positions inside the cell are then reached with
            // r * W + c, both here and in the blob pass.
            uint32_t *cell = Pixels + size_t(cy * CELL) * W + size_t(cx * CELL);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (pattern.set[r][c])
                        cell[size_t(r) * W + size_t(c)] = pattern.colour[r][c];

            // Runs after the flat pattern and draws over it. A streamline cell sets no halo
            // positions, so it passes through the last branch unchanged.
            if (blob)
            {
                const int x0 = cx * CELL, y0 = cy * CELL;
                auto put = [&](int c, int r, uint32_t colour) { cell[size_t(r) * W + size_t(c)] = colour; };
                auto haloAt = [&](int c, int r, uint32_t colour) {
                    DrawBlob(x0 + c, y0 + r, PixelR(colour), PixelG(colour), PixelB(colour));
                };
                if (type.drawStyle == 4)
                {
                    // Goes through the cell row by row, mixing blobs with plain writes. The order
                    // matters: a plain write replaces what an earlier blob left on that pixel, and
                    // a later blob is drawn over earlier plain writes.
                    haloAt(0, 0, wc);
                    put(1, 0, gc), put(2, 0, Dark), put(3, 0, Dark), put(0, 1, Dark);
                    haloAt(1, 1, wc);
                    put(2, 1, gc), put(3, 1, Dark), put(0, 2, Dark), put(1, 2, Dark);
                    haloAt(2, 2, wc);
                    put(3, 2, gc), put(0, 3, gc), put(1, 3, Dark), put(2, 3, Dark);
                    haloAt(3, 3, wc);
                }
                else if (type.drawStyle == 0 && wall == WL_CNDTW)
                {
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            haloAt(c, r, pattern.colour[r][c]);
                }
                else if (type.drawStyle == 0 && wall == WL_EHOLE)
                {
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            if (powered || (Even(c) && Even(r)))
                                DrawDarkBlob(x0 + c, y0 + r);
                    // Must follow the dark blobs, so that the four even positions end up exactly
                    // black.
                    if (powered)
                        for (auto [c, r] : { std::pair { 0, 0 }, { 2, 0 }, { 0, 2 }, { 2, 2 } })
                            put(c, r, 0);
                }
                else
                {
                    for (int r = 0; r < 4; ++r)
                        for (int c = 0; c < 4; ++c)
                            if (halo[r][c])
                                haloAt(c, r, wc);
                }
            }

            // Uses the type's own glow colour and not gc, so the glow is not dimmed during a
            // search. The values replace what the fire maps held for this cell, and the scaling
            // turns 255 into 254. A glow colour of 0 means no glow.
            if (type.glowColour && powered)
            {
                uint32_t glow = uint32_t(type.glowColour);
                FireRed[cy][cx] = (unsigned char)((PixelR(glow) * 255) >> 8);
                FireGreen[cy][cx] = (unsigned char)((PixelG(glow) * 255) >> 8);
                FireBlue[cy][cx] = (unsigned char)((PixelB(glow) * 255) >> 8);
            }
        }
}

// Follows the air from the middle of the cell, moving an eighth of the local velocity per step and
// brightening the pixel it is on. The caller must have checked Pixels and Sim.
void Renderer::DrawStreamline(int cx, int cy)
{
    const Simulation &sim = *Sim;
    float vx = sim.velocityX[cy][cx] * 0.125f, vy = sim.velocityY[cy][cx] * 0.125f;
    const int startX = cx * CELL + 2, startY = cy * CELL + 2;
    auto brighten = [this](int x, int y, int s) {
        // Converting to unsigned turns a negative coordinate into a huge one, so one comparison
        // per axis rejects both sides.
        if (unsigned(x) < unsigned(Width) && unsigned(y) < unsigned(Height))
        {
            uint32_t &p = Pixels[size_t(y) * Width + size_t(x)];
            // Adds s and caps at 255. From black, repeated calls with 64 give 63, 126, 189, 252
            // and then 255, so slow air, which stays on a pixel for several steps, draws a
            // brighter line.
            auto channel = [s](int c) { return std::min(255, (c * 255 + s * 255) >> 8); };
            p = PixelRGB(channel(PixelR(p)), channel(PixelG(p)), channel(PixelB(p)));
        }
    };
    // Without any velocity there is no path to follow, so a glyph and one bright dot mark the cell
    // instead.
    if (vx == 0.0f && vy == 0.0f)
    {
        DrawChar(cx * CELL, cy * CELL - 2, 0xE00D, 255, 255, 255, 128);
        brighten(startX, startY, 255);
        return;
    }
    // No number, or far outside, counts as outside the field.
    auto pixel = [](float v) { return v > -1e6f && v < 1e6f ? int(v + 0.5f) : -1; };
    // The field's limits, not the window's: a pixel that passes can be turned into a cell index
    // for the velocity and wall maps.
    auto inField = [](int x, int y) { return unsigned(x) < unsigned(XRES) && unsigned(y) < unsigned(YRES); };
    float fx = float(cx * CELL) + 2.0f, fy = float(cy * CELL) + 2.0f;
    int prevX = startX, prevY = startY;
    bool moved = false;
    // The cap ends lines that circle or hardly move. At a steady velocity of 1 a step is 0.125
    // pixels, so the line is at most 128 pixels long.
    for (int step = 0; step < 1024; ++step)
    {
        int px = pixel(fx), py = pixel(fy);
        if (px != prevX || py != prevY)
        {
            prevX = px, prevY = py;
            // Leaves before the map lookups below, which would otherwise index outside the grids.
            // A velocity that is not a number also ends here, since pixel turns it into -1.
            if (!inField(px, py))
                break;
            moved = true;
        }
        else if (moved && !inField(px, py))
            break;
        brighten(px, py, 64);
        if (moved)
        {
            // Pixel to cell, four pixels each: px 42 lies in column 10.
            int col = px >> 2, row = py >> 2;
            vx = sim.velocityX[row][col] * 0.125f;
            vy = sim.velocityY[row][col] * 0.125f;
            bool elsewhere = col != cx && row != cy;
            if (elsewhere && sim.wallMap[row][col] == WL_STRM)
                break;
            moved = elsewhere;
        }
        fx += vx;
        fy += vy;
    }
}

std::unique_ptr<ImageBuffer> Renderer::MakeWallIcon(int wallType, int width, int height)
{
    const std::vector<WallType> &types = GlobalWallTypes();
    // Wall 0 is accepted here, unlike in DrawWalls. A size of 0 also passes; put then drops every
    // write.
    if (wallType < 0 || size_t(wallType) >= types.size() || width < 0 || height < 0)
        return nullptr;
    const WallType &type = types[size_t(wallType)];
    auto image = std::make_unique<ImageBuffer>(width, height);
    // Matches the fixed greys written below: 0x20 becomes 0x1F and 0x80 becomes 0x7F, the scaled
    // forms of Dark and ConductorGrey.
    auto scale = [](uint32_t c) {
        return PixelRGB((PixelR(c) * 255) >> 8, (PixelG(c) * 255) >> 8, (PixelB(c) * 255) >> 8);
    };
    const uint32_t wc = scale(uint32_t(type.colour) & 0xFFFFFF), gc = scale(uint32_t(type.glowColour) & 0xFFFFFF);
    // Drops anything outside the image, so the shapes with fixed coordinates below need no size
    // checks of their own.
    auto put = [&](int x, int y, uint32_t c) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            image->pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    };
    const int w = width, h = height;

    // First pass: fills the whole icon by draw style. The switch on the wall id afterwards paints
    // over it, so the order of the two passes must stay.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            switch (type.drawStyle)
            {
            case 1:
                // The offset is 0 on rows 0, 4, 8 and 1 on rows 2, 6, 10, which gives the same
                // stagger as in the field.
                if (Even(y) && x >= ((y >> 1) & 1) && Even(x - ((y >> 1) & 1)))
                    put(x, y, wc);
                break;
            case 2:
                if (Even(x) && Even(y))
                    put(x, y, wc);
                break;
            case 3: put(x, y, wc); break;
            case 4:
            {
                int a = x & 3, b = y & 3;
                put(x, y, a == b ? wc : ((a == b + 1 || (a == 0 && b == 3)) ? gc : 0x1F1F1F));
                break;
            }
            default: break;
            }

    auto bothOdd = [](int x, int y) { return !Even(x) && !Even(y); };
    switch (wallType)
    {
    case WL_CNDTW:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(x, y, (!Even(x) || !Even(y)) ? 0x7F7F7F : wc);
        break;
    case WL_EWALL:
        // Shows both states at once, split by a slanted edge. With w = 26 the closed pattern
        // covers columns 0 to 5 on row 0 and one column more on each row below; the open pattern
        // fills the rest.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < w / 4 + y ? !bothOdd(x, y) : bothOdd(x, y))
                    put(x, y, wc);
        break;
    case WL_EHOLE:
    case WL_STASIS:
        // The same slanted split with the two patterns swapped. Starting at x = 1 leaves the first
        // column unpainted by this pass.
        for (int y = 0; y < h; ++y)
            for (int x = 1; x < w; ++x)
                if (x < w / 4 + y ? bothOdd(x, y) : !bothOdd(x, y))
                    put(x, y, wc);
        break;
    case WL_ERASE:
    {
        for (int y = 0; y < h; y += 2)
            for (int x = ((y >> 1) & 1) + 1; x < w / 2; x += 2)
                put(x, y, wc);
        for (int y = 0; y < h; ++y)
            for (int x = w / 2; x < w; ++x)
                put(x, y, wc);
        // A red cross with strokes two pixels wide, over the half dotted, half solid background.
        // With w = 26, n is 11 and the rows run from 3 to 10; row 3 gets columns 9, 10, 16 and 17.
        int n = (w - 4) / 2;
        if (n > 3)
            for (int r = 3; r < n; ++r)
                for (int x : { r + 6, r + 7, 19 - r, 20 - r })
                    put(x, r, 0xFE0000);
        break;
    }
    case WL_STRM:
    {
        for (int x = 0; x < w; ++x)
            put(x, 0, 0x9F9F9F), put(x, h - 1, 0x9F9F9F);
        for (int y = 0; y < h; ++y)
            put(0, y, 0x9F9F9F), put(w - 1, y, 0x9F9F9F);
        AddGlyph(*image, 4, 2, 0xE00D, 255, 255, 255, 255);
        // A wave around row 7: the cosine term stays within 3.9, so the rows run from 3 to 10. It
        // comes after the glyph and frame and covers them where they meet.
        for (int x = w / 3; x < w; ++x)
            put(x, int(std::cos(double(float(x) * 0.3f)) * 3.9000000953674316 + 7), 0xFEFEFE);
        break;
    }
    case WL_ERASEA:
    {
        for (int y = 0; y < h; ++y)
        {
            // Reset on each row, so all rows are alike and the colours form vertical bands. Each
            // channel moves by 15 per column and turns round at 201 or above and at 14 or below.
            int value[3] = { 100, 150, 50 }, direction[3] = { 1, -1, -1 };
            for (int x = 0; x < w; ++x)
            {
                for (int c = 0; c < 3; ++c)
                {
                    value[c] += 15 * direction[c];
                    if (value[c] >= 201)
                        direction[c] = -1;
                    if (value[c] <= 14)
                        direction[c] = 1;
                }
                // Flattens the peaks: red climbs 115, 130, 145, 160 and on to 205, but is held at
                // 150 from the fourth column until it falls below that again.
                int r = std::clamp(value[0], 0, 150), g = std::clamp(value[1], 0, 200), b = std::clamp(value[2], 0, 200);
                put(x, y, PixelRGB((r * 255) >> 8, (g * 255) >> 8, (b * 255) >> 8));
            }
        }
        // Two crosses side by side, the second being the first moved 11 columns to the right.
        int n = (w - 4) / 2;
        if (n > 3)
            for (int r = 3; r < n; ++r)
                for (int x : { r, r + 1, 13 - r, 14 - r, r + 11, r + 12, 24 - r, 25 - r })
                    put(x, r, 0xFE0000);
        break;
    }
    default: break;
    }
    return image;
}
