#pragma once
// Element tests draw their field as text art:
//
//     FieldArt field;
//     field.Draw(100, 100, {"S#########", "  ....I   "},
//                {{'S', Glyph(PT_SPRK).Ctype(PT_METL)}, {'#', PT_METL}, {'I', PT_INSL}});
//     field.Step(12);
//     EXPECT_EQ(field.TypesAlong(100, 100, 109, 100), ...);
//
// One character per pixel, the first character of the first row at the origin; ' ' and '.' leave the
// pixel as it is. A legend entry names the element and, optionally, the temperature, ctype, life, tmp
// and tmp2 the particle gets after its creation. A SPRK is drawn the way the user sparks a conductor: the
// conductor (its ctype, METL when none is given) is made first and then sparked. Steps run whole frames
// from a fixed seed and check the field's consistency after the run.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "core/RandomGenerator.h"
#include "sim/Created.h"
#include "sim/FieldConsistency.h"
#include "sim/Simulation.h"

// What one legend character draws.
class Glyph
{
public:
    Glyph(int element) : type(element) {} // implicit: a bare element id is a legend entry
    Glyph &Temp(float v) { temp = v; return *this; }
    Glyph &Ctype(int v) { ctype = v; return *this; }
    Glyph &Life(int v) { life = v; return *this; }
    Glyph &Tmp(int v) { tmp = v; return *this; }
    Glyph &Tmp2(int v) { tmp2 = v; return *this; }

    int type;
    std::optional<float> temp;
    std::optional<int> ctype, life, tmp, tmp2;
};

struct Point
{
    int x, y;
    bool operator==(const Point &) const = default;
};

class FieldArt
{
public:
    explicit FieldArt(uint32_t seed = 20240611)
    {
        sim = std::make_unique<Simulation>();
        sim->Seed(seed);
    }

    Simulation &Sim() { return *sim; }

    // Draws the rows with their top left character at (x0, y0). Returns the index of the particle of the
    // last pixel drawn (-1 when none). The pixels of every character are remembered for At and AllAt.
    int Draw(int x0, int y0, const std::vector<std::string> &rows, const std::map<char, Glyph> &legend)
    {
        int last = -1;
        for (size_t r = 0; r < rows.size(); r++)
            for (size_t c = 0; c < rows[r].size(); c++)
            {
                char ch = rows[r][c];
                if (ch == ' ' || ch == '.')
                    continue;
                auto it = legend.find(ch);
                if (it == legend.end())
                {
                    ADD_FAILURE() << "no legend entry for '" << ch << "'";
                    continue;
                }
                int x = x0 + int(c), y = y0 + int(r);
                marks[ch].push_back({x, y});
                last = Put(x, y, it->second);
            }
        return last;
    }

    // One particle at (x, y) whatever is there already; returns its index or -1.
    int Put(int x, int y, const Glyph &g)
    {
        int i;
        if (g.type == PT_SPRK)
        {
            int conductor = g.ctype.value_or(PT_METL);
            if (sim->CreatePart(-3, x, y, conductor) < 0)
                return Failed(x, y, conductor);
            i = sim->CreatePart(-1, x, y, PT_SPRK);
        }
        else
            i = sim->CreatePart(-3, x, y, g.type);
        if (i < 0)
            return Failed(x, y, g.type);
        Particle &p = sim->parts[i];
        if (g.temp)
            p.temp = *g.temp;
        if (g.ctype && g.type != PT_SPRK)
            p.ctype = *g.ctype;
        if (g.life)
            p.life = *g.life;
        if (g.tmp)
            p.tmp = *g.tmp;
        if (g.tmp2)
            p.tmp2 = *g.tmp2;
        return i;
    }

    // A straight horizontal or vertical run of one glyph, both ends included.
    void Run(int x1, int y1, int x2, int y2, const Glyph &g)
    {
        for (const Point &p : Line(x1, y1, x2, y2))
            Put(p.x, p.y, g);
    }

    // The pixel of the only (or the first) occurrence of a character in the drawn art.
    Point At(char ch) const
    {
        auto it = marks.find(ch);
        if (it == marks.end() || it->second.empty())
        {
            ADD_FAILURE() << "'" << ch << "' was not drawn";
            return {0, 0};
        }
        return it->second.front();
    }
    std::vector<Point> AllAt(char ch) const
    {
        auto it = marks.find(ch);
        return it == marks.end() ? std::vector<Point>() : it->second;
    }

    // One frame as the game screen runs it.
    void Frame()
    {
        sim->BeginFrame();
        if (!sim->paused || sim->framesToRender)
        {
            sim->UpdateParticleRange(0, MAX_PARTICLES);
            sim->EndFrame();
        }
    }

    // n frames, then the consistency check.
    void Step(int n)
    {
        for (int k = 0; k < n; k++)
            Frame();
        ExpectFieldConsistent(*sim);
    }

    // Steps until the predicate holds or the limit passes; returns the frames stepped, or -1.
    template <class Pred> int StepUntil(int limit, Pred pred)
    {
        for (int k = 1; k <= limit; k++)
        {
            Frame();
            if (pred())
            {
                ExpectFieldConsistent(*sim);
                return k;
            }
        }
        ExpectFieldConsistent(*sim);
        return -1;
    }

