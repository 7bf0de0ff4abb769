// Heat and state changes in the particle pass: convection, conduction with neighbours and the air, the
// temperature transitions of the element records with their latent heat, the phase rules (boiling into
// the generic gas, condensation, ionisation and recombination), the lava rule, transitions by pressure and
// gravity, and plasma fusion.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <limits>
#include "core/Numeric.h"
#include "core/RandomGenerator.h"
#include "sim/Air.h"
#include "sim/Simulation.h"

namespace
{
// Moves heat between a particle, the air and its neighbours, then changes the particle's type
// where temperature, pressure or gravity calls for it. RefreshPassTables condenses the element
// records into per-element tables, which must be current before UpdateHeat runs. UpdateHeat evens
// out temperatures and returns early while the result stays inside the element's window; otherwise
// HeatTransitions decides the change. ApplyPressureRules does the same job for pressure and
// gravity, and both write a new type to turn.t and return false when the turn must stop.
// PlasmaFusion works from a particle index alone and uses the plasma's ctype as its stage.
constexpr int BrokenLoose = 1000;

// -1 none, 0..511 an element, 512 a special rule; a value outside all three (a script may write one)
// counts as none.
inline bool IsTransition(int v)
{
    // Zero passes on purpose: a transition to element 0 is a real one and ends in KillPart.
    return v >= 0 && v <= ST;
}

// A ctype that names an element this field has; anything else is treated as no element at all.
inline bool IsElement(const Simulation &sim, int t)
{
    // The range test comes first because ctype and transition values may lie outside the table,
    // and elements[t] is read only after it.
    return t > 0 && t < PT_NUM && sim.elements[t].Enabled;
}

// Elements that take part in an exception to heat exchange between neighbours; everything else pairs
// with everything.
struct HeatExceptionTable
{
    // At least one element of each pair that ExchangesHeat refuses has to be marked here. A pair
    // with neither side marked is averaged without asking it.
    bool entries[PT_NUM] = {};
    constexpr HeatExceptionTable()
    {
        for (int t : {PT_HSWC, PT_FILT, PT_BIZR, PT_BIZRG, PT_BRAY, PT_PHOT, PT_ELEC, PT_DEUT})
            entries[t] = true;
    }
};
constexpr HeatExceptionTable HeatExceptions;

// Whether particle `self` (type t) and its neighbour `other` (type rt) exchange heat. Out of line: the
// exceptions are rare, and the conduction around the call is part of every turn.
__attribute__((noinline)) bool ExchangesHeat(int t, const Particle &self, int rt, const Particle &other)
{
    // Only the neighbour's life is tested here; the particle's own switch state is tested in
    // UpdateHeat before conduction starts.
    if (rt == PT_HSWC && other.life != 10)
        return false;
    if (t == PT_FILT && (rt == PT_BIZR || rt == PT_BIZRG || rt == PT_BRAY))
        return false;
    if (rt == PT_FILT && (t == PT_BIZR || t == PT_BIZRG || t == PT_BRAY || t == PT_PHOT))
        return false;
    if ((t == PT_ELEC && rt == PT_DEUT) || (t == PT_DEUT && rt == PT_ELEC))
        return false;
    // The pair is refused from either side when the HSWC has tmp 1, so the result does not depend
    // on whose turn it is.
    if ((t == PT_FILT && rt == PT_HSWC && other.tmp == 1) || (t == PT_HSWC && rt == PT_FILT && self.tmp == 1))
        return false;
    return true;
}

// Types whose ctype names the element they are made of. UpdateHeat takes the air transfer scale
// from that element when it is valid.
inline bool HasCtypeForm(int t)
{
    return t == PT_LAVA || t == PT_GASEOUS || t == PT_LIQUID || t == PT_PLSM;
}

void ApplyLavaRule(Particle &part)
{
    // Life follows temperature: 700 or less gives 0, 2100 gives (2100 - 700) / 7 = 200, and 3500
    // or more gives 400. It is computed before the THRM step below, so a jump to 3500 shows in
    // life only at the next application.
    part.life = int(ClampFloat((part.temp - 700.0f) / 7.0f, 0.0f, 400.0f));
    if (part.ctype == PT_THRM && part.tmp > 0)
    {
        // Each application uses up one unit of tmp and pins the temperature at 3500; once tmp
        // reaches 0 the lava cools like other lava.
        part.tmp--;
        part.temp = 3500.0f;
    }
}

// Whether the high temperature transition of element t, a liquid turning into a gas, and the low one of
// a gas turning into a liquid, compare the temperature less twice the pressure.
bool BoilsWithPressure(const Simulation &sim, int t)
{
    const Element &el = sim.elements[t];
    const int htt = el.HighTemperatureTransition;
    // IsElement guards the second lookup: a transition of -1 or ST is no element and must not
    // index the table.
    return ((el.Properties & TYPE_LIQUID) && IsElement(sim, htt) && (sim.elements[htt].Properties & TYPE_GAS)) ||
           t == PT_LNTG || t == PT_SLTW;
}
// Mirror of BoilsWithPressure for the low transition. HeatTransitions and the window tables both
// call these two functions, so the quick test and the full one shift the same elements.
bool CondensesWithPressure(const Simulation &sim, int t)
{
    const Element &el = sim.elements[t];
    const int ltt = el.LowTemperatureTransition;
    return ((el.Properties & TYPE_GAS) && IsElement(sim, ltt) && (sim.elements[ltt].Properties & TYPE_LIQUID)) ||
           t == PT_WTRV;
}

// The temperature at which LAVA made from CRMC sets again, and CRMC melts: higher under pressure.
float CeramicThreshold(const Simulation &sim, int x, int y)
{
    // Takes pixel coordinates and reads the pressure of the cell holding them. The sample points
    // lie two pixels away, so several may fall in the same cell, and x and y must be at least two
    // pixels inside the field.
    auto p = [&sim](int a, int b) { return sim.pressure[b / CELL][a / CELL]; };
    float sum = p(x, y - 2) + p(x, y + 2) + p(x - 2, y) + p(x, y) + p(x + 2, y);
    float extra = 2.0f * sum;
    // Only a positive sum raises the threshold. With pressure 3 at all five points the sum is 15
    // and the threshold rises by 30; with a negative sum it stays at HighTemperature.
    return sim.elements[PT_CRMC].HighTemperature + (extra > 0.0f ? extra : 0.0f);
}
}

