/*
 * Grows a lightning bolt segment by segment. Create sets life, heat and direction. Update strikes
 * the neighbours within two cells and then acts on tmp2, the stage: a head (positive, except 3)
 * draws one or two segments, while other cells only run out their time. DrawSegment walks the line
 * and CreateSegmentCell fills its cells, making the last one a weaker head that carries the bolt
 * on. Growth ends when a head's life is down to 1 or something blocks the line.
 */
#include "sim/elements/Element_LIGH.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/NeighbourScan.h"

Element_LIGH::Element_LIGH()
{
    Identifier = "DEFAULT_PT_LIGH";
    Name = "LIGH";
    Colour = 0xFFFFC0;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;

    Description = "Lightning. Change the brush size to set the size of the lightning.";
    HudShowsTmp2 = true;

    Properties = TYPE_SOLID;
    Element::Update = &Element_LIGH::Update;
    Element::Graphics = &Element_LIGH::Graphics;
    Element::Create = &Element_LIGH::Create;
}

Element MakeElement_LIGH()
{
    return Element_LIGH();
}

namespace
{
constexpr float MaxTemp = 99999.0f;

// A value truncated toward zero, saturating at +-limit; NaN gives 0. For what a script may have made wild.
int Saturate(double v, double limit = 2147483647.0)
{
    // NaN has to be caught first: it fails both limit tests and would reach the cast, which is
    // undefined for values an int cannot hold.
    if (!(v == v))
        return 0;
    if (v >= limit)
        return int(limit);
    if (v <= -limit)
        return -int(limit);
    return int(v);
}

float Clamped(double v)
{
    return ClampFloat(float(v), 0.0f, MaxTemp);
}

// The end of a segment of length len in direction `degrees` from (x, y). The length is bounded well past
// the field's diagonal: a longer segment leaves the field and ends there all the same.
void SegmentEnd(int x, int y, int len, int degrees, int &x2, int &y2)
{
    const double rad = double(degrees) * (M_PI / 180.0);
    x2 = x + Saturate(double(len) * std::cos(rad), 1e6);
    y2 = y + Saturate(-(double(len) * std::sin(rad)), 1e6);
}
}

