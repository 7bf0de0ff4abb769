// Particle motion in the particle pass: the forces on a particle's velocity early in its turn, and at its
// end the move itself: the traced path of fast particles, stickmen, refraction and reflection of energy
// particles, bouncing solids and gases, and falling, sliding and spreading liquids and powders.
#include <algorithm>
#include <cmath>
#include <emmintrin.h>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/NewtonianGravity.h"
#include "sim/Simulation.h"

namespace
{
constexpr float StepLength = 2.0f;
constexpr float MaxSpeed = 10000.0f;
constexpr int CentreX = XRES / 2; // 306
constexpr int CentreY = YRES / 2; // 192

inline bool IsCreature(int t)
{
    return t == PT_STKM || t == PT_STKM2 || t == PT_FIGH;
}

inline bool IsGlass(int r)
{
    int t = TYP(r);
    return t == PT_GLAS || t == PT_BGLA;
}

// Loop edge mode: a coordinate that left the inner area comes back in on the other side.
inline float WrapCoordinate(float v, float period)
{
    if (v >= 3.5f && v < 3.5f + period)
        return v;
    float w = 3.5f + std::fmod(v - 3.5f, period);
    if (v < 3.5f)
        w += period;
    // The seam is one point of the torus; rounding can land exactly on its far side.
    return w >= 3.5f + period ? 3.5f : w;
}

inline int Round(float v)
{
    return int(v + 0.5f);
}

// The pull of the gravity mode on an element whose Gravity is g, at pixel (x, y): none, towards the
// centre, or down. Callers add the Newtonian field themselves.
void ModePull(int mode, int x, int y, float g, float &gx, float &gy)
{
    gx = 0.0f;
    gy = 0.0f;
    switch (mode)
    {
    case 1:
        break;
    case 2:
    {
        float d = 0.01f - std::hypot(float(x - CentreX), float(y - CentreY));
        gx = float(x - CentreX) / d * g;
        gy = float(y - CentreY) / d * g;
        break;
    }
    default:
        gy = g;
        break;
    }
}

// The number of steps of a sideways walk of liquid type t (from column j, in steps of r, at most `steps`)
// that meet only more of the same liquid without walls, on both the target row and the clear row: steps
// at which the walk tries no move and does not stop. Four pixels are compared at once where their cells
// hold no wall; the answer is the first step that fails, as a step-by-step scan gives it.
__attribute__((noinline)) int QuietSteps(const int *finRow, const unsigned char *finWalls, const int *clearRow,
                                         const unsigned char *clearWalls, int t, int j, int r, int steps)
{
    int k = 0;
    const __m128i mask = _mm_set1_epi32(PMAPMASK), type = _mm_set1_epi32(t);
    while (k + 4 <= steps)
    {
        // The four pixels j, j + r, j + 2r, j + 3r, lowest column first.
        const int low = r > 0 ? j : j - 3;
        const unsigned c0 = unsigned(low) / CELL, c1 = unsigned(low + 3) / CELL;
        if (finWalls[c0] | finWalls[c1] | clearWalls[c0] | clearWalls[c1])
            break;
        const __m128i fin = _mm_loadu_si128(reinterpret_cast<const __m128i *>(finRow + low));
        const __m128i clear = _mm_loadu_si128(reinterpret_cast<const __m128i *>(clearRow + low));
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(fin, mask), type),
                                           _mm_cmpeq_epi32(_mm_and_si128(clear, mask), type));
        const int quiet = _mm_movemask_ps(_mm_castsi128_ps(same));
        if (quiet != 0xF)
        {
            // The first pixel in walk order that is not quiet: the lowest clear bit going right, the highest
            // going left.
            const unsigned failing = unsigned(~quiet) & 0xFu;
            return k + (r > 0 ? __builtin_ctz(failing) : 3 - (31 - __builtin_clz(failing)));
        }
        k += 4;
        j += 4 * r;
    }
    for (; k < steps; k++, j += r)
    {
        const unsigned c = unsigned(j) / CELL;
        if (TYP(finRow[j]) != t || finWalls[c] || TYP(clearRow[j]) != t || clearWalls[c])
            break;
    }
    return k;
}
}