// The tables hold copies, so a changed element record or wall charge reaches their readers only
// after this has run again.
void Simulation::RefreshPassTables()
{
    passTablesStale = false;
    for (int t = 0; t < PT_NUM; t++)
    {
        // 0 means no conduction, 1 plain conduction, 2 conduction with exceptions. UpdateHeat
        // skips neighbours of class 0 and calls ExchangesHeat only when one side is exceptional.
        heatClass[t] = elements[t].HeatConduct ? (HeatExceptions.entries[t] ? 2 : 1) : 0;
        pressureRules[t] = IsTransition(elements[t].HighPressureTransition) ||
                           IsTransition(elements[t].LowPressureTransition);
        const int props = elements[t].Properties;
        restingMotion[t] = elements[t].Falldown != 0 && !(props & (TYPE_SOLID | TYPE_ENERGY)) && t != PT_STKM &&
                           t != PT_STKM2 && t != PT_FIGH;
        // The window of HeatTransitions' tests in which nothing fires. The elements with a rule of their own
        // (the ice's ctype, the forms carrying a ctype, lava's life) always take the long way.
        const Element &el = elements[t];
        HeatWindow &w = heatWindows[t];
        constexpr float none = std::numeric_limits<float>::infinity();
        w.quiet = t != PT_ICEI && t != PT_SNOW && t != PT_LAVA && t != PT_GASEOUS && t != PT_PLSM && t != PT_LIQUID;
        w.shiftHigh = BoilsWithPressure(*this, t);
        w.shiftLow = CondensesWithPressure(*this, t);
        // A missing transition gets an infinite bound, so its comparison passes for every finite
        // temperature and needs no flag of its own.
        w.high = IsTransition(el.HighTemperatureTransition) ? el.HighTemperature : none;
        w.low = IsTransition(el.LowTemperatureTransition) ? el.LowTemperature : -none;
        // Boiling and ionisation both compare the unshifted temperature, so one bound, the lower
        // of the two, covers them.
        w.hot = none;
        if (el.BoilingTransition != NT)
            w.hot = std::min(w.hot, el.BoilingPoint);
        // -1 marks an element without an ionisation point; taken as a temperature it would put
        // every particle outside the window.
        if (el.IonizationPoint != -1.0f)
            w.hot = std::min(w.hot, el.IonizationPoint);
        // The element condenses below this value, so unlike the hot bound it is a lower limit,
        // tested against the pressure-shifted temperature.
        w.phase = el.PhaseThreshold > 0.0f ? el.PhaseThreshold : -none;
    }
    // Eight cells at a time; the grid's size need not be a multiple of eight.
    const unsigned char *cells = &elecMap[0][0];
    uint64_t charged = 0;
    int c = 0;
    for (; c + 8 <= NCELL; c += 8)
    {
        uint64_t word;
        // Copying through memcpy allows any alignment of the map. Only zero or nonzero matters in
        // the end, so byte order plays no part.
        std::memcpy(&word, cells + c, sizeof word);
        charged |= word;
    }
    for (; c < NCELL; c++)
        charged |= cells[c];
    wallChargePresent = charged != 0;
}

