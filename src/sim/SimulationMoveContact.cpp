// Carrying particles from pixel to pixel and everything that happens at the moment of contact: trading
// places, holes and voids, photons in filters, glass and glow, portals; with the small services of the same
// family (photon emitters, gravity at a point, wall-aware pressure deposits, byte packing).
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"

namespace
{
// Reciprocal square root: the integer estimate refined by one Newton step. Cheap, and close enough for a
// pull whose strength is a user setting.
float FastInverseSqrt(float v)
{
    float r = std::bit_cast<float>(std::uint32_t(0x5f3759df) - (std::bit_cast<std::uint32_t>(v) >> 1));
    return -0.5f * r * (v * r * r - 3.0f);
}

// Truncation toward zero that stays defined for any float: values beyond the int range saturate and a
// value that is no number gives 0. Used where a particle field feeds an int.
int SaturatingInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483520.0f) // the largest float below 2^31
        return INT_MAX;
    if (v <= -2147483648.0f)
        return INT_MIN;
    return int(v);
}

bool Holds(int entry, int i)
{
    return entry && ID(entry) == i;
}

bool IsCloner(int t)
{
    return t == PT_CLNE || t == PT_PCLN || t == PT_BCLN || t == PT_PBCN;
}

// Wraps one coordinate of loop edge mode back into the inner area [3.5, 3.5 + span).
float WrapCoordinate(float v, float span)
{
    float w = 3.5f + std::fmod(v - 3.5f, span);
    if (v < 3.5f)
        w += span;
    // 3.5 + span is the same point of the torus as 3.5; float rounding at the seam can land exactly on it.
    if (w >= 3.5f + span)
        w = 3.5f;
    return w;
}
}

int Simulation::PixelCoordinate(float v)
{
    float r = v + 0.5f;
    // Far outside the field (or no number at all): one value that every caller treats as outside.
    if (!(r > -1000000.0f && r < 1000000.0f))
        return -1000000;
    return int(r);
}

// ---------------------------------------------------------------------------------------------------------
// Moving a particle

int Simulation::MoveParticle(int i, int x, int y, float nxf, float nyf)
{
    if (i < 0 || i >= MAX_PARTICLES)
        return 0;
    int nx = PixelCoordinate(nxf), ny = PixelCoordinate(nyf);
    if (edgeMode == 2)
    {
        if (nx < 4 || nx > XRES - 5)
        {
            nxf = WrapCoordinate(nxf, float(XRES - 8));
            nx = PixelCoordinate(nxf);
        }
        if (ny < 4 || ny > YRES - 5)
        {
            nyf = WrapCoordinate(nyf, float(YRES - 8));
            ny = PixelCoordinate(nyf);
        }
    }
    Particle &part = parts[i];
    if (part.type == 0)
        return 0;

    int result = AttemptMove(i, x, y, nx, ny);
    if (!result)
        return 0;

    int t = part.type;
    part.x = nxf;
    part.y = nyf;
    if (nx == x && ny == y)
        return result;

    if (InField(x, y))
    {
        if (Holds(pmap[y][x], i))
            pmap[y][x] = 0;
        if (Holds(photons[y][x], i))
            photons[y][x] = 0;
    }
    if (nx >= 4 && nx <= XRES - 5 && ny >= 4 && ny <= YRES - 5)
    {
        if (t > 0 && t < PT_NUM && (elements[t].Properties & TYPE_ENERGY))
            photons[ny][nx] = PMAP(i, t);
        else if (t)
            pmap[ny][nx] = PMAP(i, t);
        return result;
    }
    KillPart(i);
    return -1;
}

