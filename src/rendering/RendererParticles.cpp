// The particle pass of a frame: every particle through its element's graphics (or the cached result),
// the colour modes, decoration and search, its pixel modes, and its share of the fire maps.
#include "rendering/HeatPalette.h"
#include "graphics/Pixel.h"
#include "rendering/PixelVector.h"
#include "rendering/Renderer.h"
#include "sim/ElementScripts.h"
#include "sim/Simulation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int W = Renderer::Width;
constexpr int H = Renderer::Height;

// Truncation toward zero for values a script may have made anything: no number gives 0, and values past
// the int range stop at its ends.
int Truncate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int(v);
}

int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Integer square root, truncated.
int IntSqrt(int v)
{
    int r = int(std::sqrt(double(v)));
    while (int64_t(r) * r > v)
        --r;
    while (int64_t(r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// The pixel operations of the pass, on the renderer's picture, ignoring positions outside it or outside
// its rows top..bottom - 1 (the band one thread draws).
struct Canvas
{
    uint32_t *pixels;
    int top = 0, bottom = H;

    uint32_t *At(int x, int y) const
    {
        return unsigned(x) < unsigned(W) && y >= top && y < bottom ? pixels + size_t(y) * W + size_t(x) : nullptr;
    }
    void Set(int x, int y, int r, int g, int b) const
    {
        if (uint32_t *p = At(x, y))
            *p = PixelRGB(r, g, b);
    }
    void Blend(int x, int y, int r, int g, int b, int a) const
    {
        if (uint32_t *p = At(x, y))
            *p = BlendPixel(*p, r, g, b, a);
    }
    // Alphas above 255 only saturate sooner; they are held where the sum cannot overflow.
    void Add(int x, int y, int r, int g, int b, int a) const
    {
        if (uint32_t *p = At(x, y))
            *p = AddPixel(*p, r, g, b, std::min(a, 65536));
    }
};

// The cross of the spark and flare modes: the four pixels n away, for n = first.. while the strength
// lasts, the strength shrinking by factor after each n.
void AddCross(const Canvas &canvas, int nx, int ny, int r, int g, int b, float f, int first, float factor)
{
    for (int n = first; f > 0.5f; ++n)
    {
        int a = Truncate(double(f));
        canvas.Add(nx + n, ny, r, g, b, a);
        canvas.Add(nx - n, ny, r, g, b, a);
        canvas.Add(nx, ny + n, r, g, b, a);
        canvas.Add(nx, ny - n, r, g, b, a);
        f *= factor;
        // Past the picture in every direction nothing more can be drawn.
        if (n > W + H)
            break;
    }
}

void Flare(const Canvas &canvas, const Particle &part, int nx, int ny, int r, int g, int b, float factor,
    RandomGenerator &rng)
{
    float f = float((std::fabs(double(part.vx)) + std::fabs(double(part.vy))) * 17.0 + double(rng.Next32() % 20u));
    if (!(f >= 0.0f))
        f = 0.0f;
    auto alpha = [](float v) { return v > 255.0f ? 255 : int(v); };
    canvas.Blend(nx, ny, r, g, b, alpha(4.0f * f));
    int a2 = alpha(2.0f * f), a1 = alpha(f);
    canvas.Blend(nx + 1, ny, r, g, b, a2);
    canvas.Blend(nx - 1, ny, r, g, b, a2);
    canvas.Blend(nx, ny + 1, r, g, b, a2);
    canvas.Blend(nx, ny - 1, r, g, b, a2);
    canvas.Blend(nx + 1, ny - 1, r, g, b, a1);
    canvas.Blend(nx - 1, ny - 1, r, g, b, a1);
    canvas.Blend(nx + 1, ny + 1, r, g, b, a1);
    canvas.Blend(nx - 1, ny + 1, r, g, b, a1);
    AddCross(canvas, nx, ny, r, g, b, std::min(f, 255.0f), 1, factor);
}

void Glow(const Canvas &canvas, int nx, int ny, int r, int g, int b, int a)
{
    canvas.Add(nx, ny, r, g, b, a * 192 / 255);
    int a96 = a * 96 / 255;
    canvas.Add(nx + 1, ny, r, g, b, a96);
    canvas.Add(nx - 1, ny, r, g, b, a96);
    canvas.Add(nx, ny + 1, r, g, b, a96);
    canvas.Add(nx, ny - 1, r, g, b, a96);
    int a5 = a / 51;
    static constexpr int reach[6] = { 0, 5, 5, 4, 3, 2 };
    for (int k = 1; k <= 5; ++k)
    {
        canvas.Add(nx, ny - k, r, g, b, a5);
        canvas.Add(nx, ny + k, r, g, b, a5);
        canvas.Add(nx - k, ny, r, g, b, a5);
        canvas.Add(nx + k, ny, r, g, b, a5);
        for (int d = 1; d <= reach[k]; ++d)
        {
            canvas.Add(nx + k, ny + d, r, g, b, a5);
            canvas.Add(nx - k, ny + d, r, g, b, a5);
            canvas.Add(nx + k, ny - d, r, g, b, a5);
            canvas.Add(nx - k, ny - d, r, g, b, a5);
        }
    }
}

void Blur(const Canvas &canvas, int nx, int ny, int r, int g, int b)
{
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
        {
            int s = std::abs(dx) + std::abs(dy);
            if (s < 2)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 30);
            if (s >= 1 && s <= 3)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 20);
            if (s == 2)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 10);
        }
}