// Returns false when the particle's turn must end, which happens only through HeatTransitions.
// With true, turn.t may hold a new type that the rest of the turn has to use.
bool Simulation::UpdateHeat(int i, ParticleTurn &turn)
{
    Particle &part = parts[i];
    const int t = turn.t;
    // The unsigned division needs x and y to be non-negative; a negative coordinate would become a
    // huge cell index.
    const int x = turn.x, y = turn.y, cx = int(unsigned(x) / CELL), cy = int(unsigned(y) / CELL);
    const Element &el = elements[t];

    // GEL scales both its convection and its conduction by tmp: tmp 50 gives 127.5, so a draw from
    // 1 to 255 passes for 127 of the 255 values. Everything else uses 1.
    const float gelScale = t == PT_GEL ? float(part.tmp) * 2.55f : 1.0f;

    // Convection: a warmer liquid rises through its own kind.
    if ((el.Properties & TYPE_LIQUID) && (t != PT_GEL || float(rng.Between(0, 254) + 1) < gelScale))
    {
        // Looks two pixels up, so y must be at least 2. An empty pixel reads as 0 and is skipped.
        int r = pmap[y - 2][x];
        if (r && TYP(r) == t)
        {
            Particle &above = parts[ID(r)];
            if (above.temp < part.temp)
            {
                // The two temperatures are exchanged, not averaged, so convection moves heat
                // upwards without changing the total.
                float swap = part.temp;
                part.temp = above.temp;
                above.temp = swap;
            }
        }
    }

    // Chance(n, 250), written out so that the remainder is by a constant.
    const int odds = TruncateToInt(float(el.HeatConduct) * gelScale);
    // An element with HeatConduct 50 conducts on 50 of 250 draws, and 250 or more conducts on
    // every one. The test for negative odds is needed because the cast to unsigned would turn them
    // into a certain yes. No random number is drawn when an earlier condition fails.
    const bool conducts = (t != PT_HSWC || part.life == 10) && odds >= 0 && rng.Next64() % 250u < uint64_t(odds);
    if (!conducts)
    {
        unsigned char &blocked = air->blockAirHeat[cy][cx];
        // The per-cell count stops once bit 8 is set: starting from 0 it climbs to 8 and stays
        // there, so it cannot wrap around.
        if (!(blocked & 8))
            blocked++;
        part.temp = ClampTemp(part.temp);
        // Only this early return clears the flag. The conducting paths leave it as it came in
        // unless a transition raises it.
        turn.transitioned = false;
        return true;
    }

    if (ambientHeatEnabled && !(el.Properties & PROP_NOAMBHEAT))
    {
        // Air at 300 and a particle at 400 give dh = -4: the air rises to 304 and, with a scale of
        // 1, the particle falls to 396.
        double dh = (double(ambientHeat[cy][cx]) - double(part.temp)) * 0.04;
        dh = dh < -99999.0 ? -99999.0 : (dh > 99999.0 ? 99999.0 : dh);
        // The scale acts on the particle's side only; the air takes dh unscaled, so with a scale
        // other than 1 the two changes do not balance.
        float scale = el.HeatTransferScale;
        if (HasCtypeForm(t) && IsElement(*this, part.ctype))
            scale = elements[part.ctype].HeatTransferScale;
        part.temp = float(double(part.temp) + dh * double(scale));
        ambientHeat[cy][cx] = float(double(ambientHeat[cy][cx]) - dh);
    }

    // Conduction: the particle and the neighbours that take part all get their average.
    int taking[8];
    // The neighbours' indices are collected while summing, because the average has to be written
    // back to exactly those that were counted.
    int count = 0;
    float sum = 0.0f;
    const bool exceptional = HeatExceptions.entries[t];
    // Inside a body of its own kind, of an element outside the exceptions, every neighbour takes part:
    // the same sum in the same order without the tests.
    if (turn.otherNeighbours == 0 && heatClass[t] == 1)
    {
        // This loop has no test for empty entries, so otherNeighbours being 0 must mean eight
        // occupied neighbours of type t. An empty one would bring particle 0 into the average.
        for (int k = 0; k < 8; k++)
        {
            const int id = ID(turn.neighbours[k]);
            taking[k] = id;
            sum += parts[id].temp;
        }
        count = 8;
    }
    else
        for (int k = 0; k < 8; k++)
        {
            const int r = turn.neighbours[k];
            if (!r)
                continue;
            const int rt = TYP(r);
            const unsigned kind = heatClass[rt];
            if (!kind)
                continue;
            const Particle &n = parts[ID(r)];
            if ((exceptional || kind == 2) && !ExchangesHeat(t, part, rt, n))
                continue;
            taking[count++] = ID(r);
            sum += n.temp;
        }
    // A particle at 400 with two neighbours at 300 gives 1000 / 3, about 333.3, for all three.
    // With no partner the divisor is 1 and the particle keeps its temperature, clamped.
    const float pt = ClampTemp((sum + part.temp) / float(count + 1));
    part.temp = pt;
    for (int k = 0; k < count; k++)
        parts[taking[k]].temp = pt;

    // Inside its element's window no transition or phase rule can fire, and the temperature is clamped
    // already: the same tests as below, folded into four compares.
    const HeatWindow &w = heatWindows[t];
    if (w.quiet)
    {
        // Pressure delays boiling: at temperature 380 and pressure 5 the shifted value is 370,
        // still below a high bound of 373, while at pressure 0 the same particle would leave the
        // window.
        const float p = pressure[cy][cx];
        const float shifted = pt - 2.0f * p;
        if ((w.shiftHigh ? shifted : pt) < w.high && (w.shiftLow ? shifted : pt) >= w.low && pt < w.hot &&
            shifted >= w.phase)
            return true;
    }
    // A NaN fails the comparisons above and so also ends up here.
    return HeatTransitions(i, turn, pt);
}

