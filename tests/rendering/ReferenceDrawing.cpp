// The previous particle pass and fire glow, unchanged but for reaching the renderer through a reference.
#include "ReferenceDrawing.h"

#include "rendering/HeatPalette.h"
#include "graphics/Pixel.h"
#include "rendering/Renderer.h"
#include "sim/ElementScripts.h"
#include "sim/Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The size of the whole picture. W is also the length of a pixel row in the index arithmetic
// below, while particles are confined to the smaller XRES by YRES.
constexpr int W = Renderer::Width;
constexpr int H = Renderer::Height;

// Truncation toward zero for values a script may have made anything: no number gives 0, and values past
// the int range stop at its ends.
int Truncate(double v)
{
    // Only a value that is no number differs from itself.
    if (!(v == v))
        return 0;
    // The ends are caught before the cast, since converting a double outside the int range is
    // undefined.
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int(v);
}

// Brings a channel or alpha back to 0 to 255 before it is packed, where a larger value would run
// into the neighbouring channel.
int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Integer square root, truncated.
int IntSqrt(int v)
{
    // The floating-point root is only a first guess, and the two loops move it to the exact floor.
    // They multiply in 64 bits because (r + 1) squared can pass the int range: 46341 * 46341 =
    // 2147488281. The value must not be negative.
    int r = int(std::sqrt(double(v)));
    while (int64_t(r) * r > v)
        --r;
    while (int64_t(r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// The pixel operations of the pass, on the renderer's picture, ignoring positions outside it.
struct Canvas
{
    // Borrowed from the renderer, not owned: W * H pixels, row after row. A Canvas made before the
    // renderer's picture is switched keeps drawing into the old one.
    uint32_t *pixels;

    // Read as unsigned, a negative coordinate becomes a huge one, so one comparison per axis
    // covers both edges. The null result makes Set, Blend and Add drop the pixel.
    uint32_t *At(int x, int y) const
    {
        return unsigned(x) < unsigned(W) && unsigned(y) < unsigned(H) ? pixels + size_t(y) * W + size_t(x) : nullptr;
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
    // With first = 0 the four positions of the first round are the same pixel, which therefore
    // gets the strength four times. A strength that is no number fails the comparison and draws
    // nothing.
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

// The strength f is 17 times the speed, taken as |vx| + |vy|, plus a random 0 to 19. The centre is
// blended at 4f, the four sides at 2f and the corners at f: f = 50 gives 200, 100 and 50. Each
// call takes one number from rng, whatever the velocity, so the order in which particles are drawn
// decides which number each gets.
void Flare(const Canvas &canvas, const Particle &part, int nx, int ny, int r, int g, int b, float factor,
    RandomGenerator &rng)
{
    float f = float((std::fabs(double(part.vx)) + std::fabs(double(part.vy))) * 17.0 + double(rng.Next32() % 20u));
    // Written as a negation so that a strength that is no number also becomes 0.
    if (!(f >= 0.0f))
        f = 0.0f;
    // Held at 255 before the cast, since a fast particle's strength may not fit an int.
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
    // Starts one pixel out, so the cross is added on top of the four sides blended above and
    // leaves the centre alone.
    AddCross(canvas, nx, ny, r, g, b, std::min(f, 255.0f), 1, factor);
}

// Adds a bright centre, four weaker sides and a wide faint patch. At alpha 255 these are 192, 96
// and 5. The sides get both 96 and 5, as the patch's arms start at distance 1.
void Glow(const Canvas &canvas, int nx, int ny, int r, int g, int b, int a)
{
    canvas.Add(nx, ny, r, g, b, a * 192 / 255);
    int a96 = a * 96 / 255;
    canvas.Add(nx + 1, ny, r, g, b, a96);
    canvas.Add(nx - 1, ny, r, g, b, a96);
    canvas.Add(nx, ny + 1, r, g, b, a96);
    canvas.Add(nx, ny - 1, r, g, b, a96);
    int a5 = a / 51;
    // How far the faint patch extends up and down in column k on either side, which rounds its
    // corners: 5 rows in columns 1 and 2, only 2 in column 5. Entry 0 is not read, since the
    // straight arms cover the middle column.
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
            // The distance in steps along the axes sets the strength: 0 is blended at 30, 1 at 30
            // and then 20, 2 at 20 and then 10, 3 at 20, and further pixels are left alone. A
            // second blend works on the result of the first, so these are not single blends at the
            // sum.
            int s = std::abs(dx) + std::abs(dy);
            if (s < 2)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 30);
            if (s >= 1 && s <= 3)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 20);
            if (s == 2)
                canvas.Blend(nx + dx, ny + dy, r, g, b, 10);
        }
}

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
        // A radius byte counts sixteenths of a pixel, so a dot is less than 16 pixels away. Byte
        // 160 gives 10 pixels and an alpha of 255 - 160 = 95: dots get brighter towards the
        // centre.
        double rr = radii[k] * 0.0625;
        int x = nx + int(rr * std::cos(double(angle)));
        int y = ny + int(rr * std::sin(double(angle)));
        // The bounds have to come first, because they guard the read of pmap in the same
        // condition.
        if (x >= 1 && x < XRES && y >= 1 && y < YRES && TYP(sim.pmap[y][x]) != portal)
            canvas.Add(x, y, r, g, b, 255 - radii[k]);
    }
}

