/*
 * Carries particles through a network of pipes that first walls itself in with brick and then
 * waits for an opening. From an opening, three repeating colour codes spread inward, and a store
 * is refused by a neighbour whose code lies one step further from the exit. Update is the entry
 * point: it applies pending requests, then generates, colours, or transfers and exchanges.
 * Progress is kept in the particle itself, with tmp as a set of bit fields, life as the countdown
 * and ctype as the stored type, where 0 means empty.
 */
#include "sim/elements/Element_PIPE.h"
#include <algorithm>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/GraphicsContext.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_SOAP.h"
#include "sim/elements/NeighbourScan.h"

namespace
{
// Directions: dx outer from -1 to 1, dy inner, centre skipped; 7 - k is the opposite of k.
constexpr int DirX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int DirY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// Layout of tmp: 0x200 says that the forward direction in bits 10 to 12 is valid, 0x2000 the same
// for the backward direction in bits 14 to 16. The two groups lie 4 bits apart, which lets
// ApplyRequests swap them by shifting.
constexpr unsigned SingleFile = 0x100;
constexpr unsigned ForwardKnown = 0x200;
constexpr unsigned BackwardKnown = 0x2000;
constexpr unsigned Waiting = 0x20000;
constexpr unsigned CodeMask = 0xC0000;
constexpr unsigned Reversed = 0x1000000;
constexpr unsigned Off = 0x2000000;
constexpr unsigned RequestReverse = 0x4000000;
constexpr unsigned RequestOff = 0x8000000;
constexpr unsigned RequestOn = 0x10000000;
constexpr unsigned Requests = RequestReverse | RequestOff | RequestOn;

bool IsPipe(int t)
{
    return t == PT_PIPE || t == PT_PPIP;
}

int Code(int tmp)
{
    return int(unsigned(tmp) & CodeMask);
}

// The raw field points from the pipe that set it towards this one, so callers use 7 minus the
// value to head back towards the exit.
int ForwardField(int tmp)
{
    return (tmp >> 10) & 7;
}

// The pixel of pipe i, or false when its position is too close to the edge for its neighbours to be read
// (only a script moving a pipe in mid-frame can do that).
bool PipePixel(const Particle &pipe, int &x, int &y)
{
    return Simulation::PixelOf(pipe, x, y) && x >= 1 && y >= 1 && x < XRES - 1 && y < YRES - 1;
}

// The pipe at (x, y) that may take the store of a pipe of colour code cc, or -1.
int QualifyingPipe(const Simulation *sim, int cc, int x, int y)
{
    const int r = sim->pmap[y][x];
    if (!IsPipe(TYP(r)))
        return -1;
    const Particle &target = sim->parts[ID(r)];
    // Colouring gives inner pipes the previous code, so a neighbour with that code is further from
    // the exit and is refused: for cc 0x40000 that is 0xC0000. A target that already holds a type
    // is refused too, since a move would overwrite its store.
    if (Code(target.tmp) == Element_PIPE::PreviousColourCode(cc) || (target.ctype & PMAPMASK))
        return -1;
    return ID(r);
}

void MoveInto(Simulation *sim, int source, int target, int origin)
{
    // The test below uses origin, the pipe whose update is running, and not source. With origin
    // 10, source 5 and target 7, pipe 7 has already had its turn, and a flag would only cost it a
    // move in the next frame.
    Element_PIPE::MoveStoredParticle(&sim->parts[source], &sim->parts[target], false);
    // A pipe later in the pass would otherwise move the same particle again this frame.
    if (target > origin)
        sim->parts[target].flags |= FLAG_PIPE_SKIP;
}

// Files the store of `source` into the first free slot of the portal's channel under `direction`; false
// when all are taken.
bool StoreInPortal(Simulation *sim, Particle *source, const Particle &portal, int direction)
{
    // The clamp bounds the channel and the mask below bounds the direction, so callers can pass a
    // plain hop count as the direction.
    const int channel = std::clamp(portal.tmp, 0, PORTAL_CHANNELS - 1);
    Particle(&slots)[PORTAL_SLOTS] = sim->Internals().portalParticles[channel][direction & (PORTAL_DIRECTIONS - 1)];
    for (Particle &slot : slots)
        if (!slot.type)
        {
            Element_PIPE::ReleaseStoredParticle(sim, source, &slot, false);
            return true;
        }
    return false;
}

// Three tries in random directions from one draw, for a pipe whose forward direction is not known.
void RandomTries(Simulation *sim, int source, int px, int py, int hops, int origin)
{
    const int cc = Code(sim->parts[source].tmp);
    // Each try takes the lowest three bits as an index from 0 to 7 and shifts them out, so three
    // tries use up nine bits.
    int r = sim->rng.Next31();
    for (int k = 0; k < 3; k++, r >>= 3)
    {
        const int nx = px + DirX[r & 7], ny = py + DirY[r & 7];
        const int v = sim->pmap[ny][nx];
        if (!v)
            continue;
        const int target = QualifyingPipe(sim, cc, nx, ny);
        if (target >= 0)
        {
            MoveInto(sim, source, target, origin);
            hops++;
            // PassStoredParticle can call back into this function. The recursion is bounded
            // because hops was just raised and that function returns once it exceeds 1.
            Element_PIPE::PassStoredParticle(sim, target, hops, origin);
        }
        else if (TYP(v) == PT_PRTI && StoreInPortal(sim, &sim->parts[source], sim->parts[ID(v)], hops))
            hops++;
    }
}

// The end of a known direction: a portal takes the store, an empty pixel gets it as a new particle.
void Deliver(Simulation *sim, int source, int x, int y, int type, int slot)
{
    const int v = sim->pmap[y][x];
    if (TYP(v) == PT_PRTI)
        StoreInPortal(sim, &sim->parts[source], sim->parts[ID(v)], slot);
    else if (!v)
    {
        // If no particle can be made, the store stays in the pipe for a later frame; it is emptied
        // only once there is a record to receive it.
        const int p = sim->CreatePart(-1, x, y, type, -1);
        if (p >= 0)
            Element_PIPE::ReleaseStoredParticle(sim, &sim->parts[source], &sim->parts[p], false);
    }
}

// Every brick of the 5 x 5 square around a powered pipe shows whether it is on.
void LightBricks(Simulation *sim, int x, int y, bool on)
{
    ScanNeighbours(sim->pmap, x, y, 2, [&](int r, int, int) {
        if (TYP(r) == PT_BRCK)
            sim->parts[ID(r)].tmp = on ? 1 : 0;
        return false;
    });
}

// An empty neighbour counts as a way out unless a solid wall, or an unpowered electric one, closes it.
bool OpenToOutside(const Simulation *sim, int x, int y)
{
    const int cx = x / CELL, cy = y / CELL;
    switch (sim->wallMap[cy][cx])
    {
    case WL_CNDTW:
    case WL_WALL:
    case WL_AIR:
        return false;
    case WL_EWALL:
        return sim->elecMap[cy][cx] != 0;
    default:
        return true;
    }
}

// Pending requests (switch on, off, reverse), in that order.
void ApplyRequests(Simulation *sim, Particle &self, int x, int y)
{
    unsigned tmp = unsigned(self.tmp);
    if (tmp & RequestOn)
    {
        // Bricks are changed only when the state really flips. If on and off are both pending, on
        // wins and off is discarded with the other requests at the end.
        const bool wasOff = tmp & Off;
        tmp &= ~Off;
        if (wasOff)
            LightBricks(sim, x, y, true);
    }
    else if (tmp & RequestOff)
    {
        const bool wasOn = !(tmp & Off);
        tmp |= Off;
        if (wasOn)
            LightBricks(sim, x, y, false);
    }
    if (tmp & RequestReverse)
    {
        tmp ^= Reversed;
        // Reversed flow needs the colour cycle to run the other way. Flipping this bit swaps
        // 0x40000 with 0xC0000 while 0x80000 stays as it is, so 0x40000, 0x80000, 0xC0000 turns
        // into 0xC0000, 0x80000, 0x40000.
        if ((tmp & CodeMask) != 0x80000)
            tmp ^= 0x80000;
        if (tmp & SingleFile)
        {
            // Each group is a known flag plus its three direction bits. A forward group of 0x1A00
            // (flag set, direction 6) becomes the backward group 0x1A000, and the old backward
            // group comes down by the same 4 bits.
            const unsigned forward = tmp & 0x1E00, backward = tmp & 0x1E000;
            tmp = (tmp & ~0x1FE00u) | (forward << 4) | (backward >> 4);
        }
    }
    self.tmp = int(tmp & ~Requests);
}

// Bricking, waiting for an exit and the exit countdown of a pipe that is not generated (or is off).
void Generate(Simulation *sim, int i, int x, int y)
{
    Particle &self = sim->parts[i];
    unsigned tmp = unsigned(self.tmp);
    // Bricks are laid in each update while life falls from 10 to 1, which also refills gaps made
    // meanwhile; after that the pipe waits. A pipe that has a code but is off fails both this test
    // and the next, so it stays idle.
    if (!(tmp & (Waiting | CodeMask)) && self.life <= 10)
    {
        for (int dx = -2; dx <= 2; dx++)
            for (int dy = -2; dy <= 2; dy++)
            {
                if ((!dx && !dy) || sim->pmap[y + dy][x + dx])
                    continue;
                const int b = sim->CreatePart(-1, x + dx, y + dy, PT_BRCK, -1);
                // Bricks of a PPIP start with the value LightBricks writes for a pipe that is on.
                if (b >= 0 && self.type == PT_PPIP)
                    sim->parts[b].tmp = 1;
            }
        if (self.life <= 1)
            self.tmp = int(tmp | Waiting);
        return;
    }
    if (!(tmp & Waiting))
        return;
    switch (self.life)
    {
    case 0:
        // Life rests at 0 while the pipe is enclosed, so this search repeats until a neighbouring
        // pixel opens or a colour wave from another pipe arrives.
        for (int k = 0; k < 8; k++)
        {
            const int nx = x + DirX[k], ny = y + DirY[k];
            if (!sim->pmap[ny][nx] && OpenToOutside(sim, nx, ny))
                self.life = 50;
        }
        break;
    case 5:
    {
        bool pipeBeside = false;
        for (int k = 0; k < 8; k++)
            pipeBeside = pipeBeside || IsPipe(TYP(sim->pmap[y + DirY[k]][x + DirX[k]]));
        // The flag lasts until the pipe becomes an exit, because the step at life 2 clears only
        // Waiting and the code bits.
        if (!pipeBeside)
            self.tmp = int(tmp | SingleFile);
        break;
    }
    case 2:
        // The pipe becomes an exit with the first code of the cycle. Its life now runs from 6 down
        // to 3, where Update calls ColourNeighbours and the wave starts.
        self.life = 6;
        self.tmp = int(((tmp & ~Waiting) & ~CodeMask) | 0x40000);
        break;
    default:
        break;
    }
}

// The colouring step: waiting neighbours take the previous code and start their own countdown.
void ColourNeighbours(Simulation *sim, int i, int x, int y)
{
    Particle &self = sim->parts[i];
    const int cc = Code(self.tmp);
    // These two track the neighbours other than those with the next code, which is the side the
    // wave came from. If exactly one is left there is no branch, and it is marked SingleFile so
    // that it records directions in its own colouring step.
    int count = 0, last = -1;
    for (int k = 0; k < 8; k++)
    {
        const int r = sim->pmap[y + DirY[k]][x + DirX[k]];
        if (!IsPipe(TYP(r)))
            continue;
        Particle &other = sim->parts[ID(r)];
        if (unsigned(other.tmp) & Waiting)
        {
            // Restarting life at 6 makes this neighbour colour its own neighbours when it reaches
            // 3, so the wave moves on. Clearing Waiting keeps another wave from claiming it and
            // ends any exit countdown it was in.
            other.life = 6;
            other.tmp = int((unsigned(other.tmp) & ~(Waiting | CodeMask)) | unsigned(Element_PIPE::PreviousColourCode(cc)));
            if (unsigned(self.tmp) & SingleFile)
            {
                // With k = 6 the neighbour lies to the right and stores 6; it later moves its
                // store along 7 - 6 = 1, left to this pipe. This pipe stores 1 as its backward
                // direction, which after a reversal leads right along 7 - 1 = 6.
                other.tmp = int(unsigned(other.tmp) | ForwardKnown | unsigned(k) << 10);
                self.tmp = int(unsigned(self.tmp) | BackwardKnown | unsigned(7 - k) << 14);
            }
            count++;
            last = ID(r);
        }
        else if (Code(other.tmp) != Element_PIPE::NextColourCode(cc))
        {
            count++;
            last = ID(r);
        }
    }
    if (count == 1)
        sim->parts[last].tmp = int(unsigned(sim->parts[last].tmp) | SingleFile);
}

// Passes the store on along the pipe: in the known direction, or by three random tries.
void Transfer(Simulation *sim, int i)
{
    Particle &self = sim->parts[i];
    // Read before the first move, because MoveInto zeroes the type in the source and the last
    // Deliver call still needs it.
    const int s = self.ctype & PMAPMASK;
    int px, py;
    if (!PipePixel(self, px, py))
        return;
    if (!(self.tmp & ForwardKnown))
    {
        RandomTries(sim, i, px, py, 0, i);
        return;
    }
    const int k = 7 - ForwardField(self.tmp);
    const int nx = px + DirX[k], ny = py + DirY[k];
    const int n = QualifyingPipe(sim, Code(self.tmp), nx, ny);
    if (n < 0)
    {
        Deliver(sim, i, nx, ny, s, 0);
        return;
    }
    MoveInto(sim, i, n, i);
    const Particle &next = sim->parts[n];
    int npx, npy;
    if (!PipePixel(next, npx, npy))
        return;
    if (!(next.tmp & ForwardKnown))
    {
        RandomTries(sim, n, npx, npy, 1, i);
        return;
    }
    // The second step follows the code and direction of the pipe just entered, not those of pipe
    // i. Where the path ends, the particle is delivered from there in the same update.
    const int mk = 7 - ForwardField(next.tmp);
    const int mx = npx + DirX[mk], my = npy + DirY[mk];
    const int m = QualifyingPipe(sim, Code(next.tmp), mx, my);
    if (m >= 0)
        MoveInto(sim, n, m, i);
    else
        Deliver(sim, n, mx, my, s, 1);
}

// Emission into an empty neighbour, or intake of a neighbour or of a storage's content.
void Exchange(Simulation *sim, int i, int x, int y, int emptyNeighbours)
{
    Particle &self = sim->parts[i];
    const int k = sim->rng.Next31() & 7;
    const int nx = x + DirX[k], ny = y + DirY[k];
    const int s = self.ctype & PMAPMASK;
    int candidate = sim->pmap[ny][nx];
    if (!candidate)
    {
        // A full pipe emits only where both particle maps are empty. The call ends here even if
        // creation fails, and the store is then kept.
        if (emptyNeighbours && !sim->photons[ny][nx] && s)
        {
            const int p = sim->CreatePart(-1, nx, ny, s, -1);
            if (p >= 0)
                Element_PIPE::ReleaseStoredParticle(sim, &self, &sim->parts[p], false);
            return;
        }
        if (s)
            return;
        // Only an empty pipe gets this far, so it may also take in a particle that is listed in
        // photons and not in pmap.
        candidate = sim->photons[ny][nx];
    }
    else if (s)
        return;
    if (!candidate)
        return;

    // A loose particle is copied and then removed, while a storage keeps its own particle and
    // gives up only its content. The storage's type is in tmp, which is range checked before it
    // indexes the element table.
    const int t = TYP(candidate), c = ID(candidate);
    Particle &part = sim->parts[c];
    const int props = sim->elements[t].Properties;
    // Solids need tmp2 at 1000, the mark ReleaseStoredParticle leaves on them; those without it
    // stay in place beside the pipe.
    if ((props & (TYPE_PART | TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)) || ((props & TYPE_SOLID) && part.tmp2 == 1000))
    {
        if (t == PT_SOAP)
            Element_SOAP::Detach(sim, c);
        // The copy has to come before KillPart, which gives up the slot being read.
        Element_PIPE::StoreParticle(&part, &self);
        sim->KillPart(c);
    }
    else if (t == PT_STOR && part.tmp >= 1 && part.tmp < PT_NUM && sim->elements[part.tmp].Enabled &&
             (sim->elements[part.tmp].Properties & (TYPE_PART | TYPE_LIQUID | TYPE_SOLID | TYPE_GAS | TYPE_ENERGY)))
        Element_PIPE::MoveStoredParticle(&part, &self, true);
}
}