int Simulation::AttemptMove(int i, int x, int y, int nx, int ny)
{
    if ((nx == x && ny == y) || !InField(nx, ny))
        return 1;
    if (i < 0 || i >= MAX_PARTICLES)
        return 0;

    Particle &mover = parts[i];
    int type = mover.type;
    unsigned r = 0;
    int e = EvaluateMove(type, nx, ny, &r, i);
    int rt = TYP(int(r));
    int ri = ID(int(r));
    // The pixel the mover stands on; a mover outside the field stands on nothing.
    int standing = InField(x, y) ? pmap[y][x] : 0;

    if (e == 0)
    {
        if (type == PT_PHOT && ((rt == PT_BMTL && rng.Chance(1, 2)) || TYP(standing) == PT_BMTL))
        {
            // Metal lets light in; once inside, the photon moves through it freely.
            PassThrough(i, x, y, nx, ny, r);
            return 1;
        }
        if (rt == PT_WOOD)
        {
            double vx = mover.vx, vy = mover.vy;
            if (std::sqrt(vx * vx + vy * vy) > 5.0)
                ChangePartType(ri, nx, ny, PT_SAWD);
        }
        if (!(type > 0 && type < PT_NUM && (elements[type].Properties & TYPE_ENERGY)))
            return 0;

        if (!legacyHeat && type == PT_PHOT && r)
        {
            Particle &occupant = parts[ri];
            if (rt == PT_COAL || rt == PT_BCOL)
                occupant.temp = mover.temp;
            if (elements[rt].HeatConduct)
            {
                if ((rt == PT_HSWC && occupant.life != 10) || rt == PT_FILT)
                    return 0;
                float t = ClampTemp((occupant.temp + mover.temp) * 0.5f);
                occupant.temp = t;
                mover.temp = t;
            }
        }
        if ((type == PT_NEUT || type == PT_ELEC) && IsCloner(rt) && parts[ri].ctype == 0)
            parts[ri].ctype = type;
        if (rt == PT_PRTI)
            EnterPortal(i, x, y, nx, ny, ri);
        return 0;
    }

    if (e == 2)
    {
        PassThrough(i, x, y, nx, ny, r);
        return 1;
    }

    // Trading places (code 1, or a code 3 the rules left undecided). The occupant acts first.
    Particle *occupant = r ? &parts[ri] : nullptr;
    switch (rt)
    {
    case PT_VOID:
    case PT_PVOD:
        KillPart(i);
        return 0;
    case PT_BHOL:
    case PT_NBHL:
        if (!legacyHeat)
            occupant->temp = ClampTemp(occupant->temp + mover.temp * 0.5f);
        KillPart(i);
        return 0;
    case PT_WHOL:
    case PT_NWHL:
        if (type == PT_ANAR)
        {
            if (!legacyHeat)
                occupant->temp = ClampTemp(occupant->temp + (mover.temp - MAX_TEMP) * 0.5f);
            KillPart(i);
            return 0;
        }
        break;
    case PT_DEUT:
        if (type == PT_ELEC)
        {
            if (occupant->life < 6000)
                occupant->life++;
            occupant->temp = 0.0f;
            KillPart(i);
            return 0;
        }
        break;
    case PT_VIBR:
    case PT_BVBR:
        if (type > 0 && type < PT_NUM && (elements[type].Properties & TYPE_ENERGY))
        {
            // Saturates: a counter near the int limit (from a save) must not overflow.
            occupant->tmp = occupant->tmp > INT_MAX - 20 ? INT_MAX : occupant->tmp + 20;
            KillPart(i);
            return 0;
        }
        break;
    default:
        break;
    }

    if (type == PT_CNCT && ny > y && InField(x, y + 1) && TYP(pmap[y + 1][x]) == PT_CNCT)
        return 0;
    if (type == PT_GBMB && mover.life > 0)
        return 0;
    if (type == PT_NEUT && rt && (elements[rt].Properties & PROP_NEUTABSORB))
    {
        KillPart(i);
        return 0;
    }
    if (InField(x, y) && wallMap[y / CELL][x / CELL] == WL_EHOLE && !elecMap[y / CELL][x / CELL] &&
        !(wallMap[ny / CELL][nx / CELL] == WL_EHOLE && !elecMap[ny / CELL][nx / CELL]))
        return 0;
    if (!r)
        return 1;

    if (type == PT_NEUT)
    {
        int s = standing;
        // A neutron outside the field has no pixel to hand back: it passes over the occupant.
        if (!InField(x, y) || wallMap[y / CELL][x / CELL] == WL_ENRGY ||
            (s && !(elements[TYP(s)].Properties & PROP_NEUTPENETRATE)))
            return 1;
        // The penetrable material the neutron stands in moves forward with it; what it hits moves back.
        occupant->x = float(x);
        occupant->y = float(y);
        pmap[y][x] = int(r);
        if (s)
        {
            int si = ID(s);
            pmap[ny][nx] = PMAP(si, parts[si].type);
            parts[si].x = float(nx);
            parts[si].y = float(ny);
        }
        else
            pmap[ny][nx] = 0;
        return 1;
    }

    if (Holds(pmap[ny][nx], ri))
        pmap[ny][nx] = 0;
    // The occupant takes the mover's place and keeps its own sub-pixel offset.
    occupant->x += float(x - nx);
    occupant->y += float(y - ny);
    int ox, oy;
    if (PixelOf(*occupant, ox, oy))
        pmap[oy][ox] = PMAP(ri, occupant->type);
    return 1;
}