// Expects pt to equal the particle's clamped temperature. At most one temperature transition
// happens per call, and the phase rules are tried only when none did.
bool Simulation::HeatTransitions(int i, ParticleTurn &turn, float pt)
{
    Particle &part = parts[i];
    const int t = turn.t;
    const int x = turn.x, y = turn.y, cx = int(unsigned(x) / CELL), cy = int(unsigned(y) / CELL);
    const Element &el = elements[t];

    // Temperatures the transitions compare: boiling and condensing points move with pressure.
    const float p = pressure[cy][cx];
    float ctemph = pt, ctempl = pt;
    if (BoilsWithPressure(*this, t))
        ctemph = pt - 2.0f * p;
    if (CondensesWithPressure(*this, t))
        ctempl = pt - 2.0f * p;
    // Ice or snow without a usable ctype counts as frozen water. Ice made of ice is excluded too,
    // since melting turns the particle into its ctype.
    if ((t == PT_ICEI || t == PT_SNOW) &&
        (!IsElement(*this, part.ctype) || part.ctype == PT_ICEI || part.ctype == PT_SNOW))
        part.ctype = PT_WATR;

    // Temperature transitions: n is the new type (-1 none), o the type the change is booked as.
    int n = -1;
    int o = t;
    const int htt = el.HighTemperatureTransition;
    const int ltt = el.LowTemperatureTransition;
    if (IsTransition(htt) && ctemph >= el.HighTemperature)
    {
        if (htt != ST)
        {
            n = htt;
            // Clears the marker so that the new type does not start out with the old one's 1000 in
            // tmp2.
            if (el.BondStrength > 0.0f && part.tmp2 == BrokenLoose)
                part.tmp2 = 0;
        }
        else
            switch (t)
            {
            case PT_ICEI:
            case PT_SNOW:
            {
                const int ct = part.ctype;
                if (ct > 0 && ct < PT_NUM && ct != t)
                {
                    const int ctl = elements[ct].LowTemperatureTransition;
                    // Ice melts at the freezing point of what it holds if that element freezes to
                    // ice or snow, otherwise at 273.15. This comes on top of the ice record's own
                    // HighTemperature, which was passed to get here.
                    float threshold = (ctl == PT_ICEI || ctl == PT_SNOW) ? elements[ct].LowTemperature : 273.15f;
                    if (pt >= threshold)
                    {
                        n = ct;
                        part.ctype = 0;
                        part.life = 0;
                    }
                }
                break;
            }
            case PT_SLTW:
            case PT_DSTW:
            case PT_WATR:
                // tmp serves as the odds out of 2147483647 that salt stays behind instead of
                // vapour; with tmp 0 the result is WTRV.
                n = rng.Chance(part.tmp, 2147483647) ? PT_SALT : PT_WTRV;
                part.tmp = 0;
                part.life = 0;
                break;
            case PT_BRMT:
                if (part.ctype == PT_TUNG)
                {
                    // Tungsten dust melts as tungsten, at tungsten's temperature.
                    if (ctemph >= elements[PT_TUNG].HighTemperature)
                    {
                        n = PT_LAVA;
                        // Booking the change under PT_TUNG makes the code below use tungsten's
                        // latent heat and store tungsten as the lava's ctype.
                        o = PT_TUNG;
                        part.ctype = PT_TUNG;
                    }
                }
                else
                {
                    n = PT_LAVA;
                    part.ctype = PT_BRMT;
                    part.life = 0;
                }
                break;
            case PT_CRMC:
                if (ctemph >= CeramicThreshold(*this, x, y))
                {
                    n = PT_LAVA;
                    part.ctype = PT_CRMC;
                    part.life = 0;
                }
                break;
            default:
                break;
            }
    }
    else if (IsTransition(ltt) && ctempl < el.LowTemperature)
    {
        if (ltt != ST)
            n = ltt;
        else if (t == PT_WTRV)
        {
            n = PT_DSTW;
            part.life = 0;
        }
        else if (t == PT_LAVA)
        {
            const int ct = part.ctype;
            // Lava of no known element sets as STNE below 973, which keeps an invalid ctype from
            // ever being used as the new type.
            if (!IsElement(*this, ct) || ct == PT_LAVA)
            {
                if (pt < 973.0f)
                    n = PT_STNE;
            }
            else
            {
                const int cht = elements[ct].HighTemperatureTransition;
                // An element that melts into lava sets at its own melting point; one that has no
                // such transition, apart from HEAC, sets at 973.
                const float general = (cht == PT_LAVA || ct == PT_HEAC) ? elements[ct].HighTemperature : 973.0f;
                bool sets;
                switch (ct)
                {
                case PT_THRM:
                    // Both limits must be undershot, since the result is BMTL and not THRM:
                    // setting above BMTL's melting point would melt it again at once.
                    sets = pt < elements[PT_BMTL].HighTemperature && pt < general;
                    break;
                case PT_VIBR:
                case PT_BVBR:
                    sets = pt < 273.15f && pt < general;
                    break;
                case PT_TUNG:
                    sets = pt < elements[PT_TUNG].HighTemperature;
                    break;
                case PT_CRMC:
                    sets = ctemph < CeramicThreshold(*this, x, y);
                    break;
                default:
                    sets = pt < general;
                    break;
                }
                if (sets)
                {
                    n = ct == PT_THRM ? PT_BMTL : ct;
                    if (ct == PT_THRM)
                        part.tmp = 0;
                    // The solid is now the element itself, so the record of what the lava was made
                    // of is dropped.
                    part.ctype = 0;
                }
            }
            if (n >= 0)
                part.life = 0;
        }
    }

    if (n >= 0)
    {
        const Element &oe = elements[o];
        const Element &ne = elements[n];
        // FRZW freezing to ice keeps its life; every other transition starts the new type at 0,
        // and the values set further down are written after this.
        if (!(n == PT_ICEI && o == PT_FRZW))
            part.life = 0;
        // These three forms remember what they came from, which is what the melting and setting
        // rules above read back.
        if (n == PT_ICEI || n == PT_LAVA || n == PT_SNOW)
            part.ctype = o;
        if (n == PT_FIRE)
            part.tmp = 0;

        const int op = oe.Properties, np = ne.Properties;
        const int dense = TYPE_PART | TYPE_SOLID;
        if (o == PT_LAVA)
            part.temp -= ne.MeltingLatentHeat;
        else if ((np & TYPE_GAS) && (op & TYPE_LIQUID))
            part.temp -= oe.BoilingLatentHeat;
        else if ((np & TYPE_LIQUID) && (op & TYPE_GAS))
            part.temp += oe.BoilingLatentHeat;
        else if ((np & dense) && (op & TYPE_LIQUID))
            part.temp += oe.MeltingLatentHeat;
        else if ((np & TYPE_LIQUID) && (op & dense))
            part.temp -= oe.MeltingLatentHeat;

        // Boiling pushes on the surrounding cell and condensing pulls: a liquid with
        // HighTemperature 373 adds 0.00512 * 373, about 1.91.
        if ((np & TYPE_GAS) && (op & TYPE_LIQUID))
            AddPressureAt(0.00512f * oe.HighTemperature, i, cy, cx);
        else if ((np & TYPE_LIQUID) && (op & TYPE_GAS))
            AddPressureAt(-0.00512f * oe.LowTemperature, i, cy, cx);

        if (n == 0)
        {
            KillPart(i);
            return false;
        }
        // When ChangePartType returns true the turn stops and turn.t is left at the old type.
        if (ChangePartType(i, x, y, n))
            return false;
        turn.t = n;
        turn.transitioned = true;
        if (n == PT_FIRE || n == PT_CFLM || n == PT_PLSM)
            part.life = rng.Between(120, 169);
        else if (n == PT_LAVA)
        {
            // Runs after ctype was set to the source element, so SAND melts into lava of GLAS and
            // later sets as glass, not as sand.
            if (part.ctype == PT_BRMT)
                part.ctype = PT_BMTL;
            else if (part.ctype == PT_SAND || part.ctype == PT_BGLA)
                part.ctype = PT_GLAS;
            else if (part.ctype == PT_PQRT)
                part.ctype = PT_QRTZ;
            // Must follow the reset of life to 0, because lava's life is derived from its
            // temperature.
            ApplyLavaRule(part);
        }
        part.temp = ClampTemp(part.temp);
        return true;
    }

    // Phase rules. They change the type through ChangePartType like every other change, so that the maps
    // and counts stay right, but they do not count as transitions: the particle still moves this turn.
    const float pp = pt - 2.0f * p;
    // Callers adjust ctype and temperature only after this succeeds; on false they end the turn
    // without touching the particle again.
    auto become = [&](int type) {
        if (ChangePartType(i, x, y, type))
            return false;
        turn.t = type;
        return true;
    };
    auto ionize = [&](int from) {
        // tmp is saved before CreatePart reuses the slot and put back afterwards, so it survives
        // the new particle's setup. If creation fails, nothing more is changed here.
        const int formerTmp = part.tmp;
        if (CreatePart(i, x, y, PT_PLSM) < 0)
            return;
        part.ctype = from;
        part.tmp = formerTmp;
        part.tmp2 = 1;
        part.temp = pt;
        turn.t = PT_PLSM;
    };
    const int ct = part.ctype;
    const bool ctValid = IsElement(*this, ct);
    // Falls back to record 0 so that the reference is valid for any ctype; each use below is
    // guarded by ctValid.
    const Element &ce = elements[ctValid ? ct : 0];
    switch (t)
    {
    case PT_LAVA:
        if (ctValid && ce.BoilingTransition != NT && pp >= ce.BoilingPoint)
        {
            AddPressureAt(0.00512f * ce.BoilingPoint, i, cy, cx);
            if (!become(PT_GASEOUS))
                return false;
            // The ctype is left alone: the gas is still made of the same element, and the GASEOUS
            // case needs it to condense back.
            part.temp -= ce.BoilingLatentHeat;
        }
        break;
    case PT_GASEOUS:
        if (ctValid)
        {
            // An element with a boiling transition condenses at the pressure-shifted temperature,
            // so with a boiling point of 400 and pressure 10 its gas condenses below 420.
            const float tc = ce.BoilingTransition != NT ? pp : ctempl;
            if (ce.BoilingPoint > tc)
            {
                AddPressureAt(float(-0.00512 * double(ce.BoilingPoint)), i, cy, cx);
                if (!become(ct))
                    return false;
                part.ctype = 0;
                part.temp += ce.BoilingLatentHeat;
            }
            else if (ce.IonizationPoint != -1.0f && pt >= ce.IonizationPoint)
                ionize(ct);
        }
        break;
    case PT_PLSM:
        if (ctValid && ce.IonizationPoint > -1.0f && pt < ce.IonizationPoint)
        {
            const bool boils = ce.BoilingTransition != NT;
            // Plasma cools into the generic gas if its element boils into that, keeping the ctype;
            // otherwise it becomes the element itself and the ctype is cleared.
            if (!become(boils ? PT_GASEOUS : ct))
                return false;
            part.ctype = boils ? ct : 0;
            part.tmp2 = 0;
        }
        break;
    default:
        // The LIQUID form returns to its element at the same shifted threshold at which the next
        // branch condenses it. With a threshold of 90 and pressure 5, a particle at 94 is liquid
        // (84) and one at 100 is not (90).
        if (t == PT_LIQUID && ctValid && ce.PhaseThreshold > 0.0f && pp >= ce.PhaseThreshold)
        {
            AddPressureAt(0.00512f * ce.PhaseThreshold, i, cy, cx);
            if (!become(ct))
                return false;
            part.ctype = 0;
            part.temp -= ce.BoilingLatentHeat;
        }
        else if (t != PT_LIQUID && el.PhaseThreshold > 0.0f && pp < el.PhaseThreshold)
        {
            AddPressureAt(-0.00512f * el.PhaseThreshold, i, cy, cx);
            if (!become(PT_LIQUID))
                return false;
            part.ctype = t;
            part.temp += el.BoilingLatentHeat;
        }
        else if (el.BoilingTransition != NT && pt >= el.BoilingPoint)
        {
            AddPressureAt(0.00512f * el.BoilingPoint, i, cy, cx);
            if (!become(PT_GASEOUS))
                return false;
            part.ctype = t;
            part.temp -= el.BoilingLatentHeat;
        }
        else if (el.IonizationPoint != -1.0f && pt >= el.IonizationPoint)
            ionize(t);
        break;
    }
    // The latent heat above can push the temperature out of range, so it is clamped before lava's
    // life is derived from it.
    part.temp = ClampTemp(part.temp);
    if (part.type == PT_LAVA)
        ApplyLavaRule(part);
    return true;
}