#if SABLIX_PIXEL_VECTOR
// Glow and Blur of a particle whose whole footprint is inside the picture, two pixels at a time. Within
// one particle each pixel has its own short list of operations (a glow pixel next to the centre takes
// two additions, a blur pixel up to two blends), kept in their order; across particles the order stays
// the pass's, so every pixel sees exactly the old sequence.
struct PairOp
{
    int dy = 0, dx = 0; // the pair's first pixel, from the centre
    // Per operation (first, second) and weight slot (1..3): the lanes that take that slot's weight.
    uint16_t mask[2][3][8] = {};
    // Per operation and lane: what the old value is multiplied by (256 leaves the lane as it was).
    uint16_t scale[2][8] = {};
    bool twice = false;
};

// slots(dx, dy, first, second) names each pixel's weight slots (0: untouched); scale(slot, channel)
// is the multiplier of a touched lane (channel 3 is the top byte).
template <size_t N, typename Slots, typename Scale>
constexpr std::array<PairOp, N> BuildStamp(int radius, Slots slots, Scale scale)
{
    std::array<PairOp, N> ops{};
    size_t n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; dx += 2)
        {
            PairOp op;
            op.dy = dy, op.dx = dx;
            bool any = false;
            for (int j = 0; j < 2; ++j)
            {
                int first = 0, second = 0;
                slots(dx + j, dy, first, second);
                any |= first != 0;
                op.twice |= second != 0;
                const int slot[2] = { first, second };
                for (int k = 0; k < 2; ++k)
                    for (int c = 0; c < 4; ++c)
                    {
                        int lane = j * 4 + c;
                        if (slot[k] && c < 3)
                            op.mask[k][slot[k] - 1][lane] = 0xFFFF;
                        op.scale[k][lane] = uint16_t(slot[k] ? scale(slot[k], c) : 256);
                    }
            }
            if (any)
                ops[n++] = op;
        }
    if (n != N)
        throw "the stamp's size is its pairs' count"; // not a constant expression: the build stops
    return ops;
}

constexpr int Abs(int v)
{
    return v < 0 ? -v : v;
}

// Glow: slot 1 the far weight a / 51, 2 the near a * 96 / 255 (and then the far one again), 3 the centre's.
constexpr void GlowSlots(int dx, int dy, int &first, int &second)
{
    constexpr int reach[6] = { 0, 5, 5, 4, 3, 2 };
    int ax = Abs(dx), ay = Abs(dy);
    first = second = 0;
    if (ax > 5 || ay > 5 || (ax && ay && ay > reach[ax]))
        return;
    if (!ax && !ay)
        first = 3;
    else if (ax + ay == 1)
        first = 2, second = 1;
    else
        first = 1;
}

constexpr uint16_t AddScale(int, int channel)
{
    return channel < 3 ? 255 : 0;
}

// Blur: slot 1 blends at 30, 2 at 20, 3 at 10 by the distance |dx| + |dy|.
constexpr void BlurSlots(int dx, int dy, int &first, int &second)
{
    int d = Abs(dx) + Abs(dy);
    first = d <= 1 ? 1 : (d <= 3 ? 2 : 0);
    second = d == 1 ? 2 : (d == 2 ? 3 : 0);
}

constexpr int BlurAlpha(int slot)
{
    return slot == 1 ? 30 : (slot == 2 ? 20 : 10);
}

constexpr uint16_t BlendScale(int slot, int channel)
{
    return uint16_t(channel < 3 ? 255 - BlurAlpha(slot) : 0);
}

constexpr auto GlowStamp = BuildStamp<54>(5, GlowSlots, AddScale);
constexpr auto BlurStamp = BuildStamp<16>(3, BlurSlots, BlendScale);

// The pair's lanes each take their slot's colour times weight.
inline pixelvector::Lanes SlotColours(const PairOp &op, int k, const pixelvector::Lanes (&weighted)[3])
{
    using namespace pixelvector;
    return Or(Or(And(LoadLanes(op.mask[k][0]), weighted[0]), And(LoadLanes(op.mask[k][1]), weighted[1])),
        And(LoadLanes(op.mask[k][2]), weighted[2]));
}

bool GlowInside(int nx, int ny)
{
    return nx >= 5 && nx + 6 < W && ny >= 5 && ny + 5 < H;
}

bool GlowInsideColumns(int nx)
{
    return nx >= 5 && nx + 6 < W;
}

// With Rows, only the footprint's rows first..last (from the centre) are drawn: its part in one band.
template <bool Rows = false>
void GlowInterior(uint32_t *centre, int r, int g, int b, int a, int first = 0, int last = 0)
{
    using namespace pixelvector;
    const Lanes colour = Colour2(r, g, b);
    const Lanes weighted[3] = { Multiply(colour, Broadcast(a / 51)), Multiply(colour, Broadcast(a * 96 / 255)),
        Multiply(colour, Broadcast(a * 192 / 255)) };
    // Unrolled, the stamp's masks, scales and offsets become constants of the code.
#pragma GCC unroll 64
    for (const PairOp &op : GlowStamp)
    {
        if (Rows && (op.dy < first || op.dy > last))
            continue;
        uint32_t *p = centre + ptrdiff_t(op.dy) * W + op.dx;
        Lanes v = AddSaturated(Load2(p), SlotColours(op, 0, weighted), LoadLanes(op.scale[0]));
        if (op.twice)
            v = AddSaturated(v, SlotColours(op, 1, weighted), LoadLanes(op.scale[1]));
        Store2(p, v);
    }
}

bool BlurInside(int nx, int ny)
{
    return nx >= 3 && nx + 4 < W && ny >= 3 && ny + 3 < H;
}