// A graphics function's pixel mode under the render mask: effects the mask leaves out fall back to ones
// it may allow, then only what the mask allows stays.
uint32_t MaskedMode(uint32_t mode, uint32_t mask)
{
    // The order of the steps matters, since a fallback may itself be masked out and fall further:
    // FIRE_ADD becomes glow and then blend, FIRE_BLEND becomes blur and then flat. Blob works the
    // other way round: when the mask has it, each particle gets it.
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

// A link counts only if it was stamped in the current frame; an older one says nothing about
// today's stack. Particles at positions above 3 are hidden.
bool StackedTooDeep(const Simulation &sim, int i)
{
    const StackLink &link = sim.stackLinks[i];
    return link.stamp == sim.frameCount && link.position > 3;
}
}


// Numbers too large for an int, and values that are no number, become -1, which the field check in
// RenderLensing refuses. Values between -1 and 0 truncate to 0 and count as inside.
int TruncateCoordinate(float v)
{
    if (!(v > -1e9f && v < 1e9f))
        return -1;
    return int(v);
}

// Adds the warp picture to the surface, fetching each channel from a place shifted by the gravity
// of the pixel's cell. The warp picture must be complete, and ren.Pixels must already point back
// at the surface.
void ReferenceDrawing::RenderLensing(Renderer &ren)
{
    Simulation *Sim = ren.Sim;
    if (!ren.Pixels || !Sim || !Sim->gravityX || !Sim->gravityY)
        return;
    const uint32_t *warp = ren.WarpImage.get();
    const float *fieldX = Sim->gravityX, *fieldY = Sim->gravityY;
    auto inField = [](int x, int y) { return unsigned(x) < unsigned(XRES) && unsigned(y) < unsigned(YRES); };
    for (int x = 0; x < XRES; ++x)
        for (int y = 0; y < YRES; ++y)
        {
            int cell = (y / CELL) * CELL_COLUMNS + x / CELL;
            float gx = fieldX[cell], gy = fieldY[cell];
            float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            // Red is shifted by 0.75 of the field, green by 0.875 and blue by all of it, so strong
            // gravity splits the colours. With gx = 8 at x = 100, red comes from column 94, green
            // from 93 and blue from 92.
            int rx = TruncateCoordinate(fx - 0.75f * gx), ry = TruncateCoordinate(fy - 0.75f * gy);
            int gxs = TruncateCoordinate(fx - 0.875f * gx), gys = TruncateCoordinate(fy - 0.875f * gy);
            int bx = TruncateCoordinate(fx - gx), by = TruncateCoordinate(fy - gy);
            // One source outside the field is enough to leave the whole pixel as it was.
            if (!inField(rx, ry) || !inField(gxs, gys) || !inField(bx, by))
                continue;
            uint32_t &p = ren.Pixels[size_t(y) * W + size_t(x)];
            int r = std::min(255, PixelR(p) + PixelR(warp[size_t(ry) * W + size_t(rx)]));
            int g = std::min(255, PixelG(p) + PixelG(warp[size_t(gys) * W + size_t(gxs)]));
            int b = std::min(255, PixelB(p) + PixelB(warp[size_t(by) * W + size_t(bx)]));
            p = PixelRGB(r, g, b);
        }
}

