// Records of the metals, cold solids, structural solids, creatures, growth, virus and novelty elements.
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
// This file's records are written as values over a base listed by hand, so it takes the table and the
// field check but keeps its own case shape.
using ElementRecordCheck::ExpectRecordFields;
using ElementRecordCheck::FieldValue;
using ElementRecordCheck::Table;

// What a record holds where its constructor leaves a field alone. Written out here rather than read from
// Element() so that a changed base default shows up as a failure.
const FieldValue baseDefaults[] = {
    {"Colour", 0xFF00FF}, {"MenuVisible", 0}, {"MenuSection", 0}, {"Enabled", 0},
    {"Advection", 0.0f}, {"AirDrag", 0.0f}, {"AirLoss", 1.0f}, {"Loss", 1.0f}, {"Collision", 0.0f},
    {"Gravity", 0.0f}, {"Diffusion", 0.0f}, {"HotAir", 0.0f}, {"Falldown", 0}, {"Flammable", 0},
    {"Explosive", 0}, {"Meltable", 0}, {"Hardness", 30}, {"PhotonReflectWavelengths", 0x3FFFFFFF},
    {"Weight", 50}, {"Temperature", 273.15f}, {"HeatConduct", 128}, {"Properties", TYPE_SOLID},
    {"LowPressure", -257.0f}, {"LowPressureTransition", NT}, {"HighPressure", 257.0f},
    {"HighPressureTransition", NT}, {"LowTemperature", -1.0f}, {"LowTemperatureTransition", NT},
    {"HighTemperature", 100000.0f}, {"HighTemperatureTransition", NT}, {"BoilingPoint", 100000.0f},
    {"BoilingTransition", NT}, {"IonizationPoint", -1.0f}, {"MeltingPoint", 0.0f}, {"PhaseThreshold", -1.0f},
    {"MeltingLatentHeat", 0.0f}, {"BoilingLatentHeat", 0.0f}, {"IonizationLatentHeat", 5000.0f},
    {"SpecificHeat", 1.0f}, {"HeatTransferScale", 1.0f}, {"BondStrength", 0.0f}, {"BondBlocksAir", 0},
    {"BreaksUnderPressure", 0}, {"GammaAbsorption", 0.0f}, {"StateFormUpdate", 0},
};

struct RecordCase
{
    int id;
    const char *description;
    // Fields that differ from the base defaults; every other numeric field must keep its default.
    std::vector<FieldValue> fields;
};

