#include "sim/elements/Element_ARAY.h"
#include "core/Numeric.h"
#include "sim/Simulation.h"
#include "sim/elements/Element_FILT.h"
#include "sim/elements/Element_STOR.h"
#include "sim/elements/NeighbourScan.h"

Element_ARAY::Element_ARAY()
{
    Identifier = "DEFAULT_PT_ARAY";
    Name = "ARAY";
    Colour = 0xFFBB00;
    MenuVisible = 1;
    MenuSection = SC_ELEC;
    Enabled = 1;

    AirLoss = 0.9f;
    Loss = 0.0f;
    Hardness = 1;
    Weight = 100;
    Temperature = 295.15f;
    HeatConduct = 0;
    Description = "Ray Emitter. Rays create points when they collide.";

    Properties = TYPE_SOLID | PROP_LIFE_DEC;
    Element::Update = &Element_ARAY::Update;
}

Element MakeElement_ARAY()
{
    return Element_ARAY();
}

namespace
{
constexpr unsigned Black = 0xFF000000u;

enum class RayKind
{
    Ordinary,
    Erasing, // from a spark on PSCN: turns the points it meets into fading erasing points
    Passing, // from a spark on INST: goes on through every conductor it sparks
};

struct Ray
{
    RayKind kind;
    int colour = 0;     // the wavelengths the filters crossed so far left it
    bool black = false; // the last filter crossed was decorated opaque black
    float temp;         // the emitter's, given to every point laid
};

void PaintBlack(const Ray &ray, Particle &part)
{
    if (ray.black)
        part.dcolour = Black;
}

// A point in an empty cell. Walls that refuse it do not stop the ray.
void LayPoint(Simulation *sim, const Ray &ray, int nx, int ny)
{
    const int k = sim->CreatePart(-1, nx, ny, PT_BRAY);
    if (k < 0)
        return;
    Particle &point = sim->parts[k];
    if (ray.kind == RayKind::Erasing)
    {
        point.tmp = 2;
        point.life = 2;
    }
    else
        point.ctype = ray.colour;
    point.temp = ray.temp;
    PaintBlack(ray, point);
}

// Cells every kind of ray crosses without touching them.
bool Transparent(int type, const Particle &part)
{
    return type == PT_INWR || type == PT_WIFI || type == PT_ARAY || (type == PT_SWCH && part.life >= 10) ||
           (type == PT_SPRK && part.ctype == PT_INWR);
}

// An ordinary or passing ray lets out what a STOR holds, as the store's own release does.
void ReleaseStore(Simulation *sim, Particle &stor, int nx, int ny)
{
    if (stor.tmp == 0)
    {
        stor.life = 10;
        return;
    }
    Element_STOR::Release(sim, stor, nx, ny);
}

// An occupied cell of an ordinary or passing ray; false ends the ray.
bool LightCell(Simulation *sim, Ray &ray, int type, Particle &part, int nx, int ny, bool first)
{
    switch (type)
    {
    case PT_BRAY:
        if (part.tmp == 0)
        {
            // Meeting another ray's point makes a lasting collision point; the emitter's own previous
            // ray, still lying in the first cell, only stops it.
            if (!first)
            {
                part.life = 1020;
                part.tmp = 1;
                if (part.ctype == 0)
                    part.ctype = ray.colour;
            }
            PaintBlack(ray, part);
            return false;
        }
        PaintBlack(ray, part);
        if (part.tmp == 1)
        {
            part.life = 1020;
            return true;
        }
        return false;
    case PT_FILT:
        if (part.tmp != 6)
        {
            ray.colour = Element_FILT::InteractWavelengths(sim, part, ray.colour);
            if (ray.colour == 0)
                return false;
        }
        ray.black = part.dcolour == Black;
        part.life = 4;
        return true;
    case PT_STOR:
        ReleaseStore(sim, part, nx, ny);
        return true;
    default:
        break;
    }
    if (Transparent(type, part))
        return true;
    if (!first)
        sim->CreatePart(-1, nx, ny, PT_SPRK);
    if (ray.kind != RayKind::Passing)
        return false;
    const int now = sim->pmap[ny][nx];
    if (TYP(now) != PT_SPRK)
        return false;
    const int conductor = sim->parts[ID(now)].ctype;
    return conductor >= 0 && conductor < PT_NUM && (sim->elements[conductor].Properties & PROP_CONDUCTS);
}

// An occupied cell of an erasing ray; false ends the ray.
bool EraseCell(Ray &ray, int type, Particle &part)
{
    switch (type)
    {
    case PT_BRAY:
        part.tmp = 2;
        part.life = 1;
        PaintBlack(ray, part);
        return true;
    case PT_STOR:
        part.tmp = 0; // the stored particle is lost
        part.life = 0;
        return true;
    case PT_FILT:
        // Erasing rays carry no colour, so the filter is not applied; it only lights up.
        ray.black = part.dcolour == Black;
        part.life = 2;
        return true;
    default:
        return Transparent(type, part);
    }
}
}

int Element_ARAY::Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int pmap[YRES][XRES])
{
    if (parts[i].life != 0)
        return 0;
    ForEachActingSpark(sim, x, y, [&](int rx, int ry, const Particle &spark) {
        const int conductor = spark.ctype;
        Ray ray{conductor == PT_PSCN ? RayKind::Erasing
                : conductor == PT_INST ? RayKind::Passing
                                       : RayKind::Ordinary,
                0, false, parts[i].temp};
        // Away from the spark, to the edge of the field unless something stops it.
        for (int nx = x - rx, ny = y - ry; Simulation::InField(nx, ny); nx -= rx, ny -= ry)
        {
            const int cell = pmap[ny][nx];
            if (!cell)
            {
                LayPoint(sim, ray, nx, ny);
                continue;
            }
            const bool first = nx == x - rx && ny == y - ry;
            Particle &part = parts[ID(cell)];
            if (!(ray.kind == RayKind::Erasing ? EraseCell(ray, TYP(cell), part)
                                               : LightCell(sim, ray, TYP(cell), part, nx, ny, first)))
                break;
        }
    });
    return 0;
}