Element_PIPE::Element_PIPE()
{
    Identifier = "DEFAULT_PT_PIPE";
    Name = "PIPE";
    Colour = 0x444444;
    MenuVisible = 1;
    MenuSection = SC_FORCE;
    Enabled = 1;

    AirLoss = 0.95f;
    Loss = 0.0f;
    Hardness = 0;
    Weight = 100;
    // The temp field holds the stored particle's temperature, so conduction would let the
    // surroundings change what is being carried.
    HeatConduct = 0;
    Description = "PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE generates and is usable.";

    // PROP_LIFE_DEC drives the countdowns: Generate and ColourNeighbours depend on life falling
    // step by step through fixed values.
    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;

    HighPressure = 10.0f;
    HighPressureTransition = PT_BRMT;

    GammaAbsorption = 50.0f;
    Element::Update = &Element_PIPE::Update;
    Element::Graphics = &Element_PIPE::Graphics;
    Element::Create = &Element_PIPE::Create;
}

Element MakeElement_PIPE()
{
    return Element_PIPE();
}

void Element_PIPE::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // Starting at 60 leaves 50 steps before Generate lays the first bricks at 10, during which
    // more pipe can be drawn.
    part.life = 60;
}

int Element_PIPE::NextColourCode(int tmp)
{
    switch (Code(tmp))
    {
    case 0x40000:
        return 0x80000;
    case 0x80000:
        return 0xC0000;
    default:
        return 0x40000;
    }
}

