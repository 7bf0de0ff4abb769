/*
 * Drives pistons made of PSTN cells, where life 0 marks a base cell and any other life an arm
 * cell. A sparked base cell walks along its body to the head, adding up the distance from the base
 * cells and counting the arm. Extending pushes the column at the head and fills the cleared cells
 * with new arm; retracting removes arm cells and pulls the column back. A head touching FRME moves
 * the whole frame, limited by its tightest column. All moves keep pmap in step, since later scans
 * in the same update read it.
 */
#include "sim/elements/Element_PSTN.h"
#include <algorithm>
#include <cmath>
#include "sim/Simulation.h"

Element_PSTN::Element_PSTN()
{
    Identifier = "DEFAULT_PT_PSTN";
    Name = "PSTN";
    Colour = 0xAA9999;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    Temperature = 283.15f;
    HeatConduct = 0;
    Description = "Piston, extends and pushes particles.";
    HudShowsTmp2 = true;

    Element::Update = &Element_PSTN::Update;
    Element::Graphics = &Element_PSTN::Graphics;
}

Element MakeElement_PSTN()
{
    return Element_PSTN();
}

namespace
{
// Both the scan and the walks stop outside the field, whichever side they leave it by.
bool Outside(int x, int y)
{
    return !Simulation::InField(x, y);
}

// The cells a base cell adds to the distance moved per spark. A temperature that gives no sensible count
// (no number, or one a script pushed far beyond the heat limits) adds nothing.
int BaseCellStep(float temp)
{
    // The default 283.15 gives floor(1.5) = 1, 293.15 gives 2, and 263.15 gives -1, which shortens
    // the stroke. A NaN fails the range test below.
    const double v = std::floor((double(temp) - 268.15) * 0.1);
    if (!(v >= -1e6 && v <= 1e6))
        return 0;
    return int(v);
}

// Moves particle k `by` cells along (dx, dy) from its pixel, keeping the position map in step.
void Shift(Simulation *sim, int k, int by, int dx, int dy)
{
    Particle &p = sim->parts[k];
    const int ox = int(p.x + 0.5f), oy = int(p.y + 0.5f);
    const int nx = ox + by * dx, ny = oy + by * dy;
    // The old cell is cleared before the new one is written; the other way round, a shift by 0
    // would erase the particle from the map.
    if (!Outside(ox, oy))
        sim->pmap[oy][ox] = 0;
    p.x = float(nx);
    p.y = float(ny);
    if (!Outside(nx, ny))
        sim->pmap[ny][nx] = PMAP(k, p.type);
}

// Takes 60 off each colour channel, stopping at 0, and keeps the top byte: 0xFFAA9999 becomes
// 0xFF6E5D5D.
uint32_t Darkened(uint32_t colour)
{
    const int r = std::max(int((colour >> 16) & 0xFF) - 60, 0);
    const int g = std::max(int((colour >> 8) & 0xFF) - 60, 0);
    const int b = std::max(int(colour & 0xFF) - 60, 0);
    return (colour & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
}

// Lists the cells from (x, y) onwards, a particle index or -1 for a free cell, until `amount` free
// cells are found or something blocks the way. Returns the particle and free counts. With amount
// 2, the cells A, free, B, free give {2, 2}.
Element_PSTN::ScanResult Element_PSTN::ScanPushable(Simulation *sim, int x, int y, int dx, int dy, int maxSize,
                                                    int amount, bool retract, int blockType, ScanList &list)
{
    list.size = 0;
    // 64-bit: a script can set a strength near the int limit.
    const long long limit = (long long)maxSize + amount;
    if (limit <= 0 || Outside(x, y))
        return {0, 0};
    const int startX = x, startY = y;
    int n = 0, free = 0;
    while (true)
    {
        if (sim->WallStopsType(x, y, 0))
            break;
        const int r = sim->pmap[y][x];
        if (blockType && r && TYP(r) == blockType)
            break;
        if (r)
        {
            // At most maxSize particles are taken. When retracting, the frame cell at the start is
            // the one particle let through, so what gets counted is the free space behind it.
            if (n - free >= maxSize || (retract && !(TYP(r) == PT_FRME && x == startX && y == startY)))
                break;
            list.entries[n++] = ID(r);
        }
        else
        {
            list.entries[n++] = -1;
            free++;
        }
        if (free >= amount || n >= ScanList::Capacity || n >= limit)
            break;
        x += dx;
        y += dy;
        if (Outside(x, y))
            break;
    }
    list.size = n;
    return {n - free, free};
}

Element_PSTN::ScanResult Element_PSTN::ScanPushableIfAny(Simulation *sim, int x, int y, int dx, int dy, int maxSize,
                                                         int amount, bool retract, int blockType, ScanList &list)
{
    // Without this, amount 0 would still list one cell, and a free one would make PushColumn
    // report a move of 1.
    if (amount < 1)
    {
        list.size = 0;
        return {0, 0};
    }
    return ScanPushable(sim, x, y, dx, dy, maxSize, amount, retract, blockType, list);
}

// Packs the listed particles towards the far end and returns how many cells became free at the
// near end, which may be fewer than asked.
int Element_PSTN::PushColumn(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, int blockType)
{
    ScanList list;
    ScanPushableIfAny(sim, x, y, dx, dy, maxSize, amount, false, blockType, list);
    if (list.size == 0)
        return 0;
    int moved = 0;
    // Runs from the far end so that each particle moves into space already vacated. For A, B,
    // free, C, free: C moves 1, then B and A move 2 each, and the result is 2.
    for (int j = list.size - 1; j >= 0; j--)
    {
        const int e = list.entries[j];
        if (e < 0)
            moved++;
        else if (moved > 0)
            Shift(sim, e, moved, dx, dy);
        else
        {
            // Nothing free beyond this particle: it stays, and so does the entry before it.
            if (j == 0)
                return 0;
            j--;
            moved = list.entries[j] < 0 ? 1 : 0;
        }
    }
    return moved;
}

// Pulls the unbroken chain of particles starting at (x, y) back by `amount`. Without `sticky` only
// FRME cells follow. The cells behind must already be empty, as they are not checked here.
int Element_PSTN::PullColumn(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, int blockType,
                             bool sticky)
{
    if (maxSize <= 0 || Outside(x, y) || !sim->pmap[y][x])
        return 0;
    int chain[ScanList::Capacity];
    int count = 0;
    int cx = x, cy = y;
    while (true)
    {
        const int r = sim->pmap[cy][cx];
        if (!r)
            break;
        const int t = TYP(r);
        if ((blockType && t == blockType) || !(t == PT_FRME || sticky))
            break;
        chain[count++] = ID(r);
        if (count >= maxSize || count >= ScanList::Capacity)
            break;
        cx += dx;
        cy += dy;
        if (Outside(cx, cy))
            break;
    }
    if (count == 0)
        return 0;
    // Nearest first: with particles at 10 and 11 pulled by 1, moving 11 first would write cell 10,
    // and moving the other would then clear that entry.
    for (int k = 0; k < count; k++)
        Shift(sim, chain[k], -amount, dx, dy);
    return amount;
}

// Kills whatever stands in the n cells behind (x, y) without checking its type, so n must not
// exceed the arm's length.
void Element_PSTN::RemoveArm(Simulation *sim, int x, int y, int dx, int dy, int n)
{
    for (int k = 1; k <= n; k++)
    {
        const int ax = x - k * dx, ay = y - k * dy;
        if (Outside(ax, ay))
            break;
        const int r = sim->pmap[ay][ax];
        if (r)
            sim->KillPart(ID(r));
    }
}

// Moves the line of FRME cells that crosses the head at a right angle, up to 14 on either side.
// All columns are measured before the first one moves, so the frame stays straight.
int Element_PSTN::MoveFrame(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, bool retract,
                            int blockType)
{
    const int px = dy ? 1 : 0, py = dy ? 0 : 1;
    const int sdx = retract ? -dx : dx, sdy = retract ? -dy : dy;
    int n = amount;
    ScanList list;
    auto isFrame = [sim](int cx, int cy) { return !Outside(cx, cy) && TYP(sim->pmap[cy][cx]) == PT_FRME; };
    // Narrows n to the smallest free space so far: asked for 3, with columns offering 3, 1 and 2,
    // the frame moves 1.
    auto room = [&](int cx, int cy) {
        if (n > 0)
            n = std::min(n, ScanPushable(sim, cx, cy, sdx, sdy, maxSize, n, retract, blockType, list).free);
    };
    // When retracting, the centre is left out of the measuring because the arm itself stands
    // behind it.
    int kf = retract ? 1 : 0;
    for (; kf <= 14 && isFrame(x + kf * px, y + kf * py); kf++)
        room(x + kf * px, y + kf * py);
    int kb = 1;
    for (; kb <= 14 && isFrame(x - kb * px, y - kb * py); kb++)
        room(x - kb * px, y - kb * py);

    // A frame cell with tmp 0 drags along what is attached to it; any other value pulls frame
    // cells alone.
    auto sticky = [sim](int cx, int cy) { return sim->parts[ID(sim->pmap[cy][cx])].tmp == 0; };
    for (int k = 1; k < kf; k++)
    {
        const int cx = x + k * px, cy = y + k * py;
        MoveParticles(sim, cx, cy, dx, dy, maxSize, n, retract, blockType, sticky(cx, cy), true);
    }
    for (int k = 1; k < kb; k++)
    {
        const int cx = x - k * px, cy = y - k * py;
        MoveParticles(sim, cx, cy, dx, dy, maxSize, n, retract, blockType, sticky(cx, cy), true);
    }
    // The arm goes before the centre column moves, which needs those cells.
    if (retract)
        RemoveArm(sim, x, y, dx, dy, n);
    return MoveParticles(sim, x, y, dx, dy, maxSize, n, retract, blockType, sticky(x, y), true);
}

int Element_PSTN::MoveParticles(Simulation *sim, int x, int y, int dx, int dy, int maxSize, int amount, bool retract,
                                int blockType, bool sticky, bool nested)
{
    // Calls from MoveFrame stop here; otherwise the frame cell would be recognised again and
    // MoveFrame would call itself without end.
    if (nested)
        return retract ? PullColumn(sim, x, y, dx, dy, maxSize, amount, blockType, sticky)
                       : PushColumn(sim, x, y, dx, dy, maxSize, amount, blockType);
    if (!Outside(x, y) && TYP(sim->pmap[y][x]) == PT_FRME)
        return MoveFrame(sim, x, y, dx, dy, maxSize, amount, retract, blockType);
    if (!retract)
        return PushColumn(sim, x, y, dx, dy, maxSize, amount, blockType);
    RemoveArm(sim, x, y, dx, dy, amount);
    return PullColumn(sim, x, y, dx, dy, maxSize, amount, blockType, sticky);
}

// Acts for base cells only and moves at most one direction per call. Trigger cells are read up to
// two away without a field check, so (x, y) must keep that distance from the edge.
int Element_PSTN::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    if (self.life != 0)
        return 0;
    // Zero means the default: up to 31 particles moved and an arm of up to 255 cells.
    const int maxSize = self.tmp ? self.tmp : 31;
    const int maxExt = self.tmp2 ? self.tmp2 : 255;

    static constexpr int triggerDx[] = {-2, -1, 0, 0, 0, 0, 1, 2};
    static constexpr int triggerDy[] = {0, 0, -2, -1, 1, 2, 0, 0};
    int state = 0;
    for (int k = 0; k < 8; k++)
    {
        const int r = pmap[y + triggerDy[k]][x + triggerDx[k]];
        // Only a spark at life 3 counts. One from PSCN extends, any other retracts, and the last
        // one found in table order decides.
        if (TYP(r) == PT_SPRK && parts[ID(r)].life == 3)
            state = parts[ID(r)].ctype == PT_PSCN ? 2 : 1;
    }
    if (!state)
        return 0;

    static constexpr int dirX[] = {-1, 0, 0, 1};
    static constexpr int dirY[] = {0, -1, 1, 0};
    for (int d = 0; d < 4; d++)
    {
        const int dx = dirX[d], dy = dirY[d];
        const int nr = pmap[y + dy][x + dx];
        // The direction needs a second base cell right beside this one.
        if (TYP(nr) != PT_PSTN || parts[ID(nr)].life != 0)
            continue;

        // Along the body to its head: base cells set the distance, arm cells count the arm.
        int amount = -1, arm = 0;
        // Starts at -1, so three base cells at the default temperature give -1 + 3 = 2 cells per
        // spark. The walk includes this cell but not any behind it.
        int hx = x, hy = y;
        bool inField = true;
        while (true)
        {
            if (Outside(hx, hy))
            {
                inField = false;
                break;
            }
            const int r = pmap[hy][hx];
            if (TYP(r) != PT_PSTN)
                break;
            if (parts[ID(r)].life == 0)
            {
                // A base cell beyond the arm belongs to another body and ends the walk, becoming
                // the head position.
                if (arm)
                    break;
                amount += BaseCellStep(parts[ID(r)].temp);
            }
            else
                arm++;
            hx += dx;
            hy += dy;
        }
        if (!inField)
            continue;

        if (state == 1)
        {
            // Never retracts further than the arm is long, which keeps RemoveArm off the base.
            const int n = std::min(amount, arm);
            if (arm == 0 || n <= 0)
                continue;
            MoveParticles(sim, hx, hy, dx, dy, maxSize, n, true, self.ctype, true, false);
            return 0;
        }

        // With an arm of 250, a limit of 255 and a stroke of 10, only 5 cells remain. An arm
        // already at the limit lets the next direction try.
        long long want = amount;
        if (want + arm > maxExt)
            want = (long long)maxExt - arm;
        if (want <= 0)
            continue;
        amount = int(want);
        int moved;
        if (TYP(pmap[hy][hx]) == PT_FRME)
            moved = MoveFrame(sim, hx, hy, dx, dy, maxSize, amount, false, self.ctype);
        else
            moved = PushColumn(sim, hx, hy, dx, dy, maxSize, amount, self.ctype);
        if (moved <= 0)
            continue;
        for (int k = 0; k < moved; k++)
        {
            // The new arm starts at the old head position and covers just the cells really
            // cleared. A cell that gets no particle is left as a gap.
            const int np = sim->CreatePart(-3, hx + k * dx, hy + k * dy, PT_PSTN, -1);
            if (np < 0)
                continue;
            // A nonzero life is what makes the cell an arm; left at 0 it would count as base.
            parts[np].life = 1;
            if (self.dcolour)
                parts[np].dcolour = Darkened(self.dcolour);
        }
        return 0;
    }
    return 0;
}

int Element_PSTN::Graphics(const GraphicsContext *, Particle *cpart, int, int, int *, int *, int *colR, int *colG,
                           int *, int *, int *, int *, int *)
{
    // Arm cells are drawn darker than the base in red and green; blue stays as it is.
    if (cpart->life)
    {
        *colR -= 60;
        *colG -= 60;
    }
    return 0;
}