// Draws the layers from back to front: air, field lines, walls, particles, fire, flash, zones,
// signs. With warp on they all go into a second picture, which RenderLensing then adds to the
// surface.
void ReferenceDrawing::RenderFrame(Renderer &ren)
{
    if (!ren.Pixels)
        return;
    constexpr int persistentRows = 384;
    if (ren.DisplayMask & DISPLAY_PERS)
        std::memcpy(ren.Pixels, ren.PersistentImage.get(), size_t(W) * persistentRows * sizeof(uint32_t));
    // Remembered because the layers draw through ren.Pixels, which the warp mode points elsewhere
    // for the length of the frame.
    uint32_t *surfacePixels = ren.Pixels;
    bool warp = ren.DisplayMask & DISPLAY_WARP;
    if (warp)
    {
        ren.Pixels = ren.WarpImage.get();
        // The warp picture still holds the previous frame, and lensing would add that as well.
        std::fill(ren.Pixels, ren.Pixels + size_t(W) * H, 0u);
    }
    ren.DrawAir();
    if (ren.ShowGravityField)
        ren.DrawGravityField();
    ren.DrawWalls();
    RenderParticles(ren);
    // Stored between particles and fire, so the trail carries no fire glow, flash, zones or signs
    // into the next frame.
    if (ren.DisplayMask & DISPLAY_PERS)
        ren.StorePersistence();
    RenderFire(ren);
    ren.DrawFlash();
    if (ren.ShowGravityZones)
        ren.DrawGravityZones();
    ren.DrawSigns();
    if (warp)
    {
        // Must come before RenderLensing, which reads the warp picture and adds into ren.Pixels;
        // without it the picture would be added to itself.
        ren.Pixels = surfacePixels;
        RenderLensing(ren);
    }
}