int Element_PIPE::PreviousColourCode(int tmp)
{
    switch (Code(tmp))
    {
    case 0x40000:
        return 0xC0000;
    case 0x80000:
        return 0x40000;
    default:
        return 0x80000;
    }
}

void Element_PIPE::StoreParticle(const Particle *part, Particle *pipe)
{
    pipe->ctype = part->type;
    pipe->temp = part->temp;
    pipe->tmp2 = part->life;
    // A float holds each integer exactly only up to 16777216, so larger values may come back
    // rounded: 16777217 is kept as 16777216. Velocity is not stored, and the caller has to remove
    // the source particle.
    pipe->pavg[0] = float(part->tmp);
    pipe->pavg[1] = float(part->ctype);
}

void Element_PIPE::MoveStoredParticle(Particle *source, Particle *pipe, bool typeInTmp)
{
    // Only the type is zeroed. The other fields keep their old values, which mean nothing while
    // the type is 0.
    int &type = typeInTmp ? source->tmp : source->ctype;
    pipe->ctype = type;
    type = 0;
    pipe->temp = source->temp;
    pipe->pavg[0] = source->pavg[0];
    pipe->tmp2 = source->tmp2;
    pipe->pavg[1] = source->pavg[1];
}

bool Element_PIPE::ReleaseStoredParticle(Simulation *sim, Particle *source, Particle *dest, bool typeInTmp)
{
    int &stored = typeInTmp ? source->tmp : source->ctype;
    const int t = stored & PMAPMASK;
    stored = 0;
    if (!t || !sim->elements[t].Enabled)
        return false;
    const Element &el = sim->elements[t];
    dest->type = t;
    dest->life = source->tmp2;
    dest->temp = source->temp;
    dest->tmp = TruncateToInt(source->pavg[0]);
    dest->ctype = TruncateToInt(source->pavg[1]);
    // The store has no velocity. Energy particles keep the one dest already has, while other types
    // start at rest.
    if (!(el.Properties & TYPE_ENERGY))
    {
        dest->vx = 0.0f;
        dest->vy = 0.0f;
    }
    else if (t == PT_PHOT && dest->ctype == 0x40000000)
        dest->ctype = 0x3FFFFFFF; // the full set of bands, which a float cannot hold exactly
    dest->tmp2 = 0;
    dest->flags = 0;
    dest->dcolour = 0;
    // Solids let out of a pipe may be taken in again.
    if (el.Properties & TYPE_SOLID)
        dest->tmp2 = 1000;
    return true;
}

