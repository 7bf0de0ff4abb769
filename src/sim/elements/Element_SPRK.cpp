/*
 * Runs electricity as a passing state of a conductor: the particle becomes PT_SPRK, keeps its
 * former type in ctype and uses life as the spark's clock. Update restores the conductor when the
 * clock runs out; until then it applies what is special to that conductor and calls Conduct.
 * Conduct looks two pixels around, triggers devices, and sparks neighbours that Passes allows and
 * whose life is 0. The life given to a restored conductor is therefore its rest period, which
 * keeps a spark from running straight back.
 */
#include "sim/elements/Element_SPRK.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/SimulationInternals.h"
#include "sim/elements/Element_ETRD.h"
#include "sim/elements/Element_FIRE.h"
#include "sim/elements/Element_NTCT.h"
#include "sim/elements/Element_PPIP.h"
#include "sim/elements/NeighbourScan.h"

Element_SPRK::Element_SPRK()
{
    Identifier = "DEFAULT_PT_SPRK";
    Name = "SPRK";
    Colour = 0xFFFF80;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    HotAir = 0.001f;
    Hardness = 1;
    PhotonReflectWavelengths = 0;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 251;
    Description = "Electricity. The basis of all electronics in SBX, travels along wires and other conductive elements.";

    // Update ends the spark when life reaches 0 but does not count it down itself; PROP_LIFE_DEC
    // is there for that.
    Properties = TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC;

    GammaAbsorption = 50.0f;

    Element::Update = &Element_SPRK::Update;
    Element::Graphics = &Element_SPRK::Graphics;

    // A spark is a state of the conductor it sits in: it never moves on its own.
    Move.Stays = true;
}

Element MakeElement_SPRK()
{
    return Element_SPRK();
}