const RecordCase recordCases[] = {
    // Bonded metal with a special pressure transition and boiling into the gaseous form.
    {PT_BMTL,
     "Breakable metal. Common conductive building material, can melt and break under pressure.",
     {{"Colour", 0x505070}, {"MenuVisible", 1}, {"MenuSection", SC_SOLIDS}, {"Enabled", 1},
      {"Advection", 0.4f}, {"AirDrag", 0.04f}, {"AirLoss", 0.94f}, {"Loss", 0.95f}, {"Collision", -0.1f},
      {"Gravity", 0.3f}, {"Falldown", 1}, {"Meltable", 1}, {"Hardness", 1}, {"Weight", 42},
      {"Temperature", 295.15f}, {"HeatConduct", 251},
      {"Properties", TYPE_SOLID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC},
      {"HighPressure", 1.0f}, {"HighPressureTransition", 512}, {"HighTemperature", 1273.0f},
      {"HighTemperatureTransition", PT_LAVA}, {"BoilingPoint", 2743.15f}, {"BoilingTransition", PT_GASEOUS},
      {"IonizationPoint", 9999.0f}, {"MeltingLatentHeat", 28.9f}, {"BoilingLatentHeat", 634.3f},
      {"BondStrength", 20.0f}, {"BondBlocksAir", 1}, {"GammaAbsorption", 100.0f}}},
    // Display name differs from the short name; heat capacity and transfer fields; special melting.
    {PT_ICEI,
     "Crushes under pressure. Cools down air.",
     {{"Colour", 0xa0c0ff}, {"MenuVisible", 1}, {"MenuSection", SC_SOLIDS}, {"Enabled", 1},
      {"AirLoss", 0.9f}, {"Loss", 0.0f}, {"HotAir", -0.0003f}, {"Hardness", 20}, {"Weight", 100},
      {"Temperature", 245.15f}, {"HeatConduct", 46}, {"Properties", TYPE_SOLID | PROP_NEUTPASS | PROP_LIFE_DEC},
      {"HighPressure", 0.8f}, {"HighPressureTransition", PT_SNOW}, {"HighTemperature", 252.05f},
      {"HighTemperatureTransition", 512}, {"MeltingLatentHeat", 52.0f}, {"BoilingLatentHeat", 350.0f},
      {"SpecificHeat", 2.0f}, {"HeatTransferScale", 0.5f}, {"GammaAbsorption", 20.0f}}},
    // The gamma-pass bit (no script name) and a narrow reflected band.
    {PT_PLNT,
     "Plant, drinks water and grows.",
     {{"Colour", 0x0CAC00}, {"MenuVisible", 1}, {"MenuSection", SC_SOLIDS}, {"Enabled", 1},
      {"AirLoss", 0.95f}, {"Loss", 0.0f}, {"Flammable", 20}, {"Hardness", 10},
      {"PhotonReflectWavelengths", 0x0007C000}, {"Weight", 100}, {"Temperature", 295.15f}, {"HeatConduct", 65},
      {"Properties", 0x204084}, {"HighTemperature", 573.0f}, {"HighTemperatureTransition", PT_FIRE},
      {"GammaAbsorption", 10.0f}}},
    // A gas with a falling-temperature transition and a negative collision.
    {PT_VRSG,
     "Gas Virus. Turns everything it touches into virus.",
     {{"Colour", 0xFE68FE}, {"MenuVisible", 0}, {"MenuSection", SC_GAS}, {"Enabled", 1},
      {"Advection", 1.0f}, {"AirDrag", 0.01f}, {"AirLoss", 0.99f}, {"Loss", 0.3f}, {"Collision", -0.1f},
      {"Diffusion", 0.75f}, {"Flammable", 500}, {"Hardness", 0}, {"Weight", 1}, {"Temperature", 795.15f},
      {"HeatConduct", 251}, {"Properties", TYPE_GAS | PROP_NEUTPASS | PROP_DEADLY},
      {"LowTemperature", 673.0f}, {"LowTemperatureTransition", PT_VIRS}}},
    // The retired slot: hidden and disabled, so nothing can create it.
    {PT_146,
     "Brian 6 S6/B246/3",
     {{"Colour", 0xCCCC00}, {"MenuVisible", 0}, {"MenuSection", SC_LIFE}, {"Enabled", 0},
      {"AirLoss", 0.9f}, {"Loss", 0.0f}, {"Hardness", 0}, {"Weight", 100}, {"Temperature", 9000.0f},
      {"HeatConduct", 40}, {"Properties", TYPE_SOLID | PROP_LIFE}}},
    // The eraser: no state bit at all, black, empty display name.
    {PT_NONE,
     "Erases particles.",
     {{"Colour", 0x000000}, {"MenuVisible", 1}, {"MenuSection", SC_SPECIAL}, {"Enabled", 1},
      {"Loss", 0.0f}, {"Hardness", 1}, {"Weight", 100}, {"Temperature", 295.15f}, {"HeatConduct", 0},
      {"Properties", 0}}},
};

TEST(ElementRecordsMaterialsB, SelectedRecordsFieldByField)
{
    ASSERT_EQ(Table().size(), 192u);
    for (const RecordCase &c : recordCases)
    {
        SCOPED_TRACE(testing::Message() << "element id " << c.id);
        const Element &e = Table()[c.id];
        ExpectRecordFields(e, baseDefaults, c.fields);
        EXPECT_TRUE(e.Description == c.description) << "description of " << e.Identifier;
    }
}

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