void Simulation::ApplyForces(int i, ParticleTurn &turn)
{
    Particle &part = parts[i];
    const int t = turn.t;
    const Element &el = elements[t];
    // The record's fields and the velocity in locals: every store to the particle or a grid could alias
    // them for all the compiler knows, and would have them loaded again.
    const int props = el.Properties;
    const float airLoss = el.AirLoss, airDrag = el.AirDrag, loss = el.Loss, advection = el.Advection;
    const float diffusion = el.Diffusion;
    const int x = turn.x, y = turn.y, cx = int(unsigned(x) / CELL), cy = int(unsigned(y) / CELL);
    const bool held = (props & TYPE_SOLID) && part.tmp2 < 1000;
    float vx = part.vx, vy = part.vy;
    float &airX = velocityX[cy][cx], &airY = velocityY[cy][cx];

    float ax = airX, ay = airY;
    if (!held)
    {
        ax = ax * airLoss + airDrag * vx;
        ay = ay * airLoss + airDrag * vy;
        airX = ax;
        airY = ay;
    }

    float gx, gy;
    ModePull(gravityMode, x, y, el.Gravity, gx, gy);
    const int c = cy * CELL_COLUMNS + cx;
    if (t == PT_ANAR)
    {
        gx -= gravityX[c];
        gy -= gravityY[c];
    }
    else if (!IsCreature(t) && !held)
    {
        gx += gravityX[c];
        gy += gravityY[c];
    }
    turn.gravX = gx;
    turn.gravY = gy;

    if (t != PT_SPNG || !(part.flags & FLAG_MOVABLE))
    {
        vx *= loss;
        vy *= loss;
    }
    if (!held)
    {
        const float f = (props & TYPE_GAS) ? 1.0f : 0.5f;
        vx += advection * f * ax + gx;
        vy += advection * f * ay + gy;
    }

    if (diffusion != 0.0f)
    {
        part.temp = ClampTemp(part.temp);
        const float spread = std::sqrt(part.temp * 0.5f + 0.01f);
        vx += (2.0f * rng.Uniform01() - 1.0f) * spread * 0.0707107f * diffusion;
        vy += (2.0f * rng.Uniform01() - 1.0f) * spread * 0.0707107f * diffusion;
    }
    part.vx = vx;
    part.vy = vy;
}

// One try of the move of a particle that is not an energy particle: MoveParticle without the work it
// cannot need. A move within the particle's own pixel always succeeds; a particle never enters a pixel of
// its own kind that the move table closes to it (unless it is WOOD, which a fast mover splinters), when no
// wall is in the way; and a second try at a pixel where a try already failed fails again unless the
// occupant changed. A failed try of such a mover changes nothing else and draws no random numbers.
__attribute__((always_inline)) inline int Simulation::TryMove(int i, int x, int y, int t, bool ownKindBlocks,
                                                              FailedTry &failed, float fx, float fy)
{
    Particle &part = parts[i];
    if (!part.type)
        return 0; // removed by an earlier try
    const int nx = Round(fx), ny = Round(fy);
    if (nx == x && ny == y)
    {
        part.x = fx;
        part.y = fy;
        return 1;
    }
    const bool inner = nx >= 4 && nx < XRES - 4 && ny >= 4 && ny < YRES - 4;
    if (inner)
    {
        const int occupant = pmap[ny][nx];
        if (occupant && ownKindBlocks && parts[ID(occupant)].type == t &&
            !wallMap[unsigned(ny) / CELL][unsigned(nx) / CELL])
            return 0;
        if (nx == failed.x && ny == failed.y && occupant == failed.word)
            return 0;
    }
    const int result = MoveParticle(i, x, y, fx, fy);
    if (!result && inner)
    {
        failed.x = nx;
        failed.y = ny;
        failed.word = pmap[ny][nx];
    }
    return result;
}