bool BlurInsideColumns(int nx)
{
    return nx >= 3 && nx + 4 < W;
}

template <bool Rows = false>
void BlurInterior(uint32_t *centre, int r, int g, int b, int first = 0, int last = 0)
{
    using namespace pixelvector;
    const Lanes colour = Colour2(r, g, b);
    const Lanes weighted[3] = { Multiply(colour, Broadcast(BlurAlpha(1))), Multiply(colour, Broadcast(BlurAlpha(2))),
        Multiply(colour, Broadcast(BlurAlpha(3))) };
#pragma GCC unroll 16
    for (const PairOp &op : BlurStamp)
    {
        if (Rows && (op.dy < first || op.dy > last))
            continue;
        uint32_t *p = centre + ptrdiff_t(op.dy) * W + op.dx;
        Lanes v = Blend(Load2(p), SlotColours(op, 0, weighted), LoadLanes(op.scale[0]));
        if (op.twice)
            v = Blend(v, SlotColours(op, 1, weighted), LoadLanes(op.scale[1]));
        Store2(p, v);
    }
}
#else
bool GlowInside(int, int)
{
    return false;
}
bool BlurInside(int, int)
{
    return false;
}
bool GlowInsideColumns(int)
{
    return false;
}
bool BlurInsideColumns(int)
{
    return false;
}
template <bool Rows = false>
void GlowInterior(uint32_t *, int, int, int, int, int = 0, int = 0)
{
}
template <bool Rows = false>
void BlurInterior(uint32_t *, int, int, int, int = 0, int = 0)
{
}
#endif

// Four orbiting dots from the radii in life's bytes and the angles in ctype's, left off positions that
// hold a portal of the given type.
void Orbits(const Canvas &canvas, const Simulation &sim, const Particle &part, int nx, int ny, int r, int g, int b,
    int portal)
{
    int radii[4], angles[4];
    Simulation::UnpackBytes4x2(part.life, part.ctype, radii, angles);
    for (int k = 0; k < 4; ++k)
    {
        float angle = float(angles[k] * 0.024609141870553557);
        double rr = radii[k] * 0.0625;
        int x = nx + int(rr * std::cos(double(angle)));
        int y = ny + int(rr * std::sin(double(angle)));
        if (x >= 1 && x < XRES && y >= 1 && y < YRES && TYP(sim.pmap[y][x]) != portal)
            canvas.Add(x, y, r, g, b, 255 - radii[k]);
    }
}

// A graphics function's pixel mode under the render mask: effects the mask leaves out fall back to ones
// it may allow, then only what the mask allows stays.
uint32_t MaskedMode(uint32_t mode, uint32_t mask)
{
    if ((mode & FIRE_ADD) && !(mask & FIRE_ADD))
        mode |= PMODE_GLOW;
    if ((mode & FIRE_BLEND) && !(mask & FIRE_BLEND))
        mode |= PMODE_BLUR;
    if ((mode & PMODE_BLUR) && !(mask & PMODE_BLUR))
        mode |= PMODE_FLAT;
    if ((mode & PMODE_GLOW) && !(mask & PMODE_GLOW))
        mode |= PMODE_BLEND;
    if (mask & PMODE_BLOB)
        mode |= PMODE_BLOB;
    return mode & mask;
}

// Elements whose particles may be drawn as the element in their ctype.
bool DrawsAsCtype(int t)
{
    return t == PT_BRMT || t == PT_PLSM || t == PT_GASEOUS || t == PT_LIQUID || t == PT_SOLID;
}

bool StackedTooDeep(const Simulation &sim, int i)
{
    const StackLink &link = sim.stackLinks[i];
    return link.stamp == sim.frameCount && link.position > 3;
}
}

void Renderer::DrawGrid()
{
    int spacing = GridSpacing();
    if (!spacing)
        return;
    Canvas canvas { Pixels };
    for (int y = 0; y < YRES; ++y)
        for (int x = 0; x < XRES; ++x)
            if (y % spacing == 0 || x % spacing == 0)
                canvas.Blend(x, y, 100, 100, 100, 80);
}

void Renderer::PrepareFlatColours()
{
    const bool plainFrame = ColourMode == COLOUR_DEFAULT && !SearchedElement;
    const uint32_t mask = RenderMask;
    for (int t = 0; t < PT_NUM; ++t)
    {
        FlatColours[t] = NotFlat;
        const int *cache = GraphicsCache[t];
        // Particles drawn as their ctype take another colour than the cached one.
        if (!plainFrame || !cache[0] || DrawsAsCtype(t) || cache[6] || (Sim->elements[t].Properties & PROP_HOT_GLOW))
            continue;
        if ((MaskedMode(uint32_t(cache[1]), mask) & ~uint32_t(OPTIONS)) != PMODE_FLAT)
            continue;
        if (unsigned(cache[3]) > 255u || unsigned(cache[4]) > 255u || unsigned(cache[5]) > 255u)
            continue;
        FlatColours[t] = PixelRGB(cache[3], cache[4], cache[5]);
    }
}

// The look of one particle as the pass builds it: its element's graphics (or the cached result), then
// the colour modes, decoration and search applied to it.
struct Renderer::ParticleLook
{
    int pixelMode, colA, colR, colG, colB;
    int fireA, fireR, fireG, fireB;
    int decoA, decoR, decoG, decoB;
};