// Tries high pressure, then low pressure, then gravity, and the first condition that holds
// decides, even if its special rule then yields no change. Returns false once the particle must
// not be used further.
bool Simulation::ApplyPressureRules(int i, ParticleTurn &turn)
{
    const int t = turn.t;
    const Element &el = elements[t];
    const int hpt = el.HighPressureTransition, lpt = el.LowPressureTransition;
    const bool high = IsTransition(hpt), low = IsTransition(lpt);
    // The same test fills pressureRules, so an element with a false entry there would leave here
    // unchanged.
    if (!high && !low)
        return true;

    Particle &part = parts[i];
    const int cx = turn.x / CELL, cy = turn.y / CELL, c = cy * CELL_COLUMNS + cx;
    // The sum of both components' sizes, not the vector's length: (3, -4) counts as 7. It is
    // compared with a quarter of the pressure limits, so HighPressure 10 corresponds to gravity
    // 2.5.
    const double g = std::fabs(double(gravityX[c])) + std::fabs(double(gravityY[c]));
    const float p = pressure[cy][cx];
    int n = -1;
    if (high && p > el.HighPressure)
    {
        // BMTL breaks above 2.5, or already above 1 when tmp is 1. The gravity branch uses the
        // same two limits divided by four, 0.625 and 0.25.
        if (hpt != ST)
            n = hpt;
        else if (t == PT_BMTL && (p > 2.5f || (p > 1.0f && part.tmp == 1)))
            n = PT_BRMT;
    }
    else if (low && p < el.LowPressure && g <= double(el.LowPressure / 4.0f))
    {
        if (lpt != ST)
            n = lpt;
    }
    else if (high && g > double(el.HighPressure / 4.0f))
    {
        if (hpt != ST)
            n = hpt;
        else if (t == PT_BMTL && (g > 0.625 || (g > 0.25 && part.tmp == 1)))
            n = PT_BRMT;
    }
    if (n < 0)
        return true;
    if (n == 0)
    {
        KillPart(i);
        return false;
    }
    // Life is cleared before the change, and fire gets its burning time after it; the other order
    // would put the fire out.
    part.life = 0;
    if (ChangePartType(i, turn.x, turn.y, n))
        return false;
    turn.t = n;
    turn.transitioned = true;
    if (n == PT_FIRE)
        part.life = rng.Between(120, 169);
    return true;
}

