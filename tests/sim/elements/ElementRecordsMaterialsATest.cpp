// Records of the granular materials, state forms, bizarre matter, waters, plain liquids, soap and gases.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "sim/Element.h"
#include "sim/ElementDefs.h"
#include "sim/elements/ElementRecordCheck.h"

namespace
{
using namespace ElementRecordCheck;

const RecordCase recordCases[] = {
    // A granular metal with a special melting target and boiling into the gaseous form.
    {PT_BRMT, "BRMT", "Broken metal. Created when iron rusts or when metals break from pressure.",
     [](Element &e) {
         Shown(e, 0x705060, SC_ZOZUVES);
         Motion(e, 0.4f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 0, 0);
         Matter(e, 1, 0, 0, 2, 2, 90, 295.15f, 211);
         e.Properties = TYPE_PART | PROP_CONDUCTS | PROP_NEUTPASS | PROP_HOT_GLOW | PROP_LIFE_DEC;
         e.HighTemperature = 1273.0f;
         e.HighTemperatureTransition = 512;
         e.BoilingPoint = 2743.15f;
         e.BoilingTransition = PT_GASEOUS;
         e.IonizationPoint = 9999.0f;
         e.GammaAbsorption = 75.0f;
     }},
    // Latent heats, heat capacity and a reduced heat transfer; boils through the special target.
    {PT_WATR, "WATR", "Water. Conducts electricity, freezes, and extinguishes fires.",
     [](Element &e) {
         Shown(e, 0x2030D0, SC_LIQUID);
         Motion(e, 0.6f, 0.01f, 0.98f, 0.95f, 0, 0.5f, 0, 0);
         Matter(e, 2, 0, 0, 0, 20, 30, 293.15f, 29);
         e.Properties = TYPE_LIQUID | PROP_CONDUCTS | PROP_NEUTPASS | PROP_LIFE_DEC;
         e.LowTemperature = 273.15f;
         e.LowTemperatureTransition = PT_ICEI;
         e.HighTemperature = 373.0f;
         e.HighTemperatureTransition = 512;
         e.MeltingLatentHeat = 52.0f;
         e.BoilingLatentHeat = 350.0f;
         e.SpecificHeat = 4.2f;
         e.HeatTransferScale = 0.238095f;
         e.GammaAbsorption = 15.0f;
     }},
    // One of the two elements that liquefy and freeze through the generic state forms.
    {PT_NBLE, "NBLE", "Noble Gas. Diffuses and conductive. Ionizes into plasma when introduced to electricity.",
     [](Element &e) {
         Shown(e, 0xEB4917, SC_GAS);
         Motion(e, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0, 0.75f, 0.001f);
         Matter(e, 0, 0, 0, 0, 1, 1, 297.15f, 106);
         e.PhotonReflectWavelengths = 0x3FFF8000;
         e.Properties = TYPE_GAS | PROP_CONDUCTS | PROP_LIFE_DEC;
         e.IonizationPoint = 20000.0f;
         e.MeltingPoint = 0.95f;
         e.PhaseThreshold = 4.222f;
         e.MeltingLatentHeat = 0.5f;
         e.BoilingLatentHeat = 2.1f;
         e.GammaAbsorption = 5.0f;
     }},
    // Warming removes the particle: the target is NONE (0), which is not "no transition" (-1).
    {PT_LNTG, "LN2", "Liquid Nitrogen. Very cold, disappears whenever it touches anything warmer.",
     [](Element &e) {
         Shown(e, 0x80A0DF, SC_LIQUID);
         Motion(e, 0.6f, 0.01f, 0.98f, 0.95f, 0, 0.1f, 0, 0);
         Matter(e, 2, 0, 0, 0, 0, 30, 70.15f, 70);
         e.Properties = TYPE_LIQUID | PROP_GAMMAPASS;
         e.LowTemperature = 63.0f;
         e.LowTemperatureTransition = PT_NICE;
         e.HighTemperature = 77.0f;
         e.HighTemperatureTransition = 0;
         e.GammaAbsorption = 5.0f;
     }},
    // Hidden section 17, its own display name, and a temperature one float step below 95.15.
    {PT_BIZRG, "BIZG", "Bizarre gas.",
     [](Element &e) {
         Shown(e, 0x00FFBB, 17);
         Motion(e, 1.0f, 0.01f, 0.99f, 0.3f, -0.1f, 0, 2.75f, 0);
         Matter(e, 0, 0, 0, 0, 1, 1, std::nextafter(95.15f, 0.0f), 42);
         e.Properties = TYPE_GAS;
         e.HighTemperature = 100.0f;
         e.HighTemperatureTransition = PT_BIZR;
     }},
    // A state form kept out of the menu; a solid that bonds and breaks under pressure.
    {PT_SOLID, "SLD", "Solid state.",
     [](Element &e) {
         Shown(e, 0xA0C0FF, SC_SOLIDS, 0);
         Motion(e, 0.6f, 0.04f, 0.94f, 0.95f, -0.1f, 0.3f, 0, 0);
         Matter(e, 1, 0, 0, 0, 20, 0, 245.15f, 10);
         e.Properties = TYPE_SOLID | PROP_NEUTPASS;
         e.BondStrength = 2.0f;
         e.BreaksUnderPressure = 1;
     }},
};

TEST(ElementRecordsMaterialsA, SelectedRecordsFieldByField)
{
    ASSERT_EQ(Table().size(), 192u);
    for (const RecordCase &c : recordCases)
        ExpectRecord(c);
}

TEST(ElementRecordsMaterialsA, SpecialTargetsAndTransferScales)
{
    // Exactly these transitions of the family are left to the particle loop's own rules.
    struct Special
    {
        int id;
        int Element::*transition;
    };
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
    int Element::*transitions[] = {&Element::LowPressureTransition, &Element::HighPressureTransition,
                                   &Element::LowTemperatureTransition, &Element::HighTemperatureTransition,
                                   &Element::BoilingTransition};
    for (int id : family)
        for (int Element::*t : transitions)
        {
            bool special = false;
            for (const Special &s : specials)
                special = special || (s.id == id && s.transition == t);
            EXPECT_EQ(Table()[id].*t == 512, special) << "element id " << id;
        }

    // Distilled water keeps the full transfer rate that the other two waters reduce.
    EXPECT_EQ(Table()[PT_WATR].HeatTransferScale, 0.238095f);
    EXPECT_EQ(Table()[PT_SLTW].HeatTransferScale, 0.238095f);
    EXPECT_EQ(Table()[PT_DSTW].HeatTransferScale, 1.0f);
    // The refrigerant pair switch into each other at the same pressure.
    EXPECT_EQ(Table()[PT_RFRG].HighPressure, 2.0f);
    EXPECT_EQ(Table()[PT_RFRG].HighPressureTransition, PT_RFGL);
    EXPECT_EQ(Table()[PT_RFGL].LowPressure, 2.0f);
    EXPECT_EQ(Table()[PT_RFGL].LowPressureTransition, PT_RFRG);
}

struct IdentityCase
{
    int id;
    const char *identifier;
    const char *name;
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
    ASSERT_EQ(Table().size(), 192u);
    for (const IdentityCase &c : identityCases)
    {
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