[[gnu::always_inline]] inline bool Renderer::ParticleShown(const Simulation &sim, const Element &el,
    const Particle &part, int t, int i, int &nx, int &ny) const
{
    if (StackedTooDeep(sim, i))
        return false;
    // The pixel (int)(x + 0.5), (int)(y + 0.5) inside the field; no number is outside.
    const float fx = part.x + 0.5f, fy = part.y + 0.5f;
    if (!(fx > -1.0f && fx < float(XRES) && fy > -1.0f && fy < float(YRES)))
        return false;
    nx = int(fx), ny = int(fy);
    return !(TYP(sim.photons[ny][nx]) && !(el.Properties & TYPE_ENERGY) && t != PT_STKM &&
        t != PT_STKM2 && t != PT_FIGH);
}

template <bool Banded>
[[gnu::always_inline]] inline bool Renderer::LookUp(ParticleLook &look, const GraphicsContext &context,
    const Simulation &sim, const Element &el, Particle &part, int t, int i, int nx, int ny)
{
    int q = t;
    if (DrawsAsCtype(t) && part.ctype > 0 &&
        part.ctype < PT_NUM && sim.elements[part.ctype].Enabled)
        q = part.ctype;

    const unsigned startColour = sim.elements[q].Colour;
    look.pixelMode = PMODE_FLAT, look.colA = 255;
    look.colR = int((startColour >> 16) & 0xFF), look.colG = int((startColour >> 8) & 0xFF);
    look.colB = int(startColour & 0xFF);
    look.fireA = 0, look.fireR = 0, look.fireG = 0, look.fireB = 0;
    look.decoA = int(part.dcolour >> 24);
    look.decoR = int((part.dcolour >> 16) & 0xFF);
    look.decoG = int((part.dcolour >> 8) & 0xFF);
    look.decoB = int(part.dcolour & 0xFF);
    if (Decorations && NearBlackDecorationsOnly)
    {
        if (look.decoA >= 250 && look.decoR <= 5 && look.decoG <= 5 && look.decoB <= 5)
            look.decoA = 255, look.decoR = look.decoG = look.decoB = 0;
        else
            look.decoA = 0;
    }

    int *cache = GraphicsCache[t];
    if (cache[0])
    {
        // Particles drawn as another element (q != t) keep that element's colour: the entry holds the
        // colour of t's own particles.
        look.pixelMode = cache[1];
        look.colA = cache[2];
        if (q == t)
            look.colR = cache[3], look.colG = cache[4], look.colB = cache[5];
        look.fireA = cache[6];
        look.fireR = cache[7];
        look.fireG = cache[8];
        look.fireB = cache[9];
        return true;
    }
    if (ColourMode & COLOUR_BASC)
        return true;
    bool cacheable;
    if (!el.Graphics)
        cacheable = true;
    else if (Scripts && Scripts->ScriptGraphicsFunctions[t])
        cacheable = Scripts->ElementGraphicsReplacement(&context, &part, nx, ny, &look.pixelMode, &look.colA,
            &look.colR, &look.colG, &look.colB, &look.fireA, &look.fireR, &look.fireG, &look.fireB, i);
    else
        cacheable = el.Graphics(&context, &part, nx, ny, &look.pixelMode, &look.colA, &look.colR, &look.colG,
            &look.colB, &look.fireA, &look.fireR, &look.fireG, &look.fireB);
    if (cacheable)
    {
        // Bands share the cache: what would enter it is left to the pass on one thread.
        if (Banded)
            return false;
        cache[0] = 1;
        cache[1] = look.pixelMode;
        cache[2] = look.colA;
        cache[3] = look.colR;
        cache[4] = look.colG;
        cache[5] = look.colB;
        cache[6] = look.fireA;
        cache[7] = look.fireR;
        cache[8] = look.fireG;
        cache[9] = look.fireB;
    }
    return true;
}

