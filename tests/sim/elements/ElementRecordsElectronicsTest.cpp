// Records of the electronics, machines, sensors, rays and force emitters.
#include <gtest/gtest.h>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
using namespace ElementRecordCheck;

// Records that are another record with a few values changed: everything else must match the original.
struct VariantCase
{
    // Both ids index Table(). The comparison is relative: a wrong value that base and variant
    // share is not noticed here.
    int base;
    int variant;
    // Each case has to fill all three entries. One left out would have a null field name, and the
    // name lookup hands that straight to strcmp.
    FieldValue changes[3];
};

// Fractional values carry the f suffix because fields are compared exactly as doubles: a float of
// 28.9 widens to a slightly different number than the double 28.9. Both later shields are measured
// against PT_SHLD2, so a change to that record must hold for them too or be listed here.
const VariantCase variantCases[] = {
    {PT_PSCN, PT_NSCN, {{"Colour", 0x505080}, {"MeltingLatentHeat", 28.9f}, {"BoilingLatentHeat", 634.3f}}},
    {PT_NTCT, PT_PTCT, {{"Colour", 0x405050}, {"MeltingLatentHeat", 0.0f}, {"BoilingLatentHeat", 0.0f}}},
    {PT_SHLD2, PT_SHLD3, {{"Colour", 0x444444}, {"HighPressure", 25.0f}, {"GammaAbsorption", 75.0f}}},
    {PT_SHLD2, PT_SHLD4, {{"Colour", 0x212121}, {"HighPressure", 40.0f}, {"GammaAbsorption", 100.0f}}},
};

TEST(ElementRecordsElectronics, VariantsDifferOnlyWhereTheyShould)
{
    // An assertion rather than an expectation, because the ids below index the table unchecked.
    // The number has to be raised whenever an element is added.
    ASSERT_EQ(Table().size(), 192u);
    for (const VariantCase &c : variantCases)
    {
        // The trace adds both ids to a failure, which would otherwise name only the field and the
        // variant's identifier.
        SCOPED_TRACE(testing::Message() << "element id " << c.variant << " against " << c.base);
        ExpectRecordFields(Table()[c.variant], Table()[c.base], c.changes);
    }
}

struct IdentityCase
{
    // The ids are written as numbers, so a record that moves to another slot fails here even if
    // its PT_ constant moves along with it.
    int id;
    const char *identifier;
    // The name need not match the end of the identifier: 115 is INVIS but shows INVS, and 156 is
    // WIRE but shows WWLD. Each is therefore listed separately.
    const char *name;
    // Hidden is not the same as disabled: the three later shields and BRAY have 0 here, yet the
    // test still demands Enabled to be 1 for them.
    int menuVisible;
    int menuSection;
};

