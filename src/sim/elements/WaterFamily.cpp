#include "sim/elements/WaterFamily.h"
#include "sim/elements/NeighbourScan.h"

namespace WaterFamily
{
namespace
{
// A grain of salt beside the water dissolves into it: the grain becomes water, and both take the water's
// content moved halfway towards pure salt.
void DissolveGrain(Simulation *sim, Particle &water, int grain, int gx, int gy)
{
    const int salt = Dissolved(water.tmp);
    water.tmp = salt;
    // A disabled WATR removes the grain instead; it has no content left to set.
    if (!sim->ChangePartType(grain, gx, gy, PT_WATR))
        sim->parts[grain].tmp = salt;
}
}

bool TouchNeighbours(Simulation *sim, int i, int x, int y, int pmap[YRES][XRES], const Kind &kind)
{
    RandomGenerator &rng = sim->rng;
    Particle *parts = sim->parts;
    Particle &self = parts[i];
    return ScanNeighbours(pmap, x, y, 1, [&](int r, int dx, int dy) {
        const int n = ID(r);
        int shareOdds = 0;
        switch (TYP(r))
        {
        case PT_SALT:
            if (rng.Chance(1, kind.dissolveOdds))
                DissolveGrain(sim, self, n, x + dx, y + dy);
            return false;
        case PT_WATR:
            shareOdds = kind.shareWithWatr;
            break;
        case PT_DSTW:
            shareOdds = kind.shareWithDstw;
            break;
        case PT_SLTW:
            shareOdds = kind.shareWithSltw;
            break;
        case PT_PLNT:
            if (kind.plantOdds && rng.Chance(1, kind.plantOdds))
                sim->KillPart(n);
            return false;
        case PT_FIRE:
            return (kind.quenchesWaterFire || parts[n].ctype != PT_WATR) && QuenchFire(sim, rng, i, n, 30);
        case PT_RBDM:
        case PT_LRBD:
            return (sim->legacyHeat || self.temp > kind.ignitesAbove) && rng.Chance(1, 100) &&
                   Ignite(sim, i, x, y, kind.flameKeepsCtype);
        default:
            return false;
        }
        if (shareOdds && rng.Chance(1, shareOdds))
            ShareSalt(self, parts[n]);
        return false;
    });
}
}