namespace
{
// Whole-degree directions of a bolt thrown toward the neighbour (rx, ry), indexed [rx + 1][ry + 1]: the
// angle of (rx, -ry), so up is 90. A table, as converting atan2 to degrees can land a hair under 90.
constexpr int BoltDegrees[3][3] = {{135, 180, -135}, {90, 0, -90}, {45, 0, -45}};

// Conductors that warm by 10 K each time they are sparked.
bool HeatedOnSparking(int t)
{
    switch (t)
    {
    case PT_METL: case PT_BMTL: case PT_BRMT: case PT_PSCN: case PT_NSCN: case PT_ETRD: case PT_NBLE: case PT_IRON:
        return true;
    default:
        return false;
    }
}

// Whether a spark carried by ct passes into the neighbour rt (both past the conductor test).
bool Passes(const Simulation *sim, int ct, int rt, const Particle &spark, const Particle &receiver, int nx, int ny)
{
    // Like passes to like, except that INST and QRTZ go on to the rules below: INST then refuses
    // itself, and QRTZ needs cold or pressure.
    if (rt == ct && rt != PT_INST && rt != PT_QRTZ)
        return true;
    // Carriers with rules of their own are settled here and never reach the switch on the
    // receiver.
    switch (ct)
    {
    case PT_ETRD:
        switch (rt)
        {
        case PT_METL: case PT_BMTL: case PT_BRMT: case PT_PSCN: case PT_NSCN: case PT_RBDM: case PT_LRBD:
            return true;
        default:
            return false;
        }
    case PT_NTCT:
        // At 400 an NTCT spark passes to both PSCN and NSCN, at 300 to PSCN alone. PTCT is the
        // reverse, and at exactly 373 neither reaches NSCN.
        return rt == PT_PSCN || (rt == PT_NSCN && spark.temp > 373.0f);
    case PT_PTCT:
        return rt == PT_PSCN || (rt == PT_NSCN && spark.temp < 373.0f);
    case PT_INWR:
        return rt == PT_PSCN || rt == PT_NSCN;
    case PT_INST:
        return rt == PT_NSCN;
    case PT_SWCH:
        switch (rt)
        {
        case PT_PSCN: case PT_NSCN: case PT_WATR: case PT_SLTW: case PT_NTCT: case PT_PTCT: case PT_INWR:
        case PT_INST: case PT_QRTZ:
            return false;
        case PT_NBLE:
            return !(spark.tmp & 1);
        default:
            return true;
        }
    default:
        break;
    }
    switch (rt)
    {
    case PT_NBLE:
        return !(spark.tmp & 1);
    case PT_NTCT:
        return ct == PT_NSCN || (ct == PT_PSCN && receiver.temp > 373.0f);
    case PT_PTCT:
        return ct == PT_NSCN || (ct == PT_PSCN && receiver.temp < 373.0f);
    case PT_PSCN:
        // PSCN sparks NSCN through the default case, but NSCN does not spark PSCN, so a junction
        // of the two conducts one way.
        return ct != PT_NSCN;
    case PT_INST:
        return ct == PT_PSCN;
    case PT_QRTZ:
        return (ct == PT_METL || ct == PT_PSCN || ct == PT_NSCN || ct == PT_QRTZ) &&
               (double(receiver.temp) < 173.15 || sim->pressure[ny / CELL][nx / CELL] > 8.0f);
    case PT_INWR:
        return ct == PT_PSCN || ct == PT_NSCN;
    default:
        return true;
    }
}

// The conduction pass: what the spark i, carried by ct, does to everything within two pixels.
void Conduct(Simulation *sim, int i, int x, int y, int ct, Particle *parts, int pmap[YRES][XRES])
{
    Particle &spark = parts[i];
    ScanNeighbours(pmap, x, y, 2, [&](int r, int rx, int ry) {
        const int nx = x + rx, ny = y + ry;
        const int rt = TYP(r);
        const int n = ID(r);
        Particle &receiver = parts[n];
        // INSL halfway between the two blocks the spark. The cases for LCRY, the HSWC group and
        // EMP act without asking for it.
        const bool ins = sim->TypeAtMidpoint(n, i, PT_INSL) == PT_INSL;
        // The spark's own life changes during the pass only by the electrode hand-over.
        const int life = spark.life;

        bool conductorTest = true;
        // Receivers that react to a spark in their own way come first. Those cases that break
        // rather than return go on to be sparked like an ordinary conductor.
        switch (rt)
        {
        case PT_SPRK:
            if (ins || life > 3)
                return false;
            // An NSCN spark switches off a switch that is itself sparked at the moment: it goes
            // back to PT_SWCH with life 9, the same state an unsparked switch gets below.
            if (receiver.ctype == PT_SWCH && ct == PT_NSCN)
            {
                if (!sim->ChangePartType(n, nx, ny, PT_SWCH))
                {
                    receiver.ctype = 0;
                    receiver.life = 9;
                }
            }
            else if ((receiver.ctype == PT_NTCT || receiver.ctype == PT_PTCT) && ct == PT_METL)
                receiver.temp = 473.0f;
            return false;
        case PT_SWCH:
            if (ins)
                return false;
            if (life <= 3)
            {
                // PSCN sets a switch to 10 and NSCN sets it to 9. A switch already above 9 is not
                // written again by PSCN.
                if (ct == PT_PSCN && receiver.life <= 9)
                    receiver.life = 10;
                else if (ct == PT_NSCN)
                {
                    receiver.ctype = 0;
                    receiver.life = 9;
                }
            }
            if (!(sim->elements[PT_SWCH].Properties & PROP_CONDUCTS))
                return false;
            conductorTest = false; // a switch is never reached at the corners of the square
            break;
        case PT_LCRY:
            if (std::abs(rx) <= 1 && std::abs(ry) <= 1 && life <= 3)
            {
                // PSCN moves tmp from 0 to 2 and NSCN from 3 to 1. Other values are left alone, so
                // a repeated spark changes nothing.
                if (ct == PT_PSCN && receiver.tmp == 0)
                    receiver.tmp = 2;
                else if (ct == PT_NSCN && receiver.tmp == 3)
                    receiver.tmp = 1;
            }
            return false;
        case PT_HSWC:
        case PT_PUMP:
        case PT_PBCN:
        case PT_GPMP:
            if (life <= 3)
            {
                // PSCN puts the device at 10 whatever its life. NSCN only lowers a life above 9,
                // so it cannot raise one that is already lower.
                if (ct == PT_PSCN)
                    receiver.life = 10;
                else if (ct == PT_NSCN && receiver.life > 9)
                    receiver.life = 9;
            }
            return false;
        case PT_EMP:
            // Setting life to 220 makes this test fail for later sparks until it is back at 0, so
            // one charge triggers once.
            if (receiver.life == 0 && life >= 1 && life <= 3)
            {
                sim->Internals().empTriggers++;
                // The flash grows by 3 for each trigger and stops at 40, so 39 becomes 40.
                sim->empFlash = std::min(sim->empFlash + 3, 40);
                receiver.life = 220;
            }
            return false;
        case PT_PPIP:
            // Exactly 3, not 3 or less: otherwise one spark would flood the pipe again at 2 and at
            // 1.
            if (life == 3 && !ins && (ct == PT_PSCN || ct == PT_NSCN || ct == PT_INST))
                Element_PPIP::FloodTrigger(sim, nx, ny, ct);
            return false;
        case PT_NTCT:
        case PT_PTCT:
        case PT_INWR:
            // METL heats these three instead of sparking them. At 473 the thermistors are past the
            // 373 limit in Passes, which opens NTCT toward NSCN and closes PTCT.
            if (ct == PT_METL)
            {
                if (!ins && life <= 3)
                    receiver.temp = 473.0f;
                return false;
            }
            break;
        default:
            break;
        }

        if (conductorTest)
        {
            if (ins)
                return false;
            // INST and QRTZ are let through without the conductor property, as Passes has its own
            // rules for them.
            if (!(sim->elements[rt].Properties & PROP_CONDUCTS) && rt != PT_INST && rt != PT_QRTZ)
                return false;
            // The four far corners of the five by five square are out of reach, except for a spark
            // carried by SWCH.
            if (std::abs(rx) == 2 && std::abs(ry) == 2 && ct != PT_SWCH)
                return false;
        }
        // A receiver with life left is still resting from its last spark, or busy with a timer,
        // and takes none.
        if (!Passes(sim, ct, rt, spark, receiver, nx, ny) || receiver.life != 0)
            return false;

        if (rt == PT_WATR || rt == PT_SLTW)
        {
            // Water takes a spark only at life 2 or less, one step later than other conductors.
            // The fields are written only when the type change went through.
            if (life <= 2 && !sim->ChangePartType(n, nx, ny, PT_SPRK))
            {
                receiver.ctype = rt;
                receiver.life = rt == PT_WATR ? 6 : 5;
            }
        }
        else if (rt == PT_INST)
        {
            // INST is sparked by a flood from this pixel, since Passes does not let a spark step
            // from INST to INST.
            if (life <= 3)
                sim->FloodSpark(nx, ny, PT_SPRK, PT_INST);
        }
        else if (life <= 3)
        {
            // A new spark starts at 4 but passes on at 3 or less, so one sparked earlier in the
            // same pass over the particles does not carry the spark further at once.
            receiver.life = 4;
            receiver.ctype = rt;
            // The limit is tested before heating, so a wire at 660 still goes to 670 and then
            // stops.
            if (!sim->ChangePartType(n, nx, ny, PT_SPRK) && receiver.temp < 663.0f && !sim->legacyHeat &&
                HeatedOnSparking(rt))
                receiver.temp += 10.0f;
        }
        else if (ct == PT_ETRD && life == 5)
        {
            // The electrode hands its spark over and rests; with life 20 it passes nothing more.
            if (sim->ChangePartType(i, x, y, PT_ETRD))
                return true;
            // The particle is an electrode again from here on, and the rest of the pass reads its
            // new life.
            spark.ctype = 0;
            spark.life = 20;
            receiver.life = 4;
            receiver.ctype = rt;
            sim->ChangePartType(n, nx, ny, PT_SPRK);
        }
        return false;
    });
}
}

