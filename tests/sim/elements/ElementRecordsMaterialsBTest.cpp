// Records of the metals, cold solids, structural solids, creatures, growth, virus and novelty elements.
#include <gtest/gtest.h>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
using ElementRecordCheck::Table;

TEST(ElementRecordsMaterialsB, SpecialAndNoTargetsAreDistinct)
{
    // HEAC has a melting threshold but no element to turn into; CRMC's threshold is the particle loop's.
    EXPECT_EQ(Table()[PT_HEAC].HighTemperature, 1887.15f);
    EXPECT_EQ(Table()[PT_HEAC].HighTemperatureTransition, NT);
    EXPECT_EQ(Table()[PT_CRMC].HighTemperatureTransition, ST);
    // BMTL breaks through its own pressure rule, the other bonded metals through the bond step.
    EXPECT_EQ(Table()[PT_BMTL].BreaksUnderPressure, 0);
    for (int id : {PT_IRON, PT_TTAN, PT_GOLD})
        EXPECT_EQ(Table()[id].BreaksUnderPressure, 1) << "element id " << id;
    // The creatures carry no state bit: only the ctype-drawing flag.
    for (int id : {PT_STKM, PT_STKM2, PT_FIGH})
        EXPECT_EQ(Table()[id].Properties, PROP_NOCTYPEDRAW) << "element id " << id;
}

struct IdentityCase
{
    int id;
    const char *identifier;
    const char *name;
    int enabled;
    int menuVisible;
};

const IdentityCase identityCases[] = {
    {PT_NONE, "DEFAULT_PT_NONE", "", 1, 1},
    {PT_GOO, "DEFAULT_PT_GOO", "GOO", 1, 1},
    {PT_ICEI, "DEFAULT_PT_ICEI", "ICE", 1, 1},
    {PT_WOOD, "DEFAULT_PT_WOOD", "WOOD", 1, 1},
    {PT_PLNT, "DEFAULT_PT_PLNT", "PLNT", 1, 1},
    {PT_DMND, "DEFAULT_PT_DMND", "DMND", 1, 1},
    {PT_BMTL, "DEFAULT_PT_BMTL", "BMTL", 1, 1},
    {PT_WAX, "DEFAULT_PT_WAX", "WAX", 1, 1},
    {PT_GLAS, "DEFAULT_PT_GLAS", "GLAS", 1, 1},
    {PT_NICE, "DEFAULT_PT_NICE", "NICE", 1, 1},
    {PT_STKM, "DEFAULT_PT_STKM", "STKM", 1, 1},
    {PT_YEST, "DEFAULT_PT_YEST", "YEST", 1, 1},
    {PT_BRCK, "DEFAULT_PT_BRCK", "BRCK", 1, 1},
    {PT_IRON, "DEFAULT_PT_IRON", "IRON", 1, 1},
    {PT_MORT, "DEFAULT_PT_MORT", "MORT", 1, 1},
    {PT_LIFE, "DEFAULT_PT_LIFE", "LIFE", 1, 0},
    {PT_DRIC, "DEFAULT_PT_DRIC", "DRIC", 1, 1},
    {PT_SPNG, "DEFAULT_PT_SPNG", "SPNG", 1, 1},
    {PT_RIME, "DEFAULT_PT_RIME", "RIME", 1, 1},
    {PT_LOVE, "DEFAULT_PT_LOVE", "LOVE", 1, 1},
    {PT_PSTS, "DEFAULT_PT_PSTS", "PSTS", 1, 0},
    {PT_VINE, "DEFAULT_PT_VINE", "VINE", 1, 1},
    {PT_116, "DEFAULT_PT_116", "EQVE", 1, 0},
    {PT_SPAWN2, "DEFAULT_PT_SPAWN2", "SPWN2", 1, 0},
    {PT_SPAWN, "DEFAULT_PT_SPAWN", "SPWN", 1, 0},
    {PT_LOLZ, "DEFAULT_PT_LOLZ", "LOLZ", 1, 1},
    {PT_STKM2, "DEFAULT_PT_STKM2", "STK2", 1, 1},
    {PT_QRTZ, "DEFAULT_PT_QRTZ", "QRTZ", 1, 1},
    {PT_TRON, "DEFAULT_PT_TRON", "TRON", 1, 1},
    {PT_TTAN, "DEFAULT_PT_TTAN", "TTAN", 1, 1},
    {PT_146, "DEFAULT_PT_146", "BRAN", 0, 0},
    {PT_FIGH, "DEFAULT_PT_FIGH", "FIGH", 1, 1},
    {PT_GOLD, "DEFAULT_PT_GOLD", "GOLD", 1, 1},
    {PT_VIRS, "DEFAULT_PT_VIRS", "VIRS", 1, 1},
    {PT_VRSS, "DEFAULT_PT_VRSS", "VRSS", 1, 0},
    {PT_VRSG, "DEFAULT_PT_VRSG", "VRSG", 1, 0},
    {PT_CRMC, "DEFAULT_PT_CRMC", "CRMC", 1, 1},
    {PT_HEAC, "DEFAULT_PT_HEAC", "HEAC", 1, 1},
};

TEST(ElementRecordsMaterialsB, IdentifiersNamesAndAvailability)
{
    ASSERT_EQ(Table().size(), 192u);
    for (const IdentityCase &c : identityCases)
    {
        SCOPED_TRACE(testing::Message() << "element id " << c.id);
        const Element &e = Table()[c.id];
        EXPECT_EQ(e.Identifier, c.identifier);
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(e.Enabled, c.enabled);
        EXPECT_EQ(e.MenuVisible, c.menuVisible);
        // Every record of this family gives a real description and a real colour.
        EXPECT_FALSE(e.Description == "No description");
        EXPECT_NE(e.Colour, 0xFF00FFu);
    }
}
} // namespace