    // The particle seen at a pixel: the position map first, then the photon map; null when empty.
    const Particle *PartAt(int x, int y) const
    {
        if (!Simulation::InField(x, y))
            return nullptr;
        int e = sim->pmap[y][x] ? sim->pmap[y][x] : sim->photons[y][x];
        return e ? &sim->parts[ID(e)] : nullptr;
    }
    Particle *PartAt(int x, int y)
    {
        return const_cast<Particle *>(static_cast<const FieldArt *>(this)->PartAt(x, y));
    }
    // The particle at (x, y) for a test that writes to it; an empty pixel is a test failure and gives a
    // scratch particle, so the test goes on without a null pointer.
    Particle &Part(int x, int y)
    {
        Particle *p = PartAt(x, y);
        if (p)
            return *p;
        ADD_FAILURE() << "no particle at (" << x << ", " << y << ")";
        scratch = Particle();
        return scratch;
    }
    int IndexAt(int x, int y) const
    {
        if (!Simulation::InField(x, y))
            return -1;
        int e = sim->pmap[y][x] ? sim->pmap[y][x] : sim->photons[y][x];
        return e ? ID(e) : -1;
    }
    int TypeAt(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->type : 0; }
    int CtypeAt(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->ctype : 0; }
    int LifeAt(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->life : 0; }
    int TmpAt(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->tmp : 0; }
    int Tmp2At(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->tmp2 : 0; }
    float TempAt(int x, int y) const { const Particle *p = PartAt(x, y); return p ? p->temp : 0.0f; }
    int TypeAt(Point p) const { return TypeAt(p.x, p.y); }
    int LifeAt(Point p) const { return LifeAt(p.x, p.y); }
    int CtypeAt(Point p) const { return CtypeAt(p.x, p.y); }
    int TmpAt(Point p) const { return TmpAt(p.x, p.y); }
    float TempAt(Point p) const { return TempAt(p.x, p.y); }

    // The pixels of a straight line (horizontal, vertical or 45 degrees), both ends included.
    static std::vector<Point> Line(int x1, int y1, int x2, int y2)
    {
        std::vector<Point> points;
        int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
        int n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int k = 0; k <= n; k++)
            points.push_back({x1 + k * dx, y1 + k * dy});
        return points;
    }

    std::vector<int> TypesAlong(int x1, int y1, int x2, int y2) const { return Along(x1, y1, x2, y2, &Particle::type); }
    std::vector<int> LifeAlong(int x1, int y1, int x2, int y2) const { return Along(x1, y1, x2, y2, &Particle::life); }
    std::vector<int> CtypeAlong(int x1, int y1, int x2, int y2) const { return Along(x1, y1, x2, y2, &Particle::ctype); }
    std::vector<int> TmpAlong(int x1, int y1, int x2, int y2) const { return Along(x1, y1, x2, y2, &Particle::tmp); }
    std::vector<float> TempAlong(int x1, int y1, int x2, int y2) const
    {
        std::vector<float> out;
        for (const Point &p : Line(x1, y1, x2, y2))
            out.push_back(TempAt(p.x, p.y));
        return out;
    }

    // Live particles of a type in the whole field, or within a rectangle (both corners included).
    int Count(int type) const
    {
        int n = 0;
        for (int k = 0; k <= sim->lastActiveIndex; k++)
            n += sim->parts[k].type == type;
        return n;
    }
    int CountIn(int type, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int k = 0; k <= sim->lastActiveIndex; k++)
        {
            const Particle &p = sim->parts[k];
            int x, y;
            n += p.type == type && Simulation::PixelOf(p, x, y) && x >= x1 && x <= x2 && y >= y1 && y <= y2;
        }
        return n;
    }

    // The rectangle drawn back as art with a legend of element id -> character ('?' for others, ' ' for
    // empty): for failure messages.
    std::string Picture(int x1, int y1, int x2, int y2, const std::map<int, char> &chars) const
    {
        std::string out;
        for (int y = y1; y <= y2; y++)
        {
            for (int x = x1; x <= x2; x++)
            {
                int t = TypeAt(x, y);
                auto it = chars.find(t);
                out += t == 0 ? ' ' : it == chars.end() ? '?' : it->second;
            }
            out += '\n';
        }
        return out;
    }

private:
    std::unique_ptr<Simulation> sim;
    Particle scratch{};
    std::map<char, std::vector<Point>> marks;

    int Failed(int x, int y, int type)
    {
        ADD_FAILURE() << "could not create element " << type << " at (" << x << ", " << y << ")";
        return -1;
    }

    std::vector<int> Along(int x1, int y1, int x2, int y2, int Particle::*field) const
    {
        std::vector<int> out;
        for (const Point &p : Line(x1, y1, x2, y2))
        {
            const Particle *part = PartAt(p.x, p.y);
            out.push_back(part ? part->*field : 0);
        }
        return out;
    }
};

// A test fixture holding one field.
class FieldArtTest : public ::testing::Test
{
protected:
    FieldArt field;
};