void Element_PIPE::PassStoredParticle(Simulation *sim, int i, int hops, int origin)
{
    // Each round moves the particle one pipe further. Entered with hops at 1, it allows one more
    // move; hops is then 2 and the next round returns.
    for (;;)
    {
        const Particle &pipe = sim->parts[i];
        const int s = pipe.ctype & PMAPMASK;
        int px, py;
        if (!s || hops > 1 || !PipePixel(pipe, px, py))
            return;
        if (!(pipe.tmp & ForwardKnown))
        {
            RandomTries(sim, i, px, py, hops, origin);
            return;
        }
        const int k = 7 - ForwardField(pipe.tmp);
        const int nx = px + DirX[k], ny = py + DirY[k];
        const int n = QualifyingPipe(sim, Code(pipe.tmp), nx, ny);
        if (n < 0)
        {
            Deliver(sim, i, nx, ny, s, hops);
            return;
        }
        MoveInto(sim, i, n, origin);
        hops++;
        i = n;
    }
}

int Element_PIPE::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours, Particle *parts,
                         int[YRES][XRES])
{
    Particle &self = parts[i];
    // Done first, because the later steps create particles from this type.
    if (self.ctype && !sim->elements[self.ctype & PMAPMASK].Enabled)
        self.ctype = 0;
    if (unsigned(self.tmp) & Requests)
        ApplyRequests(sim, self, x, y);

    if (!Code(self.tmp) || (unsigned(self.tmp) & Off))
    {
        Generate(sim, i, x, y);
        return 0;
    }
    // Life passes 3 once on its way down, so a pipe colours its neighbours once and moves nothing
    // in that update.
    if (self.life == 3)
    {
        ColourNeighbours(sim, i, x, y);
        return 0;
    }
    // The flag costs the pipe one Transfer and is then cleared. Exchange still runs, and after a
    // Transfer that emptied the pipe it can take in a new particle in the same update.
    if (self.flags & FLAG_PIPE_SKIP)
        self.flags &= ~FLAG_PIPE_SKIP;
    else if (self.ctype & PMAPMASK)
        Transfer(sim, i);
    if (otherNeighbours)
        Exchange(sim, i, x, y, emptyNeighbours);
    return 0;
}

