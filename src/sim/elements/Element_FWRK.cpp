/*
 * Rocket powder that runs through three stages held in life. At 0 it waits for heat or a neutron's
 * mark, then launches against gravity with a random life of 18 to 27; PROP_LIFE_DEC counts that
 * down, and at 2 or 1 it bursts in a random colour. Element_FIRW supplies both the gravity
 * direction and the burst.
 */
#include "sim/elements/Element_FWRK.h"
#include <algorithm>
#include <cmath>
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FIRW.h"

Element_FWRK::Element_FWRK()
{
    Identifier = "DEFAULT_PT_FWRK";
    Name = "FWRK";
    Colour = 0x666666;
    MenuVisible = 1;
    MenuSection = SC_EXPLOSIVE;
    Enabled = 1;

    Advection = 0.4f;
    AirDrag = 0.01f;
    AirLoss = 0.99f;
    Loss = 0.95f;
    Gravity = 0.4f;
    Falldown = 1;
    Hardness = 1;
    Weight = 97;
    Temperature = 295.15f;
    HeatConduct = 100;

    Description = "Original version of fireworks, activated by heat/neutrons.";

    Properties = TYPE_PART | PROP_LIFE_DEC;

    GammaAbsorption = 30.0f;
    Element::Update = &Element_FWRK::Update;
}

Element MakeElement_FWRK()
{
    return Element_FWRK();
}

int Element_FWRK::Update(Simulation *sim, int i, int x, int y, int emptyNeighbours, int, Particle *parts,
                         int[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    // The heat odds are small and grow slowly: a temp of 500 gives 0.025 * 500 + 9 = 21.5, cut to
    // 21 in 100000 per update.
    if (self.life == 0)
    {
        // Past 100000 the odds are certain; the bound keeps a wild temperature inside the int range.
        bool setOff = emptyNeighbours && self.temp > 400.0f &&
                      rng.Chance(int(std::min(0.025f * self.temp + 9.0f, 100000.0f)), 100000);
        // A neutron marks the rocket with ctype 1.
        if (!setOff && self.ctype == 1)
            setOff = true;
        if (!setOff)
            return 0;
        float gx, gy;
        Element_FIRW::GravityDirection(sim, x, y, sim->elements[PT_FWRK].Gravity, gx, gy);
        // Dividing by the larger component makes the test step one position long on that axis:
        // gravity of (0, 0.4) tests the place directly above. If it is blocked, ctype stays as it
        // was, so a marked rocket tries again next update.
        const float m = std::max(std::fabs(gx), std::fabs(gy));
        // The first step away from gravity must be open.
        if (!sim->EvaluateMove(PT_FWRK, int(float(x) + 0.5f - gx / m), int(float(y) + 0.5f - gy / m), nullptr, i))
            return 0;
        // Taken before the scatter, so the scaling by t still shows in the speed: 15 becomes 12 to
        // 18. The draw w then adds a sideways part of up to about half.
        const float k = 15.0f / std::sqrt(gx * gx + gy * gy);
        const int t = rng.Between(-100, 100);
        gx = gx + gx * 0.002f * float(t);
        gy = gy + gy * 0.002f * float(t);
        const int w = rng.Between(-100, 100);
        gx = gx - 0.005f * float(w) * gy;
        gy = gy + 0.005f * float(w) * gx;
        self.life = rng.Between(18, 27);
        // Clears the neutron mark, which would otherwise set the rocket off again whenever life is
        // back at 0.
        self.ctype = 0;
        self.vx -= gx * k;
        self.vy -= gy * k;
        return 0;
    }
    if (self.life == 1 || self.life == 2)
    {
        // Each channel starts at 11, so the burst colour is never pure black.
        const unsigned r = unsigned(rng.Between(11, 255));
        const unsigned g = unsigned(rng.Between(11, 255));
        const unsigned b = unsigned(rng.Between(11, 255));
        return Element_FIRW::Burst(sim, i, x, y, r << 16 | g << 8 | b);
    }
    // Launch gives at most 27, so a life above 44 was set some other way; the rocket goes back to
    // waiting.
    if (self.life > 44)
        self.life = 0;
    return 0;
}