// Returns 1 when the particle was killed or could not be turned back into its conductor.
int Element_SPRK::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int otherNeighbours,
                         Particle *parts, int pmap[YRES][XRES])
{
    Particle &self = parts[i];
    // The conductor the spark runs through; the sender of everything below, whatever happens to the particle.
    const int ct = self.ctype;
    Element_FIRE::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap);

    if (self.life <= 0)
    {
        // These conductors end each spark at 295.15, so heat gathered while sparked does not stay
        // in them.
        if (ct == PT_WATR || ct == PT_SLTW || ct == PT_PSCN || ct == PT_NSCN || ct == PT_ETRD || ct == PT_INWR)
            self.temp = 295.15f;
        // METL stands in when ctype names no usable element, so the particle does not stay a spark
        // for ever.
        int back = PT_METL;
        self.life = 4;
        if (ct > 0 && ct < PT_NUM && sim->elements[ct].Enabled)
        {
            back = ct;
            // The rest before the next spark: 64 for water, 54 for salt water, 14 for a switch and
            // 4 for the others.
            self.life = ct == PT_WATR ? 64 : ct == PT_SLTW ? 54 : ct == PT_SWCH ? 14 : 4;
        }
        self.ctype = 0;
        return sim->ChangePartType(i, x, y, back) ? 1 : 0;
    }

    RandomGenerator &rng = sim->rng;
    switch (ct)
    {
    case PT_SPRK:
        sim->KillPart(i);
        return 1;
    case PT_NTCT:
    case PT_PTCT:
        Element_NTCT::Update(sim, i, x, y, emptyNeighbours, otherNeighbours, parts, pmap);
        break;
    case PT_ETRD:
        // An electrode looks for a partner only on the spark's last step. If none is found, or
        // INSL lies halfway, it still conducts as usual.
        if (self.life == 1)
        {
            int n = Element_ETRD::NearestSparkable(sim, i);
            if (n < 0 || sim->TypeAtMidpoint(i, n, PT_INSL) == PT_INSL)
                break;
            Particle &target = parts[n];
            int tx, ty;
            // A target a script moved off the field (its removal comes in its own turn) gets no arc.
            if (!Simulation::PixelOf(target, tx, ty))
                break;
            // The arc is a line of plasma. This end then rests for 20 as a plain electrode, and
            // the other end takes the spark.
            sim->CreateLineRadius(x, y, tx, ty, PT_PLSM);
            self.life = 20;
            if (!sim->ChangePartType(i, x, y, PT_ETRD))
                self.ctype = 0;
            if (!sim->ChangePartType(n, tx, ty, PT_SPRK))
            {
                // Starting at 9 rather than 4 lets the target pass through life 5, the one value
                // at which Conduct makes an electrode hand its spark over.
                target.life = 9;
                target.ctype = PT_ETRD;
            }
            return 0;
        }
        break;
    case PT_NBLE:
        if (self.life == 1 && !(self.tmp & 1))
        {
            // A noble gas spark with the low bit of tmp clear ends as plasma lasting 50 to 199,
            // and does not conduct on this step.
            self.life = rng.Between(50, 199);
            if (sim->ChangePartType(i, x, y, PT_PLSM))
                return 0;
            self.ctype = PT_NBLE;
            // This must come before the next assignment, which overwrites the temperature it
            // tests.
            if (double(self.temp) > 5273.15)
                self.tmp |= 4;
            self.temp = 3500.0f;
            sim->pressure[y / CELL][x / CELL] += 1.0f;
            return 0;
        }
        break;
    case PT_IRON:
        // Electrolysis of the water around an iron spark.
        ScanNeighbours(pmap, x, y, 1, [&](int r, int rx, int ry) {
            const int rt = TYP(r);
            if (rt != PT_WATR && rt != PT_DSTW && rt != PT_SLTW)
                return false;
            // For each water neighbour on each step, 1 chance in 100 gives oxygen and 2 in 100
            // give hydrogen.
            const int draw = rng.Next31() % 100;
            if (draw == 0)
                sim->ChangePartType(ID(r), x + rx, y + ry, PT_O2);
            else if (draw == 1 || draw == 2)
                sim->ChangePartType(ID(r), x + rx, y + ry, PT_H2);
            return false;
        });
        break;
    case PT_TESC:
        if (self.tmp > 300)
            self.tmp = 300;
        for (int rx = -1; rx <= 1; rx++)
            for (int ry = -1; ry <= 1; ry++)
            {
                if ((!rx && !ry) || pmap[y + ry][x + rx] || self.tmp <= 4)
                    continue;
                const int power = self.tmp;
                // A stronger coil strikes less often: the odds are 1 in 7 at power 5, 1 in 506 at
                // 100 and 1 in 4506 at the cap of 300.
                if (!rng.Chance(1, power * power / 20 + 6))
                    continue;
                // The bolt starts two pixels out, past the neighbour that was found empty.
                const int n = sim->CreatePart(-1, x + 2 * rx, y + 2 * ry, PT_LIGH, -1);
                if (n < 0)
                    continue;
                // At power 100 this is 14 plus 0 to 8. A bolt of 14 then gets a temperature of 100
                // * 14 * 0.4 = 560.
                const int length = power / 7 + rng.Between(0, power / 15 + 2);
                Particle &bolt = parts[n];
                bolt.life = length;
                if (self.life > 60)
                    self.life = 60;
                bolt.tmp2 = 1;
                bolt.temp = float(double(power * length) * 0.4);
                bolt.tmp = BoltDegrees[rx + 1][ry + 1];
                // A strike costs a fifth of the coil's heat plus twice the power: 600 at power 100
                // leaves 280.
                self.temp = (self.temp - 0.2f * self.temp) - float(2 * power);
                float &p = sim->pressure[y / CELL][x / CELL];
                if (p != 0.0f)
                {
                    // Pressure moves 0.5 toward zero, 3.0 to 2.5 for example. Anything within 0.5
                    // is set to zero, as a full step would cross to the other sign.
                    if (std::abs(p) <= 0.5f)
                        p = 0.0f;
                    else
                        p += p > 0.0f ? -0.5f : 0.5f;
                }
            }
        break;
    case PT_TUNG:
        // The drift averages 5.5 upward per step, so sparked tungsten heats unevenly until it
        // reaches 3595.
        if (self.temp < 3595.0f)
            self.temp += float(rng.Between(-4, 15));
        break;
    default:
        break;
    }

    // Cases that turned the particle into something else have returned by now, so the sender is
    // still a spark here.
    Conduct(sim, i, x, y, ct, parts, pmap);
    return 0;
}

// Adds a faint glow in half the particle's own colour, and leaves that colour as it is.
int Element_SPRK::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *colR, int *colG,
                           int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 60;
    *fireR = *colR / 2;
    *fireG = *colG / 2;
    *fireB = *colB / 2;
    *pixelMode |= FIRE_FAINT;
    return 1;
}