[[gnu::always_inline]] inline void Renderer::ApplyColourModes(ParticleLook &look, uint32_t &mode,
    const Element &el, const Particle &part, int t, int &searchHits)
{
    int &colA = look.colA, &colR = look.colR, &colG = look.colG, &colB = look.colB;
    int &fireA = look.fireA, &fireR = look.fireR, &fireG = look.fireG, &fireB = look.fireB;
    if (el.Properties & PROP_HOT_GLOW)
    {
        float high = el.HighTemperature, temp = part.temp;
        if (temp > high - 800.0f)
        {
            float d = temp > high ? 800.0f : float(Truncate(double(temp + 800.0f - high)));
            float k = float(3.1415 / double(800.0f + high));
            double angle = double(d * k);
            // Each sum truncated, as COAL's glow: a negative term darkens by a whole step.
            colR = Truncate(double(colR) + std::sin(angle) * 226);
            colG = Truncate(double(colG) + std::sin(angle * 4.55 + 3.14) * 34);
            colB = Truncate(double(colB) + std::sin(angle * 2.22 + 3.14) * 64);
        }
    }

    auto correctMode = [&mode] {
        if (mode & (uint32_t(FIREMODE) | PMODE_GLOW))
            mode = (mode & ~(uint32_t(FIREMODE) | PMODE_GLOW | PMODE_BLUR)) | PMODE_BLUR;
        else if ((mode & (PMODE_BLEND | PMODE_ADD)) == (PMODE_BLEND | PMODE_ADD))
            mode = (mode & ~uint32_t(PMODE_BLEND | PMODE_ADD | PMODE_FLAT)) | PMODE_FLAT;
        else if (!mode)
            mode = PMODE_FLAT;
    };
    if (ColourMode & COLOUR_HEAT)
    {
        const unsigned char *c = &HeatPalette[size_t(HeatIndex(part.temp)) * 3];
        colR = fireR = c[0];
        colG = fireG = c[1];
        colB = fireB = c[2];
        colA = fireA = 255;
        correctMode();
    }
    else if (ColourMode & COLOUR_LIFE)
    {
        int v = part.life;
        if (v >= 5)
            v = IntSqrt(v);
        colR = colG = colB = int(std::sin(double(float(v) * 0.4f)) * 100 + 128);
        colA = 255;
        correctMode();
    }
    else if (ColourMode & COLOUR_BASC)
    {
        colR = int((el.Colour >> 16) & 0xFF);
        colG = int((el.Colour >> 8) & 0xFF);
        colB = int(el.Colour & 0xFF);
        mode = PMODE_FLAT;
    }

    if ((ColourMode == COLOUR_DEFAULT || ColourMode == COLOUR_GRAD) && Decorations && look.decoA > 0)
    {
        int a1 = look.decoA + 1, inv = 255 - look.decoA;
        if (!(mode & NO_DECO))
        {
            colR = (colR * inv + look.decoR * a1) >> 8;
            colG = (colG * inv + look.decoG * a1) >> 8;
            colB = (colB * inv + look.decoB * a1) >> 8;
        }
        if (mode & DECO_FIRE)
        {
            fireR = (fireR * inv + look.decoR * a1) >> 8;
            fireG = (fireG * inv + look.decoG * a1) >> 8;
            fireB = (fireB * inv + look.decoB * a1) >> 8;
        }
    }

    if (SearchedElement)
    {
        if (SearchedElement == t)
        {
            colR = fireR = 255;
            colG = colB = fireG = fireB = 0;
            searchHits++;
        }
        else
        {
            colR /= 10, colG /= 10, colB /= 10;
            fireR /= 5, fireG /= 5, fireB /= 5;
        }
    }

    if (ColourMode & COLOUR_GRAD)
    {
        double v = std::sin(double(float(Truncate(double(part.temp - 40.0f))) * 0.05f)) * 16;
        colR = Truncate(colR + v);
        colG = Truncate(colG + v);
        colB = Truncate(colB + v);
        if (mode & (uint32_t(FIREMODE) | PMODE_GLOW))
            mode = (mode & ~(uint32_t(FIREMODE) | PMODE_GLOW | PMODE_BLUR)) | PMODE_BLUR;
    }

    if ((unsigned(colA) | unsigned(colR) | unsigned(colG) | unsigned(colB) | unsigned(fireA) | unsigned(fireR) |
            unsigned(fireG) | unsigned(fireB)) > 255u)
    {
        colA = Clamp255(colA), colR = Clamp255(colR), colG = Clamp255(colG), colB = Clamp255(colB);
        fireA = Clamp255(fireA), fireR = Clamp255(fireR), fireG = Clamp255(fireG), fireB = Clamp255(fireB);
    }
}

[[gnu::always_inline]] inline void Renderer::DrawPixelModes(const ParticleLook &look, uint32_t mode, int nx, int ny,
    int top, int bottom)
{
    const Canvas canvas { Pixels, top, bottom };
    const int colR = look.colR, colG = look.colG, colB = look.colB, colA = look.colA;
    // The particle's own pixel is inside the field, so inside the picture.
    if (ny >= top && ny < bottom)
    {
        uint32_t &own = Pixels[size_t(ny) * W + size_t(nx)];
        if (mode & PMODE_FLAT)
            own = PixelRGB(colR, colG, colB);
        if (mode & PMODE_BLEND)
            own = BlendPixel(own, colR, colG, colB, colA);
        if (mode & PMODE_ADD)
            own = AddPixel(own, colR, colG, colB, colA);
    }
    if (mode & PMODE_BLOB)
    {
        canvas.Set(nx, ny, colR, colG, colB);
        canvas.Blend(nx + 1, ny, colR, colG, colB, 223);
        canvas.Blend(nx - 1, ny, colR, colG, colB, 223);
        canvas.Blend(nx, ny + 1, colR, colG, colB, 223);
        canvas.Blend(nx, ny - 1, colR, colG, colB, 223);
        canvas.Blend(nx + 1, ny - 1, colR, colG, colB, 112);
        canvas.Blend(nx - 1, ny - 1, colR, colG, colB, 112);
        canvas.Blend(nx + 1, ny + 1, colR, colG, colB, 112);
        canvas.Blend(nx - 1, ny + 1, colR, colG, colB, 112);
    }
    uint32_t *centre = Pixels + size_t(ny) * W + size_t(nx);
    if (mode & PMODE_GLOW)
    {
        if (GlowInside(nx, ny) && ny - 5 >= top && ny + 5 < bottom)
            GlowInterior(centre, colR, colG, colB, colA);
        else if (GlowInsideColumns(nx))
            GlowInterior<true>(centre, colR, colG, colB, colA, std::max(-5, top - ny), std::min(5, bottom - 1 - ny));
        else
            Glow(canvas, nx, ny, colR, colG, colB, colA);
    }
    if (mode & PMODE_BLUR)
    {
        if (BlurInside(nx, ny) && ny - 3 >= top && ny + 3 < bottom)
            BlurInterior(centre, colR, colG, colB);
        else if (BlurInsideColumns(nx))
            BlurInterior<true>(centre, colR, colG, colB, std::max(-3, top - ny), std::min(3, bottom - 1 - ny));
        else
            Blur(canvas, nx, ny, colR, colG, colB);
    }
}