void Simulation::EnterPortal(int i, int x, int y, int nx, int ny, int portal)
{
    int dx = x - nx, dy = y - ny;
    int k = 0;
    for (int d = 0; d < PORTAL_DIRECTIONS; d++)
    {
        if (FloatSign(float(dx)) == FloatSign(float(Internals().portalOffsetX[d])) &&
            FloatSign(float(dy)) == FloatSign(float(Internals().portalOffsetY[d])))
        {
            k = d;
            break;
        }
    }
    Particle &prti = parts[portal];
    float c = (prti.temp - 73.15f) * 0.01f + 1.0f;
    int channel = c >= float(PORTAL_CHANNELS - 1) ? PORTAL_CHANNELS - 1 : (c > 0.0f ? int(c) : 0);
    prti.tmp = channel;
    Particle *slots = Internals().portalParticles[channel][k];
    for (int s = 0; s < PORTAL_SLOTS; s++)
    {
        if (!slots[s].type)
        {
            slots[s] = parts[i];
            // The slot goes back to the free list at the next map rebuild.
            parts[i].type = 0;
            return;
        }
    }
}

void Simulation::PassThrough(int i, int x, int y, int nx, int ny, unsigned r)
{
    Particle &mover = parts[i];
    int rt = TYP(int(r));
    int ri = ID(int(r));
    switch (mover.type)
    {
    case PT_ELEC:
        if (rt == PT_GLOW && !ChangePartType(i, x, y, PT_PHOT))
            mover.ctype = 0x3FFFFFFF;
        break;
    case PT_PROT:
        if (rt == PT_INVIS)
            ChangePartType(i, x, y, PT_NEUT);
        break;
    case PT_BIZR:
    case PT_BIZRG:
        if (rt == PT_FILT)
            mover.ctype = FilterWavelengths(ri, mover.ctype);
        break;
    case PT_NEUT:
        if ((rt == PT_GLAS || rt == PT_BGLA) && rng.Chance(9, 10))
            EmitPhotonInGlass(i);
        break;
    case PT_PHOT:
        switch (rt)
        {
        case PT_GLOW:
            if (parts[ri].life == 0 && rng.Chance(29, 30))
            {
                parts[ri].life = 120;
                EmitPhoton(i);
            }
            break;
        case PT_BIZR:
        case PT_BIZRG:
        case PT_BIZRS:
            if (!ChangePartType(i, x, y, PT_ELEC))
                mover.ctype = 0;
            break;
        case PT_INVIS:
        {
            float limit = parts[ri].tmp > 0 ? float(parts[ri].tmp) : 4.0f;
            float p = pressure[ny / CELL][nx / CELL];
            if (p >= -limit && p <= limit && !ChangePartType(i, x, y, PT_NEUT))
                mover.ctype = 0;
            break;
        }
        case PT_FILT:
            mover.ctype = FilterWavelengths(ri, mover.ctype);
            break;
        case PT_C5:
            PhotonMeetsC5(i, x, y, ri);
            break;
        case PT_H2:
            if (!(mover.tmp & 1))
            {
                if (!ChangePartType(i, x, y, PT_PROT))
                {
                    mover.ctype = 0;
                    mover.tmp2 = 1;
                }
                CreatePart(ri, x, y, PT_ELEC, -1);
            }
            break;
        case PT_GPMP:
            if (parts[ri].life == 0 && !ChangePartType(i, x, y, PT_GRVT))
                mover.tmp = SaturatingInt(parts[ri].temp - 273.15f);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void Simulation::PhotonMeetsC5(int i, int x, int y, int c5)
{
    Particle &phot = parts[i];
    Particle &store = parts[c5];
    const float scale = 0.003921568859368563f; // 1/255
    if (store.life > 0 && (phot.ctype & store.ctype & ~0x3F))
    {
        // Release: the stored direction is added to the photon's, keeping the photon's speed.
        float fx = float(std::int16_t(store.tmp & 0xFFFF)) * scale;
        float fy = float(store.tmp >> 16) * scale;
        float vx = phot.vx + fx, vy = phot.vy + fy;
        if (vx == 0.0f && vy == 0.0f)
        {
            phot.vx = fy;
            phot.vy = -fx;
        }
        else
        {
            phot.ctype = (phot.ctype & store.ctype) >> 6;
            float m = std::sqrt((phot.vx * phot.vx + phot.vy * phot.vy) / (vx * vx + vy * vy));
            phot.vx = vx * m;
            phot.vy = vy * m;
        }
        store.life = 0;
        store.ctype = 0;
    }
    else if (!store.ctype && (phot.ctype & ~0x3F))
    {
        // Capture: the photon's colour, direction and offset within the pixel are kept, 16 bits each.
        store.life = 1;
        store.ctype = phot.ctype;
        store.tmp = int((unsigned(SaturatingInt(phot.vx * 255.0f)) & 0xFFFFu) |
                        (unsigned(SaturatingInt(phot.vy * 16711680.0f)) & 0xFFFF0000u));
        store.tmp2 = int((unsigned(SaturatingInt((phot.x - float(x)) * 255.0f)) & 0xFFFFu) |
                         (unsigned(SaturatingInt((phot.y - float(y)) * 16711680.0f)) & 0xFFFF0000u));
        KillPart(i);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Photon emitters

int Simulation::TakeEmittedPhotonSlot()
{
    int b = TakeFreeSlot();
    if (b < 0)
        return -1;
    if (b > lastActiveIndex)
        lastActiveIndex = b;
    // A reused slot still holds the fields of whatever lived there before.
    std::memset(&parts[b], 0, sizeof(Particle));
    Internals().pendingPressure[b] = 0.0f;
    parts[b].type = PT_PHOT;
    parts[b].life = 680;
    elementCount[PT_PHOT]++;
    return b;
}

void Simulation::EmitPhoton(int i)
{
    if (Internals().firstFreeIndex == -1 || i < 0 || i >= MAX_PARTICLES)
        return;
    const Particle &src = parts[i];
    float ex, ey;
    if (rng.Between(0, 1) == 1)
    {
        ex = float(double(src.x) - double(src.vy) * 0.3);
        ey = float(double(src.y) + double(src.vx) * 0.3);
    }
    else
    {
        ex = float(double(src.x) + double(src.vy) * 0.3);
        ey = float(double(src.y) - double(src.vx) * 0.3);
    }
    int px = PixelCoordinate(ex), py = PixelCoordinate(ey);
    if (!InField(px, py) || TYP(pmap[py][px]) != PT_GLOW)
        return;
    float temp = parts[ID(pmap[py][px])].temp;
    float vx = src.vx, vy = src.vy;
    int b = TakeEmittedPhotonSlot();
    if (b < 0)
        return;
    Particle &part = parts[b];
    part.x = ex;
    part.y = ey;
    part.vx = vx;
    part.vy = vy;
    part.temp = temp;
    int shift = SaturatingInt((temp - 273.0f) * 0.25f);
    shift = shift < 0 ? 0 : (shift > 25 ? 25 : shift);
    part.ctype = 31 << shift;
    photons[py][px] = PMAP(b, PT_PHOT);
}

void Simulation::EmitPhotonInGlass(int i)
{
    if (Internals().firstFreeIndex == -1 || i < 0 || i >= MAX_PARTICLES)
        return;
    const Particle &neut = parts[i];
    int px, py;
    if (!PixelOf(neut, px, py))
        return;
    int glass = pmap[py][px];
    if (TYP(glass) != PT_GLAS && TYP(glass) != PT_BGLA)
        return;
    if (std::hypot(neut.vx, neut.vy) < 1.44f)
        return;
    int b = TakeEmittedPhotonSlot();
    if (b < 0)
        return;
    Particle &part = parts[b];
    part.ctype = 0xF80;
    part.x = neut.x;
    part.y = neut.y;
    part.temp = parts[ID(glass)].temp;
    photons[py][px] = PMAP(b, PT_PHOT);

    float vx, vy;
    if (rng.Between(0, 1) == 1)
    {
        vx = neut.vx - 2.5f * neut.vy;
        vy = 2.5f * neut.vx + neut.vy;
    }
    else
    {
        vx = neut.vx + 2.5f * neut.vy;
        vy = neut.vy - 2.5f * neut.vx;
    }
    double f = 1.269 / std::hypot(double(vx), double(vy));
    part.vx = float(double(vx) * f);
    part.vy = float(double(vy) * f);
}

// ---------------------------------------------------------------------------------------------------------
// Small services

void Simulation::GravityAt(int x, int y, float g, float gn, float &gx, float &gy)
{
    gx = 0.0f;
    gy = 0.0f;
    int cx = x / CELL, cy = y / CELL;
    // Outside the grid there is no Newtonian field to read; the ordinary pull still applies.
    if (gravityX && gravityY && cx >= 0 && cy >= 0 && cx < CELL_COLUMNS && cy < CELL_ROWS)
    {
        int c = cy * CELL_COLUMNS + cx;
        gx = gravityX[c] * gn;
        gy = gravityY[c] * gn;
    }
    switch (gravityMode)
    {
    case 1:
        break;
    case 2:
        if (x != XRES / 2 || y != YRES / 2)
        {
            // Wide integers: element code may ask about points far outside the field.
            std::int64_t dx = std::int64_t(x) - XRES / 2, dy = std::int64_t(y) - YRES / 2;
            float d2 = float(dx * dx + dy * dy);
            float f = g * FastInverseSqrt(d2);
            gx -= float(dx) * f;
            gy -= float(dy) * f;
        }
        break;
    default:
        gy += g;
        break;
    }
}

void Simulation::AddPressureAt(float value, int i, int cy, int cx)
{
    if (cx < 0 || cy < 0 || cx >= CELL_COLUMNS || cy >= CELL_ROWS)
        return;
    if (wallMap[cy][cx])
    {
        if (i >= 0 && i < MAX_PARTICLES)
        {
            Internals().pendingPressure[i] += value;
            pressureHeld = true;
        }
        return;
    }
    pressure[cy][cx] += value;
}

void Simulation::UnpackBytes4x2(int a, int b, int bytesA[4], int bytesB[4])
{
    for (int k = 0; k < 4; k++)
    {
        bytesA[k] = int((unsigned(a) >> (8 * k)) & 0xFFu);
        bytesB[k] = int((unsigned(b) >> (8 * k)) & 0xFFu);
    }
}

void Simulation::PackBytes4x2(int &a, int &b, const int bytesA[4], const int bytesB[4])
{
    unsigned ua = 0, ub = 0;
    for (int k = 0; k < 4; k++)
    {
        ua |= (unsigned(bytesA[k]) & 0xFFu) << (8 * k);
        ub |= (unsigned(bytesB[k]) & 0xFFu) << (8 * k);
    }
    a = int(ua);
    b = int(ub);
}
