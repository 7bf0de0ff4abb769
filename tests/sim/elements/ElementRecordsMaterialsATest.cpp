// Records of the granular materials, state forms, bizarre matter, waters, plain liquids, soap and gases.
#include <gtest/gtest.h>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
using namespace ElementRecordCheck;

// Checks this family's records in two ways. The first test goes through the family's transition
// fields and requires the value 512 exactly where a short list says so, then compares a few
// transfer scales and the refrigerant pair. The second walks a list of identity rows and looks
// each record up by number. Both read the same constant table from Table() and change nothing, so
// neither depends on the other having run.
TEST(ElementRecordsMaterialsA, SpecialTargetsAndTransferScales)
{
    // Exactly these transitions of the family are left to the particle loop's own rules.
    struct Special
    {
        int id;
        // A pointer to member, so that a row can name which transition field of the record it
        // means.
        int Element::*transition;
    };
    // An id listed here must also appear in the family below; otherwise the loop never visits it
    // and the row tests nothing.
    const Special specials[] = {
        {PT_SNOW, &Element::HighTemperatureTransition}, {PT_BRMT, &Element::HighTemperatureTransition},
        {PT_WATR, &Element::HighTemperatureTransition}, {PT_DSTW, &Element::HighTemperatureTransition},
        {PT_SLTW, &Element::HighTemperatureTransition}, {PT_WTRV, &Element::LowTemperatureTransition},
    };
    const int family[] = {PT_DUST, PT_STNE, PT_SNOW, PT_CNCT, PT_SALT, PT_BRMT, PT_SAND, PT_BGLA, PT_DYST,
                          PT_FRZZ, PT_GRAV, PT_ANAR, PT_PQRT, PT_CLST, PT_SAWD, PT_GASEOUS, PT_LIQUID,
                          PT_SOLID, PT_BIZR, PT_BIZRG, PT_BIZRS, PT_WATR, PT_DSTW, PT_SLTW, PT_CBNW, PT_FRZW,
                          PT_ACID, PT_MWAX, PT_LNTG, PT_GLOW, PT_PSTE, PT_GEL, PT_MERC, PT_SOAP, PT_WTRV,
                          PT_NBLE, PT_CO2, PT_CAUS, PT_FOG, PT_BOYL, PT_RFRG, PT_RFGL};
    // The boiling transition is included although no row above names it, which requires it to
    // differ from 512 throughout the family.
    int Element::*transitions[] = {&Element::LowPressureTransition, &Element::HighPressureTransition,
                                   &Element::LowTemperatureTransition, &Element::HighTemperatureTransition,
                                   &Element::BoilingTransition};
    // Visits each pairing of an element with a transition field, so the check also covers the
    // pairs that are not listed.
    for (int id : family)
        for (int Element::*t : transitions)
        {
            bool special = false;
            // Both the id and the field have to match: snow's high temperature transition is
            // listed, its low temperature one is not.
            for (const Special &s : specials)
                special = special || (s.id == id && s.transition == t);
            // Comparing two truth values catches both directions. For snow, a high temperature
            // transition other than 512 fails, and so does a low temperature transition that is
            // 512.
            EXPECT_EQ(Table()[id].*t == 512, special) << "element id " << id;
        }

    // Distilled water keeps the full transfer rate that the other two waters reduce.
    EXPECT_EQ(Table()[PT_WATR].HeatTransferScale, 0.238095f);
    EXPECT_EQ(Table()[PT_SLTW].HeatTransferScale, 0.238095f);
    EXPECT_EQ(Table()[PT_DSTW].HeatTransferScale, 1.0f);
    // The refrigerant pair switch into each other at the same pressure.
    EXPECT_EQ(Table()[PT_RFRG].HighPressure, 2.0f);
    // Each of the two names the other as its target, so these four values have to be changed
    // together.
    EXPECT_EQ(Table()[PT_RFRG].HighPressureTransition, PT_RFGL);
    EXPECT_EQ(Table()[PT_RFGL].LowPressure, 2.0f);
    EXPECT_EQ(Table()[PT_RFGL].LowPressureTransition, PT_RFRG);
}

struct IdentityCase
{
    // Written as plain numbers instead of PT_ constants, so renumbering an element fails here even
    // if the table and the constant move together.
    int id;
    const char *identifier;
    // Not a unique key: PT_GASEOUS is shown as GAS, and so is PT_GAS in another family. The
    // identifier tells them apart.
    const char *name;
    // Five rows expect 0: DYST, RFGL and the three state forms. They must be enabled all the same.
    int menuVisible;
    int menuSection;
};