[[gnu::always_inline]] inline void Renderer::DrawEffects(const Simulation &sim, const ParticleLook &look,
    uint32_t mode, const Particle &part, int t, int i, int nx, int ny)
{
    const Canvas canvas { Pixels };
    const int colR = look.colR, colG = look.colG, colB = look.colB;
    if (mode & PMODE_SPARK)
    {
        float f = float(int64_t(part.life) * 4 + int64_t(rng.Next32() % 20u));
        AddCross(canvas, nx, ny, colR, colG, colB, f, 0, 0.6666667f);
    }
    if (mode & PMODE_FLARE)
        Flare(canvas, part, nx, ny, colR, colG, colB, 0.8333333f, rng);
    if (mode & PMODE_LFLARE)
        Flare(canvas, part, nx, ny, colR, colG, colB, 0.990099f, rng);
    if (mode & EFFECT_GRAVIN)
        Orbits(canvas, sim, part, nx, ny, colR, colG, colB, PT_PRTI);
    if (mode & EFFECT_GRAVOUT)
        Orbits(canvas, sim, part, nx, ny, colR, colG, colB, PT_PRTO);

    if ((mode & EFFECT_DBGLINES) && ShowDebugLines && !(DisplayMask & DISPLAY_PERS) && MouseX == nx && MouseY == ny &&
        ID(sim.pmap[ny][nx]) == i)
        DrawDebugLines(part, t, nx, ny);
}

[[gnu::always_inline]] inline void Renderer::AddFire(ParticleLook &look, uint32_t mode, int nx, int ny)
{
    int &fireA = look.fireA, &fireR = look.fireR, &fireG = look.fireG, &fireB = look.fireB;
    unsigned char &mr = FireRed[ny / CELL][nx / CELL];
    unsigned char &mg = FireGreen[ny / CELL][nx / CELL];
    unsigned char &mb = FireBlue[ny / CELL][nx / CELL];
    if (mode & FIRE_BLEND)
    {
        fireA /= 2;
        mr = (unsigned char)((fireA * fireR + mr * (255 - fireA)) >> 8);
        mg = (unsigned char)((fireA * fireG + mg * (255 - fireA)) >> 8);
        mb = (unsigned char)((fireA * fireB + mb * (255 - fireA)) >> 8);
        if (!fireA)
            return;
    }
    if (mode & FIRE_ADD)
    {
        fireA /= 8;
        fireR = std::min(255, mr + ((fireA * fireR) >> 8));
        fireG = std::min(255, mg + ((fireA * fireG) >> 8));
        fireB = std::min(255, mb + ((fireA * fireB) >> 8));
        mr = (unsigned char)fireR;
        mg = (unsigned char)fireG;
        mb = (unsigned char)fireB;
        if (!fireA)
            return;
    }
    if (mode & FIRE_FAINT)
    {
        fireA /= 4;
        mr = (unsigned char)((fireA * fireR + mr * (255 - fireA)) >> 8);
        mg = (unsigned char)((fireA * fireG + mg * (255 - fireA)) >> 8);
        mb = (unsigned char)((fireA * fireB + mb * (255 - fireA)) >> 8);
    }
}

// Elements whose graphics draw random numbers or call other elements' graphics: their particles keep the
// pass on one thread, where the draws come in the particles' order.
bool DrawsOnOneThread(int t)
{
    return t == PT_EXOT || t == PT_GOLD || t == PT_PIPE || t == PT_PPIP;
}

void Renderer::RenderParticles()
{
    if (!Pixels)
        return;
    DrawGrid();
    SearchHits = 0;
    if (!Sim)
        return;
    Simulation &sim = *Sim;
    PrepareFlatColours();
    const GraphicsContext context = ElementContext();
    // Bands pay where many particles need their look made; flat pixels alone are drawn faster by one
    // thread than read by several. The last frame tells.
    if (Pool && BandedPassRefused == 0 && LastFrameLooks >= BandedLooks && RenderParticlesInBands(context))
        return;
    if (BandedPassRefused > 0)
        --BandedPassRefused;
    int looks = 0;
    const int last = std::min(sim.lastActiveIndex, MAX_PARTICLES - 1);
    uint32_t maskedFrom = 0, maskedUnder = 0, masked = MaskedMode(0, 0);
    for (int i = 0; i <= last; ++i)
    {
        Particle &part = sim.parts[i];
        const int t = part.type;
        if (t <= 0 || t >= PT_NUM)
            continue;
        const Element &el = sim.elements[t];
        int nx, ny;
        if (!ParticleShown(sim, el, part, t, i, nx, ny))
            continue;
        // Most particles are a flat pixel of their element's cached colour: drawn straight away.
        if (FlatColours[t] != NotFlat && (!part.dcolour || !Decorations))
        {
            Pixels[size_t(ny) * W + size_t(nx)] = FlatColours[t];
            continue;
        }
        ParticleLook look;
        LookUp<false>(look, context, sim, el, part, t, i, nx, ny);
        ++looks;

        // Neighbouring particles mostly share their mode: the last one's masking is kept.
        if (uint32_t(look.pixelMode) != maskedFrom || RenderMask != maskedUnder)
        {
            maskedFrom = uint32_t(look.pixelMode);
            maskedUnder = RenderMask;
            masked = MaskedMode(maskedFrom, maskedUnder);
        }
        uint32_t mode = masked;
        ApplyColourModes(look, mode, el, part, t, SearchHits);

        // The link is followed only into the particle array (tmp is tested unsigned: a negative one is no
        // index either).
        if ((mode & EFFECT_LINES) && t == PT_SOAP && (part.ctype & 3) == 3 &&
            unsigned(part.tmp) < unsigned(MAX_PARTICLES))
        {
            const Particle &other = sim.parts[part.tmp];
            DrawLine(nx, ny, Simulation::PixelCoordinate(other.x), Simulation::PixelCoordinate(other.y), look.colR,
                look.colG, look.colB, look.colA);
        }
        if (mode & PSPEC_STICKMAN)
        {
            if (t == PT_FIGH && unsigned(part.tmp) >= unsigned(MAX_FIGHTERS))
                continue;
            DrawStickman(part, t, nx, ny, look.colR, look.colG, look.colB);
        }
        DrawPixelModes(look, mode, nx, ny, 0, H);
        DrawEffects(sim, look, mode, part, t, i, nx, ny);
        if (look.fireA)
            AddFire(look, mode, nx, ny);
    }
    LastFrameLooks = looks;
}