// The move of a slow liquid or powder particle whose eight neighbours were all of its own kind when its
// turn began: while every try of the general move would end at its own pixel or fail at a neighbour of
// its own kind that its move table closes to it, it does just what the general move does, in the same
// order, without its setup. False, having changed nothing, where any try could do more: the general move
// runs instead.
bool Simulation::RestingMotion(int i, ParticleTurn &turn)
{
    Particle &part = parts[i];
    const int t = turn.t;
    const int x = turn.x, y = turn.y;
    const float vx = part.vx, vy = part.vy;
    // Both below the step length (false for a NaN): the target is the position plus the velocity.
    if (!(std::fabs(vx) < StepLength && std::fabs(vy) < StepLength))
        return false;
    if (can_move[t][t] || t == PT_WOOD)
        return false;
    const Element &el = elements[t];
    if (waterEqualisation && el.Falldown == 2)
        return false;
    const float clearXf = part.x, clearYf = part.y;
    const float finXf = clearXf + vx, finYf = clearYf + vy;
    const int finX = Round(finXf), finY = Round(finYf);
    // A try that meets a neighbour of its own kind, closed to it and without a wall, fails at once.
    auto closed = [&](int nx, int ny) {
        if (!(nx >= 4 && nx < XRES - 4 && ny >= 4 && ny < YRES - 4))
            return false;
        const int occupant = pmap[ny][nx];
        return occupant && parts[ID(occupant)].type == t && !wallMap[unsigned(ny) / CELL][unsigned(nx) / CELL];
    };
    const bool inOwnPixel = finX == x && finY == y;
    if (!inOwnPixel && !(closed(finX, finY) && (finX == x || closed(finX, Round(clearYf))) &&
                         (finY == y || closed(Round(clearXf), finY))))
        return false;

    const bool stagnant = part.flags & FLAG_STAGNANT;
    part.flags &= ~FLAG_STAGNANT;
    if (inOwnPixel)
    {
        part.x = finXf;
        part.y = finYf;
        return true;
    }
    const int r = rng.Between(0, 1) * 2 - 1;
    if (el.Falldown == 1)
    {
        // No walk: it stays where it is, stagnant, and collides.
        part.flags |= FLAG_STAGNANT;
        part.vx *= el.Collision;
        part.vy *= el.Collision;
        return true;
    }
    // A liquid falling straight inside its own body: when the whole sideways walk meets only more of the
    // same liquid without walls, it tries nothing and ends stagnant, as the walk would have it.
    if (el.Falldown == 2 && t != PT_GEL && InField(finX, finY) && !gravity->workerRunning && gravityMode == 0 &&
        vy > std::fabs(vx))
    {
        const int reach = stagnant ? 10 : 30;
        const int steps = r > 0 ? std::min(x + reach, XRES) - (x + 1) : (x - 1) - (std::max(x - reach, 0) - 1);
        if (steps <= 0 ||
            QuietSteps(pmap[finY], wallMap[finY / CELL], pmap[y], wallMap[y / CELL], t, x + r, r, steps) >= steps)
        {
            part.flags |= FLAG_STAGNANT;
            part.vx *= el.Collision;
            part.vy *= el.Collision;
            return true;
        }
    }
    SpreadAndSettle(i, turn, {finXf, finYf, clearXf, clearYf, finX, finY, x, y, r, false, stagnant, FailedTry()});
    return true;
}

