// SOAP: entering the bubble state, links and their invariants, breaking on walls, springs, washing
// decorations, and link indexes a script has made wild.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "sim/elements/ElementCalls.h"
#include "sim/elements/Element_SOAP.h"

namespace
{
constexpr int X0 = 100, Y0 = 100;

// Every link of every SOAP particle has its partner linking back (the state single link operations keep).
void ExpectLinksConsistent(const Simulation &sim)
{
    for (int i = 0; i <= sim.lastActiveIndex; i++)
    {
        const Particle &p = sim.parts[i];
        if (p.type != PT_SOAP)
            continue;
        SCOPED_TRACE(i);
        if (p.ctype & 2)
        {
            ASSERT_TRUE(p.tmp >= 0 && p.tmp < MAX_PARTICLES);
            const Particle &n = sim.parts[p.tmp];
            EXPECT_EQ(n.type, PT_SOAP);
            EXPECT_TRUE(n.ctype & 4);
            EXPECT_EQ(n.tmp2, i);
        }
        if (p.ctype & 4)
        {
            ASSERT_TRUE(p.tmp2 >= 0 && p.tmp2 < MAX_PARTICLES);
            const Particle &n = sim.parts[p.tmp2];
            EXPECT_EQ(n.type, PT_SOAP);
            EXPECT_TRUE(n.ctype & 2);
            EXPECT_EQ(n.tmp, i);
        }
    }
}

// What holds over whole frames: link indexes inside the particle array and no flag bits but 1, 2, 4.
void ExpectLinksInRange(const Simulation &sim)
{
    for (int i = 0; i <= sim.lastActiveIndex; i++)
    {
        const Particle &p = sim.parts[i];
        if (p.type != PT_SOAP)
            continue;
        EXPECT_EQ(p.ctype & ~7, 0) << i;
        if (p.ctype & 2)
        {
            EXPECT_TRUE(p.tmp >= 0 && p.tmp < MAX_PARTICLES) << i;
        }
        if (p.ctype & 4)
        {
            EXPECT_TRUE(p.tmp2 >= 0 && p.tmp2 < MAX_PARTICLES) << i;
        }
    }
}

// A ring of bubble soap through the given pixels, in order; returns the particle indexes.
std::vector<int> Ring(FieldArt &field, const std::vector<Point> &points, int life, float temp)
{
    std::vector<int> ids;
    for (const Point &p : points)
        ids.push_back(field.Put(p.x, p.y, Glyph(PT_SOAP).Temp(temp).Life(life).Tmp(0).Tmp2(0)));
    Particle *parts = field.Sim().parts;
    for (size_t k = 0; k < ids.size(); k++)
        Element_SOAP::Attach(parts, ids[k], ids[(k + 1) % ids.size()]);
    for (int i : ids)
        parts[i].ctype |= 1;
    return ids;
}
}

TEST(Soap, PressureBlowsPlainSoapIntoTheBubbleState)
{
    for (float p : {0.5f, -0.5f, 0.51f, -0.51f})
    {
        SCOPED_TRACE(p);
        FieldArt field;
        field.Put(X0, Y0, PT_SOAP);
        field.Sim().pressure[Y0 / CELL][X0 / CELL] = p;
        UpdateAt(field, X0, Y0);
        const bool blown = std::fabs(p) > 0.5f;
        EXPECT_EQ(field.CtypeAt(X0, Y0), blown ? 1 : 0);
        EXPECT_EQ(field.LifeAt(X0, Y0), blown ? 10 : 0);
    }
}

TEST(Soap, WashesDecorationsButNotWhenItResetsAWildLink)
{
    for (bool wild : {false, true})
    {
        SCOPED_TRACE(wild);
        FieldArt field;
        field.Put(X0, Y0, wild ? Glyph(PT_SOAP).Ctype(1).Tmp(MAX_PARTICLES).Tmp2(0) : Glyph(PT_SOAP));
        const int n = field.Put(X0 + 2, Y0 - 2, PT_STNE);
        field.Sim().parts[n].dcolour = 0xFF808080u;
        UpdateAt(field, X0, Y0);
        EXPECT_EQ(field.Sim().parts[n].dcolour, wild ? 0xFF808080u : 0xD86C6C6Cu);
        if (wild)
        {
            EXPECT_EQ(field.CtypeAt(X0, Y0), 0);
            EXPECT_EQ(field.TmpAt(X0, Y0), 0);
            EXPECT_EQ(field.Tmp2At(X0, Y0), 0);
        }
    }
}

// Frozen soap (no damping) linked to one partner: neutral at 3 pixels, pushed apart closer, pulled from further.
TEST(Soap, SpringsHoldLinkedSoapThreePixelsApart)
{
    for (int distance : {2, 3, 5})
    {
        SCOPED_TRACE(distance);
        FieldArt field;
        const int a = field.Put(X0 + distance, Y0, Glyph(PT_SOAP).Temp(240.0f).Life(10).Tmp2(0));
        const int b = field.Put(X0, Y0, Glyph(PT_SOAP).Temp(240.0f).Tmp(0).Tmp2(0));
        Element_SOAP::Attach(field.Sim().parts, a, b);
        field.Sim().parts[a].ctype |= 1;
        UpdateAt(field, X0 + distance, Y0);
        const float vx = field.Sim().parts[a].vx;
        if (distance == 3)
            EXPECT_EQ(vx, 0.0f);
        else if (distance == 2)
            EXPECT_GT(vx, 0.0f);
        else
            EXPECT_LT(vx, 0.0f);
        EXPECT_EQ(field.Sim().parts[b].vx, -vx);
    }
}