// Takes each particle from its position to a pixel, gets its look from the cache or its graphics
// function, limits the mode by the render mask, recolours it and draws it. Last it feeds the fire
// maps, which RenderFire shows later in the frame. Particles are drawn in index order, so later
// ones cover earlier ones.
void ReferenceDrawing::RenderParticles(Renderer &ren)
{
    if (!ren.Pixels)
        return;
    ren.DrawGrid();
    ren.SearchHits = 0;
    if (!ren.Sim)
        return;
    Simulation &sim = *ren.Sim;
    const Canvas canvas { ren.Pixels };
    // Has to run before the loop, which takes the shortcut for plain particles from this table.
    ren.PrepareFlatColours();
    const GraphicsContext context = ren.ElementContext();
    const int last = std::min(sim.lastActiveIndex, MAX_PARTICLES - 1);
    for (int i = 0; i <= last; ++i)
    {
        Particle &part = sim.parts[i];
        const int t = part.type;
        if (t <= 0 || t >= PT_NUM)
            continue;
        if (StackedTooDeep(sim, i))
            continue;
        const Element &el = sim.elements[t];
        // The pixel (int)(x + 0.5), (int)(y + 0.5) inside the field; no number is outside.
        const float fx = part.x + 0.5f, fy = part.y + 0.5f;
        // The lower bound is -1 because the cast truncates toward zero: -0.9 still becomes pixel
        // 0. A position that is no number fails the comparisons.
        if (!(fx > -1.0f && fx < float(XRES) && fy > -1.0f && fy < float(YRES)))
            continue;
        const int nx = int(fx), ny = int(fy);
        // A photon on the pixel hides ordinary particles there; energy particles and the stick
        // figures are still drawn.
        if (TYP(sim.photons[ny][nx]) && !(el.Properties & TYPE_ENERGY) && t != PT_STKM && t != PT_STKM2 &&
            t != PT_FIGH)
            continue;
        // Most particles are a flat pixel of their element's cached colour: drawn straight away.
        if (ren.FlatColours[t] != Renderer::NotFlat && (!part.dcolour || !ren.Decorations))
        {
            ren.Pixels[size_t(ny) * W + size_t(nx)] = ren.FlatColours[t];
            continue;
        }
        // q is the element that lends the starting colour, while t goes on choosing the graphics
        // function, the cache entry and the properties.
        int q = t;
        if (DrawsAsCtype(t) && part.ctype > 0 &&
            part.ctype < PT_NUM && sim.elements[part.ctype].Enabled)
            q = part.ctype;


        const unsigned startColour = sim.elements[q].Colour;
        int pixelMode = PMODE_FLAT, colA = 255;
        int colR = int((startColour >> 16) & 0xFF), colG = int((startColour >> 8) & 0xFF), colB = int(startColour & 0xFF);
        int fireA = 0, fireR = 0, fireG = 0, fireB = 0;
        int decoA = int(part.dcolour >> 24), decoR = int((part.dcolour >> 16) & 0xFF),
            decoG = int((part.dcolour >> 8) & 0xFF), decoB = int(part.dcolour & 0xFF);
        if (ren.Decorations && ren.NearBlackDecorationsOnly)
        {
            // Near-black means alpha 250 or more and no channel above 5. Such a decoration is made
            // fully black and opaque, any other is switched off through its alpha.
            if (decoA >= 250 && decoR <= 5 && decoG <= 5 && decoB <= 5)
                decoA = 255, decoR = decoG = decoB = 0;
            else
                decoA = 0;
        }

        // An entry is ten ints: a flag that it is filled, the mode, alpha, red, green and blue,
        // then the fire's alpha and colour.
        int *cache = ren.GraphicsCache[t];
        if (cache[0])
        {
            // Particles drawn as another element (q != t) keep that element's colour: the entry holds the
            // colour of t's own particles.
            pixelMode = cache[1];
            colA = cache[2];
            if (q == t)
                colR = cache[3], colG = cache[4], colB = cache[5];
            fireA = cache[6];
            fireR = cache[7];
            fireG = cache[8];
            fireB = cache[9];
        }
        else if (!(ren.ColourMode & COLOUR_BASC))
        {
            bool cacheable;
            // An element without a graphics function keeps the starting values set above: flat,
            // opaque and no fire.
            if (!el.Graphics)
                cacheable = true;
            else if (ren.Scripts && ren.Scripts->ScriptGraphicsFunctions[t])
                cacheable = ren.Scripts->ElementGraphicsReplacement(&context, &part, nx, ny, &pixelMode, &colA, &colR,
                    &colG, &colB, &fireA, &fireR, &fireG, &fireB, i);
            else
                cacheable = el.Graphics(&context, &part, nx, ny, &pixelMode, &colA, &colR, &colG, &colB, &fireA, &fireR,
                    &fireG, &fireB);
            // Stored before hot glow, render mask, decoration and search are applied, so these are
            // worked out anew for each particle.
            if (cacheable)
            {
                cache[0] = 1;
                cache[1] = pixelMode;
                cache[2] = colA;
                cache[3] = colR;
                cache[4] = colG;
                cache[5] = colB;
                cache[6] = fireA;
                cache[7] = fireR;
                cache[8] = fireG;
                cache[9] = fireB;
            }
        }

        if (el.Properties & PROP_HOT_GLOW)
        {
            float high = el.HighTemperature, temp = part.temp;
            // The glow sets in 800 degrees below the melting point and stops growing above it,
            // where d stays at 800.
            if (temp > high - 800.0f)
            {
                float d = temp > high ? 800.0f : float(Truncate(double(temp + 800.0f - high)));
                float k = float(3.1415 / double(800.0f + high));
                // For a melting point of 1000 and a temperature of 600, d is 400 and the angle 400
                // * 3.1415 / 1800 = 0.698, which adds about 145 to red.
                double angle = double(d * k);
                colR = Truncate(double(colR) + std::sin(angle) * 226);
                colG = Truncate(double(colG) + std::sin(angle * 4.55 + 3.14) * 34);
                colB = Truncate(double(colB) + std::sin(angle * 2.22 + 3.14) * 64);
            }
        }

        uint32_t mode = MaskedMode(uint32_t(pixelMode), ren.RenderMask);

        // Simplifies the mode for views that replace the colour: fire and glow become a blur,
        // blend together with add becomes flat, and an empty mode becomes flat so that the
        // particle still shows.
        auto correctMode = [&mode] {
            if (mode & (uint32_t(FIREMODE) | PMODE_GLOW))
                mode = (mode & ~(uint32_t(FIREMODE) | PMODE_GLOW | PMODE_BLUR)) | PMODE_BLUR;
            else if ((mode & (PMODE_BLEND | PMODE_ADD)) == (PMODE_BLEND | PMODE_ADD))
                mode = (mode & ~uint32_t(PMODE_BLEND | PMODE_ADD | PMODE_FLAT)) | PMODE_FLAT;
            else if (!mode)
                mode = PMODE_FLAT;
        };
        if (ren.ColourMode & COLOUR_HEAT)
        {
            const unsigned char *c = &HeatPalette[size_t(HeatIndex(part.temp)) * 3];
            colR = fireR = c[0];
            colG = fireG = c[1];
            colB = fireB = c[2];
            colA = fireA = 255;
            correctMode();
        }
        else if (ren.ColourMode & COLOUR_LIFE)
        {
            int v = part.life;
            // Roots are taken from 5 on, so that long lives change colour slowly. Life 4 gives
            // sin(1.6) * 100 + 128 = 227; life 100 counts as 10 and gives sin(4.0) * 100 + 128 =
            // 52.
            if (v >= 5)
                v = IntSqrt(v);
            colR = colG = colB = int(std::sin(double(float(v) * 0.4f)) * 100 + 128);
            colA = 255;
            correctMode();
        }
        else if (ren.ColourMode & COLOUR_BASC)
        {
            // Uses the particle's own element, not the one in its ctype, and replaces whatever the
            // cache supplied.
            colR = int((el.Colour >> 16) & 0xFF);
            colG = int((el.Colour >> 8) & 0xFF);
            colB = int(el.Colour & 0xFF);
            mode = PMODE_FLAT;
        }

        if ((ren.ColourMode == COLOUR_DEFAULT || ren.ColourMode == COLOUR_GRAD) && ren.Decorations && decoA > 0)
        {
            // The two weights add up to 256, so the shift by 8 is an exact division and alpha 255
            // gives the decoration's colour unchanged. With alpha 63 the weights are 192 and 64:
            // colour 100 under decoration 200 becomes (19200 + 12800) >> 8 = 125.
            int a1 = decoA + 1, inv = 255 - decoA;
            if (!(mode & NO_DECO))
            {
                colR = (colR * inv + decoR * a1) >> 8;
                colG = (colG * inv + decoG * a1) >> 8;
                colB = (colB * inv + decoB * a1) >> 8;
            }
            if (mode & DECO_FIRE)
            {
                fireR = (fireR * inv + decoR * a1) >> 8;
                fireG = (fireG * inv + decoG * a1) >> 8;
                fireB = (fireB * inv + decoB * a1) >> 8;
            }
        }

        // Comes after the decoration, which could otherwise paint over the red of a found
        // particle.
        if (ren.SearchedElement)
        {
            if (ren.SearchedElement == t)
            {
                colR = fireR = 255;
                colG = colB = fireG = fireB = 0;
                ren.SearchHits++;
            }
            else
            {
                colR /= 10, colG /= 10, colB /= 10;
                fireR /= 5, fireG /= 5, fireB /= 5;
            }
        }

        if (ren.ColourMode & COLOUR_GRAD)
        {
            // The temperature shifts all channels alike by a wave of at most 16 either way: at
            // 295.15 the angle is 255 * 0.05 = 12.75, and its sine adds about 2.9.
            double v = std::sin(double(float(Truncate(double(part.temp - 40.0f))) * 0.05f)) * 16;
            colR = Truncate(colR + v);
            colG = Truncate(colG + v);
            colB = Truncate(colB + v);
            if (mode & (uint32_t(FIREMODE) | PMODE_GLOW))
                mode = (mode & ~(uint32_t(FIREMODE) | PMODE_GLOW | PMODE_BLUR)) | PMODE_BLUR;
        }

        // Joined with or, the values show in one comparison whether any is out of range: one above
        // 255 has a higher bit set, and so does a negative one read as unsigned.
        if ((unsigned(colA) | unsigned(colR) | unsigned(colG) | unsigned(colB) | unsigned(fireA) | unsigned(fireR) |
                unsigned(fireG) | unsigned(fireB)) > 255u)
        {
            colA = Clamp255(colA), colR = Clamp255(colR), colG = Clamp255(colG), colB = Clamp255(colB);
            fireA = Clamp255(fireA), fireR = Clamp255(fireR), fireG = Clamp255(fireG), fireB = Clamp255(fireB);
        }

        // The link is followed only into the particle array (tmp is tested unsigned: a negative one is no
        // index either).
        if ((mode & EFFECT_LINES) && t == PT_SOAP && (part.ctype & 3) == 3 && unsigned(part.tmp) < unsigned(MAX_PARTICLES))
        {
            const Particle &other = sim.parts[part.tmp];
            ren.DrawLine(nx, ny, Simulation::PixelCoordinate(other.x), Simulation::PixelCoordinate(other.y), colR, colG,
                colB, colA);
        }

        if (mode & PSPEC_STICKMAN)
        {
            // Without a valid record there are no limbs to draw, so the fighter is left out
            // altogether, pixel and fire included.
            if (t == PT_FIGH && unsigned(part.tmp) >= unsigned(MAX_FIGHTERS))
                continue;
            ren.DrawStickman(part, t, nx, ny, colR, colG, colB);
        }

        // The modes do not exclude each other. They are applied in this order, each on top of what
        // the one before left on the pixel.
        if (mode & PMODE_FLAT)
            canvas.Set(nx, ny, colR, colG, colB);
        if (mode & PMODE_BLEND)
            canvas.Blend(nx, ny, colR, colG, colB, colA);
        if (mode & PMODE_ADD)
            canvas.Add(nx, ny, colR, colG, colB, colA);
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
        if (mode & PMODE_GLOW)
            Glow(canvas, nx, ny, colR, colG, colB, colA);
        if (mode & PMODE_BLUR)
            Blur(canvas, nx, ny, colR, colG, colB);
        if (mode & PMODE_SPARK)
        {
            // The strength is four times the life plus 0 to 19, computed in 64 bits because a
            // script may set a life whose fourfold passes the int range.
            float f = float(int64_t(part.life) * 4 + int64_t(ren.rng.Next32() % 20u));
            AddCross(canvas, nx, ny, colR, colG, colB, f, 0, 0.6666667f);
        }
        if (mode & PMODE_FLARE)
            Flare(canvas, part, nx, ny, colR, colG, colB, 0.8333333f, ren.rng);
        if (mode & PMODE_LFLARE)
            Flare(canvas, part, nx, ny, colR, colG, colB, 0.990099f, ren.rng);
        if (mode & EFFECT_GRAVIN)
            Orbits(canvas, sim, part, nx, ny, colR, colG, colB, PT_PRTI);
        if (mode & EFFECT_GRAVOUT)
            Orbits(canvas, sim, part, nx, ny, colR, colG, colB, PT_PRTO);

        // Drawn only for the particle that pmap names at the mouse's pixel. With persistence on
        // they are left out, since the picture is stored after this pass and the lines would stay
        // in the trail.
        if ((mode & EFFECT_DBGLINES) && ren.ShowDebugLines && !(ren.DisplayMask & DISPLAY_PERS) && ren.MouseX == nx && ren.MouseY == ny &&
            ID(sim.pmap[ny][nx]) == i)
            ren.DrawDebugLines(part, t, nx, ny);

        if (fireA)
        {
            unsigned char &mr = ren.FireRed[ny / CELL][nx / CELL];
            unsigned char &mg = ren.FireGreen[ny / CELL][nx / CELL];
            unsigned char &mb = ren.FireBlue[ny / CELL][nx / CELL];
            if (mode & FIRE_BLEND)
            {
                // From here on fireA itself is reduced, so a later branch for the same particle
                // starts from the smaller value. With alpha 255 it is 127: a map value of 100
                // under fire 200 becomes (127 * 200 + 100 * 128) >> 8 = 149.
                fireA /= 2;
                mr = (unsigned char)((fireA * fireR + mr * (255 - fireA)) >> 8);
                mg = (unsigned char)((fireA * fireG + mg * (255 - fireA)) >> 8);
                mb = (unsigned char)((fireA * fireB + mb * (255 - fireA)) >> 8);
                if (!fireA)
                    continue;
            }
            if (mode & FIRE_ADD)
            {
                // Adding uses at most 255 / 8 = 31, so fire 200 raises the map by (31 * 200) >> 8
                // = 24 per particle, and the sum stops at 255 before it is stored in a byte.
                fireA /= 8;
                fireR = std::min(255, mr + ((fireA * fireR) >> 8));
                fireG = std::min(255, mg + ((fireA * fireG) >> 8));
                fireB = std::min(255, mb + ((fireA * fireB) >> 8));
                mr = (unsigned char)fireR;
                mg = (unsigned char)fireG;
                mb = (unsigned char)fireB;
                if (!fireA)
                    continue;
            }
            if (mode & FIRE_FAINT)
            {
                fireA /= 4;
                mr = (unsigned char)((fireA * fireR + mr * (255 - fireA)) >> 8);
                mg = (unsigned char)((fireA * fireG + mg * (255 - fireA)) >> 8);
                mb = (unsigned char)((fireA * fireB + mb * (255 - fireA)) >> 8);
            }
        }
    }
}