void Simulation::UpdateMotion(int i, ParticleTurn &turn)
{
    Particle &part = parts[i];
    if (part.vx == 0.0f && part.vy == 0.0f)
        return;
    if (turn.otherNeighbours == 0 && restingMotion[turn.t] && RestingMotion(i, turn))
        return;
    const int t = turn.t;
    const Element &el = elements[t];
    const int x = turn.x, y = turn.y;
    const bool loop = edgeMode == 2;

    // The larger of the two speeds, a NaN counting as missing (as fmax has it), without a library call.
    const float avx = std::fabs(part.vx), avy = std::fabs(part.vy);
    float mv = avx != avx ? avy : (avy != avy ? avx : (avx > avy ? avx : avy));
    if (!std::isfinite(mv))
    {
        // A velocity that is no number (a script can write one) cannot be traced: the particle stops.
        part.vx = 0.0f;
        part.vy = 0.0f;
        return;
    }

    // The target (where the particle tries to go) and the clear position (the last free place on the way).
    float finXf, finYf, clearXf, clearYf;
    int finX, finY, clearX, clearY;
    if (mv < StepLength)
    {
        clearX = x;
        clearY = y;
        clearXf = part.x;
        clearYf = part.y;
        finXf = clearXf + part.vx;
        finYf = clearYf + part.vy;
        finX = Round(finXf);
        finY = Round(finYf);
    }
    else
    {
        if (mv > MaxSpeed)
        {
            part.vx *= MaxSpeed / mv;
            part.vy *= MaxSpeed / mv;
            mv = MaxSpeed;
        }
        const float dx = part.vx * StepLength / mv;
        const float dy = part.vy * StepLength / mv;
        finXf = part.x;
        finYf = part.y;
        const int startCell = wallMap[y / CELL][x / CELL];
        const bool closedEholeStart = startCell == WL_EHOLE && !elecMap[y / CELL][x / CELL];
        while (true)
        {
            const float remaining = mv;
            mv -= StepLength;
            finXf += dx;
            finYf += dy;
            if (loop)
            {
                finXf = WrapCoordinate(finXf, float(XRES - 8));
                finYf = WrapCoordinate(finYf, float(YRES - 8));
            }
            finX = Round(finXf);
            finY = Round(finYf);
            if (remaining <= StepLength)
            {
                finXf = part.x + part.vx;
                finYf = part.y + part.vy;
                if (loop)
                {
                    finXf = WrapCoordinate(finXf, float(XRES - 8));
                    finYf = WrapCoordinate(finYf, float(YRES - 8));
                }
                finX = Round(finXf);
                finY = Round(finYf);
                clearXf = finXf - dx;
                clearYf = finYf - dy;
                clearX = Round(clearXf);
                clearY = Round(clearYf);
                break;
            }
            const int eval = EvaluateMove(t, finX, finY, nullptr, i);
            bool stop = eval == 0;
            if (!stop)
            {
                // EvaluateMove answers 0 off the field, so the pixel is in the field here.
                const int occupant = pmap[finY][finX];
                const int wall = wallMap[finY / CELL][finX / CELL];
                const bool closedEhole = wall == WL_EHOLE && !elecMap[finY / CELL][finX / CELL];
                stop = (eval == 1 && can_move[t][TYP(occupant)] == 3) || (t == PT_PHOT && occupant) ||
                       wall == WL_ABSRB || closedEholeStart != closedEhole;
                if (!stop && wall == WL_DTECT && elecMap[finY / CELL][finX / CELL] < 8)
                    SparkWallCells(finX / CELL, finY / CELL);
            }
            if (stop)
            {
                clearXf = finXf - dx;
                clearYf = finYf - dy;
                clearX = Round(clearXf);
                clearY = Round(clearYf);
                break;
            }
        }
    }

    const unsigned formerFlags = part.flags;
    const bool stagnant = formerFlags & FLAG_STAGNANT;
    part.flags &= ~FLAG_STAGNANT;

    if (IsCreature(t))
    {
        part.x += part.vx;
        part.y += part.vy;
        int nx = Round(part.x), ny = Round(part.y);
        if (loop)
        {
            const bool xOk = nx >= CELL && nx < XRES - CELL;
            const bool yOk = ny >= CELL && ny < YRES - CELL;
            if (!xOk || !yOk)
            {
                const int oldNx = nx, oldNy = ny;
                if (!xOk)
                {
                    part.x = WrapCoordinate(part.x, float(XRES - 8));
                    nx = Round(part.x);
                }
                if (!yOk)
                {
                    part.y = WrapCoordinate(part.y, float(YRES - 8));
                    ny = Round(part.y);
                }
                Stickman *record = nullptr;
                if (t == PT_STKM)
                    record = &player;
                else if (t == PT_STKM2)
                    record = &player2;
                else if (part.tmp >= 0 && part.tmp < MAX_FIGHTERS)
                    record = &fighters[part.tmp];
                if (record)
                    for (int k = 0; k < 8; k++)
                    {
                        record->legs[2 * k] += float(nx - oldNx);
                        record->legs[2 * k + 1] += float(ny - oldNy);
                        record->legMotion[k] *= 0.95f;
                    }
                part.vx *= 0.95f;
                part.vy *= 0.95f;
            }
        }
        if (nx == x && ny == y)
            return;
        if (pmap[y][x] && ID(pmap[y][x]) == i)
            pmap[y][x] = 0;
        else if (photons[y][x] && ID(photons[y][x]) == i)
            photons[y][x] = 0;
        if (nx < CELL || nx >= XRES - CELL || ny < CELL || ny >= YRES - CELL)
        {
            KillPart(i);
            return;
        }
        if (el.Properties & TYPE_ENERGY)
            photons[ny][nx] = PMAP(i, t);
        else
            pmap[ny][nx] = PMAP(i, t);
        return;
    }

    if (el.Properties & TYPE_ENERGY)
    {
        if (t == PT_PHOT && (formerFlags & FLAG_SKIPMOVE))
        {
            part.flags &= ~(FLAG_STAGNANT | FLAG_SKIPMOVE);
            return;
        }
        if (t == PT_PHOT && EvaluateMove(PT_PHOT, finX, finY, nullptr, i))
        {
            const bool targetGlass = IsGlass(pmap[finY][finX]);
            const bool ownGlass = IsGlass(pmap[y][x]);
            if (targetGlass != ownGlass)
            {
                float nrx, nry;
                if (!SurfaceNormalInterpolated(PT_PHOT | int(0x80000000u), part.x, part.y, part.vx, part.vy, nrx, nry,
                                               i))
                {
                    KillPart(i);
                    return;
                }
                const int r = WavelengthBin(part.ctype);
                if (r == -1 || !(part.ctype & 0x3FFFFFFF))
                {
                    KillPart(i);
                    return;
                }
                nrx = -nrx;
                nry = -nry;
                const double n = 1.9 - (r - 30) * 0.0023333333;
                double nn = n * n;
                if (targetGlass)
                    nn = 1.0 / nn;
                const float ct1 = part.vx * nrx + part.vy * nry;
                const double bend = nn * nn * (double(ct1) * double(ct1) - 1.0);
                if (bend < -1.0)
                {
                    // Total internal reflection: mirrored, and no move this frame.
                    part.vx -= 2.0f * ct1 * nrx;
                    part.vy -= 2.0f * ct1 * nry;
                    finXf = part.x;
                    finYf = part.y;
                    finX = x;
                    finY = y;
                }
                else
                {
                    const double ct2 = std::sqrt(bend + 1.0) - nn * double(ct1);
                    part.vx = float(nn * double(part.vx) + ct2 * double(nrx));
                    part.vy = float(nn * double(part.vy) + ct2 * double(nry));
                }
            }
        }
        if (stagnant)
        {
            if (!MoveParticle(i, x, y, finXf, finYf) && parts[i].type)
                KillPart(i);
            return;
        }
        if (MoveParticle(i, x, y, finXf, finYf) || !part.type)
            return;
        part.flags |= FLAG_STAGNANT;
        if (t == PT_NEUT && rng.Chance(1, 10))
        {
            KillPart(i);
            return;
        }
        const int r = InField(finX, finY) ? pmap[finY][finX] : 0;
        const int rt = TYP(r);
        if ((rt == PT_PIPE || rt == PT_PPIP) && !TYP(parts[ID(r)].ctype))
        {
            Particle &pipe = parts[ID(r)];
            pipe.ctype = part.type;
            pipe.temp = part.temp;
            pipe.tmp2 = part.life;
            pipe.pavg[0] = float(part.tmp);
            pipe.pavg[1] = float(part.ctype);
            KillPart(i);
            return;
        }
        if (rt)
            part.ctype &= int(elements[rt].PhotonReflectWavelengths);
        float nrx, nry;
        if (!SurfaceNormalInterpolated(t, part.x, part.y, part.vx, part.vy, nrx, nry, i))
        {
            if (t != PT_NEUT)
                KillPart(i);
            return;
        }
        if (rt == PT_CRMC)
        {
            // A ceramic surface is rough: the normal is turned by a small random angle.
            float a = float(rng.Between(-50, 50)) * 0.01f;
            a = a * a * a;
            const float rx = std::cos(a), ry = std::sin(a);
            const float anrx = rx * nrx + ry * nry;
            const float anry = rx * nry - ry * nrx;
            nrx = anrx;
            nry = anry;
        }
        const float dp = nrx * part.vx + nry * part.vy;
        part.vx -= 2.0f * dp * nrx;
        part.vy -= 2.0f * dp * nry;
        if (t == PT_PHOT && !(part.ctype & 0x3FFFFFFF))
            KillPart(i);
        return;
    }

    // MoveParticle without the work it cannot need (TryMove).
    const bool ownKindBlocks = !can_move[t][t] && t != PT_WOOD;
    FailedTry failed;
    auto tryMove = [&](float fx, float fy) __attribute__((always_inline)) {
        return TryMove(i, x, y, t, ownKindBlocks, failed, fx, fy);
    };

    const bool held = (el.Properties & TYPE_SOLID) && part.tmp2 < 1000;
    if (el.Falldown == 0 || held)
    {
        if (tryMove(finXf, finYf) || !part.type)
            return;
        // Bounce: reverse the component that hit.
        const int bx = finX > x + 2 ? x + 2 : (finX < x - 2 ? x - 2 : finX);
        const int by = finY > y + 2 ? y + 2 : (finY < y - 2 ? y - 2 : finY);
        if (tryMove(0.25f + float(2 * x - bx), 0.25f + float(by)))
            part.vx *= el.Collision;
        else if (part.type && tryMove(0.25f + float(bx), 0.25f + float(2 * y - by)))
            part.vy *= el.Collision;
        else
        {
            part.vx *= el.Collision;
            part.vy *= el.Collision;
        }
        return;
    }

    // Liquids and powders.
    if (waterEqualisation && el.Falldown == 2 && rng.Chance(1, 200) && pmap[y][x])
    {
        if (!LevelLiquid(x, y, i, y, int(part.flags & 4)))
            return;
    }
    if (tryMove(finXf, finYf) || !part.type)
        return;
    auto collide = [&]() {
        part.vx *= el.Collision;
        part.vy *= el.Collision;
    };
    if (finX != x && tryMove(finXf, clearYf))
    {
        collide();
        return;
    }
    if (part.type && finY != y && tryMove(clearXf, finYf))
    {
        collide();
        return;
    }
    if (!part.type)
        return;

    int r = rng.Between(0, 1) * 2 - 1;
    const bool moved = clearX != x || clearY != y;
    const int s = turn.emptyNeighbours, nt = turn.otherNeighbours;
    if ((moved || s || nt) && (std::fabs(part.vx) > 0.01f || std::fabs(part.vy) > 0.01f))
    {
        // Diagonal tries, to either side of the velocity.
        float dx = part.vx - part.vy * float(r);
        float dy = part.vy + part.vx * float(r);
        const float m = std::fabs(dy) > std::fabs(dx) ? std::fabs(dy) : std::fabs(dx);
        dx /= m;
        dy /= m;
        if (tryMove(clearXf + dx, clearYf + dy))
        {
            collide();
            return;
        }
        const float swap = dx;
        dx = dy * float(r);
        dy = -swap * float(r);
        if (part.type && tryMove(clearXf + dx, clearYf + dy))
        {
            collide();
            return;
        }
        if (!part.type)
            return;
    }

    SpreadAndSettle(i, turn, {finXf, finYf, clearXf, clearYf, finX, finY, clearX, clearY, r, moved, stagnant, failed});
}