int Element_LIGH::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int, Particle *parts,
                         int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // With life 30 and temp 4500, the defaults from Create, life / 40 is 0 and power is 2925. At
    // the cap of life 55 and temp 8250 it is 10725.
    const int power = Saturate(double(float(self.life / 40 + 1) * self.temp) * 0.65);
    float &airPressure = sim->pressure[y / CELL][x / CELL];

    if (sim->ambientHeatEnabled)
    {
        float &heat = sim->ambientHeat[y / CELL][x / CELL];
        heat += float(power / 50);
        // Limited to the temperature range, as everywhere else (a bolt cannot make the air colder than 0 K).
        heat = ClampFloat(heat, 0.0f, MaxTemp);
    }

    ScanNeighbours(pmap, x, y, 2, [&](int r, int dx, int dy) {
        const int nx = x + dx, ny = y + dy;
        const int n = ID(r), t = TYP(r);
        const Element &el = sim->elements[t];
        Particle &other = parts[n];

        bool heatOnly = false;
        if (emptyNeighbours || el.Explosive)
        {
            if (t == PT_SPNG && other.life != 0)
                heatOnly = true;
            else if (el.Flammable)
            {
                const float cellPressure = sim->pressure[ny / CELL][nx / CELL];
                // Pressure feeds the odds: Flammable 7 at pressure 2 gives 27 in 1000. A neighbour
                // that catches fire gets a life of at least 180, which also keeps the spark step
                // below from acting on it.
                if (rng.Chance(Saturate(double(10.0f * cellPressure + float(el.Flammable))), 1000))
                {
                    sim->ChangePartType(n, nx, ny, PT_FIRE);
                    other.temp = Clamped(float(el.Flammable / 2) + sim->elements[PT_FIRE].Temperature);
                    other.life = rng.Between(180, 259);
                    other.ctype = 0;
                    other.tmp = 0;
                    if (el.Explosive)
                        airPressure += 0.25f;
                }
            }
        }

        if (!heatOnly)
        {
            bool spark = true;
            switch (t)
            {
            case PT_COAL:
            case PT_BCOL:
                if (other.life > 100)
                {
                    other.life = 99;
                    spark = false;
                }
                break;
            case PT_LIGH:
            case PT_TESC:
                // Leaves the neighbour untouched, so the cells of a bolt neither heat one another
                // nor raise the pressure through each other.
                return false;
            case PT_STKM:
            case PT_STKM2:
            {
                // A figure that carries lightning itself is not hurt by it.
                const Stickman &figure = t == PT_STKM ? sim->player : sim->player2;
                if (figure.element != PT_LIGH)
                    other.life = int(std::clamp<int64_t>(int64_t(other.life) - power / 100, INT32_MIN, INT32_MAX));
                break;
            }
            case PT_HEAC:
                other.temp = Clamped(other.temp + float(power / 10));
                if (other.temp > sim->elements[PT_HEAC].HighTemperature)
                {
                    sim->ChangePartType(n, nx, ny, PT_LAVA);
                    other.ctype = PT_HEAC;
                }
                break;
            case PT_PLUT:
            case PT_DEUT:
                other.temp = Clamped(other.temp + float(power));
                airPressure += float(power / 35);
                if (rng.Chance(1, 3))
                {
                    sim->ChangePartType(n, nx, ny, PT_NEUT);
                    other.life = rng.Between(480, 959);
                    other.vx = float(rng.Between(-5, 5));
                    other.vy = float(rng.Between(-5, 5));
                }
                break;
            case PT_FIRE:
            case PT_CLNE:
            case PT_DMND:
            case PT_THDR:
                other.temp = Clamped(other.temp + float(power / 10));
                return false;
            default:
                break;
            }
            if (spark && (el.Properties & PROP_CONDUCTS) && other.life == 0)
                sim->CreatePart(n, nx, ny, PT_SPRK);
        }

        // Integer division: a power of 2925 adds 7 per neighbour, and one under 400 adds nothing.
        // The heating below amounts to power / 1.3, here 2250.
        airPressure += float(power / 400);
        if (el.HeatConduct)
            other.temp = Clamped(double(other.temp) + double(power) * 0.7692307692307692);
        return false;
    });

    // A plain segment cell starts at 0, becomes -1 in its first update and is killed in its
    // second, having struck its neighbours both times. Stage 3 adds one update before that. Other
    // positive stages go on to the drawing below.
    switch (self.tmp2)
    {
    case 3:
        self.tmp2 = 0;
        return 1;
    case 0:
        self.tmp2 = -1;
        return 1;
    default:
        if (self.tmp2 < 0)
        {
            sim->KillPart(i);
            return 1;
        }
        break;
    }

    if (self.life > 1)
    {
        // The heading drifts by up to 30 degrees per segment. The sum is taken in 64 bits because
        // tmp may hold any int.
        const int a = int((int64_t(self.tmp) + rng.Between(-30, 30)) % 360);
        const int along = rng.Between(0, self.life);
        const int len = Saturate(double(along) + double(self.life) * 1.5, 1e6);
        const int temp = Saturate(self.temp);
        int x2, y2;
        SegmentEnd(x, y, len, a, x2, y2);
        DrawSegment(sim, x, y, x2, y2, PT_LIGH, temp, self.life, a, self.tmp2);
        if (self.tmp2 == 2)
        {
            const int b = (a + rng.Between(-100, 100)) % 360;
            SegmentEnd(x, y, len, b, x2, y2);
            DrawSegment(sim, x, y, x2, y2, PT_LIGH, temp, self.life, b, self.tmp2);
        }
    }
    // Set last, because the segments above are given the old stage. The next update then removes
    // this head.
    self.tmp2 = -1;
    return 1;
}

