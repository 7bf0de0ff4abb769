/*
 * Electrons fly off in a random direction and react with what lies within two cells of them. The
 * constructor installs the callbacks, Create gives a new electron its speed and lifetime, and
 * Update searches the square around it. The first reaction that uses up the electron ends the
 * search, so scan order decides which neighbour is affected. LCRY and EXOT are altered without
 * spending it, and the search goes on past them.
 */
#include "sim/elements/Element_ELEC.h"
#include "core/RandomGenerator.h"
#include "sim/Simulation.h"
#include "sim/elements/SaturatedInt.h"

Element_ELEC::Element_ELEC()
{
    Identifier = "DEFAULT_PT_ELEC";
    Name = "ELEC";
    Colour = 0xDFEFFF;
    MenuVisible = 1;
    MenuSection = SC_NUCLEAR;
    Enabled = 1;

    Collision = -0.99f;
    Hardness = 0;
    Weight = -1;
    Temperature = 495.15f;
    HeatConduct = 251;

    Description = "Electrons. Sparks electronics, reacts with NEUT and WATR.";

    Properties = TYPE_ENERGY | PROP_LIFE_DEC | PROP_LIFE_KILL_DEC;
    // The Element:: prefix is needed because the static method Create hides the base member of the
    // same name inside this class.
    Element::Create = &Element_ELEC::Create;

    Element::Update = &Element_ELEC::Update;
    Element::Graphics = &Element_ELEC::Graphics;

    // Electrons pass the crystals, EXOT, GLOW and the BIZR family; DEUT takes them in.
    for (int o : {PT_LCRY, PT_EXOT, PT_GLOW, PT_BIZR, PT_BIZRG, PT_BIZRS})
        Move.Overrides.push_back({o, 2});
    Move.Overrides.push_back({PT_DEUT, 1});
}

Element MakeElement_ELEC()
{
    return Element_ELEC();
}

void Element_ELEC::Create(Simulation *sim, int i, int, int, int, int)
{
    Particle &part = sim->parts[i];
    // The speed is always 2; only the heading varies, in whole degrees.
    SetPolarVelocity(part, 2.0f, sim->rng.Between(0, 359));
    part.life = 680;
}

int Element_ELEC::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    RandomGenerator &rng = sim->rng;
    Particle &self = parts[i];
    for (int nx = x - 2; nx <= x + 2; nx++)
        for (int ny = y - 2; ny <= y + 2; ny++)
        {
            // Energy particles are seen only where no material stands.
            int r = pmap[ny][nx];
            if (!r)
                r = sim->photons[ny][nx];
            if (!r)
                continue;
            const int t = TYP(r);
            const int n = ID(r);
            Particle &other = parts[n];
            switch (t)
            {
            case PT_WATR:
            case PT_DSTW:
            case PT_SLTW:
            case PT_CBNW:
                // One water particle in three becomes oxygen and the rest hydrogen, reusing slot
                // n.
                if (rng.Chance(1, 3))
                    sim->CreatePart(n, nx, ny, PT_O2);
                else
                    sim->CreatePart(n, nx, ny, PT_H2);
                sim->KillPart(i);
                return 1;
            case PT_GLAS:
                for (int l = nx - 1; l <= nx + 1; l++)
                    for (int row = ny - 1; row <= ny + 1; row++)
                    {
                        // The glass may be two cells away and this block reaches one further, so
                        // its cells need their own field test.
                        if (!Simulation::InField(l, row))
                            continue;
                        const int e = sim->CreatePart(-1, l, row, PT_EMBR);
                        if (e < 0)
                            continue;
                        Particle &ember = parts[e];
                        // With tmp 0 the ember takes the default branch of Element_EMBR::Graphics.
                        // Its heat comes from the electron, 495.15 giving about 396, so the
                        // electron is killed only after the loop.
                        ember.tmp = 0;
                        ember.life = 50;
                        ember.temp = self.temp * 0.8f;
                        ember.vx = float(rng.Between(-10, 10));
                        ember.vy = float(rng.Between(-10, 10));
                    }
                sim->KillPart(i);
                return 1;
            case PT_LCRY:
                other.tmp2 = rng.Between(5, 9);
                break;
            case PT_DEUT:
                // Life stops growing at 6000, but the cooling and the loss of the electron happen
                // even then.
                if (other.life <= 5999)
                    other.life++;
                other.temp = 0.0f;
                sim->KillPart(i);
                return 1;
            case PT_EXOT:
                other.tmp2 = AddSaturated(other.tmp2, 5);
                // Life 1000 puts EXOT in the range where Element_EXOT::Update raises pressure and
                // lets an overcharged particle turn into WARP.
                other.life = 1000;
                break;
            case PT_PROT:
                // A proton with an odd tmp2 is left alone and the scan continues; an even one is
                // treated like a neutron.
                if (other.tmp2 & 1)
                    break;
                [[fallthrough]];
            case PT_NEUT:
                // A change that removed the particle (H2 switched off) leaves its slot on the free list.
                if (!sim->ChangePartType(n, nx, ny, PT_H2))
                {
                    other.life = 0;
                    other.ctype = 0;
                }
                sim->KillPart(i);
                return 1;
            default:
                // The temperature tested is the electron's own: at 2273.15 or hotter it passes
                // NBLE without sparking it.
                if ((sim->elements[t].Properties & PROP_CONDUCTS) && !(t == PT_NBLE && double(self.temp) >= 2273.15))
                {
                    // A conductor not ready for a spark refuses it; the electron is spent all the same.
                    sim->CreatePart(-1, nx, ny, PT_SPRK);
                    sim->KillPart(i);
                    return 1;
                }
                break;
            }
        }
    return 0;
}

int Element_ELEC::Graphics(const GraphicsContext *, Particle *, int, int, int *pixelMode, int *, int *colR, int *colG,
                           int *colB, int *fireA, int *fireR, int *fireG, int *fireB)
{
    *fireA = 70;
    *fireR = *colR;
    *fireG = *colG;
    *fireB = *colB;
    *pixelMode |= FIRE_ADD;
    return 0;
}
