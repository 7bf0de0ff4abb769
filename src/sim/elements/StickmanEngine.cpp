// The engine that moves every walking figure (the two players and the fighters): one particle is the
// head, the legs are four points with inertia kept in the figure's Stickman record. The constants are
// single precision on purpose: the figures' gait depends on them bit for bit.
#include <algorithm>
#include <cmath>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_STKM.h"

namespace
{
// Leg point layout in Stickman::legs (x, y, previous x, previous y each) and Stickman::accelerations.
constexpr int Knee1 = 0, Foot1 = 4, Knee2 = 8, Foot2 = 12;
constexpr int AccKnee1 = 0, AccFoot1 = 2, AccKnee2 = 4, AccFoot2 = 6;

constexpr int Left = 1, Right = 2, Up = 4, Down = 8;

// The single-precision square of the frame time 0.9; not 0.81.
constexpr float StepSquared = 0.80999994f;

constexpr int FarOutside = -1000000;

// A coordinate truncated toward zero. Leg points follow the head's velocity, which a script can make
// arbitrarily large or NaN: such values come out far outside the field instead of overflowing.
int Trunc(float v)
{
    return (v > -1e6f && v < 1e6f) ? int(v) : FarOutside;
}

// v + 0.5 in double precision, truncated toward zero; out-of-range values as in Trunc.
int Round(float v)
{
    double r = double(v) + 0.5;
    return (r > -1e6 && r < 1e6) ? int(r) : FarOutside;
}

// Whether a point (tested as floats, so NaN fails) lies on the field.
bool OnField(float x, float y)
{
    return x >= 0.0f && x < float(XRES) && y >= 0.0f && y < float(YRES);
}

double Square(float v)
{
    return double(v) * double(v);
}

// A foot stands on something when the figure's type could not move into the pixel under it.
bool Grounded(Simulation *sim, int t, int i, const float *foot)
{
    return OnField(foot[0], foot[1]) && sim->EvaluateMove(t, int(foot[0]), int(foot[1]), nullptr, i) == 0;
}

// Every particle the engine makes is made this way; the new index, or -1. A figure that carries nothing
// (element 0, as a figure made by a script does until it picks something up) makes nothing.
int MakePart(Simulation *sim, int x, int y, int type)
{
    if (type <= 0)
        return -1;
    int np = sim->CreatePart(-1, x, y, type, -1);
    return (np >= 0 && np < MAX_PARTICLES) ? np : -1;
}

// Rocket exhaust: a plasma particle thrown away from the figure.
void Exhaust(Simulation *sim, float fx, float fy, int yOffset, float vx, float vy, int extraLife)
{
    int np = MakePart(sim, Trunc(fx), Trunc(fy) + yOffset, PT_PLSM);
    if (np < 0)
        return;
    Particle &q = sim->parts[np];
    q.vx = vx;
    q.vy = vy;
    q.life += extraLife;
}

// A cell of the air grid, or null when (cx, cy) is outside it.
float *PressureCell(Simulation *sim, int cx, int cy)
{
    if (cx < 0 || cy < 0 || cx >= CELL_COLUMNS || cy >= CELL_ROWS)
        return nullptr;
    return &sim->pressure[cy][cx];
}

void AddPressure(Simulation *sim, int cx, int cy, float amount)
{
    if (float *p = PressureCell(sim, cx, cy))
        *p += amount;
}

// The wall of the cell holding pixel (x, y), 0 outside the grid. Cells are pixel coordinates divided by
// 4 truncated toward zero, so the pixels -3..-1 belong to cell 0.
int WallOfPixel(const Simulation *sim, int x, int y)
{
    int cx = x / CELL, cy = y / CELL;
    if (cx < 0 || cy < 0 || cx >= CELL_COLUMNS || cy >= CELL_ROWS)
        return -1;
    return sim->wallMap[cy][cx];
}

void SparkWallsAt(Simulation *sim, int x, int y)
{
    int cx = x / CELL, cy = y / CELL;
    if (cx >= 0 && cy >= 0 && cx < CELL_COLUMNS && cy < CELL_ROWS)
        sim->SparkWallCells(cx, cy);
}

// One leg's length constraint (knee to foot 5 pixels): moves the foot, returns the knee's new position.
void ConstrainLeg(float *legs, int knee, int foot, float &kneeX, float &kneeY)
{
    float dx = legs[foot] - legs[knee], dy = legs[foot + 1] - legs[knee + 1];
    float s = float(25.0 / (Square(dx) + Square(dy) + 25.0) - 0.5);
    legs[foot] += (legs[foot] - legs[knee]) * s;
    legs[foot + 1] += (legs[foot + 1] - legs[knee + 1]) * s;
    kneeX = legs[knee] + (legs[knee] - legs[foot]) * s;
    kneeY = legs[knee + 1] + (legs[knee + 1] - legs[foot + 1]) * s;
}

// The pull of a knee towards the head (6 pixels).
float HeadPull(float kneeX, float kneeY, float hx, float hy)
{
    return float(36.0 / (Square(kneeX - hx) + Square(kneeY - hy) + 36.0) - 0.5);
}

// A foot that ended up inside something goes back where it was; if it is still stuck there, its motion is
// reversed by exchanging its current and previous positions.
void UnstickFoot(Simulation *sim, int t, int i, float *foot, bool swap)
{
    if (!OnField(foot[0], foot[1]) || sim->EvaluateMove(t, int(foot[0]), int(foot[1]), nullptr, i) != 0)
        return;
    if (swap)
    {
        std::swap(foot[0], foot[2]);
        std::swap(foot[1], foot[3]);
    }
    else
    {
        foot[0] = foot[2];
        foot[1] = foot[3];
    }
}
}