// The pass in bands of whole cell rows, one thread each. Every band walks all particles in their order
// and draws those whose footprint reaches into its rows, clipped to them; the fire cells and search hits
// of a particle belong to the band of its own pixel. Each pixel and each fire cell so sees the very
// operations of the pass on one thread, in its order. That holds while every look is a pure function of
// the frame: a particle that draws random numbers or beyond its neighbourhood (sparks, flares, lines,
// figures, orbits), runs a script or would fill the graphics cache stops all bands; the picture and fire
// maps are put back and the pass runs on one thread, which then keeps it for a while.
bool Renderer::RenderParticlesInBands(const GraphicsContext &context)
{
    Simulation &sim = *Sim;
    BandedBackup &backup = *Backup;
    std::memcpy(backup.picture, Pixels, sizeof backup.picture);
    std::memcpy(backup.fireRed, FireRed, sizeof FireRed);
    std::memcpy(backup.fireGreen, FireGreen, sizeof FireGreen);
    std::memcpy(backup.fireBlue, FireBlue, sizeof FireBlue);

    const int last = std::min(sim.lastActiveIndex, MAX_PARTICLES - 1);
    constexpr uint32_t farModes = uint32_t(PMODE_SPARK | PMODE_FLARE | PMODE_LFLARE | EFFECT_GRAVIN | EFFECT_GRAVOUT |
        EFFECT_LINES | EFFECT_DBGLINES | PSPEC_STICKMAN);
    constexpr int reach = 5; // the widest footprint, the glow's, from its centre
    // Why the bands stopped: 0 they did not, 1 a look would fill the cache (the pass on one thread fills
    // it, and the next frame can take bands again), 2 anything else.
    std::atomic<int> refused { 0 };
    constexpr int cellRows = H / CELL + 1;
    const int bands = std::min({ int(Pool->Size()), cellRows / 4, MaxBands });
    int hits[MaxBands] = {}, looks[MaxBands] = {};
    Pool->Run(unsigned(bands), [&](unsigned band) {
        const int top = cellRows * int(band) / bands * CELL, bottom = std::min(H, cellRows * int(band + 1) / bands * CELL);
        int ownHits = 0, otherHits = 0, ownLooks = 0;
        uint32_t maskedFrom = 0, maskedUnder = 0, masked = MaskedMode(0, 0);
        for (int i = 0; i <= last; ++i)
        {
            if ((i & 4095) == 0 && refused.load(std::memory_order_relaxed) != 0)
                return;
            Particle &part = sim.parts[i];
            const int t = part.type;
            if (t <= 0 || t >= PT_NUM)
                continue;
            const Element &el = sim.elements[t];
            int nx, ny;
            if (!ParticleShown(sim, el, part, t, i, nx, ny) || ny + reach < top || ny - reach >= bottom)
                continue;
            const bool own = ny >= top && ny < bottom;
            if (FlatColours[t] != NotFlat && (!part.dcolour || !Decorations))
            {
                if (own)
                    Pixels[size_t(ny) * W + size_t(nx)] = FlatColours[t];
                continue;
            }
            if (DrawsOnOneThread(t) || (Scripts && Scripts->ScriptGraphicsFunctions[t]))
            {
                refused = 2;
                return;
            }
            ParticleLook look;
            if (!LookUp<true>(look, context, sim, el, part, t, i, nx, ny))
            {
                int none = 0;
                refused.compare_exchange_strong(none, 1);
                return;
            }
            if (uint32_t(look.pixelMode) != maskedFrom || RenderMask != maskedUnder)
            {
                maskedFrom = uint32_t(look.pixelMode);
                maskedUnder = RenderMask;
                masked = MaskedMode(maskedFrom, maskedUnder);
            }
            uint32_t mode = masked;
            ApplyColourModes(look, mode, el, part, t, own ? ownHits : otherHits);
            ownLooks += own;
            if (mode & farModes)
            {
                refused = 2;
                return;
            }
            DrawPixelModes(look, mode, nx, ny, top, bottom);
            if (own && look.fireA)
                AddFire(look, mode, nx, ny);
        }
        hits[band] = ownHits;
        looks[band] = ownLooks;
    });
    if (refused.load() != 0)
    {
        std::memcpy(Pixels, backup.picture, sizeof backup.picture);
        std::memcpy(FireRed, backup.fireRed, sizeof FireRed);
        std::memcpy(FireGreen, backup.fireGreen, sizeof FireGreen);
        std::memcpy(FireBlue, backup.fireBlue, sizeof FireBlue);
        BandedPassRefused = refused == 1 ? 0 : RefusedFrames;
        return false;
    }
    LastFrameLooks = 0;
    for (int k = 0; k < MaxBands; ++k)
        SearchHits += hits[k], LastFrameLooks += looks[k];
    return true;
}