const IdentityCase identityCases[] = {
    {1, "DEFAULT_PT_DUST", "DUST", 1, SC_ZOZUVES},
    {2, "DEFAULT_PT_WATR", "WATR", 1, SC_LIQUID},
    {5, "DEFAULT_PT_STNE", "STNE", 1, SC_ZOZUVES},
    {16, "DEFAULT_PT_SNOW", "SNOW", 1, SC_ZOZUVES},
    {21, "DEFAULT_PT_ACID", "ACID", 1, SC_LIQUID},
    {23, "DEFAULT_PT_WTRV", "WTRV", 1, SC_GAS},
    {24, "DEFAULT_PT_CNCT", "CNCT", 1, SC_ZOZUVES},
    {25, "DEFAULT_PT_DSTW", "DSTW", 1, SC_LIQUID},
    {26, "DEFAULT_PT_SALT", "SALT", 1, SC_ZOZUVES},
    {27, "DEFAULT_PT_SLTW", "SLTW", 1, SC_LIQUID},
    {30, "DEFAULT_PT_BRMT", "BRMT", 1, SC_ZOZUVES},
    {34, "DEFAULT_PT_MWAX", "MWAX", 1, SC_LIQUID},
    {37, "DEFAULT_PT_LNTG", "LN2", 1, SC_LIQUID},
    {44, "DEFAULT_PT_SAND", "SAND", 1, SC_ZOZUVES},
    {47, "DEFAULT_PT_BGLA", "BGLA", 1, SC_ZOZUVES},
    {52, "DEFAULT_PT_NBLE", "NBLE", 1, SC_GAS},
    {64, "DEFAULT_PT_DYST", "DYST", 0, SC_ZOZUVES},
    {66, "DEFAULT_PT_GLOW", "GLOW", 1, SC_LIQUID},
    {80, "DEFAULT_PT_CO2", "CO2", 1, SC_GAS},
    {82, "DEFAULT_PT_CBNW", "BUBW", 1, SC_LIQUID},
    {86, "DEFAULT_PT_CAUS", "CAUS", 1, SC_GAS},
    {92, "DEFAULT_PT_FOG", "FOG", 1, SC_GAS},
    {100, "DEFAULT_PT_FRZZ", "FRZZ", 1, SC_ZOZUVES},
    {101, "DEFAULT_PT_FRZW", "FRZW", 1, 17},
    {102, "DEFAULT_PT_GRAV", "GRAV", 1, SC_ZOZUVES},
    {103, "DEFAULT_PT_BIZR", "BIZR", 1, SC_LIQUID},
    {104, "DEFAULT_PT_BIZRG", "BIZG", 1, 17},
    {105, "DEFAULT_PT_BIZRS", "BIZS", 1, 17},
    {111, "DEFAULT_PT_PSTE", "PSTE", 1, SC_LIQUID},
    {113, "DEFAULT_PT_ANAR", "ANAR", 1, SC_ZOZUVES},
    {133, "DEFAULT_PT_PQRT", "PQRT", 1, SC_ZOZUVES},
    {141, "DEFAULT_PT_BOYL", "BOYL", 1, SC_GAS},
    {142, "DEFAULT_PT_GEL", "GEL", 1, SC_LIQUID},
    {149, "DEFAULT_PT_SOAP", "SOAP", 1, SC_LIQUID},
    {152, "DEFAULT_PT_MERC", "MERC", 1, SC_LIQUID},
    {155, "DEFAULT_PT_CLST", "CLST", 1, SC_ZOZUVES},
    {181, "DEFAULT_PT_SAWD", "SAWD", 1, SC_ZOZUVES},
    {183, "DEFAULT_PT_RFRG", "RFRG", 1, SC_GAS},
    {184, "DEFAULT_PT_RFGL", "RFGL", 0, SC_LIQUID},
    {187, "DEFAULT_PT_GASEOUS", "GAS", 0, SC_GAS},
    {189, "DEFAULT_PT_LIQUID", "LQD", 0, SC_LIQUID},
    {191, "DEFAULT_PT_SOLID", "SLD", 0, SC_SOLIDS},
};

TEST(ElementRecordsMaterialsA, IdentifiersNamesAndMenus)
{
    // Stops the test before the unchecked indexing below; the highest number used there is 191,
    // the last slot of 192.
    ASSERT_EQ(Table().size(), 192u);
    for (const IdentityCase &c : identityCases)
    {
        // Names the element in the failure output, since the checks below compare bare values.
        SCOPED_TRACE(testing::Message() << "element id " << c.id);
        const Element &e = Table()[c.id];
        EXPECT_EQ(e.Identifier, ByteString(c.identifier));
        EXPECT_EQ(e.Name, ByteString(c.name));
        EXPECT_EQ(e.Enabled, 1);
        EXPECT_EQ(e.MenuVisible, c.menuVisible);
        EXPECT_EQ(e.MenuSection, c.menuSection);
        // Every record of the family gives its own colour and description.
        EXPECT_NE(e.Colour, 0xFF00FFu);
        EXPECT_FALSE(e.Description == "No description");
    }
}
} // namespace