void Element_STKM::SetElement(Simulation *sim, Stickman *playerp, int t)
{
    if (t < 0 || t >= PT_NUM)
        return;
    const Element &el = sim->elements[t];
    bool carriable = el.Falldown != 0 || (el.Properties & (TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)) || t == PT_LOLZ ||
                     t == PT_LOVE;
    if (carriable && !(playerp->rocketBoots && t == PT_PLSM))
    {
        playerp->element = t;
        playerp->fan = 0;
    }
    if (t == PT_LIGH || t == PT_TESC)
    {
        playerp->element = PT_LIGH;
        playerp->fan = 0;
    }
}

void Element_STKM::TouchParticle(Simulation *sim, Stickman *playerp, int i, int x, int y)
{
    if (unsigned(x) >= unsigned(XRES) || unsigned(y) >= unsigned(YRES))
        return;
    Particle *parts = sim->parts;
    Particle &p = parts[i];
    const int r = sim->pmap[y][x];
    if (!p.type || !r)
        return;
    const int t = TYP(r);
    Particle &q = parts[ID(r)];
    const Element &el = sim->elements[t];

    bool heatCheck = false;
    if (t == PT_SPRK)
    {
        if (playerp->element != PT_LIGH)
            p.life -= sim->rng.Between(32, 52);
        heatCheck = el.HeatConduct != 0;
    }
    else if (el.HeatConduct != 0)
        heatCheck = !(t == PT_HSWC && q.life != 10);
    if (heatCheck)
    {
        bool hurt = (q.temp >= 323.0f && playerp->element != PT_LIGH) || q.temp <= 243.0f;
        if (hurt && !(playerp->rocketBoots && t == PT_PLSM))
        {
            p.life -= 2;
            playerp->accelerations[AccFoot1 + 1] -= 1.0f;
        }
    }

    if (el.Properties & PROP_DEADLY)
        p.life -= t == PT_ACID ? 5 : 1;
    if (el.Properties & PROP_RADIOACTIVE)
        p.life -= 1;

    if (t == PT_PRTI && p.type)
    {
        // The portal's channel from its temperature; a NaN temperature counts as channel 0.
        double c = (double(q.temp) - 73.15) * 0.01 + 1.0;
        int channel = c >= 1000.0 ? 1000 : c >= 0.0 ? int(c) : 0;
        q.tmp = channel;
        Particle *stored = nullptr;
        for (Particle &slot : sim->Internals().portalParticles[channel][1])
            if (!slot.type)
            {
                stored = &slot;
                break;
            }
        if (!stored)
            return;
        *stored = p;
        sim->KillPart(i);
        // The figure travels inside the portal: it must not respawn meanwhile, and a fighter still counts.
        playerp->spawned = 1;
        if (stored->type == PT_FIGH && sim->Internals().fighterCount < 255)
            sim->Internals().fighterCount++;
    }

    if ((t == PT_BHOL || t == PT_NBHL) && p.type)
    {
        if (!sim->legacyHeat)
            q.temp = ClampFloat(q.temp + 0.5f * p.temp, MIN_TEMP, MAX_TEMP);
        sim->KillPart(i);
    }

    if ((t == PT_VOID || (t == PT_PVOD && q.life == 10)) && p.type)
    {
        // A void with a ctype lets that element through, or only that element when tmp's bit 0 is set.
        int c = q.ctype;
        bool passes = c != 0 && (c == p.type) == bool(q.tmp & 1);
        if (!passes)
            sim->KillPart(i);
    }
}