// Spreads each lit cell over 12 by 12 pixels and fades the three maps in the same pass. A cell is
// drawn before it is faded, so it glows with what the particles put in. Without a fire mode the
// maps stay as they are.
void ReferenceDrawing::RenderFire(Renderer &ren)
{
    if (!ren.Pixels || !(ren.RenderMask & uint32_t(FIREMODE)))
        return;
    // The weights of this frame: halved while searching, and held where the sums cannot overflow (a
    // script may build the kernel with any intensity).
    int weights[12][12];
    bool negative = false;
    for (int k = 0; k < 12; ++k)
        for (int l = 0; l < 12; ++l)
        {
            int w = std::clamp(ren.FireKernel[k][l], -65536, 65536);
            weights[k][l] = ren.SearchedElement ? w / 2 : w;
            // Negative weights can push a sum below 0, which needs a clamp at both ends. One such
            // weight sends the whole frame through the slower loop; otherwise the check against
            // 255 is enough.
            negative |= weights[k][l] < 0;
        }
    for (int cy = 0; cy < Renderer::FireRows; ++cy)
        for (int cx = 0; cx < Renderer::FireColumns; ++cx)
        {
            int r = ren.FireRed[cy][cx], g = ren.FireGreen[cy][cx], b = ren.FireBlue[cy][cx];
            if (r || g || b)
            {
                // Cells in the first row and column skip the 4 kernel steps that lie before the
                // picture. At the far edges the glow runs up to 4 pixels past the field, into the
                // picture's margin.
                const int l0 = cx ? 0 : 4;
                for (int k = cy ? 0 : 4; k < 12; ++k)
                {
                    // Column x0 + l of the row; x0 is -4 for the first column of cells, where l starts at 4.
                    uint32_t *row = ren.Pixels + size_t(cy * CELL - 4 + k) * W;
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
                            // The old pixel is weighed with 255 of 256, so it loses up to a step
                            // for each lit cell in reach, even where the weight is 0: 128 becomes
                            // 127.
                            int nr = (int((p >> 16) & 0xFF) * 255 + r * wl) >> 8;
                            int ng = (int((p >> 8) & 0xFF) * 255 + g * wl) >> 8;
                            int nb = (int(p & 0xFF) * 255 + b * wl) >> 8;
                            p = PixelRGB(nr < 255 ? nr : 255, ng < 255 ? ng : 255, nb < 255 ? nb : 255);
                        }
                }
            }
            // Blur and fade in place: the cells above and to the left are already this frame's.
            const bool interior = cx > 0 && cx < Renderer::FireColumns - 1 && cy > 0 && cy < Renderer::FireRows - 1;
            // Away from the border all eight neighbours exist and are read directly; border cells
            // test each one and count a missing neighbour as 0, so they fade faster.
            auto fade = [cx, cy, interior](unsigned char (&map)[Renderer::FireRows][Renderer::FireColumns]) {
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
                            if ((dx || dy) && y >= 0 && y < Renderer::FireRows && x >= 0 && x < Renderer::FireColumns)
                                sum += map[y][x];
                        }
                }
                // The weights add up to 16, so the shift gives the mean, and 4 comes off it: an
                // even 100 becomes 96. Sums below 64 are caught because 63 >> 4 less 4 is -1,
                // which would turn into 255 in a byte.
                map[cy][cx] = (unsigned char)(sum < 64 ? 0 : (sum >> 4) - 4);
            };
            fade(ren.FireRed);
            fade(ren.FireGreen);
            fade(ren.FireBlue);
        }
}
