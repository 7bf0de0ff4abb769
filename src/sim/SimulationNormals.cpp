// Surfaces met by energy particles: finding the surface along a path and estimating its normal from the
// chord between two boundary tracers walking away from the hit in both directions; with the two photon
// services used at the same moment (the photoelectric spark and the wavelength band of dispersion).
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"

namespace
{
// Direction k = 0..7, clockwise on the screen (y grows downward), and the set of k - 1, k, k + 1.
constexpr int StepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int StepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int NeighbourSet[8] = {131, 7, 14, 28, 56, 112, 224, 193};
}

int Simulation::DirectionMask(float vx, float vy)
{
    int mask = 0;
    mask |= (vx >= 0.0f) << 0;
    mask |= (vx + vy >= 0.0f) << 1;
    mask |= (vy >= 0.0f) << 2;
    mask |= (vy - vx >= 0.0f) << 3;
    mask |= (vx <= 0.0f) << 4;
    mask |= (vx + vy <= 0.0f) << 5;
    mask |= (vy <= 0.0f) << 6;
    mask |= (vy - vx <= 0.0f) << 7;
    return mask;
}

bool Simulation::IsBoundaryAt(int pt, int x, int y, int i)
{
    if (pt < 0)
    {
        // The surface of glass, for refraction.
        if (!InField(x, y))
            return false;
        int t = TYP(pmap[y][x]);
        return t == PT_GLAS || t == PT_BGLA;
    }
    return !InField(x, y) || pt >= PT_NUM || EvaluateMove(pt, x, y, nullptr, i) == 0;
}

bool Simulation::IsSurfaceAt(int pt, int x, int y, int i)
{
    return IsBoundaryAt(pt, x, y, i) &&
           !(IsBoundaryAt(pt, x, y - 1, i) && IsBoundaryAt(pt, x, y + 1, i) && IsBoundaryAt(pt, x - 1, y, i) &&
             IsBoundaryAt(pt, x + 1, y, i));
}

int Simulation::FindNextBoundary(int pt, int &x, int &y, int mask, int &last, int i)
{
    if (x < 1 || x > XRES - 2 || y < 1 || y > YRES - 2)
        return 0;
    int allowed = mask, start = 0;
    // A direction outside 0..7 counts as none.
    if (last >= 0 && last < 8)
    {
        allowed = mask & NeighbourSet[last];
        start = last;
    }
    for (int n = 0; n < 8; n++)
    {
        int k = (start + n) & 7;
        if (!(allowed & (1 << k)))
            continue;
        int tx = x + StepX[k], ty = y + StepY[k];
        if (IsSurfaceAt(pt, tx, ty, i))
        {
            x = tx;
            y = ty;
            last = k;
            return 1;
        }
    }
    return 0;
}

int Simulation::SurfaceNormal(int pt, int x, int y, float dx, float dy, float &nx, float &ny, int i)
{
    if ((dx == 0.0f && dy == 0.0f) || !IsBoundaryAt(pt, x, y, i))
        return 0;
    if (IsBoundaryAt(pt, x, y - 1, i) && IsBoundaryAt(pt, x, y + 1, i) && IsBoundaryAt(pt, x - 1, y, i) &&
        IsBoundaryAt(pt, x + 1, y, i))
        return 0;

    // Two tracers walk along the boundary, one to each side across the incoming path.
    struct Tracer
    {
        int x, y, mask, last;
        bool active;
    } a{x, y, DirectionMask(-dy, dx), -1, true}, b{x, y, DirectionMask(dy, -dx), -1, true};
    int count = 0;
    for (int round = 0; round < 10 && (a.active || b.active); round++)
    {
        for (Tracer *t : {&a, &b})
        {
            if (!t->active)
                continue;
            if (FindNextBoundary(pt, t->x, t->y, t->mask, t->last, i))
                count++;
            else
                t->active = false;
        }
    }
    if (count <= 2 || (a.x == b.x && a.y == b.y))
        return 0;
    int tx = b.x - a.x, ty = b.y - a.y;
    float s = float(1.0 / std::hypot(double(tx), double(ty)));
    nx = float(ty) * s;
    ny = -float(tx) * s;
    return 1;
}

int Simulation::SurfaceNormalInterpolated(int pt, float xf, float yf, float vx, float vy, float &nx, float &ny,
                                          int i)
{
    float dx = vx * 0.0625f, dy = vy * 0.0625f;
    int px = 0, py = 0;
    bool hit = false;
    for (int probe = 0; probe < 20; probe++)
    {
        px = PixelCoordinate(xf);
        py = PixelCoordinate(yf);
        if (IsSurfaceAt(pt, px, py, i))
        {
            hit = true;
            break;
        }
        xf += dx;
        yf += dy;
    }
    if (!hit)
        return 0;
    if (pt == PT_PHOT)
        SparkAt(px, py);
    return SurfaceNormal(pt, px, py, dx, dy, nx, ny, i);
}

void Simulation::SparkAt(int x, int y)
{
    if (!InField(x, y) || TYP(pmap[y][x]) != PT_PSCN)
        return;
    auto nscnAt = [this](int ax, int ay) { return InField(ax, ay) && TYP(pmap[ay][ax]) == PT_NSCN; };
    if (!nscnAt(x - 1, y) && !nscnAt(x + 1, y) && !nscnAt(x, y - 1) && !nscnAt(x, y + 1))
        return;
    int i = ID(pmap[y][x]);
    parts[i].ctype = PT_PSCN;
    // When SPRK is disabled the particle is removed instead; its life then links the free list.
    if (!ChangePartType(i, x, y, PT_SPRK))
        parts[i].life = 4;
}

int Simulation::WavelengthBin(int &w)
{
    unsigned bits = unsigned(w) & 0x3FFFFFFFu;
    if (!bits)
        return -1;
    int low = 0;
    while (!(bits & (1u << low)))
        low++;
    int high = 29;
    while (!(bits & (1u << high)))
        high--;
    if (high - low <= 4)
        return low + high;
    int b = rng.Next31();
    int start = low + (b >> 1) % (high - low - 4);
    if (b & 1)
    {
        w &= 31 << start;
        return 2 * start + 4;
    }
    w &= 15 << start;
    return 2 * start + 3;
}