// The end of a liquid's or powder's move, after the direct and diagonal tries: the sideways walk of a
// liquid, the move to the clear position, the stagnant mark and the collision.
void Simulation::SpreadAndSettle(int i, ParticleTurn &turn, const MotionState &state)
{
    Particle &part = parts[i];
    const int t = turn.t;
    const Element &el = elements[t];
    const int x = turn.x, y = turn.y;
    const float finYf = state.finYf, clearXf = state.clearXf, clearYf = state.clearYf;
    const int finX = state.finX, finY = state.finY, clearX = state.clearX, clearY = state.clearY, r = state.r;
    const bool moved = state.moved, stagnant = state.stagnant;
    const int nt = turn.otherNeighbours;
    const bool ownKindBlocks = !can_move[t][t] && t != PT_WOOD;
    FailedTry failed = state.failed;
    auto tryMove = [&](float fx, float fy) __attribute__((always_inline)) {
        return TryMove(i, x, y, t, ownKindBlocks, failed, fx, fy);
    };

    auto collide = [&]() {
        part.vx *= el.Collision;
        part.vy *= el.Collision;
    };

    // What counts as more of the same liquid: a pixel of its own type without a wall.
    auto same = [&](int px, int py) { return TYP(pmap[py][px]) == t && !wallMap[py / CELL][px / CELL]; };
    // Whether a spreading walk stops at a pixel it could not enter.
    auto blocks = [&](int px, int py) {
        const int w = wallMap[py / CELL][px / CELL];
        return TYP(pmap[py][px]) != t || (w && w != WL_STRM);
    };

    int result = 0; // of the spreading rule that ran: 1 moved, -1 removed, 0 nothing
    bool spread = false;
    // The clear position lies within two pixels of an inner pixel, hence in the field; the target may not.
    const bool targetInField = InField(finX, finY) && InField(clearX, clearY);
    if (el.Falldown > 1 && targetInField && !gravity->workerRunning && gravityMode == 0 &&
        part.vy > std::fabs(part.vx))
    {
        spread = true;
        int reach = (!stagnant || nt) ? 30 : 10;
        if (t == PT_GEL)
            // Whatever tmp a script wrote: a reach of 0 or less walks nowhere, one beyond the width is the width.
            reach = std::clamp(TruncateToInt(float(part.tmp) * 0.2f + 5.0f), 0, XRES);
        // The walk runs along two fixed rows, from clearX + r in steps of r, within the reach and the field.
        const int *finRow = pmap[finY], *clearRow = pmap[clearY];
        const unsigned char *finWalls = wallMap[finY / CELL], *clearWalls = wallMap[clearY / CELL];
        const int steps =
            r > 0 ? std::min(clearX + reach, XRES) - (clearX + 1) : (clearX - 1) - (std::max(clearX - reach, 0) - 1);
        const bool twoRows = finY != clearY;
        int j = clearX + r;
        for (int k = 0; k < steps; k++, j += r)
        {
            // Over the liquid's own body nothing happens: go straight to the next step where something can.
            const int skip = QuietSteps(finRow, finWalls, clearRow, clearWalls, t, j, r, steps - k);
            k += skip;
            j += skip * r;
            if (k >= steps)
                break;
            const unsigned c = unsigned(j) / CELL;
            int onClearRow = clearRow[j];
            if (TYP(finRow[j]) != t || finWalls[c])
            {
                if ((result = tryMove(float(j), finYf)))
                    break;
                onClearRow = clearRow[j]; // a failed try may still have changed what is there
            }
            if (twoRows && (TYP(onClearRow) != t || clearWalls[c]))
            {
                if ((result = tryMove(float(j), clearYf)))
                    break;
                onClearRow = clearRow[j];
            }
            const int w = clearWalls[c];
            if (!part.type || TYP(onClearRow) != t || (w && w != WL_STRM))
                break;
        }
        if (result == 1 && part.type)
        {
            const int nx = Round(part.x), ny = Round(part.y);
            const int dir = part.vy > 0.0f ? 1 : -1;
            for (int row = ny + dir; row >= 0 && row < YRES && row >= ny - reach && row < ny + reach; row += dir)
            {
                if (!same(nx, row) && MoveParticle(i, nx, ny, float(nx), float(row)))
                    break;
                if (!part.type || blocks(nx, row))
                    break;
            }
        }
    }
    else if (el.Falldown > 1 && targetInField &&
             std::fabs(turn.gravX * part.vx + turn.gravY * part.vy) >
                 std::fabs(turn.gravY * part.vx - turn.gravX * part.vy))
    {
        spread = true;
        const int reach = (!stagnant || nt) ? 30 : 10;
        // The gravity direction at a pixel, scaled so that its larger component is 1; false where it vanishes.
        auto gravityDirection = [&](int px, int py, float &gx, float &gy) {
            ModePull(gravityMode, px, py, el.Gravity, gx, gy);
            const int c = (py / CELL) * CELL_COLUMNS + px / CELL;
            gx += gravityX[c];
            gy += gravityY[c];
            const float m = std::fabs(gy) > std::fabs(gx) ? std::fabs(gy) : std::fabs(gx);
            if (m < 0.0001f)
                return false;
            gx /= m;
            gy /= m;
            return true;
        };
        float nxf = clearXf, nyf = clearYf;
        int nx = clearX, ny = clearY;
        float gx, gy, prevGx = 0.0f, prevGy = 0.0f;
        for (int j = 0; j < reach; j++)
        {
            if (!gravityDirection(nx, ny, gx, gy))
                break;
            if (j)
            {
                nxf += float(r) * (gy * 2.0f - prevGy);
                nyf += -float(r) * (gx * 2.0f - prevGx);
            }
            else
            {
                nxf += float(r) * gy;
                nyf += -float(r) * gx;
            }
            prevGx = gx;
            prevGy = gy;
            nx = Round(nxf);
            ny = Round(nyf);
            if (!InField(nx, ny))
                break;
            if (!same(nx, ny))
            {
                result = tryMove(nxf, nyf);
                if (result)
                {
                    if (part.type)
                    {
                        nx = Round(part.x);
                        ny = Round(part.y);
                    }
                    break;
                }
                if (!part.type || blocks(nx, ny))
                    break;
            }
        }
        if (result == 1 && part.type)
        {
            const int fromX = nx, fromY = ny;
            for (int j = 0; j < reach; j++)
            {
                if (!gravityDirection(nx, ny, gx, gy))
                    break;
                nxf += gx;
                nyf += gy;
                nx = Round(nxf);
                ny = Round(nyf);
                if (!InField(nx, ny))
                    break;
                if (!same(nx, ny))
                {
                    if (MoveParticle(i, fromX, fromY, nxf, nyf) || !part.type || blocks(nx, ny))
                        break;
                }
            }
        }
    }

    if (!part.type)
        return;
    if (!spread || (result != 1 && result != -1))
    {
        if (!moved || !tryMove(clearXf, clearYf))
        {
            if (part.type)
                part.flags |= FLAG_STAGNANT;
        }
    }
    if (part.type)
        collide();
}