void Renderer::DrawStickman(const Particle &part, int t, int nx, int ny, int colR, int colG, int colB)
{
    const Simulation &sim = *Sim;
    const Stickman &figure = t == PT_STKM ? sim.player : (t == PT_STKM2 ? sim.player2 : sim.fighters[part.tmp]);

    if (MouseX >= nx - 2 && MouseX <= nx + 2 && MouseY >= ny - 2 && MouseY <= ny + 2)
    {
        // Drawn glyph by glyph: a frame allocates nothing.
        char digits[16];
        int life = part.life, n = 0;
        bool negative = life < 0;
        unsigned magnitude = negative ? 0u - unsigned(life) : unsigned(life);
        do
        {
            digits[n++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        while (n < 3 - int(negative))
            digits[n++] = '0';
        if (negative)
            digits[n++] = '-';
        int x = MouseX - 8 - (life < 100 ? 2 : 0) - (life < 10 ? 2 : 0);
        while (n)
            x = DrawChar(x, MouseY - 12, char32_t(digits[--n]), 255, 255, 255, 255);
    }

    int headR, headG, headB, legR, legG, legB;
    if (t == SearchedElement)
    {
        headR = legR = 255;
        headG = headB = legG = legB = 0;
    }
    else
    {
        if (ColourMode == COLOUR_HEAT)
        {
            headR = legR = colR;
            headG = legG = colG;
            headB = legB = colB;
        }
        else
        {
            if (figure.fan || figure.element <= 0 || figure.element >= PT_NUM)
                headR = 128, headG = 128, headB = 255;
            else
            {
                unsigned c = sim.elements[figure.element].Colour;
                headR = int((c >> 16) & 0xFF), headG = int((c >> 8) & 0xFF), headB = int(c & 0xFF);
            }
            if (t == PT_STKM2)
                legR = 100, legG = 100, legB = 255;
            else
                legR = legG = legB = 255;
        }
        if (SearchedElement)
        {
            headR /= 10, headG /= 10, headB /= 10;
            legR /= 10, legG /= 10, legB /= 10;
        }
    }

    if (t == PT_FIGH)
    {
        DrawLine(nx, ny + 2, nx + 2, ny, headR, headG, headB, 255);
        DrawLine(nx + 2, ny, nx, ny - 2, headR, headG, headB, 255);
        DrawLine(nx, ny - 2, nx - 2, ny, headR, headG, headB, 255);
        DrawLine(nx - 2, ny, nx, ny + 2, headR, headG, headB, 255);
    }
    else
    {
        DrawLine(nx - 2, ny + 2, nx + 2, ny + 2, headR, headG, headB, 255);
        DrawLine(nx - 2, ny - 2, nx + 2, ny - 2, headR, headG, headB, 255);
        DrawLine(nx - 2, ny - 2, nx - 2, ny + 2, headR, headG, headB, 255);
        DrawLine(nx + 2, ny - 2, nx + 2, ny + 2, headR, headG, headB, 255);
    }

    auto point = [&](int k, int &x, int &y) {
        x = Truncate(double(figure.legs[k * 4]));
        y = Truncate(double(figure.legs[k * 4 + 1]));
    };
    int knee1x, knee1y, foot1x, foot1y, knee2x, knee2y, foot2x, foot2y;
    point(0, knee1x, knee1y);
    point(1, foot1x, foot1y);
    point(2, knee2x, knee2y);
    point(3, foot2x, foot2y);
    DrawLine(nx, ny + 3, knee1x, knee1y, legR, legG, legB, 255);
    DrawLine(knee1x, knee1y, foot1x, foot1y, legR, legG, legB, 255);
    DrawLine(nx, ny + 3, knee2x, knee2y, legR, legG, legB, 255);
    DrawLine(knee2x, knee2y, foot2x, foot2y, legR, legG, legB, 255);

    if (figure.rocketBoots)
    {
        const Canvas canvas { Pixels };
        for (int foot = 0; foot < 2; ++foot)
        {
            int x = foot ? foot2x : foot1x, y = foot ? foot2y : foot1y;
            bool firing = (figure.command & 4) || (figure.command & (foot ? 2 : 1));
            if (firing)
                canvas.Blend(x, y, 0, 255, 0, 255);
            else
                canvas.Blend(x, y, 255, 0, 0, 255);
            canvas.Blend(x + 1, y, 255, 0, 255, 223);
            canvas.Blend(x - 1, y, 255, 0, 255, 223);
            canvas.Blend(x, y + 1, 255, 0, 255, 223);
            canvas.Blend(x, y - 1, 255, 0, 255, 223);
            canvas.Blend(x + 1, y - 1, 255, 0, 255, 112);
            canvas.Blend(x - 1, y - 1, 255, 0, 255, 112);
            canvas.Blend(x + 1, y + 1, 255, 0, 255, 112);
            canvas.Blend(x - 1, y + 1, 255, 0, 255, 112);
        }
    }
}

void Renderer::DrawDebugLines(const Particle &part, int t, int nx, int ny)
{
    const Simulation &sim = *Sim;
    int partner = t == PT_PRTI ? PT_PRTO : (t == PT_PRTO ? PT_PRTI : t);
    auto channel = [](const Particle &p) { return Truncate(double((p.temp - 73.15f) * 0.01f + 1.0f)); };
    int own = channel(part);
    const int last = std::min(sim.lastActiveIndex, MAX_PARTICLES - 1);
    for (int k = 0; k <= last; ++k)
    {
        const Particle &other = sim.parts[k];
        if (other.type != partner || channel(other) != own || StackedTooDeep(sim, k))
            continue;
        XorLine(nx, ny, Simulation::PixelCoordinate(other.x), Simulation::PixelCoordinate(other.y));
    }
}