const IdentityCase identityCases[] = {
    {9, "DEFAULT_PT_CLNE", "CLNE", 1, SC_SPECIAL},
    {14, "DEFAULT_PT_METL", "METL", 1, SC_ELEC},
    {15, "DEFAULT_PT_SPRK", "SPRK", 1, SC_ELEC},
    {35, "DEFAULT_PT_PSCN", "PSCN", 1, SC_ELEC},
    {36, "DEFAULT_PT_NSCN", "NSCN", 1, SC_ELEC},
    {38, "DEFAULT_PT_INSL", "INSL", 1, SC_ELEC},
    {43, "DEFAULT_PT_NTCT", "NTCT", 1, SC_ELEC},
    {46, "DEFAULT_PT_PTCT", "PTCT", 1, SC_ELEC},
    {50, "DEFAULT_PT_ETRD", "ETRD", 1, SC_ELEC},
    {53, "DEFAULT_PT_BTRY", "BTRY", 1, SC_ELEC},
    {54, "DEFAULT_PT_LCRY", "LCRY", 1, SC_POWERED},
    {56, "DEFAULT_PT_SWCH", "SWCH", 1, SC_ELEC},
    {62, "DEFAULT_PT_INWR", "INWR", 1, SC_ELEC},
    {74, "DEFAULT_PT_PCLN", "PCLN", 1, SC_POWERED},
    {75, "DEFAULT_PT_HSWC", "HSWC", 1, SC_POWERED},
    {79, "DEFAULT_PT_DLAY", "DLAY", 1, SC_POWERED},
    {83, "DEFAULT_PT_STOR", "STOR", 1, SC_POWERED},
    {84, "DEFAULT_PT_PVOD", "PVOD", 1, SC_POWERED},
    {85, "DEFAULT_PT_CONV", "CONV", 1, SC_SPECIAL},
    {88, "DEFAULT_PT_TESC", "TESC", 1, SC_ELEC},
    {93, "DEFAULT_PT_BCLN", "BCLN", 1, SC_SPECIAL},
    {97, "DEFAULT_PT_PUMP", "PUMP", 1, SC_POWERED},
    {99, "DEFAULT_PT_PIPE", "PIPE", 1, SC_FORCE},
    {106, "DEFAULT_PT_INST", "INST", 1, SC_ELEC},
    {109, "DEFAULT_PT_PRTI", "PRTI", 1, SC_SPECIAL},
    {110, "DEFAULT_PT_PRTO", "PRTO", 1, SC_SPECIAL},
    {115, "DEFAULT_PT_INVIS", "INVS", 1, SC_SENSOR},
    {119, "DEFAULT_PT_SHLD1", "SHLD", 1, SC_SOLIDS},
    {120, "DEFAULT_PT_SHLD2", "SHD2", 0, 17},
    {121, "DEFAULT_PT_SHLD3", "SHD3", 0, 17},
    {122, "DEFAULT_PT_SHLD4", "SHD4", 0, 17},
    {124, "DEFAULT_PT_WIFI", "WIFI", 1, SC_ELEC},
    {125, "DEFAULT_PT_FILT", "FILT", 1, SC_SOLIDS},
    {126, "DEFAULT_PT_ARAY", "ARAY", 1, SC_ELEC},
    {127, "DEFAULT_PT_BRAY", "BRAY", 0, SC_ELEC},
    {134, "DEFAULT_PT_EMP", "EMP", 1, SC_ELEC},
    {135, "DEFAULT_PT_BREC", "BREL", 1, SC_ZOZUVES},
    {137, "DEFAULT_PT_ACEL", "ACEL", 1, SC_FORCE},
    {138, "DEFAULT_PT_DCEL", "DCEL", 1, SC_FORCE},
    {153, "DEFAULT_PT_PBCN", "PBCN", 1, SC_POWERED},
    {154, "DEFAULT_PT_GPMP", "GPMP", 1, SC_POWERED},
    {156, "DEFAULT_PT_WIRE", "WWLD", 1, SC_ELEC},
    {159, "DEFAULT_PT_FRAY", "FRAY", 1, SC_FORCE},
    {160, "DEFAULT_PT_RPEL", "RPEL", 1, SC_FORCE},
    {161, "DEFAULT_PT_PPIP", "PPIP", 1, SC_POWERED},
    {162, "DEFAULT_PT_DTEC", "DTEC", 1, SC_SENSOR},
    {164, "DEFAULT_PT_TSNS", "TSNS", 1, SC_SENSOR},
    {167, "DEFAULT_PT_CRAY", "CRAY", 1, SC_ELEC},
    {168, "DEFAULT_PT_PSTN", "PSTN", 1, SC_FORCE},
    {169, "DEFAULT_PT_FRME", "FRME", 1, SC_FORCE},
    {171, "DEFAULT_PT_TUNG", "TUNG", 1, SC_ELEC},
    {172, "DEFAULT_PT_PSNS", "PSNS", 1, SC_SENSOR},
    {178, "DEFAULT_PT_DRAY", "DRAY", 1, SC_ELEC},
    {185, "DEFAULT_PT_LSNS", "LSNS", 1, SC_SENSOR},
    {186, "DEFAULT_PT_LDTC", "LDTC", 1, SC_SENSOR},
};

TEST(ElementRecordsElectronics, IdentifiersNamesAndMenus)
{
    // The highest id listed is 186, so a shorter table would be read past its end without this
    // stop.
    ASSERT_EQ(Table().size(), 192u);
    for (const IdentityCase &c : identityCases)
    {
        SCOPED_TRACE(testing::Message() << "element id " << c.id);
        // The checks on the record do not stop the test, so one run reports every mismatch in
        // every row, with the id from the trace to tell them apart.
        const Element &e = Table()[c.id];
        EXPECT_EQ(e.Identifier, c.identifier);
        EXPECT_EQ(e.Name, c.name);
        EXPECT_EQ(e.Enabled, 1);
        EXPECT_EQ(e.MenuVisible, c.menuVisible);
        EXPECT_EQ(e.MenuSection, c.menuSection);
        // Every record of the family gives its own colour and description.
        EXPECT_NE(e.Colour, 0xFF00FFu);
        EXPECT_FALSE(e.Description == "No description");
    }
    // The duplicator ray has no graphics function at all: the renderer draws it with its plain defaults.
    EXPECT_EQ(Table()[PT_DRAY].Graphics, nullptr);
}
} // namespace