// One call advances the ctype by at most one stage, H2 to NBLE to CO2 to O2 to BRMT, each needing
// more heat and pressure than the one before. BRMT has no case, so the chain ends there.
void Simulation::PlasmaFusion(int i)
{
    if (i < 0 || i >= MAX_PARTICLES || parts[i].type != PT_PLSM)
        return;
    Particle &part = parts[i];
    int x, y;
    // Products are placed around the plasma's pixel; one at the outer ring of the field makes none.
    if (!PixelOf(part, x, y) || x < 1 || y < 1 || x >= XRES - 1 || y >= YRES - 1)
        return;
    const int cx = x / CELL, cy = y / CELL, c = cy * CELL_COLUMNS + cx;
    // A reference into the grid: raising p changes the cell's pressure for everything that reads
    // it afterwards.
    float &p = pressure[cy][cx];
    // Taken once before any product is made, so all product temperatures build on the plasma's
    // heat before this reaction.
    const double T = part.temp;

    // Creation may fail, for which a null pointer is returned; setTemp ignores null, so callers
    // need a check only when they set other fields.
    auto make = [this](int px, int py, int type) {
        int j = CreatePart(-3, px, py, type);
        return j >= 0 ? &parts[j] : nullptr;
    };
    auto setTemp = [](Particle *q, double v) {
        if (q)
            q->temp = ClampTemp(float(v));
    };
    // A plasma particle spread to a random neighbour that plasma may enter or that holds more fuel.
    auto spread = [&](int fuel, auto temperature) {
        int dx = rng.Between(-1, 1), dy = rng.Between(-1, 1);
        int rt = TYP(pmap[y + dy][x + dx]);
        // The temperature comes as a callable so that its random draw happens only if a particle
        // was really created. Both offsets can be 0, which picks the plasma's own pixel.
        if (can_move[PT_PLSM][rt] || rt == fuel)
            if (Particle *q = make(x + dx, y + dy, PT_PLSM))
            {
                q->tmp |= 4;
                setTemp(q, temperature());
            }
    };

    switch (part.ctype)
    {
    case PT_H2:
        // The one in five chance is tested last, so no random number is used while the plasma is
        // too cool or the pressure too low.
        if (T > 22730.15 && p > 50.0f && rng.Chance(1, 5))
        {
            // Every call draws anew, so each product gets its own temperature: from T = 23000 the
            // range is 38000 to 47980 before clamping.
            auto hot = [&]() { return double(rng.Between(7500, 12490) * 2) + T; };
            part.ctype = PT_NBLE;
            part.tmp = 1;
            if (Particle *q = make(x, y, PT_NEUT))
                setTemp(q, hot());
            if (Particle *q = make(x, y, PT_GAMMA))
                setTemp(q, rng.Between(5000, 10000));
            if (rng.Chance(1, 10))
                if (Particle *q = make(x, y, PT_ELEC))
                    setTemp(q, hot());
            if (Particle *q = make(x, y, PT_PHOT))
            {
                q->ctype = 0x7C0000;
                q->tmp = 1;
                setTemp(q, hot());
            }
            spread(PT_H2, hot);
            setTemp(&part, hot());
            p += 30.0f;
        }
        break;
    case PT_NBLE:
        if (T > 52730.15 && p > 100.0f)
        {
            // Set as soon as heat and pressure suffice, even when the chance below fails.
            part.tmp |= 1;
            if (rng.Chance(1, 5))
            {
                // From T = 53000 this gives products between 70500 and 75499 before clamping.
                const double hotter = T + 17500.0;
                auto hot = [&]() { return double(rng.Between(0, 4999)) + hotter; };
                part.ctype = PT_CO2;
                if (Particle *q = make(x, y, PT_NEUT))
                    setTemp(q, hot());
                if (Particle *q = make(x, y, PT_GAMMA))
                    setTemp(q, double(rng.Between(0, 4999)) + 10000.0);
                if (rng.Chance(1, 25))
                    if (Particle *q = make(x, y, PT_ELEC))
                        setTemp(q, hot());
                if (Particle *q = make(x, y, PT_PHOT))
                {
                    q->ctype = 0xF800000;
                    q->tmp = 1;
                    setTemp(q, hot());
                }
                spread(PT_NBLE, hot);
                setTemp(&part, hot());
                p += 50.0f;
            }
        }
        break;
    case PT_CO2:
        if (T > 75273.15 && p > 200.0f && rng.Chance(1, 5))
        {
            part.ctype = PT_O2;
            setTemp(make(x, y, PT_NEUT), MAX_TEMP);
            setTemp(make(x, y, PT_GAMMA), 25000.0);
            if (rng.Chance(1, 50))
                setTemp(make(x, y, PT_ELEC), MAX_TEMP);
            part.temp = MAX_TEMP;
            p += 100.0f;
        }
        break;
    case PT_O2:
        // The squared length is compared, so gravity must be stronger than 20 in any direction.
        if (T > 90273.15 && p > 250.0f && gravityX[c] * gravityX[c] + gravityY[c] * gravityY[c] > 400.0f &&
            rng.Chance(1, 5))
        {
            auto hottest = []() { return double(MAX_TEMP); };
            part.ctype = PT_BRMT;
            setTemp(make(x, y, PT_NEUT), MAX_TEMP);
            setTemp(make(x, y, PT_GAMMA), 50000.0);
            if (Particle *q = make(x, y, PT_PHOT))
            {
                q->tmp = 1;
                setTemp(q, MAX_TEMP);
            }
            spread(PT_O2, hottest);
            setTemp(make(x, y, PT_GRVT), MAX_TEMP);
            part.temp = MAX_TEMP;
            // Assigned, not added as in the earlier stages, so the pressure after this last stage
            // does not depend on what it was before.
            p = 256.0f;
        }
        break;
    default:
        break;
    }
}