// A ring of three beside a wall: frozen it keeps its links; warm and unprotected it breaks there.
TEST(Soap, SkinBreaksOnAWallUnlessFrozen)
{
    struct Case
    {
        float temp;
        bool wall, breaks;
    };
    for (const Case &c : {Case{248.0f, true, false}, Case{249.0f, true, true}, Case{249.0f, false, false}})
    {
        SCOPED_TRACE(testing::Message() << c.temp << (c.wall ? " wall" : ""));
        FieldArt field;
        const std::vector<int> ids = Ring(field, {{103, 100}, {101, 100}, {102, 102}}, 10, c.temp);
        field.Sim().parts[ids[0]].life = 0;
        if (c.wall)
            field.Sim().wallMap[100 / CELL][104 / CELL] = 8;
        UpdateAt(field, 103, 100);
        EXPECT_EQ(field.CtypeAt(103, 100), c.breaks ? 0 : 7);
        ExpectLinksConsistent(field.Sim());
    }
}

TEST(Soap, OpenEndLetsGoOfItsPartnerAndBecomesPlain)
{
    FieldArt field;
    const int a = field.Put(X0, Y0, Glyph(PT_SOAP).Life(0).Tmp2(0));
    const int b = field.Put(X0 + 2, Y0, Glyph(PT_SOAP).Life(10).Tmp(0));
    Element_SOAP::Attach(field.Sim().parts, a, b);
    field.Sim().parts[a].ctype |= 1;
    field.Sim().parts[b].ctype |= 1;
    UpdateAt(field, X0, Y0);
    EXPECT_EQ(field.Sim().parts[a].ctype, 0);
    EXPECT_EQ(field.Sim().parts[b].ctype, 0);
}

// Insertion of a free bubble particle and the exchange keep the links consistent; an exchange partner
// whose predecessor index is wild is left alone.
TEST(Soap, InsertAndExchangeKeepLinksAndIgnoreAWildPredecessor)
{
    {
        FieldArt field;
        const std::vector<int> ids = Ring(field, {{103, 100}, {101, 100}, {102, 102}}, 10, 240.0f);
        field.Sim().parts[ids[0]].life = 0;
        const int n = field.Put(104, 101, Glyph(PT_SOAP).Ctype(1).Tmp(0).Tmp2(0));
        UpdateAt(field, 103, 100);
        EXPECT_EQ(field.Sim().parts[ids[0]].tmp, n);
        EXPECT_EQ(field.Sim().parts[n].tmp, ids[1]);
        ExpectLinksConsistent(field.Sim());
    }
    for (bool wild : {false, true})
    {
        SCOPED_TRACE(wild);
        FieldArt field;
        const std::vector<int> first = Ring(field, {{103, 100}, {101, 100}, {102, 102}}, 10, 240.0f);
        const std::vector<int> second = Ring(field, {{105, 100}, {108, 100}, {107, 103}}, 10, 240.0f);
        Particle *parts = field.Sim().parts;
        parts[first[0]].life = 0;
        if (wild)
            parts[second[0]].tmp2 = 999999;
        UpdateAt(field, 103, 100);
        if (wild)
        {
            EXPECT_EQ(parts[first[0]].tmp, first[1]);
            EXPECT_EQ(parts[second[0]].tmp2, 999999);
        }
        else
        {
            // The two rings become one.
            EXPECT_EQ(parts[first[0]].tmp, second[0]);
            ExpectLinksConsistent(field.Sim());
        }
    }
}

TEST(Soap, AttachChangesNothingOnAParticleWithBothLinks)
{
    FieldArt field;
    const std::vector<int> ids = Ring(field, {{103, 100}, {101, 100}, {102, 102}}, 10, 295.0f);
    const int loose = field.Put(X0 + 20, Y0, PT_SOAP);
    Particle *parts = field.Sim().parts;
    const Particle before = parts[ids[1]];
    Element_SOAP::Attach(parts, loose, ids[1]);
    EXPECT_EQ(parts[loose].ctype, 0);
    EXPECT_EQ(parts[ids[1]].ctype, before.ctype);
    EXPECT_EQ(parts[ids[1]].tmp, before.tmp);
    Element_SOAP::Detach(&field.Sim(), ids[1]);
    ExpectLinksConsistent(field.Sim());
}

// A ring of twelve in moving air, with diamond inside it: its links stay in range every frame while it
// moves, breaks and comes apart.
TEST(Soap, RingKeepsItsLinksInRangeWhileItMovesAndBreaks)
{
    FieldArt field;
    std::vector<Point> points;
    for (int k = 0; k < 12; k++)
    {
        const double a = k * 2.0 * 3.14159265358979 / 12.0;
        points.push_back({200 + int(std::lround(6.0 * std::cos(a))), 150 + int(std::lround(6.0 * std::sin(a)))});
    }
    const std::vector<int> ids = Ring(field, points, 10, 295.15f);
    ExpectLinksConsistent(field.Sim());
    field.Run(197, 150, 203, 150, PT_DMND);
    int linkedAtStart = 0, linkedAtEnd = 0;
    for (int i : ids)
        linkedAtStart += (field.Sim().parts[i].ctype & 6) == 6;
    for (int frame = 0; frame < 200; frame++)
    {
        for (int cy = 30; cy < 45; cy++)
            for (int cx = 45; cx < 56; cx++)
                field.Sim().pressure[cy][cx] = 1.0f;
        field.Frame();
        ExpectLinksInRange(field.Sim());
        if (HasFailure())
            break;
    }
    ExpectFieldConsistent(field.Sim());
    for (int i = 0; i <= field.Sim().lastActiveIndex; i++)
        linkedAtEnd += field.Sim().parts[i].type == PT_SOAP && (field.Sim().parts[i].ctype & 6) == 6;
    EXPECT_EQ(linkedAtStart, 12);
    EXPECT_LT(linkedAtEnd, 12);
}