int Element_PIPE::Graphics(const GraphicsContext *gc, Particle *cpart, int nx, int ny, int *pixelMode, int *colA,
                           int *colR, int *colG, int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    const Simulation *sim = gc->Sim;
    const int s = cpart->ctype & PMAPMASK;
    if (!s || !sim->elements[s].Enabled)
    {
        switch (Code(cpart->tmp))
        {
        case 0x80000:
            *colR = 1, *colG = 50, *colB = 1;
            break;
        case 0xC0000:
            *colR = 1, *colG = 1, *colB = 50;
            break;
        case 0x40000:
            *colR = 50, *colG = 1, *colB = 1;
            break;
        default:
            break;
        }
        return 0;
    }
    // With one of these inside, the pipe keeps its own look and the drawing code below is not
    // reached.
    if (s == PT_STKM || s == PT_STKM2 || s == PT_FIGH)
        return 0;
    const int *cache = gc->GraphicsCache[s];
    if (cache[0])
    {
        *pixelMode = cache[1];
        *colA = cache[2];
        *colR = cache[3];
        *colG = cache[4];
        *colB = cache[5];
        *fireA = cache[6];
        *fireR = cache[7];
        *fireG = cache[8];
        *fireB = cache[9];
        return 0;
    }
    // Belongs to this call: thumbnails are drawn on another thread.
    Particle shown{};
    // Only what the store carries is rebuilt. The remaining fields stay zero from the initialiser,
    // so the stored element's graphics function sees no velocity or flags.
    shown.type = s;
    shown.life = cpart->tmp2;
    shown.ctype = TruncateToInt(cpart->pavg[1]);
    // The same correction as on release: 0x3FFFFFFF turns into 0x40000000 when it is kept as a
    // float.
    if (s == PT_PHOT && shown.ctype == 0x40000000)
        shown.ctype = 0x3FFFFFFF;
    shown.temp = cpart->temp;
    shown.tmp = TruncateToInt(cpart->pavg[0]);
    const Element &el = sim->elements[s];
    *colR = int(el.Colour >> 16) & 0xFF;
    *colG = int(el.Colour >> 8) & 0xFF;
    *colB = int(el.Colour) & 0xFF;
    ElementGraphicsFunc draw = el.Graphics ? el.Graphics : &Element::BasicGraphics;
    draw(gc, &shown, nx, ny, pixelMode, colA, colR, colG, colB, fireA, fireR, fireG, fireB);
    return 0;
}