// Steps along the longer axis and shifts sideways whenever the accumulated error reaches half a
// cell: from (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Going
// backwards, slope and error are negative, hence the two mirrored tests.
void Element_LIGH::DrawSegment(Simulation *sim, int x1, int y1, int x2, int y2, int type, int temp, int life, int tmp,
                               int stage)
{
    const bool alongY = std::abs(y2 - y1) > std::abs(x2 - x1);
    const int m1 = alongY ? y1 : x1, m2 = alongY ? y2 : x2;
    const int s1 = alongY ? x1 : y1, s2 = alongY ? x2 : y2;
    const int mStep = m1 <= m2 ? 1 : -1;
    const int sStep = s1 < s2 ? 1 : -1;
    const float slope = m1 == m2 ? 0.0f : float(std::abs(s2 - s1)) / float(m2 - m1);
    float e = 0.0f;
    int s = s1;
    for (int m = m1;; m += mStep)
    {
        const int cx = alongY ? s : m, cy = alongY ? m : s;
        if (CreateSegmentCell(sim, cx, cy, type, temp, life, tmp, stage, m == m2))
            return;
        if (m == m2)
            return;
        e += slope;
        if (mStep > 0 && e >= 0.5f)
        {
            e -= 1.0f;
            s += sStep;
        }
        else if (mStep < 0 && e <= -0.5f)
        {
            e += 1.0f;
            s += sStep;
        }
    }
}

// Returns true when the bolt must stop at this cell. An occupied cell alone does not stop it,
// which matters from the start, since the first cell of a segment is the one where the head itself
// stands.
bool Element_LIGH::CreateSegmentCell(Simulation *sim, int x, int y, int type, int temp, int life, int tmp, int stage,
                                     bool isLast)
{
    const int p = sim->CreatePart(-1, x, y, type, -1);
    if (p >= 0)
    {
        Particle &cell = sim->parts[p];
        cell.tmp = tmp;
        cell.temp = float(temp);
        if (isLast)
        {
            RandomGenerator &rng = sim->rng;
            const int64_t forkOdds = int64_t(stage) * stage / 10 + 60;
            // Stage 4 gives a forkOdds of 61, so 138 of the 200 possible rolls, 62 to 199, make
            // the new head a fork with two segments.
            cell.tmp2 = rng.Between(0, 199) > forkOdds ? 2 : 1;
            // About two thirds of the life is passed on: 30 becomes 20 or 19, and 20 becomes 13 or
            // 12, so a bolt dies out by itself.
            cell.life = Saturate(double(life) * 2.0 / 3.0 - double(rng.Between(0, 1)));
        }
        else
        {
            cell.tmp2 = 0;
            cell.life = life;
        }
        return false;
    }
    // Has to come before the pmap read, which needs coordinates inside the field.
    if (!Simulation::InField(x, y))
        return true;
    const int r = sim->pmap[y][x];
    const int t = TYP(r);
    if (t == PT_BHOL || t == PT_NBHL)
        return true;
    const Particle &occupant = sim->parts[ID(r)];
    if (t == PT_VOID || (t == PT_PVOD && occupant.life >= 10))
        return occupant.ctype == 0 || (occupant.ctype == type) != bool(occupant.tmp & 1);
    return false;
}

int Element_LIGH::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *colR, int *colG,
                           int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    *colR = *fireR = 235;
    *colG = *fireG = 245;
    *colB = *fireB = 255;
    *fireA = 120;
    *pixelMode |= PMODE_GLOW | FIRE_ADD;
    return 1;
}

void Element_LIGH::Create(Simulation *sim, int i, int x, int y, int, int v)
{
    Particle &part = sim->parts[i];
    RandomGenerator &rng = sim->rng;
    part.life = v >= 0 ? std::min(v, 55) : 30;
    part.temp = float(part.life * 150);
    float gx = 0.0f, gy = 0.0f;
    sim->GravityAt(x, y, 1.0f, 1.0f, gx, gy);
    float g2 = gx * gx + gy * gy;
    // Gravity weaker than 0.04 gets a push in a random direction that makes up the difference, so
    // a bolt without gravity still has a heading.
    if (g2 < 0.0016f)
    {
        float b = float(rng.Between(0, 6283)) * 0.001f;
        float m = 0.04f - std::sqrt(g2);
        gx += m * std::cos(b);
        gy += m * std::sin(b);
    }
    double angle = double(std::atan2(-gy, gx)) * 57.29577951308232;
    // The angle of a finite vector is within +-180 degrees; one that is no number counts as 0.
    int degrees = std::isfinite(angle) ? int(angle) : 0;
    // Adds a full turn and a spread of 20 degrees either way, which also keeps the result from
    // going negative: downward gravity gives -90 and so 250 to 290, where 270 points straight
    // down.
    part.tmp = (degrees + rng.Between(340, 380)) % 360;
    part.tmp2 = 4;
}