namespace
{
// What the stages of one figure's turn share.
struct Turn
{
    Stickman *playerp;
    Simulation *sim;
    int i, x, y;
    Particle &p;
    RandomGenerator &rng;
    int t;
    float *legs;
    float *acc;
    unsigned command;
    // Gravity as the figure feels it.
    float gvx = 0.0f, gvy = 1.0f;
    // The direction of rocket thrust and its strength on the feet and on the head.
    float dx = 0.0f, dy = 1.0f, feetFactor = 0.0f, headFactor = 0.0f;
};

// A written ctype selects the carried element.
void TakeWrittenElement(Turn &turn)
{
    const Particle &p = turn.p;
    if (!turn.playerp->fan && p.ctype && unsigned(p.ctype) < unsigned(PT_NUM) && turn.sim->elements[p.ctype].Enabled)
        Element_STKM::SetElement(turn.sim, turn.playerp, p.ctype);
}

// Cold hurts; otherwise the figure warms itself up to body temperature.
void FeelTemperature(Particle &p)
{
    if (p.temp < 243.0f)
        p.life -= 1;
    else if (p.temp < 309.6f)
        p.temp += 1.0f;
}

// Out of health, or crushed by pressure (unless it holds a fan), the figure bursts into what it carried,
// round the border of the 5 x 5 square about its head. True when it did.
bool Burst(Turn &turn)
{
    Simulation *sim = turn.sim;
    const int x = turn.x, y = turn.y;
    if (turn.p.life > 0 && !(sim->pressure[y / CELL][x / CELL] >= 4.5f && !turn.playerp->fan))
        return false;
    const int e = turn.playerp->element;
    for (int j = 0; j < 4; j++)
    {
        MakePart(sim, x - 2 + j, y - 2, e);
        MakePart(sim, x - 1 + j, y + 2, e);
        MakePart(sim, x - 2, y - 1 + j, e);
        MakePart(sim, x + 2, y - 2 + j, e);
    }
    sim->KillPart(turn.i);
    return true;
}

// Gravity as the figure feels it: the field's mode plus the Newtonian field of its cell.
void FeelGravity(Turn &turn)
{
    const Simulation *sim = turn.sim;
    const Particle &p = turn.p;
    float gvx = 0.0f, gvy = 1.0f;
    if (sim->gravityMode == 1)
        gvy = 0.0f;
    else if (sim->gravityMode == 2)
    {
        float h = std::hypot(p.x - float(XRES / 2), p.y - float(YRES / 2));
        gvx = (p.x - float(XRES / 2)) / (0.01f - h);
        gvy = (p.y - float(YRES / 2)) / (0.01f - h);
    }
    int gx = Trunc(p.x) / CELL, gy = Trunc(p.y) / CELL;
    if (gx >= 0 && gy >= 0 && gx < CELL_COLUMNS && gy < CELL_ROWS)
    {
        gvx += sim->gravityX[gy * CELL_COLUMNS + gx];
        gvy += sim->gravityY[gy * CELL_COLUMNS + gx];
    }
    turn.gvx = gvx;
    turn.gvy = gvy;
}

// The direction of rocket thrust: against gravity, or without gravity against the motion.
void AimThrust(Turn &turn)
{
    const float gvx = turn.gvx, gvy = turn.gvy;
    const Particle &p = turn.p;
    if (std::max(std::fabs(gvx), std::fabs(gvy)) >= 0.001f)
    {
        float len = std::sqrt(gvx * gvx + gvy * gvy);
        turn.dx = gvx / len;
        turn.dy = gvy / len;
        turn.feetFactor = 0.45f;
        turn.headFactor = 0.3f;
        return;
    }
    turn.feetFactor = 0.15f;
    turn.headFactor = 0.35f;
    if (std::max(std::fabs(p.vx), std::fabs(p.vy)) >= 0.001f)
    {
        float len = std::sqrt(p.vx * p.vx + p.vy * p.vy);
        turn.dx = -p.vx / len;
        turn.dy = -p.vy / len;
    }
    else
    {
        turn.dx = 0.0f;
        turn.dy = 1.0f;
    }
}

// Verlet step of the four leg points; the feet also fall. The accelerations are used up.
void StepLegs(Turn &turn)
{
    float *legs = turn.legs, *acc = turn.acc;
    for (int k = 0; k < 4; k++)
    {
        float *point = legs + 4 * k;
        float ax = acc[2 * k], ay = acc[2 * k + 1];
        if (k == 1 || k == 3)
        {
            ax += turn.gvx;
            ay += turn.gvy;
        }
        float cx = point[0], cy = point[1];
        point[0] = 2.0f * cx - point[2] + ax * StepSquared;
        point[1] = 2.0f * cy - point[3] + ay * StepSquared;
        point[2] = cx;
        point[3] = cy;
    }
    for (int k = 0; k < 8; k++)
        acc[k] = 0.0f;
}

// Walking: the foot further from a point beside the feet (to the figure's left) steps; a foot in the air
// with rocket boots flies the figure sideways instead.
void Walk(Turn &turn)
{
    Simulation *sim = turn.sim;
    Particle &p = turn.p;
    float *legs = turn.legs, *acc = turn.acc;
    const float gvx = turn.gvx, gvy = turn.gvy, dx = turn.dx, dy = turn.dy;
    const unsigned command = turn.command;
    float mx = (legs[Foot1] + legs[Foot2]) / 2.0f - gvy;
    float my = (legs[Foot1 + 1] + legs[Foot2 + 1]) / 2.0f + gvx;
    float d1 = float(Square(mx - legs[Foot1]) + Square(my - legs[Foot1 + 1]));
    float d2 = float(Square(mx - legs[Foot2]) + Square(my - legs[Foot2 + 1]));

    if (command & Left)
    {
        int foot = d1 > d2 ? Foot1 : Foot2;
        int footAcc = d1 > d2 ? AccFoot1 : AccFoot2;
        if (Grounded(sim, turn.t, turn.i, legs + foot))
        {
            acc[footAcc] = -3.0f * gvy - 3.0f * gvx;
            acc[footAcc + 1] = 3.0f * (gvx - gvy);
            acc[AccKnee1] = -gvy;
            acc[AccKnee1 + 1] = gvx;
        }
        else if (turn.playerp->rocketBoots)
        {
            p.vx -= 0.35f * dy;
            p.vy += 0.35f * dx;
            for (int f : {AccFoot1, AccFoot2})
            {
                acc[f] -= 0.15f * dy;
                acc[f + 1] += 0.15f * dx;
            }
            Exhaust(sim, legs[Foot1], legs[Foot1 + 1], 0, p.vx + 25.0f * dy, p.vy - 25.0f * dx, 30);
            if (!(command & Right))
                Exhaust(sim, legs[Foot2], legs[Foot2 + 1], 0, p.vx + 25.0f * dy, p.vy - 25.0f * dx, 30);
        }
    }
    if (command & Right)
    {
        int foot = d2 > d1 ? Foot1 : Foot2;
        int footAcc = d2 > d1 ? AccFoot1 : AccFoot2;
        if (Grounded(sim, turn.t, turn.i, legs + foot))
        {
            acc[footAcc] = 3.0f * (gvy - gvx);
            acc[footAcc + 1] = -3.0f * gvx - 3.0f * gvy;
            acc[AccKnee1] = gvy;
            acc[AccKnee1 + 1] = -gvx;
        }
        else if (turn.playerp->rocketBoots)
        {
            p.vx += 0.35f * dy;
            p.vy -= 0.35f * dx;
            for (int f : {AccFoot1, AccFoot2})
            {
                acc[f] += 0.15f * dy;
                acc[f + 1] -= 0.15f * dx;
            }
            if (!(command & Left))
                Exhaust(sim, legs[Foot1], legs[Foot1 + 1], 0, p.vx - 25.0f * dy, p.vy + 25.0f * dx, 30);
            Exhaust(sim, legs[Foot2], legs[Foot2 + 1], 0, p.vx - 25.0f * dy, p.vy + 25.0f * dx, 30);
        }
    }
}

// Jumping, or with rocket boots hovering and flying.
void JumpOrFly(Turn &turn)
{
    Simulation *sim = turn.sim;
    Particle &p = turn.p;
    float *legs = turn.legs, *acc = turn.acc;
    const unsigned command = turn.command;
    if (turn.playerp->rocketBoots)
    {
        if ((command & (Left | Right)) == (Left | Right))
        {
            p.vx *= 0.5f;
            p.vy *= 0.5f;
            acc[AccFoot1] = acc[AccFoot1 + 1] = 0.0f;
            acc[AccFoot2] = acc[AccFoot2 + 1] = 0.0f;
        }
        if (command & Up)
        {
            const float dx = turn.dx, dy = turn.dy;
            p.vx -= turn.headFactor * dx;
            p.vy -= turn.headFactor * dy;
            for (int f : {AccFoot1, AccFoot2})
            {
                acc[f] -= turn.feetFactor * dx;
                acc[f + 1] -= turn.feetFactor * dy;
            }
            for (int foot : {Foot1, Foot2})
                Exhaust(sim, legs[foot], legs[foot + 1], 1, p.vx + 30.0f * dx, p.vy + 30.0f * dy, 10);
        }
    }
    else if ((command & Up) &&
             (Grounded(sim, turn.t, turn.i, legs + Foot1) || Grounded(sim, turn.t, turn.i, legs + Foot2)))
    {
        p.vx -= 4.0f * turn.gvx;
        p.vy -= 4.0f * turn.gvy;
        for (int f : {AccFoot1, AccFoot2})
        {
            acc[f] -= turn.gvx;
            acc[f + 1] -= turn.gvy;
        }
    }
}

// Feet on detector walls spark them.
void SparkDetectorWalls(Turn &turn)
{
    Simulation *sim = turn.sim;
    const float *legs = turn.legs;
    if (WallOfPixel(sim, Round(legs[Foot1]), Round(legs[Foot1 + 1])) == WL_DTECT)
        SparkWallsAt(sim, Trunc(legs[Foot1]), Trunc(legs[Foot1 + 1]));
    if (WallOfPixel(sim, Round(legs[Foot2]), Round(legs[Foot2 + 1])) == WL_DTECT)
        SparkWallsAt(sim, Round(legs[Foot2]), Round(legs[Foot2 + 1]));
}

// What the head touches: pick-ups, food, radiation, power walls, portals. True when the head is gone.
bool TouchAroundHead(Turn &turn)
{
    Simulation *sim = turn.sim;
    Stickman *playerp = turn.playerp;
    Particle &p = turn.p;
    for (int rx = -2; rx <= 2; rx++)
        for (int ry = -2; ry <= 1; ry++)
        {
            const int nx = turn.x + rx, ny = turn.y + ry;
            if ((rx == 0 && ry == 0) || nx < 0 || nx >= XRES || ny < 1 || ny >= YRES)
                continue;
            int r = sim->pmap[ny][nx];
            if (!r)
                r = sim->photons[ny][nx];
            const int wall = sim->wallMap[ny / CELL][nx / CELL];
            if (!r && !wall)
                continue;
            const int rt = TYP(r);
            if (!(playerp->rocketBoots && rt == PT_PLSM))
            {
                Element_STKM::SetElement(sim, playerp, rt);
                if (rt == PT_PLNT && p.life < 100)
                {
                    p.life = p.life < 96 ? p.life + 5 : 100;
                    sim->KillPart(ID(r));
                }
                if (rt == PT_NEUT || rt == PT_GAMMA)
                {
                    if (p.life > 100)
                        p.life = int(float(p.life) * 0.9f);
                    else
                        p.life -= (102 - p.life) / 2;
                    sim->KillPart(ID(r));
                }
            }
            if (wall == WL_FAN)
                playerp->fan = 1;
            else if (wall == WL_EHOLE)
                playerp->rocketBoots = 0;
            else if (wall == WL_GRVTY)
                playerp->rocketBoots = 1;
            if (rt == PT_PRTI)
                Element_STKM::TouchParticle(sim, playerp, turn.i, nx, ny);
            if (!p.type)
                return true;
        }
    return false;
}

// A fan blows: pressure into the 9 x 9 pixels beside the shot's point, each added to the four cells
// round it (those inside the grid).
void BlowFan(Simulation *sim, int sx, int sy, int side)
{
    for (int j = -4; j <= 4; j++)
        for (int k = sy - 4; k <= sy + 4; k++)
        {
            const int c = sx + side + j;
            const int cx = c / CELL, cy = k / CELL;
            AddPressure(sim, cx, cy, 0.03f);
            if (k < YRES - 4)
                AddPressure(sim, cx, cy + 1, 0.03f);
            if (c < XRES - 4)
                AddPressure(sim, cx + 1, cy, 0.03f);
            if (k < YRES - 4 && c < XRES - 4)
                AddPressure(sim, cx + 1, cy + 1, 0.03f);
        }
}

// The shot particle np of the carried element e sets off: a photon sideways (or not at all), lightning
// along gravity, anything else thrown towards where the figure faces. The head's new horizontal
// velocity, vh unless a heavy shot recoils.
float LaunchShot(Turn &turn, int np, int e, unsigned facing, float vh)
{
    Simulation *sim = turn.sim;
    RandomGenerator &rng = turn.rng;
    const float gvx = turn.gvx, gvy = turn.gvy;
    Particle &q = sim->parts[np];
    if (e == PT_PHOT)
    {
        int n = rng.Between(-1, 1);
        int s = 3 * std::abs(n);
        if (s == 0)
            sim->KillPart(np);
        else
        {
            q.vy = 0.0f;
            if (facing & (Left | Right))
                q.vx = float(s * (((facing & Right) ? 1 : 0) - ((facing & Left) ? 1 : 0)));
            else
                q.vx = float(s);
        }
    }
    else if (e == PT_LIGH)
    {
        double angle;
        if (gvx == 0.0f && gvy == 0.0f)
            angle = rng.Between(0, 359);
        else
            angle = std::atan2(double(gvx), double(gvy)) * 57.29577951308232;
        if (facing & Left)
            angle += 180.0;
        if (angle > 360.0)
            angle -= 360.0;
        if (angle < 0.0)
            angle += 360.0;
        // NaN gravity (a script's field) gives no direction: 0.
        q.tmp = angle >= 0.0 && angle <= 720.0 ? int(angle) : 0;
        int n = rng.Between(0, 8);
        q.life = n + 14;
        q.tmp2 = 1;
        q.temp = float(double(n + 14) * 100.0 * 0.4);
    }
    else
    {
        const unsigned sides = facing & (Left | Right);
        const float v = sides == Right ? 5.0f : sides == Left ? -5.0f : 0.0f;
        q.vx += v * gvy;
        q.vy -= v * gvx;
        // Recoil of a heavy shot.
        vh = turn.p.vx - float(sim->elements[e].Weight) * 0.001f * q.vx;
    }
    return vh;
}

// Shooting, while the command holds Down. Shots leave beside the head on the side the figure last
// faced, or above it when it never turned. The head's new horizontal velocity.
float Shoot(Turn &turn)
{
    Simulation *sim = turn.sim;
    Stickman *playerp = turn.playerp;
    const unsigned facing = playerp->lastCommand;
    const int side = ((facing & Right) ? 3 : 0) - ((facing & Left) ? 3 : 0);
    int sx = turn.x + side;
    int sy = facing == 0 ? turn.y - 3 : turn.y;
    const float vh = turn.p.vx;
    if (!(turn.command & Down))
        return vh;

    sy -= 2 * turn.rng.Between(0, 1) + 1;
    const int r = Simulation::InField(sx, sy) ? sim->pmap[sy][sx] : 0;
    if (r && (sim->elements[TYP(r)].Properties & TYPE_SOLID))
    {
        // Shooting into a solid sparks it (a conductor is sparked in place).
        sim->CreatePart(-1, sx, sy, PT_SPRK, -1);
        playerp->frames = 0;
    }
    else if (playerp->fan)
        BlowFan(sim, sx, sy, side);
    else if (playerp->element == PT_LIGH && playerp->frames <= 29)
    {
        // Lightning needs 30 updates to charge.
    }
    else
    {
        const int e = playerp->element;
        const int np = MakePart(sim, sx, sy, e);
        if (np >= 0)
        {
            playerp->frames = 0;
            return LaunchShot(turn, np, e, facing, vh);
        }
    }
    return vh;
}

// Keep the legs' lengths: knee to foot 5 pixels, knee to head 6; the head follows the knees, its
// horizontal velocity starting from vh.
void KeepLegLengths(Turn &turn, float vh)
{
    Particle &p = turn.p;
    float *legs = turn.legs;
    const float hx = p.x, hy = p.y;
    float k1x, k1y, k2x, k2y;
    ConstrainLeg(legs, Knee1, Foot1, k1x, k1y);
    ConstrainLeg(legs, Knee2, Foot2, k2x, k2y);
    const float u1 = HeadPull(k1x, k1y, hx, hy);
    const float u2 = HeadPull(k2x, k2y, hx, hy);
    legs[Knee1] = k1x + (k1x - hx) * u1;
    legs[Knee1 + 1] = k1y + (k1y - hy) * u1;
    legs[Knee2] = k2x + (k2x - hx) * u2;
    legs[Knee2 + 1] = k2y + (k2y - hy) * u2;
    p.vx = vh + (hx - k1x) * u1 + (hx - k2x) * u2;
    p.vy += (hy - k1y) * u1 + (hy - k2y) * u2;
}

// Feet that ended up inside something go back, or reverse.
void UnstickFeet(Turn &turn)
{
    UnstickFoot(turn.sim, turn.t, turn.i, turn.legs + Foot1, false);
    UnstickFoot(turn.sim, turn.t, turn.i, turn.legs + Foot2, false);
    UnstickFoot(turn.sim, turn.t, turn.i, turn.legs + Foot1, true);
    UnstickFoot(turn.sim, turn.t, turn.i, turn.legs + Foot2, true);
}

// Feet and knees that come too close are pushed apart across the direction of gravity.
void SpreadLegs(Turn &turn)
{
    const float gvx = turn.gvx, gvy = turn.gvy;
    if (gvx == 0.0f && gvy == 0.0f)
        return;
    const float *legs = turn.legs;
    float *acc = turn.acc;
    const float h = std::hypot(-gvy, gvx);
    const float px = 0.2f * gvy / h, py = -0.2f * gvx / h;
    if (Square(legs[Foot1] - legs[Foot2]) + Square(legs[Foot1 + 1] - legs[Foot2 + 1]) < 16.0)
    {
        acc[AccFoot1] += px;
        acc[AccFoot1 + 1] += py;
        acc[AccFoot2] -= px;
        acc[AccFoot2 + 1] -= py;
    }
    if (Square(legs[Knee1] - legs[Knee2]) + Square(legs[Knee1 + 1] - legs[Knee2 + 1]) < 16.0)
    {
        acc[AccKnee1] += px;
        acc[AccKnee1 + 1] += py;
        acc[AccKnee2] -= px;
        acc[AccKnee2 + 1] -= py;
    }
}

// What the feet stand in.
void TouchUnderFeet(Turn &turn)
{
    Simulation *sim = turn.sim;
    const float *legs = turn.legs;
    Element_STKM::TouchParticle(sim, turn.playerp, turn.i, Round(legs[Foot1]), Round(legs[Foot1 + 1]));
    Element_STKM::TouchParticle(sim, turn.playerp, turn.i, Round(legs[Foot2]), Round(legs[Foot2 + 1]));
    Element_STKM::TouchParticle(sim, turn.playerp, turn.i, Round(legs[Foot1]), Trunc(legs[Foot1 + 1]));
    Element_STKM::TouchParticle(sim, turn.playerp, turn.i, Round(legs[Foot2]), Trunc(legs[Foot2 + 1]));
}
}

int Element_STKM::RunStickman(Stickman *playerp, Simulation *sim, int i, int x, int y)
{
    Particle &p = sim->parts[i];
    Turn turn{playerp, sim, i, x, y, p, sim->rng, p.type, playerp->legs, playerp->accelerations,
              playerp->command};
    TakeWrittenElement(turn);
    playerp->frames++;
    FeelTemperature(p);
    if (Burst(turn))
        return 1;
    FeelGravity(turn);
    AimThrust(turn);
    p.vx -= 0.9f * turn.gvx;
    p.vy -= 0.9f * turn.gvy;
    StepLegs(turn);
    Walk(turn);
    JumpOrFly(turn);
    SparkDetectorWalls(turn);
    if (TouchAroundHead(turn))
        return 1;
    KeepLegLengths(turn, Shoot(turn));
    UnstickFeet(turn);
    SpreadLegs(turn);
    TouchUnderFeet(turn);
    if (!p.type)
        return 1;
    p.ctype = playerp->element;
    return 0;
}
